// The story pop-up told over the city map when a war object with a scene is
// bought, played frame by frame in a game folder of the test's own (the scene
// file, its captions, its picture, the skip button's picture): reading a scene
// file, the captions' and the pop-up's fades, the skip at any moment, the
// single end that hands the object's changes to the map, what happens when
// there is nothing to tell, and the map's side of such a purchase.
#include "story_fixture.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "citymap/map.h"
#include "citymap/mapscreen.h"
#include "datafiles/blockfile.h"
#include "story/story.h"
#include "story/warstory.h"
#include "support/mapcatalogue.h"

using namespace story_test;
using citymap::MapCatalogue;
using citymap::TMapObject;
using testsupport::MapObjectBlock;

namespace {

constexpr int kSkipW = 100, kSkipH = 40;
constexpr int kCaptionFadeFrames = 40; // 0.025 of caption a frame
constexpr int kPopUpFadeFrames = 20;   // 0.05 of pop-up a frame
constexpr int kFrameMs = 16;           // the virtual clock's step

// "Text { ... }" for one caption; a negative delay leaves the key out.
std::string Text(int line, int delay = 2000, const std::string& chat = "")
{
    std::string s = "Text {\n\tLine = " + std::to_string(line) + "\n";
    if (delay >= 0)
        s += "\tDelay = " + std::to_string(delay) + "\n";
    if (!chat.empty())
        s += "\tChat = \"" + chat + "\"\n";
    return s + "}\n";
}

// The scene every test tells unless it says otherwise: ten seconds, three
// captions of two seconds each, all over well before the scene is done.
constexpr int kLifeTime = 10000;
std::string ThreeCaptions() { return "LifeTime = " + std::to_string(kLifeTime) + "\n" + Text(1) + Text(2) + Text(3); }

// Frames (of 1/60 s, frame factor 1) until the scene is done: its length less one second.
int DoneFrames(int lifeTime) { return (lifeTime - 1000) * 60 / 1000; }

// On the map: 514 and 81 stand; 4 is rubble bought away with a story
// (scene 1), which takes 81 with it and brings 41; 5 is the same without a
// story; 6 is a building that names a scene but tells none, not being a war object.
std::string Catalogue()
{
    return MapObjectBlock("MAPOBJECT", 514, 0) + MapObjectBlock("MAPOBJECT", 81, 300) +
           MapObjectBlock("WAROBJECT", 4, 400,
                          "\tIsExistReversed = 1\n\tWarScene = 1\n\tPrice = 10\n\tHideObjects = \"81\"\n"
                          "\tShowObjects = \"41\"\n") +
           MapObjectBlock("WAROBJECT", 5, 800,
                          "\tIsExistReversed = 1\n\tPrice = 10\n\tHideObjects = \"81\"\n\tShowObjects = \"51\"\n") +
           MapObjectBlock("BUILDOBJECT", 6, 900,
                          "\tWarScene = 1\n\tPrice = 10\n\tHideObjects = \"81\"\n\tShowObjects = \"51\"\n") +
           MapObjectBlock("EXTOBJECT", 41, 400) + MapObjectBlock("EXTOBJECT", 51, 1600);
}

// Where one object stands on a map: on it, on its way out, and its fade's target.
struct Standing {
    bool present = false;
    bool leaving = false;
    float alpha = 0, target = 0;
    bool operator==(const Standing&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Standing& s)
{
    return os << "{present " << s.present << ", leaving " << s.leaving << ", alpha " << s.alpha << ", target "
              << s.target << "}";
}

class WarStoryTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        // The player's own map, saved with the profile.
        citymap::MapRoad().CurrentMap = keptMapHook;
        keptStartWarStory = citymap::MapRoad().StartWarStory;
        story::InstallWarStory();
        app::Markers().noStory = false;
        app::SetGameDir((tmp / "game").string());
        PutPicture("Local/English/gfx/story/storyskipbutton.png", kSkipW, kSkipH);
        Put("Local/English/txt/WarStory.txt", "Caption 1\nCaption 2\nCaption 3\n");
        SceneFiles();
        game::Program().MapScreen->Setup();
        testsupport::LoadMapCatalogueText(Catalogue());
        Story().Setup();
        FreshMap();
    }

    void TearDown() override
    {
        Story().Hide();
        app::Markers().noStory = false;
        citymap::MapRoad().StartWarStory = keptStartWarStory;
        citymap::MapEvents() = citymap::TMapEvents{};
        Control::SetCurrScreenInstantly(table);
        app::SetGameDir("Game/");
        StoryTest::TearDown();
    }

    static story::TWarStory& Story() { return *game::Program().WarStory; }
    static citymap::TMapScreen& Screen() { return *game::Program().MapScreen; }
    static TMapObject* O(int id) { return MapCatalogue().Find(id); }
    citymap::TMap& PlayerMap() const { return *player->Map; }

    static std::string GamePath(const std::string& rel) { return app::GameDir() + rel; }
    static void Put(const std::string& rel, const std::string& text)
    {
        fs::create_directories(fs::path(GamePath(rel)).parent_path());
        WriteAll(GamePath(rel), text);
    }
    static void PutPicture(const std::string& rel, int w = 8, int h = 6)
    {
        fs::create_directories(fs::path(GamePath(rel)).parent_path());
        // A PNG under the scene's .jpg name: pictures are told apart by their content.
        ASSERT_TRUE(platform::WritePng(GamePath(rel), w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 180)));
    }
    static void SceneFiles()
    {
        Put("Data/WarStory-1.txt", ThreeCaptions());
        PutPicture("gfx/story/Raid1.jpg");
    }

    // The start of a game: 514, 81, 4 and 5 stand, nothing bought, cash to spare.
    void FreshMap()
    {
        player->BoughtUpgrades.clear();
        player->Cash = 1000;
        player->Map = std::make_shared<citymap::TMap>();
        player->Map->Load(*ParseBlockText("Objects = \"514 81 4 5\"\n", "Map"));
        Screen().Map = player->Map.get();
    }

    Standing At(int id) const
    {
        const TMapObject* o = O(id);
        const citymap::TMap& m = PlayerMap();
        if (!o || o->DrawObjects.empty())
            return {};
        return {m.isPresent(o), m.isLeaving(o), o->DrawObjects[0]->Alpha, o->DrawObjects[0]->dAlpha};
    }
    // The map while the story is told: 4 and 81 stand, already gone from
    // what is saved; 41 is there unseen.
    void ExpectWaitingForTheStory() const
    {
        EXPECT_EQ(At(4), (Standing{true, true, 1, 1})) << "the rubble stands until the story is over";
        EXPECT_EQ(At(81), (Standing{true, true, 1, 1})) << "its hide list stands too, but is saved as gone";
        EXPECT_EQ(At(41), (Standing{true, false, 0, 0})) << "on the map, unseen";
    }
    // The story's end handed over: 4 and 81 fade out, 41 fades in.
    void ExpectTheObjectsChanges() const
    {
        EXPECT_EQ(At(4).target, 0);
        EXPECT_TRUE(At(4).present);
        EXPECT_EQ(At(81).target, 0);
        EXPECT_TRUE(At(81).leaving);
        EXPECT_EQ(At(41).target, 1);
        EXPECT_FALSE(At(41).leaving);
    }

    // The map screen's purchase of 4, then what its buy window runs once closed.
    void BuyAndClose()
    {
        ASSERT_TRUE(Screen().Buy(O(4)));
        Screen().BuyWindow->ExecuteFunc();
    }
    // The story of 4 told on the plain screen, as the buy window's end starts it.
    // Showing the pop-up resets the frame timing, which pumps the events a
    // hundred times: no time in the game, so the clock stands still meanwhile.
    void Tell()
    {
        FreshMap();
        PlayerMap().ApplyPurchase(O(4));
        app::SetEventPump([] { platform::PollEvents(); });
        const bool told = citymap::MapRoad().StartWarStory(*O(4));
        app::SetEventPump([c = clock] {
            c->Advance(kFrameMs);
            platform::PollEvents();
        });
        ASSERT_TRUE(told);
        ASSERT_TRUE(Story().IsShown());
        frame = 0;
    }

    void Step()
    {
        Frame();
        ++frame;
    }
    // Frames until the pop-up is gone; the frame it went in (-1 within `limit` never).
    int UntilHidden(int limit = 2000)
    {
        while (Story().IsShown() && frame < limit)
            Step();
        return Story().IsShown() ? -1 : frame;
    }
    void ClickSkip()
    {
        const gui::TUIObject& b = *Story().ButtonSkip;
        platform::InjectMouseMove(b.x - static_cast<float>(b.HandleX) + kSkipW / 2.0f,
                                  b.y - static_cast<float>(b.HandleY) + kSkipH / 2.0f);
        platform::InjectMouseButton(platform::kMouseLeft, true);
        Step();
        platform::InjectMouseButton(platform::kMouseLeft, false);
        Step();
    }

    // After the end nothing hands the changes over again: with 41 put back
    // unseen by hand, more frames, a click where the skip button was and the
    // end asked for again leave it so.
    void ExpectNoSecondEnd()
    {
        O(41)->ResetShow();
        for (int i = 0; i < 30; ++i)
            Step();
        ClickSkip();
        Story().Finish();
        Step();
        EXPECT_EQ(At(41).target, 0) << "the object's changes were handed over a second time";
        EXPECT_FALSE(Story().IsShown());
    }

    int frame = 0;
    std::function<bool(TMapObject&)> keptStartWarStory;
};

// ---- The scene file ----

TEST_F(WarStoryTest, ASceneFileGivesItsLengthAndTheCaptionsTheTextsHave)
{
    struct Caption {
        std::string txt;
        int time;
        std::string chat;
        bool operator==(const Caption&) const = default;
    };
    struct Case {
        const char* what;
        std::optional<std::string> file; // none: no file at the path
        bool loads;
        int lifeTime;                     // looked at when it loads
        std::vector<Caption> captions;
        const char* why;                  // in the reason when it does not load
        const char* logged;               // a console line holding this ("" none looked for)
    };
    const std::string path = (tmp / "scene.txt").string();
    const std::string quoted = "\"" + path + "\"";
    const std::vector<Case> cases = {
        {"no file", std::nullopt, false, 0, {}, quoted.c_str(), ""},
        {"no Text block", "LifeTime = 5000\n", false, 0, {}, path.c_str(), ""},
        {"only captions the texts lack", "LifeTime = 5000\n" + Text(0) + Text(4), false, 0, {}, path.c_str(),
         "names line 4"},
        {"LifeTime 1000", "LifeTime = 1000\n" + Text(1), true, story::kShortestScene, {{"Caption 1", 2000, ""}},
         "", ""},
        {"LifeTime 0", "LifeTime = 0\n" + Text(1), true, story::kShortestScene, {{"Caption 1", 2000, ""}}, "", ""},
        {"LifeTime -5", "LifeTime = -5\n" + Text(1), true, story::kShortestScene, {{"Caption 1", 2000, ""}}, "",
         ""},
        {"no length at all", Text(1), true, story::kShortestScene, {{"Caption 1", 2000, ""}}, "", ""},
        {"LifeTime 1001, just long enough", "LifeTime = 1001\n" + Text(1), true, 1001, {{"Caption 1", 2000, ""}},
         "", ""},
        {"StoryTime alone", "StoryTime = 5000\n" + Text(1), true, 5000, {{"Caption 1", 2000, ""}}, "", ""},
        {"StoryTime, then LifeTime", "StoryTime = 5000\nLifeTime = 7000\n" + Text(1), true, 7000,
         {{"Caption 1", 2000, ""}}, "", ""},
        {"LifeTime, then StoryTime", "LifeTime = 7000\nStoryTime = 5000\n" + Text(1), true, 7000,
         {{"Caption 1", 2000, ""}}, "", ""},
        {"a caption the texts lack, between two they have",
         "LifeTime = 9000\n" + Text(3) + Text(7) + Text(2), true, 9000,
         {{"Caption 3", 2000, ""}, {"Caption 2", 2000, ""}}, "", "caption 2 names line 7"},
        {"Delay and Chat", "LifeTime = 9000\n" + Text(2, 1500, "Raid1-a.ogg") + Text(1, -1) + Text(3, -300),
         true, 9000, {{"Caption 2", 1500, "Raid1-a.ogg"}, {"Caption 1", 0, ""}, {"Caption 3", 0, ""}}, "", ""},
    };
    TTxtFile texts;
    texts.txt = {"Caption 1", "Caption 2", "Caption 3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(path, ec);
        if (c.file)
            WriteAll(path, *c.file);
        console.clear();
        story::TWarScene scene;
        std::string why;
        ASSERT_EQ(scene.LoadStoryTexts(path, &texts, why), c.loads) << why;
        std::vector<Caption> captions;
        for (const story::TWarStoryText& t : scene.Texts)
            captions.push_back({t.txt, t.Time, t.ChatUrl});
        if (c.loads) {
            EXPECT_EQ(scene.LifeTime, c.lifeTime);
            EXPECT_EQ(captions, c.captions);
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
    }

    // An empty path is no file either, and the reason says so.
    story::TWarScene scene;
    std::string why;
    EXPECT_FALSE(scene.LoadStoryTexts("", &texts, why));
    EXPECT_NE(why.find("\"\""), std::string::npos) << why;
}

// ---- The pop-up's course ----

TEST_F(WarStoryTest, CaptionsFadeInStayAndFadeOutInTurnThenThePopUpFadesAndEndsOnce)
{
    struct Moment {
        float a, fade;
        std::string text;
        float textA, shownA;
    };
    Tell();
    ExpectWaitingForTheStory();
    EXPECT_EQ(Story().GetA(), 0) << "the pop-up opens transparent";
    EXPECT_EQ(Story().StoryText->Text, "Caption 1");
    EXPECT_EQ(Story().StoryText->Rgb.a, 0);

    // The moment of the show, then one after each frame; the changes must wait for the end.
    std::vector<Moment> m{{Story().GetA(), Story().Fade, Story().StoryText->Text, Story().TextA, 0}};
    bool changedEarly = false;
    while (Story().IsShown() && frame < 2000) {
        Step();
        m.push_back({Story().GetA(), Story().Fade, Story().StoryText->Text, Story().TextA, Story().StoryText->Rgb.a});
        changedEarly = changedEarly || (Story().IsShown() && At(41).target != 0);
    }
    const int end = frame;
    ASSERT_FALSE(Story().IsShown()) << "the pop-up never went";
    EXPECT_FALSE(changedEarly) << "the object's changes came before the story's end";
    ExpectTheObjectsChanges();

    // The pop-up comes in at 0.05 a frame and stays until the scene is done.
    for (int f = 1; f <= kPopUpFadeFrames; ++f)
        EXPECT_NEAR(m[static_cast<size_t>(f)].a, 0.05f * static_cast<float>(f), 1e-4f) << "frame " << f;
    int fadeOut = -1;
    for (int f = 1; f < end && fadeOut < 0; ++f)
        if (m[static_cast<size_t>(f)].fade < m[static_cast<size_t>(f - 1)].fade)
            fadeOut = f;
    EXPECT_EQ(fadeOut, DoneFrames(kLifeTime)) << "it goes when the scene is done, a second before its end";
    for (int f = kPopUpFadeFrames; f < fadeOut; ++f)
        ASSERT_EQ(m[static_cast<size_t>(f)].a, 1) << "frame " << f;
    // Out at 0.05 a frame; the frame it is out it ends.
    EXPECT_EQ(end - fadeOut + 1, kPopUpFadeFrames);
    for (int f = fadeOut; f < end; ++f)
        EXPECT_NEAR(m[static_cast<size_t>(f)].a, 1 - 0.05f * static_cast<float>(f - fadeOut + 1), 1e-4f)
            << "frame " << f;

    // Each caption in turn: in over 40 frames, out once its delay has run
    // (counted from its start), over 40 frames; the next starts as it is gone.
    const int stay = 2000 / kFrameMs;
    int start = 0;
    for (const char* caption : {"Caption 1", "Caption 2", "Caption 3"}) {
        SCOPED_TRACE(caption);
        int full = -1, out = -1, gone = -1;
        for (int f = start + 1; f <= end && gone < 0; ++f) {
            const Moment& now = m[static_cast<size_t>(f)];
            if (full < 0 && now.textA >= 1)
                full = f;
            if (full >= 0 && out < 0 && now.textA < 1)
                out = f;
            if (now.text != caption)
                gone = f;
        }
        EXPECT_EQ(m[static_cast<size_t>(start)].text, caption);
        EXPECT_EQ(full - start, kCaptionFadeFrames);
        for (int f = start + 1; f < full; ++f)
            ASSERT_NEAR(m[static_cast<size_t>(f)].textA, 0.025f * static_cast<float>(f - start), 1e-4f)
                << "frame " << f;
        EXPECT_EQ(out - start, stay);
        EXPECT_EQ(gone - out + 1, kCaptionFadeFrames);
        start = gone;
    }
    // After the last caption the bar stays empty.
    for (int f = start; f < end; ++f)
        ASSERT_EQ(m[static_cast<size_t>(f)].text, "") << "frame " << f;
    EXPECT_LT(start, fadeOut) << "every caption is told before the scene is done";
    // What is shown is the caption's fade under the pop-up's.
    for (int f = 1; f < end; ++f)
        ASSERT_NEAR(m[static_cast<size_t>(f)].shownA, m[static_cast<size_t>(f)].textA * m[static_cast<size_t>(f)].fade,
                    1e-6f)
            << "frame " << f;

    EXPECT_EQ(Story().isStoryEnd, 1);
    ExpectNoSecondEnd();
}

TEST_F(WarStoryTest, SkipFadesThePopUpOutFromWhereItIsAndEndsOnce)
{
    struct Case {
        const char* when;
        std::function<bool()> press; // pressed once this holds
        bool natural;                // the end comes as it would have without the skip
    };
    const story::TWarStory& s = Story();
    const std::vector<Case> cases = {
        {"while the pop-up fades in", [&] { return s.Fade >= 0.2f; }, false},
        {"in the middle of a caption", [&] { return s.StoryText->Text == "Caption 2" && s.TextA >= 1; }, false},
        {"after the last caption", [&] { return s.StoryText->Text.empty() && s.dFade == 1; }, false},
        {"during the final fade-out", [&] { return s.dFade == 0 && s.Fade <= 0.6f; }, true},
    };
    Tell();
    const int naturalEnd = UntilHidden();
    ASSERT_GT(naturalEnd, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Tell();
        while (!c.press() && frame < naturalEnd)
            Step();
        ASSERT_TRUE(c.press());
        ClickSkip();
        const int pressed = frame;
        const float fade = Story().Fade;
        ASSERT_EQ(Story().isSkiping, 1) << "the click missed the button";
        ASSERT_TRUE(Story().IsShown());
        ExpectWaitingForTheStory();
        const int end = UntilHidden();
        ASSERT_GT(end, 0);
        if (c.natural)
            EXPECT_EQ(end, naturalEnd);
        else {
            EXPECT_NEAR(end - pressed, fade / 0.05f, 1.0f) << "out at 0.05 a frame from " << fade;
            EXPECT_LT(end, naturalEnd);
        }
        ExpectTheObjectsChanges();
        ExpectNoSecondEnd();
    }
}

// ---- Nothing to tell ----

TEST_F(WarStoryTest, WithNothingToTellThePurchaseChangesTheMapAtOnce)
{
    struct Case {
        const char* fault;
        std::function<void()> make;
        bool told;
        const char* logged; // a console line holding this ("" none looked for)
    };
    const std::vector<Case> cases = {
        {"none: the story is told", [] {}, true, ""},
        {"no scene file", [] { fs::remove(GamePath("Data/WarStory-1.txt")); }, false, "No story file"},
        {"no picture", [] { fs::remove(GamePath("gfx/story/Raid1.jpg")); }, false, "has no picture"},
        {"a picture that is no picture", [] { Put("gfx/story/Raid1.jpg", "not a picture"); }, false,
         "has no picture"},
        {"no caption", [] { Put("Data/WarStory-1.txt", "LifeTime = 10000\n" + Text(9)); }, false, "has no caption"},
        {"stories turned off", [] { app::Markers().noStory = true; }, false, ""},
        {"no story to start", [] { citymap::MapRoad().StartWarStory = nullptr; }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SceneFiles();
        app::Markers().noStory = false;
        story::InstallWarStory();
        FreshMap();
        c.make();
        console.clear();
        BuyAndClose();
        EXPECT_EQ(Story().IsShown(), c.told);
        EXPECT_EQ(table->ShowedPopUps.size(), c.told ? 1u : 0u);
        if (c.told) {
            ExpectWaitingForTheStory();
            Story().Finish();
        }
        ExpectTheObjectsChanges();
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        // Nothing turns up later either.
        frame = 0;
        for (int i = 0; i < 10; ++i)
            Step();
        EXPECT_FALSE(Story().IsShown());
    }
}

// ---- The map's side ----

TEST_F(WarStoryTest, AStoryPurchaseIsSavedAtOnceAndItsChangesWaitForTheStorysEnd)
{
    // Without a story the changes begin at once, whatever the object names.
    struct Case {
        int id;
        const char* saved; // the map's saved objects right after the purchase
    };
    for (const Case c : {Case{5, "514 4 51"}, Case{6, "514 4 5 6 51"}}) {
        SCOPED_TRACE("buying " + std::to_string(c.id));
        FreshMap();
        ASSERT_TRUE(Screen().Buy(O(c.id)));
        EXPECT_EQ(PlayerMap().GetObjectsString(), c.saved);
        EXPECT_EQ(At(81), (Standing{true, true, 1, 0}));
        EXPECT_EQ(At(51), (Standing{true, false, 0, 1}));
    }

    FreshMap();
    ASSERT_TRUE(Screen().Buy(O(4)));
    ExpectWaitingForTheStory();
    // The game as saved with the purchase, for a quit during the story.
    const std::string saved = ReadAll(player->FilePath());
    ASSERT_NE(saved.find("BoughtUpgrades = \"4 \""), std::string::npos) << saved;

    // The map drawn while the story is told: nothing moves.
    for (int i = 0; i < 200; ++i) {
        Step();
        PlayerMap().Draw();
    }
    ExpectWaitingForTheStory();

    O(4)->AfterWarStory(PlayerMap());
    ExpectTheObjectsChanges();
    for (int i = 0; i < 401; ++i) { // 0.0025 a frame: 400 frames to fade
        Step();
        PlayerMap().Draw();
    }
    EXPECT_FALSE(PlayerMap().isPresent(O(4)));
    EXPECT_FALSE(PlayerMap().isPresent(O(81)));
    EXPECT_EQ(At(41), (Standing{true, false, 1, 1}));
    EXPECT_EQ(PlayerMap().GetObjectsString(), "514 5 41");

    // The quit during the story: nothing was saved since the purchase, and
    // what was has the rubble gone and what it brings.
    EXPECT_EQ(ReadAll(player->FilePath()), saved);
    progress::TProfile again;
    again.Name = player->Name;
    ASSERT_TRUE(again.Load());
    ASSERT_TRUE(again.Map);
    EXPECT_TRUE(again.isBought(4));
    EXPECT_FALSE(again.Map->isPresent(O(4))) << "the bought rubble would come back";
    EXPECT_TRUE(again.Map->isPresent(O(41))) << "what it brings would be lost";
    EXPECT_FALSE(again.Map->isPresent(O(81))) << "what it takes away would come back, never to go";
    EXPECT_TRUE(again.Map->isPresent(O(514)));
    EXPECT_TRUE(again.Map->isPresent(O(5)));
}

} // namespace
