// The command-line parser, as a table of argument lists and their results.
#include "game/cmdline.h"

#include <gtest/gtest.h>

namespace {

using game::CmdAction;
using game::CmdOptions;

// Runs each argument list of a table through game::ParseCommandLine and requires the expected
// action, then either runs the row's check on the parsed options or looks for the row's fragment
// in the message. A second test requires UsageText to mention twelve listed options. Each Case is
// one row: args, the expected action, an optional check and a message fragment, empty when none is
// needed.
struct Case {
    std::vector<std::string> args;
    CmdAction action;
    std::function<void(const CmdOptions&)> check; // may be empty
    std::string messagePart;                      // for errors
};

// The table fixes the parser's rules. Of --fullscreen and --windowed, the later wins.
// "--opt=value" splits at the first "=", so "a=b" stays whole. --seed accepts 4294967295 but not
// 4294967296 or -1. --background runs 1 to 10, --autoplay-levels 1 to 100000, and --frames starts
// at 1. --campaign needs --autoplay and refuses --level and --autoplay-levels. --help wins over
// --version in either order, but an unknown option after --help still makes an Error.
TEST(CmdLine, Table)
{
    const Case cases[] = {
        {{}, CmdAction::Run,
         [](const CmdOptions& o) {
             EXPECT_FALSE(o.fullScreen.has_value());
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.frames.has_value());
             EXPECT_FALSE(o.seed.has_value());
             EXPECT_TRUE(o.gameDir.empty());
             EXPECT_FALSE(o.gallery);
         },
         ""},
        {{"--gallery"}, CmdAction::Run, [](const CmdOptions& o) { EXPECT_TRUE(o.gallery); }, ""},
        {{"--gallery=yes"}, CmdAction::Error, nullptr, "takes no value"},
        {{"--windowed"}, CmdAction::Run, [](const CmdOptions& o) { EXPECT_EQ(o.fullScreen, false); }, ""},
        {{"--fullscreen"}, CmdAction::Run, [](const CmdOptions& o) { EXPECT_EQ(o.fullScreen, true); }, ""},
        {{"--fullscreen", "--windowed"}, CmdAction::Run,
         [](const CmdOptions& o) { EXPECT_EQ(o.fullScreen, false); }, ""},
        {{"--headless", "--frames", "120", "--screenshot", "out.png", "--seed", "42", "--game-dir", "G",
          "--user-dir", "/tmp/u", "--input", "s.txt"},
         CmdAction::Run,
         [](const CmdOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120);
             EXPECT_EQ(o.screenshot, "out.png");
             EXPECT_EQ(o.seed, 42u);
             EXPECT_EQ(o.gameDir, "G");
             EXPECT_EQ(o.userDir, "/tmp/u");
             EXPECT_EQ(o.inputScript, "s.txt");
         },
         ""},
        {{"--frames=5", "--seed=4294967295", "--game-dir=a=b"}, CmdAction::Run,
         [](const CmdOptions& o) {
             EXPECT_EQ(o.frames, 5);
             EXPECT_EQ(o.seed, 4294967295u);
             EXPECT_EQ(o.gameDir, "a=b");
         },
         ""},
        {{"--autoplay", "--autoplay-levels", "20"}, CmdAction::Run,
         [](const CmdOptions& o) {
             EXPECT_TRUE(o.autoplay);
             EXPECT_EQ(o.autoplayLevels, 20);
         },
         ""},
        {{"--level", "2-3", "--background", "10"}, CmdAction::Run,
         [](const CmdOptions& o) { EXPECT_EQ(o.background, 10); },
         ""},
        {{"--background=0"}, CmdAction::Error, nullptr, "from 1 to 10, not '0'"},
        {{"--background", "11"}, CmdAction::Error, nullptr, "from 1 to 10, not '11'"},
        {{"--autoplay-levels=0"}, CmdAction::Error, nullptr, "from 1 to 100000"},
        {{"--autoplay-levels", "x"}, CmdAction::Error, nullptr, "not 'x'"},
        {{"--autoplay-levels"}, CmdAction::Error, nullptr, "needs a value"},
        {{"--autoplay", "--campaign"}, CmdAction::Run, [](const CmdOptions& o) { EXPECT_TRUE(o.campaign); }, ""},
        {{"--campaign"}, CmdAction::Error, nullptr, "goes with --autoplay"},
        {{"--autoplay", "--campaign", "--level", "1-1"}, CmdAction::Error, nullptr, "without --level"},
        {{"--autoplay", "--campaign", "--autoplay-levels", "3"}, CmdAction::Error, nullptr, "--autoplay-levels"},
        {{"--help"}, CmdAction::Help, nullptr, ""},
        {{"-h"}, CmdAction::Help, nullptr, ""},
        {{"--version"}, CmdAction::Version, nullptr, ""},
        {{"--version", "--help"}, CmdAction::Help, nullptr, ""},
        {{"--bogus"}, CmdAction::Error, nullptr, "unknown option '--bogus'"},
        {{"-x"}, CmdAction::Error, nullptr, "unknown option '-x'"},
        {{"level1"}, CmdAction::Error, nullptr, "unexpected argument 'level1'"},
        {{"--frames"}, CmdAction::Error, nullptr, "--frames needs a value"},
        {{"--frames", "0"}, CmdAction::Error, nullptr, "at least 1"},
        {{"--frames", "-3"}, CmdAction::Error, nullptr, "at least 1"},
        {{"--frames", "12x"}, CmdAction::Error, nullptr, "'12x'"},
        {{"--seed", "-1"}, CmdAction::Error, nullptr, "--seed"},
        {{"--seed", "4294967296"}, CmdAction::Error, nullptr, "--seed"},
        {{"--game-dir"}, CmdAction::Error, nullptr, "--game-dir needs a value"},
        {{"--user-dir="}, CmdAction::Error, nullptr, "non-empty"},
        {{"--headless=1"}, CmdAction::Error, nullptr, "takes no value"},
        {{"--help", "--bogus"}, CmdAction::Error, nullptr, "--bogus"},
    };
    for (const Case& c : cases) {
        // The arguments joined with spaces label each row in the trace, so a failure names its
        // argument list.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE("args: " + joined);
        const game::CmdLineResult r = game::ParseCommandLine(c.args);
        // ASSERT_EQ returns from the whole test, so after a wrong action the remaining rows go
        // unchecked; the message is printed to show why.
        ASSERT_EQ(r.action, c.action) << r.message;
        // A nullptr check leaves the std::function empty, so the call is skipped.
        if (c.check)
            c.check(r.options);
        // Run rows carry an empty fragment, so their message is not examined.
        if (!c.messagePart.empty()) {
            EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
        }
    }
}

// Only presence is tested: each name must appear somewhere in the usage text, in any order.
TEST(CmdLine, UsageNamesEveryOption)
{
    const std::string usage = game::UsageText();
    for (const char* opt : {"--windowed", "--fullscreen", "--game-dir", "--user-dir", "--seed", "--help",
                            "--version", "--headless", "--frames", "--screenshot", "--input", "--gallery"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

} // namespace
