// The high-score table of the game folder: made from the profile list when
// shown, filled with empty entries, best first with ties in list order, kept
// to six rows, and the end of a game recorded in it whether or not it was
// ever shown.
#include "progress_fixture.h"

#include <climits>
#include <utility>

#include "progress/scores.h"

using namespace progress;
using namespace progress_test;

namespace {

using Rows = std::vector<std::pair<std::string, int>>;

// Each test puts a bare screen in place instantly and runs one frame, so the table pop-up is shown
// over it from a settled state.
class ScoresTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        table = std::make_shared<app::TScreen>();
        table->Init(0, "Table", 1);
        Control::SetCurrScreenInstantly(table);
        Frame();
    }

    TScores& Scores() const { return *game::Program().Scores; }

    // The players, listed in this order, each with a score; the first is current.
    void Players(const Rows& players)
    {
        // Each added player is expected to become current, since the score set next is read
        // through CurrProfile(); without that, every score would land on one player.
        for (const auto& [name, score] : players) {
            List()->AddNewProfile(name);
            CurrProfile()->Score = score;
        }
        // With no players nothing is made current, so the "no players" case keeps the current
        // player that the loop below reset.
        if (!players.empty())
            List()->SetCurrProfile(List()->ProfilesList.front());
    }

    // Returns the table's rows in table order as name and score pairs, so a whole table is checked
    // with one comparison.
    Rows Shown() const
    {
        Rows out;
        for (const TScoreRecord& r : Scores().ScoresList)
            out.emplace_back(r.Name, r.Score);
        return out;
    }

    std::shared_ptr<app::TScreen> table;
};

// The row the table pads with: name "---", score 0.
const std::pair<std::string, int> kEmpty{"---", 0};

} // namespace

// The padding rows score 0, so they sort after a real 0 and before any negative score: in the last
// case ZERO 0 comes first, then two padding rows, then DEBT and LOW.
TEST_F(ScoresTest, TheTableShownIsThePlayersBestFirstThenEmptyEntries)
{
    const struct Case {
        const char* what;
        Rows players;
        Rows shown;
    } cases[] = {
        {"no players", {}, {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}},
        {"six players",
         {{"A", 10}, {"B", 50}, {"C", 30}, {"D", 20}, {"E", 60}, {"F", 40}},
         {{"E", 60}, {"B", 50}, {"F", 40}, {"C", 30}, {"D", 20}, {"A", 10}}},
        {"ties keep the list's order",
         {{"A", 5}, {"B", 7}, {"C", 5}},
         {{"B", 7}, {"A", 5}, {"C", 5}, kEmpty, kEmpty, kEmpty}},
        {"a player without points before the empty entries",
         {{"A", 0}, {"B", 3}},
         {{"B", 3}, {"A", 0}, kEmpty, kEmpty, kEmpty, kEmpty}},
        {"the extremes of an int",
         {{"LOW", INT_MIN + 1}, {"HIGH", INT_MAX}, {"ZERO", 0}, {"DEBT", -5}},
         {{"HIGH", INT_MAX}, {"ZERO", 0}, kEmpty, kEmpty, {"DEBT", -5}, {"LOW", INT_MIN + 1}}},
    };
    Scores().Setup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty list and no current player, so no player carries over
        // between cases.
        List()->ProfilesList.clear();
        CurrProfile().reset();
        Players(c.players);
        ShowScores();
        UntilAtRest(Scores());
        EXPECT_EQ(Shown(), c.shown);
        // Closing the table first makes the next case show a table built afresh.
        Click(*Scores().ButtonOk);
        UntilHidden(Scores());
    }
}

TEST_F(ScoresTest, SortingComparesWithoutOverflow)
{
    const struct {
        int a, b;
        bool aFirst;
    } cases[] = {
        {INT_MAX, INT_MIN, true}, {INT_MIN, INT_MAX, false}, {INT_MAX, -1, true},
        {-1, INT_MAX, false},     {5, 5, false},             {INT_MIN, INT_MIN, false},
    };
    // SortFunc is true only when the first score is strictly greater; equal scores give false,
    // which is what lets them keep their order. INT_MAX against INT_MIN would overflow if the
    // scores were subtracted.
    for (const auto& c : cases)
        EXPECT_EQ(TScores::SortFunc({"a", c.a}, {"b", c.b}), c.aFirst) << c.a << " against " << c.b;
}

TEST_F(ScoresTest, EqualScoresKeepTheirOrderHoweverLongTheList)
{
    // Long enough that a sort which only happens to keep short lists in order
    // would mix the equal ones up.
    Rows unsorted;
    // (i * 7) % 3 runs 0, 1, 2, 0, 1, 2 for i = 0, 1, 2, 3, 4, 5, so there are twenty rows of each
    // score, interleaved.
    for (int i = 0; i < 60; ++i)
        unsorted.emplace_back(std::to_string(i), (i * 7) % 3);
    for (const auto& [name, score] : unsorted)
        Scores().ScoresList.push_back({name, score});
    Scores().SortScores();
    Rows expected;
    // The expected order is by score, highest first, with each score's rows in their original
    // order.
    for (int score = 2; score >= 0; --score)
        for (const auto& row : unsorted)
            if (row.second == score)
                expected.push_back(row);
    EXPECT_EQ(Shown(), expected);
}

TEST_F(ScoresTest, CheckEmptyFillsUpToSixAndSorts)
{
    Scores().Setup();
    Scores().ScoresList = {{"A", 3}, {"B", 9}};
    // The two rows are padded with four empty entries to six, then sorted.
    Scores().CheckEmpty();
    EXPECT_EQ(Shown(), (Rows{{"B", 9}, {"A", 3}, kEmpty, kEmpty, kEmpty, kEmpty}));
}

TEST_F(ScoresTest, CheckRanksThePlayerAndKeepsSixRows)
{
    Scores().Setup();
    Players({{"A", 10}, {"B", 20}, {"C", 30}, {"D", 40}, {"E", 50}, {"F", 60}});
    Scores().CreateHighScores();
    // Player A, current and first in the list, has 10 in the table built above; 45 places between
    // E 50 and D 40, the table stays at six rows, and A 10 is gone.
    CurrProfile()->Score = 45;
    Scores().Check();
    EXPECT_EQ(Shown(), (Rows{{"F", 60}, {"E", 50}, {"A", 45}, {"D", 40}, {"C", 30}, {"B", 20}}));
    // A score of 1 is below the sixth row (B 20), so the table is unchanged and A's 45 remains.
    CurrProfile()->Score = 1;
    Scores().Check();
    EXPECT_EQ(Shown(), (Rows{{"F", 60}, {"E", 50}, {"A", 45}, {"D", 40}, {"C", 30}, {"B", 20}}))
        << "a score below the six is not kept";
}

TEST_F(ScoresTest, TheEndOfTheGameIsRecordedWithoutTheTableEverShown)
{
    Players({{"ANN", 777}});
    ASSERT_FALSE(Scores().IsShown());
    CurrProfile()->FLOW_Finish();
    EXPECT_FALSE(Scores().IsShown());
    // The finish adds only the current player's row; no padding rows appear, since the table was
    // never shown.
    EXPECT_EQ(Shown(), (Rows{{"ANN", 777}}));
}

TEST(ScoreRecord, NameAndScoreSurviveABlock)
{
    // A non-ASCII letter, embedded quotes and INT_MIN test both the quoting of the block text and
    // the full int range.
    const TScoreRecord written{"ZOË \"Z\"", INT_MIN};
    const PBlockFile block = NewBlock("Record");
    written.Save(*block);
    // Round trip: the block is written out as text and parsed back into a new block.
    const PBlockFile read = ParseBlockText(BlockFileText(*block), "Record");
    TScoreRecord back;
    back.Load(*read);
    EXPECT_EQ(back.Name, written.Name);
    EXPECT_EQ(back.Score, written.Score);
}
