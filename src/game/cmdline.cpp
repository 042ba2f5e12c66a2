/*
 * Turns the program's argument list into a filled CmdOptions or an error message, and supplies the
 * help and version texts. ParseCommandLine walks the arguments once. It splits "--name=value" into
 * a name and an inline value, then dispatches on the name; an option that takes a value reads
 * either its inline part or the next argument. The first malformed or unknown argument ends the
 * parse with an Error result. After the loop the rule tying --campaign to other options is
 * checked, and --help or --version only sets the action, so the options parsed alongside stay
 * filled.
 */
#include "game/cmdline.h"

#include <charconv>
#include <limits>

namespace game {

namespace {

// Parses the whole text as a decimal T, allowing one leading '+', which from_chars does not accept
// by itself. Text that is empty, has trailing characters or is out of T's range fails: "+12" gives
// 12, "12x" fails because ptr stops at 'x', and for an unsigned T "-1" fails because from_chars
// takes no minus sign there.
template <typename T>
bool ParseInteger(const std::string& text, T& out)
{
    // An empty text fails here, before the sign check reads its first character.
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    // Success needs both no error and every character consumed, so partial numbers such as "7 "
    // are refused.
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// Every other field of the result keeps its default; callers return this at once, which stops the
// parse at the first bad argument.
CmdLineResult Fail(std::string message)
{
    CmdLineResult r;
    r.action = CmdAction::Error;
    r.message = std::move(message);
    return r;
}

} // namespace

// Each element is taken as an option or an option's value, so args holds the arguments without the
// program's name. Options given twice simply overwrite, so the last one wins.
CmdLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CmdLineResult result;
    CmdOptions& o = result.options;
    bool help = false;
    bool version = false;

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names that start with "--" are split, at the first '=': "--seed=5" becomes "--seed"
        // with inline value "5". "-h=x" stays whole and ends as an unknown option.
        if (name.rfind("--", 0) == 0) {
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }

        // Fetches the value of an option that takes one.
        auto value = [&](std::string& out) -> bool {
            // An inline value wins, even when it is empty ("--input=" gives ""); the empty-text
            // checks further down reject that case.
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            // Advancing i here makes the loop skip the consumed value. The next argument is taken
            // whatever it looks like, so "--input --bench" names a script called "--bench".
            out = args[++i];
            return true;
        };
        // "--bench=" counts as having a value (the empty string), so it fails like "--bench=1".
        auto flagOnly = [&]() { return !inlineValue.has_value(); };

        if (name == "--help" || name == "-h") {
            if (!flagOnly())
                return Fail("option " + name + " takes no value");
            help = true;
        } else if (name == "--version") {
            if (!flagOnly())
                return Fail("option " + name + " takes no value");
            version = true;
        } else if (name == "--windowed" || name == "--fullscreen") {
            if (!flagOnly())
                return Fail("option " + name + " takes no value");
            // Both names share one field; whichever of the two comes last decides.
            o.fullScreen = (name == "--fullscreen");
        } else if (name == "--headless") {
            if (!flagOnly())
                return Fail("option " + name + " takes no value");
            o.headless = true;
        } else if (name == "--gallery") {
            if (!flagOnly())
                return Fail("option " + name + " takes no value");
            o.gallery = true;
        } else if (name == "--relaxed" || name == "--autoplay" || name == "--exit-on-level-end" ||
                   name == "--bench" || name == "--audio-stats" || name == "--campaign") {
            if (!flagOnly())
                return Fail("option " + name + " takes no value");
            if (name == "--relaxed")
                o.relaxed = true;
            else if (name == "--autoplay")
                o.autoplay = true;
            else if (name == "--exit-on-level-end")
                o.exitOnLevelEnd = true;
            else if (name == "--audio-stats")
                o.audioStats = true;
            else if (name == "--campaign")
                o.campaign = true;
            else
                o.bench = true;
        } else if (name == "--level") {
            std::string v;
            if (!value(v))
                return Fail("option --level needs a value");
            // The text is split at the first dash: "2-5" gives stage 2, level 5. "1-3-4" fails
            // because "3-4" is not a whole number, and "-1-3" fails because the stage text is
            // empty.
            const size_t dash = v.find('-');
            int stage = 0, level = 0;
            if (dash == std::string::npos || !ParseInteger(v.substr(0, dash), stage) ||
                !ParseInteger(v.substr(dash + 1), level) || stage < 1 || level < 1)
                return Fail("option --level needs a stage and a level as S-L (for example 1-3), not '" + v + "'");
            o.level = std::make_pair(stage, level);
        } else if (name == "--game-dir" || name == "--user-dir" || name == "--screenshot" ||
                   name == "--input" || name == "--autoplay-shots" || name == "--audio-out") {
            std::string v;
            if (!value(v))
                return Fail("option " + name + " needs a value");
            // Paths must not be empty, e.g. "--user-dir=" is refused here rather than later.
            if (v.empty())
                return Fail("option " + name + " needs a non-empty value");
            if (name == "--game-dir")
                o.gameDir = v;
            else if (name == "--user-dir")
                o.userDir = v;
            else if (name == "--screenshot")
                o.screenshot = v;
            else if (name == "--autoplay-shots")
                o.autoplayShots = v;
            else if (name == "--audio-out")
                o.audioOut = v;
            else
                o.inputScript = v;
        } else if (name == "--seed") {
            std::string v;
            if (!value(v))
                return Fail("option --seed needs a value");
            uint32_t seed = 0;
            // Parsing straight into uint32_t lets from_chars enforce the range: "4294967296" is
            // out of range and "-1" is refused.
            if (!ParseInteger(v, seed))
                return Fail("option --seed needs a whole number from 0 to 4294967295, not '" + v + "'");
            o.seed = seed;
        } else if (name == "--frames") {
            std::string v;
            if (!value(v))
                return Fail("option --frames needs a value");
            int64_t frames = 0;
            if (!ParseInteger(v, frames) || frames < 1)
                return Fail("option --frames needs a whole number of at least 1, not '" + v + "'");
            o.frames = frames;
        } else if (name == "--autoplay-levels") {
            std::string v;
            if (!value(v))
                return Fail("option --autoplay-levels needs a value");
            int64_t levels = 0;
            // The range is checked on the 64-bit value before narrowing to int, so a huge number
            // fails instead of wrapping.
            if (!ParseInteger(v, levels) || levels < 1 || levels > 100000)
                return Fail("option --autoplay-levels needs a whole number from 1 to 100000, not '" + v + "'");
            o.autoplayLevels = static_cast<int>(levels);
        } else if (name == "--background") {
            std::string v;
            if (!value(v))
                return Fail("option --background needs a value");
            int64_t set = 0;
            // Same pattern: parse wide, check 1 to 10, then narrow.
            if (!ParseInteger(v, set) || set < 1 || set > 10)
                return Fail("option --background needs a set number from 1 to 10, not '" + v + "'");
            o.background = static_cast<int>(set);
        } else if (name == "--kill-at-frame") {
            std::string v;
            if (!value(v))
                return Fail("option --kill-at-frame needs a value");
            int64_t frame = 0;
            if (!ParseInteger(v, frame) || frame < 1)
                return Fail("option --kill-at-frame needs a whole number of at least 1, not '" + v + "'");
            o.killAtFrame = frame;
        } else if (name.rfind("-", 0) == 0) {
            return Fail("unknown option '" + args[i] + "'");
        } else {
            return Fail("unexpected argument '" + args[i] + "'");
        }
    }

    // Checked after the loop, so the order of the options does not matter. --campaign without
    // --autoplay, or with --level or --autoplay-levels, fails.
    if (o.campaign && (!o.autoplay || o.level || o.autoplayLevels))
        return Fail("option --campaign goes with --autoplay, without --level and --autoplay-levels");

    // Help takes precedence over version. Neither stopped the loop, so an error anywhere in the
    // arguments still wins over both.
    if (help)
        result.action = CmdAction::Help;
    else if (version)
        result.action = CmdAction::Version;
    return result;
}

std::string UsageText()
{
    // Each line is the option and its argument, padded to a column, then the description;
    // descriptions that run on continue in the same column.
    return "Usage: velmora [options]\n"
           "\n"
           "  --windowed          play in a window\n"
           "  --fullscreen        play full screen\n"
           "  --game-dir DIR      read the content from DIR (default: Game/, else the\n"
           "                      pack installed with the program)\n"
           "  --user-dir DIR      keep settings and profiles in DIR\n"
           "  --seed N            seed the random numbers with N\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "Automation:\n"
           "  --headless          no window and no sound; the clock advances exactly\n"
           "                      1/60 s per frame without waiting\n"
           "  --frames N          quit after N frames (saving as when the window closes)\n"
           "  --screenshot FILE   write the last frame drawn as a PNG\n"
           "  --input FILE        feed the input script FILE (see README.md)\n"
           "  --audio-out FILE    write what the mixer produced as a WAV (headless: frame-exact\n"
           "                      with the virtual clock, 735 samples a frame)\n"
           "  --audio-stats       print the audio callback's times, underruns and peak at exit\n"
           "\n"
           "Testers:\n"
           "  --level S-L         play level L of stage S directly after loading (timed)\n"
           "  --relaxed           play that level in the relaxed mode (no time limit)\n"
           "  --background N      play that level before background set N (1 to 10)\n"
           "  --autoplay          let the built-in player play the level with the mouse;\n"
           "                      without --level it plays the game from the main menu\n"
           "  --autoplay-levels N with --autoplay alone: stop after N levels (on the map, once it\n"
           "                      has bought what it can), saving as on quit\n"
           "  --autoplay-shots DIR with --autoplay: screenshots into DIR of the first moment of each\n"
           "                      flight and tool in a level; alone also of the map after each\n"
           "                      visit's purchases, of the first buy window and of the first\n"
           "                      purchase glowing as it fades in\n"
           "  --campaign          with --autoplay alone: play the whole game to the credits and\n"
           "                      back to the main menu, print the totals and exit (status 0);\n"
           "                      a saved game goes on where it was, a finished one just\n"
           "                      reports; status 5 when a screen waits two minutes of game\n"
           "                      time without anything the player does having an effect\n"
           "  --kill-at-frame N   with --autoplay: die by SIGKILL in the player's N-th frame\n"
           "  --exit-on-level-end quit when the level ends: status 0 won, 3 lost\n"
           "  --bench             print frame times, draw batches and peak memory at exit\n"
           "\n"
           "Developers (with Cheats.txt in the working directory):\n"
           "  --gallery           show the widget gallery instead of the game\n";
}

std::string VersionText()
{
#ifdef VELMORA_VERSION
    // A VELMORA_VERSION defined at build time must be a string literal or a C string for this
    // concatenation; without it the fixed text below is used.
    return std::string("Velmora ") + VELMORA_VERSION;
#else
    return "Velmora 0.1.0";
#endif
}

} // namespace game
