// The intro and outro slideshows played frame by frame in a game folder of the
// test's own (scene times, a small picture for every scene, the captions, the
// skip button's picture): how long a scene fades in, shows and hands over, the
// skip at every moment of the show, the end that runs once whatever asks for
// it, the faults in the files that are mended, what the outro's and the
// intro's ends do, and the film scratches over a long run.
#include "story_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "story/story.h"

using namespace story_test;

namespace {

constexpr int kFadeFrames = 40;      // 0.025 of black a frame
constexpr int kCaptionFrames = 100;  // 0.01 of caption a frame
constexpr int kSkipW = 100, kSkipH = 40;

// A show that counts its ends instead of going anywhere.
template <class Show>
class Counted : public Show {
public:
    int ends = 0;
    int endsAtEntry = 0; // ends counted before the show was last entered
    void OnStoryEnd() override { ++ends; }
};
using CountedIntro = Counted<story::TIntro>;

// "<prefix><n> { Time = <ms> }" for the scenes 1, 2, ... in turn.
std::string Times(const std::string& prefix, const std::vector<int>& ms)
{
    std::string s;
    for (size_t i = 0; i < ms.size(); ++i)
        s += prefix + std::to_string(i + 1) + " {\n\tTime = " + std::to_string(ms[i]) + "\n}\n";
    return s;
}

// "Caption 1" ... "Caption n", one a line.
std::string Captions(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "Caption " + std::to_string(i) + "\n";
    return s;
}

// A phase that should take `intended` frames took `actual`. One frame more is
// let through: 0.025 added forty times in float stays a hair off the end, so
// every fade and scene clock runs one frame long (see the skipped
// FadesAndScenesTakeExactlyTheirFrames).
::testing::AssertionResult TookFrames(int actual, int intended)
{
    if (actual == intended || actual == intended + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "took " << actual << " frames, not " << intended;
}

// One scene's course, in frames counted from the show's entry (frame 0);
// -1 for what never happened.
struct SceneCourse {
    int number = 0;
    std::string caption;
    int lifeTime = 0;
    int start = -1;       // became the current scene (under black)
    int shown = -1;       // first fully faded in
    int captionFull = -1; // caption fully shown
    int switching = -1;   // began to hand over
    int black = -1;       // black again while handing over
    float perAtSwitch = -1, donePerAtSwitch = -1;
};

struct ShowCourse {
    std::vector<SceneCourse> scenes;
    int end = -1;       // the frame the end ran in
    int skipBlack = -1; // the skip's black complete
    bool sane = true;   // every fade and progress finite and within 0..1
    std::vector<int> Numbers() const
    {
        std::vector<int> v;
        for (const SceneCourse& s : scenes)
            v.push_back(s.number);
        return v;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        for (const SceneCourse& s : scenes)
            v.push_back(s.caption);
        return v;
    }
};

bool Unit(float v) { return std::isfinite(v) && v >= 0 && v <= 1; }

// What a frame could change; equal when nothing moved.
struct Snapshot {
    const story::TStoryScene* scene;
    float fade, globalFade, caption, per, donePer;
    size_t waiting;
    int switching;
    bool operator==(const Snapshot&) const = default;
};

class StoryShowTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        app::Markers().noStory = false;
        app::SetGameDir((tmp / "game").string());
        for (const auto* looks : {&story::IntroLooks(), &story::OutroLooks()})
            for (const story::TStorySceneLook& look : *looks)
                PutPicture(look.picture);
        PutPicture("Local/English/gfx/story/storyskipbutton.png", kSkipW, kSkipH);
    }

    void TearDown() override
    {
        app::Markers().noStory = false;
        story::OutroFinishedHook() = nullptr;
        Control::SetCurrScreenInstantly(table);
        story::TMovieLine::Clear();
        app::SetGameDir("Game/");
        StoryTest::TearDown();
    }

    // A file of the game folder (`rel` from it), folders made as needed.
    static std::string GamePath(const std::string& rel) { return app::GameDir() + rel; }
    static void Put(const std::string& rel, const std::string& text)
    {
        fs::create_directories(fs::path(GamePath(rel)).parent_path());
        WriteAll(GamePath(rel), text);
    }
    static void PutPicture(const std::string& rel, int w = 8, int h = 6)
    {
        fs::create_directories(fs::path(GamePath(rel)).parent_path());
        ASSERT_TRUE(platform::WritePng(GamePath(rel), w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 180)));
    }
    static void IntroFiles(const std::vector<int>& ms)
    {
        Put("Data/IntroStoryData.txt", Times("Intro", ms));
        Put("Local/English/txt/Intro.txt", Captions(9));
    }

    // A fresh show of that kind, set up and entered as the screen switch does.
    template <class Show>
    std::shared_ptr<Show> Enter(const std::string& name)
    {
        auto show = std::make_shared<Show>();
        show->Init(3, name, 0);
        show->Setup();
        Control::SetCurrScreen(show);
        frame = 0;
        return show;
    }
    std::shared_ptr<CountedIntro> EnterIntro() { return Enter<CountedIntro>("Intro"); }

    // One frame of the main loop, counted.
    void Step()
    {
        Frame();
        ++frame;
    }
    // Frames until `done` holds after one; how many were run (limit + 1 when it never held).
    int StepsUntil(const std::function<bool()>& done, int limit = 5000)
    {
        int n = 0;
        while (n <= limit) {
            Step();
            ++n;
            if (done())
                break;
        }
        return n;
    }

    // Plays the show to its end (or `limit` frames), noting each scene's course.
    ShowCourse Play(story::TStory& show, const std::function<int()>& ends, int limit = 5000)
    {
        ShowCourse c;
        const story::TStoryScene* current = nullptr;
        auto note = [&] {
            c.sane = c.sane && Unit(show.Fade) && Unit(show.GlobalFade) && Unit(show.CaptionAlpha);
            if (c.skipBlack < 0 && show.GlobalFade >= 1)
                c.skipBlack = frame;
            if (show.CurrScene && show.CurrScene.get() != current) {
                current = show.CurrScene.get();
                SceneCourse s;
                s.number = current->Number;
                s.caption = show.StoryText ? show.StoryText->Text : "?";
                s.lifeTime = current->LifeTime;
                s.start = frame;
                c.scenes.push_back(s);
            }
            if (!current || c.scenes.empty())
                return;
            SceneCourse& s = c.scenes.back();
            c.sane = c.sane && Unit(current->Per) && Unit(current->DonePer);
            if (s.shown < 0 && show.Fade <= 0)
                s.shown = frame;
            if (s.captionFull < 0 && show.CaptionAlpha >= 1)
                s.captionFull = frame;
            if (s.switching < 0 && show.isSceneSwitching) {
                s.switching = frame;
                s.perAtSwitch = current->Per;
                s.donePerAtSwitch = current->DonePer;
            }
            if (s.black < 0 && s.switching >= 0 && show.Fade >= 1)
                s.black = frame;
        };
        note();
        while (ends() == 0 && frame < limit) {
            Step();
            note();
        }
        if (ends() > 0)
            c.end = frame;
        return c;
    }
    ShowCourse Play(CountedIntro& show, int limit = 5000)
    {
        return Play(show, [&] { return show.ends - show.endsAtEntry; }, limit);
    }

    // The skip button clicked: down in one frame, up in the next; the show
    // takes the click in the second.
    void ClickSkip(const story::TStory& show)
    {
        const gui::TUIObject& b = *show.ButtonSkip;
        platform::InjectMouseMove(b.x - static_cast<float>(b.HandleX) + kSkipW / 2.0f,
                                  b.y - static_cast<float>(b.HandleY) + kSkipH / 2.0f);
        platform::InjectMouseButton(platform::kMouseLeft, true);
        Step();
        platform::InjectMouseButton(platform::kMouseLeft, false);
        Step();
    }

    static Snapshot Snap(const story::TStory& show)
    {
        const story::TStoryScene* s = show.CurrScene.get();
        return {s,
                show.Fade,
                show.GlobalFade,
                show.CaptionAlpha,
                s ? s->Per : -1,
                s ? s->DonePer : -1,
                show.PlayingScenes.size(),
                show.isSceneSwitching};
    }

    // After the end: more frames, another click on skip and the end asked for
    // again change nothing and end nothing more.
    void ExpectNothingMoreAfterTheEnd(CountedIntro& show)
    {
        const Snapshot before = Snap(show);
        const int ends = show.ends;
        Step();
        Step();
        ClickSkip(show);
        for (int i = 0; i < 120; ++i)
            Step();
        show.EndStory();
        Step();
        EXPECT_TRUE(Snap(show) == before) << "the show moved on after its end";
        EXPECT_EQ(show.ends, ends);
    }

    int frame = 0;
};

// ---- Scene timing ----

TEST_F(StoryShowTest, ASixSecondSceneFadesInShowsItsCaptionAndHandsOverInBlack)
{
    IntroFiles({6000, 6000});
    auto show = EnterIntro();
    ASSERT_TRUE(show->CurrScene);
    EXPECT_EQ(show->Fade, 1) << "the show opens in black";
    EXPECT_EQ(show->GlobalFade, 0);
    EXPECT_EQ(show->CaptionAlpha, 0);

    const ShowCourse c = Play(*show);
    ASSERT_EQ(c.Numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{"Caption 1", "Caption 2"}));
    EXPECT_TRUE(c.sane);
    for (const SceneCourse& s : c.scenes) {
        SCOPED_TRACE("scene " + std::to_string(s.number));
        EXPECT_EQ(s.lifeTime, 6000);
        // In from black over 40 frames; only then does the caption come up, over 100 more.
        EXPECT_TRUE(TookFrames(s.shown - s.start, kFadeFrames));
        EXPECT_TRUE(TookFrames(s.captionFull - s.shown, kCaptionFrames));
        // The hand-over begins 5 s (300 frames) after the scene's start, its
        // progress 5/6 of the way, the finish clock at its end.
        EXPECT_TRUE(TookFrames(s.switching - s.start, 300));
        EXPECT_FLOAT_EQ(s.donePerAtSwitch, 1);
        EXPECT_NEAR(s.perAtSwitch, 300.0f / 360.0f, 1.5f / 360.0f);
        // Back to black over 40 frames (the first of them the switch's own).
        EXPECT_TRUE(TookFrames(s.black - s.switching + 1, kFadeFrames));
    }
    // The next scene (and after the last the end) follows in the frame after black.
    EXPECT_EQ(c.scenes[1].start, c.scenes[0].black + 1);
    EXPECT_EQ(c.end, c.scenes[1].black + 1);
}

TEST_F(StoryShowTest, ANewSceneStartsFromItsBeginningUnderBlack)
{
    IntroFiles({2000, 2000});
    auto show = EnterIntro();
    const story::TStoryScene* first = show->CurrScene.get();
    StepsUntil([&] { return show->CurrScene.get() != first; });
    const story::TStoryScene& second = *show->CurrScene;
    EXPECT_EQ(second.Number, 2);
    EXPECT_EQ(second.Per, 0);
    EXPECT_EQ(second.DonePer, 0);
    EXPECT_EQ(second.Layer.CurrPer, 0);
    EXPECT_EQ(show->Fade, 1);
    EXPECT_FALSE(show->isSceneSwitching);
    EXPECT_EQ(show->StoryText->Text, "Caption 2");
    EXPECT_EQ(show->CaptionAlpha, 0) << "the new caption starts hidden";
    EXPECT_EQ(show->StoryText->Rgb.a, 0);
    EXPECT_LT(first->Per, 1) << "the hand-over begins before the picture's move is over";
    // Its picture moves with its progress from the next frame on.
    Step();
    EXPECT_GT(second.Per, 0);
    EXPECT_EQ(second.Layer.CurrPer, second.Per);
    EXPECT_LT(show->Fade, 1);
}

// Fades and scene clocks should take their whole number of frames; float
// steps of 0.025 (and of 1/300) fall a hair short of the end, and each phase
// runs one frame long.
TEST_F(StoryShowTest, FadesAndScenesTakeExactlyTheirFrames)
{
    IntroFiles({6000, 6000});
    auto show = EnterIntro();
    const ShowCourse c = Play(*show);
    ASSERT_EQ(c.scenes.size(), 2u);
    EXPECT_EQ(c.scenes[0].shown, kFadeFrames);
    EXPECT_EQ(c.scenes[0].captionFull, kFadeFrames + kCaptionFrames);
    EXPECT_EQ(c.scenes[0].switching, 300);
    EXPECT_EQ(c.scenes[0].black, 300 + kFadeFrames - 1);

    auto skipped = EnterIntro();
    Step();
    ClickSkip(*skipped);
    const int pressed = frame;
    EXPECT_EQ(Play(*skipped).skipBlack, pressed + kFadeFrames);
}

// ---- Skip ----

TEST_F(StoryShowTest, SkipEndsTheShowOnceAfterFortyFramesOfBlackFromAnyMoment)
{
    struct Case {
        const char* when;
        std::function<bool(const story::TStory&)> press; // click once this holds
        bool lastHandOverFirst; // the last scene reaches black before the skip does
    };
    auto scene = [](const story::TStory& s) { return s.CurrScene ? s.CurrScene->Number : 0; };
    const std::vector<Case> cases = {
        {"the first fade-in", [&](const story::TStory& s) { return scene(s) == 1 && s.Fade <= 0.75f; }, false},
        {"mid-scene", [&](const story::TStory& s) { return scene(s) == 2 && s.Fade <= 0 && s.CaptionAlpha >= 0.5f; },
         false},
        {"the hand-over to the next scene",
         [&](const story::TStory& s) { return scene(s) == 1 && s.isSceneSwitching && s.Fade >= 0.5f; }, false},
        {"the last scene's fade-in", [&](const story::TStory& s) { return scene(s) == 3 && s.Fade <= 0.5f; }, false},
        {"the last scene's hand-over",
         [&](const story::TStory& s) { return scene(s) == 3 && s.isSceneSwitching && s.Fade >= 0.25f; }, true},
    };
    IntroFiles({3000, 3000, 3000});
    const int naturalEnd = Play(*EnterIntro()).end;
    ASSERT_GT(naturalEnd, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        auto show = EnterIntro();
        ASSERT_LE(StepsUntil([&] { return c.press(*show); }), 5000);
        ClickSkip(*show);
        const int pressed = frame;
        ASSERT_EQ(show->isSkiping, 1);
        EXPECT_EQ(show->ends, 0);
        const ShowCourse rest = Play(*show);
        EXPECT_TRUE(rest.sane);
        ASSERT_EQ(show->ends, 1);
        if (c.lastHandOverFirst) {
            EXPECT_EQ(rest.end, naturalEnd) << "the last scene's black ends it before the skip does";
            EXPECT_LT(show->GlobalFade, 1);
        } else {
            // Black over 40 frames after the click, the end in the frame after.
            EXPECT_TRUE(TookFrames(rest.skipBlack - pressed, kFadeFrames));
            EXPECT_EQ(rest.end, rest.skipBlack + 1);
            EXPECT_LT(rest.end, naturalEnd);
        }
        ExpectNothingMoreAfterTheEnd(*show);
    }
}

// ---- The single end ----

TEST_F(StoryShowTest, TheEndRunsOnceWhateverAsksForIt)
{
    struct Case {
        const char* what;
        std::function<void()> files;
        std::function<void(CountedIntro&)> reach; // plays on until the end (none: the entry ends it)
    };
    const std::vector<Case> cases = {
        {"the last scene's black", [] { IntroFiles({2000, 2000}); },
         [this](CountedIntro& s) { Play(s); }},
        {"the skip and the last scene's black in one frame", [] { IntroFiles({2000}); },
         [this](CountedIntro& s) {
             // One frame before the last scene's black ends the show, the skip's black is complete too.
             StepsUntil([&] { return s.isSceneSwitching && s.Fade >= 1; });
             ASSERT_EQ(s.ends, 0);
             s.isSkiping = 1;
             s.GlobalFade = 1;
             Step();
         }},
        {"the marker file", [] {
             IntroFiles({2000, 2000});
             app::Markers().noStory = true;
         },
         nullptr},
        {"no scenes at all", [] { Put("Local/English/txt/Intro.txt", Captions(9)); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(GamePath("Data/IntroStoryData.txt"), ec);
        app::Markers().noStory = false;
        c.files();
        auto show = EnterIntro();
        if (c.reach) {
            EXPECT_EQ(show->ends, 0);
            c.reach(*show);
        } else {
            EXPECT_FALSE(show->CurrScene) << "nothing to show";
            EXPECT_TRUE(show->Scenes.empty());
        }
        EXPECT_EQ(show->ends, 1);
        EXPECT_EQ(show->isStoryEnd, 1);
        ExpectNothingMoreAfterTheEnd(*show);
    }
}

TEST_F(StoryShowTest, AnotherEntryPlaysTheShowAfreshAndEndsAgain)
{
    IntroFiles({2000, 2000});
    auto show = EnterIntro();
    StepsUntil([&] { return show->CurrScene->Number == 2; });
    ClickSkip(*show);
    StepsUntil([&] { return show->ends > 0; });
    ASSERT_EQ(show->ends, 1);
    Control::SetCurrScreen(table);
    EXPECT_TRUE(story::TMovieLine::Lines().empty()) << "leaving clears the scratches";

    show->endsAtEntry = show->ends;
    Control::SetCurrScreen(show);
    frame = 0;
    ASSERT_TRUE(show->CurrScene);
    EXPECT_EQ(show->CurrScene->Number, 1);
    EXPECT_EQ(show->CurrScene->Per, 0);
    EXPECT_EQ(show->Fade, 1);
    EXPECT_EQ(show->GlobalFade, 0);
    EXPECT_EQ(show->isSkiping, 0);
    EXPECT_EQ(show->StoryText->Text, "Caption 1");
    const ShowCourse c = Play(*show);
    EXPECT_EQ(c.Numbers(), (std::vector<int>{1, 2})) << "every scene again";
    EXPECT_EQ(show->ends, 2) << "once for each entry";
}

// ---- Mended faults ----

TEST_F(StoryShowTest, FaultsInTheFilesLeaveScenesOutAndTheShowGoesOn)
{
    struct Case {
        const char* fault;
        std::function<void()> files;
        std::vector<int> played;
        std::vector<std::string> captions;
        std::vector<int> lifeTimes;
        const char* logged; // a console line holding this ("" none looked for)
    };
    const std::vector<Case> cases = {
        {"no data file", [] { std::error_code ec; fs::remove(GamePath("Data/IntroStoryData.txt"), ec); }, {}, {}, {},
         "No story data"},
        {"a block missing", [] { Put("Data/IntroStoryData.txt", Times("Intro", {2000}) + "Intro3 { Time = 2000 }\n"); },
         {1, 3}, {"Caption 1", "Caption 3"}, {2000, 2000}, "no time for the scene Intro2"},
        {"a block without its time",
         [] { Put("Data/IntroStoryData.txt", Times("Intro", {2000}) + "Intro2 {\n}\nIntro3 { Time = 2000 }\n"); },
         {1, 3}, {"Caption 1", "Caption 3"}, {2000, 2000}, "no time for the scene Intro2"},
        {"a picture missing",
         [] { fs::remove(GamePath(story::IntroLooks()[1].picture)); }, {1, 3},
         {"Caption 1", "Caption 3"}, {2000, 2000}, "The scene Intro2 has no picture"},
        {"a picture that is no picture", [] { Put(story::IntroLooks()[0].picture, "not a picture"); }, {2, 3},
         {"Caption 2", "Caption 3"}, {2000, 2000}, "The scene Intro1 has no picture"},
        {"Time 0", [] { Put("Data/IntroStoryData.txt", Times("Intro", {0})); }, {1}, {"Caption 1"},
         {story::kShortestScene}, ""},
        {"Time 1000", [] { Put("Data/IntroStoryData.txt", Times("Intro", {1000})); }, {1}, {"Caption 1"},
         {story::kShortestScene}, ""},
        {"Time -5", [] { Put("Data/IntroStoryData.txt", Times("Intro", {-5})); }, {1}, {"Caption 1"},
         {story::kShortestScene}, ""},
        {"Time 1001, just long enough", [] { Put("Data/IntroStoryData.txt", Times("Intro", {1001})); }, {1},
         {"Caption 1"}, {1001}, ""},
        {"an empty caption file", [] { Put("Local/English/txt/Intro.txt", ""); }, {1, 2, 3}, {"", "", ""},
         {2000, 2000, 2000}, ""},
        {"no caption file", [] { fs::remove(GamePath("Local/English/txt/Intro.txt")); }, {1, 2, 3}, {"", "", ""},
         {2000, 2000, 2000}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        for (const story::TStorySceneLook& look : story::IntroLooks())
            PutPicture(look.picture);
        IntroFiles({2000, 2000, 2000});
        c.files();
        console.clear();
        auto show = EnterIntro();
        const ShowCourse course = Play(*show, 3000);
        EXPECT_EQ(course.Numbers(), c.played);
        EXPECT_EQ(course.Texts(), c.captions);
        std::vector<int> lifeTimes;
        for (const SceneCourse& s : course.scenes)
            lifeTimes.push_back(s.lifeTime);
        EXPECT_EQ(lifeTimes, c.lifeTimes);
        EXPECT_TRUE(course.sane) << "a fade or a scene's progress left 0..1";
        EXPECT_EQ(show->ends, 1) << "the show ends, once";
        if (c.played.empty()) {
            EXPECT_EQ(course.end, 0) << "with nothing to show it ends at its entry";
        }
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        // The scenes the data file has no block for are left out with a line each.
        if (!c.lifeTimes.empty()) {
            EXPECT_TRUE(Logged("no time for the scene Intro9"));
        }
    }
}

// A scene cut to the shortest length should still fade in fully (and so show
// its caption and speak) before it hands over, as kShortestScene promises.
TEST_F(StoryShowTest, AShortestSceneIsFullyShownBeforeItHandsOver)
{
    Put("Data/IntroStoryData.txt", Times("Intro", {0}));
    Put("Local/English/txt/Intro.txt", Captions(9));
    auto show = EnterIntro();
    const ShowCourse c = Play(*show);
    ASSERT_EQ(c.scenes.size(), 1u);
    EXPECT_GE(c.scenes[0].shown, 0);
    EXPECT_LT(c.scenes[0].shown, c.scenes[0].switching);
}

// ---- The real ends ----

TEST_F(StoryShowTest, TheOutroFinishesTheGameOnTheProfileThenCallsItsHookOnce)
{
    struct Case {
        const char* who;
        bool profile;
        bool hook;
    };
    for (const Case c : {Case{"a player in the game", true, true}, Case{"no current player", false, true},
                         Case{"no hook set", true, false}}) {
        SCOPED_TRACE(c.who);
        Put("Data/OutroStoryData.txt", Times("Outro", {2000}));
        progress::CurrProfile() = player;
        const progress::PProfile p = player;
        ASSERT_TRUE(p);
        p->CurrScreen = "MainGame";
        progress::SaveProfiles();
        if (!c.profile)
            progress::CurrProfile().reset();
        int hooked = 0;
        std::string screenSeenByHook = "?";
        story::OutroFinishedHook() = nullptr;
        if (c.hook)
            story::OutroFinishedHook() = [&] {
                ++hooked;
                screenSeenByHook = p->CurrScreen;
            };

        auto outro = Enter<story::TOutro>("Outro");
        ASSERT_TRUE(outro->CurrScene);
        StepsUntil([&] { return outro->isStoryEnd != 0; }, 1000);
        ASSERT_EQ(outro->isStoryEnd, 1);
        Frames(60);
        outro->EndStory();

        EXPECT_EQ(hooked, c.hook ? 1 : 0);
        if (c.profile) {
            EXPECT_EQ(p->CurrScreen, "") << "no game left to continue";
            if (c.hook) {
                EXPECT_EQ(screenSeenByHook, "") << "the hook comes after the finish";
            }
            progress::TProfile saved;
            saved.Name = p->Name;
            ASSERT_TRUE(saved.Load());
            EXPECT_EQ(saved.CurrScreen, "") << "the finish is saved";
        } else {
            EXPECT_EQ(p->CurrScreen, "MainGame") << "only the current player finishes";
        }
    }
}

TEST_F(StoryShowTest, TheIntroEndsOnTheWayToTheFirstLevel)
{
    IntroFiles({2000});
    auto intro = Enter<story::TIntro>("Intro");
    ASSERT_FALSE(app::Crosser()->Running());
    StepsUntil([&] { return intro->isStoryEnd != 0; }, 1000);
    ASSERT_EQ(intro->isStoryEnd, 1);
    ASSERT_TRUE(app::Crosser()->Running());
    ASSERT_TRUE(app::Crosser()->NewScreen);
    EXPECT_EQ(app::Crosser()->NewScreen->Name, "MainGame");
}

// ---- Film scratches ----

TEST_F(StoryShowTest, ScratchesComeEveryQuarterSecondAndEachLeavesWhenItsRunIsOver)
{
    IntroFiles({1000000});
    auto show = EnterIntro();
    const auto& lines = story::TMovieLine::Lines();
    const size_t capacity = lines.capacity();
    ASSERT_GE(capacity, 8u);
    std::vector<int64_t> spawns;
    size_t most = 0;
    bool overRun = false;
    for (int i = 0; i < 3000; ++i) { // 48 s
        Step();
        for (const story::TMovieLine& l : lines) {
            overRun = overRun || l.Per >= 1;
            if (l.Per == l.PerSpeed) // in its first frame
                spawns.push_back(fx::AppClock());
        }
        most = std::max(most, lines.size());
    }
    ASSERT_EQ(show->ends, 0);
    EXPECT_FALSE(overRun) << "a line at the end of its run is taken away in the same frame";
    EXPECT_EQ(lines.capacity(), capacity) << "the list stays within its reserve";
    // A line runs at most 67 frames (1.07 s); a new one comes every 250-300 ms.
    EXPECT_LE(most, 5u);
    ASSERT_GE(spawns.size(), 2u);
    for (size_t i = 1; i < spawns.size(); ++i) {
        const int64_t gap = spawns[i] - spawns[i - 1];
        EXPECT_GE(gap, 250) << "line " << i;
        EXPECT_LT(gap, 300 + 16) << "line " << i << " (frames are 16 ms)";
    }
    EXPECT_GE(spawns.size(), 48000u / 316);
    EXPECT_LE(spawns.size(), 48000u / 250 + 1);
}

} // namespace
