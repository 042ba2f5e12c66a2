// Story slideshows: the intro that opens a new game and the outro that closes
// it. Each scene is one full-screen picture that slowly zooms (one pans)
// while its caption shows at the bottom; scenes cross-fade through black; an
// old-film look (flickering scratches, a pulsing light, dark corners) lies
// over the pictures; a skip button ends the show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"
#include "app/screen.h"
#include "datafiles/blockfile.h"
#include "gui/widgets.h"
#include "sound/appsound.h"

namespace story {

// The shortest scene that still fades in (40 frames), shows and fades out in
// its last second (ms); a data file asking for 1000 ms or less gets this.
constexpr int kShortestScene = 2000;

// A step toward the target that lands on it exactly: forty steps of 0.025
// add up to a hair below 1 in float, which would cost a frame.
float Approach(float value, float target, float step);
// One frame of a scene's clocks: per rises to 1 over lifeTime ms, donePer
// over lifeTime - 1000 ms (the scene fades out in its last second).
void StepSceneClocks(int lifeTime, float& per, float& donePer);
// The caption bar across the foot of the wide screen.
void DrawCaptionBar(const platform::ImagePtr& bar, float alpha);

// ---- Film scratches ----

class TMovieLine {
public:
    int n = 0;
    float x = 0, MoveDist = 0, Alpha = 0, Per = 0, PerSpeed = 0;
    int BlinkSwitch = 0;
    int64_t BlinkTime = 0;

    // Adds lines every 250 to 300 ms and draws (and retires) every line.
    static void UpdateAll();
    static void Clear();
    static void LoadPictures(const std::string& gameFolder);
    static std::vector<TMovieLine>& Lines();
};

// ---- Scenes ----

// A scene's picture and how it moves over the scene's life.
class TStoryObj {
public:
    platform::ImagePtr obj;
    float x0 = 512, y0 = 384, x1 = 512, y1 = 384; // position at progress 0 and 1
    float scale0 = 1, scale1 = 1;
    float CurrPer = 0;

    void Draw(float alpha) const;
};

class TStoryScene {
public:
    int Number = 0;           // its place in the show: its caption's line
    int LifeTime = kShortestScene;
    float Per = 0;
    float DonePer = 0;
    sound::PAppSound Chat;
    int byloShowed = 0;
    TStoryObj Layer;

    void InitChat(const std::string& name);
    float GetPer() const { return Per; }
    // Fully faded in (the story's black cover is gone).
    bool Showed(float fade) const { return fade <= 0; }
    bool Done() const { return DonePer >= 1; }
    void OnUpdate(bool showed);
};
using PStoryScene = std::shared_ptr<TStoryScene>;

// One row of the scene table: picture, handle, position and scale at the
// start and the end.
struct TStorySceneLook {
    const char* picture;
    float hx, hy;
    float x0, y0, x1, y1;
    float scale0, scale1;
};

// ---- The slideshow screen ----

class TStory : public app::TScreen {
public:
    platform::ImagePtr DarkMask, MovieMask, TextImage;
    gui::PUILightButton ButtonSkip;
    gui::PUIText StoryText;
    std::vector<PStoryScene> Scenes;
    std::vector<PStoryScene> PlayingScenes;
    PStoryScene CurrScene;
    int isStoryEnd = 0;
    int isSkiping = 0;
    int isSceneSwitching = 0;
    float Fade = 1;
    float GlobalFade = 0;
    int TextNumber = 0;
    float MoviePer = 0, dMoviePer = 0;
    int64_t timex = 0;
    float moviespeed = 0.01f;
    float CaptionAlpha = 0;

    void SetupUI();
    virtual void MakeStory() {}
    // The show is over: runs once per entry, whatever asked for it.
    void EndStory();
    virtual void OnStoryEnd() {}
    void DrawDarkMask();
    void DrawMovieMask();
    void DrawMovieLines();
    void DrawStoryEffects();
    void AddScene(PStoryScene scene);
    void SwitchScreen() { isSceneSwitching = 1; }
    void GetNextScene();
    void SetStoryText();

    void OnPrepare() override;
    void OnLeave() override;
    void OnUpdate() override;
    void OnDraw() override;
    void Draw() override;
    void Interface() override;

protected:
    // The scenes of a data file: one per row, "<prefix><n>" blocks giving the
    // times; a scene whose picture is missing is left out with a console line.
    void MakeScenes(const std::string& dataFile, const std::string& prefix, const std::vector<TStorySceneLook>& looks);
};

class TIntro : public TStory {
public:
    void MakeStory() override;
    // On to the first level.
    void OnStoryEnd() override;
};

class TOutro : public TStory {
public:
    void MakeStory() override;
    // The game is finished: on to the credits.
    void OnStoryEnd() override;
};

// What the outro's end does beyond the profile's finish (the credits, which
// live above the story); set by the program's start-up.
std::function<void()>& OutroFinishedHook();

// The scene tables.
const std::vector<TStorySceneLook>& IntroLooks();
const std::vector<TStorySceneLook>& OutroLooks();

} // namespace story
