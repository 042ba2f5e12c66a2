// The optional limit file of the single-instance guard.
#include "game/contentcheck/contentcheck.h"

#include "checkfixture.h"

#include <gtest/gtest.h>

using namespace contentcheck;

// Writes each candidate Instances.txt into a fresh game folder, runs CheckInstanceLimit and counts
// the problems filed against that file. A whole number of one or more passes, even when padded
// with spaces and ending in CRLF. Empty, zero, negative, word or number-then-word text draws
// exactly one warning and never an error. The "2 copies" warning must also name the number the
// game still takes, and an absent file draws no problem at all.
TEST(InstanceLimitRule, OnlyAWholeNumberOfOneOrMoreSetsALimit)
{
    struct Case {
        const char* text;
        bool warned;
    };
    const Case cases[] = {
        {"1", false}, {" 3 \r\n", false}, {"", true}, {"0", true}, {"-2", true}, {"many", true}, {"2 copies", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        checkfixture::GameFolder game;
        game.Write("Instances.txt", c.text);
        Context ctx(game.Dir());
        CheckInstanceLimit(ctx);
        const auto problems = checkfixture::ProblemsIn(ctx, game.Dir() + "Instances.txt");
        EXPECT_EQ(problems.size(), c.warned ? 1u : 0u) << checkfixture::Report(ctx);
        EXPECT_EQ(ctx.Errors(), 0);
    }
    {
        // Words after a number: the game takes the number, and the warning says so.
        checkfixture::GameFolder game;
        game.Write("Instances.txt", "2 copies");
        Context ctx(game.Dir());
        CheckInstanceLimit(ctx);
        const auto problems = checkfixture::ProblemsIn(ctx, game.Dir() + "Instances.txt");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("a limit of 2 copies"), std::string::npos) << problems[0];
    }
    // No file: nothing to say.
    checkfixture::GameFolder game;
    Context ctx(game.Dir());
    CheckInstanceLimit(ctx);
    EXPECT_TRUE(ctx.Problems().empty());
}
