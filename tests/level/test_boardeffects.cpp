// Board effects and lightning bolts on a fixed clock, their pictures in the
// game folder, and the level screen making them from the board's hooks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/platform/core/system.h"
#include "gui/mouse.h"
#include "level/boardeffects.h"
#include "level/lightning.h"
#include "level/maingame.h"
#include "match3/m3effects.h"
#include "match3/m3level.h"
#include "screen_fixture.h"

using namespace level;
using leveltest::Screen;

namespace {

// The effects list starts and ends every test empty.
class BoardEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { BoardEffects().Clear(); }
    void TearDown() override { BoardEffects().Clear(); }

    bool InList(const TGameBoardEffect* e) const
    {
        const auto& items = BoardEffects().items;
        return std::any_of(items.begin(), items.end(), [e](const PGameBoardEffect& p) { return p.get() == e; });
    }

    platform::Random rnd{7};
};

template <typename T>
std::vector<std::shared_ptr<T>> EffectsOf()
{
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : BoardEffects().items)
        if (auto k = std::dynamic_pointer_cast<T>(e))
            out.push_back(k);
    return out;
}

constexpr float kPi = 3.14159265f;

} // namespace

// ---- Board effects ----

TEST_F(BoardEffectsTest, EachEffectWaitsMovesForItsLifeIsDrawnOnceMoreAndGoes)
{
    const int64_t t0 = 5000;
    struct Case {
        const char* what;
        std::function<PGameBoardEffect()> make;
        int delay;
        int life;
    } cases[] = {
        {"chest piece, delayed", [&] { return TChestEffect::CreateNew(0, 100, 100, 60, 1500, 1, t0, rnd); }, 60,
         1500},
        {"chain piece, delayed", [&] { return TChainEffect::CreateNew(3, 100, 100, 15, 1500, -25, 1, t0, rnd); },
         15, 1500},
        {"chain piece, short", [&] { return TChainEffect::CreateNew(4, 100, 100, 0, 100, -45, -1, t0, rnd); }, 0,
         100},
        {"crumbled piece",
         [&] {
             CrumbledLayer(2, 100, 100, t0, rnd);
             return BoardEffects().items.front();
         },
         0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardEffects().Clear();
        const PGameBoardEffect e = c.make();
        const float x0 = e->x, y0 = e->y;
        int64_t perOneAt = -1, goneAt = -1;
        for (int64_t now = t0; now <= t0 + c.delay + c.life + 100 && goneAt < 0; now += 16) {
            const float xBefore = e->x;
            BoardEffects().Draw(now, 1, false);
            if (now < t0 + c.delay) {
                EXPECT_EQ(e->x, x0);
                EXPECT_EQ(e->y, y0);
                EXPECT_EQ(e->per, 0);
                EXPECT_FALSE(e->moving);
                EXPECT_TRUE(InList(e.get()));
                continue;
            }
            EXPECT_TRUE(e->moving);
            if (!InList(e.get())) {
                goneAt = now;
                EXPECT_NE(e->x, xBefore) << "still moved in the frame it left";
                break;
            }
            if (e->per == 1 && perOneAt < 0)
                perOneAt = now;
        }
        // It starts at the first frame from its start time and moves for its
        // life, whatever the frames.
        EXPECT_GE(e->lifeTime, t0 + c.delay);
        EXPECT_LT(e->lifeTime, t0 + c.delay + 16);
        ASSERT_GE(perOneAt, 0) << "never reached the end of its movement";
        EXPECT_GE(perOneAt - e->lifeTime, c.life);
        EXPECT_LT(perOneAt - e->lifeTime, c.life + 16);
        EXPECT_EQ(goneAt, perOneAt + 16) << "leaves the list the frame after its last drawing";
    }
}

TEST_F(BoardEffectsTest, AnEffectWithoutLifeGoesAtItsFirstDrawingUntouched)
{
    auto e = TChestEffect::CreateNew(1, 50, 60, 0, 0, -1, 1000, rnd);
    BoardEffects().Draw(1000, 1, false);
    EXPECT_FALSE(InList(e.get()));
    EXPECT_EQ(e->x, 50);
    EXPECT_EQ(e->y, 60);
    EXPECT_FALSE(e->moving);
}

TEST_F(BoardEffectsTest, RemovalsDuringTheWalkSkipNoOtherEffect)
{
    // Every other effect ends at the first drawing: the walk must still move
    // each of the others once.
    std::vector<std::shared_ptr<TChainEffect>> kept;
    for (int i = 0; i < 6; ++i) {
        auto e = TChainEffect::CreateNew(3, 0, 0, 0, i % 2 ? 0 : 1000, -25, 1, 0, rnd);
        if (i % 2 == 0)
            kept.push_back(e);
    }
    BoardEffects().Draw(100, 1, false);
    ASSERT_EQ(BoardEffects().Count(), 3u);
    for (const auto& e : kept)
        EXPECT_NE(e->x, 0) << "an effect was skipped";
}

TEST_F(BoardEffectsTest, ChestAndChainDebrisFollowTheirTables)
{
    const int64_t now = 2000;
    const float x = 300, y = 200;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rnd.Seed(seed);

        BoardEffects().Clear();
        ChestDebris(x, y, now, rnd);
        const auto chest = EffectsOf<TChestEffect>();
        ASSERT_EQ(chest.size(), 3u);
        struct Piece {
            int n;
            float x, y;
            int delayFrom, delayTo;
            int side;
        } chestTable[] = {{1, x + 1, y - 1, 0, 50, -1}, {0, x + 7, y + 2, 50, 100, 1}, {2, x, y + 8, 35, 70, 0}};
        for (size_t i = 0; i < 3; ++i) {
            const Piece& p = chestTable[i];
            const auto& e = *chest[i];
            EXPECT_EQ(e.n, p.n);
            EXPECT_EQ(e.x, p.x);
            EXPECT_EQ(e.y, p.y);
            EXPECT_GE(e.startTime, now + p.delayFrom);
            EXPECT_LE(e.startTime, now + p.delayTo);
            EXPECT_EQ(e.MaxLifeTime, 1500);
            EXPECT_EQ(e.FlipScaleX, 1);
            if (p.side == 0) {
                EXPECT_LT(std::abs(e.adx), 2);
            } else {
                EXPECT_GE(e.adx * static_cast<float>(p.side), 2);
                EXPECT_LT(e.adx * static_cast<float>(p.side), 4);
                EXPECT_GT(e.rotSpeed * static_cast<float>(p.side), 4 - 1e-4f);
            }
            EXPECT_TRUE(e.ady == -2 || e.ady == -3 || e.ady == -4) << e.ady;
            EXPECT_NE(e.rotSpeed, 0);
        }

        struct ChainPiece {
            int n;
            float dx, dy;
            int delayFrom, delayTo;
            float angle;
        } chainTable[] = {
            {3, -17, 18, 10, 20, -25}, {4, -5, 5, 20, 30, -45}, {5, 4, -5, 30, 40, -135}, {6, 18, -18, 40, 50, -155}};
        for (int id : {1, 2}) {
            SCOPED_TRACE("chain obstacle " + std::to_string(id));
            BoardEffects().Clear();
            ChainDebris(id, x, y, now, rnd);
            const auto chain = EffectsOf<TChainEffect>();
            ASSERT_EQ(chain.size(), 4u);
            const float mirror = id == 2 ? -1.0f : 1.0f;
            for (size_t i = 0; i < 4; ++i) {
                const ChainPiece& p = chainTable[i];
                const auto& e = *chain[i];
                EXPECT_EQ(e.n, p.n);
                EXPECT_EQ(e.x, x + mirror * p.dx);
                EXPECT_EQ(e.y, y + p.dy);
                EXPECT_EQ(e.FlipScaleX, mirror);
                EXPECT_GE(e.startTime, now + p.delayFrom);
                EXPECT_LE(e.startTime, now + p.delayTo);
                EXPECT_EQ(e.MaxLifeTime, 1500);
                // Thrown the same way for both chains, upward.
                EXPECT_NEAR(std::atan2(e.ay, e.ax) * 180 / kPi, p.angle, 0.01);
                const float speed = std::hypot(e.ax, e.ay);
                EXPECT_GE(speed, 4.5f - 1e-4f);
                EXPECT_LT(speed, 5.5f);
                EXPECT_LE(std::abs(e.rotSpeed), 3);
            }
        }
    }
}

TEST_F(BoardEffectsTest, PiecesFallFadeAndTurnAsTheirKindDoes)
{
    auto chest = TChestEffect::CreateNew(0, 0, 0, 0, 1500, 1, 0, rnd);
    auto chain = TChainEffect::CreateNew(3, 0, 0, 0, 1500, -25, 1, 0, rnd);
    CrumbledLayer(3, 0, 0, 0, rnd);
    auto part = EffectsOf<TCrashedTilePart>().front();
    const float chestAdy = chest->ady, chainAy = chain->ay, partAy = part->ay;
    // Three quarters of 1.5 s in steps of 25 ms (one and a half nominal
    // frames), the first of them at per 0.
    const float ff = 1.5f;
    const int steps = 46;
    for (int i = 0; i < steps; ++i)
        BoardEffects().Draw(i * 25, ff, false);
    struct Case {
        const char* what;
        float fall, expected;
    } falls[] = {
        {"a chest piece falls faster by 0.2 a frame up to 6", chest->ady, std::min(6.0f, chestAdy + 0.2f * ff * steps)},
        {"a chain piece keeps falling faster by 0.15 a frame", chain->ay, chainAy + 0.15f * ff * steps},
        {"a crumbled piece falls faster by 0.1 a frame", part->ay, partAy + 0.1f * ff * steps},
    };
    for (const Case& c : falls)
        EXPECT_NEAR(c.fall, c.expected, 1e-3) << c.what;
    // At three quarters of the way the fades have begun where their formulas
    // put them.
    ASSERT_NEAR(chest->per, 0.75f, 1e-6);
    EXPECT_NEAR(chest->alpha, 1 - 0.05f / 0.3f, 1e-3);
    EXPECT_NEAR(chain->alpha, 1 - 0.05f / 0.3f, 1e-3);
    EXPECT_NEAR(part->alpha, 0.5f, 1e-3);
    // A chest piece thrown right turns clockwise.
    EXPECT_GT(chest->rot, 0);
}

TEST_F(BoardEffectsTest, ACrumbledLayerIsSixteenSquaresTilingItsPicture)
{
    LoadBoardEffectPictures("Game/");
    struct Case {
        int kind;
        bool picture;
    } cases[] = {{2, true}, {3, true}, {1, false}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cell kind " + std::to_string(c.kind));
        BoardEffects().Clear();
        const float x = 400, y = 300;
        CrumbledLayer(c.kind, x, y, 1234, rnd);
        const auto parts = EffectsOf<TCrashedTilePart>();
        ASSERT_EQ(parts.size(), 16u);
        std::set<std::pair<int, int>> cells;
        for (const auto& p : parts) {
            EXPECT_EQ(p->DrawW, 13);
            EXPECT_EQ(p->DrawH, 13);
            // Each piece sits where its square lies in the 52 x 52 picture
            // centred on the cell.
            EXPECT_EQ(p->x - p->DrawX, x - 26);
            EXPECT_EQ(p->y - p->DrawY, y - 26);
            cells.insert({static_cast<int>(p->DrawX) / 13, static_cast<int>(p->DrawY) / 13});
            EXPECT_EQ(std::fmod(p->DrawX, 13.0f), 0);
            EXPECT_EQ(std::fmod(p->DrawY, 13.0f), 0);
            EXPECT_EQ(p->startTime, 1234) << "no delay";
            EXPECT_EQ(p->MaxLifeTime, 1500);
            EXPECT_GE(std::abs(p->ax), 1);
            EXPECT_LT(std::abs(p->ax), 2);
            EXPECT_GE(p->ay, -2);
            EXPECT_LT(p->ay, -1.5f);
            EXPECT_EQ(p->myImg != nullptr, c.picture);
            if (p->myImg) {
                EXPECT_EQ(p->myImg->Width(), 52);
                EXPECT_EQ(p->myImg->Height(), 52);
            }
        }
        EXPECT_EQ(cells.size(), 16u) << "the squares overlap";
        EXPECT_EQ(cells.begin()->first, 0);
        EXPECT_EQ(cells.rbegin()->first, 3);
    }
    // Both ways out: some pieces go left, some right.
    const auto parts = EffectsOf<TCrashedTilePart>();
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p->ax < 0; }));
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p->ax > 0; }));
}

TEST(BoardEffectPictures, EveryPictureTheEffectsDrawIsInTheGameFolder)
{
    LoadBoardEffectPictures("Game/");
    for (int n = 0; n < kEffectPictures; ++n) {
        const auto img = BoardEffectPicture(n);
        ASSERT_TRUE(img) << n;
        EXPECT_TRUE(img->GetImage()) << "effect picture " << n;
    }
    LoadLightningPictures("Game/");
    const auto cap = LightningPicture(0), body = LightningPicture(1);
    ASSERT_TRUE(cap && body && LightningPicture(2));
    // The body is stretched over a segment's length, so it is one pixel long;
    // the cap ends where the body begins, both on the same middle line.
    EXPECT_EQ(body->Width(), 1);
    EXPECT_EQ(body->Height(), cap->Height());
    EXPECT_EQ(cap->HandleX(), static_cast<float>(cap->Width() - 1));
    EXPECT_EQ(cap->HandleY(), static_cast<float>(cap->Height() / 2));
    EXPECT_EQ(body->HandleY(), cap->HandleY());
}

// ---- Lightning bolts ----

namespace {

bool SameShape(const std::vector<TLGLine>& a, const std::vector<TLGLine>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].p2.x != b[i].p2.x || a[i].p2.y != b[i].p2.y || a[i].r != b[i].r || a[i].thick != b[i].thick)
            return false;
    return true;
}

// Distance along and across the bolt's line of a point, in pixels.
std::pair<float, float> AlongAndAcross(const TLightningBolt& b, const TLGVector& p)
{
    const float ux = b.odx / b.length, uy = b.ody / b.length;
    const float dx = p.x - b.x1, dy = p.y - b.y1;
    return {dx * ux + dy * uy, std::abs(-dx * uy + dy * ux)};
}

} // namespace

TEST(LightningBolt, ShapesRunFromEndToEndInOneSegmentMoreThanTheirPoints)
{
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
    } cases[] = {
        {"across a row", 100.7f, 300.2f, 500.2f, 300.9f},
        {"leftward", 600, 410, 130, 410},
        {"down a slope", 200, 100, 330, 420},
        {"shorter than one step", 50, 50, 58, 50},
        {"no length at all", 80, 80, 80, 80},
    };
    platform::Random rnd(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLightningBolt b(c.x1, c.y1, c.x2, c.y2, 0.3f, 0, 230, 240, 750, 0, rnd);
        for (int shape = 0; shape < 20; ++shape) {
            if (shape)
                b.RandomizeMe();
            const size_t m = static_cast<size_t>(std::hypot(c.x2 - c.x1, c.y2 - c.y1) / 10);
            ASSERT_EQ(b.lines.size(), m + 1);
            EXPECT_EQ(b.lines.front().p1.x, std::trunc(c.x1));
            EXPECT_EQ(b.lines.front().p1.y, std::trunc(c.y1));
            EXPECT_EQ(b.lines.back().p2.x, std::trunc(c.x2));
            EXPECT_EQ(b.lines.back().p2.y, std::trunc(c.y2));
            for (size_t i = 0; i + 1 < b.lines.size(); ++i) {
                const TLGLine& l = b.lines[i];
                EXPECT_EQ(l.p2.x, b.lines[i + 1].p1.x);
                EXPECT_EQ(l.p2.y, b.lines[i + 1].p1.y);
                EXPECT_NEAR(l.odl, std::hypot(l.p2.x - l.p1.x, l.p2.y - l.p1.y), 1e-3);
                EXPECT_GE(l.thick, 0.15f - 1e-6f);
                EXPECT_LE(l.thick, 0.45f + 1e-6f);
                // Over the last 5 % the points are drawn in to meet the end
                // (up to the rounding of the points to whole pixels).
                const auto [along, across] = AlongAndAcross(b, l.p2);
                const float p = along / b.length;
                if (b.length >= 100 && p > 0.96f) {
                    EXPECT_LE(across, 80 * 20 * (1 - p) + 1600 * 2 / b.length + 2) << "point " << i << " at " << p;
                }
            }
            EXPECT_EQ(b.lines.back().thick, 0.3f) << "the last segment has the plain thickness";
        }
    }
}

TEST(LightningBolt, GrowsFlickersIsErasedAndReportsItHasVanished)
{
    struct Case {
        const char* what;
        float length;
        int framesToShowAll;  // frames until every visible segment shows
        int framesToVanish;   // frames of erasing until draw returns 1
    } cases[] = {
        {"a 400 px bolt", 400, 4, 5},
        {"a 95 px bolt", 95, 1, 1},
        {"a bolt of no length", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Random rnd(11);
        const int64_t t0 = 20000;
        TLightningBolt b(100, 200, 100 + c.length, 200, 0.3f, 0, 220, 230, 750, t0, rnd);
        const size_t L = b.lines.size();
        int frame = 0, shownAllAt = -1, erasingFrom = -1, vanishedAt = -1;
        int64_t lastReshape = -1000;
        std::vector<TLGLine> shape = b.lines;
        for (int64_t now = t0; vanishedAt < 0 && now < t0 + 2000; now += 16, ++frame) {
            const int gone = b.draw(now, 1, false);
            // A new shape at the first frame 40 ms after the last.
            if (!SameShape(shape, b.lines) || frame == 0) {
                if (frame > 0) {
                    EXPECT_GT(now - lastReshape, 40);
                    EXPECT_LE(now - lastReshape, 40 + 16);
                }
                lastReshape = now;
                shape = b.lines;
            } else if (L > 1) {
                EXPECT_LE(now - lastReshape, 40 + 16) << "no new shape for too long";
            }
            EXPECT_EQ(b.CountAlpha(0), 0) << "the first segment never shows";
            size_t shown = 0;
            for (const TLGLine& l : b.lines)
                shown += l.a > 0 ? 1 : 0;
            if (shownAllAt < 0 && erasingFrom < 0 && shown + 1 == L)
                shownAllAt = frame + 1;
            if (erasingFrom < 0 && now > t0 + 750)
                erasingFrom = frame;
            if (erasingFrom < 0) {
                EXPECT_EQ(gone, 0);
            }
            if (gone)
                vanishedAt = frame;
        }
        EXPECT_EQ(shownAllAt, c.framesToShowAll);
        ASSERT_GE(vanishedAt, 0) << "never vanished";
        EXPECT_EQ(vanishedAt - erasingFrom + 1, c.framesToVanish);
    }
}

TEST(LightningBolt, TheListDropsVanishedBoltsOnly)
{
    platform::Random rnd(5);
    TLightningList list;
    list.Add(std::make_shared<TLightningBolt>(0, 0, 200, 0, 0.3f, 0, 200, 200, 100, 0, rnd));
    auto longer = std::make_shared<TLightningBolt>(0, 50, 200, 50, 0.3f, 0, 200, 200, 1000, 0, rnd);
    list.Add(longer);
    for (int64_t now = 0; now <= 300; now += 16)
        list.Draw(now, 1, false);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items.front(), longer);
}

// ---- On the level screen ----

namespace {

// The lightning chip in the middle of a row of chained cells with coins, a
// chest above its right neighbour, a double chain on its left neighbour.
const char* kEffectsBoard = "1 2 3@3 4 5\n"
                            "1$1@1 2@2 102$1 3$1@1 4$1\n"
                            "5 6 1 2 3";

// A click on the cell at (r, c) of the screen's board, one step a frame:
// pointer over it, button down, button up. Returns the cell.
template <typename Step>
match3::TM3Tile* ClickCell(TMainGame& game, int r, int c, Step step)
{
    auto& mouse = gui::Mouse();
    mouse.clear();
    auto* cell = game.Game->GetTileRC(r, c);
    cell->CountDrawPosition();
    mouse.x = cell->ActDrawX;
    mouse.y = cell->actDrawY;
    step();
    mouse.leftPressed = 1;
    mouse.leftHolded = 1;
    step();
    mouse.leftPressed = 0;
    mouse.leftHolded = 0;
    step();
    mouse.clear();
    return cell;
}

} // namespace

TEST_F(Screen, TheBoardsHooksMakeEffectsThatHoldTheWinBackAndNeverOutliveTheLevel)
{
    BoardEffects().Clear();
    Load(kEffectsBoard, 120);
    UntilPlay();
    // Whether the level was won while pieces were still falling.
    bool won = false, wonWithEffects = false;
    auto step = [&] {
        Frame();
        if (!won && g->State == STATE_WON) {
            won = true;
            wonWithEffects = !BoardEffects().Empty();
        }
    };
    auto* chip = ClickCell(*g, 1, 2, step);
    // Two bolts from the chip to the ends of its row.
    ASSERT_EQ(g->Lightnings.items.size(), 2u);
    std::set<float> ends;
    for (const auto& b : g->Lightnings.items) {
        EXPECT_EQ(b->x1, chip->ActDrawX);
        EXPECT_EQ(b->red, 0);
        EXPECT_GE(b->green, 200);
        EXPECT_GE(b->blue, 200);
        ends.insert(b->x2);
    }
    EXPECT_EQ(ends, (std::set<float>{g->Game->GetTileRC(1, 0)->ActDrawX, g->Game->GetTileRC(1, 4)->ActDrawX}));
    // The chest, the chains (one of them doubled) and the coin layers; the
    // chains break as the wave of the row reaches them, 50 ms a column.
    for (int i = 0; i < 12; ++i)
        step();
    EXPECT_EQ(EffectsOf<TChestEffect>().size(), 3u);
    const auto chains = EffectsOf<TChainEffect>();
    EXPECT_EQ(chains.size(), 12u);
    EXPECT_EQ(std::count_if(chains.begin(), chains.end(), [](const auto& e) { return e->FlipScaleX < 0; }), 4);
    EXPECT_EQ(EffectsOf<TCrashedTilePart>().size(), 16u * 4);

    // The bolts go after their life; the level is won only once the last
    // pieces have fallen.
    for (int i = 0; i < 45; ++i)
        step();
    EXPECT_TRUE(g->Lightnings.Empty());
    for (int i = 0; i < 2000 && !won; ++i)
        step();
    EXPECT_TRUE(won);
    EXPECT_FALSE(wonWithEffects);

    // Effects still running when the next level is prepared are gone.
    TChestEffect::CreateNew(0, 0, 0, 0, 1500, 1, g->Now(), g->Game->looks);
    g->Lightnings.Add(std::make_shared<TLightningBolt>(0, 0, 100, 0, 0.3f, 0, 200, 200, 750, g->Now(), g->Game->looks));
    frac = 0;
    Load(kEffectsBoard, 120);
    EXPECT_TRUE(BoardEffects().Empty());
    EXPECT_TRUE(g->Lightnings.Empty());
}

// The particles of a level: bursts and rings under the panels when pieces go
// and power chips fire, the coins' sparkle over the panels, all gone when the
// next level is prepared.
TEST_F(Screen, PiecesAndCoinsSparkleInTheirPackagesUntilTheNextLevel)
{
    Load(kEffectsBoard, 120);
    UntilPlay();
    auto live = [](const PParticlePackage& p) {
        return p ? p->lightBlend_particles.InUse() + p->alphaBlend_particles.InUse() : -1;
    };
    ASSERT_EQ(live(g->MainPackage), 0);
    ASSERT_EQ(live(g->SecondPackage), 0);
    ClickCell(*g, 1, 2, [this] { Frame(); });
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_GE(live(g->MainPackage), 10) << "the row chip's ring of sparks";
    EXPECT_GT(live(g->SecondPackage), 0) << "the coins on their way to the counter";
    Load(kEffectsBoard, 120);
    EXPECT_EQ(live(g->MainPackage), 0);
    EXPECT_EQ(live(g->SecondPackage), 0);
}
