// Coin reach: how often line matches can still crumble each coin cell, judged
// on board pictures as loaded and on a board in the middle of play.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "m3_support.h"
#include "match3/m3reach.h"

using namespace match3;
using m3test::Board;

namespace match3 {
// Readable failures: "(r, c) layers+overlay/reachable".
void PrintTo(const TCoinReach& x, std::ostream* os)
{
    *os << "(" << x.r << ", " << x.c << ") " << x.layers << "+" << x.overlay << "/"
        << (x.reachable == kReachUnbounded ? std::string("any") : std::to_string(x.reachable));
}
} // namespace match3

namespace {

std::optional<TCoinReach> ReachAt(const std::vector<TCoinReach>& all, int r, int c)
{
    for (const TCoinReach& x : all)
        if (x.r == r && x.c == c)
            return x;
    return std::nullopt;
}

constexpr int kAny = kReachUnbounded;

} // namespace

class CoinReachTest : public Board {};

// Each board has one coin cell of interest; the fixture obstacles are 1 a
// chain, 3 a chest, 4 an obstacle that keeps its chip out of lines and never
// goes.
TEST_F(CoinReachTest, EachCellIsJudgedByLinesFallsAndObstacles)
{
    struct Case {
        const char* what;
        bool sideFalls;
        const char* picture;
        int r, c;
        int layers, overlay, reachable;
    } cases[] = {
        {"holes on four sides: no line through the cell", true,
         "1^ 2^ 3^ 4^ 5^\n"
         "2  3  #  5  6\n"
         "3  #  4$1 # 1\n"
         "4  5  #  1  2",
         2, 2, 1, 0, 0},
        {"under holes, no side falls: only the chip it holds", false,
         "1^ 2^ #   4^ 5^\n"
         "2  3  #   5  6\n"
         "3  4  5$2 6  1\n"
         "4  5  6   1  2",
         2, 2, 2, 0, 1},
        {"under holes, side falls on: the columns beside refill it", true,
         "1^ 2^ #   4^ 5^\n"
         "2  3  #   5  6\n"
         "3  4  5$2 6  1\n"
         "4  5  6   1  2",
         2, 2, 2, 0, kAny},
        {"no creator: each chip above can come down once", false,
         "#  1    #\n"
         "#  2    #\n"
         "3  4$3  5\n"
         "1  5    6",
         2, 1, 3, 0, 3},
        {"empty, nothing can fall in: it never holds a chip to line up", false,
         "1^ #    3^\n"
         "2  #    4\n"
         "3  .$1  5\n"
         "4  6    1",
         2, 1, 1, 0, 0},
        {"empty cells beside that nothing fills: no line", false,
         "1^ #  #    #  5^\n"
         "2  #  #    #  4\n"
         "3  .  4$1  .  5\n"
         "4  #  #    #  1",
         2, 2, 1, 0, 0},
        {"empty under holes, side falls on: chips slide in diagonally", true,
         "1^ #    3^\n"
         "2  #    4\n"
         "3  .$1  5\n"
         "4  6    1",
         2, 1, 1, 0, kAny},
        {"a chain on an empty cell above closes the column for good", false,
         "1^ 2^   3^\n"
         "2  .@1  4\n"
         "3  4$2  5\n"
         "4  6    1",
         2, 1, 2, 0, 1},
        {"a chain on a chip above breaks, then the column refills", false,
         "1^ 2^   3^\n"
         "2  5@1  4\n"
         "3  4$2  5\n"
         "4  6    1",
         2, 1, 2, 0, kAny},
        {"non-matching obstacles beside and holes above and below: no line", false,
         "1^   2^   3^\n"
         "2    #    4\n"
         "3@4  4$1  5@4\n"
         "4    #    1",
         2, 1, 1, 0, 0},
        {"chests beside open when matched next to: a line some time", false,
         "1^   2^   3^\n"
         "2    #    4\n"
         "3@3  4$1  5@3\n"
         "4    #    1",
         2, 1, 1, 0, 1},
        {"a locked cell takes no falls, even under a creator", false,
         "1^  2^     3^\n"
         "2   3      4\n"
         "3   4!$2   5\n"
         "4   6      1",
         2, 1, 2, 0, 1},
        {"a cover takes a match before the coin", false,
         "1^ #       3^\n"
         "2  #       4\n"
         "3  4$1+10  5\n"
         "4  6       1",
         2, 1, 1, 1, 1},
        {"a coin in an open column under a creator", false,
         "1^  2^  3^\n"
         "2   3$3 4\n"
         "3   4   5",
         1, 1, 3, 0, kAny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.picture);
        const auto reach = ReachAt(CoinReach(*d.Level(), c.sideFalls), c.r, c.c);
        ASSERT_TRUE(reach.has_value());
        EXPECT_EQ(reach->layers, c.layers);
        EXPECT_EQ(reach->overlay, c.overlay);
        EXPECT_EQ(reach->reachable, c.reachable);
    }
}

TEST_F(CoinReachTest, OnlyCellsWithMoreLayersThanReachAreListed)
{
    // (2, 2): two layers, one chip, nothing falls in. (4, 2): one layer and
    // its own chip: enough. (4, 3): a cover and two coins, its chip and the
    // one above it. The rest is fed by the creators.
    Load("1^  2^   #    4^      5^\n"
         "2$1 3    #    5       6$2\n"
         "3   4    5$2  #       1\n"
         "4   5$1  #    1       2\n"
         "5   6$3  1$1  2$2+10  3");
    const std::vector<TCoinReach> want = {{2, 2, 2, 0, 1}, {4, 3, 2, 1, 2}};
    EXPECT_EQ(UnreachableCoinLayers(*d.Level(), false), want);
}

TEST_F(CoinReachTest, AnOrdinaryBoardNeedsNoTool)
{
    Load("1^   2^   3^   4^   5^   6^\n"
         "2$1  3    4$2  5    6    1$3\n"
         "3    4@1  5    6$3  1    2\n"
         "4$1  5    6    1@3  2$2  3\n"
         "5    6$2  1    2    3$1  4\n"
         "6    1    2$1  3    4    5$3");
    EXPECT_TRUE(UnreachableCoinLayers(*d.Level(), false).empty());
    EXPECT_TRUE(UnreachableCoinLayers(*d.Level(), true).empty());
}

TEST_F(CoinReachTest, TheControllerJudgesWithItsOwnSideFallsAndMatchMode)
{
    Load("1^ 2^ #   4^ 5^\n"
         "2  3  #   5  6\n"
         "3  4  5$2 6  1\n"
         "4  5  6   1  2");
    G().SetSideFallAvailable(0);
    EXPECT_EQ(UnreachableCoinLayers(G()), (std::vector<TCoinReach>{{2, 2, 2, 0, 1}}));
    G().SetSideFallAvailable(1);
    EXPECT_TRUE(UnreachableCoinLayers(G()).empty()) << "the creators beside slide chips in";
    G().SetSideFallAvailable(0);
    G().SetMatchType(2);
    EXPECT_TRUE(UnreachableCoinLayers(G()).empty()) << "the group mode matches no lines: nothing is judged";
}

// During play the analysis reads the layers and chips of the moment.
TEST_F(CoinReachTest, LiveBoardFollowsTheLayersAndChipsLeft)
{
    // (1, 2): two layers, its chip and the one above: enough while both last.
    // The swap lines up row 0 and spends the chip above.
    Load("5 2 5   5 6\n"
         "1 5 4$2 1 2\n"
         "2 3 1   2 3");
    EXPECT_TRUE(UnreachableCoinLayers(G()).empty());
    ASSERT_TRUE(d.Move({0, 1, 1, 1}));
    ASSERT_GE(d.RunUntilSettled(), 0);
    ASSERT_EQ(d.KindAt(0, 2), 0) << d.Dump();
    EXPECT_EQ(UnreachableCoinLayers(G()), (std::vector<TCoinReach>{{1, 2, 2, 0, 1}}));
}

TEST_F(CoinReachTest, LiveBoardCountsNoChipWhoseMatchAlreadyCrumbled)
{
    // (1, 2): two layers and a hole above. The swap lines up row 1 through it.
    Load("1 2 #   2 1\n"
         "3 5 4$2 5 6\n"
         "2 3 5   1 2");
    EXPECT_EQ(UnreachableCoinLayers(G()), (std::vector<TCoinReach>{{1, 2, 2, 0, 1}}));
    ASSERT_TRUE(d.Move({1, 2, 2, 2}));
    TM3Tile* cell = T(1, 2);
    for (int frame = 0; cell->td[0]->id == 3; ++frame) {
        ASSERT_LT(frame, 200);
        d.Step();
    }
    // The layer crumbled as the chip's destruction began; the chip is still
    // in its cell but will not crumble another.
    ASSERT_TRUE(cell->chip);
    ASSERT_EQ(cell->chip->state, kChipDestroy);
    EXPECT_EQ(UnreachableCoinLayers(G()), (std::vector<TCoinReach>{{1, 2, 1, 0, 0}}));
    ASSERT_GE(d.RunUntilSettled(), 0);
    EXPECT_EQ(UnreachableCoinLayers(G()), (std::vector<TCoinReach>{{1, 2, 1, 0, 0}}));
}
