// The start-up sequence on small game folders: required files that cannot be
// read end the start cleanly with a message naming them; optional texts that
// are missing leave the game running.
#include "app/control.h"
#include "app/paths.h"
#include "app/platform/platform.h"
#include "game/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id and the test's name, so parallel runs and
        // different tests never share a folder.
        dir = fs::temp_directory_path() /
              ("velmora_startup_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run left behind if it stopped before TearDown, so each test
        // starts from an empty game folder.
        fs::remove_all(dir);
        fs::create_directories(dir / "game");
        app::Control::Reset();
        // Each log line is appended with its own line end, so tests can look for a file's path
        // anywhere in what was logged.
        platform::SetLogSink([this](const std::string& line) { console += line + "\n"; });
    }
    void TearDown() override
    {
        platform::SetLogSink(nullptr);
        app::Control::Reset();
        // Puts the app-wide game folder setting back to "Game/" for whatever runs after this
        // fixture.
        app::SetGameDir("Game/");
        fs::remove_all(dir);
    }

    void Write(const std::string& rel, const std::string& text)
    {
        const fs::path p = dir / "game" / rel;
        fs::create_directories(p.parent_path());
        // Written in binary, so bytes such as "\r\n" and a byte-order mark reach the file exactly
        // as given.
        std::ofstream(p, std::ios::binary) << text;
    }

    // Runs the whole start-up headless for three frames on the test's folders and returns the exit
    // status that RunGame reports.
    int Run()
    {
        game::CmdOptions o;
        o.headless = true;
        o.frames = 3;
        o.gameDir = (dir / "game").string();
        o.userDir = (dir / "user").string();
        game::StartupEnv env;
        // Message boxes are recorded instead of shown, so a test can count them and read their
        // text.
        env.messageBox = [this](const std::string& text) { boxes.push_back(text); };
        return game::RunGame(o, env);
    }

    fs::path dir;
    std::vector<std::string> boxes;
    std::string console;
};

TEST_F(StartupTest, RequiredFileThatCannotBeReadEndsWithStatusOneAndNamesIt)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string missing;
    };
    // Each case puts one more required file in place than the case before it, so the failure moves
    // down the chain. For example, "  English \r\n" is trimmed to "English" before the app name's
    // path is built.
    const Case cases[] = {
        {"no Local.txt", [] {}, "Local.txt"},
        {"no appname.txt", [this] { Write("Local.txt", "  English \r\n"); }, "local/English/appname.txt"},
        {"wrong language folder",
         [this] {
             Write("Local.txt", "Klingon\n");
             Write("Local/English/appname.txt", "Velmora\n");
         },
         "local/Klingon/appname.txt"},
        {"no dialog script and no dialog data",
         [this] {
             Write("Local.txt", "English\n");
             Write("Local/English/appname.txt", "Velmora\n");
         },
         "Local/English/txt/DialogsInput.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game folder is rebuilt for every case, so files written by an earlier case never
        // satisfy a later one.
        fs::remove_all(dir / "game");
        fs::create_directories(dir / "game");
        boxes.clear();
        c.prepare();
        EXPECT_EQ(Run(), 1);
        ASSERT_EQ(boxes.size(), 1u);
        // For the first case this is "<dir>/game/Local.txt": the game folder, a slash, then the
        // path that could not be read.
        const std::string expected = (dir / "game").string() + "/" + c.missing;
        EXPECT_NE(boxes[0].find(expected), std::string::npos) << boxes[0];
        EXPECT_NE(console.find(expected), std::string::npos) << "also on the console";
        EXPECT_FALSE(platform::IsInitialised()) << "the platform is shut down on the way out";
    }
}

// Only an empty dialog script is added to the required files; the missing Pause and LoadingText
// files are logged but still give status 0.
TEST_F(StartupTest, MissingPauseAndLoadingTextsLeaveEmptyTextsAndRunOn)
{
    Write("Local.txt", "English\n");
    Write("Local/English/appname.txt", "Velmora Test\n");
    Write("Local/English/Txt/DialogsInput.txt", "");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(console.find("Txt/Pause.txt"), std::string::npos) << console;
    EXPECT_NE(console.find("Txt/LoadingText.txt"), std::string::npos) << console;
    EXPECT_EQ(app::Control::PauseText(), "");
    // The run creates the Profiles folder under the user folder it was given.
    EXPECT_TRUE(fs::is_directory(dir / "user" / "Profiles"));
}

TEST_F(StartupTest, TextsAreReadFromTheLanguageFolderAndTrimmed)
{
    // The three bytes before "English" must be dropped, otherwise the language folder would not
    // match "Local/English".
    Write("Local.txt", "\xEF\xBB\xBF" "English\n"); // a byte-order mark is not part of the name
    Write("Local/English/appname.txt", "Velmora\n");
    // Blank lines and the spaces around the text are trimmed, leaving "Paused".
    Write("Local/English/Txt/Pause.txt", "\n  Paused  \n");
    Write("Local/English/Txt/LoadingText.txt", "Loading");
    Write("Local/English/Txt/DialogsInput.txt", "");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(app::LanguageFolder(), "English");
    EXPECT_EQ(app::Control::PauseText(), "Paused");
    EXPECT_EQ(app::Control::LoadingText(), "Loading");

    std::string title, error;
    // Called after the run while the game folder still points at this test's files, so it reads
    // the same appname.txt.
    ASSERT_TRUE(game::ReadLanguageAndTitle(title, error)) << error;
    EXPECT_EQ(title, "Velmora") << "no line end in the window title";
}

// The dialog data the game wrote earlier is enough without the writers'
// script: the game plays what it has.
TEST_F(StartupTest, DialogDataWithoutItsScriptRunsOn)
{
    Write("Local.txt", "English\n");
    Write("Local/English/appname.txt", "Velmora\n");
    // Unlike the last failing case above, the dialog data is present here, and that alone lets the
    // start-up carry on.
    Write("Data/Dialogs.Dat", "Dialog {\n\tid = 1\n\tShowCondition = \"MAPENTER\"\n}\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace

namespace {

// HeadlessClockAt(f) gives the time in ms at frame f. Since 1000/60 is about 16.67, each step is
// 16 or 17 ms, yet 60 frames add up to exactly 1000 ms. At 3600 s that is 216000 frames and
// 3600000 ms, with no drift.
TEST(HeadlessClock, SixtyFramesAreExactlyOneSecond)
{
    int64_t shortest = 1000, longest = 0;
    for (int64_t f = 1; f <= 600; ++f) {
        const int64_t step = game::HeadlessClockAt(f) - game::HeadlessClockAt(f - 1);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_EQ(shortest, 16);
    EXPECT_EQ(longest, 17);
    for (int64_t seconds : {1, 2, 10, 3600})
        EXPECT_EQ(game::HeadlessClockAt(60 * seconds) - game::HeadlessClockAt(0), 1000 * seconds);
}

} // namespace
