// When a scene plays: the conditions a script is loaded with, the pop-up's
// checks against the current player and the map, the record of scenes seen in
// the profile (kept from the start, saved, per player), and skipping.
#include "story/dialogshow.h"
#include "story_fixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace story_test;

namespace {

class DialogChecksTest : public StoryTest {
protected:
    // Ends the running scene as the player would see it end (its steps are
    // delays of 0 in these tests).
    static void PlayToEnd()
    {
        for (int i = 0; i < 50 && Pop().IsShown(); ++i)
            Frame();
        ASSERT_FALSE(Pop().IsShown());
    }
    int Running() const { return Pop().CurrDialog ? Pop().CurrDialog->id : 0; }
};

// ---- Conditions ----

TEST_F(DialogChecksTest, LoadReadsEachConditionWithItsNumbers)
{
    struct Case {
        const char* text;
        int condition;
        std::array<int, 2> data;
        int title; // number of the chapter title in front, 0 for none
    };
    const std::vector<Case> cases = {
        {"LEVELBEGIN 4 2", story::kLevelBegin, {4, 2}, 0},
        {"levelbegin 7 1", story::kLevelBegin, {7, 1}, 0},
        {"BUILD 17", story::kBuild, {17, 0}, 0},
        {"LEVELFINISHED 3 5", story::kLevelFinished, {3, 5}, 0},
        {"CHAPTERSTART 3", story::kChapterStart, {3, 0}, 3},
        {"BACKGROUNDSHOWED 6", story::kBackgroundShowed, {6, 0}, 0},
        {"MAPENTER", story::kMapEnter, {0, 0}, 1},
        {"ENTERSCREEN", 0, {0, 0}, 0},
        {"SUNRISE 2", -1, {0, 0}, 0},
        {"", -1, {0, 0}, 0},
    };
    std::string data;
    for (size_t i = 0; i < cases.size(); ++i)
        data += Scene(static_cast<int>(i) + 10, cases[i].text, {Delay(5)});
    LoadScenes(data);
    ASSERT_EQ(Pop().Catalogue.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        const TDialog& d = Dialog(i);
        EXPECT_EQ(d.id, static_cast<int>(i) + 10);
        EXPECT_EQ(d.ShowCondition, c.condition);
        EXPECT_EQ(d.ShowConditionData, c.data);
        EXPECT_EQ(d.PopUp, &Pop());
        ASSERT_EQ(d.Parts.size(), c.title ? 2u : 1u);
        auto* title = dynamic_cast<story::TNewChapterPart*>(d.Parts[0].get());
        EXPECT_EQ(title ? title->Number : 0, c.title);
        EXPECT_EQ(Kind(d.Parts.back().get()), "Delay");
        for (const story::PDialogPart& p : d.Parts)
            EXPECT_EQ(p->Owner, &d);
    }
    EXPECT_TRUE(Logged("Dialog 18: unknown condition \"SUNRISE 2\""));
}

// ---- Checks ----

TEST_F(DialogChecksTest, EachCheckStartsTheScriptWhoseConditionHolds)
{
    auto levelBegin = [this](int level, int stage) {
        return [this, level, stage] {
            player->CurrLevelId = level;
            player->CurrStageID = stage;
            Pop().CheckDialogs_Level_Begin();
        };
    };
    auto build = [](int id) { return [id] { Pop().CheckDialogs_Build(id); }; };
    auto background = [this](int bg) {
        return [this, bg] {
            player->CurrBG = bg;
            Pop().CheckDialogs_DialogShow();
        };
    };
    auto chapter = [this](int etap) {
        return [this, etap] {
            map.Etap = etap;
            Pop().CheckDialogs_Chapter_Start();
        };
    };
    auto mapEnter = [] { Pop().CheckDialogs_MapEnter(); };
    struct Case {
        const char* what;
        const char* condition;
        std::function<void()> check;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"level 4 of stage 2", "LEVELBEGIN 4 2", levelBegin(4, 2), true},
        {"level 2 of stage 4", "LEVELBEGIN 4 2", levelBegin(2, 4), false},
        {"level 4 of stage 1", "LEVELBEGIN 4 2", levelBegin(4, 1), false},
        {"level 5 of stage 2", "LEVELBEGIN 4 2", levelBegin(5, 2), false},
        {"building 17", "BUILD 17", build(17), true},
        {"building 18", "BUILD 17", build(18), false},
        {"background 6", "BACKGROUNDSHOWED 6", background(6), true},
        {"background 5", "BACKGROUNDSHOWED 6", background(5), false},
        {"map at Etap 2", "CHAPTERSTART 3", chapter(2), true},
        {"map at Etap 3", "CHAPTERSTART 3", chapter(3), false},
        {"map at Etap 0", "CHAPTERSTART 1", chapter(0), true},
        {"map entered", "MAPENTER", mapEnter, true},
        // The same numbers under another condition do not count.
        {"building 3", "CHAPTERSTART 3", build(3), false},
        {"building 6", "BACKGROUNDSHOWED 6", build(6), false},
        {"map at Etap 16", "BUILD 17", chapter(16), false},
        {"background 17", "BUILD 17", background(17), false},
        {"level 0 of stage 0", "MAPENTER", levelBegin(0, 0), false},
        {"map entered", "CHAPTERSTART 1", mapEnter, false},
        {"map entered", "BUILD 0", mapEnter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + ", " + c.what);
        LoadScenes(Scene(5, c.condition, {Hold()}));
        player->DialogsShowed.clear();
        c.check();
        EXPECT_EQ(Running(), c.starts ? 5 : 0);
        EXPECT_EQ(Pop().IsShown(), c.starts);
        Pop().Hide();
    }
}

TEST_F(DialogChecksTest, ASceneAfterBuildingIsAnnouncedWhileItIsDue)
{
    LoadScenes(Scene(1, "BUILD 17", {Delay(0)}) + Scene(2, "MAPENTER", {Hold()}));
    EXPECT_TRUE(Pop().isDialogAfterBuild(17));
    EXPECT_FALSE(Pop().isDialogAfterBuild(18));
    EXPECT_FALSE(Pop().IsShown()) << "asking starts nothing";

    app::Markers().noDialogs = true;
    EXPECT_FALSE(Pop().isDialogAfterBuild(17)) << "NoDialogs.txt";
    app::Markers().noDialogs = false;

    Pop().CheckDialogs_MapEnter();
    ASSERT_EQ(Running(), 2);
    EXPECT_FALSE(Pop().isDialogAfterBuild(17)) << "nothing is due while a scene runs";
    Pop().Hide();

    Pop().CheckDialogs_Build(17);
    ASSERT_EQ(Running(), 1);
    PlayToEnd();
    EXPECT_FALSE(Pop().isDialogAfterBuild(17)) << "seen";
}

TEST_F(DialogChecksTest, NoCheckStartsALevelFinishedOrUnknownScript)
{
    LoadScenes(Scene(1, "LEVELFINISHED 1 1", {Hold()}) + Scene(2, "LEVELFINISHED 0 0", {Hold()}) +
               Scene(3, "SUNRISE 1", {Hold()}) + Scene(4, "SUNRISE", {Hold()}));
    player->CurrLevelId = 1;
    player->CurrStageID = 1;
    player->CurrBG = 1;
    map.Etap = 0;
    Pop().CheckDialogs_Level_Begin();
    Pop().CheckDialogs_Build(1);
    Pop().CheckDialogs_Build(0);
    Pop().CheckDialogs_DialogShow();
    Pop().CheckDialogs_Chapter_Start();
    Pop().CheckDialogs_MapEnter();
    player->CurrLevelId = player->CurrStageID = 0;
    Pop().CheckDialogs_Level_Begin();
    EXPECT_FALSE(Pop().isDialogAfterBuild(1));
    EXPECT_FALSE(Pop().IsShown());
    EXPECT_TRUE(player->DialogsShowed.empty());
}

TEST_F(DialogChecksTest, NothingStartsWhileDialogsAreOffOrAScriptRuns)
{
    player->CurrLevelId = 1;
    player->CurrStageID = 1;
    player->CurrBG = 4;
    map.Etap = 1;
    const std::vector<std::function<void()>> checks = {
        [] { Pop().CheckDialogs_Level_Begin(); }, [] { Pop().CheckDialogs_Build(9); },
        [] { Pop().CheckDialogs_DialogShow(); },  [] { Pop().CheckDialogs_Chapter_Start(); },
        [] { Pop().CheckDialogs_MapEnter(); },
    };
    const std::string scenes = Scene(1, "LEVELBEGIN 1 1", {Hold()}) + Scene(2, "BUILD 9", {Hold()}) +
                               Scene(3, "BACKGROUNDSHOWED 4", {Hold()}) + Scene(4, "CHAPTERSTART 2", {Hold()}) +
                               Scene(5, "MAPENTER", {Hold()});
    LoadScenes(scenes + Scene(6, "BUILD 40", {Hold()}));
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(i);
        // Each check does start its scene when nothing stands in the way...
        player->DialogsShowed.clear();
        checks[i]();
        EXPECT_EQ(Running(), static_cast<int>(i) + 1);
        Pop().Hide();

        // ...but not with the NoDialogs.txt marker...
        player->DialogsShowed.clear();
        app::Markers().noDialogs = true;
        checks[i]();
        EXPECT_FALSE(Pop().IsShown());
        app::Markers().noDialogs = false;

        // ...nor while another scene runs.
        Pop().CheckDialogs_Build(40);
        ASSERT_EQ(Running(), 6);
        checks[i]();
        EXPECT_EQ(Running(), 6);
        EXPECT_EQ(player->DialogsShowed, std::vector<int>{6});
        Pop().Hide();
    }
}

TEST_F(DialogChecksTest, WithoutAMapTheChapterCheckStartsNothing)
{
    LoadScenes(Scene(1, "CHAPTERSTART 1", {Hold()}));
    citymap::MapRoad().CurrentMap = [] { return static_cast<citymap::TMap*>(nullptr); };
    Pop().CheckDialogs_Chapter_Start();
    citymap::MapRoad().CurrentMap = nullptr;
    Pop().CheckDialogs_Chapter_Start();
    EXPECT_FALSE(Pop().IsShown());
}

// ---- The record ----

TEST_F(DialogChecksTest, AStartedSceneIsRecordedAndSavedAtOnce)
{
    player->DialogsShowed = {40};
    LoadScenes(Scene(7, "BUILD 3", {Hold()}));
    Pop().CheckDialogs_Build(3);
    ASSERT_EQ(Running(), 7);
    EXPECT_EQ(player->DialogsShowed, (std::vector<int>{40, 7})) << "before the first frame";

    progress::TProfile saved;
    saved.Name = player->Name;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.DialogsShowed, (std::vector<int>{40, 7})) << "the save file has it too";
}

TEST_F(DialogChecksTest, ScenesOfOneConditionPlayOneEachTimeItHoldsAndOncePerPlayer)
{
    LoadScenes(Scene(1, "BUILD 5", {Delay(0)}) + Scene(2, "BUILD 6", {Delay(0)}) + Scene(3, "BUILD 5", {Delay(0)}));
    Pop().CheckDialogs_Build(5);
    EXPECT_EQ(Running(), 1);
    PlayToEnd();
    Pop().CheckDialogs_Build(5);
    EXPECT_EQ(Running(), 3) << "the second scene of building 5";
    PlayToEnd();
    Pop().CheckDialogs_Build(5);
    EXPECT_FALSE(Pop().IsShown()) << "both seen";
    EXPECT_EQ(player->DialogsShowed, (std::vector<int>{1, 3}));

    // The record lives in the profile: a reloaded one keeps it, a new player
    // sees every scene again.
    progress::TProfile saved;
    saved.Name = player->Name;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.DialogsShowed, (std::vector<int>{1, 3}));

    List()->AddNewProfile("Ann");
    ASSERT_NE(progress::CurrProfile(), player);
    EXPECT_TRUE(progress::CurrProfile()->DialogsShowed.empty());
    Pop().CheckDialogs_Build(5);
    EXPECT_EQ(Running(), 1);
    PlayToEnd();
    EXPECT_EQ(progress::CurrProfile()->DialogsShowed, std::vector<int>{1});
    EXPECT_EQ(player->DialogsShowed, (std::vector<int>{1, 3})) << "Bob's record is his own";
}

TEST_F(DialogChecksTest, ANewPlayerSeesTheSceneJustAsTheFirstDid)
{
    // The catalogue is loaded once: the second player's scene runs on the
    // same steps, which start afresh.
    LoadScenes(Scene(1, "MAPENTER", {ShowChar("left", 1), ShowTalk("left", 1), WaitForClick(), Delay(100),
                                     HideTalk("left"), HideChar("left")}),
               "Hello\n");
    auto play = [] {
        std::vector<int> lengths;
        Pop().CheckDialogs_MapEnter();
        int at = PartIndex(), since = 0;
        for (int i = 0; i < 1000 && Pop().IsShown(); ++i) {
            if (Kind(Pop().CurrDialog->CurrPart) == "Wait" && since == 3)
                PressAt(kSceneX, kSceneY);
            Frame();
            Release();
            ++since;
            if (PartIndex() != at) {
                lengths.push_back(since);
                at = PartIndex();
                since = 0;
            }
        }
        return lengths;
    };
    const std::vector<int> first = play();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(std::vector<int>(first.begin() + 1, first.end()), (std::vector<int>{20, 20, 4, 7, 20, 20}));
    List()->AddNewProfile("Ann");
    EXPECT_EQ(play(), first);
}

// ---- Skipping ----

TEST_F(DialogChecksTest, SkipFadesTheSceneOutInTwentyFramesAndRecordsNothingMore)
{
    LoadScenes(Scene(2, "BUILD 1", {ShowChar("left", 1), ShowTalk("left", 1), WaitForClick(), HideTalk("left"),
                                    HideChar("left")}) +
                   Scene(3, "BUILD 1", {Hold()}),
               "Hello\n");
    Pop().CheckDialogs_Build(1);
    UntilPart(2);
    ClickSkip();
    EXPECT_EQ(Pop().dYPer, 1.0f);
    EXPECT_EQ(Pop().YPer, 0.0f);
    EXPECT_EQ(PartIndex(), 2) << "the press on the skip button ends no wait";

    std::vector<float> fade;
    for (int i = 0; i < 40 && Pop().IsShown(); ++i) {
        if (i == 3)
            PressAt(kSceneX, kSceneY);
        Frame();
        Release();
        fade.push_back(Pop().YPer);
        if (Pop().IsShown()) {
            EXPECT_EQ(PartIndex(), 2) << "frame " << i << ": a click while the scene fades ends no wait";
        }
    }
    ASSERT_EQ(fade.size(), 20u) << "hidden in the frame the fade is complete";
    EXPECT_FLOAT_EQ(fade[0], 0.05f);
    EXPECT_FLOAT_EQ(fade[9], 0.5f);
    EXPECT_EQ(fade[19], 1.0f);
    EXPECT_FALSE(Pop().IsShown());
    EXPECT_EQ(Pop().CurrDialog, nullptr);
    EXPECT_EQ(player->DialogsShowed, std::vector<int>{2});
    Frames(5);
    EXPECT_FALSE(Pop().IsShown());
    EXPECT_EQ(player->DialogsShowed, std::vector<int>{2});

    progress::TProfile saved;
    saved.Name = player->Name;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.DialogsShowed, std::vector<int>{2}) << "a skipped scene counts as seen";
}

TEST_F(DialogChecksTest, TheChapterTitleCannotBeSkipped)
{
    LoadScenes(Scene(4, "CHAPTERSTART 2", {Delay(0), WaitForClick()}));
    map.Etap = 1;
    Pop().CheckDialogs_Chapter_Start();
    ASSERT_EQ(Running(), 4);
    Frames(60);
    ClickSkip();
    Frames(10);
    EXPECT_EQ(Pop().dYPer, 0.0f);
    EXPECT_EQ(Pop().YPer, 0.0f);
    EXPECT_EQ(Kind(Pop().CurrDialog->CurrPart), "Title");

    // Once the title has gone, the same button skips.
    UntilPart(2);
    ClickSkip();
    EXPECT_EQ(Pop().dYPer, 1.0f);
    Frames(20);
    EXPECT_FALSE(Pop().IsShown());
}

} // namespace

// The map's events: a purchase that brings a background set shows the
// background presentation (a pop-up, found by its name), which then asks for
// its scenes; any other finished building asks for the scenes tied to it.
TEST_F(DialogChecksTest, BuildingsShownOnTheMapStartTheirScenesOrThePresentation)
{
    LoadScenes(Scene(1, "BUILD 1", {Hold()}));
    const auto keptShown = citymap::MapEvents().BuildingShown;
    const auto keptHidden = citymap::MapEvents().BuildingHidden;
    story::InstallDialogs();
    auto show = game::Program().DialogShow;
    ASSERT_TRUE(show);

    citymap::MapEvents().BuildingShown(3, true);
    EXPECT_TRUE(show->IsShown()) << "a new background set is presented";
    EXPECT_EQ(show->ObjectId, 3);
    EXPECT_FALSE(Pop().IsShown());
    show->Hide();

    citymap::MapEvents().BuildingShown(1, false);
    EXPECT_FALSE(show->IsShown());
    ASSERT_TRUE(Pop().IsShown()) << "the scene tied to the building";
    EXPECT_EQ(Pop().CurrDialog->id, 1);
    Pop().Hide();

    citymap::MapEvents().BuildingShown = keptShown;
    citymap::MapEvents().BuildingHidden = keptHidden;
}
