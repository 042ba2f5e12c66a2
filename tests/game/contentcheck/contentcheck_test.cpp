// The content check: the shipped pack passes; broken copies of it and small
// broken files are reported with the file and the line of the fault.
#include "game/contentcheck/contentcheck.h"

#include "app/platform/image.h"
#include "sound/globalsnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace contentcheck;

namespace {

// A scratch folder for one test: a fresh, empty folder under the system temp folder that is
// deleted with everything in it when the object leaves scope. Cleanup therefore still runs when an
// ASSERT ends the test early, and tests that copy the whole game pack into it leave nothing
// behind.
class TempDir {
public:
    TempDir()
    {
        // The process id together with this counter keeps names apart: two TempDirs in one process
        // get the suffixes 0 and 1, and test processes running side by side differ by pid.
        static int n = 0;
        path_ = fs::temp_directory_path() /
                ("velmora-contentcheck-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // Clears whatever an earlier run with the same pid and counter left behind, so each test
        // starts from an empty folder rather than one that still holds stale files.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Deletes recursively, so copied packs, written faults and pictures all go with the object.
    ~TempDir() { fs::remove_all(path_); }
    // The trailing "/" lets callers join names by plain string concatenation, as in Str() +
    // "Game/", and matches the folder form RunContentCheck takes ("Game/"). generic_string uses
    // forward slashes, so expected report prefixes built by concatenation compare equal to the
    // paths the check prints.
    std::string Str() const { return path_.generic_string() + "/"; }

private:
    fs::path path_;
};

// Creates the parent folders first, so faults can write into folders the pack lacks, such as
// sfx/Chats. Binary mode writes "\r\n" and a missing final line feed unchanged, which the text
// rules depend on; an existing file is truncated.
void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every problem in report order, one formatted line each, used only as the text of failure
// messages.
std::string Joined(const Context& ctx)
{
    std::string s;
    for (const Problem& p : ctx.Problems())
        s += FormatProblem(p) + "\n";
    return s;
}

} // namespace

// The path is relative, so the test must run from the folder that holds the shipped Game folder.
// Status 0 means the pack passes; on failure the whole report is printed.
TEST(ContentCheck, ShippedPackPasses)
{
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck("Game/", out), 0) << out.str();
}

TEST(ContentCheck, MissingGameFolderFails)
{
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck("no-such-folder-for-velmora/", out), 1);
    EXPECT_NE(out.str().find("no-such-folder-for-velmora/:0: the game folder does not exist"), std::string::npos);
}

// Broken copies of the real pack: each must fail and name the file and line.
struct PackFault {
    // Becomes the test's name through the name generator of the instantiation, so each entry needs
    // its own name made of letters and digits.
    const char* name;
    // Receives the copy's game folder with its trailing "/" and damages exactly one thing in it.
    std::function<void(const std::string& game)> breakIt;
    // Joined to the copy's path, this forms the start of the expected report line, "FILE:LINE: "
    // plus the first words of the message.
    const char* expected; // appended to the copy's path
};

// Runs once for each PackFault of the instantiation below.
class BrokenPack : public ::testing::TestWithParam<PackFault> {};

TEST_P(BrokenPack, FailsNamingFileAndLine)
{
    // Each case gets its own full copy of the pack, so a fault never leaks into another case or
    // into the shipped files.
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    // A recursive copy into a path that does not exist yet creates that Game folder inside the
    // scratch folder.
    fs::copy("Game", game, fs::copy_options::recursive);
    {
        std::ostringstream out;
        // The unbroken copy has to pass first. Without this step a fault already present in the
        // pack, or a bad copy, would also give status 1, and the case would pass for the wrong
        // reason. The inner scope keeps this output apart from the second run's.
        ASSERT_EQ(RunContentCheck(game, out), 0) << "the unbroken copy must pass:\n" << out.str();
    }
    // The damage is done only after the clean run, so the second run differs from the first by
    // this one change alone.
    GetParam().breakIt(game);
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(game, out), 1) << out.str();
    // The full path of the copy is part of the expected text, so this also checks that the report
    // names the file by the folder it was given.
    EXPECT_NE(out.str().find(game + GetParam().expected), std::string::npos)
        << "expected: " << game + GetParam().expected << "\noutput:\n" << out.str();
}

// A sound catalogue of every number the game plays, all on the click's file,
// that begins with the block `first` and leaves out number `skip`.
std::string SoundCatalogue(const std::string& first, int skip = -1)
{
    // Blocks in `first` come first and win over generated ones: a played id already written there
    // as "\tid = N\n" is not generated again. In EffectMarkedAsMusic, for example, the block for 9
    // carries isMusic and no plain block for 9 follows.
    std::string text = first;
    // Every generated block points at the click's file, so the catalogue's sound files are valid
    // whenever that one file decodes, and SoundFileThatDoesNotDecode can break all of them by
    // replacing one file.
    auto block = [&](int id, bool music) {
        if (id != skip && first.find("\tid = " + std::to_string(id) + "\n") == std::string::npos)
            text += "Sound {\n\tid = " + std::to_string(id) + "\n\tUrl = \"[BDIR]sfx/Click.ogg\"\n" +
                    (music ? "\tisMusic = 1\n" : "") + "}\n";
    };
    // Effects get no isMusic line, and music gets isMusic = 1, so every generated block agrees
    // with how the game plays its number.
    for (int id : sound::PlayedEffectIds())
        block(id, false);
    for (int id : sound::PlayedMusicIds())
        block(id, true);
    return text;
}

// The main menu's objects file of the English pack, overwritten by the faults that need a small
// GUI file they control.
const std::string kGuiFile = "Local/English/Data/MainMenu/Objects.txt";
const std::string kGui = "IMAGE {\n\tName = \"Icon\"\n\tUrl = \"[BDIR]gfx/icon.png\"\n\tXY = 10, 20\n}\n";

// The name generator turns each PackFault's name into the test name, so a failure shows which
// fault broke.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPack,
    ::testing::Values(
        PackFault{"PictureRemovedFromGuiFile",
                  [](const std::string& g) {
                      WriteFile(g + kGuiFile, kGui);
                      // Only the picture is removed; the GUI file still refers to it, which is
                      // what the check must report.
                      fs::remove(g + "gfx/icon.png");
                  },
                  "Local/English/Data/MainMenu/Objects.txt:3: picture \""},
        PackFault{"PictureReadByCodeRemoved", [](const std::string& g) { fs::remove(g + "gfx/TransDark.png"); },
                  "gfx/TransDark.png:0: missing"},
        PackFault{"BlockLeftUnclosed",
                  [](const std::string& g) { WriteFile(g + kGuiFile, "OBJECT {\n\tXY = 1, 2\n" + kGui); },
                  "Local/English/Data/MainMenu/Objects.txt:1: block 'OBJECT' is never closed"},
        PackFault{"RequiredFileMissing", [](const std::string& g) { fs::remove(g + "Local/English/Txt/Pause.txt"); },
                  "Local/English/Txt/Pause.txt:0: the start-up file"},
        PackFault{"LanguageFolderMissing",
                  [](const std::string& g) { WriteFile(g + "Local.txt", "Klingon\n"); },
                  "Local.txt:1: the language folder"},
        PackFault{"SoundMissing",
                  [](const std::string& g) {
                      WriteFile(g + "sfx/Sounds.txt",
                                "Sound {\n\tid = 9\n\tUrl = \"[BDIR]sfx/Click.ogg\"\n}\n"
                                "Sound {\n\tid = 10\n\tUrl = \"[BDIR]sfx/Nothing.ogg\"\n}\n");
                  },
                  "sfx/Sounds.txt:7: sound \""},
        PackFault{"SoundPlayedButNotDefined",
                  [](const std::string& g) { WriteFile(g + "sfx/Sounds.txt", SoundCatalogue("", 34)); },
                  "sfx/Sounds.txt:0: sound 34 is played by the game but not defined"},
        PackFault{"EffectMarkedAsMusic",
                  [](const std::string& g) {
                      WriteFile(g + "sfx/Sounds.txt",
                                SoundCatalogue("Sound {\n\tid = 9\n\tUrl = \"[BDIR]sfx/Click.ogg\"\n"
                                               "\tisMusic = 1\n}\n"));
                  },
                  "sfx/Sounds.txt:2: isMusic: sound 9 is played as an effect"},
        PackFault{"MusicMarkedAsEffect",
                  [](const std::string& g) {
                      WriteFile(g + "sfx/Sounds.txt",
                                SoundCatalogue("Sound {\n\tid = 108\n\tUrl = \"[BDIR]sfx/Click.ogg\"\n}\n"));
                  },
                  "sfx/Sounds.txt:2: isMusic: 108 is played as music"},
        PackFault{"SoundVolumeAboveOne",
                  [](const std::string& g) {
                      WriteFile(g + "sfx/Sounds.txt",
                                SoundCatalogue("Sound {\n\tid = 9\n\tUrl = \"[BDIR]sfx/Click.ogg\"\n"
                                               "\tVolume = 1.5\n}\n"));
                  },
                  "sfx/Sounds.txt:4: Volume: 1.5 is out of range"},
        PackFault{"SoundFileThatDoesNotDecode",
                  [](const std::string& g) {
                      // A catalogue with no leading block, so every played number is generated and
                      // every block names the click's file.
                      WriteFile(g + "sfx/Sounds.txt", SoundCatalogue(""));
                      WriteFile(g + "sfx/Click.ogg", "OggS, but nothing after it");
                  },
                  "sfx/Sounds.txt:3: Url: [BDIR]sfx/Click.ogg is not an Ogg Vorbis or WAV sound that decodes"},
        PackFault{"ParticlePictureMissing",
                  [](const std::string& g) { fs::remove(g + "gfx/effects/particles/spark.png"); },
                  "gfx/effects/particles/ParticlesList.txt:4: picture \""},
        PackFault{"ParticleListTooShort",
                  [](const std::string& g) {
                      WriteFile(g + "gfx/effects/particles/ParticlesList.txt", "gfx/effects/particles/spark.png\n");
                  },
                  "gfx/effects/particles/ParticlesList.txt:1: the effects draw particle pictures up to 13"},
        PackFault{"UnknownTuningVariable",
                  [](const std::string& g) {
                      WriteFile(g + "Data/GlobalVars.txt", "[Game]\nNoSuchVariableAnywhere = 3\n");
                  },
                  "Data/GlobalVars.txt:2: "}),
    [](const ::testing::TestParamInfo<PackFault>& p) { return std::string(p.param.name); });

// ---- the game's rules ----

// One field of one file of a copy of the shipped pack changed (or the file
// removed): the check must fail and name the file, the line and the field.
struct RuleFault {
    // Used as the test name by the name generator of the instantiation.
    const char* name;
    const char* file; // relative to the game folder
    // Only its first occurrence in the file is replaced.
    const char* from; // text that must occur in the file; null: the file is removed
    const char* to;
    // Joined to the copy's game folder, this must begin the report line exactly.
    const char* at;   // "FILE:LINE: " of the report, relative to the copy
    const char* says; // part of the same report line
};

// Runs once for each RuleFault of the instantiation below.
class BrokenRules : public ::testing::TestWithParam<RuleFault> {};

// The copy of the pack with one edit; false when the text to change is not
// there (the pack changed under the test).
bool EditCopy(const std::string& game, const RuleFault& f)
{
    // The file path is relative to the copy's game folder, which ends in "/".
    const std::string path = game + f.file;
    // A null `from` means delete the file. fs::remove returns false when there was no file, so a
    // file that was renamed in the pack also fails the ASSERT instead of passing unnoticed.
    if (!f.from)
        return fs::remove(path);
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches the whole file, binary, so `from` may span several lines and must include the tabs
    // and line feeds exactly as stored.
    const size_t at = text.find(f.from);
    // Without this guard the edit would be skipped quietly and the check would pass on an
    // unchanged copy.
    if (at == std::string::npos)
        return false;
    // Replaces exactly the length of `from`. An empty `to` deletes the text, which is how the
    // faults that remove a field or a line are written.
    text.replace(at, std::string(f.from).size(), f.to);
    WriteFile(path, text);
    return true;
}

// The report line that begins with `at` and holds `says`, or "".
std::string ReportLine(const std::string& out, const std::string& at, const std::string& says)
{
    // Takes the first line that starts with `at` and contains `says`. An empty `says` therefore
    // matches any line that starts with `at`.
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind(at, 0) == 0 && l.find(says) != std::string::npos)
            return l;
    return "";
}

TEST_P(BrokenRules, FailsNamingFileLineAndField)
{
    // A reference to the shared parameter; the fault is not copied.
    const RuleFault& f = GetParam();
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    // Unlike BrokenPack, this test does not run the check on the unbroken copy; ShippedPackPasses
    // already requires the pack to pass.
    fs::copy("Game", game, fs::copy_options::recursive);
    // The message names the text that could not be found, so a pack change that moved it is easy
    // to tell apart from a check that failed.
    ASSERT_TRUE(EditCopy(game, f)) << "\"" << f.from << "\" is no longer in " << f.file;
    std::ostringstream out;
    // Status 1 is required even when the expected line is found, so a fault reported only as a
    // warning would still fail here.
    EXPECT_EQ(RunContentCheck(game, out), 1) << out.str();
    // The line must start with the copy's path and `at`, so both the file and the line number have
    // to match exactly, while `says` may be any part of the message.
    EXPECT_NE(ReportLine(out.str(), game + f.at, f.says), "")
        << "expected a line beginning " << game + f.at << " with \"" << f.says << "\"\noutput:\n" << out.str();
}

const char* const kLevel = "Data/levels/stage-1/Level-1.txt";
const char* const kHoles = "Data/levels/stage-3/Level-7.txt"; // a board whose corners are holes
// The city map's catalogue, edited by most of the map, queue and economy faults.
const char* const kMapObjects = "Data/MapScreen/MapObjects.txt";
const char* const kQueue = "Data/MapScreen/ObjectsBuildingQue.txt";
// The tutorial's tips, used by the tip faults and by the warning test for tip conditions.
const char* const kTips = "Data/Tutorial.txt";

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenRules,
    ::testing::Values(
        // The story's slideshows: each scene's time, caption and data file.
        RuleFault{"StorySceneTooShort", "Data/IntroStoryData.txt", "Intro3 {\n\tTime = 6000", "Intro3 {\n\tTime = 900",
                  "Data/IntroStoryData.txt:8: ", "Intro3::Time is 900 ms"},
        RuleFault{"StorySceneWithoutTime", "Data/OutroStoryData.txt", "Outro2 {\n\tTime = 6500\n}", "Outro2 {\n}",
                  "Data/OutroStoryData.txt:4: ", "Outro2::Time is missing"},
        RuleFault{"StorySceneWithoutCaption", "Local/English/Txt/Outro.txt", "Thank you, neighbour. Velmora is home again.",
                  "", "Local/English/Txt/Outro.txt:4: ", "no caption for the scene Outro4"},
        RuleFault{"StoryDataMissing", "Data/OutroStoryData.txt", nullptr, nullptr, "Data/OutroStoryData.txt:0: ",
                  "the Outro would show no scene"},
        // The stories over the map: the war object's scene, its file, captions and length.
        RuleFault{"WarStoryTooShort", "Data/WarStory-2.txt", "LifeTime = 16000", "LifeTime = 800",
                  "Data/WarStory-2.txt:1: ", "LifeTime: \"800\""},
        RuleFault{"WarStoryCaptionNotInTexts", "Data/WarStory-3.txt", "Line = 15", "Line = 40",
                  "Data/WarStory-3.txt:23: ", "\"40\" names no caption"},
        RuleFault{"WarStoryFileMissing", "Data/WarStory-1.txt", nullptr, nullptr,
                  "Data/MapScreen/MapObjects.txt:813: ", "story 1 has no file"},
        RuleFault{"WarSceneOnABuilding", kMapObjects, "Type = \"WAROBJECT\"\n\tId = 4", "Type = \"BUILDOBJECT\"\n\tId = 4",
                  "Data/MapScreen/MapObjects.txt:813: ", "only a war object tells its story"},
        // Levels: kinds the engine data does not define.
        RuleFault{"UnknownFloorKind", kLevel, "row0 = \"1 2 0 0 0\"", "row0 = \"7 2 0 0 0\"",
                  "Data/levels/stage-1/Level-1.txt:10: ", "level::tile::row0: cell 0, 0 (\"7 2 0 0 0\"): no cell kind 7"},
        RuleFault{"UnknownOverlayKind", kLevel, "row0 = \"1 2 0 0 0\"", "row0 = \"1|8 2 0 0 0\"",
                  "Data/levels/stage-1/Level-1.txt:10: ", "no cell kind 8"},
        RuleFault{"UnknownChipKind", kLevel, "row0 = \"1 2 0 0 0\"", "row0 = \"1 9 0 0 0\"",
                  "Data/levels/stage-1/Level-1.txt:10: ", "no chip kind 9"},
        RuleFault{"UnknownObstacleKind", kLevel, "row0 = \"1 2 0 0 0\"", "row0 = \"1 2 1|7 0 0\"",
                  "Data/levels/stage-1/Level-1.txt:10: ", "no obstacle kind 7"},
        RuleFault{"CellFieldNotANumber", kLevel, "row0 = \"1 2 0 0 0\"", "row0 = \"1 two 0 0 0\"",
                  "Data/levels/stage-1/Level-1.txt:10: ", "\"two\" is not a whole number"},
        RuleFault{"UnknownChipKindInPlay", kLevel, "\"1 2 3 4 5 6\"", "\"1 2 3 4 5 66\"",
                  "Data/levels/stage-1/Level-1.txt:3: ", "level::data::availableChips: no chip kind 66"},
        RuleFault{"FiveChipKindsInPlay", kLevel, "\"1 2 3 4 5 6\"", "\"1 2 3 4 5\"",
                  "Data/levels/stage-1/Level-1.txt:3: ", "5 chip kinds; a level needs six"},
        RuleFault{"PowerChipInPlay", kLevel, "\"1 2 3 4 5 6\"", "\"1 2 3 4 5 6 103\"",
                  "Data/levels/stage-1/Level-1.txt:3: ", "103 is a power chip"},
        // Levels: numbers out of range and counts that disagree.
        RuleFault{"NegativeSeconds", kLevel, "seconds = 150", "seconds = -1", "Data/levels/stage-1/Level-1.txt:6: ",
                  "level::data::seconds: -1 is below 0"},
        RuleFault{"NegativeScore", kLevel, "score = 0", "score = -10", "Data/levels/stage-1/Level-1.txt:7: ",
                  "level::data::score: -10 is below 0"},
        RuleFault{"SizeWithAnExtraRow", kLevel, "size = 5, 6", "size = 6, 6", "Data/levels/stage-1/Level-1.txt:4: ",
                  "level::data::size: says 6 rows, 6 columns, but the tile group holds 5 rows"},
        RuleFault{"RowShortOfACell", kLevel, "\"2 5 0 0 0\", \"2 6 0 0 0\", \"1 1 0 0 0\"",
                  "\"2 5 0 0 0\", \"2 6 0 0 0\"", "Data/levels/stage-1/Level-1.txt:12: ",
                  "level::tile::row2: holds 5 cells, the board 6 columns"},
        RuleFault{"CreatorCountTooHigh", kLevel, "i = 6", "i = 7", "Data/levels/stage-1/Level-1.txt:17: ",
                  "level::creators::i: says 7 creators, but 6 are listed"},
        RuleFault{"CreatorOutsideTheBoard", kLevel, "c6 = 0, 5", "c6 = 0, 6", "Data/levels/stage-1/Level-1.txt:23: ",
                  "level::creators::c6: (0, 6) lies outside the board"},
        RuleFault{"CreatorOnAHole", kHoles, "c1 = 2, 0", "c1 = 0, 0", "Data/levels/stage-3/Level-7.txt:21: ",
                  "level::creators::c1: (0, 0) is a hole"},
        // The road: the last level of the shortest and of the longest stage.
        RuleFault{"LastLevelOfStageOneRemoved", "Data/levels/stage-1/Level-13.txt", nullptr, nullptr,
                  "Data/levels/stage-1/Level-13.txt:0: ", "level 13 of stage 1"},
        RuleFault{"LastLevelOfTheGameRemoved", "Data/levels/stage-5/Level-22.txt", nullptr, nullptr,
                  "Data/levels/stage-5/Level-22.txt:0: ", "level 22 of stage 5"},
        // Engine data: ids, references, counts, ranges.
        RuleFault{"CellKindIdTwice", "Data/Match3Engine/tiles.txt", "id = 3", "id = 2",
                  "Data/Match3Engine/tiles.txt:18: ", "tiles::tile3::id: id 2 is already used"},
        RuleFault{"YoungerKindUnknown", "Data/Match3Engine/tiles.txt", "YoungerTile = 2", "YoungerTile = 9",
                  "Data/Match3Engine/tiles.txt:20: ", "tiles::tile3::YoungerTile: no cell kind has id 9"},
        RuleFault{"CellKindCountShort", "Data/Match3Engine/tiles.txt", "i = 4", "i = 3",
                  "Data/Match3Engine/tiles.txt:2: ", "tiles::i: says 3 kinds, but 4 are written"},
        RuleFault{"ChipKindCountLong", "Data/Match3Engine/chips.txt", "i = 11", "i = 12",
                  "Data/Match3Engine/chips.txt:2: ", "chips::i: says 12 kinds, but 11 are written"},
        RuleFault{"ChipColourOutOfRange", "Data/Match3Engine/chips.txt", "rgb = 238, 90, 82", "rgb = 238, 300, 82",
                  "Data/Match3Engine/chips.txt:5: ", "chips::chip1::rgb: colour value 300"},
        RuleFault{"BombChipKindMissing", "Data/Match3Engine/chips.txt", "id = 103", "id = 104",
                  "Data/Match3Engine/chips.txt:0: ", "no chip kind 103"},
        RuleFault{"LowerObstacleUnknown", "Data/Match3Engine/obstacles.txt", "LowerObstacle = 1", "LowerObstacle = 5",
                  "Data/Match3Engine/obstacles.txt:14: ", "obstacles::obst2::LowerObstacle: no obstacle kind has id 5"},
        RuleFault{"FallSpeedZero", "Data/Match3Engine/settings.txt", "speedFallChip = 12", "speedFallChip = 0",
                  "Data/Match3Engine/settings.txt:9: ", "settings::speedFallChip: 0 must be above 0"},
        RuleFault{"NoSuchMatchMode", "Data/Match3Engine/settings.txt", "matchType = 0", "matchType = 3",
                  "Data/Match3Engine/settings.txt:12: ", "settings::matchType: 3 is not a match mode"},
        // Tuning variables.
        RuleFault{"PowerUpNeedZero", "Data/GlobalVars.txt", "PowerUp1CollectNeed = 20", "PowerUp1CollectNeed = 0",
                  "Data/GlobalVars.txt:18: ", "PowerUp1CollectNeed is 0: it must be at least 1"},
        RuleFault{"PowerUpNeedNotSet", "Data/GlobalVars.txt", "PowerUp6CollectNeed = 40\n", "",
                  "Data/GlobalVars.txt:0: ", "PowerUp6CollectNeed is not set and its built-in value 0"},
        RuleFault{"PopUpSpeedZero", "Data/GlobalVars.txt", "POPUPSHOWSPEED = 0.025", "POPUPSHOWSPEED = 0",
                  "Data/GlobalVars.txt:15: ", "POPUPSHOWSPEED is 0: it must be above 0"},
        RuleFault{"PowerUpUnlockedByNoPurchase", "Data/GlobalVars.txt", "PowerUp3Unlocker = 12",
                  "PowerUp3Unlocker = 1001", "Data/GlobalVars.txt:26: ",
                  "PowerUp3Unlocker is 1001: no purchase of the building queue has this id"},
        // The city map's catalogue. Object 16 (the windmill, a purchase of
        // chapter 4) begins at line 287; 1021 (scaffolding on the start map) at 303.
        RuleFault{"CatalogueMissing", kMapObjects, nullptr, nullptr, "Data/MapScreen/MapObjects.txt:0: ",
                  "missing: read by the map screen"},
        RuleFault{"UnknownMapObjectKind", kMapObjects, "Type = \"BUILDOBJECT\"\n\tId = 16\n",
                  "Type = \"HOUSE\"\n\tId = 16\n", "Data/MapScreen/MapObjects.txt:259: ",
                  "MapObject::Type: unknown kind \"HOUSE\""},
        RuleFault{"MapObjectIdTwice", kMapObjects, "Id = 30\n", "Id = 16\n", "Data/MapScreen/MapObjects.txt:289: ",
                  "MapObject::Id: 16 is already the id of the map object at line 260"},
        RuleFault{"MapObjectWithoutId", kMapObjects, "\tId = 1021\n", "", "Data/MapScreen/MapObjects.txt:274: ",
                  "MapObject::Id is missing"},
        RuleFault{"UnknownDrawObjectKind", kMapObjects, "Type = \"IMAGE\"\n\t\tDim = 1188, 110",
                  "Type = \"PICTURE\"\n\t\tDim = 1188, 110", "Data/MapScreen/MapObjects.txt:269: ",
                  "MapObject::Obj::Type: \"PICTURE\" is not a kind of draw object"},
        RuleFault{"MapPictureMissing", kMapObjects, "Url = \"Windmill.png\"", "Url = \"NoWindmill.png\"",
                  "Data/MapScreen/MapObjects.txt:271: ", "gfx/Map/NoWindmill.png\" does not exist"},
        RuleFault{"MapObjectWithoutDrawObject", kMapObjects,
                  "\tObj {\n\t\tType = \"IMAGE\"\n\t\tDim = 849, 204\n\t\tUrl = \"Scaffolding.png\"\n\t}\n", "",
                  "Data/MapScreen/MapObjects.txt:274: ", "map object 1021 has no draw object"},
        RuleFault{"HideListNamesNothing", kMapObjects, "HideObjects = \"1021\"", "HideObjects = \"1099\"",
                  "Data/MapScreen/MapObjects.txt:295: ", "MapObject::HideObjects: no map object has the id 1099"},
        RuleFault{"ShowListHoldsAWord", kMapObjects, "ShowObjects = \"52\"", "ShowObjects = \"52 swings\"",
                  "Data/MapScreen/MapObjects.txt:311: ", "MapObject::ShowObjects: \"swings\" is not an id"},
        RuleFault{"ReversedNeitherZeroNorOne", kMapObjects, "IsExistReversed = 1", "IsExistReversed = 2",
                  "Data/MapScreen/MapObjects.txt:366: ", "MapObject::IsExistReversed: \"2\" must be 0"},
        RuleFault{"BackgroundIndexTen", kMapObjects, "BackgroundIndex = 4", "BackgroundIndex = 10",
                  "Data/MapScreen/MapObjects.txt:267: ", "MapObject::BackgroundIndex: \"10\" is not 0 to 9"},
        RuleFault{"NameOnNoLine", kMapObjects, "Name = 39", "Name = 400", "Data/MapScreen/MapObjects.txt:262: ",
                  "MapObject::Name: \"400\" is no line of"},
        RuleFault{"PurchaseNameEmpty", "Local/English/Txt/MapObjects.txt", "\nWindmill\n", "\n\n",
                  "Data/MapScreen/MapObjects.txt:262: ", "MapObject::Name: line 39 of"},
        RuleFault{"PurchaseWithoutPrice", kMapObjects, "Price = 120", "Price = 0", "Data/MapScreen/MapObjects.txt:264: ",
                  "MapObject::Price: map object 16 is a purchase and needs a price above 0"},
        RuleFault{"PurchaseIconMissing", kMapObjects, "Icon = \"Windmill\"", "Icon = \"Windmil\"",
                  "Data/MapScreen/MapObjects.txt:261: ", "gfx/gui/MapScreen/icons/Windmil.png\" does not exist"},
        RuleFault{"PurchaseWithoutIcon", kMapObjects, "\tIcon = \"Windmill\"\n", "",
                  "Data/MapScreen/MapObjects.txt:258: ", "MapObject::Icon: map object 16 is a purchase and needs an icon"},
        RuleFault{"StartMapObjectNotInTheCatalogue", kMapObjects, "Id = 1021\n", "Id = 1099\n",
                  "Data/MapScreen/MapObjects.txt:0: ", "the start map's object 1021 is not in the catalogue"},
        RuleFault{"MapScreenTextShort", "Local/English/Txt/MapScreen.txt", "Build the other three first!\n", "",
                  "Local/English/Txt/MapScreen.txt:0: ", "holds 8 lines; the map screen reads lines 1 to 9"},
        // The building queue.
        RuleFault{"QueueMissing", kQueue, nullptr, nullptr, "Data/MapScreen/ObjectsBuildingQue.txt:0: ",
                  "missing: read by the map screen"},
        RuleFault{"ChapterOfThree", kQueue, "Chapter3 = 8, 10, 11, 12", "Chapter3 = 8, 10, 11",
                  "Data/MapScreen/ObjectsBuildingQue.txt:3: ", "Chapter3: needs 4 ids, has 3"},
        RuleFault{"ChapterMissing", kQueue, "Chapter8 = 29, 31, 30, 32\n", "",
                  "Data/MapScreen/ObjectsBuildingQue.txt:0: ", "Chapter8: missing"},
        RuleFault{"QueuedWord", kQueue, "Chapter2 = 5, 6, 9, 7", "Chapter2 = 5, \"six\", 9, 7",
                  "Data/MapScreen/ObjectsBuildingQue.txt:2: ", "Chapter2: \"six\" (slot 2) is not an id"},
        RuleFault{"QueuedIdNamesNothing", kQueue, "Chapter4 = 13, 14, 15, 16", "Chapter4 = 13, 14, 15, 99",
                  "Data/MapScreen/ObjectsBuildingQue.txt:4: ", "Chapter4: slot 4 names 99, which is no map object"},
        RuleFault{"QueuedTwice", kQueue, "Chapter5 = 17, 18, 19, 20", "Chapter5 = 17, 18, 19, 16",
                  "Data/MapScreen/ObjectsBuildingQue.txt:5: ",
                  "Chapter5: map object 16 (slot 4) is already queued in Chapter4 slot 4"},
        RuleFault{"QueuedRemovalNotOnTheMap", kMapObjects, "Icon = \"Windmill\"\n",
                  "Icon = \"Windmill\"\n\tIsExistReversed = 1\n", "Data/MapScreen/ObjectsBuildingQue.txt:4: ",
                  "Chapter4: map object 16 (slot 4) is a removal (IsExistReversed 1) that is not on the start map"},
        RuleFault{"QueuedObjectOnTheStartMap", kMapObjects, "IsExistReversed = 1\n\tName = 53",
                  "IsExistReversed = 0\n\tName = 53", "Data/MapScreen/ObjectsBuildingQue.txt:3: ",
                  "Chapter3: map object 11 (slot 3) stands on the start map already"},
        RuleFault{"QueuedObjectShownByAPurchase", kMapObjects, "ShowObjects = \"52\"", "ShowObjects = \"52 12\"",
                  "Data/MapScreen/ObjectsBuildingQue.txt:3: ",
                  "Chapter3: map object 12 (slot 4) is shown by the purchase of map object 8"},
        // The dialog script and its character table.
        RuleFault{"DialogCharactersMissing", "Data/DialogChars.txt", nullptr, nullptr, "Data/DialogChars.txt:0: ",
                  "missing: the dialog script's characters cannot be shown"},
        // The tutorial's tips. Tip 1 begins at line 1, tip 3 at 28, tip 12 at
        // 142 and tip 13 at 155; the words stand one a line in their blocks.
        RuleFault{"TutorialMissing", kTips, nullptr, nullptr, "Data/Tutorial.txt:0: ",
                  "missing: the game would give no tips"},
        RuleFault{"TipConditionUnknown", kTips, "c = \"TIPDONE 1\"", "c = \"TIPSEEN 1\"", "Data/Tutorial.txt:21: ",
                  "Tip::Conditions: \"TIPSEEN 1\": unknown condition TIPSEEN; left out"},
        RuleFault{"TipLevelWithoutStage", kTips, "c = \"LEVELSTAGE 2 1\"", "c = \"LEVELSTAGE 2\"",
                  "Data/Tutorial.txt:34: ", "\"LEVELSTAGE 2\": LEVELSTAGE needs 2 numbers"},
        RuleFault{"TipPowerUpNine", kTips, "POWERUPCHARGED 1", "POWERUPCHARGED 9", "Data/Tutorial.txt:135: ",
                  "POWERUPCHARGED 9: the power-ups are 1 to 6"},
        RuleFault{"TipDelayNegative", kTips, "DELAY 1500", "DELAY -1500", "Data/Tutorial.txt:38: ",
                  "Tip::Actions: \"DELAY -1500\": DELAY -1500: a time cannot be negative"},
        RuleFault{"TipWithoutShow", kTips, "a = \"SHOW\"\n\t\ta = \"ARROW 476 262 0\"", "a = \"ARROW 476 262 0\"",
                  "Data/Tutorial.txt:9: ", "Tip: no SHOW action"},
        RuleFault{"TipTextNotInTexts", kTips, "Text = 13", "Text = 14", "Data/Tutorial.txt:158: ",
                  "Tip::Text: \"14\" names no text of"},
        RuleFault{"TipTextEmpty", "Local/English/Txt/Tutorial.txt",
                  "A lightning chip! Match it to strike along its row.\n", "\n", "Data/Tutorial.txt:145: ",
                  "Tip::Text: \"12\" names no text of"},
        RuleFault{"TipIdTwice", kTips, "Id = 13", "Id = 12", "Data/Tutorial.txt:156: ",
                  "Tip::Id: 12 is already the id of the tip at line 143"},
        RuleFault{"TipBandBelowTheScreen", kTips, "DrawY = 652", "DrawY = 720", "Data/Tutorial.txt:3: ",
                  "Tip::DrawY: \"720\" must be 0 to 700"},
        // The economy: the road's 5562 coins against the queue's prices.
        RuleFault{"EconomyLeavesAnObjectUnbought", kMapObjects, "ShowObjects = \"52\"", "ShowObjects = \"52 12\"",
                  "Data/MapScreen/ObjectsBuildingQue.txt:0: ",
                  "economy: the player who collects every coin has bought 31 of the 32 purchases"},
        RuleFault{"EconomyMarginBelowTenPercent", kMapObjects, "Price = 120", "Price = 500",
                  "Data/MapScreen/ObjectsBuildingQue.txt:0: ",
                  "economy: the 95 levels pay 5562 coins for purchases of 5180: a margin of 7.4 %, below 10.0 %; 136 "
                  "more coins needed"},
        // The map's draw objects and the level backgrounds.
        RuleFault{"FirePointOfNoFireType", kMapObjects, "Type = \"IMAGE\"\n\t\tDim = 1188, 110",
                  "Type = \"FIREPOINT\"\n\t\tFireType = 7\n\t\tDim = 1188, 110", "Data/MapScreen/MapObjects.txt:270: ",
                  "MapObject::Obj::FireType: \"7\" is not 1"},
        RuleFault{"BackgroundSetMissing", "gfx/Backgrounds/Background-7/Background.txt", nullptr, nullptr,
                  "gfx/Backgrounds/Background-7/Background.txt:0: ", "missing: background set 7"}),
    [](const ::testing::TestParamInfo<RuleFault>& p) { return std::string(p.param.name); });

// What is allowed but unusual: a warning, and the check still passes.
TEST(ContentCheck, UnusualLevelsAreWarningsNotFailures)
{
    // Each warning case below changes one thing, and the run must still end with status 0.
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    fs::copy("Game", game, fs::copy_options::recursive);
    // The levels folder of the copy; the three warnings concern files in it.
    const std::string levels = game + "Data/levels/";
    // A level no road reaches.
    fs::copy_file(levels + "stage-1/Level-1.txt", levels + "stage-1/Level-14.txt");
    // A level found only by ignoring letter case.
    fs::rename(levels + "stage-2/Level-3.txt", levels + "stage-2/level-3.TXT");
    // A starting board without a move: rows of the six kinds shifted by three.
    std::string rows;
    // Six rows of six cells, each cell "1 K 0 0 0", with kind K = (c + 3r) % 6 + 1. Row 0 reads 1
    // to 6; row 1 starts at r = 1, c = 0 with (0 + 3) % 6 + 1 = 4 and reads 4 5 6 1 2 3; even rows
    // repeat row 0 and odd rows repeat row 1.
    for (int r = 0; r < 6; ++r) {
        rows += "\t\trow" + std::to_string(r) + " = ";
        for (int c = 0; c < 6; ++c)
            rows += std::string(c ? ", " : "") + "\"1 " + std::to_string((c + 3 * r) % 6 + 1) + " 0 0 0\"";
        rows += "\n";
    }
    std::ifstream in(levels + "stage-1/Level-2.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is closed before the same file is written again below.
    in.close();
    // From row0 up to the "\t}" that closes the tile group. Everything between is replaced, so the
    // old rows go whatever their number, provided row0 comes first in the group.
    const size_t a = text.find("\t\trow0"), b = text.find("\t}", a);
    ASSERT_NE(a, std::string::npos);
    // The new rows keep the group's opening and closing lines, so only the board changes.
    text.replace(a, b - a, rows);
    WriteFile(levels + "stage-1/Level-2.txt", text);

    std::ostringstream out;
    // All three cases are warnings, so the status stays 0 while the report still lists them.
    EXPECT_EQ(RunContentCheck(game, out), 0) << out.str();
    EXPECT_NE(ReportLine(out.str(), levels + "stage-1/Level-14.txt:0: warning: ", "no level of the road"), "")
        << out.str();
    // The renamed file is reported under the name the road expects, Level-3.txt, rather than the
    // name it now has on disk.
    EXPECT_NE(ReportLine(out.str(), levels + "stage-2/Level-3.txt:0: warning: ", "letter case differs"), "")
        << out.str();
    // Only the file is fixed here; the line number is left open, and the warning text may follow
    // any line number.
    EXPECT_NE(ReportLine(out.str(), levels + "stage-1/Level-2.txt:", "warning: the starting board has no move"), "")
        << out.str();
    // Exactly these three warnings, with no errors, appear in the summary, so no other rule fires
    // on the changed copy.
    EXPECT_NE(out.str().find(": 0 errors, 3 warnings"), std::string::npos) << out.str();
}

// Coin cells that only tools or power chips can finish are allowed: a
// warning at the line of the cell's row, naming the layers and the reach.
TEST(ContentCheck, CoinCellsOnlyAToolCanClearAreWarnings)
{
    // Its own full copy, so overwriting stage 1's levels does not touch the shipped pack.
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    fs::copy("Game", game, fs::copy_options::recursive);
    // Stage 1's folder, where all three levels of this test live.
    const std::string levels = game + "Data/levels/stage-1/";
    // The centre of this board is walled in by holes: no line passes it.
    fs::copy_file("tests/fixtures/levels/tool-centre/Level.txt", levels + "Level-1.txt",
                  fs::copy_options::overwrite_existing);
    // Rows written anew: the row "rowN = " with the cells given.
    auto rewrite = [&](const std::string& file, const std::vector<std::pair<int, std::string>>& rows) {
        // Reads the whole level and edits it in memory before writing it back once.
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // Each pair is a row index and the full text of its cells, quotes and commas included.
        for (const auto& [r, cells] : rows) {
            const std::string key = "\t\trow" + std::to_string(r) + " = ";
            const size_t a = text.find(key);
            // An ASSERT inside the lambda returns from the lambda only; the failure is still
            // recorded, and the lambda writes nothing for that call.
            ASSERT_NE(a, std::string::npos) << key << " in " << file;
            text.replace(a, text.find('\n', a) - a, key + cells);
        }
        // Writes the edited level back in binary, so its line feeds stay as they were.
        WriteFile(file, text);
    };
    // Stage 1, level 2: holes over (2, 2), which now holds two layers and one chip.
    rewrite(levels + "Level-2.txt",
            {{1, R"("2 5 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "1 5 0 0 0", "2 4 0 0 0")"},
             {2, R"("2 2 0 0 0", "1 4 0 0 0", "3 2 0 0 0", "2 5 0 0 0", "1 4 0 0 0", "2 6 0 0 0")"}});
    // Stage 1, level 3: holes over (4, 4), a coin under a cover and one chip.
    rewrite(levels + "Level-3.txt",
            {{3, R"("2 3 0 0 0", "2 4 0 0 0", "1 1 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "2 5 0 0 0", "2 4 0 0 0")"},
             {4, R"("2 1 0 0 0", "2 3 0 0 0", "2 3 0 0 0", "2 1 0 0 0", "2|10 5 0 0 0", "2 2 0 0 0", "2 6 0 0 0", "2 4 0 0 0")"}});

    // Coin cells out of reach of ordinary matches are warnings, so the status is still 0.
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(game, out), 0) << out.str();
    EXPECT_NE(ReportLine(out.str(), levels + "Level-1.txt:13: warning: ",
                         "level::tile::row3: cell (3, 3) holds 1 coin layers but ordinary matches can reach it only 0 "
                         "times; it needs a tool or a power chip"),
              "")
        << out.str();
    EXPECT_NE(ReportLine(out.str(), levels + "Level-2.txt:12: warning: ",
                         "level::tile::row2: cell (2, 2) holds 2 coin layers but ordinary matches can reach it only 1 "
                         "times"),
              "")
        << out.str();
    EXPECT_NE(ReportLine(out.str(), levels + "Level-3.txt:14: warning: ",
                         "level::tile::row4: cell (4, 4) holds 1 coin layers (under an overlay that takes 1 match "
                         "first) but ordinary matches can reach it only 1 times"),
              "")
        << out.str();
    // The three coin warnings are all, with no errors, so the rewritten rows break no other rule.
    EXPECT_NE(out.str().find(": 0 errors, 3 warnings"), std::string::npos) << out.str();
}

// Tip conditions the game reads but that never hold during play: the tip
// never shows, which is allowed but most likely not meant.
TEST(ContentCheck, TipConditionsThatNeverHoldAreWarnings)
{
    // Its own full copy, edited in two places of the tutorial.
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    fs::copy("Game", game, fs::copy_options::recursive);
    ASSERT_TRUE(EditCopy(game, {"", kTips, "c = \"TIPDONE 1\"", "c = \"SCREEN Map\"", "", ""}));
    ASSERT_TRUE(EditCopy(game, {"", kTips, "c = \"LEVELSTAGE 2 1\"", "c = \"CANAFFORDUPGRADE\"", "", ""}));
    std::ostringstream out;
    // Conditions that never hold are warnings, so the check still passes.
    EXPECT_EQ(RunContentCheck(game, out), 0) << out.str();
    const std::string file = game + kTips;
    EXPECT_NE(ReportLine(out.str(), file + ":21: warning: ",
                         "Tip::Conditions: \"SCREEN Map\": tips run only while a level is played"),
              "")
        << out.str();
    // Only the name CANAFFORDUPGRADE and "never holds" are checked; the rest of the message is
    // free.
    EXPECT_NE(ReportLine(out.str(), file + ":34: warning: ", "CANAFFORDUPGRADE never holds"), "") << out.str();
    // Both warnings and nothing more.
    EXPECT_NE(out.str().find(": 0 errors, 2 warnings"), std::string::npos) << out.str();
}

TEST(ContentCheck, CaseOnlyMatchIsAWarningNotAFailure)
{
    // Its own copy, so the menu file can be overwritten.
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    fs::copy("Game", game, fs::copy_options::recursive);
    WriteFile(game + kGuiFile, "IMAGE {\n\tUrl = \"[BDIR]GFX/Icon.PNG\"\n}\n");
    std::ostringstream out;
    // A match found only by ignoring case is a warning, so the status stays 0.
    EXPECT_EQ(RunContentCheck(game, out), 0) << out.str();
    // The report is at the Url's line, 2, as a warning about a picture.
    EXPECT_NE(out.str().find("Objects.txt:2: warning: picture"), std::string::npos) << out.str();
}

// Single-file rules: each text is written to a file and checked alone.
struct FileCase {
    const char* name;
    // Any kind other than "text" or "block" runs the catalogue rules.
    const char* kind; // "text", "block" or "catalogue"
    // Held as a std::string so texts with embedded bytes, such as a UTF-8 mark, stay whole.
    std::string bytes;
    int line;             // expected line of the first problem; -1: no problem
    const char* message;  // part of the first problem's message
};

// Runs once for each FileCase of the instantiation below.
class FileRules : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileRules, ReportsFirstProblemAtItsLine)
{
    const FileCase& c = GetParam();
    TempDir tmp;
    // One fixed file name in a fresh folder for each case.
    const std::string path = tmp.Str() + "file.txt";
    WriteFile(path, c.bytes);
    // The scratch folder is the context's game folder, so a file a test text names with [BDIR] is
    // looked up there, where none exists, as the missing-sound and missing-picture cases expect.
    Context ctx(tmp.Str());
    const std::string kind = c.kind;
    // The text rules receive the bytes as well as the path; the block and catalogue rules read the
    // file themselves.
    if (kind == "text")
        CheckTextBytes(ctx, path, c.bytes);
    else if (kind == "block")
        CheckBlockFile(ctx, path);
    else
        CheckCatalogueFile(ctx, path);
    // -1 demands no problem at all, not just none at a given line.
    if (c.line < 0) {
        EXPECT_TRUE(ctx.Problems().empty()) << Joined(ctx);
        return;
    }
    ASSERT_FALSE(ctx.Problems().empty()) << c.name;
    // Only the first problem is compared; further problems in the same file are allowed.
    const Problem& p = ctx.Problems().front();
    // The problem must name the file by the path it was given.
    EXPECT_EQ(p.file, path);
    EXPECT_EQ(p.line, c.line) << Joined(ctx);
    EXPECT_NE(p.message.find(c.message), std::string::npos) << Joined(ctx);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileRules,
    ::testing::Values(
        FileCase{"AsciiLf", "text", "a\nb\n", -1, ""},
        FileCase{"CrLf", "text", "a\nb\r\nc\n", 2, "carriage return"},
        FileCase{"NoFinalLineFeed", "text", "a\nb", 2, "no line feed"},
        FileCase{"Latin1WithoutMark", "text", "a\ncaf\xE9\n", 2, "not ASCII"},
        FileCase{"Utf8WithMark", "text", "\xEF\xBB\xBF" "caf\xC3\xA9\n", -1, ""},
        FileCase{"GoodBlockFile", "block",
                 "Comment lines are fine\nSound {\n\tid = 9\n\tUrl = \"a b.ogg\", 2.5, TRUE, -3\n\tName = \"\"\n}\n",
                 -1, ""},
        FileCase{"NameOnLineBeforeBrace", "block", "Sound\n{\n\tid = 1\n}\n", 2, "same line"},
        FileCase{"UnquotedText", "block", "Sound {\n\tUrl = sfx/a.ogg\n}\n", 2, "double quotes"},
        FileCase{"UnclosedInnerBlock", "block", "a {\n\tB {\n\t\tx = 1\n}\n", 1, "'A' is never closed"},
        FileCase{"StrayClose", "block", "A {\n}\n}\nB {\n}\n", 3, "closes no block"},
        FileCase{"CommentWithEquals", "block", "note: width = 3\nA {\n}\n", 1, "comment"},
        FileCase{"ValueWithoutComma", "block", "A {\n\tx = 1 2\n}\n", 2, "without a comma"},
        FileCase{"ParserCommaBeforeValue", "block", "A {\n\tx = , 1\n}\n", 2, "Coma"},
        FileCase{"BlockMissingSound", "block", "Sound {\n\tid = 4\n\tUrl = \"[BDIR]sfx/none.ogg\"\n}\n", 3,
                 "sound \""},
        FileCase{"GoodCatalogue", "catalogue",
                 "level {\n\tdata {\n\t\tsize = 8, 9\n\t\tname = \"Bob\", \"Ann\"\n\t}\n}\n", -1, ""},
        FileCase{"CatalogueTextWithoutBlank", "catalogue", "a {\n\tname =\"Bob\"\n}\n", 2, "key = \"a\", \"b\""},
        FileCase{"CatalogueSecondTextWithoutBlank", "catalogue", "a {\n\tname = \"Bob\",\"Ann\"\n}\n", 2,
                 "'\"Ann\"'"},
        FileCase{"CatalogueMissingPicture", "catalogue", "chip {\n\tid = 1\n\tgfx = \"[BDIR]gfx/none.png\"\n}\n", 3,
                 "picture \""},
        FileCase{"CatalogueUnquotedText", "catalogue", "a {\n\tname = Bob\n}\n", 2, "key = \"a\", \"b\""},
        FileCase{"CatalogueUnbalanced", "catalogue", "a {\n\tb {\n\t\tx = 1\n}\n", 1, "never closed"},
        FileCase{"CatalogueStrayText", "catalogue", "a {\n\tsome words\n\tx = 1\n}\n", 2, "glues"},
        FileCase{"CatalogueEmptyNumberValue", "catalogue", "a {\n\tsize = 8, \n}\n", 0, "reader reports"},
        FileCase{"CatalogueNameOnOwnLine", "catalogue", "a\n{\n\tx = 1\n}\n", 1, "glues"}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST(ContentCheck, PureBlackPixelsAreReported)
{
    // One folder for all four pixels; the picture file is overwritten for each case.
    TempDir tmp;
    struct Px {
        // The one pixel under test, and whether the check should report it.
        uint8_t r, g, b, a;
        bool reported;
    };
    // Only alpha above 0 with red, green and blue all 0 is reported; fully transparent black and
    // near-black 1, 1, 1 are not.
    const Px cases[] = {
        {0, 0, 0, 255, true},  // opaque black: turns transparent under the default flags
        {0, 0, 0, 40, true},   // faint but visible black
        {0, 0, 0, 0, false},   // already transparent
        {1, 1, 1, 255, false}, // the darkest colour that stays visible
    };
    for (const Px& c : cases) {
        // A 4 by 4 picture, four bytes a pixel, every byte 200, so only the pixel written below
        // can be black.
        std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        // Byte offset 5 * 4 is pixel 5; in rows of 4 pixels that is x = 1, y = 1, which the
        // message is expected to give as "first at 1, 1".
        rgba[5 * 4 + 0] = c.r;
        rgba[5 * 4 + 1] = c.g;
        rgba[5 * 4 + 2] = c.b;
        rgba[5 * 4 + 3] = c.a;
        const std::string path = tmp.Str() + "p.png";
        // The ASSERT stops the test if the PNG cannot be written, since the check would then read
        // some other file.
        ASSERT_TRUE(platform::WritePng(path, 4, 4, rgba));
        // A new context for each case, so problems from an earlier pixel do not count for this
        // one.
        Context ctx(tmp.Str());
        CheckPictureFile(ctx, path);
        // Compares whether any problem exists; the failure text prints red and alpha with the
        // report.
        EXPECT_EQ(!ctx.Problems().empty(), c.reported) << int(c.r) << "," << int(c.a) << " " << Joined(ctx);
        if (c.reported) {
            // The position is given as x then y of the first black pixel.
            EXPECT_NE(ctx.Problems().front().message.find("first at 1, 1"), std::string::npos) << Joined(ctx);
        }
    }
}

TEST(ContentCheck, UndecodablePictureIsReported)
{
    // A file with a .png name whose bytes are plain text.
    TempDir tmp;
    const std::string path = tmp.Str() + "broken.png";
    WriteFile(path, "not a picture");
    Context ctx(tmp.Str());
    CheckPictureFile(ctx, path);
    // Exactly one problem: an undecodable picture is reported once, without further problems about
    // its pixels.
    ASSERT_EQ(ctx.Problems().size(), 1u);
    EXPECT_NE(ctx.Problems()[0].message.find("cannot be decoded"), std::string::npos);
}

// ---- the dialog script ----

// A script with one fault of each kind, in a copy of the shipped pack: every
// fault is reported at its line, and nothing else of the script is.
TEST(ContentCheck, DialogScriptFaultsAreReportedAtTheirLines)
{
    // Its own copy, so the script and clip files can be replaced.
    TempDir tmp;
    const std::string game = tmp.Str() + "Game/";
    fs::copy("Game", game, fs::copy_options::recursive);
    // The English dialog script, replaced below by a script written for this test.
    const std::string script = game + "Local/English/Txt/DialogsInput.txt";

    // One line of the script and what its report must contain.
    struct Expect {
        int line;
        const char* says; // null: the line is fine
    };
    // Lines that cannot be placed, and the voice clips of two speech lines.
    std::string text = "- one fault of each kind\n"               // 1
                       "Bill#Too early\n"                          // 2
                       "SHOWLEFTCHAR Bill\n"                       // 3
                       "SHOWCONDITION \"MAPENTER\"\n"              // 4
                       "SHOWLEFTCHAR Costello\n"                   // 5
                       "SHOWRIGHTCHAR Nobody\n"                    // 6
                       "Costello#My clip plays.\n"                 // 7
                       "Nobody#Hello?\n"                           // 8
                       "Bill#Am I on screen?\n"                    // 9
                       "Costello #A blank before the hash.\n"      // 10
                       "Costello#My clip does not decode.\n"       // 11
                       "SHOWCONDITION \"MAPENTER\"\n"              // 12: the same condition again is fine
                       "SHOWLEFTCHAR Bill\n"                       // 13
                       "SHOWCONDITION \"BUILD 1\"\n"               // 14
                       "SHOWLEFTCHAR Bill\n";                      // 15
    std::vector<Expect> expected = {
        {2, "a speech line before the first SHOWCONDITION line"},
        {3, "a character before the first SHOWCONDITION line"},
        {6, "\"Nobody\" is not in the character table"},
        {8, "\"Nobody\" is not in the character table"},
        {9, "\"Bill\" speaks without being on screen"},
        {10, "not a speech line"},
        {11, "sfx/Chats/011.ogg of this speech is not an Ogg Vorbis or WAV sound that decodes"},
        {12, "the scene has no speech line"},
        {14, "the scene has no speech line"},
    };
    fs::create_directories(game + "sfx/Chats");
    fs::copy_file(game + "sfx/Click.ogg", game + "sfx/Chats/007.ogg");
    WriteFile(game + "sfx/Chats/011.ogg", "OggS, but nothing after it");

    // Conditions, each the first line of a scene that speaks.
    const std::pair<const char*, const char*> conditions[] = {
        {"LEVELBEGIN 13 1", nullptr}, // the last level of stage 1
        {"LEVELBEGIN 14 1", "stage 1 has levels 1 to 13, no level 14; the scene never plays"},
        {"LEVELBEGIN 0 1", "no level 0"},
        {"LEVELBEGIN 1 6", "stage 6 has no folder Data/levels/stage-6"},
        {"LEVELBEGIN 1", "LEVELBEGIN needs a stage after \"1\"; the scene never plays"},
        {"LEVELBEGIN 13 1 again", "warning: SHOWCONDITION \"LEVELBEGIN 13 1 again\": the game ignores \"again\""},
        {"LEVELBEGIN one 1", "\"one\" is not a whole number (a level)"},
        {"BUILD 32", nullptr}, // the last of the building queue
        {"BUILD 1021", "map object 1021 is not in the building queue"}, // on the start map, never bought
        {"BUILD", "BUILD needs a map object id after BUILD"},
        {"CHAPTERSTART 8", nullptr},
        {"CHAPTERSTART 9", "chapter 9 is not 1 to 8"},
        {"CHAPTERSTART 0", "chapter 0 is not 1 to 8"},
        {"BACKGROUNDSHOWED 9", nullptr},
        {"BACKGROUNDSHOWED 0", "no map object of Data/MapScreen/MapObjects.txt shows background 0"},
        {"mapenter", nullptr},
        {"MAPENTER 1", "warning: SHOWCONDITION \"MAPENTER 1\": the game ignores \"1\" and what follows"},
        {"TEATIME 1", "\"TEATIME\" is no event the game knows"},
        {"LEVELFINISHED 1 1", "warning: SHOWCONDITION \"LEVELFINISHED 1 1\": the game accepts LEVELFINISHED but never "
                              "plays such a scene"},
        {"ENTERSCREEN", "warning: SHOWCONDITION \"ENTERSCREEN\": the game accepts ENTERSCREEN but never plays"},
    };
    int line = 15;
    for (const auto& [condition, says] : conditions) {
        // A scene that places Bill and lets him speak, so only the condition itself can be at
        // fault.
        text += std::string("SHOWCONDITION \"") + condition + "\"\nSHOWLEFTCHAR Bill\nBill#Hello.\n";
        // A null `says` means the condition is fine, and its line must then have no report at all.
        expected.push_back({line + 1, says});
        line += 3;
    }
    WriteFile(script, text);

    std::ostringstream out;
    // Errors among the faults make the status 1.
    EXPECT_EQ(RunContentCheck(game, out), 1) << out.str();
    int reported = 0;
    // Counts every report line that starts with the script's path, warnings included, reusing
    // `text` as the line buffer.
    for (std::istringstream lines(out.str()); std::getline(lines, text);)
        reported += text.rfind(script + ":", 0) == 0;
    int faults = 0;
    for (const Expect& e : expected) {
        const std::string at = script + ":" + std::to_string(e.line) + ": ";
        if (!e.says) {
            // With an empty `says`, ReportLine matches any report at this line, so an empty result
            // means the line was not reported.
            EXPECT_EQ(ReportLine(out.str(), at, ""), "") << "line " << e.line << " is fine\n" << out.str();
            continue;
        }
        // Counts the lines expected to be reported, one report each.
        ++faults;
        EXPECT_NE(ReportLine(out.str(), at, e.says), "")
            << "expected a line beginning " << at << " with \"" << e.says << "\"\noutput:\n" << out.str();
    }
    // Equal counts mean no report beyond the expected ones, and that each faulty line was reported
    // once.
    EXPECT_EQ(reported, faults) << out.str();
}

// Without the script the game plays the dialog data made from it before
// (the talk text made with it is not authored and keeps its own line ends);
// without either the game has no dialogs.
TEST(ContentCheck, DialogScriptOrDataMadeFromIt)
{
    // Two runs of the same set-up that differ only in whether dialog data from an earlier start is
    // present.
    const struct {
        const char* what;
        bool data;  // a Data/Dialogs.Dat of an earlier start
        int status; // of the check
    } cases[] = {
        {"data without its script", true, 0},
        {"neither script nor data", false, 1},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case it belongs to.
        SCOPED_TRACE(c.what);
        // A fresh scratch folder and copy for each case, removed at the end of the iteration.
        TempDir tmp;
        const std::string game = tmp.Str() + "Game/";
        fs::copy("Game", game, fs::copy_options::recursive);
        const std::string script = game + "Local/English/Txt/DialogsInput.txt";
        // The script goes in both cases; only the data files differ.
        fs::remove(script);
        fs::remove(game + "Data/Dialogs.Dat");
        // The talk text goes along with the data, so the second case holds neither.
        fs::remove(game + "Local/English/Txt/Dialogs.txt");
        if (c.data) {
            // A minimal data file with a single dialog block.
            WriteFile(game + "Data/Dialogs.Dat", "Dialog {\n\tid = 1\n}\n");
            // Carriage returns and no final line feed, both reported in authored text files, yet
            // this case expects no warning, so the talk text is left out of the text rules.
            WriteFile(game + "Local/English/Txt/Dialogs.txt", "Hello\r\nHi there");
        }
        std::ostringstream out;
        EXPECT_EQ(RunContentCheck(game, out), c.status) << out.str();
        const std::string missing = ReportLine(out.str(), script + ":0: ", "missing, and there is no Data/Dialogs.Dat");
        // That report is expected exactly when there is no data.
        EXPECT_EQ(missing.empty(), c.data) << out.str();
        if (c.data) {
            // With data present, the run shows no errors and no warnings at all, so the missing
            // script raises nothing.
            EXPECT_NE(out.str().find(": 0 errors, 0 warnings"), std::string::npos) << out.str();
        }
    }
}
