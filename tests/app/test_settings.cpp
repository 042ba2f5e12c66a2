// The player's settings file: exact text on the first run, a round trip of
// changed values, and damaged or hand-edited files that must never switch the
// sound off or the game into a window by accident.
#include "app/control.h"
#include "app/globalvars.h"
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/settings.h"
#include "game/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using app::Settings;

namespace {

struct Values {
    float sound, music;
    int fullScreen, musicOn, soundOn, tutorialOn;
};

constexpr Values kDefaults{0.7f, 0.7f, 1, 1, 1, 1};

Values Current()
{
    return {Settings::SoundVolume, Settings::MusicVolume, Settings::FullScreen,
            Settings::MusicOn,     Settings::SoundOn,     Settings::TutorialOn};
}

void ExpectValues(const Values& want)
{
    const Values got = Current();
    EXPECT_FLOAT_EQ(got.sound, want.sound);
    EXPECT_FLOAT_EQ(got.music, want.music);
    EXPECT_EQ(got.fullScreen, want.fullScreen);
    EXPECT_EQ(got.musicOn, want.musicOn);
    EXPECT_EQ(got.soundOn, want.soundOn);
    EXPECT_EQ(got.tutorialOn, want.tutorialOn);
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own folder under the system temp folder, named by process id and test name,
// so parallel runs and consecutive tests never share a settings file. Settings are static, so they
// are reset on both sides of every test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("velmora_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The "Data" subfolder must exist for the settings file to be written; the
        // unwritable-folder test replaces it with a file.
        fs::create_directories(dir / "Data");
        // The trailing slash matters: File() expects the settings at dir/Data/Settings.txt.
        app::SetUserDataFolder(dir.string() + "/");
        Settings::ResetToDefaults();
        // Every log line is collected in console so tests can check what was reported. The lambda
        // captures this, so TearDown clears the sink before the fixture goes away.
        platform::SetLogSink([this](const std::string& line) { console += line + "\n"; });
    }
    void TearDown() override
    {
        platform::SetLogSink(nullptr);
        app::SetUserDataFolder("");
        Settings::ResetToDefaults();
        fs::remove_all(dir);
    }

    fs::path File() const { return dir / "Data" / "Settings.txt"; }
    // Binary mode keeps "\r\n" and missing line ends exactly as the case text gives them.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    fs::path dir;
    std::string console;
};

// The volumes are written with nine significant digits and trailing zeros kept: 0.7f gives
// "0.699999988", 1.0f gives "1.00000000" and 0.5f gives "0.500000000".
const char* const kDefaultText = "SoundVolume = 0.699999988\n"
                                 "MusicVolume = 0.699999988\n"
                                 "FullScreen = 1\n"
                                 "MusicOn = 1\n"
                                 "SoundOn = 1\n"
                                 "TutorialOn = 1\n";

TEST_F(SettingsTest, FirstRunWritesTheDefaultsInTheirExactFormAndChangesRoundTrip)
{
    // Values left over from elsewhere must not leak into a first run.
    Settings::SoundVolume = 0.1f;
    // Stale values in memory and no file on disk: Load must both restore every default and create
    // the file.
    Settings::FullScreen = 0;
    ASSERT_FALSE(fs::exists(File()));
    EXPECT_TRUE(Settings::Load());
    EXPECT_EQ(ReadAll(File()), kDefaultText);
    ExpectValues(kDefaults);
    // FileText yields the same bytes that Load wrote to disk.
    EXPECT_EQ(Settings::FileText(), kDefaultText);

    // MusicOn is not assigned below; it is already 1 from the defaults, which matches
    // changed.musicOn.
    const Values changed{0.3f, 1.0f, 0, 1, 0, 0};
    Settings::SoundVolume = changed.sound;
    Settings::MusicVolume = changed.music;
    Settings::FullScreen = changed.fullScreen;
    Settings::SoundOn = changed.soundOn;
    Settings::TutorialOn = changed.tutorialOn;
    ASSERT_TRUE(Settings::Save());
    // 0.3f cannot be stored exactly and comes out as 0.300000012, yet it reads back equal under
    // EXPECT_FLOAT_EQ.
    EXPECT_EQ(ReadAll(File()), "SoundVolume = 0.300000012\n"
                               "MusicVolume = 1.00000000\n"
                               "FullScreen = 0\n"
                               "MusicOn = 1\n"
                               "SoundOn = 0\n"
                               "TutorialOn = 0\n");
    // Resetting before the reload proves the values come from the file and not from memory.
    Settings::ResetToDefaults();
    EXPECT_TRUE(Settings::Load());
    ExpectValues(changed);
    // A good file and a successful save print nothing.
    EXPECT_EQ(console, "");
}

// Each key is read on its own, so a bad or missing key keeps its default while the others still
// load. Volumes are clamped to 0..1. As the table shows, switch values 2 and -1 give 1, 0.9 gives
// 0 and 1.0 gives 1, while hex, nan, inf and trailing letters are rejected.
TEST_F(SettingsTest, DamagedOrEditedFilesKeepDefaultsClampAndIgnoreCase)
{
    struct Case {
        const char* what;
        std::string text;
        Values want;
        bool reported; // a console line names the file
    };
    const Case cases[] = {
        {"empty file", "", kDefaults, true},
        {"only one key", "SoundVolume = 0.25\n", {0.25f, 0.7f, 1, 1, 1, 1}, true},
        {"truncated in the middle of a key", "SoundVolume = 0.5\nMusicVolume = 0.4\nFullScr", {0.5f, 0.4f, 1, 1, 1, 1},
         true},
        {"last value without a line end", "SoundVolume = 0.5\nMusicVolume = 0.4\nFullScreen = 0\nMusicOn = 0\n"
                                          "SoundOn = 0\nTutorialOn = 0",
         {0.5f, 0.4f, 0, 0, 0, 0}, false},
        {"garbage values", "SoundVolume = loud\nMusicVolume = 0.4x\nFullScreen = yes\nMusicOn = \"\"\n"
                           "SoundOn = -\nTutorialOn = 1e\n",
         kDefaults, true},
        {"numbers that are not plain decimals", "SoundVolume = nan\nMusicVolume = -inf\nFullScreen = 0x0\n"
                                                 "MusicOn = 1\nSoundOn = 1\nTutorialOn = 1\n",
         kDefaults, true},
        {"explicit zeros are not defaults", "SoundVolume = 0\nMusicVolume = 0.0\nFullScreen = 0\nMusicOn = 0\n"
                                            "SoundOn = 0\nTutorialOn = 0\n",
         {0.0f, 0.0f, 0, 0, 0, 0}, false},
        {"volumes out of range", "SoundVolume = 1.5\nMusicVolume = -0.2\nFullScreen = 1\nMusicOn = 1\n"
                                 "SoundOn = 1\nTutorialOn = 1\n",
         {1.0f, 0.0f, 1, 1, 1, 1}, false},
        {"keys in other letter case", "soundvolume = 0.2\nMUSICVOLUME = 0.9\nfullscreen = 0\nmusicon = 1\n"
                                      "SOUNDON = 0\ntutorialOn = 1\n",
         {0.2f, 0.9f, 0, 1, 0, 1}, false},
        {"switches other than 0 and 1", "SoundVolume = 0.5\nMusicVolume = 0.5\nFullScreen = 2\nMusicOn = -1\n"
                                        "SoundOn = 0.9\nTutorialOn = 1.0\n",
         {0.5f, 0.5f, 1, 1, 0, 1}, false},
        {"CR LF line ends and blanks", "SoundVolume =  0.25 \r\nMusicVolume=0.75\r\n\tFullScreen = 0\r\n"
                                       "MusicOn = 1\r\nSoundOn = 1\r\nTutorialOn = 0\r\n",
         {0.25f, 0.75f, 0, 1, 1, 0}, false},
        {"keys inside a block are not top-level settings", "OPTIONS{\nFullScreen = 0\n}\n", kDefaults, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.text);
        // These stale values prove that Load resets keys missing from the file to defaults instead
        // of keeping what was in memory.
        Settings::SoundVolume = 0.123f; // stale values must all be replaced
        Settings::FullScreen = 7;
        Settings::MusicOn = 7;
        console.clear();
        // Load reports success for every readable file, however damaged.
        EXPECT_TRUE(Settings::Load());
        ExpectValues(c.want);
        if (c.reported)
            EXPECT_NE(console.find(File().string()), std::string::npos) << console;
        else
            EXPECT_EQ(console, "");
        // A damaged file is left for the next save to replace, not rewritten here.
        EXPECT_EQ(ReadAll(File()), c.text);
    }
}

TEST_F(SettingsTest, UnwritableFolderIsReportedAndValuesStayInMemory)
{
    // "Data" is a file, so nothing can be created inside it, whoever runs the test.
    fs::remove_all(dir / "Data");
    std::ofstream(dir / "Data") << "not a folder";

    // Load still succeeds and applies the defaults even though writing them fails; the failure is
    // reported with the full file path.
    EXPECT_TRUE(Settings::Load());
    ExpectValues(kDefaults);
    EXPECT_NE(console.find("Cannot save the settings to " + File().string()), std::string::npos) << console;

    console.clear();
    Settings::MusicVolume = 0.2f;
    Settings::SoundOn = 0;
    // Save fails, but the changed values stay in memory, as the check below confirms.
    EXPECT_FALSE(Settings::Save());
    EXPECT_NE(console.find("Cannot save the settings"), std::string::npos) << console;
    ExpectValues({0.7f, 0.2f, 1, 1, 0, 1});
}

// A folder in place of the file cannot be read, so Load fails, falls back to the defaults and
// names the path.
TEST_F(SettingsTest, UnreadableFileAndUnknownFolderKeepDefaults)
{
    // A folder where the file should be cannot be read as settings.
    fs::create_directories(File());
    Settings::FullScreen = 0;
    EXPECT_FALSE(Settings::Load());
    ExpectValues(kDefaults);
    EXPECT_NE(console.find(File().string()), std::string::npos);

    // With no user-data folder there is no settings path, so Save and Load both fail and the
    // defaults stay in place.
    app::SetUserDataFolder("");
    EXPECT_EQ(Settings::FilePath(), "");
    EXPECT_FALSE(Settings::Save());
    EXPECT_FALSE(Settings::Load());
    ExpectValues(kDefaults);
}

// A whole headless start: the settings are read from the user-data folder
// before the display opens and written back on the way out, and the game
// folder's tuning variables are applied.
TEST_F(SettingsTest, StartUpLoadsSettingsAndTuningVariablesAndSavesOnQuit)
{
    const fs::path game = dir / "game";
    const auto write = [](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    // Local.txt names the language folder, and the texts under Local/English are the ones this
    // start is given to read.
    write(game / "Local.txt", "English\n");
    write(game / "Local/English/appname.txt", "Velmora\n");
    write(game / "Local/English/Txt/Pause.txt", "Paused\n");
    write(game / "Local/English/Txt/LoadingText.txt", "Loading\n");
    write(game / "Local/English/Txt/DialogsInput.txt", "");
    // Only two keys are present, so the other four must come from the defaults, and quitting
    // rewrites all six.
    write(File(), "SoundVolume = 0.5\nMusicOn = 0\n");

    struct Case {
        const char* what;
        std::string globalVars; // empty: no file
        // 120 is the speed expected when no tuning-variable file exists.
        int speedFPS;
    };
    const Case cases[] = {
        {"with a tuning-variable file", "[Developer]\nspeedfps = 90\n", 90},
        {"without one", "", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first keeps the first case's file from leaking into the second.
        fs::remove(game / "Data/GlobalVars.txt");
        if (!c.globalVars.empty())
            write(game / "Data/GlobalVars.txt", c.globalVars);
        // Control is reset so the 90 from the first case cannot carry over into the second.
        app::Control::Reset();
        Settings::ResetToDefaults();
        console.clear();

        game::CmdOptions o;
        o.headless = true;
        // Headless with two frames: the game starts, runs briefly and quits, which triggers the
        // save.
        o.frames = 2;
        o.gameDir = game.string();
        // The user folder is the test folder itself, so RunGame reads and writes the same
        // dir/Data/Settings.txt that File() names.
        o.userDir = dir.string();
        EXPECT_EQ(game::RunGame(o), 0) << console;

        EXPECT_FLOAT_EQ(Settings::SoundVolume, 0.5f);
        EXPECT_EQ(Settings::MusicOn, 0);
        EXPECT_EQ(Settings::FullScreen, 1) << "missing from the file: the default";
        EXPECT_EQ(app::Control::SpeedFPS, c.speedFPS);
        // The message about the tuning-variable file appears exactly when no such file was
        // written.
        EXPECT_EQ(console.find("Cannot read the tuning-variable file") != std::string::npos, c.globalVars.empty())
            << console;
        // Quitting wrote the whole settings file back.
        EXPECT_EQ(ReadAll(File()), "SoundVolume = 0.500000000\nMusicVolume = 0.699999988\nFullScreen = 1\n"
                                   "MusicOn = 0\nSoundOn = 1\nTutorialOn = 1\n");
    }
    // Restores the program-wide state this start-up changed, so later tests see the default game
    // folder, a reset Control and no tuning variables.
    app::Control::Reset();
    app::SetGameDir("Game/");
    app::GlobalVars::Clear();
}

} // namespace
