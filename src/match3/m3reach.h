// Which coin cells ordinary play can still clear: for every cell carrying
// coins, how many more times a line match of three or more chips can crumble
// a layer there, and the cells whose layers outnumber that. Those cells need
// a power chip or one of the player's tools (hammer, potion, row lightning,
// bombs); the content check warns about them and the built-in player aims its
// tools at them.
//
// The analysis only reads the board as it stands (floors, overlays,
// obstacles, locks, creators and the chips in their cells), so it judges a
// level just loaded and a board in the middle of play alike. It owns nothing
// and changes nothing. Tested in tests/match3/test_m3_reach.cpp with board
// pictures.
//
// How a cell is judged:
//  - A layer crumbles when the cell's own chip is destroyed by a match, so
//    the clears left are at most the chips the cell will still hold. Swaps
//    only exchange chips between two full cells: an empty cell fills only by
//    a fall or from its creator.
//  - A cell takes part in a line only when some straight run of three cells
//    through it (in its row or its column) consists of cells that can hold a
//    chip some time: a floor, no obstacle that stays for good, and a chip now,
//    a creator or a way for chips to fall in. Otherwise: 0.
//  - Chips fall straight down, and diagonally when side falls are on, into
//    cells with a floor, no lock and no obstacle; they never fall out of an
//    obstacled cell. A cell that a creator can feed that way is unbounded.
//    Otherwise its clears are its own chip plus every chip now in a cell from
//    which falls lead to it.
//  - Obstacles are taken to go away unless they cannot: a chest goes when a
//    neighbour is matched, any other obstacle only when the cell's own chip is
//    matched, which needs a chip (now or from its creator) and no
//    non-matching obstacle in the stack.
// Every doubt is settled toward "reachable" (chips of the right kinds are
// assumed to line up, every neighbour of a chest to be matched some time), so
// a reported cell truly cannot be cleared without help, while a cell that is
// not reported may still be hard.
//
// Cost: one pass over the board, plus, for each coin cell that no creator
// feeds, a walk up the cells its chips could fall from (at most the cells
// above it). A few microseconds on the shipped boards: cheap enough to run on
// the live board every few frames.
#pragma once

#include <limits>
#include <vector>

namespace match3 {

class TM3Game;
class TM3Level;

// A reach that no number of matches exhausts: creators keep the cell fed.
constexpr int kReachUnbounded = std::numeric_limits<int>::max();

struct TCoinReach {
    int r = 0, c = 0;
    int layers = 0;    // coin layers left on the floor (crumbles along its younger chain)
    int overlay = 0;   // matches the overlay takes before the floor's coins (0: none)
    int reachable = 0; // line matches that can still crumble a layer here, or kReachUnbounded
    int Needed() const { return overlay + layers; }
    bool operator==(const TCoinReach&) const = default;
};

// Every cell carrying coins, row by row. sideFalls: chips slide diagonally
// (the engine setting isSideFallAvailable).
std::vector<TCoinReach> CoinReach(const TM3Level& level, bool sideFalls);

// The coin cells whose Needed() exceeds their reach, row by row: the cells
// that only power chips or tools can finish.
std::vector<TCoinReach> UnreachableCoinLayers(const TM3Level& level, bool sideFalls);

// The same for the controller's board now, with its side-fall setting: the
// live layers and chips during play. Nothing without a level, and nothing
// under the chain or group modes, which match other shapes than lines.
std::vector<TCoinReach> UnreachableCoinLayers(const TM3Game& game);

} // namespace match3
