// No-op stand-ins for the few drawing and picture functions the city map's
// sources and its particles call, so that the map model runs under the sanitizers without SDL
// or a display. Pictures never load here: every map file is read with
// pictures off, and the map draws nothing.
#include "app/platform/draw.h"
#include "app/platform/image.h"

namespace platform {

void SetColor(int, int, int) {}
int ColorRed() { return 255; }
int ColorGreen() { return 255; }
int ColorBlue() { return 255; }
void SetAlpha(float) {}
float GetAlpha() { return 1; }
void SetBlend(int) {}
int GetBlend() { return 3; }
void SetScale(float, float) {}
float ScaleX() { return 1; }
float ScaleY() { return 1; }
void SetRotation(float) {}
float GetRotation() { return 0; }
void ResetDrawState() {}
void DrawImage(const std::shared_ptr<Image>&, float, float, int) {}
void DrawImageRect(const std::shared_ptr<Image>&, float, float, float, float, float, float, float, float, float,
                   float, int)
{
}
ImagePtr LoadImage(const std::string&, int) { return nullptr; }

} // namespace platform
