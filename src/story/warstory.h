// The map's story pop-up: when a war object that names a scene is bought, a
// flashback of what happened to that spot is told over the map once the buy
// window has closed: one picture that slowly drifts and grows, captions in
// turn (each with its voice where a clip exists), a skip button; then the
// pop-up fades and the bought object goes as the map says.
//
// A scene file "Data/WarStory-<n>.txt" gives the scene's length and its
// captions: LifeTime (ms), and Text blocks with Line (the caption's line in
// "txt/WarStory.txt"), Delay (ms the caption stays) and Chat (a clip under
// "sfx/Story/"). The picture is "gfx/story/Raid<n>.jpg".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"
#include "app/screen.h"
#include "datafiles/txtfile.h"
#include "gui/widgets.h"
#include "sound/appsound.h"

namespace citymap {
class TMapObject;
}

namespace story {

class TWarStoryText {
public:
    int Time = 0;            // ms the caption stays before it fades
    std::string txt;
    std::string ChatUrl;     // file name under sfx/Story/, may be empty
    sound::PAppSound Chat;   // the clip, none when there is no file
    sound::PAppSound playing; // this caption's start of its clip

    void InitChat(const std::string& gameFolder);
    void PlayChat();
    // Fades the caption's voice out.
    void HideText();
};

class TWarScene {
public:
    int LifeTime = 0;
    float Per = 0;     // 0 to 1 over LifeTime
    float DonePer = 0; // 0 to 1 over LifeTime - 1000
    std::vector<TWarStoryText> Texts;
    platform::ImagePtr Back;

    // Reads the scene file; captions come from `texts` (line n is caption n).
    // False, with the reason, when the file is missing or holds no caption
    // that can be shown; a caption whose line is not in the texts is left out
    // with a console line; a scene of 1000 ms or less gets the shortest scene.
    bool LoadStoryTexts(const std::string& path, const TTxtFile* texts, std::string& why);
    void InitChat(const std::string& gameFolder);
    void Update();
    void Draw(float alpha) const;
    bool Showed() const { return true; }
    bool Done() const { return DonePer >= 1; }
    // Fades every caption's voice.
    void Hide();
};

class TWarStory : public app::TPopUp {
public:
    platform::ImagePtr TextImage;
    gui::PUILightButton ButtonSkip;
    gui::PUIText StoryText;
    citymap::TMapObject* ObjectToHide = nullptr; // the bought object (not owned)
    std::unique_ptr<TWarScene> CurrScene;
    TWarStoryText* LastText = nullptr;
    size_t NextText = 0; // the next caption of CurrScene to show
    int isStoryEnd = 0;
    int isSkiping = 0;
    float Fade = 0, dFade = 0;
    float TextA = 0, dTextA = 0;
    int64_t TextTime = 0;
    int SceneNumber = 0; // the story being told

    // Loads scene n; false (with a console line) when it cannot be told.
    bool PrepareWarScene(int n);
    // Hands the bought object over, loads its scene and shows the pop-up on
    // the current screen. False when there is nothing to tell (no scene,
    // stories turned off): the object's own changes then happen at once.
    bool Start(citymap::TMapObject& object);
    // The story is over: runs once, whatever asked for it.
    void Finish();
    void GetNextText();
    void UpdateTexts();

    void OnSetup() override;
    void OnShow() override;
    void OnUpdate() override;
    void OnDraw() override;
    void Interface() override;

private:
    void FinishObject();
};

// Lets the map start the story when a war object is bought.
void InstallWarStory();

} // namespace story
