// The story's characters: where each stands and where its balloon goes, read
// from "Data/CharsPositions.txt" with x values given in the 1366-wide area,
// and the loader that makes the thirteen of them at start-up.
#include "story_fixture.h"

#include <string>
#include <vector>

using namespace story_test;

namespace {

class CharactersTest : public StoryTest {};

const char* const kPositions = "Char {\n\tid = 2\n\tCharLeftX = 300\n\tCharRightX = 1100\n\tCharY = 760\n"
                               "\tTalkLeftX = 450\n\tTalkRightX = 950\n\tTalkLeftY = 170\n\tTalkRightY = 180\n}\n"
                               "Char {\n\tid = 42\n\tCharLeftX = 1\n}\n"
                               "Char {\n\tid = 1\n\tCharLeftX = 171\n\tCharRightX = 100\n\tCharY = -5\n}\n";

std::vector<int> Positions(const story::TCharacter& c)
{
    return {c.CharLeftX, c.CharRightX, c.CharY, c.TalkLeftX, c.TalkRightX, c.TalkLeftY, c.TalkRightY};
}

TEST_F(CharactersTest, PositionsAreReadWithTheXValuesMovedIntoTheDesignArea)
{
    const std::vector<int> unknown = story::LoadCharacterPositions(*ParseBlockText(kPositions, "Positions"));
    EXPECT_EQ(unknown, std::vector<int>{42});
    // x minus 171, y as written; entries left out read 0.
    EXPECT_EQ(Positions(*story::CharacterById(2)), (std::vector<int>{129, 929, 760, 279, 779, 170, 180}));
    EXPECT_EQ(Positions(*story::CharacterById(1)), (std::vector<int>{0, -71, -5, -171, -171, 0, 0}));
}

TEST_F(CharactersTest, ACharacterIsPlacedOnlyByItsOwnId)
{
    EXPECT_EQ(story::CharacterById(2), story::Characters()[1]);
    EXPECT_EQ(story::CharacterById(3), nullptr);
    const story::PChar placed = story::NewChar(2);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Character, story::Characters()[1]);
    EXPECT_NE(story::NewChar(2), placed) << "each scene places its own";
    EXPECT_EQ(story::NewChar(3), nullptr);
    EXPECT_EQ(story::NewChar(0), nullptr);
}

TEST_F(CharactersTest, TheLoaderMakesThirteenCharactersAndReadsTheGameFoldersPositions)
{
    const fs::path game = tmp / "game";
    fs::create_directories(game / "Data");
    WriteAll((game / "Data" / "CharsPositions.txt").string(), kPositions);
    app::SetGameDir(game.string() + "/");
    story::TCharactersLoader loader;
    loader.OnSetup();
    app::SetGameDir("Game/");

    const auto& all = story::Characters();
    ASSERT_EQ(all.size(), 13u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->id, static_cast<int>(i) + 1);
        EXPECT_FALSE(all[i]->image) << "the test folder has no pictures";
    }
    EXPECT_EQ(all[9]->url, "Gfx/Characters/John D.png");
    EXPECT_EQ(Positions(*all[1]), (std::vector<int>{129, 929, 760, 279, 779, 170, 180}));
    EXPECT_EQ(Positions(*all[2]), (std::vector<int>(7, 0)));
    EXPECT_TRUE(Logged("positions for character 42, which does not exist"));
}

TEST_F(CharactersTest, WithoutAPositionsFileTheCharactersAreStillMade)
{
    const fs::path game = tmp / "game";
    fs::create_directories(game);
    app::SetGameDir(game.string() + "/");
    story::TCharactersLoader loader;
    loader.OnSetup();
    app::SetGameDir("Game/");
    EXPECT_EQ(story::Characters().size(), 13u);
    EXPECT_EQ(Positions(*story::CharacterById(5)), (std::vector<int>(7, 0)));
    EXPECT_TRUE(Logged("No character positions"));
}

} // namespace
