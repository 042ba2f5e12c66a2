/*
 * Runs the intro and outro slideshows. OnPrepare builds the scenes through MakeStory and
 * MakeScenes, then GetNextScene takes them off PlayingScenes one at a time. Each frame OnUpdate
 * advances the scene's clocks and fades the black cover out; once the scene is done it fades the
 * cover back in and moves on, while a skip raises GlobalFade instead. EndStory runs once per entry
 * and calls the subclass's OnStoryEnd. Drawing layers the scene picture, the film effects with
 * their shared scratch list, the caption bar and finally the black cover.
 */
#include "story/story.h"

#include <algorithm>
#include <cmath>

#include "app/deltatime.h"
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "fx/timing.h"
#include "gui/textclasses.h"
#include "progress/profile.h"
#include "progress/road.h"
#include "sound/globalsnd.h"

namespace story {

namespace {

// The music id OnPrepare plays when the story has scenes.
constexpr int kStoryMusic = 106;

// Shared by every scratch line: the two scratch pictures and the clock time at which the next line
// may spawn.
struct LinePictures {
    platform::ImagePtr pictures[2];
    int64_t nextSpawn = 0;
};

LinePictures& Film()
{
    static LinePictures film;
    return film;
}

platform::Random& StoryRandom()
{
    // A stream of its own: the film's flicker never shifts the game's numbers.
    static platform::Random random(0x51a7u);
    return random;
}

} // namespace

float Approach(float value, float target, float step)
{
    // Example: from 0.9 toward 1 with step 0.025 it gives 0.925, 0.95, 0.975, and then a value
    // within 0.000025 of 1 becomes exactly 1; it never overshoots in either direction.
    const float next = value < target ? std::min(target, value + step) : std::max(target, value - step);
    return std::fabs(target - next) < step * 0.001f ? target : next;
}

void StepSceneClocks(int lifeTime, float& per, float& donePer)
{
    const float ff = fx::FrameFactor();
    // Assumes 60 frames a second: a 3000 ms scene gives 180 frames for per and 120 for donePer. A
    // lifeTime of 1000 or less would make doneFrames zero or negative, and MakeScenes raises such
    // times.
    const float frames = static_cast<float>(lifeTime) / 1000.0f * 60.0f;
    const float doneFrames = static_cast<float>(lifeTime - 1000) / 1000.0f * 60.0f;
    per = Approach(per, 1, ff / frames);
    donePer = Approach(donePer, 1, ff / doneFrames);
}

void DrawCaptionBar(const platform::ImagePtr& bar, float alpha)
{
    if (!bar)
        return;
    platform::SetAlpha(alpha);
    const float w = static_cast<float>(bar->Width()), h = static_cast<float>(bar->Height());
    // The bar is stretched to 1366 wide, from x -171 to 1195, at y 648 with its own height.
    platform::DrawImageRect(bar, -171, 648, 1366, h, 0, 0, w, h, 0, 0, 0);
}

// ---- Film scratches ----

std::vector<TMovieLine>& TMovieLine::Lines()
{
    static std::vector<TMovieLine> lines = [] {
        std::vector<TMovieLine> v;
        // The reserved capacity caps the live lines, because UpdateAll adds a line only while the
        // size is below capacity; clear keeps that capacity.
        v.reserve(64);
        return v;
    }();
    return lines;
}

void TMovieLine::Clear()
{
    Lines().clear();
    // A nextSpawn of 0 lets the next UpdateAll add a line at once.
    Film().nextSpawn = 0;
}

void TMovieLine::LoadPictures(const std::string& gameFolder)
{
    // Only empty slots are loaded, so repeated calls keep the images already loaded.
    for (int i = 0; i < 2; ++i)
        if (!Film().pictures[i])
            Film().pictures[i] =
                platform::LoadImage(gameFolder + "gfx/story/MovieLine" + std::to_string(i + 1) + ".png");
}

void TMovieLine::UpdateAll()
{
    const int64_t now = fx::AppClock();
    platform::Random& rnd = StoryRandom();
    auto& lines = Lines();
    // Adds at most one line per call, with each spawn 250 to 300 ms after the last.
    if (now >= Film().nextSpawn && lines.size() < lines.capacity()) {
        Film().nextSpawn = now + rnd.Int(250, 300);
        TMovieLine l;
        // x spans the same -171 to 1195 as the caption bar, and the line drifts up to 96 pixels
        // either way over its life.
        l.x = static_cast<float>(rnd.Int(-171, 1195));
        l.MoveDist = static_cast<float>(rnd.Int(-96, 96));
        // At frame factor 1 a line lives about 25 to 67 frames (1 / 0.04 to 1 / 0.015).
        l.PerSpeed = rnd.Float(0.015f, 0.04f);
        l.n = rnd.Int(0, 1);
        l.BlinkTime = now + 75 * rnd.Int(1, 4);
        lines.push_back(l);
    }
    const float ff = fx::FrameFactor();
    for (TMovieLine& l : lines) {
        if (now >= l.BlinkTime) {
            // The first visible phase lasts 75 to 300 ms; after that, hidden phases last 275 to
            // 575 ms and visible ones 200 to 350 ms.
            l.BlinkTime = now + (l.BlinkSwitch ? 150 + 50 * rnd.Int(1, 4) : 200 + 75 * rnd.Int(1, 5));
            l.BlinkSwitch = l.BlinkSwitch ? 0 : 1;
        }
        l.Per = std::min(1.0f, l.Per + l.PerSpeed * ff);
        // Alpha rises over the first 30% of Per, holds at 1 until 70%, then falls: at Per 0.85 it
        // is 0.5.
        l.Alpha = l.Per < 0.3f ? l.Per / 0.3f : l.Per < 0.7f ? 1.0f : 1 - (l.Per - 0.7f) / 0.3f;
        const platform::ImagePtr& pic = Film().pictures[l.n ? 1 : 0];
        // Drawn only in the visible phase, at half its alpha, from the top of the screen.
        if (!l.BlinkSwitch && pic) {
            platform::SetBlend(platform::kBlendAlpha);
            platform::SetAlpha(0.5f * l.Alpha);
            platform::DrawImage(pic, l.x + l.MoveDist * l.Per, 0);
        }
    }
    // A line is removed once Per reaches 1, after it has drawn its last frame.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const TMovieLine& l) { return l.Per >= 1; }),
                lines.end());
}

// ---- Scenes ----

void TStoryObj::Draw(float alpha) const
{
    if (!obj)
        return;
    const float p = CurrPer;
    // Blends linearly from the start values to the end values: at CurrPer 0.5, a scale of 1.0 to
    // 1.1 gives 1.05.
    const float s = scale0 + (scale1 - scale0) * p;
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(alpha);
    platform::SetScale(s, s);
    platform::DrawImage(obj, x0 + (x1 - x0) * p, y0 + (y1 - y0) * p);
    // The scale is reset to 1 so later draws are not scaled.
    platform::SetScale(1, 1);
}

void TStoryScene::InitChat(const std::string& name)
{
    const std::string path = platform::ResolvePath(app::GameDir() + "sfx/Story/" + name + ".ogg");
    // Without its sound file the scene plays silent and Chat stays empty.
    if (!platform::FileExists(path))
        return;
    Chat = sound::NewAppSound(path, false, false);
    if (Chat)
        Chat->isChat = 1;
}

void TStoryScene::OnUpdate(bool showed)
{
    StepSceneClocks(LifeTime, Per, DonePer);
    // The voice starts once, on the first fully faded-in frame; if it is not loaded then, it is
    // not tried again because byloShowed is already set.
    if (showed && Chat && !byloShowed) {
        byloShowed = 1;
        if (Chat->isLoaded)
            Chat->Play(1.0f);
    }
    // The picture's motion follows Per, so it reaches its end position when LifeTime is over.
    Layer.CurrPer = Per;
}

// ---- The slideshow screen ----

std::function<void()>& OutroFinishedHook()
{
    static std::function<void()> hook;
    return hook;
}

void TStory::SetupUI()
{
    const std::string dir = app::GameDir();
    // Widgets and images are made on the first entry only; later entries reuse them.
    if (!ButtonSkip) {
        TextImage = platform::LoadImage(dir + "gfx/story/bar.png");
        ButtonSkip = gui::CreateUILightButton(app::LocalDir() + "gfx/story/storyskipbutton.png", 1071, 710, this, 0.5f);
        // A placeholder caption; SetStoryText fills it for each scene.
        StoryText = gui::CreateUIText("Empty Text", -43, 664, 1110, 80, this, gui::TextClass(8));
        if (StoryText)
            StoryText->SetAlign(1);
    }
    if (!DarkMask) {
        DarkMask = platform::LoadImage(dir + "gfx/story/StoryDarkCorners.png");
        platform::MidHandle(DarkMask);
        MovieMask = platform::LoadImage(dir + "gfx/story/MovieEffectMask.png");
        platform::MidHandle(MovieMask);
    }
    TMovieLine::LoadPictures(dir);
}

void TStory::MakeScenes(const std::string& dataFile, const std::string& prefix,
                        const std::vector<TStorySceneLook>& looks)
{
    const std::string dir = app::GameDir();
    const std::string dataPath = platform::ResolvePath(dir + dataFile);
    if (!platform::FileExists(dataPath)) {
        platform::Log("No story data " + dir + dataFile + "; the story is skipped");
        return;
    }
    const PBlockFile data = LoadBlockFile(dataPath);
    for (size_t i = 0; i < looks.size(); ++i) {
        const TStorySceneLook& look = looks[i];
        // Scenes are named prefix plus their 1-based row, such as Intro1 and Intro2.
        const std::string name = prefix + std::to_string(i + 1);
        const PBlockFile block = data->isBlock(name);
        const PBlockFile time = block ? block->isBlock("Time") : nullptr;
        if (!time) {
            platform::Log(dir + dataFile + ": no time for the scene " + name + "; the scene is skipped");
            continue;
        }
        auto scene = std::make_shared<TStoryScene>();
        // Example: a Time of 800 becomes kShortestScene (2000), because donePer needs the time
        // before the last 1000 ms to be positive.
        scene->LifeTime = time->GetInt(0);
        if (scene->LifeTime <= 1000)
            scene->LifeTime = kShortestScene;
        scene->Layer.obj = platform::LoadImage(dir + look.picture);
        if (!scene->Layer.obj) {
            platform::Log("The scene " + name + " has no picture; it is skipped");
            continue;
        }
        scene->Layer.obj->SetHandle(look.hx, look.hy);
        scene->Layer.x0 = look.x0;
        scene->Layer.y0 = look.y0;
        scene->Layer.x1 = look.x1;
        scene->Layer.y1 = look.y1;
        scene->Layer.scale0 = look.scale0;
        scene->Layer.scale1 = look.scale1;
        // Number is the row's place even when earlier rows were skipped, so caption and voice stay
        // tied to the row.
        scene->Number = static_cast<int>(i) + 1;
        // The voice name uses Intro- for the Intro prefix and Outro- for any other prefix.
        scene->InitChat(prefix == "Intro" ? "Intro-" + std::to_string(i + 1) : "Outro-" + std::to_string(i + 1));
        AddScene(scene);
    }
}

void TStory::AddScene(PStoryScene scene)
{
    // Scenes keeps every scene for the entry; PlayingScenes is the queue that GetNextScene takes
    // from the front.
    Scenes.push_back(scene);
    PlayingScenes.push_back(std::move(scene));
}

void TStory::SetStoryText()
{
    // Each caption starts invisible; OnUpdate raises CaptionAlpha once the cover is gone.
    CaptionAlpha = 0;
    if (StoryText) {
        StoryText->SetText(GetTxt(TextNumber));
        StoryText->Rgb.a = 0;
    }
}

void TStory::EndStory()
{
    // Ending by skip and by an empty queue can both happen; this guard calls OnStoryEnd only once,
    // and OnPrepare clears it.
    if (isStoryEnd)
        return;
    isStoryEnd = 1;
    // The voice gets Hide(0.05f) here, where OnLeave stops it outright.
    if (CurrScene && CurrScene->Chat)
        CurrScene->Chat->Hide(0.05f);
    OnStoryEnd();
}

void TStory::GetNextScene()
{
    // With the noStory marker or an empty queue the story ends, so a missing data file ends it on
    // the first call from OnPrepare.
    if (app::Markers().noStory || PlayingScenes.empty()) {
        EndStory();
        return;
    }
    if (CurrScene && CurrScene->Chat)
        CurrScene->Chat->Hide(0.05f);
    // Taking the front keeps the order in which MakeScenes added the scenes.
    CurrScene = PlayingScenes.front();
    PlayingScenes.erase(PlayingScenes.begin());
    TextNumber = CurrScene->Number;
    SetStoryText();
    // Clearing the switch flag makes OnUpdate fade the cover out again, starting from Fade 1.
    isSceneSwitching = 0;
}

void TStory::OnPrepare()
{
    TextNumber = 0;
    isStoryEnd = isSkiping = isSceneSwitching = 0;
    // A full black cover at the start makes the first scene fade in like the later ones.
    Fade = 1;
    GlobalFade = 0;
    CaptionAlpha = 0;
    TMovieLine::Clear();
    SetupUI();
    Scenes.clear();
    PlayingScenes.clear();
    CurrScene.reset();
    if (!app::Markers().noStory)
        MakeStory();
    // With no scenes this ends the story at once, and the music below is not started.
    GetNextScene();
    if (!isStoryEnd)
        sound::GlobalSnd::PlayMusicById(kStoryMusic);
    app::ResetDeltaTime();
}

void TStory::OnLeave()
{
    if (CurrScene && CurrScene->Chat)
        CurrScene->Chat->Stop();
    Scenes.clear();
    PlayingScenes.clear();
    CurrScene.reset();
    TMovieLine::Clear();
}

void TStory::OnUpdate()
{
    if (isStoryEnd)
        return;
    const float ff = fx::FrameFactor();
    if (CurrScene) {
        // The scene counts as shown only once Fade reaches 0; the voice and caption wait for that.
        CurrScene->OnUpdate(Fade <= 0);
        if (Fade <= 0)
            CaptionAlpha = Approach(CaptionAlpha, 1, 0.01f * ff);
        // DonePer reaches 1 a second before Per, so the cover fades in during the scene's last
        // second, taking 40 frames at frame factor 1.
        if (CurrScene->Done())
            SwitchScreen();
    }
    if (StoryText)
        StoryText->Rgb.a = CaptionAlpha;
    // A skip raises GlobalFade to 1 over 40 frames at frame factor 1, alongside the scene fades,
    // and then ends the story.
    if (isSkiping) {
        if (GlobalFade >= 1) {
            EndStory();
            return;
        }
        GlobalFade = Approach(GlobalFade, 1, 0.025f * ff);
    }
    if (!isSceneSwitching) {
        Fade = Approach(Fade, 0, 0.025f * ff);
    } else {
        // The next scene is taken only once the cover is fully black, so the swap is hidden.
        if (Fade >= 1) {
            GetNextScene();
            // After the last scene GetNextScene has ended the story, so the fade stops here.
            if (isStoryEnd)
                return;
        }
        Fade = Approach(Fade, 1, 0.025f * ff);
    }
}

void TStory::Interface()
{
    // A press only sets isSkiping; OnUpdate does the fading and ending.
    if (ButtonSkip && ButtonSkip->isPressed) {
        ButtonSkip->Clear();
        isSkiping = 1;
    }
}

void TStory::DrawDarkMask()
{
    if (!DarkMask)
        return;
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetAlpha(0.45f);
    // Drawn at 4x scale around 512, 384, using the mid handle set in SetupUI.
    platform::SetScale(4, 4);
    platform::DrawImage(DarkMask, 512, 384);
    platform::SetScale(1, 1);
}

void TStory::DrawMovieMask()
{
    const float ff = fx::FrameFactor();
    const int64_t now = fx::AppClock();
    if (MoviePer < dMoviePer) {
        // MoviePer rises at 1.75 times moviespeed and falls at moviespeed: at 0.01 that is about
        // 57 frames up and 100 frames down.
        MoviePer = std::min(dMoviePer, MoviePer + moviespeed * 1.75f * ff);
        // Reaching the top sets timex 0, so the pulse turns at once; reaching the bottom waits
        // 2000 to 2500 ms before the next rise.
        if (MoviePer == dMoviePer)
            timex = 0;
    } else if (MoviePer > dMoviePer) {
        MoviePer = std::max(dMoviePer, MoviePer - moviespeed * ff);
        if (MoviePer == dMoviePer)
            timex = now + 1500 + StoryRandom().Int(500, 1000);
    }
    if (MoviePer == dMoviePer && now >= timex)
        dMoviePer = dMoviePer > 0 ? 0.0f : 1.0f;
    if (!MovieMask)
        return;
    platform::SetBlend(platform::kBlendAdditive);
    // Alpha runs along a quarter sine from 0.15 at MoviePer 0 to 0.55 at 1; the additive blend
    // brightens the picture.
    platform::SetAlpha(0.15f + 0.4f * std::sin(MoviePer * 3.14159265f / 2));
    platform::SetScale(2, 2);
    platform::DrawImage(MovieMask, 512, 384);
    platform::SetScale(1, 1);
    // Back to alpha blending for the dark corners drawn next.
    platform::SetBlend(platform::kBlendAlpha);
}

void TStory::DrawMovieLines() { TMovieLine::UpdateAll(); }

void TStory::DrawStoryEffects()
{
    // Scratches first, then the pulsing mask, then the dark corners on top.
    DrawMovieLines();
    DrawMovieMask();
    DrawDarkMask();
}

void TStory::OnDraw()
{
    platform::ResetDrawState();
    // The picture is drawn at full alpha; the fading comes from the black cover in Draw.
    if (CurrScene)
        CurrScene->Layer.Draw(1);
    DrawStoryEffects();
    platform::ResetDrawState();
    DrawCaptionBar(TextImage, 0.7f);
    platform::ResetDrawState();
}

void TStory::Draw()
{
    // The base draw runs first, so the cover lies over everything it drew.
    app::TScreen::Draw();
    // The black cover between scenes and of the skip.
    if (Fade <= 0 && GlobalFade <= 0)
        return;
    // When both covers are up their alphas multiply, so Fade 0.5 and GlobalFade 0.8 give 0.4;
    // otherwise the one above 0 is used.
    const float a = Fade > 0 && GlobalFade > 0 ? Fade * GlobalFade : Fade > 0 ? Fade : GlobalFade;
    platform::ResetDrawState();
    platform::SetColor(0, 0, 0);
    platform::SetAlpha(a);
    // The rectangle spans x -500 to 2000, past both edges of the wide screen.
    platform::DrawRect(-500, 0, 2500, 768);
    platform::ResetDrawState();
}

// ---- Intro and outro ----

const std::vector<TStorySceneLook>& IntroLooks()
{
    // Each row holds the picture, handle, start and end position, and start and end scale. All
    // rows but the second zoom about 512, 384; the second pans from 0, 0 to -24, -48 with its
    // handle at 171, 0.
    static const std::vector<TStorySceneLook> looks = {
        {"gfx/story/Scene-01/Layer-0.jpg", 683, 384, 512, 384, 512, 384, 1.0f, 1.05f},
        {"gfx/story/Scene-02/Layer-0.jpg", 171, 0, 0, 0, -24, -48, 1.0f, 1.1f},
        {"gfx/story/Scene-03/Back.jpg", 683, 384, 512, 384, 512, 384, 1.1f, 1.0f},
        {"gfx/story/Scene-04/Back.jpg", 683, 384, 512, 384, 512, 384, 1.05f, 1.0f},
        {"gfx/story/Scene-05/Back.jpg", 683, 384, 512, 384, 512, 384, 1.0f, 1.05f},
        {"gfx/story/Scene-06/Back.jpg", 683, 384, 512, 384, 512, 384, 1.1f, 1.0f},
        {"gfx/story/Scene-07/Back.jpg", 683, 384, 512, 384, 512, 384, 1.1f, 1.0f},
        {"gfx/story/Scene-08/Back.jpg", 683, 384, 512, 384, 512, 384, 1.0f, 1.1f},
        {"gfx/story/Scene-09/Back.jpg", 683, 384, 512, 384, 512, 384, 1.05f, 1.0f},
    };
    return looks;
}

const std::vector<TStorySceneLook>& OutroLooks()
{
    // Four outro scenes, each zooming in or out about the centre.
    static const std::vector<TStorySceneLook> looks = {
        {"gfx/story/Scene-10/Back.jpg", 683, 384, 512, 384, 512, 384, 1.0f, 1.05f},
        {"gfx/story/Scene-11/Back.jpg", 683, 384, 512, 384, 512, 384, 1.1f, 1.0f},
        {"gfx/story/Scene-12/Back.jpg", 683, 384, 512, 384, 512, 384, 1.0f, 1.1f},
        {"gfx/story/Scene-13/Back.jpg", 683, 384, 512, 384, 512, 384, 1.1f, 1.0f},
    };
    return looks;
}

void TIntro::MakeStory() { MakeScenes("Data/IntroStoryData.txt", "Intro", IntroLooks()); }

void TIntro::OnStoryEnd() { progress::StartGameAfterIntro(); }

void TOutro::MakeStory() { MakeScenes("Data/OutroStoryData.txt", "Outro", OutroLooks()); }

void TOutro::OnStoryEnd()
{
    // Without a profile the finish and save are skipped, but the hook below still runs.
    if (const progress::PProfile& p = progress::CurrProfile()) {
        p->FLOW_Finish();
        progress::SaveProfiles();
    }
    // Until start-up sets the hook, nothing follows the outro here.
    if (OutroFinishedHook())
        OutroFinishedHook()();
}

} // namespace story
