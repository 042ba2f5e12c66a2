/*
 * Tells a war story over the city map. TWarScene reads a scene file into captions, takes each
 * caption's words from the story texts, and gives each TWarStoryText an optional voice clip.
 * TWarStory::Start loads the scene for the bought object and shows the pop-up. OnShow resets the
 * clocks and shows the first caption. OnUpdate then steps the scene clock, fades the pop-up in and
 * out, and moves through the captions with UpdateTexts and GetNextText. When the fade reaches
 * zero, Finish hides the voices and hands the object back to the map.
 */
#include "story/warstory.h"

#include <algorithm>

#include "app/control.h"
#include "app/deltatime.h"
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "citymap/mapscreen.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"
#include "fx/timing.h"
#include "gui/textclasses.h"
#include "story/story.h"

namespace story {

// ---- Captions ----

void TWarStoryText::InitChat(const std::string& gameFolder)
{
    // With no clip name the caption is silent; Chat stays empty, so PlayChat and HideText do
    // nothing with it.
    if (ChatUrl.empty())
        return;
    const std::string path = platform::ResolvePath(gameFolder + "sfx/Story/" + ChatUrl);
    // A missing clip file is not an error: the caption is still shown, only without a voice.
    if (!platform::FileExists(path))
        return;
    Chat = sound::NewAppSound(path, false, false);
    if (Chat)
        Chat->isChat = 1;
}

void TWarStoryText::PlayChat()
{
    // The handle that Play returns is kept, so HideText fades this started sound rather than the
    // clip object.
    if (Chat && Chat->isLoaded)
        playing = Chat->Play(1.0f);
}

void TWarStoryText::HideText()
{
    // The started sound is faded when there is one; otherwise the clip itself is faded, which
    // covers a caption whose clip never played.
    if (playing)
        playing->Hide(0.05f);
    else if (Chat)
        Chat->Hide(0.05f);
}

// ---- The scene ----

bool TWarScene::LoadStoryTexts(const std::string& path, const TTxtFile* texts, std::string& why)
{
    // Texts is cleared first, so a failed load leaves no captions from an earlier read.
    Texts.clear();
    const std::string resolved = platform::ResolvePath(path);
    if (path.empty() || !platform::FileExists(resolved)) {
        why = "No story file \"" + path + "\" found";
        return false;
    }
    const PBlockFile data = LoadBlockFile(resolved);
    if (!data) {
        why = path + " cannot be read";
        return false;
    }
    // StoryTime is the older name of the length; LifeTime wins when both are there.
    LifeTime = 0;
    if (const PBlockFile t = data->isBlock("StoryTime"))
        LifeTime = t->GetInt(0);
    if (const PBlockFile t = data->isBlock("LifeTime"))
        LifeTime = t->GetInt(0);
    // The header measures DonePer over LifeTime - 1000, so a length of 1000 or less would leave it
    // no span; such scenes get kShortestScene.
    if (LifeTime <= 1000)
        LifeTime = kShortestScene;
    int index = 0;
    for (const PBlockFile& b : data->SubFiles) {
        // Only plain blocks named Text, in any case, are captions. index counts only these, so a
        // log line's caption number follows their order in the file.
        if (!b || b->MyType != 0 || datafiles::AsciiUpper(b->name) != "TEXT")
            continue;
        ++index;
        const PBlockFile line = b->isBlock("Line");
        const int n = line ? line->GetInt(0) : 0;
        if (!texts || n < 1 || n > texts->Lines()) {
            platform::Log(path + ": caption " + std::to_string(index) + " names line " + std::to_string(n) +
                          ", which the story's texts do not have; it is left out");
            continue;
        }
        TWarStoryText t;
        t.txt = GetTxtLine(texts, n);
        const PBlockFile delay = b->isBlock("Delay");
        // A missing or negative Delay becomes 0, so the caption starts fading out on the first
        // update.
        t.Time = std::max(0, delay ? delay->GetInt(0) : 0);
        if (const PBlockFile chat = b->isBlock("Chat"))
            t.ChatUrl = chat->GetString(0);
        Texts.push_back(std::move(t));
    }
    if (Texts.empty()) {
        why = path + " has no caption";
        return false;
    }
    return true;
}

void TWarScene::InitChat(const std::string& gameFolder)
{
    for (TWarStoryText& t : Texts)
        t.InitChat(gameFolder);
}

void TWarScene::Update()
{
    StepSceneClocks(LifeTime, Per, DonePer);
}

void TWarScene::Draw(float alpha) const
{
    if (!Back)
        return;
    // As Per goes from 0 to 1, the picture grows from 1.0 to 1.1 and its centre slides from x 512
    // to 480. At Per 0.5 the scale is 1.05 and x is 496.
    const float s = 1 + 0.1f * Per;
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(alpha);
    platform::SetScale(s, s);
    platform::DrawImage(Back, 512 - 32 * Per, 384);
    platform::SetScale(1, 1);
}

void TWarScene::Hide()
{
    for (TWarStoryText& t : Texts)
        t.HideText();
}

// ---- The pop-up ----

void TWarStory::OnSetup()
{
    const std::string dir = app::GameDir();
    TextImage = platform::LoadImage(dir + "gfx/story/bar.png");
    ButtonSkip = gui::CreateUILightButton(app::LocalDir() + "gfx/story/storyskipbutton.png", 1071, 710, this, 0.5f);
    StoryText = gui::CreateUIText("Empty Text", -43, 668, 1110, 80, this, gui::TextClass(8));
    if (StoryText)
        StoryText->SetAlign(1);
}

bool TWarStory::PrepareWarScene(int n)
{
    const std::string dir = app::GameDir();
    auto scene = std::make_unique<TWarScene>();
    std::string why;
    if (!scene->LoadStoryTexts(dir + "Data/WarStory-" + std::to_string(n) + ".txt", TxtFile.get(), why)) {
        platform::Log(why + "; the story is skipped");
        return false;
    }
    // CurrScene is replaced only once both the captions and the picture are there, so a failure
    // leaves it as it was.
    scene->Back = platform::LoadImage(dir + "gfx/story/Raid" + std::to_string(n) + ".jpg");
    if (!scene->Back) {
        platform::Log("The story " + std::to_string(n) + " has no picture; it is skipped");
        return false;
    }
    platform::MidHandle(scene->Back);
    scene->InitChat(dir);
    CurrScene = std::move(scene);
    return true;
}

bool TWarStory::Start(citymap::TMapObject& object)
{
    // A false return means the caller applies the object's changes itself; ObjectToHide is taken
    // only after the scene has loaded.
    if (app::Markers().noStory || !PrepareWarScene(object.WarScene))
        return false;
    ObjectToHide = &object;
    SceneNumber = object.WarScene;
    isStoryEnd = 0;
    platform::Log("The story " + std::to_string(SceneNumber) + " is told over the map");
    Show();
    return true;
}

void TWarStory::OnShow()
{
    LastText = nullptr;
    NextText = 0;
    isSkiping = 0;
    isStoryEnd = 0;
    Fade = 0;
    dFade = 1;
    SetA(0);
    // The frame timing first: the first caption's time counts from here.
    app::ResetDeltaTime();
    GetNextText();
}

void TWarStory::GetNextText()
{
    if (CurrScene && NextText < CurrScene->Texts.size()) {
        TWarStoryText& t = CurrScene->Texts[NextText++];
        // The caption stays until its Delay has passed: with Delay 4000 shown at clock 10000, it
        // starts fading at 14000.
        TextTime = fx::AppClock() + t.Time;
        if (StoryText) {
            StoryText->SetText(t.txt);
            StoryText->Rgb.a = 0;
        }
        t.PlayChat();
        LastText = &t;
    } else if (StoryText) {
        // After the last caption nothing more is shown.
        StoryText->SetText("");
    }
    TextA = 0;
    dTextA = 1;
}

void TWarStory::UpdateTexts()
{
    if (fx::AppClock() >= TextTime)
        dTextA = 0;
    // Each step is 0.025 times the frame factor, so a full fade in or out takes 40 steps at factor
    // 1. The next caption starts once the fade-out is finished.
    TextA = Approach(TextA, dTextA, 0.025f * fx::FrameFactor());
    if (TextA <= 0 && dTextA <= 0)
        GetNextText();
    if (StoryText)
        StoryText->Rgb.a = TextA * Fade;
}

void TWarStory::OnUpdate()
{
    if (isStoryEnd)
        return;
    if (CurrScene)
        CurrScene->Update();
    // A skip, a missing scene or a finished scene clock each start the pop-up's fade-out.
    if (isSkiping || !CurrScene || CurrScene->Done())
        dFade = 0;
    Fade = Approach(Fade, dFade, 0.05f * fx::FrameFactor());
    SetA(Fade);
    if (Fade <= 0 && dFade <= 0) {
        Finish();
        return;
    }
    UpdateTexts();
}

void TWarStory::Interface()
{
    if (ButtonSkip && ButtonSkip->isPressed) {
        // Clear resets the press so it counts once; the fade-out itself runs in OnUpdate.
        ButtonSkip->Clear();
        isSkiping = 1;
    }
}

void TWarStory::OnDraw()
{
    // Draw state is reset around each part, so the scene's scale and blend do not carry into the
    // caption bar or anything drawn later.
    platform::ResetDrawState();
    if (CurrScene)
        CurrScene->Draw(Fade);
    platform::ResetDrawState();
    DrawCaptionBar(TextImage, 0.7f * Fade);
    platform::ResetDrawState();
}

void TWarStory::FinishObject()
{
    // ObjectToHide is cleared before the call, so the object gets AfterWarStory at most once. With
    // no current map nothing is done to it.
    citymap::TMapObject* object = ObjectToHide;
    ObjectToHide = nullptr;
    citymap::TMap* map = citymap::MapRoad().CurrentMap ? citymap::MapRoad().CurrentMap() : nullptr;
    if (object && map)
        object->AfterWarStory(*map);
}

void TWarStory::Finish()
{
    // isStoryEnd makes a second call do nothing and also stops OnUpdate.
    if (isStoryEnd)
        return;
    isStoryEnd = 1;
    platform::Log("The story " + std::to_string(SceneNumber) + " is over" + (isSkiping ? " (skipped)" : ""));
    Hide();
    if (CurrScene)
        CurrScene->Hide();
    LastText = nullptr;
    FinishObject();
}

// ---- Hooks ----

void InstallWarStory()
{
    citymap::MapRoad().StartWarStory = [](citymap::TMapObject& object) {
        // The pop-up is looked up by name on each buy; if it is not a TWarStory or cannot start,
        // the hook returns false.
        auto story = std::dynamic_pointer_cast<TWarStory>(app::Control::GetPopUpByName("WarStory"));
        return story && story->Start(object);
    };
}

} // namespace story
