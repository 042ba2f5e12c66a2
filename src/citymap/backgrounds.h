// Level backgrounds: one folder per background set ("gfx/Backgrounds/
// Background-<n>" of the game folder) with a "Background.txt" block file whose
// block Objects lists the background objects in drawing order. A background
// (TBackground) owns its objects; each object owns its pictures and the moving
// pieces it releases. The picture kinds live in bgpictures.h, the particle
// kinds in bgparticles.h; this file holds the container, the base object, the
// still or scrolling picture (IMAGE) and the helpers every kind shares.
//
// Coordinates: the file's x is measured from the left edge of the 1366-wide
// area, so 171 is taken off Dim's x to reach the design area's units. Times
// are application-clock milliseconds (fx::AppClock), speeds are per nominal
// frame and multiplied by the frame factor handed to Update.
//
// Tests run every kind headless: a virtual application clock, a fixed frame
// factor, pictures made in memory and a drawing recorder
// (SetBackgroundDrawRecorder) that sees every picture drawn with its state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/core/system.h"
#include "app/platform/image.h"
#include "fx/records.h"

class TBlockFile;

namespace citymap {

class TBackgroundObject {
public:
    virtual ~TBackgroundObject() = default;
    int Id = 0;
    std::string Url; // folder + "/" + the value
    TDim Dim;
    // TFR: scale and rotation (degrees); RGB: colour (0-255) and alpha (0-1).
    float ScaleX = 1, ScaleY = 1, Rotation = 0;
    int R = 255, G = 255, B = 255;
    float Alpha = 1;
    int Blend = 3; // 3 alpha blending, 4 additive ("LIGHTBLEND")

    // The standard keys: Id, Url, Dim, TFR, RGB, BLEND.
    void LoadStandard(const std::string& folder, const TBlockFile& block);
    virtual void LoadData(const TBlockFile& /*block*/, const std::string& /*folder*/) {}
    // Load then OnLoad when the background is loaded; Free then OnFree when freed.
    virtual void Load() {}
    virtual void OnLoad() {}
    virtual void Reset() {}
    virtual void Free() {}
    virtual void OnFree() {}
    // Every frame, in this order: Update, OnUpdate, Draw, OnDraw. `ff` is the
    // frame factor, `backgroundAlpha` the drawing alpha the background found.
    virtual void Update(float /*ff*/) {}
    virtual void OnUpdate(float /*ff*/) {}
    virtual void Draw(float /*backgroundAlpha*/) {}
    virtual void OnDraw(float /*backgroundAlpha*/) {}
    // Problems found while reading the object's keys ("key: what is wrong"),
    // reported by the background with its file.
    std::vector<std::string> dataIssues;
};

// The stream every background object draws its random numbers from (tests seed it).
platform::Random& BackgroundRandom();

// ---- Shared helpers of the kinds ----

// The entry's values joined by commas: the text form of the value records
// (a record's fields arrive as separate values of the entry).
std::string BlockValuesText(const TBlockFile& entry);

// A picture of the background: nullptr, and one console line naming the file,
// when it is missing or unreadable. flags as platform::LoadImage.
platform::ImagePtr LoadBackgroundPicture(const std::string& path, int flags);

// Draws one picture with the whole drawing state given (blend 3 or 4, colour
// 0-255, alpha 0-1, scale, rotation in degrees). A missing picture draws nothing.
struct TBackgroundDrawState {
    int blend = 3;
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    float sx = 1, sy = 1;
    float rotation = 0;
};
void DrawBackgroundPicture(const platform::ImagePtr& image, float x, float y, const TBackgroundDrawState& state);

// What one drawn picture looked like: the state as the drawing layer took it
// (alpha clamped to 0..1).
struct TBackgroundDrawn {
    const platform::Image* image = nullptr;
    float x = 0, y = 0;
    TBackgroundDrawState state;
};
// Every picture a background kind draws is handed to the recorder as well
// (tests watch what is drawn where); an empty function removes it.
void SetBackgroundDrawRecorder(std::function<void(const TBackgroundDrawn&)> recorder);

// A random range read from data: a minimum above the maximum is swapped, and
// the swap noted in `notes` as "<what>: minimum <lo> is above maximum <hi>".
void OrderRange(int& lo, int& hi, const std::string& what, std::vector<std::string>& notes);
void OrderRange(float& lo, float& hi, const std::string& what, std::vector<std::string>& notes);
// A time range (milliseconds): ordered as above, and values below 0 raised to
// 0 with a note.
void OrderTimeRange(int& lo, int& hi, const std::string& what, std::vector<std::string>& notes);

// Value i of a key of the block: 0 when the key or the value is missing.
int KeyInt(const TBlockFile& block, const std::string& key, int i = 0);
float KeyFloat(const TBlockFile& block, const std::string& key, int i = 0);
// Values first and first + 1 of a key read as a random range and put in
// order by OrderRange, the note naming the key.
void KeyRange(const TBlockFile& block, const std::string& key, int first, int& lo, int& hi,
              std::vector<std::string>& notes);
void KeyRange(const TBlockFile& block, const std::string& key, int first, float& lo, float& hi,
              std::vector<std::string>& notes);
// The same for a time range, checked by OrderTimeRange with the note naming `what`.
void KeyTimeRange(const TBlockFile& block, const std::string& key, int first, int& lo, int& hi,
                  const std::string& what, std::vector<std::string>& notes);

// The game folder a background folder lies in: the path minus its trailing
// "gfx/Backgrounds/<set>" (any case, either slash), ending in a slash, or ""
// for a relative path that starts there. A folder of another shape gives its
// grandparent.
std::string GameFolderOfBackground(const std::string& path);

// ---- IMAGE ----

// A picture at Dim, or scrolling sideways at Speed pixels per frame.
class TBackgroundImage : public TBackgroundObject {
public:
    int Flags = -1;
    platform::ImagePtr Image;
    float Speed = 0;
    float MoveX = 0;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override { Image.reset(); }
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

class TBackground {
public:
    int index = 0;
    std::string Path;
    std::vector<std::shared_ptr<TBackgroundObject>> Objects;
    int isLoaded = 0;
    // Kinds read past, an unreadable file, and every object's data problems as
    // "<file>: <KEYWORD>: <problem>".
    std::vector<std::string> warnings;

    // Reads Path + "/Background.txt". False (with a warning naming the file)
    // when it is missing or lists no object.
    bool LoadData();
    void Load();
    void Reset();
    void Free();
    // Updates and draws every object with the current drawing alpha.
    void Draw(float ff);
};

// A background for a folder with its data read (not yet loaded).
std::shared_ptr<TBackground> CreateBackground(const std::string& path);

} // namespace citymap
