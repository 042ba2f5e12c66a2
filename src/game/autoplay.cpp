/*
 * Drives the game without a person, through injected mouse moves, clicks and characters, and
 * measures it while doing so. The free functions score each available swap and each lit power-up
 * on the live board, and TAutoplay turns the best choice into a queued drag_ that StepHand plays
 * out one step per frame. In road mode the same queue also walks the menus, map, pop-ups and
 * story, taking one screenshot of each chosen moment. Install chains TAutoplay into the loading
 * and frame hooks, and the bench timestamps follow the order BeginFrame, AfterUpdate, BeforeFlip,
 * AfterFlip, then CloseAllocationFrame at the next frame's start. A campaign also fingerprints its
 * progress each frame and quits with a status when nothing changes.
 */
#include "game/autoplay.h"

#include <algorithm>
#include <type_traits>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <set>


#include "app/control.h"
#include "app/crosser.h"
#include "app/deltatime.h"
#include "app/loading.h"
#include "app/platform/core/files.h"
#include "app/platform/display.h"
#include "app/platform/input.h"
#include "citymap/mapobjects.h"
#include "citymap/mapscreen.h"
#include "fx/particles.h"
#include "game/allocations.h"
#include "game/registry.h"
#include "level/losepopup.h"
#include "level/maingame.h"
#include "level/pickmode.h"
#include "level/summary.h"
#include "menus/credits.h"
#include "menus/mainmenu.h"
#include "progress/entername.h"
#include "progress/profile.h"
#include "progress/yesorno.h"
#include "story/dialogspopup.h"
#include "story/story.h"
#include "story/warstory.h"
#include "tutorial/tutorialpopup.h"
#include "match3/m3level.h"
#include "match3/m3reach.h"

namespace game {

using namespace app;

namespace {

using match3::TM3Game;
using match3::TM3Move;
using match3::TM3Tile;

// Layers still to clear on a cell: the coins along its base kind's chain and
// an overlay.
int Layers(const TM3Tile* t)
{
    // The overlay td[1] counts as one layer, and each younger link from the base td[0] adds one
    // more. For example, a base with two younger links and an overlay gives 3. The guard stops
    // after 16 links, so a longer or looping chain counts at most 16 plus the overlay.
    int n = t->td[1] ? 1 : 0;
    const match3::TM3TileData* k = t->td[0].get();
    for (int guard = 0; k && k->younger && guard < 16; ++guard, k = k->younger)
        ++n;
    return n;
}

// Two points per layer, plus two for an obstacle. A cell with one layer under an obstacle scores 2
// + 2 = 4, and a plain cell with neither scores 0.
double CellValue(const TM3Tile* t) { return 2.0 * Layers(t) + (t->isObstacled() ? 2.0 : 0.0); }

// Sums over the inclusive rectangle r0..r1 by c0..c1. Coordinates off the board, which PowerValue
// passes near the edges, add something only if GetTileRC returns a tile for them. Cells without
// base data td[0] add nothing.
double AreaValue(TM3Game& g, int r0, int c0, int r1, int c1)
{
    double v = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (TM3Tile* t = g.GetTileRC(r, c); t && t->td[0])
                v += CellValue(t);
    return v;
}

// What firing the power chip on t clears: a cross, a row, or a 5 x 5 block.
double PowerValue(TM3Game& g, const TM3Tile* t)
{
    // For the cross (101), the chip's own cell lies in both the row and the column, so its value
    // is counted twice. Every kind other than 101 and 102 is valued as the 5 x 5 block centred on
    // the chip.
    const int rows = g.level->rows, cols = g.level->cols;
    switch (t->chip->KindId()) {
    case 101:
        return AreaValue(g, t->r, 0, t->r, cols - 1) + AreaValue(g, 0, t->c, rows - 1, t->c);
    case 102:
        return AreaValue(g, t->r, 0, t->r, cols - 1);
    default:
        return AreaValue(g, t->r - 2, t->c - 2, t->r + 2, t->c + 2);
    }
}

// Uses the steady clock, so only differences between two calls mean anything; the bench subtracts
// pairs of these stamps.
int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

// Scores one swap as its immediate gain on the current board. The result is 0 when the level or
// either tile or chip is missing, and no path returns a negative value. A swap involving a power
// chip scores 3 plus what each power chip fires would clear. Otherwise each cell the swap matches
// adds its CellValue, 0.3, and a nearness bonus. For example, three plain matched cells whose
// nearest target is 1 away give 3 × (0 + 0.3 + 0.25) = 1.65, plus 0.02 times the largest row index
// among them.
double AutoplayMoveValue(TM3Game& g, const TM3Move& m)
{
    TM3Tile* a = g.GetTileRC(m.r1, m.c1);
    TM3Tile* b = g.GetTileRC(m.r2, m.c2);
    if (!g.level || !a || !b || !a->chip || !b->chip)
        return 0;
    if (a->chip->isPowerChip() || b->chip->isPowerChip())
        return 3 + (a->chip->isPowerChip() ? PowerValue(g, a) : 0) + (b->chip->isPowerChip() ? PowerValue(g, b) : 0);
    // Tries the swap in place to ask the game what would match, then swaps back, so the board is
    // unchanged when this returns. The two swaps must stay paired, because no other line restores
    // the chips.
    std::swap(a->chip, b->chip);
    const std::vector<TM3Tile*> ma = g.GetMatchedTiles(a);
    const std::vector<TM3Tile*> mb = g.GetMatchedTiles(b);
    std::swap(a->chip, b->chip);
    // A set, so a cell matched from both ends of the swap is valued once.
    std::set<TM3Tile*> cells(ma.begin(), ma.end());
    cells.insert(mb.begin(), mb.end());
    // Cells still to clear, for the nearness bonus of moves that clear none.
    std::vector<const TM3Tile*> targets;
    // Targets are cells with base data that still have a layer or an obstacle.
    for (auto& row : g.level->tile)
        for (auto& t : row)
            if (t->td[0] && (Layers(t.get()) > 0 || t->isObstacled()))
                targets.push_back(t.get());
    double v = 0;
    int lowest = 0;
    for (TM3Tile* t : cells) {
        // With no targets at all, near stays 1000 and the bonus falls to about 0.0005. A matched
        // cell that is itself a target has near 0 and gets the full 0.5.
        int near = 1000;
        for (const TM3Tile* x : targets)
            near = std::min(near, std::abs(x->r - t->r) + std::abs(x->c - t->c));
        v += CellValue(t) + 0.3 + 0.5 / (1.0 + near);
        lowest = std::max(lowest, t->r);
        // A chest top beside a matched cell adds 1. A chest beside two matched cells therefore
        // adds 2.
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (TM3Tile* n = t->GetTileNeighbor(dr, dc); n && n->isChestObstacleTop())
                v += 1.0;
    }
    // A match of five or more cells on either side adds a flat 4.
    if (ma.size() >= 5 || mb.size() >= 5)
        v += 4;
    // Lower moves shake more pieces loose.
    return v + 0.02 * lowest;
}

// Returns nullopt only when the game lists no moves. Moves whose scores lie within 1e-9 of the
// best are kept together, and one of them is drawn with rng_. top cannot be empty at the draw,
// because every score is at least 0 and best starts at -1, so the first move always replaces it.
std::optional<TM3Move> ChooseAutoplayMove(TM3Game& game, platform::Random& rng)
{
    const std::vector<TM3Move> moves = game.GetAvailableMoves();
    if (moves.empty())
        return std::nullopt;
    double best = -1;
    std::vector<TM3Move> top;
    for (const TM3Move& m : moves) {
        const double v = AutoplayMoveValue(game, m);
        // A score counts as higher only above best + 1e-9. For example, 2.0 and 2.0 + 1e-12 tie,
        // while 2.0 and 2.1 do not.
        if (v > best + 1e-9) {
            best = v;
            top.assign(1, m);
        } else if (v > best - 1e-9) {
            top.push_back(m);
        }
    }
    return top[static_cast<size_t>(rng.Int(0, static_cast<int>(top.size()) - 1))];
}

namespace {

// The cells a tool aimed at t would clear (the book reaches t itself even
// without a chip); none when the tool cannot be aimed there.
std::vector<TM3Tile*> ToolReach(TM3Game& g, int tool, TM3Tile* t)
{
    // The tool number is the power-up's index in TMainGame::PowerUp. Indices 3 and 4 take no cell
    // and are valued in ChooseAutoplayTool, so they, like any other unlisted index, fall to
    // default and reach nothing.
    std::vector<TM3Tile*> out;
    if (!t || !t->td[0])
        return out;
    switch (tool) {
    // Tool 0 reaches only t itself, tool 1 the cells GetBoxTiles gives around t with radius 1, and
    // tool 2 every chip in t's row. All three need a chip on t.
    case 0:
        if (t->chip)
            out.push_back(t);
        break;
    case 1:
        if (t->chip)
            out = g.GetBoxTiles(t->r, t->c, 1);
        break;
    case 2:
        if (t->chip)
            for (int c = 0; c < g.level->cols; ++c)
                if (TM3Tile* x = g.GetTileRC(t->r, c); x && x->chip)
                    out.push_back(x);
        break;
    case 5:
        for (int dr = -3; dr <= 3; ++dr)
            for (int dc = -3; dc <= 3; ++dc) {
                // Tool 5 covers the 7 x 7 square around t without the two corners (-3, -3) and (3,
                // 3), so at most 47 cells.
                if ((dr == -3 && dc == -3) || (dr == 3 && dc == 3))
                    continue;
                TM3Tile* x = g.GetTileRC(t->r + dr, t->c + dc);
                if (x && x->td[0] && (x->chip || x == t))
                    out.push_back(x);
            }
        break;
    default:
        break;
    }
    return out;
}

// Coin cells that ordinary matches can no longer clear.
std::vector<std::pair<int, int>> StuckCoinCells(TM3Game& g)
{
    // The stuck coin layers become (row, column) pairs, which ChooseAutoplayTool searches by
    // value.
    std::vector<std::pair<int, int>> out;
    for (const match3::TCoinReach& c : match3::UnreachableCoinLayers(g))
        out.emplace_back(c.r, c.c);
    return out;
}

// Gives 0 when there are no moves, so a board without moves looks like one whose moves clear
// nothing.
double BestMoveValue(TM3Game& g)
{
    double best = 0;
    for (const TM3Move& m : g.GetAvailableMoves())
        best = std::max(best, AutoplayMoveValue(g, m));
    return best;
}

} // namespace

// Values each power-up that is activated, full and no longer lighting up, and returns the highest,
// or nullopt when none is worth more than 0. Ties within 1e-9 keep the one offered first. The bomb
// scores 3, and the crystal scores 60 when the best swap is worth under 2, otherwise 1. A cell
// tool scores its reach's CellValue plus 50 for each stuck cell with layers left. For example, a
// one-layer stuck coin gives 2 + 50 = 52, which still loses to the crystal's 60.
std::optional<TToolUse> ChooseAutoplayTool(level::TMainGame& screen, const std::vector<std::pair<int, int>>& stuck)
{
    TM3Game& g = *screen.Game;
    if (!g.level)
        return std::nullopt;
    const auto isStuck = [&](const TM3Tile* t) {
        return std::find(stuck.begin(), stuck.end(), std::pair{t->r, t->c}) != stuck.end();
    };
    // The total of layers left on the board. At 0, the bomb and the crystal are offered at value
    // 0, and offer rejects those.
    double coins = 0;
    for (auto& row : g.level->tile)
        for (auto& t : row)
            if (t->td[0])
                coins += Layers(t.get());
    std::optional<TToolUse> best;
    const auto offer = [&](const TToolUse& use) {
        if (use.value > 0 && (!best || use.value > best->value + 1e-9))
            best = use;
    };
    for (int i = 0; i < level::TMainGame::kPowerUps; ++i) {
        const auto& p = screen.PowerUp[static_cast<size_t>(i)];
        // A person clicks a power-up once it has lit up.
        if (!p || !p->isActivated || !p->isFull() || p->isLightingUp())
            continue;
        if (i == 3) {
            // Five bombs at random: worth it while coins are left.
            offer({i, -1, -1, coins > 0 ? 3.0 : 0.0});
            continue;
        }
        if (i == 4) {
            // The crystal: first of all when no move clears anything, else
            // after every tool that clears something.
            offer({i, -1, -1, coins <= 0 ? 0.0 : BestMoveValue(g) < 2 ? 60.0 : 1.0});
            continue;
        }
        // A cell tool is tried on every cell of the board, and each reach worth at least 2 is
        // offered.
        for (auto& row : g.level->tile)
            for (auto& t : row) {
                double v = 0;
                for (TM3Tile* x : ToolReach(g, i, t.get()))
                    v += CellValue(x) + (isStuck(x) && Layers(x) > 0 ? 50.0 : 0.0);
                // Only a tool that clears some coin is worth its charge.
                if (v >= 2)
                    offer({i, t->r, t->c, v});
            }
    }
    return best;
}

// Builds six steps: move to a, press at a, move to the points 1/3 and 2/3 of the way, move to b,
// then release at b. Button 1 presses, -1 releases, and 0 only moves. StepHand plays one step per
// frame.
std::vector<TDragStep> DragSteps(float ax, float ay, float bx, float by)
{
    std::vector<TDragStep> s;
    s.push_back({ax, ay, 0});
    s.push_back({ax, ay, 1});
    for (int i = 1; i <= 3; ++i) {
        const float f = static_cast<float>(i) / 3.0f;
        s.push_back({ax + (bx - ax) * f, ay + (by - ay) * f, 0});
    }
    s.push_back({bx, by, -1});
    return s;
}

// ---- TAutoplay ----

TAutoplay::TAutoplay(const CmdOptions& options) : options_(options)
{
    // Both seeds come from the options alone, so runs with the same options start the player's
    // random draws from the same state.
    rng_.Seed(options.seed ? *options.seed ^ 0x5eedu : 7u);
}

TAutoplay::~TAutoplay()
{
    // The afterLoading hook captures this, so it is cleared here and does not outlive the object.
    GetLoadingHooks().afterLoading = nullptr;
}

// Must run once, after the options are set. Each frame hook it replaces that already had a
// function is wrapped, and the earlier function is still called.
void TAutoplay::Install()
{
    if (options_.level) {
        // Loading may finish more than once, but started_ limits StartLevel to the first time. The
        // hook always returns true.
        GetLoadingHooks().afterLoading = [this] {
            if (!started_) {
                started_ = true;
                StartLevel();
            }
            return true;
        };
    }
    if (RoadMode()) {
        if (auto game = Program().MainGame) {
            game->OnLevelEnd = [this](bool won) { RoadLevelEnded(won); };
            if (options_.headless)
                game->Game->quiet = true;
        }
    }
    auto& hooks = Control::GetHooks();
    auto prevBegin = hooks.beginFrame;
    hooks.beginFrame = [this, prevBegin] {
        // Closes the previous measured frame's allocation count first, so nothing in the new
        // frame's hooks is added to it.
        CloseAllocationFrame();
        if (prevBegin)
            prevBegin();
        BeginFrame();
    };
    if (options_.bench || !options_.autoplayShots.empty()) {
        // The frame ends when it has been presented: measured before anything
        // else the end of a frame does (screenshots of the input script).
        auto prevEnd = hooks.endFrame;
        hooks.endFrame = [this, prevEnd] {
            // Runs before the earlier end hook, and whatever that hook allocates is added to
            // harnessAllocs_, so it is left out of the frame's count.
            AfterFlip();
            const uint64_t before = AllocationsSoFar();
            if (prevEnd)
                prevEnd();
            harnessAllocs_ += AllocationsSoFar() - before;
        };
    }
    if (options_.bench) {
        hooks.afterUpdate = [this] { AfterUpdate(); };
        hooks.beforeFlip = [this] { BeforeFlip(); };
        // Frames follow as fast as they can: neither the 60-per-second limit
        // nor the display's refresh holds them back.
        platform::SetFrameLimit(0);
        platform::SetVSync(false);
    }
}

// Loads the level chosen by the options straight onto the game screen. Setup is timed unless the
// game is relaxed. The background option counts from 1 and setup.background from 0, so option 1
// becomes 0. If the load fails, a run that exits on level end logs the error, sets status 1 and
// quits; otherwise the game screen leaves with its error.
bool TAutoplay::StartLevel()
{
    auto game = Program().MainGame;
    if (!game)
        return false;
    level::TLevelSetup setup;
    setup.stage = options_.level->first;
    setup.level = options_.level->second;
    setup.timed = options_.relaxed ? 0 : 1;
    if (options_.background)
        setup.background = *options_.background - 1;
    game->PreviousScreen = Control::GetScreenByName("MainMenu");
    game->OnLevelEnd = [this](bool won) { LevelEnded(won); };
    if (options_.headless)
        game->Game->quiet = true;
    if (!game->LoadLevel(setup)) {
        if (options_.exitOnLevelEnd) {
            platform::Log(game->error);
            exitStatus_ = 1;
            Control::Quit();
            return false;
        }
        game->LeaveWithError();
        return false;
    }
    GoToScreen(game);
    return true;
}

// Reports only when the run exits on level end and no status has been set yet, so a second end is
// ignored. The exit status is 0 for a win and 3 for a loss.
void TAutoplay::LevelEnded(bool won)
{
    auto game = Program().MainGame;
    if (!options_.exitOnLevelEnd || !game || !game->Level || exitStatus_)
        return;
    const std::string line = "level " + std::to_string(game->Setup.stage) + "-" + std::to_string(game->Setup.level) +
                             (won ? " won" : " lost") + " in " + std::to_string(game->Level->Seconds) + " s, " +
                             std::to_string(game->Moves) + " moves, score " + std::to_string(game->Level->Score) +
                             ", paid " + std::to_string(game->Paid) + ", coins " + std::to_string(game->Level->Cash);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    exitStatus_ = won ? 0 : 3;
    Control::Quit();
}

// frame_ is increased before the test, so killAtFrame 1 kills during the first frame. The campaign
// watch runs before the player acts.
void TAutoplay::BeginFrame()
{
    // The kill tests' sudden death: no save, no clean-up, as a power cut.
    if (++frame_ == options_.killAtFrame)
        platform::KillProcessNow();
    if (options_.campaign)
        WatchProgress();
    if (RoadMode())
        DriveRoad();
    else if (options_.autoplay)
        Play();
    // The player's own thinking is not part of the game's frame.
    if (options_.bench) {
        // The bench frame starts after the player's step, and allocStart_ and harnessAllocs_ are
        // reset here for the frame.
        frameStartNs_ = NowNs();
        allocStart_ = AllocationsSoFar();
        harnessAllocs_ = 0;
    }
}

// allocPending_ is set only by AfterFlip for a measured frame. The count runs from BeginFrame's
// stamp to the start of the next beginFrame hook, minus the harness's own allocations. For
// example, with 1000 at the start, 1040 now and 15 from the harness, the frame records 25.
void TAutoplay::CloseAllocationFrame()
{
    if (!allocPending_)
        return;
    allocPending_ = false;
    allocations_.push_back(static_cast<double>(AllocationsSoFar() - allocStart_ - harnessAllocs_));
}

// Returns true while a drag is in progress, which tells every caller to decide nothing new this
// frame. The wide-layout offset applies only to x.
bool TAutoplay::StepHand()
{
    if (dragAt_ >= drag_.size())
        return false;
    // Scripts and drags are in design-area units; the wide layout puts the
    // design area 171 units into the virtual screen.
    const float wide = Control::WideLayout() ? 171.0f : 0.0f;
    const TDragStep& s = drag_[dragAt_++];
    platform::InjectMouseMove(s.x + wide, s.y);
    if (s.button != 0)
        platform::InjectMouseButton(platform::kMouseLeft, s.button > 0);
    return true;
}

// Acts only on the game screen with a level loaded. ShootMoments runs before the drag check, so a
// moment is caught even during a drag. Any state other than normal, or any pop-up, marks the board
// as unseen again.
void TAutoplay::Play()
{
    auto game = Program().MainGame;
    if (!game || Control::CurrScreen() != game || !game->Level)
        return;
    ShootMoments(*game);
    if (StepHand())
        return;
    match3::TM3Game& g = *game->Game;
    const int64_t now = g.Now();
    if (game->State != level::STATE_NORMAL || !game->ShowedPopUps.empty()) {
        boardSeen_ = false;
        return;
    }
    // Playing the whole game, a person looks at a new board (and the tip
    // that may come with it) before the first move.
    if (!boardSeen_) {
        boardSeen_ = true;
        // Only a road run without an input script waits 600 on the game clock before its first
        // move on a board.
        if (RoadMode() && options_.inputScript.empty())
            nextMoveTime_ = std::max(nextMoveTime_, now + 600);
    }
    // While a chosen tool awaits its cell click, PlayTool alone acts, whatever the mode.
    if (tool_) {
        PlayTool(*game);
        return;
    }
    if (game->Mode != level::MODE_NORMAL)
        return;
    // No move is made while the board is settling, chips are moving, or the pause since the last
    // move lasts.
    if (!g.isSettled() || g.ChipsAreMoving || now < nextMoveTime_)
        return;
    // Tools come before swaps whenever one is worth using.
    if (PlayTool(*game))
        return;
    const auto move = ChooseAutoplayMove(g, rng_);
    if (!move)
        return;
    TM3Tile* a = g.GetTileRC(move->r1, move->c1);
    TM3Tile* b = g.GetTileRC(move->r2, move->c2);
    // Updates the tiles' drawn positions, because the drag is made in screen coordinates.
    a->CountDrawPosition();
    b->CountDrawPosition();
    drag_ = DragSteps(a->ActDrawX, a->actDrawY, b->ActDrawX, b->actDrawY);
    dragAt_ = 0;
    // A short pause after this move, as a hand would make.
    nextMoveTime_ = now + 350;
    // Calls itself once, so the new drag's first step is injected this frame. In that second call
    // StepHand returns true, so it ends there.
    Play();
}

void TAutoplay::ShootMoments(level::TMainGame& screen)
{
    // Only one shot can be pending at a time. Each moment's name is shot at most once per run.
    if (options_.autoplayShots.empty() || !pendingShot_.empty())
        return;
    const auto once = [&](const std::string& name, bool now) {
        if (!now || std::find(momentsShot_.begin(), momentsShot_.end(), name) != momentsShot_.end())
            return false;
        momentsShot_.push_back(name);
        return Shoot(name + ".png");
    };
    const auto& fly = screen.FlyObjects;
    // Counts the flying objects of type T whose progress Per lies in [from, 0.9). The null pointer
    // argument carries only the type.
    const auto started = [&](auto* sample, float from, size_t n) {
        using T = std::remove_pointer_t<decltype(sample)>;
        size_t k = 0;
        for (const auto& f : fly.items)
            if (dynamic_cast<const T*>(f.get()) && f->Per >= from && f->Per < 0.9f)
                ++k;
        return k >= n;
    };
    bool lighting = false;
    for (const auto& p : screen.PowerUp)
        lighting = lighting || (p && p->isLightingUp() && p->ActivePer >= 0.45f);
    // The || chain stops at the first moment that is shot, so at most one shot is requested per
    // frame.
    once("chips-to-panel", started(static_cast<level::TFlyCollectChip*>(nullptr), 0.3f, 3)) ||
        once("coins-to-counter", started(static_cast<level::TFlyingCash*>(nullptr), 0.35f, 3)) ||
        once("power-up-lit", lighting) ||
        once("hammer-strike", screen.Mode == level::MODE_HAMMER_STRIKE && screen.HammerPer >= 0.6f) ||
        once("shield-bombs", started(static_cast<level::TFlyBomb*>(nullptr), 0.3f, 3)) ||
        once("reshuffle-swirl", started(static_cast<level::TFlyOutAndFlyInChip*>(nullptr), 0.3f, 20));
}

// Works in two phases. The first call picks a tool and clicks its power-up; a tool with a target
// cell is then remembered in tool_. Later calls wait for screen.Mode to equal the power-up index +
// 1, then click the cell with move, move, press, release. Returns true while a tool is in hand or
// was just clicked, which keeps Play from swapping.
bool TAutoplay::PlayTool(level::TMainGame& screen)
{
    match3::TM3Game& g = *screen.Game;
    const int64_t now = g.Now();
    if (tool_) {
        // The power-up was clicked: once its tool is in hand, point at the
        // cell and click.
        if (screen.Mode == tool_->powerUp + 1) {
            TM3Tile* t = g.GetTileRC(tool_->r, tool_->c);
            tool_.reset();
            if (!t)
                return false;
            t->CountDrawPosition();
            const float x = t->ActDrawX, y = t->actDrawY;
            drag_ = {{x, y, 0}, {x, y, 0}, {x, y, 1}, {x, y, -1}};
            dragAt_ = 0;
            nextMoveTime_ = now + 350;
            return true;
        }
        // After 60 frames without the expected mode, the wait is given up.
        if (frame_ - toolAskedFrame_ > 60)
            tool_.reset(); // the click did not take
        return true;
    }
    const auto use = ChooseAutoplayTool(screen, StuckCoinCells(g));
    if (!use || !ClickWidget(screen.PowerUp[static_cast<size_t>(use->powerUp)].get()))
        return false;
    platform::Log("> autoplay takes power-up " + std::to_string(use->powerUp) +
                      (use->r >= 0 ? " for cell (" + std::to_string(use->r) + ", " + std::to_string(use->c) + ")"
                                   : std::string()));
    // The bomb and the crystal have r = -1, so their use ends with the power-up click.
    if (use->r >= 0) {
        tool_ = use;
        toolAskedFrame_ = frame_;
    }
    nextMoveTime_ = now + 350;
    return true;
}

// ---- The game from the main menu ----

bool TAutoplay::ClickWidget(const gui::TUIObject* w)
{
    // Queues a click at the widget's centre, found from its position less its handle plus half its
    // size. A widget that is missing, inactive, unclickable or moving gets nothing queued and
    // false.
    if (!w || !w->isActivated || !w->isAvailableForClicking || w->isMoving())
        return false;
    const float cx = w->x - static_cast<float>(w->HandleX) + static_cast<float>(w->w) / 2.0f;
    const float cy = w->y - static_cast<float>(w->HandleY) + static_cast<float>(w->h) / 2.0f;
    drag_ = {{cx, cy, 0}, {cx, cy, 1}, {cx, cy, -1}};
    dragAt_ = 0;
    return true;
}

// Counts every end, and adds coins only on a win. A lost final level quits here. A won final level
// waits for DriveMap, whose LevelsDone check comes after the summary has been clicked through.
void TAutoplay::RoadLevelEnded(bool won)
{
    auto game = Program().MainGame;
    if (!game || !game->Level)
        return;
    ++levelsEnded_;
    lastLevelWon_ = won;
    if (won) {
        ++levelsWon_;
        coinsWon_ += game->Level->Cash;
    } else {
        ++levelsLost_;
    }
    std::printf("> level end in player frame %lld\n", static_cast<long long>(frame_));
    std::printf("level %d-%d %s in %d s, %d moves, score %d, paid %d, coins %d\n", game->Setup.stage, game->Setup.level,
                won ? "won" : "lost", game->Level->Seconds, game->Moves, game->Level->Score, game->Paid,
                game->Level->Cash);
    std::fflush(stdout);
    // A lost last level ends the run at once; a won one once the summary has
    // paid it into the profile (below).
    if (!won && options_.autoplayLevels && levelsEnded_ >= *options_.autoplayLevels)
        Control::Quit();
}

// Works in order: finish the current drag, wait out screen transitions, shoot story screens, then
// on the bare board read a tip or play. After that come pop-ups by type, then the screens without
// pop-ups. A successful click waits 600 ms on AppClock before the next one.
void TAutoplay::DriveRoad()
{
    if (StepHand())
        return;
    const auto screen = Control::CurrScreen();
    if (!screen || (Crosser() && Crosser()->Running()))
        return;
    const int64_t now = AppClock();
    app::TPopUp* top = screen->ShowedPopUps.empty() ? nullptr : screen->ShowedPopUps.back().get();
    // The story's slideshows play on their own; a picture of each.
    if (auto* show = dynamic_cast<story::TStory*>(screen.get())) {
        ShootStory(*show);
        return;
    }
    if (!top && screen == Program().MainGame) {
        if (ReadTip(now))
            return;
        Play();
        return;
    }
    // With an input script the script presses every button; the built-in
    // player only makes the moves of the levels.
    if (!options_.inputScript.empty())
        return;
    // A hand takes a moment to find the next button.
    if (now < nextClickTime_)
        return;
    bool clicked = false;
    // The summary's OK is clicked only in state 1.
    if (auto* summary = dynamic_cast<level::TSummary*>(top)) {
        clicked = summary->state == 1 && ClickWidget(summary->ButtonOk.get());
    } else if (auto* lose = dynamic_cast<level::TLosePopUp*>(top)) {
        clicked = ClickWidget(lose->ButtonReplay.get());
    } else if (auto* mode = dynamic_cast<level::TPickMode*>(top)) {
        clicked = ClickWidget(options_.relaxed ? mode->ButtonRelaxed.get() : mode->ButtonTImed.get());
    } else if (auto* ask = dynamic_cast<progress::TYesOrNo*>(top)) {
        clicked = ClickWidget(ask->ButtonOk.get());
    } else if (auto* name = dynamic_cast<progress::TEnterName*>(top)) {
        // Types the name on one pass and clicks OK on a later pass, once Enter is no longer empty.
        if (name->Enter.empty()) {
            for (char c : std::string("Player"))
                platform::InjectChar(c);
            nextClickTime_ = now + 500;
            return;
        }
        clicked = ClickWidget(name->ButtonOk.get());
    } else if (auto* dialogs = dynamic_cast<story::TDialogsPopUp*>(top)) {
        if (DriveDialog(*dialogs)) {
            // A person reads the balloon before clicking on.
            nextClickTime_ = now + 1500;
            return;
        }
    } else if (auto* war = dynamic_cast<story::TWarStory*>(top)) {
        // The story tells itself; a picture once a caption is fully shown.
        if (!warStoryShot_ && war->Fade >= 1 && war->TextA >= 1 && Shoot("war-story.png"))
            warStoryShot_ = true;
    } else if (!top) {
        // On the main menu a finished campaign ends the run; otherwise Play is clicked.
        if (auto* menu = dynamic_cast<menus::TMainMenu*>(screen.get())) {
            // The campaign ends back at the menu once the game is finished.
            if (options_.campaign && (creditsOfGameEnd_ || ProfileFinished())) {
                FinishCampaign();
                return;
            }
            clicked = ClickWidget(menu->ButtonPlay.get());
        }
        else if (auto* map = dynamic_cast<citymap::TMapScreen*>(screen.get()))
            clicked = DriveMap(*map);
        else if (auto* credits = dynamic_cast<menus::TCredits*>(screen.get()); credits && credits->y < 0) {
            // Once the names have scrolled by, a click goes back to the menu.
            std::printf("> credits over in player frame %lld%s\n", static_cast<long long>(frame_),
                        credits->WasTheGameEnd ? ", the game finished" : "");
            // Stays true once any credits have marked the end of the game.
            creditsOfGameEnd_ = creditsOfGameEnd_ || credits->WasTheGameEnd;
            std::fflush(stdout);
            drag_ = {{512, 400, 0}, {512, 400, 1}, {512, 400, -1}};
            dragAt_ = 0;
            clicked = true;
        }
    }
    if (clicked)
        nextClickTime_ = now + 600;
}

// A tutorial tip on the board: a person reads it before the next move (whose
// click sends it away); a picture of the first one.
bool TAutoplay::ReadTip(int64_t now)
{
    // Returns true to hold back the next move. That happens while a tip fades in with a rising
    // alpha, and for 1500 ms on AppClock after a new tip is first fully shown. Tips are told apart
    // by pointer, so the same tip is read only once.
    const tutorial::TTutorialPopUp* popUp = tutorial::TutorialPopUp();
    const tutorial::TTip* tip = popUp ? popUp->CurrTip : nullptr;
    if (!tip || tip->isHiding)
        return false;
    // Nothing is done while it fades in (a tip that never shows holds nothing back).
    if (tip->Alpha < 1)
        return tip->dAlpha > 0;
    if (tip != readingTip_) {
        readingTip_ = tip;
        tipReadUntil_ = now + 1500;
        std::printf("> tutorial tip %d read in player frame %lld\n", tip->id, static_cast<long long>(frame_));
        std::fflush(stdout);
        if (!tipShot_ && Shoot("tutorial-tip.png"))
            tipShot_ = true;
    }
    return now < tipReadUntil_;
}

// The intro's second scene halfway through its pan, and the outro's last
// scene once it is fully shown.
void TAutoplay::ShootStory(story::TStory& show)
{
    // Nothing is shot while a scene or the whole show is fading.
    if (!show.CurrScene || show.Fade > 0 || show.GlobalFade > 0)
        return;
    const bool outro = dynamic_cast<story::TOutro*>(&show) != nullptr;
    if (!outro && !introShot_ && show.CurrScene->Number == 2 && show.CurrScene->Per >= 0.5f && Shoot("intro-scene.png"))
        introShot_ = true;
    if (outro && !outroShot_ && show.PlayingScenes.empty() && Shoot("outro-last-scene.png"))
        outroShot_ = true;
}

// A scene of the story: a click anywhere but on the skip button moves on
// when a balloon waits for it; chapter titles and slides need no click.
bool TAutoplay::DriveDialog(story::TDialogsPopUp& dialogs)
{
    // Returns true only when a click-on has been queued, which makes DriveRoad wait 1500 ms. A
    // change of dialog pointer or id counts one more dialog seen. The first time both characters
    // are shown and one is talking, the picture is taken instead of the click, so the click comes
    // on a later frame.
    story::TDialog* d = dialogs.CurrDialog;
    if (!d || !d->CurrPart || dialogs.YPer != 0)
        return false;
    if (d != lastDialog_ || d->id != lastDialogId_) {
        lastDialog_ = d;
        lastDialogId_ = d->id;
        ++dialogsSeen_;
    }
    if (d->CurrPart->IsChapterTitle()) {
        auto* title = static_cast<story::TNewChapterPart*>(d->CurrPart);
        if (!chapterTitleShot_ && title->Alpha >= 1 && Shoot("chapter-title.png"))
            chapterTitleShot_ = true;
        return false;
    }
    if (!dynamic_cast<story::TDialogWaitForClick*>(d->CurrPart))
        return false;
    if (!dialogSceneShot_ && dialogs.LeftChar && dialogs.RightChar && (dialogs.LeftTalk || dialogs.RightTalk) &&
        Shoot("dialog-scene.png")) {
        dialogSceneShot_ = true;
        return false;
    }
    std::printf("> dialog %d: click on in player frame %lld\n", d->id, static_cast<long long>(frame_));
    std::fflush(stdout);
    drag_ = {{512, 400, 0}, {512, 400, 1}, {512, 400, -1}};
    dragAt_ = 0;
    return true;
}

// The run is done only after the set number of level ends, with the last one won, because a lost
// level is replayed.
bool TAutoplay::LevelsDone() const
{
    return options_.autoplayLevels && levelsEnded_ >= *options_.autoplayLevels && lastLevelWon_;
}

// A fully shown buy window buys when the object is affordable and cancels otherwise. With the
// window closed and everything settled, the first shown, unlocked and affordable buy button is
// clicked. When none is left, the run quits if its levels are done. It stops with status 4 if the
// road is at its end with upgrades still unbought. Otherwise it clicks Play. Returns true only
// when a click was queued.
bool TAutoplay::DriveMap(citymap::TMapScreen& map)
{
    if (!map.Map || !map.BuyWindow)
        return false;
    // Cash is 0 when MapRoad has no Cash function.
    const int cash = citymap::MapRoad().Cash ? citymap::MapRoad().Cash() : 0;
    citymap::TMapBuyWindow& window = *map.BuyWindow;
    if (window.ShowPer == 1 && window.dShowPer == 1 && window.CurrMapObj) {
        if (!buyWindowShot_ && Shoot("buy-window.png")) {
            buyWindowShot_ = true;
            return false;
        }
        const bool affordable = window.CurrMapObj->Price <= cash;
        const bool clicked = ClickWidget(affordable ? window.BuyButton.get() : window.CancelButton.get());
        if (affordable && clicked) {
            std::printf("> buy in player frame %lld\n", static_cast<long long>(frame_));
            std::fflush(stdout);
            ++buys_;
            cashSpent_ += window.CurrMapObj->Price;
        }
        return clicked;
    }
    // A purchase a quarter of the way into its fade-in, when its glow is brightest.
    if (!glowShot_ && window.isClosed()) {
        for (citymap::TMapObject* o : map.Map->Objects) {
            if (o && !o->DrawObjects.empty() && o->DrawObjects.front()->isShowing() &&
                o->DrawObjects.front()->Alpha >= 0.25f && Shoot("purchase-glow.png")) {
                glowShot_ = true;
                return false;
            }
        }
    }
    // Wait for the window, the fades, the interface and the buttons to settle.
    if (!window.isClosed() || map.uiHidden || map.isSomethingBuildNow() || map.CheckTimeWait != 0 ||
        map.ThereWillBeDialog || map.PlayPanel->isMoving())
        return false;
    for (const citymap::TMapBuyButton& b : map.ButtonMap)
        if (b.MapObject && (b.p != b.dp || b.MovePer != b.dMovePer))
            return false;
    if (!firstMapShot_ && Shoot("map-first-visit.png")) {
        firstMapShot_ = true;
        return false;
    }
    for (const citymap::TMapBuyButton& b : map.ButtonMap) {
        if (!b.MapObject || !b.isShown() || map.isButtonLocked(b) || b.MapObject->Price > cash)
            continue;
        const float cx = b.x + citymap::TMapBuyButton::kW / 2.0f;
        const float cy = b.y + citymap::TMapBuyButton::kH / 2.0f;
        drag_ = {{cx, cy, 0}, {cx, cy, 1}, {cx, cy, -1}};
        dragAt_ = 0;
        return true;
    }
    // shotAfterLevel_ is updated even when Shoot fails, so each level count gets one try.
    if (shotAfterLevel_ != levelsEnded_) {
        shotAfterLevel_ = levelsEnded_;
        char name[64];
        std::snprintf(name, sizeof name, "map-after-level-%02d.png", levelsEnded_);
        if (Shoot(name))
            return false;
    }
    if (LevelsDone()) {
        Control::Quit();
        return false;
    }
    const bool atEnd = citymap::MapRoad().IsAtEnd && citymap::MapRoad().IsAtEnd();
    const bool done = citymap::MapRoad().AllUpgradesDone && citymap::MapRoad().AllUpgradesDone();
    if (atEnd && !done) {
        std::printf("the last level is won and the city is unfinished with %d cash: nothing left to play\n", cash);
        std::fflush(stdout);
        exitStatus_ = 4;
        Control::Quit();
        return false;
    }
    return ClickWidget(map.ButtonPlay.get());
}

void TAutoplay::AfterUpdate()
{
    // Marks the end of update; BeforeFlip's check needs it to be no earlier than the frame's
    // start.
    updateEndNs_ = NowNs();
}

// A frame is measured only if bench BeginFrame stamped it, update ended after that stamp, and the
// game screen is current. The draw statistics are pushed here, and any allocation from the pushes
// is counted as the harness's own.
void TAutoplay::BeforeFlip()
{
    drawEndNs_ = NowNs();
    // Only the frames of the level screen count: loading and transitions
    // measure something else.
    measuring_ = frameStartNs_ != 0 && updateEndNs_ >= frameStartNs_ && Program().MainGame &&
                 Control::CurrScreen() == Program().MainGame;
    // Every package has drawn its particles for this frame.
    MarkParticleFrame();
    if (measuring_) {
        const uint64_t before = AllocationsSoFar();
        const platform::FrameStats stats = platform::CurrentFrameStats();
        batches_.push_back(stats.batches);
        const double screen = double(platform::BackBufferWidth()) * double(platform::BackBufferHeight());
        screensFilled_.push_back(screen > 0 ? stats.pixels / screen : 0.0);
        particles_.push_back(ParticlesDrawnLastFrame());
        harnessAllocs_ += AllocationsSoFar() - before;
    }
}

// Returns false when no screenshot folder is set, so callers keep their flag unset. Otherwise the
// next frame is captured and AfterFlip saves it under this name.
bool TAutoplay::Shoot(const std::string& name)
{
    if (options_.autoplayShots.empty())
        return false;
    platform::CaptureNextFrame();
    pendingShot_ = options_.autoplayShots + "/" + name;
    return true;
}

void TAutoplay::AfterFlip()
{
    // A failed save is printed and the shot is dropped; its allocations count as the harness's.
    if (!pendingShot_.empty()) {
        const uint64_t before = AllocationsSoFar();
        if (!platform::SaveScreenshot(pendingShot_))
            std::printf("cannot write the screenshot %s\n", pendingShot_.c_str());
        pendingShot_.clear();
        harnessAllocs_ += AllocationsSoFar() - before;
    }
    if (!measuring_)
        return;
    // Timings are differences of the four stamps. For example, a start of 0, update end at 2 ms,
    // draw end at 5 ms and end at 6 ms give update 2, draw 3, present 1 and frame 6.
    measuring_ = false;
    allocPending_ = true;
    const int64_t end = NowNs();
    const uint64_t before = AllocationsSoFar();
    updateMs_.push_back(static_cast<double>(updateEndNs_ - frameStartNs_) / 1e6);
    drawMs_.push_back(static_cast<double>(drawEndNs_ - updateEndNs_) / 1e6);
    presentMs_.push_back(static_cast<double>(end - drawEndNs_) / 1e6);
    frameMs_.push_back(static_cast<double>(end - frameStartNs_) / 1e6);
    harnessAllocs_ += AllocationsSoFar() - before;
}

// Prints nothing without --bench. Frames per second over the run is frame count over total time;
// for example, 1000 frames in 4000 ms give 250. The steady half starts at size / 2, so of 5
// records the last 3 count.
void TAutoplay::PrintBench() const
{
    if (!options_.bench)
        return;
    // Batch counts are copied to doubles for Percentile.
    std::vector<double> b(batches_.begin(), batches_.end());
    double total = 0;
    for (double ms : frameMs_)
        total += ms;
    const double median = Percentile(frameMs_, 0.5);
    std::printf("bench: renderer %s, %zu frames of the level screen\n", platform::RendererName().c_str(),
                frameMs_.size());
    if (platform::IsHeadless())
        std::printf("bench: headless: frames that are not captured go through the null drawing backend, so draw "
                    "and present time the drawing logic without rasterising\n");
    std::printf("bench: whole frames, no 60-per-second limit and no vsync: update, draw, then the flush of the "
                "last batch and the present\n");
    std::printf("bench: update  median %.3f ms, p99 %.3f ms\n", Percentile(updateMs_, 0.5), Percentile(updateMs_, 0.99));
    std::printf("bench: draw    median %.3f ms, p99 %.3f ms\n", Percentile(drawMs_, 0.5), Percentile(drawMs_, 0.99));
    std::printf("bench: present median %.3f ms, p99 %.3f ms (flush and present)\n", Percentile(presentMs_, 0.5),
                Percentile(presentMs_, 0.99));
    std::printf("bench: frame   median %.3f ms, p99 %.3f ms\n", median, Percentile(frameMs_, 0.99));
    std::printf("bench: frames per second reachable: %.0f at the median frame, %.0f over the run\n",
                median > 0 ? 1000.0 / median : 0.0, total > 0 ? 1000.0 * double(frameMs_.size()) / total : 0.0);
    std::printf("bench: draw batches per frame median %.0f, max %.0f\n", Percentile(b, 0.5), Percentile(b, 1.0));
    std::printf("bench: pixels filled per frame median %.1f screens, max %.1f (every quad's area over the back "
                "buffer's)\n",
                Percentile(screensFilled_, 0.5), Percentile(screensFilled_, 1.0));
    std::printf("bench: particles per frame median %.0f, max %.0f\n", Percentile(particles_, 0.5),
                Percentile(particles_, 1.0));
    // Steady play: the second half of the level's frames, past the board's
    // fly-in and the first effects that fill the pools and lists.
    const std::vector<double> steady(allocations_.begin() + static_cast<std::ptrdiff_t>(allocations_.size() / 2),
                                     allocations_.end());
    std::printf("bench: allocations per frame median %.0f, p99 %.0f, max %.0f, steady-play median %.0f\n",
                Percentile(allocations_, 0.5), Percentile(allocations_, 0.99), Percentile(allocations_, 1.0),
                Percentile(steady, 0.5));
    std::printf("bench: allocations: calls of operator new from a frame's update to the next frame, the built-in "
                "player's thinking, the bench's own records and screenshots left out; steady play is the last half "
                "of the frames\n");
    std::printf("bench: peak resident memory %ld KiB\n", platform::PeakMemoryKiB());
    std::fflush(stdout);
}

// ---- The campaign ----

namespace {
// Two minutes of game time: no screen of the game needs that long without
// anything changing.
constexpr int64_t kStuckMs = 120000;
} // namespace

// Gives 0 without a screen. Each value is folded in as 8 bytes, low byte first, and add folds in
// both an object's identity and a number about it. Fades and shows are counted in quarters and
// credits every 20 units. Small animation steps therefore leave the fingerprint as it is, while a
// new scene, pop-up, move, buy, dialog or profile change alters it.
uint64_t TAutoplay::ProgressFingerprint() const
{
    const auto screen = Control::CurrScreen();
    if (!screen)
        return 0;
    // Every value mixed into one number (FNV-1a), so that no text is built
    // in each frame.
    uint64_t f = 1469598103934665603ull;
    const auto mix = [&f](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            f ^= (v >> (8 * i)) & 0xFF;
            f *= 1099511628211ull;
        }
    };
    const auto add = [&mix](const void* p, long long n) {
        mix(reinterpret_cast<uintptr_t>(p));
        mix(static_cast<uint64_t>(n));
    };
    mix(std::hash<std::string>{}(screen->Name));
    mix(Crosser() && Crosser()->Running() ? 1 : 2);
    for (const auto& p : screen->ShowedPopUps)
        add(p.get(), p ? p->isLocked : 0);
    add(nullptr, levelsEnded_ * 1000003LL + buys_ * 1009LL + dialogsSeen_);
    if (auto game = Program().MainGame; game && screen == game) {
        add(game->Level.get(), game->Moves * 16LL + game->State);
        add(nullptr, game->Mode);
        if (const tutorial::TTutorialPopUp* tips = tutorial::TutorialPopUp())
            add(tips->CurrTip, 0);
    }
    if (!screen->ShowedPopUps.empty()) {
        app::TPopUp* top = screen->ShowedPopUps.back().get();
        if (auto* dialogs = dynamic_cast<story::TDialogsPopUp*>(top)) {
            add(dialogs->CurrDialog, 0);
            add(dialogs->CurrDialog ? dialogs->CurrDialog->CurrPart : nullptr, 0);
        } else if (auto* war = dynamic_cast<story::TWarStory*>(top)) {
            add(war->CurrScene.get(), static_cast<long long>(war->NextText) * 100 + static_cast<int>(war->Fade * 4) * 10 +
                                          static_cast<int>(war->TextA * 4));
        }
    }
    if (auto* show = dynamic_cast<story::TStory*>(screen.get()))
        add(show->CurrScene.get(), static_cast<int>(show->Fade * 4));
    if (auto* credits = dynamic_cast<menus::TCredits*>(screen.get()))
        add(nullptr, static_cast<long long>(credits->y / 20));
    if (auto* map = dynamic_cast<citymap::TMapScreen*>(screen.get())) {
        add(map->BuyWindow ? map->BuyWindow->CurrMapObj : nullptr,
            map->BuyWindow ? static_cast<int>(map->BuyWindow->ShowPer * 4) : 0);
        add(nullptr, map->uiHidden * 2 + (map->isSomethingBuildNow() ? 1 : 0));
    }
    if (const progress::PProfile& p = progress::CurrProfile())
        add(p.get(), static_cast<long long>(p->BoughtUpgrades.size()) * 100000 + p->CountLevelId() * 10 +
                         (p->isAbleToContinue() ? 1 : 0));
    return f;
}

// Does nothing once an exit status is set. The first call starts the campaign clock and the
// progress timer, and any fingerprint change restarts the timer. After kStuckMs unchanged, the run
// prints where it stands, sets status 5 and quits.
void TAutoplay::WatchProgress()
{
    if (exitStatus_)
        return;
    const int64_t now = AppClock();
    if (campaignStartMs_ < 0)
        campaignStartMs_ = now;
    const uint64_t f = ProgressFingerprint();
    if (lastProgressAt_ < 0 || f != fingerprint_) {
        fingerprint_ = f;
        lastProgressAt_ = now;
        return;
    }
    if (now - lastProgressAt_ < kStuckMs)
        return;
    const auto screen = Control::CurrScreen();
    std::string where = screen ? "screen " + screen->Name : "no screen";
    if (screen && !screen->ShowedPopUps.empty() && screen->ShowedPopUps.back())
        where += ", pop-up " + screen->ShowedPopUps.back()->Name;
    std::printf("campaign: stuck on %s: nothing the player did changed anything for %lld s of game time "
                "(player frame %lld)\n",
                where.c_str(), static_cast<long long>((now - lastProgressAt_) / 1000), static_cast<long long>(frame_));
    std::fflush(stdout);
    exitStatus_ = 5;
    Control::Quit();
}

bool TAutoplay::ProfileFinished()
{
    const progress::PProfile& p = progress::CurrProfile();
    // Finished means at the end, with every upgrade bought and nothing to continue.
    return p && p->isAtEnd() && p->AllUpgradesDone() && !p->isAbleToContinue();
}

// Levels won count every level of the stages before the current one, plus CurrLevelId - 1 of the
// current stage, clamped to its length. For example, at stage 3 level 4 with stages of 10 levels,
// that is 10 + 10 + 3 = 23. Cash spent is the catalogue price of each bought upgrade found there,
// and cash earned is that plus the cash left.
void TAutoplay::FinishCampaign()
{
    if (exitStatus_)
        return;
    const progress::PProfile& p = progress::CurrProfile();
    if (!p)
        return;
    int won = 0, all = 0;
    for (int s = 1; s <= 5; ++s) {
        all += progress::StageLength(s);
        if (s < p->CurrStageID)
            won += progress::StageLength(s);
        else if (s == p->CurrStageID)
            won += std::clamp(p->CurrLevelId - 1, 0, progress::StageLength(s));
    }
    long long spent = 0;
    for (const progress::TProfBuildData& b : p->BoughtUpgrades)
        if (const citymap::TMapObject* o = citymap::MapCatalogue().Find(b.id))
            spent += o->Price;
    // A campaign start below 0, meaning no frame was watched, counts from 0.
    const long long gameSeconds = (AppClock() - std::max<int64_t>(campaignStartMs_, 0)) / 1000;
    std::printf("campaign: the game is finished: credits seen, back at the main menu in player frame %lld\n",
                static_cast<long long>(frame_));
    std::printf("campaign: this run: %d levels won, %d lost and replayed, %d objects bought, %d dialogs seen, "
                "%lld coins won, %lld cash spent, %lld s of game time, %lld frames\n",
                levelsWon_, levelsLost_, buys_, dialogsSeen_, static_cast<long long>(coinsWon_),
                static_cast<long long>(cashSpent_), gameSeconds, static_cast<long long>(frame_));
    std::printf("campaign: profile %s: %d of %d levels won, %zu of %d objects bought, cash earned %lld, spent %lld, "
                "left %d, score %d\n",
                p->Name.c_str(), won, all, p->BoughtUpgrades.size(), progress::TProfile::kAllUpgrades,
                spent + p->Cash, spent, p->Cash, p->Score);
    std::fflush(stdout);
    exitStatus_ = 0;
    Control::Quit();
}

} // namespace game
