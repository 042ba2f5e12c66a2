// The dialog script: the character table, the conversion into the dialog data
// and the talk text, and finding or making that pair at start-up.
#include "datafiles/dialogsource.h"

#include "app/platform/core/files.h"
#include "datafiles/blockfile.h"
#include "datafiles/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace datafiles;

namespace {

// Tony 1, Vic 2, Bob 3; Ghost has no id and is not in the table.
const char* const kChars = "[Tony]\nChar = Tony\nCharacterId = 1\n"
                           "[Vic]\nChar = vic\nCharacterId = 2\n"
                           "[Bob]\nChar = Bob\nCharacterId = 3\n"
                           "[Ghost]\nChar = Ghost\n";

// The table is parsed once, on first use, and shared by every test that calls Convert. Ghost has
// no CharacterId, so it is not in the table and any script naming it is reported.
const std::vector<TDialogCharId>& Chars()
{
    static const std::vector<TDialogCharId> table = ParseDialogChars(kChars);
    return table;
}

// Every conversion here uses the shared table, so ids in expected output are Tony 1, Vic 2 and Bob
// 3.
DialogConversion Convert(const std::string& script) { return ConvertDialogSource(script, Chars()); }

std::string Describe(const TTransDialogLine& l)
{
    // A line reads as "Line tag [Value] Side CharId". Show lines have an empty Side, hence the two
    // blanks in "5 ShowLeftChar [1]  1".
    return std::to_string(l.Line) + " " + l.tag + " [" + l.Value + "] " + l.Side + " " + std::to_string(l.CharId);
}

std::vector<std::string> Describe(const TTransDialog& d)
{
    // Lines are kept in their order so that a vector comparison also checks their position.
    std::vector<std::string> out;
    for (const TTransDialogLine& l : d.Lines)
        out.push_back(Describe(l));
    return out;
}

std::string Describe(const std::vector<DialogSourceProblem>& problems)
{
    // Problems are joined as "line: message" with a line feed after each. Comparing the result
    // with "" passes only with no problems, and otherwise prints them all in the failure.
    std::string out;
    for (const DialogSourceProblem& p : problems)
        out += std::to_string(p.line) + ": " + p.message + "\n";
    return out;
}

// The well-known scene, then a second one that changes the right-hand speaker
// and speaks twice (once with nothing to say).
const std::string kTwoScenes = "SHOWCONDITION \"LEVELBEGIN 2 1\"\n" // 1
                               "ShowLeftChar Tony\n"                // 2
                               "ShowRightChar Vic\n"                // 3
                               "Tony#Hello\n"                       // 4
                               "Vic# Hi there\n"                    // 5
                               "\n"                                 // 6
                               "- the second scene\n"               // 7
                               "SHOWCONDITION BUILD 3\n"            // 8
                               "ShowRightChar Vic\n"                // 9
                               "ShowRightChar Bob\n"                // 10
                               "Bob#Bye now\n"                      // 11
                               "Bob#\n";                            // 12

} // namespace

// ---- Conversion ----

TEST(DialogSource, EveryLineKindBecomesItsSceneLine)
{
    const std::string script = "- a comment line\n"                    // 1
                               " Tony#a line starting with a blank\n"   // 2
                               "\n"                                     // 3
                               "SHOWCONDITION \"LEVELBEGIN 2 1\"\n"     // 4
                               "ShowLeftChar Tony\n"                    // 5
                               "SHOWRIGHTCHAR vic\n"                    // 6
                               "Tony#Hello\n"                           // 7
                               "VIC#Hi there\r\n"                       // 8: another case, CR LF
                               "ShowLeftChar Tony\n"                    // 9: shown again, no hide
                               "ShowLeftChar Bob\n"                     // 10: another name: hide first
                               "bob#Words \"in quotes\" kept\n"         // 11
                               "showcondition   LEVELBEGIN 2   1 \n"    // 12: unquoted, every word kept
                               "ShowRightChar Bob\n"                    // 13
                               "Bob#Right side";                        // 14: no final line feed
    const DialogConversion c = Convert(script);
    EXPECT_EQ(Describe(c.problems), "");
    // Two SHOWCONDITION lines (4 and 12) give exactly two dialogs.
    ASSERT_EQ(c.dialogs.size(), 2u);

    // Dialog ids count from 1 in script order. Line is the SHOWCONDITION line, and the quotes
    // around the condition are dropped.
    EXPECT_EQ(c.dialogs[0].id, 1);
    EXPECT_EQ(c.dialogs[0].Line, 4);
    EXPECT_EQ(c.dialogs[0].Condition, "LEVELBEGIN 2 1");
    EXPECT_EQ(Describe(c.dialogs[0]), (std::vector<std::string>{
                                          "5 ShowLeftChar [1]  1",
                                          "6 ShowRightChar [2]  2",
                                          "7 TONY [Hello] LEFT 1",
                                          "8 VIC [Hi there] RIGHT 2",
                                          "9 ShowLeftChar [1]  1",
                                          "10 HideLeftChar []  0",
                                          "10 ShowLeftChar [3]  3",
                                          "11 BOB [Words in quotes kept] LEFT 3",
                                      }));

    EXPECT_EQ(c.dialogs[1].id, 2);
    EXPECT_EQ(c.dialogs[1].Line, 12);
    EXPECT_EQ(c.dialogs[1].Condition, "LEVELBEGIN 2 1");
    // A new scene starts with nobody on screen: Bob comes in on the right.
    EXPECT_EQ(Describe(c.dialogs[1]), (std::vector<std::string>{
                                          "13 ShowRightChar [3]  3",
                                          "14 BOB [Right side] RIGHT 3",
                                      }));
    // The talk text has one line per speech in script order across all dialogs, ending with a line
    // feed even though the script's last line has none.
    EXPECT_EQ(c.talk, "Hello\nHi there\nWords in quotes kept\nRight side\n");
}

TEST(DialogSource, TwoScenesGiveThisDataAndTalkText)
{
    const DialogConversion c = Convert(kTwoScenes);
    EXPECT_EQ(Describe(c.problems), "");
    EXPECT_EQ(c.data, "Dialog {\n"
                      "\tid = 1\n"
                      "\tShowCondition = \"LEVELBEGIN 2 1\"\n"
                      "\tPart { type = \"ShowChar\"; Side = \"left\"; Char = 1 }\n"
                      "\tPart { type = \"ShowChar\"; Side = \"right\"; Char = 2 }\n"
                      "\tPart { type = \"ShowTalk\"; Side = \"left\"; Text = 1; Sound = \"004.ogg\"; }\n"
                      "\tPart { type = \"WaitForClick\" }\n"
                      "\tPart { type = \"HideTalk\"; Side = \"left\" }\n"
                      "\tPart { type = \"ShowTalk\"; Side = \"right\"; Text = 2; Sound = \"005.ogg\"; }\n"
                      "\tPart { type = \"WaitForClick\" }\n"
                      "\tPart { type = \"HideTalk\"; Side = \"right\" }\n"
                      "\t\tPart { type = \"HideChar\"; Side = \"Left\" }\n"
                      "\t\tPart { type = \"HideChar\"; Side = \"Right\" }\n"
                      "}\n"
                      "Dialog {\n"
                      "\tid = 2\n"
                      "\tShowCondition = \"BUILD 3\"\n"
                      "\tPart { type = \"ShowChar\"; Side = \"right\"; Char = 2 }\n"
                      "\tPart { type = \"HideChar\"; Side = \"right\" }\n"
                      "\tPart { type = \"ShowChar\"; Side = \"right\"; Char = 3 }\n"
                      "\tPart { type = \"ShowTalk\"; Side = \"right\"; Text = 3; Sound = \"011.ogg\"; }\n"
                      "\tPart { type = \"WaitForClick\" }\n"
                      "\tPart { type = \"HideTalk\"; Side = \"right\" }\n"
                      "\tPart { type = \"ShowTalk\"; Side = \"right\"; Text = 4; Sound = \"012.ogg\"; }\n"
                      "\tPart { type = \"WaitForClick\" }\n"
                      "\tPart { type = \"HideTalk\"; Side = \"right\" }\n"
                      "\t\tPart { type = \"HideChar\"; Side = \"Left\" }\n"
                      "\t\tPart { type = \"HideChar\"; Side = \"Right\" }\n"
                      "}\n");
    // Speech n of the data is line n of the talk text; an empty speech keeps its line.
    EXPECT_EQ(c.talk, "Hello\nHi there\nBye now\n\n");
}

TEST(DialogSource, DataReadsBackAsDialogBlocks)
{
    // Any log output while parsing would mean the generated data does not read cleanly as block
    // text. The check expects none.
    LogCapture log;
    // The data is read as if it were a file named "Dialogs", its top-level blocks becoming
    // children of root.
    const PBlockFile root = ParseBlockText(Convert(kTwoScenes).data, "Dialogs");
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // Each Part as its entries in order, "key=value".
    auto parts = [](const TBlockFile& dialog) {
        std::vector<std::string> out;
        for (const PBlockFile& part : GetSubBlocks(dialog, "Part")) {
            std::string s;
            for (const PBlockFile& e : GetEntries(*part, ""))
                s += (s.empty() ? "" : " ") + e->name + "=" + e->GetString(0);
            out.push_back(s);
        }
        return out;
    };
    const std::vector<PBlockFile> dialogs = GetSubBlocks(*root, "Dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    // Besides the two Dialog blocks there is nothing else at the top level.
    ASSERT_EQ(GetAllSubBlocks(*root).size(), 2u);

    EXPECT_EQ(dialogs[0]->GetBlock("id")->GetInt(0), 1);
    EXPECT_EQ(dialogs[0]->GetBlock("ShowCondition")->GetString(0), "LEVELBEGIN 2 1");
    // Each row is one Part with its entries in written order, so this checks both the order of
    // parts and the order of keys inside each.
    EXPECT_EQ(parts(*dialogs[0]), (std::vector<std::string>{
                                      "type=ShowChar side=left char=1",
                                      "type=ShowChar side=right char=2",
                                      "type=ShowTalk side=left text=1 sound=004.ogg",
                                      "type=WaitForClick",
                                      "type=HideTalk side=left",
                                      "type=ShowTalk side=right text=2 sound=005.ogg",
                                      "type=WaitForClick",
                                      "type=HideTalk side=right",
                                      "type=HideChar side=Left",
                                      "type=HideChar side=Right",
                                  }));
    EXPECT_EQ(dialogs[1]->GetBlock("id")->GetInt(0), 2);
    EXPECT_EQ(dialogs[1]->GetBlock("ShowCondition")->GetString(0), "BUILD 3");
    // The second dialog keeps the hide-then-show for Vic replaced by Bob on the right.
    EXPECT_EQ(parts(*dialogs[1]), (std::vector<std::string>{
                                      "type=ShowChar side=right char=2",
                                      "type=HideChar side=right",
                                      "type=ShowChar side=right char=3",
                                      "type=ShowTalk side=right text=3 sound=011.ogg",
                                      "type=WaitForClick",
                                      "type=HideTalk side=right",
                                      "type=ShowTalk side=right text=4 sound=012.ogg",
                                      "type=WaitForClick",
                                      "type=HideTalk side=right",
                                      "type=HideChar side=Left",
                                      "type=HideChar side=Right",
                                  }));
}

// A line the conversion cannot place is left out and reported at its line:
// the output is that of the same script with the line turned into a comment.
TEST(DialogSource, LinesThatCannotBePlacedAreLeftOutAndReported)
{
    // fault is the 1-based number of the one bad line, and message is a fragment the problem's
    // text must contain.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int fault; // the faulty line, from 1
        const char* message;
    } cases[] = {
        {"character before the first condition",
         {"ShowLeftChar Tony", "SHOWCONDITION MAPENTER", "ShowLeftChar Vic", "Vic#Hi"}, 1,
         "a character before the first SHOWCONDITION line"},
        {"speech before the first condition",
         {"- intro", "Tony#Hi", "SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "Tony#Hi"}, 2,
         "a speech line before the first SHOWCONDITION line"},
        {"unknown name in a show line",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "ShowRightChar Zed", "Tony#Hi"}, 3,
         "\"Zed\" is not in the character table"},
        {"unknown name in a show line hides nobody",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "ShowLeftChar Zed", "Tony#Still here"}, 3,
         "\"Zed\" is not in the character table"},
        {"a name without an id is unknown",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "ShowRightChar Ghost", "Tony#Hi"}, 3,
         "\"Ghost\" is not in the character table"},
        {"unknown speaker",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "Tony#Hi", "Zed#Who am I?"}, 4,
         "\"Zed\" is not in the character table"},
        {"speaker on neither side",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "ShowRightChar Vic", "Bob#Hi"}, 4,
         "\"Bob\" speaks without being on screen"},
        {"speaker replaced on his side",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "ShowLeftChar Bob", "Tony#Hi"}, 4,
         "\"Tony\" speaks without being on screen"},
        {"speaker from the scene before",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "Tony#Hi", "SHOWCONDITION BUILD 1", "ShowRightChar Vic",
          "Tony#Hi again", "Vic#Hi"},
         6, "\"Tony\" speaks without being on screen"},
        {"speaker with a blank before #",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "Tony #Hello", "Tony#Hi"}, 3,
         "not a speech line"},
        {"a line of no kind",
         {"SHOWCONDITION MAPENTER", "ShowLeftChar Tony", "SHOWLEFCHAR Vic", "Tony#Hi"}, 3,
         "not a SHOWCONDITION, SHOWLEFTCHAR, SHOWRIGHTCHAR or speech line"},
    };
    // For each case the script is built twice. In the mended copy the faulty line is replaced by
    // the comment line "- left out". Equal data and talk prove that a bad line changes no state.
    // For example, "ShowLeftChar Zed" does not hide Tony, so "Tony#Still here" still converts.
    for (const Case& c : cases) {
        // Failures inside the loop are labelled with the case's description.
        SCOPED_TRACE(c.what);
        std::string script, mended;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            script += c.lines[i] + "\n";
            // i counts from 0 and fault from 1, hence the +1.
            mended += (static_cast<int>(i) + 1 == c.fault ? "- left out" : c.lines[i]) + "\n";
        }
        const DialogConversion got = Convert(script), want = Convert(mended);
        // The mended script must convert cleanly, or the comparison below would prove nothing.
        ASSERT_EQ(Describe(want.problems), "");
        ASSERT_EQ(got.problems.size(), 1u) << Describe(got.problems);
        EXPECT_EQ(got.problems[0].line, c.fault);
        // The message is matched as a substring, so the full text may add more, such as the line's
        // content.
        EXPECT_NE(got.problems[0].message.find(c.message), std::string::npos) << got.problems[0].message;
        EXPECT_EQ(got.data, want.data);
        EXPECT_EQ(got.talk, want.talk);
    }
}

TEST(DialogSource, ClipNamesFromScriptLines)
{
    // Clip names pad the script line number to three digits. Longer numbers are kept in full: 7
    // gives "007.ogg", 1234 gives "1234.ogg".
    const std::pair<int, const char*> cases[] = {
        {1, "001.ogg"}, {7, "007.ogg"}, {10, "010.ogg"}, {42, "042.ogg"},
        {99, "099.ogg"}, {100, "100.ogg"}, {1234, "1234.ogg"},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(DialogClipName(line), name) << line;
}

// ---- Character table ----

TEST(DialogSource, CharacterTable)
{
    // Sections without CharacterId (NoId), with id 0 (ZeroId) or without Char (NoName) are
    // dropped. Kept names are upper-cased with quotes removed, CR LF endings are accepted, and
    // input order is kept.
    const std::vector<TDialogCharId> table = ParseDialogChars("[Tony]\nChar = tony\nCharacterId = 1\n"
                                                              "[NoId]\nChar = Ghost\n"
                                                              "[ZeroId]\nChar = Zero\nCharacterId = 0\n"
                                                              "[NoName]\nCharacterId = 5\n"
                                                              "[John D]\nChar = \"John D\"\nCharacterId = 10\n"
                                                              "[Vic]\r\nChar=Vic\r\nCharacterId=2\r\n");
    std::vector<std::string> rows;
    for (const TDialogCharId& r : table)
        rows.push_back(r.Char + "=" + std::to_string(r.CharacterId));
    EXPECT_EQ(rows, (std::vector<std::string>{"TONY=1", "JOHN D=10", "VIC=2"}));

    // Look-ups ignore case and surrounding blanks and tabs, and match whole names only ("Ton" and
    // "John" miss). 0 means not found: dropped entries, unknown names and the empty string all
    // give 0.
    const std::pair<const char*, int> lookUps[] = {
        {"Tony", 1}, {"TONY", 1}, {"tony", 1}, {"  Tony\t", 1}, {"john d", 10}, {"Vic", 2},
        {"Ghost", 0}, {"Zero", 0}, {"", 0}, {"Ton", 0}, {"John", 0},
    };
    for (const auto& [name, id] : lookUps)
        EXPECT_EQ(LookUpDialogChar(table, name), id) << "\"" << name << "\"";

    // A name with a blank speaks and shows as written in the script.
    const DialogConversion c = ConvertDialogSource(
        "SHOWCONDITION MAPENTER\nSHOWLEFTCHAR \"John D\"\n\"John D\"#Good morning\n", table);
    EXPECT_EQ(Describe(c.problems), "");
    ASSERT_EQ(c.dialogs.size(), 1u);
    EXPECT_EQ(Describe(c.dialogs[0]),
              (std::vector<std::string>{"2 ShowLeftChar [10]  10", "3 JOHN D [Good morning] LEFT 10"}));
}

// ---- Finding or making the dialog data ----

namespace {

// A game folder with its script and character table, and a user folder.
struct Folders {
    // Members initialise in declaration order, so tmp must come first: game, user and script are
    // built from it.
    TempDir tmp;
    std::string game = tmp / "game/";
    std::string user = tmp / "user/";
    // The script sits in the English text folder, which is also where the game-folder talk text is
    // expected.
    std::string script = game + "Local/English/Txt/DialogsInput.txt";

    // The character table is always written. An empty source leaves no script at all, which
    // MissingScript relies on.
    explicit Folders(const std::string& source = kTwoScenes)
    {
        WriteBytes(game + "Data/DialogChars.txt", kChars);
        std::filesystem::create_directories(user);
        if (!source.empty())
            WriteBytes(script, source);
    }
    // withUser false passes an empty user folder, leaving the game folder as the only place to
    // write.
    DialogDataResult Prepare(bool withUser = true) const
    {
        return PrepareDialogData(game, "English", withUser ? user : std::string());
    }
    // The two pairs below are the expected locations that results are compared against.
    DialogFilePaths InGame() const { return GameDialogFiles(game, "English"); }
    DialogFilePaths InUser() const { return UserDialogFiles(user, "English"); }
};

// Folders made read-only for the life of the guard.
class ReadOnly {
public:
    // 0555 takes away write permission for everyone. chmod results are not checked.
    explicit ReadOnly(std::vector<std::string> folders) : folders_(std::move(folders))
    {
        for (const std::string& f : folders_)
            ::chmod(f.c_str(), 0555);
    }
    // Write access is restored when the guard goes out of scope, including when a failed ASSERT
    // leaves the test early.
    ~ReadOnly()
    {
        for (const std::string& f : folders_)
            ::chmod(f.c_str(), 0755);
    }

private:
    std::vector<std::string> folders_;
};

// A result matches only if both the data path and the talk path agree.
bool SameFiles(const DialogFilePaths& a, const DialogFilePaths& b) { return a.data == b.data && a.talk == b.talk; }

} // namespace

TEST(DialogData, ConvertsIntoTheGameFolderWhenThePairIsMissing)
{
    Folders f(kTwoScenes + "Zed#Who?\n"); // line 13 is skipped and logged
    const DialogDataResult r = f.Prepare();
    EXPECT_TRUE(r.generated);
    EXPECT_FALSE(r.noData);
    EXPECT_FALSE(r.sourceMissing);
    EXPECT_TRUE(SameFiles(r.paths, f.InGame()));
    EXPECT_EQ(r.paths.data, f.game + "Data/Dialogs.Dat");
    // The talk path must be the Txt folder as created by Folders, not some other spelling of it.
    EXPECT_EQ(r.paths.talk, f.game + "Local/English/Txt/Dialogs.txt"); // the folder as spelled on disk
    const DialogConversion c = Convert(kTwoScenes);
    EXPECT_EQ(ReadBytes(r.paths.data), c.data);
    EXPECT_EQ(ReadBytes(r.paths.talk), c.talk);
    bool logged = false;
    // rfind at position 0 tests for a prefix: some log line must start with "<script path>:13: ".
    for (const std::string& l : r.log)
        logged = logged || l.rfind(f.script + ":13: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST(DialogData, AnExistingPairIsKeptEvenWhenTheScriptChanged)
{
    Folders f;
    ASSERT_TRUE(f.Prepare().generated);
    const std::string data = ReadBytes(f.InGame().data), talk = ReadBytes(f.InGame().talk);
    // The changed script must be ignored while both files of the pair exist.
    WriteBytes(f.script, "SHOWCONDITION MAPENTER\nShowLeftChar Tony\nTony#Changed\n");
    const DialogDataResult r = f.Prepare();
    EXPECT_FALSE(r.generated);
    EXPECT_FALSE(r.noData);
    EXPECT_TRUE(SameFiles(r.paths, f.InGame()));
    EXPECT_EQ(ReadBytes(f.InGame().data), data);
    EXPECT_EQ(ReadBytes(f.InGame().talk), talk);
}

TEST(DialogData, ADataFileWithoutItsTalkTextIsMadeAgain)
{
    Folders f;
    // A data file with no talk text beside it is not a usable pair. Both files must be rebuilt,
    // the stale data replaced.
    WriteBytes(f.InGame().data, "Dialog {\n\tid = 99\n}\n");
    const DialogDataResult r = f.Prepare();
    EXPECT_TRUE(r.generated);
    EXPECT_TRUE(SameFiles(r.paths, f.InGame()));
    EXPECT_EQ(ReadBytes(f.InGame().data), Convert(kTwoScenes).data);
    EXPECT_EQ(ReadBytes(f.InGame().talk), Convert(kTwoScenes).talk);
}

TEST(DialogData, RemovedFilesComeBackByteForByte)
{
    Folders f;
    ASSERT_TRUE(f.Prepare().generated);
    const std::string data = ReadBytes(f.InGame().data), talk = ReadBytes(f.InGame().talk);
    std::filesystem::remove(f.InGame().data);
    std::filesystem::remove(f.InGame().talk);
    // Conversion of the same script must give the same bytes each time it is made.
    ASSERT_TRUE(f.Prepare().generated);
    EXPECT_EQ(ReadBytes(f.InGame().data), data);
    EXPECT_EQ(ReadBytes(f.InGame().talk), talk);
}

// The talk text is read back as the game reads text files: a script with
// letters beyond ASCII keeps them.
TEST(DialogData, LettersBeyondAsciiReadBackUnchanged)
{
    // The speech holds multi-byte UTF-8 sequences, which must reach the talk text unchanged.
    const std::string speech = "Caf\xC3\xA9 au lait, \xE2\x82\xAC" "2";
    // The three bytes ahead of SHOWCONDITION must not stop the first line being recognised as a
    // condition.
    Folders f("\xEF\xBB\xBF" "SHOWCONDITION MAPENTER\nShowLeftChar Tony\nTony#" + speech + "\n");
    const DialogDataResult r = f.Prepare();
    ASSERT_TRUE(r.generated);
    // Reading with the game's text reader must give the speech back exactly, followed by one line
    // feed.
    EXPECT_EQ(platform::ReadTextFile(r.paths.talk), speech + "\n");
    // The data holds only the speech number, not its text, so any one-speech script with the same
    // lines yields the same data.
    EXPECT_EQ(platform::ReadTextFile(r.paths.data), Convert("SHOWCONDITION MAPENTER\nShowLeftChar Tony\nTony#x\n").data);
}

TEST(DialogData, AGameFolderThatCannotBeWrittenUsesTheUserFolder)
{
    // Permission bits do not stop root from writing, so the fallback cannot be exercised as root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    Folders f;
    // Locking both destination folders in the game tree forces the pair into the user folder.
    ReadOnly lock({f.game + "Data", f.game + "Local/English/Txt"});
    const DialogDataResult r = f.Prepare();
    EXPECT_TRUE(r.generated);
    EXPECT_FALSE(r.noData);
    EXPECT_TRUE(SameFiles(r.paths, f.InUser()));
    EXPECT_EQ(ReadBytes(f.InUser().data), Convert(kTwoScenes).data);
    EXPECT_EQ(ReadBytes(f.InUser().talk), Convert(kTwoScenes).talk);
    // Nothing partial is left in the game folder when the user folder is used.
    EXPECT_FALSE(platform::FileExists(f.InGame().data));

    // A second start-up finds the user-folder pair and keeps it instead of converting again.
    const DialogDataResult again = f.Prepare();
    EXPECT_FALSE(again.generated);
    EXPECT_TRUE(SameFiles(again.paths, f.InUser()));
}

// The talk text is written first: when it cannot be, no data file appears
// that would play without its text.
TEST(DialogData, NoDataFileWithoutItsTalkText)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    Folders f;
    // Only the text folder is locked, so Data stays writable. With no user folder to fall back to,
    // writing the talk text fails and the data file must never be written.
    ReadOnly lock({f.game + "Local/English/Txt"});
    const DialogDataResult r = f.Prepare(false);
    EXPECT_FALSE(r.generated);
    EXPECT_TRUE(r.noData);
    EXPECT_FALSE(platform::FileExists(f.InGame().data));
}

TEST(DialogData, MissingScript)
{
    {
        SCOPED_TRACE("no data anywhere");
        // With no script and no pair anywhere there is nothing to use, so both sourceMissing and
        // noData are set.
        Folders f("");
        const DialogDataResult r = f.Prepare();
        EXPECT_TRUE(r.sourceMissing);
        EXPECT_TRUE(r.noData);
        EXPECT_FALSE(r.generated);
    }
    {
        SCOPED_TRACE("a data file of the game folder");
        Folders f("");
        // Without a script, a lone game-folder data file is used as it stands, unlike
        // ADataFileWithoutItsTalkTextIsMadeAgain where the script exists and the file is rebuilt.
        WriteBytes(f.game + "Data/Dialogs.Dat", "Dialog {\n}\n");
        const DialogDataResult r = f.Prepare();
        EXPECT_TRUE(r.sourceMissing);
        EXPECT_FALSE(r.noData);
        EXPECT_FALSE(r.generated);
        EXPECT_EQ(r.paths.data, f.game + "Data/Dialogs.Dat");
        EXPECT_EQ(ReadBytes(r.paths.data), "Dialog {\n}\n");
    }
    {
        SCOPED_TRACE("a data file of the user folder");
        Folders f("");
        // A data file in the user folder is found the same way when the game folder has none.
        WriteBytes(f.InUser().data, "Dialog {\n}\n");
        const DialogDataResult r = f.Prepare();
        EXPECT_TRUE(r.sourceMissing);
        EXPECT_FALSE(r.noData);
        EXPECT_EQ(r.paths.data, f.InUser().data);
    }
}
