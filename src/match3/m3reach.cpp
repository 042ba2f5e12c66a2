// Coin reach: what each cell can still receive, which cells can line up, and
// the clears left on every coin cell.
#include "match3/m3reach.h"

#include <algorithm>

#include "match3/m3game.h"

namespace match3 {

namespace {

constexpr int kChainGuard = 64; // kind and obstacle chains longer than this are taken as loops

// Crumbles left along a kind's younger chain (a loop is cut, as CoinsLeft
// cuts it; the content check reports the loop).
int Crumbles(const TM3TileData* k)
{
    int n = 0;
    for (; k && k->younger && n < kChainGuard; k = k->younger)
        ++n;
    return n;
}

// Matches an overlay takes before it is gone: each one moves it to its
// younger kind, the last one (a kind without younger) removes it.
int OverlayMatches(const TM3TileData* k)
{
    return k ? Crumbles(k) + 1 : 0;
}

// The cell's obstacles can never all go in ordinary play. A chest on top
// goes when a neighbour is matched; any other top obstacle goes only when the
// cell's own chip is destroyed in a line, which needs a chip (now, or from
// the cell's creator, which fills it even under an obstacle) and nothing in
// the stack that keeps the chip out of lines.
bool ObstaclesStay(const TM3Tile& t)
{
    if (t.obstacles.empty())
        return false;
    const bool ownChip = t.chip || t.isCreator;
    std::vector<const TM3Obstacle*> stack(t.obstacles.begin(), t.obstacles.end());
    for (int guard = 0; !stack.empty() && guard < kChainGuard; ++guard) {
        const TM3Obstacle* top = stack.back();
        const bool chestTop = top && top->Typ == kObstacleChest;
        const bool nonMatch = std::any_of(stack.begin(), stack.end(), [](const TM3Obstacle* o) { return o && o->isNonMatch; });
        if (!chestTop && !(ownChip && !nonMatch))
            return true;
        if (top && top->LowerObstacle)
            stack.back() = top->LowerObstacle;
        else
            stack.pop_back();
    }
    return false; // emptied, or a loop of lower obstacles: left to the check of the kinds
}

// A chip that will still crumble its cell's layer: any chip but one whose
// destruction already did.
bool LiveChip(const TM3Tile& t)
{
    return t.chip && t.chip->state != kChipDestroy;
}

struct CellState {
    bool floor = false;
    bool stays = false;   // obstacles that never go
    bool target = false;  // a chip can fall in (some time)
    bool release = false; // a chip can fall out (some time)
    bool fed = false;     // a creator keeps it supplied
    bool holds = false;   // it holds a chip some time
};

class Reach {
public:
    Reach(const TM3Level& level, bool sideFalls) : level_(level), sideFalls_(sideFalls)
    {
        cells_.resize(static_cast<size_t>(level.rows * level.cols));
        // Falls run downward only, so one pass from the top row settles what
        // each cell receives from the row above.
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.cols; ++c) {
                const TM3Tile* t = level.GetTileByPosition(r, c);
                CellState& s = At(r, c);
                if (!t || !t->td[0])
                    continue;
                s.floor = true;
                s.stays = ObstaclesStay(*t);
                s.target = !s.stays && !t->locked;
                s.release = !s.stays;
                s.fed = t->isCreator != 0;
                s.holds = t->chip || t->isCreator;
                if (!s.target)
                    continue;
                ForEachSource(r, c, [&](const CellState& above) {
                    s.fed = s.fed || above.fed;
                    s.holds = s.holds || above.holds;
                });
            }
    }

    TCoinReach Judge(const TM3Tile& t) const
    {
        TCoinReach out;
        out.r = t.r;
        out.c = t.c;
        out.layers = Crumbles(t.td[0].get());
        out.overlay = OverlayMatches(t.td[1].get());
        if (!Lines(t.r, t.c))
            out.reachable = 0;
        else if (At(t.r, t.c).fed)
            out.reachable = kReachUnbounded;
        else
            out.reachable = (LiveChip(t) ? 1 : 0) + ChipsAbove(t.r, t.c);
        return out;
    }

private:
    CellState& At(int r, int c) { return cells_[static_cast<size_t>(r * level_.cols + c)]; }
    const CellState& At(int r, int c) const { return cells_[static_cast<size_t>(r * level_.cols + c)]; }
    bool Inside(int r, int c) const { return r >= 0 && c >= 0 && r < level_.rows && c < level_.cols; }

    // Calls f for every cell a chip can fall from into (r, c): straight
    // above, and the two above at the sides when chips slide.
    template <class F>
    void ForEachSource(int r, int c, F f) const
    {
        for (int dc : {0, -1, 1}) {
            if (dc != 0 && !sideFalls_)
                break;
            if (Inside(r - 1, c + dc) && At(r - 1, c + dc).release)
                f(At(r - 1, c + dc));
        }
    }

    bool CanLineUp(int r, int c) const
    {
        if (!Inside(r, c))
            return false;
        const CellState& s = At(r, c);
        return s.floor && !s.stays && s.holds;
    }

    // Some run of three cells through (r, c), in its row or its column, that
    // can all line up.
    bool Lines(int r, int c) const
    {
        for (int start = -2; start <= 0; ++start) {
            bool row = true, column = true;
            for (int k = start; k < start + 3; ++k) {
                row = row && CanLineUp(r, c + k);
                column = column && CanLineUp(r + k, c);
            }
            if (row || column)
                return true;
        }
        return false;
    }

    // The chips now in cells from which falls lead to (r, c): each can arrive
    // once at most, since chips only fall downward.
    int ChipsAbove(int r, int c) const
    {
        if (!At(r, c).target)
            return 0;
        std::vector<bool> seen(cells_.size(), false);
        std::vector<std::pair<int, int>> todo{{r, c}};
        int chips = 0;
        while (!todo.empty()) {
            const auto [qr, qc] = todo.back();
            todo.pop_back();
            for (int dc : {0, -1, 1}) {
                if (dc != 0 && !sideFalls_)
                    break;
                const int pr = qr - 1, pc = qc + dc;
                if (!Inside(pr, pc) || !At(pr, pc).release || seen[static_cast<size_t>(pr * level_.cols + pc)])
                    continue;
                seen[static_cast<size_t>(pr * level_.cols + pc)] = true;
                const TM3Tile* p = level_.GetTileByPosition(pr, pc);
                if (p && LiveChip(*p))
                    ++chips;
                if (At(pr, pc).target)
                    todo.emplace_back(pr, pc);
            }
        }
        return chips;
    }

    const TM3Level& level_;
    bool sideFalls_;
    std::vector<CellState> cells_;
};

} // namespace

std::vector<TCoinReach> CoinReach(const TM3Level& level, bool sideFalls)
{
    std::vector<TCoinReach> out;
    const Reach reach(level, sideFalls);
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const TM3Tile* t = level.GetTileByPosition(r, c);
            if (t && t->td[0] && Crumbles(t->td[0].get()) > 0)
                out.push_back(reach.Judge(*t));
        }
    return out;
}

std::vector<TCoinReach> UnreachableCoinLayers(const TM3Level& level, bool sideFalls)
{
    std::vector<TCoinReach> out = CoinReach(level, sideFalls);
    out.erase(std::remove_if(out.begin(), out.end(), [](const TCoinReach& x) { return x.Needed() <= x.reachable; }),
              out.end());
    return out;
}

std::vector<TCoinReach> UnreachableCoinLayers(const TM3Game& game)
{
    if (!game.level || game.MatchType != 0)
        return {};
    return UnreachableCoinLayers(*game.level, game.isSideFallAvailable != 0);
}

} // namespace match3
