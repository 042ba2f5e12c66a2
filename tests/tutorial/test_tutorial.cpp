// The tutorial's tips: the condition and action words read on their own, and
// tips played on a real level screen. The screen holds a small board made
// from a picture and is driven frame by frame on a fixed clock (60 frames a
// second, the application clock following the level's); the tips and their
// texts come from a tiny game folder of the test's own, and the current
// player's list of pending tips is what the tutorial reads and shortens.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/control.h"
#include "app/crosser.h"
#include "app/deltatime.h"
#include "app/globalvars.h"
#include "app/paths.h"
#include "app/platform/core/system.h"
#include "app/platform/display.h"
#include "app/settings.h"
#include "fx/timing.h"
#include "gui/mouse.h"
#include "level/levelroad.h"
#include "level/maingame.h"
#include "level/powerup.h"
#include "level/screen_fixture.h"
#include "progress/profile.h"
#include "support/headless.h"
#include "tutorial/tutorialpopup.h"

using namespace tutorial;
using app::Control;

namespace {

// One tip block as Data/Tutorial.txt holds it; its text is line `id` of the
// tips' texts.
std::string TipBlock(int id, const std::vector<std::string>& conditions, const std::vector<std::string>& actions)
{
    const std::string n = std::to_string(id);
    std::string s = "Tip {\n\tId = " + n + "\n\tDrawY = 600\n\tText = " + n + "\n\tConditions {\n";
    for (const std::string& c : conditions)
        s += "\t\tc = \"" + c + "\"\n";
    s += "\t}\n\tActions {\n";
    for (const std::string& a : actions)
        s += "\t\ta = \"" + a + "\"\n";
    return s + "\t}\n}\n";
}

// An action as the data would write it, read back from what it became.
std::string Spelled(const TTipA* a)
{
    if (!a)
        return "none";
    if (const auto* x = dynamic_cast<const TActArrow*>(a))
        return "ARROW " + std::to_string(x->x) + " " + std::to_string(x->y) + " " + std::to_string(x->rot);
    if (const auto* x = dynamic_cast<const TActChipArrow*>(a))
        return "CHIPARROW " + std::to_string(x->idek);
    if (const auto* x = dynamic_cast<const TActDelay*>(a))
        return "DELAY " + std::to_string(x->MyTime);
    if (dynamic_cast<const TActShowHint*>(a))
        return "SHOWHINT";
    if (dynamic_cast<const TActLightUpReds*>(a))
        return "LIGHTUPREDS";
    if (dynamic_cast<const TActShow*>(a))
        return "SHOW";
    return "?";
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A coin under the top left cell and one move (the 2 and the 1 below it), so
// play neither ends nor reshuffles; a cross chip (101) in the bottom row and
// no bomb chip (103) anywhere.
const char* kBoard = "1$1 2 1\n"
                     "3 1 4\n"
                     "5 101 3";

} // namespace

TEST(TutorialWords, EachWordReadsToItsKindOrIsRefusedWithTheReason)
{
    // A condition read gives its own word back; one refused gives a reason
    // holding `why` (an empty `why`: none at all).
    struct Cond {
        const char* text;
        const char* reads; // nullptr: refused
        const char* why;
    } conditions[] = {
        {"SCREEN MainGame", "SCREEN MAINGAME", ""},
        {"screen maingame", "SCREEN MAINGAME", ""},
        {"LEVELSTAGE 3 2", "LEVELSTAGE 3 2", ""},
        {"  levelstage\t7   1 ", "LEVELSTAGE 7 1", ""},
        {"CHIPPRESENT 101", "CHIPPRESENT 101", ""},
        {"TIPDONE 4", "TIPDONE 4", ""},
        {"PowerUpCharged 1", "POWERUPCHARGED 1", ""},
        {"POWERUPCHARGED 6", "POWERUPCHARGED 6", ""},
        {"CANAFFORDUPGRADE", "CANAFFORDUPGRADE", ""},
        {"SCREEN", nullptr, "SCREEN needs a screen name"},
        {"LEVELSTAGE 3", nullptr, "LEVELSTAGE needs 2 numbers"},
        {"LEVELSTAGE three 2", nullptr, "LEVELSTAGE: \"THREE\" is no whole number"},
        {"LEVELSTAGE 3 2x", nullptr, "LEVELSTAGE: \"2X\" is no whole number"},
        {"CHIPPRESENT", nullptr, "CHIPPRESENT needs 1 number"},
        {"TIPDONE first", nullptr, "TIPDONE: \"FIRST\" is no whole number"},
        {"POWERUPCHARGED", nullptr, "POWERUPCHARGED needs 1 number"},
        {"POWERUPCHARGED 0", nullptr, "POWERUPCHARGED 0: the power-ups are 1 to 6"},
        {"POWERUPCHARGED 7", nullptr, "POWERUPCHARGED 7: the power-ups are 1 to 6"},
        {"BOARDFULL 3", nullptr, "unknown condition BOARDFULL"},
        {"SHOW", nullptr, "unknown condition SHOW"},
        {"", nullptr, ""},
        {" \t ", nullptr, ""},
    };
    for (const Cond& c : conditions) {
        std::string why = "left over";
        const auto read = ReadCondition(c.text, why);
        EXPECT_EQ(read ? read->Describe() : "none", c.reads ? c.reads : "none") << "\"" << c.text << "\"";
        EXPECT_EQ(why, c.why) << "\"" << c.text << "\"";
    }

    struct Act {
        const char* text;
        const char* reads; // "none": refused
        const char* why;
    } actions[] = {
        {"SHOW", "SHOW", ""},
        {"show", "SHOW", ""},
        {"SHOWHINT", "SHOWHINT", ""},
        {"LightUpReds", "LIGHTUPREDS", ""},
        {"ARROW 476 262 90", "ARROW 476 262 90", ""},
        {"arrow -10 20 0", "ARROW -10 20 0", ""},
        {"CHIPARROW 101", "CHIPARROW 101", ""},
        {"DELAY 1500", "DELAY 1500", ""},
        {"DELAY 0", "DELAY 0", ""},
        {"ARROW 1 2", "none", "ARROW needs 3 numbers"},
        {"ARROW 1 two 3", "none", "ARROW: \"TWO\" is no whole number"},
        {"CHIPARROW", "none", "CHIPARROW needs 1 number"},
        {"DELAY", "none", "DELAY needs 1 number"},
        {"DELAY 1.5", "none", "DELAY: \"1.5\" is no whole number"},
        {"DELAY -1", "none", "DELAY -1: a time cannot be negative"},
        {"WAIT 100", "none", "unknown action WAIT"},
        {"TIPDONE 1", "none", "unknown action TIPDONE"},
        {"", "none", ""},
    };
    for (const Act& a : actions) {
        std::string why = "left over";
        EXPECT_EQ(Spelled(ReadAction(a.text, why).get()), a.reads) << "\"" << a.text << "\"";
        EXPECT_EQ(why, a.why) << "\"" << a.text << "\"";
    }

    // With the screens known, a SCREEN naming none is refused.
    const auto known = [](const std::string& name) { return name == "MAINGAME"; };
    std::string why;
    EXPECT_NE(ReadCondition("SCREEN maingame", why, known), nullptr);
    EXPECT_EQ(ReadCondition("SCREEN Harbour", why, known), nullptr);
    EXPECT_EQ(why, "SCREEN HARBOUR: no screen of that name");
}

namespace {

// The level screen as the program names it and makes it current, the
// tutorial pop-up set up on a game folder of the test's own and installed,
// and a current player on stage 1, level 1.
class TutorialPlay : public leveltest::Screen {
protected:
    static void SetUpTestSuite() { testsupport::OpenHeadlessDisplay(128, 96); }
    static void TearDownTestSuite() { platform::Shutdown(); }

    void SetUp() override
    {
        Screen::SetUp();
        oldGameDir = app::GameDir();
        oldLanguage = app::LanguageFolder();
        oldRoad = level::Road();
        for (size_t i = 0; i < oldNeed.size(); ++i)
            oldNeed[i] = app::GlobalVars::PowerUpCollectNeed[i];
        Control::Reset();
        app::Crosser() = std::make_shared<app::TCrosser>();
        app::SetFrameFactor(1);
        fx::SetFrameFactorSource([] { return 1.0f; });
        fx::SetAppClockSource([this] { return clock; });
        gui::Mouse() = gui::TMouse{};
        // Clicks land far from the board.
        gui::Mouse().x = gui::Mouse().y = -1000;
        platform::SetLogSink([this](const std::string& line) { console.push_back(line); });

        gameDir = tmp.Str() + "Game/";
        std::string texts;
        for (int i = 1; i <= 12; ++i)
            texts += "Text of tip " + std::to_string(i) + "\n";
        WriteFile(gameDir + "Local/English/Txt/Tutorial.txt", texts);
        app::SetGameDir(gameDir);
        app::SetLanguageFolder("English");
        std::filesystem::create_directories(tmp.Str() + "User/Profiles");
        app::SetUserDataFolder(tmp.Str() + "User/");

        g->Init(0, level::TMainGame::kName, 1);
        Control::SetCurrScreenInstantly(g);
        pop = std::make_shared<TTutorialPopUp>();
        pop->Init(110, "Tutorial", 1);
        pop->Setup();
        InstallTutorial();

        player = std::make_shared<progress::TProfile>();
        player->Name = "ANNA";
        player->CurrStageID = 1;
        player->CurrLevelId = 1;
        progress::CurrProfile() = player;
    }

    void TearDown() override
    {
        platform::SetLogSink(nullptr);
        progress::CurrProfile().reset();
        progress::TutorialTipIds() = nullptr;
        app::TCrosser::AtSwitchHook() = nullptr;
        SetTutorialPopUp(nullptr);
        Tips().clear();
        app::Settings::TutorialOn = 1;
        level::Road() = oldRoad;
        for (size_t i = 0; i < oldNeed.size(); ++i)
            app::GlobalVars::PowerUpCollectNeed[i] = oldNeed[i];
        fx::SetAppClockSource(nullptr);
        fx::SetFrameFactorSource(nullptr);
        gui::Mouse() = gui::TMouse{};
        app::Crosser() = std::make_shared<app::TCrosser>();
        Control::Reset();
        app::SetUserDataFolder("");
        app::SetGameDir(oldGameDir);
        app::SetLanguageFolder(oldLanguage);
    }

    // The tips of Data/Tutorial.txt, loaded as the pop-up loads them.
    void Catalogue(const std::string& blocks)
    {
        WriteFile(gameDir + "Data/Tutorial.txt", blocks);
        pop->LoadTips(gameDir);
    }

    // The board up to the start of play.
    void Play()
    {
        Load(kBoard, 600);
        UntilPlay();
    }

    // Frames until a tip is current; its id, or 0 when none came in 5 s.
    int UntilTip()
    {
        for (int i = 0; i < 300 && !pop->CurrTip; ++i)
            Frame();
        return pop->CurrTip ? pop->CurrTip->id : 0;
    }

    // A frame with the left button pressed.
    void Click()
    {
        gui::Mouse().leftPressed = 1;
        Frame();
        gui::Mouse().leftPressed = 0;
    }

    // Whether the condition holds now.
    static bool Holds(const std::string& text)
    {
        std::string why;
        const auto c = ReadCondition(text, why);
        EXPECT_NE(c, nullptr) << text << ": " << why;
        return c && c->isChecked();
    }

    // What the level screen's drawing hook draws now (pictures, rectangles, glyphs).
    int DrawnOver() const
    {
        const int before = platform::CurrentFrameStats().quads;
        if (g->OnDrawOver)
            g->OnDrawOver();
        return platform::CurrentFrameStats().quads - before;
    }

    // Plays the level again the way the level's menus do: through the
    // transition, the board loaded afresh at the switch.
    void RestartThroughTheTransition()
    {
        const std::string level = tmp.File("Level.txt");
        app::GoToScreen(g, [this, level] {
            level::TLevelSetup setup;
            ASSERT_TRUE(g->LoadLevelFile(level, setup)) << g->error;
        });
        for (int i = 0; i < 500 && app::Crosser()->Running(); ++i) {
            frac += 1000.0 / 60.0;
            clock = 1000 + static_cast<int64_t>(frac);
            g->Game->SetTime(1, clock);
            // The switch measures the frame time afresh; a frame here is one nominal frame.
            app::SetFrameFactor(1);
            app::Crosser()->Update();
        }
        ASSERT_FALSE(app::Crosser()->Running());
        ASSERT_EQ(Control::CurrScreen(), g);
    }

    bool Logged(const std::string& line) const
    {
        return std::find(console.begin(), console.end(), line) != console.end();
    }

    std::string gameDir;
    std::shared_ptr<TTutorialPopUp> pop;
    progress::PProfile player;
    std::vector<std::string> console;
    std::string oldGameDir, oldLanguage;
    level::TLevelRoad oldRoad;
    std::array<int, 6> oldNeed{};
};

} // namespace

TEST_F(TutorialPlay, ConditionsReadTheScreenThePlayerTheBoardAndThePowerUps)
{
    Catalogue(TipBlock(7, {"SCREEN MainGame", "LEVELSTAGE 2 1"}, {"SHOW"}) +
              TipBlock(8, {"SCREEN MainGame", "LEVELSTAGE 9 1"}, {"SHOW"}));
    player->CurrLevelId = 2;
    player->Tips = {7, 8};
    Play();
    // Power-up 2 full and unlocked, 3 full but locked, 4 one short.
    for (int i = 0; i < level::TMainGame::kPowerUps; ++i) {
        app::GlobalVars::PowerUpCollectNeed[i] = 5;
        g->PowerUp[static_cast<size_t>(i)] =
            level::CreatePowerUp(i, tmp.File("PowerUp"), 0, 0, nullptr, g.get(), nullptr);
    }
    level::Road().PowerUpAvailable = [](int i) { return i != 2; };
    g->SetPowerUpCharge(1, 5);
    g->SetPowerUpCharge(2, 5);
    g->SetPowerUpCharge(3, 4);

    EXPECT_FALSE(Holds("TIPDONE 7"));
    ASSERT_EQ(UntilTip(), 7);
    ASSERT_LT(pop->CurrTip->Alpha, 1.0f) << "the tip is still fading in, far from dismissed";

    struct Case {
        const char* condition;
        bool holds;
    } cases[] = {
        {"SCREEN MainGame", true},   {"SCREEN maingame", true},   {"SCREEN Map", false},
        {"LEVELSTAGE 2 1", true},    {"LEVELSTAGE 1 2", false},   {"LEVELSTAGE 2 2", false},
        {"LEVELSTAGE 1 1", false},   {"CHIPPRESENT 101", true},   {"CHIPPRESENT 4", true},
        {"CHIPPRESENT 103", false},  {"CHIPPRESENT 6", false},    {"TIPDONE 7", true},
        {"TIPDONE 8", false},        {"POWERUPCHARGED 2", true},  {"POWERUPCHARGED 1", false},
        {"POWERUPCHARGED 3", false}, {"POWERUPCHARGED 4", false}, {"CANAFFORDUPGRADE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;

    // Another screen current, then none.
    auto map = std::make_shared<app::TScreen>();
    map->Init(0, "Map", 1);
    Control::SetCurrScreenInstantly(map);
    EXPECT_FALSE(Holds("SCREEN MainGame"));
    EXPECT_TRUE(Holds("SCREEN Map"));
    Control::SetCurrScreenInstantly(nullptr);
    EXPECT_FALSE(Holds("SCREEN MainGame"));
    // Without a player nothing of the player's holds.
    progress::CurrProfile().reset();
    EXPECT_FALSE(Holds("LEVELSTAGE 2 1"));
    EXPECT_FALSE(Holds("TIPDONE 7"));
}

TEST_F(TutorialPlay, ATipRunsItsActionsOneAFrameAndAClickOnceFullyShownSendsItAway)
{
    Catalogue(TipBlock(1, {"SCREEN MainGame", "LEVELSTAGE 1 1"},
                       {"SHOW", "ARROW 100 200 90", "CHIPARROW 103", "LIGHTUPREDS", "CHIPARROW 101",
                        "ARROW 300 400 0"}) +
              TipBlock(2, {"SCREEN MainGame", "LEVELSTAGE 1 1"}, {"SHOW"}));
    player->Tips = {1, 2};
    Play();
    ASSERT_EQ(UntilTip(), 1);
    TTip& tip = *pop->CurrTip;
    EXPECT_EQ(player->Tips, std::vector<int>{2});
    // In the frame it comes only SHOW has run.
    EXPECT_EQ(tip.Alpha, 0.0f);
    EXPECT_EQ(tip.CurrAction, 0);
    EXPECT_TRUE(tip.Arrows.empty());

    // Then one action a frame; no bomb chip, so its arrow is left out and the
    // tip goes on. The coin cell lights up with the fourth action.
    const match3::TM3Tile* coin = g->Game->GetTileRC(0, 0);
    const size_t arrows[] = {1, 1, 1, 2, 3, 3, 3};
    for (size_t f = 0; f < std::size(arrows); ++f) {
        Frame();
        EXPECT_EQ(tip.Arrows.size(), arrows[f]) << "frame " << f + 1;
        EXPECT_EQ(coin->LightTime == 3000, f >= 2) << "frame " << f + 1;
        EXPECT_NEAR(tip.Alpha, 0.05f * static_cast<float>(f + 1), 1e-4f) << "frame " << f + 1;
    }
    ASSERT_EQ(tip.Arrows.size(), 3u);
    EXPECT_EQ(tip.Arrows[0].x, 100);
    EXPECT_EQ(tip.Arrows[0].y, 200);
    EXPECT_EQ(tip.Arrows[0].rot, 90.0f);
    EXPECT_EQ(tip.Arrows[2].x, 300);
    EXPECT_EQ(tip.Arrows[2].y, 400);
    EXPECT_EQ(tip.Arrows[2].rot, 0.0f);
    EXPECT_EQ(g->Game->GetTileRC(1, 0)->LightTime, 0) << "a cell without coins lit up";

    // A click while it fades in does nothing.
    Click();
    EXPECT_EQ(tip.dAlpha, 1.0f);
    EXPECT_EQ(tip.isHiding, 0);
    int frames = 8;
    while (tip.Alpha < 1.0f && frames < 40) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(tip.Alpha, 1.0f);
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);

    // One tip at a time: the second waits, still pending.
    RunMs(1000);
    EXPECT_EQ(pop->CurrTip, &tip);
    EXPECT_EQ(player->Tips, std::vector<int>{2});

    // A click now starts the fade-out; the tip stays current until it has faded.
    Click();
    EXPECT_EQ(tip.isHiding, 1);
    Frame();
    EXPECT_NEAR(tip.Alpha, 0.95f, 1e-4f);
    for (frames = 1; pop->CurrTip == &tip && frames < 40; ++frames) {
        EXPECT_GT(tip.Alpha, 0.0f);
        EXPECT_EQ(player->Tips, std::vector<int>{2});
        Frame();
    }
    EXPECT_EQ(pop->CurrTip, nullptr);
    EXPECT_EQ(tip.Alpha, 0.0f);
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 21);
    // The next pending tip comes in the frame after.
    Frame();
    ASSERT_NE(pop->CurrTip, nullptr);
    EXPECT_EQ(pop->CurrTip->id, 2);
    EXPECT_TRUE(player->Tips.empty());
}

TEST_F(TutorialPlay, ADelayHoldsTheNextActionsBackForItsTime)
{
    Catalogue(TipBlock(3, {"SCREEN MainGame"}, {"SHOW", "DELAY 2000", "SHOWHINT"}));
    player->Tips = {3};
    Play();
    g->HintTime = clock + 60000; // the screen's own hint stays away
    ASSERT_EQ(UntilTip(), 3);
    const int64_t shown = clock;
    while (!g->CurrHint && clock < shown + 3000)
        Frame();
    ASSERT_NE(g->CurrHint, nullptr) << "no hint three seconds after the tip came";
    // The delay starts a frame after the tip comes; the hint follows in the
    // first frame two seconds after that.
    EXPECT_GE(clock - shown, 2000 + 16);
    EXPECT_LE(clock - shown, 2000 + 34);
}

TEST_F(TutorialPlay, ATipShowsOncePerPlayerUntilANewGame)
{
    Catalogue(TipBlock(5, {"SCREEN MainGame", "LEVELSTAGE 1 1"}, {"SHOW"}) +
              TipBlock(2, {"SCREEN MainGame", "LEVELSTAGE 2 1"}, {"SHOW"}) +
              TipBlock(9, {"SCREEN MainGame", "LEVELSTAGE 1 2"}, {"SHOW"}));
    // A new game lists the whole catalogue, in its order.
    player->Tips.clear();
    player->FLOW_StartNew();
    EXPECT_EQ(player->Tips, (std::vector<int>{5, 2, 9}));

    Play();
    ASSERT_EQ(UntilTip(), 5);
    EXPECT_EQ(player->Tips, (std::vector<int>{2, 9}));
    // The shortened list is kept with the profile, and so is an empty one.
    for (const std::vector<int>& pending : {std::vector<int>{2, 9}, std::vector<int>{}}) {
        const std::vector<int> kept = player->Tips;
        player->Tips = pending;
        ASSERT_TRUE(player->Save());
        player->Tips = kept;
        auto loaded = std::make_shared<progress::TProfile>();
        loaded->Name = player->Name;
        loaded->Load();
        EXPECT_EQ(loaded->Tips, pending);
    }

    // Restarting the level goes through the transition, which lets go of the
    // tip; played again, the level does not show it.
    RunMs(200);
    ASSERT_EQ(pop->CurrTip, Tips().front().get());
    RestartThroughTheTransition();
    EXPECT_EQ(pop->CurrTip, nullptr);
    UntilPlay();
    RunMs(2000);
    EXPECT_EQ(pop->CurrTip, nullptr);
    EXPECT_EQ(player->Tips, (std::vector<int>{2, 9}));

    // A new game brings every tip back.
    player->FLOW_StartNew();
    EXPECT_EQ(player->Tips, (std::vector<int>{5, 2, 9}));
    EXPECT_EQ(UntilTip(), 5);
}

TEST_F(TutorialPlay, WithTheTutorialOffNoTipIsTestedDrawnOrTakenOff)
{
    Catalogue(TipBlock(1, {"SCREEN MainGame"}, {"SHOW"}));
    player->Tips = {1};
    app::Settings::TutorialOn = 0;
    Play();
    RunMs(1000);
    EXPECT_EQ(pop->CurrTip, nullptr);
    EXPECT_EQ(player->Tips, std::vector<int>{1});

    app::Settings::TutorialOn = 1;
    ASSERT_EQ(UntilTip(), 1);
    RunMs(200);
    TTip& tip = *pop->CurrTip;
    const float alpha = tip.Alpha;
    ASSERT_GT(alpha, 0.0f);
    ASSERT_LT(alpha, 1.0f);
    EXPECT_GT(DrawnOver(), 0);

    // Switched off while it shows: it stands still and is not drawn.
    app::Settings::TutorialOn = 0;
    RunMs(500);
    EXPECT_EQ(tip.Alpha, alpha);
    EXPECT_EQ(DrawnOver(), 0);
    app::Settings::TutorialOn = 1;
    Frame();
    EXPECT_GT(tip.Alpha, alpha);
    EXPECT_GT(DrawnOver(), 0);
}

TEST_F(TutorialPlay, AMissingTipsFileGivesNoTipsAndPlayGoesOn)
{
    Catalogue(TipBlock(1, {"SCREEN MainGame"}, {"SHOW"}));
    ASSERT_EQ(Tips().size(), 1u);
    std::filesystem::remove(gameDir + "Data/Tutorial.txt");
    pop->LoadTips(gameDir);
    EXPECT_TRUE(Tips().empty());
    EXPECT_TRUE(Logged("No tutorial file " + gameDir + "Data/Tutorial.txt; the game gives no tips"));

    player->Tips = {1};
    Play();
    RunMs(1000);
    EXPECT_EQ(pop->CurrTip, nullptr);
    EXPECT_EQ(DrawnOver(), 0);
    EXPECT_EQ(player->Tips, std::vector<int>{1});
    player->FLOW_StartNew();
    EXPECT_TRUE(player->Tips.empty());
}

TEST_F(TutorialPlay, AWordThatCannotBeReadIsLeftOutAndTheRestOfTheTipStays)
{
    Catalogue(TipBlock(1, {"SCREEN MainGame", "LEVELSTAGE 9 9"}, {"SHOW"}) +
              TipBlock(4, {"SCREEN MainGame", "LEVELSTAGE one 1", "TIPDONE 3"},
                       {"SHOW", "DELAY -20", "ARROW 10 20 30", "BLINK"}));
    const TTip* tip = FindTip(4);
    ASSERT_NE(tip, nullptr);
    std::vector<std::string> conditions, actions;
    for (const auto& c : tip->Conditions)
        conditions.push_back(c->Describe());
    for (const auto& a : tip->Actions)
        actions.push_back(Spelled(a.get()));
    EXPECT_EQ(conditions, (std::vector<std::string>{"SCREEN MAINGAME", "TIPDONE 3"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"SHOW", "ARROW 10 20 30"}));
    EXPECT_EQ(tip->Text.texts, std::vector<std::string>{"Text of tip 4"});
    const std::string file = gameDir + "Data/Tutorial.txt: Tip 2::";
    for (const char* line : {"Conditions::c 2: LEVELSTAGE: \"ONE\" is no whole number; left out",
                             "Actions::a 2: DELAY -20: a time cannot be negative; left out",
                             "Actions::a 4: unknown action BLINK; left out"})
        EXPECT_TRUE(Logged(file + line)) << file + line;

    // What is left plays: with 3 not pending, the tip comes and draws its arrow.
    player->Tips = {1, 4};
    Play();
    ASSERT_EQ(UntilTip(), 4);
    Frame();
    Frame();
    EXPECT_EQ(pop->CurrTip->Arrows.size(), 1u);
    EXPECT_EQ(player->Tips, std::vector<int>{1});
}

// The arrow of CHIPARROW points at the cell on the screen: it stands 64 units
// above the centre of a cell holding that kind.
TEST_F(TutorialPlay, AChipArrowStandsAboveTheCellOfItsKind)
{
    Catalogue(TipBlock(10, {"SCREEN MainGame"}, {"SHOW", "CHIPARROW 101"}));
    player->Tips = {10};
    Play();
    ASSERT_EQ(UntilTip(), 10);
    Frame();
    ASSERT_EQ(pop->CurrTip->Arrows.size(), 1u);
    match3::TM3Tile* cell = g->Game->GetTileRC(2, 1);
    cell->CountDrawPosition();
    EXPECT_EQ(pop->CurrTip->Arrows[0].x, static_cast<int>(cell->ActDrawX));
    EXPECT_EQ(pop->CurrTip->Arrows[0].y, static_cast<int>(cell->actDrawY) - 64);
}
