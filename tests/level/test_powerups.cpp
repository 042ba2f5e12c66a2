// The power-up panel in play: charging by collected chips, the profile's
// charges across levels, locks, the click that takes a tool and the ways of
// giving it back, coins counted on arrival, and the faults a tool or a
// reshuffle could cause at the wrong moment.
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/globalvars.h"
#include "app/paths.h"
#include "gui/mouse.h"
#include "level/levelroad.h"
#include "match3/m3level.h"
#include "screen_fixture.h"

using namespace level;

namespace {

// Kinds in diagonal stripes, a coin under every cell: no line anywhere and
// one move, at the bottom, so play does not reshuffle.
std::string StripeBoard()
{
    std::string pic;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int kind = r == 8 && c < 2 ? 6 : (r + 2 * c) % 6 + 1;
            pic += (c ? " " : "") + std::to_string(kind) + "$1";
        }
        pic += "\n";
    }
    return pic;
}

class PowerUps : public leveltest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        oldGameDir = app::GameDir();
        app::SetGameDir("Game/");
        for (int i = 0; i < 6; ++i)
            oldNeed[static_cast<size_t>(i)] = app::GlobalVars::PowerUpCollectNeed[i];
        oldRoad = Road();
        Road().PowerUpAvailable = nullptr;
        Road().PowerUpCharges = nullptr;
        withWidgets = true;
        g->OnSetup();
    }
    void TearDown() override
    {
        gui::Mouse().clear();
        Road() = oldRoad;
        for (int i = 0; i < 6; ++i)
            app::GlobalVars::PowerUpCollectNeed[i] = oldNeed[static_cast<size_t>(i)];
        app::SetGameDir(oldGameDir);
    }

    // Plays from the start of a level until the panels are in place.
    void Start(const std::string& board = StripeBoard())
    {
        Load(board, 600);
        UntilPlay();
        RunMs(1500);
    }

    // Sends n resting chips of the kind off the board as a match would.
    void DestroyKind(int kind, int n)
    {
        for (auto& row : g->Level->tile)
            for (auto& t : row)
                if (n > 0 && t->chip && t->chip->KindId() == kind && t->chip->isFree()) {
                    t->chip->Destroy(0, match3::kDestroyMatch);
                    --n;
                }
    }

    // Presses and lets go of the left button at (x, y), a frame each.
    void Click(float x, float y)
    {
        auto& mouse = gui::Mouse();
        mouse.x = x;
        mouse.y = y;
        Frame();
        mouse.leftPressed = 1;
        mouse.leftHolded = 1;
        Frame();
        mouse.leftPressed = 0;
        mouse.leftHolded = 0;
        Frame();
    }
    void ClickPowerUp(int i)
    {
        const auto& p = g->PowerUp[static_cast<size_t>(i)];
        Click(p->x + static_cast<float>(p->w) / 2, p->y + static_cast<float>(p->h) / 2);
    }
    void ClickCell(int r, int c)
    {
        auto* t = g->Game->GetTileRC(r, c);
        t->CountDrawPosition();
        Click(t->ActDrawX, t->actDrawY);
    }

    size_t Collecting() const { return g->FlyObjects.CountOf<TFlyCollectChip>(); }
    const PPowerUpObj& P(int i) const { return g->PowerUp[static_cast<size_t>(i)]; }

    std::string oldGameDir;
    std::array<int, 6> oldNeed{};
    TLevelRoad oldRoad;
};

} // namespace

TEST_F(PowerUps, ACollectedChipChargesOnArrivalAndTheNeedLightsItOnce)
{
    app::GlobalVars::PowerUpCollectNeed[0] = 3;
    Start();
    ASSERT_TRUE(P(0)->Chip && P(0)->Chip->id == 1) << "power-up 0 collects the level's first kind";
    DestroyKind(1, 1);
    Frame();
    ASSERT_EQ(Collecting(), 1u);
    RunMs(950);
    EXPECT_EQ(g->PowerUpCharge[0], 0) << "charged before the chip arrived";
    RunMs(700);
    EXPECT_EQ(Collecting(), 0u);
    EXPECT_EQ(g->PowerUpCharge[0], 1);
    EXPECT_FALSE(P(0)->isActivated);

    DestroyKind(1, 2);
    RunMs(1700);
    EXPECT_EQ(g->PowerUpCharge[0], 3);
    EXPECT_TRUE(P(0)->isFull());
    ASSERT_TRUE(P(0)->isActivated) << "full and not lit";
    EXPECT_TRUE(P(0)->isLightingUp()) << "a power-up filled in play lights with its rays";
    RunMs(1700);
    EXPECT_FALSE(P(0)->isLightingUp()) << "the light-up lasts 100 frames";

    // Full: more chips of its kind drop off the board instead, and the
    // charge never passes the need.
    DestroyKind(1, 2);
    Frame();
    EXPECT_EQ(Collecting(), 0u);
    RunMs(2000);
    EXPECT_EQ(g->PowerUpCharge[0], 3);

    // Still full at the next level: lit at once, without rays.
    Load(StripeBoard(), 600);
    EXPECT_TRUE(P(0)->isActivated);
    EXPECT_FALSE(P(0)->isLightingUp());
}

TEST_F(PowerUps, ChargesAreTheProfilesFromLevelToLevelAndAToolSpendsThem)
{
    std::array<int, 6> profile{2, 0, 0, 0, 0, 9};
    Road().PowerUpCharges = [&] { return &profile; };
    app::GlobalVars::PowerUpCollectNeed[0] = 3;
    app::GlobalVars::PowerUpCollectNeed[5] = 4;
    Start();
    EXPECT_EQ(g->PowerUpCharge[0], 2);
    EXPECT_EQ(g->PowerUpCharge[5], 4) << "a stored charge above the need is cut to it";
    EXPECT_NEAR(P(0)->CurrP, 2.0f / 3.0f, 1e-5f) << "the fill shows the charge at once at a level start";
    EXPECT_TRUE(P(5)->isActivated);
    DestroyKind(1, 1);
    RunMs(1700);
    EXPECT_EQ(profile[0], 3);

    Start();
    ASSERT_TRUE(P(0)->isActivated);
    ClickPowerUp(0);
    ASSERT_EQ(g->Mode, MODE_HAMMER);
    EXPECT_EQ(profile[0], 3) << "taking the tool does not spend it yet";
    ClickCell(4, 4);
    RunMs(1200);
    EXPECT_EQ(g->Mode, MODE_NORMAL);
    EXPECT_EQ(profile[0], 0);
    EXPECT_FALSE(P(0)->isActivated);
}

TEST_F(PowerUps, ALockedPowerUpCollectsNothingUntilItsObjectIsBought)
{
    bool bought = false;
    Road().PowerUpAvailable = [&](int i) { return i == 0 || bought; };
    std::array<int, 6> profile{0, 5, 0, 0, 0, 0};
    Road().PowerUpCharges = [&] { return &profile; };
    app::GlobalVars::PowerUpCollectNeed[1] = 5;
    Start();
    EXPECT_FALSE(P(1)->isActivated) << "a locked power-up is never lit, full or not";
    profile[1] = 0;
    Start();
    DestroyKind(2, 1);
    Frame();
    EXPECT_EQ(Collecting(), 0u);
    RunMs(1700);
    EXPECT_EQ(profile[1], 0);

    bought = true;
    DestroyKind(2, 1);
    Frame();
    EXPECT_EQ(Collecting(), 1u);
    RunMs(1700);
    EXPECT_EQ(profile[1], 1);
}

TEST_F(PowerUps, ANeedBelowOneCountsAsOne)
{
    for (const int need : {0, -3}) {
        SCOPED_TRACE(need);
        app::GlobalVars::PowerUpCollectNeed[0] = need;
        g->PowerUpCharge[0] = 0;
        EXPECT_EQ(g->PowerUpNeed(0), 1);
        Start();
        EXPECT_FALSE(P(0)->isActivated) << "lit before collecting anything";
        DestroyKind(1, 1);
        RunMs(1700);
        EXPECT_EQ(g->PowerUpCharge[0], 1);
        EXPECT_TRUE(P(0)->isActivated);
    }
}

TEST_F(PowerUps, AToolIsGivenBackByAClickOnItsPowerUpOrFliesBackOnARightClick)
{
    app::GlobalVars::PowerUpCollectNeed[1] = 1;
    g->PowerUpCharge[1] = 1;
    Start();
    ASSERT_TRUE(P(1)->isActivated);

    ClickPowerUp(1);
    ASSERT_EQ(g->Mode, MODE_POTION);
    EXPECT_FALSE(P(1)->isActivated);
    ClickPowerUp(1);
    EXPECT_EQ(g->Mode, MODE_NORMAL);
    EXPECT_TRUE(P(1)->isActivated) << "given back by a click: lit at once";
    EXPECT_EQ(g->PowerUpCharge[1], 1);

    ClickPowerUp(1);
    ASSERT_EQ(g->Mode, MODE_POTION);
    gui::Mouse().rightPressed = 1;
    Frame();
    gui::Mouse().rightPressed = 0;
    EXPECT_EQ(g->Mode, MODE_NORMAL);
    EXPECT_EQ(g->FlyObjects.CountOf<TFlyModeReverser>(), 1u);
    RunMs(1000);
    EXPECT_FALSE(P(1)->isActivated) << "lit before the cursor flew back";
    RunMs(700);
    EXPECT_TRUE(P(1)->isActivated);
    EXPECT_EQ(g->PowerUpCharge[1], 1);

    // Used: the 3 x 3 block goes and the charge with it.
    ClickPowerUp(1);
    ClickCell(4, 4);
    EXPECT_EQ(g->Mode, MODE_NORMAL);
    EXPECT_EQ(g->PowerUpCharge[1], 0);
    EXPECT_FALSE(P(1)->isActivated);
}

TEST_F(PowerUps, ACoinCountsWhenItReachesTheCounterAndTheLevelEndWaitsForIt)
{
    Load("1$1 2 1\n3 1 4\n5 6 3", 60);
    UntilPlay();
    int cashAtEnd = -1;
    g->OnLevelEnd = [&](bool) { cashAtEnd = g->Level->Cash; };
    g->Game->GetTileRC(0, 0)->MatchWithDestroy();
    Frame();
    EXPECT_EQ(g->FlyObjects.CountOf<TFlyingCash>(), 1u);
    EXPECT_EQ(g->Level->Cash, 0);
    RunMs(1400);
    EXPECT_EQ(g->Level->Cash, 0) << "counted before it arrived";
    RunMs(4000);
    EXPECT_EQ(g->Level->Cash, 1);
    EXPECT_EQ(cashAtEnd, 1) << "the level ended with its coin still in the air";
}

TEST_F(PowerUps, AReshuffleStartsOnlyOnAStillBoard)
{
    Start();
    // A chip leaves: the ones above it fall while the crystal is used.
    g->Game->GetTileRC(8, 4)->chip->Destroy(0, match3::kDestroyMatch);
    Frame();
    Frame();
    g->UsePowerUp(4);
    EXPECT_EQ(g->Mode, MODE_SHUFFLE);
    EXPECT_TRUE(g->ShufflePending);
    EXPECT_EQ(g->FlyObjects.CountOf<TFlyOutAndFlyInChip>(), 0u) << "chips flew off a moving board";
    int frames = 0;
    while (g->ShufflePending && frames++ < 600)
        Frame();
    ASSERT_FALSE(g->ShufflePending);
    EXPECT_GT(frames, 1) << "the reshuffle did not wait for the fall";
    EXPECT_GT(g->FlyObjects.CountOf<TFlyOutAndFlyInChip>(), 0u);
    for (const auto& f : g->FlyObjects.items)
        if (auto* out = dynamic_cast<TFlyOutAndFlyInChip*>(f.get())) {
            ASSERT_TRUE(out->ChipObj);
            EXPECT_EQ(out->ChipObj->state, match3::kChipNothing);
            EXPECT_EQ(out->ChipObj->_pair, nullptr);
        }
    RunMs(5500);
    EXPECT_EQ(g->Mode, MODE_NORMAL);
    EXPECT_EQ(g->FlyObjects.CountOf<TFlyOutAndFlyInChip>(), 0u);
}

TEST_F(PowerUps, AToolInHandHoldsOffTheNoMovesReshuffleAndALevelEndPutsItDown)
{
    // No move at all: play would reshuffle in its first frame.
    Load("1$1 2 3\n4 5 6\n2 3 1", 60);
    UntilPlay();
    g->PowerUpCharge[0] = g->PowerUpNeed(0);
    g->UsePowerUp(0);
    ASSERT_EQ(g->Mode, MODE_HAMMER);
    RunMs(2000);
    EXPECT_EQ(g->Reshuffles, 0) << "reshuffled with the hammer in hand";

    // The time runs out with the hammer in hand: it goes back with its charge.
    g->LOSE();
    EXPECT_EQ(g->Mode, MODE_NORMAL) << "the level ended with a tool cursor drawn";
    EXPECT_TRUE(P(0)->isActivated);
    EXPECT_EQ(g->PowerUpCharge[0], g->PowerUpNeed(0));

    Load("1$1 2 1\n3 1 4\n5 6 3", 60);
    UntilPlay();
    g->UsePowerUp(0);
    ASSERT_EQ(g->Mode, MODE_HAMMER);
    g->CheatWin();
    EXPECT_EQ(g->Mode, MODE_NORMAL);
    EXPECT_TRUE(P(0)->isActivated);
}

