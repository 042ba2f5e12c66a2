// The list of content checks. A subsystem that reads new content adds its files
// here: a path read by code goes into the code-reference table, a new data file
// format into its own check.
#include "datafiles/numbers.h"
#include "game/contentcheck/contentcheck.h"

#include "app/globalvars.h"
#include "app/platform/core/files.h"
#include "app/platform/core/nativepath.h"
#include "app/winproc.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace contentcheck {

// The dialog script (dialogrules.cpp).
void CheckDialogRules(Context& ctx);
// Like CheckDialogRules, these two are declared here and not in contentcheck.h, so that
// ContentChecks can list them.
void CheckStoryShows(Context& ctx);
void CheckTutorialRules(Context& ctx);

namespace {

namespace fs = std::filesystem;


// This is a byte-for-byte comparison, so callers pass text lower-cased by RelLower to match any
// letter case. The size test comes first so that compare never starts before the string begins, as
// it would for "a.txt" against "/txt/dialogs.txt".
bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every file below the game folder, as paths that start with the game folder,
// sorted so that reports come out in a stable order.
std::vector<std::string> AllFiles(const Context& ctx)
{
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path root = platform::NativePath(ctx.GameDir());
    // One error code is shared by the iterator, is_regular_file and relative(). Any failure there
    // ends the walk and keeps what was gathered so far. A missing game folder gives an empty list,
    // and every check that walks files then finds nothing.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(ctx.GameDir() + platform::Utf8Path(fs::relative(it->path(), root, ec)));
    }
    // The sort is a plain byte order, so upper-case names come first: "Game/Txt/a.txt" sorts
    // before "Game/data/a.txt".
    std::sort(files.begin(), files.end());
    return files;
}

// Game-folder-relative part of a path from AllFiles, lower-cased.
std::string RelLower(const Context& ctx, const std::string& path)
{
    // This relies on the path starting exactly with GameDir(), as every path from AllFiles does.
    // With "Game/", "Game/Data/Tutorial.txt" becomes "data/tutorial.txt", the form the filters
    // below compare against.
    return datafiles::AsciiLower(path.substr(ctx.GameDir().size()));
}

// ---- start-up files ----

void CheckStartup(Context& ctx)
{
    // This runs before Local.txt is looked at, so its warnings still appear when the language
    // cannot be found.
    CheckInstanceLimit(ctx);
    const std::string localTxt = ctx.GameDir() + "Local.txt";
    // RequireFile returns false only when no spelling exists. The language then stays empty, and
    // the later checks skip their localised files.
    if (!ctx.RequireFile(localTxt, localTxt, 0, "the language file"))
        return;
    // Resolve gives the spelling found on disk, which may differ in letter case from "Local.txt".
    auto text = platform::TryReadTextFile(ctx.Resolve(localTxt));
    if (!text) {
        ctx.Error(localTxt, 0, "cannot be read");
        return;
    }
    // The language folder name is the content with blanks and control characters trimmed.
    size_t a = 0, b = text->size();
    // Every byte up to 32 counts as blank, so "English\r\n" trims to "English". The unsigned cast
    // keeps UTF-8 bytes above 127 from comparing as negative, so they are kept.
    while (a < b && static_cast<unsigned char>((*text)[a]) <= 32)
        ++a;
    while (b > a && static_cast<unsigned char>((*text)[b - 1]) <= 32)
        --b;
    const std::string language = text->substr(a, b - a);
    // A file that is empty or holds only blanks ends here.
    if (language.empty()) {
        ctx.Error(localTxt, 1, "names no language folder");
        return;
    }
    const std::string folder = ctx.GameDir() + "Local/" + language;
    // The language is set only after this lookup of its folder passes, so a name with no folder
    // leaves Language() empty.
    if (platform::FileType(platform::ResolvePath(folder)) != 2) {
        ctx.Error(localTxt, 1, "the language folder \"" + folder + "\" does not exist");
        return;
    }
    // ContentChecks runs this check first, so every later check finds the language in the context.
    ctx.SetLanguage(language);
    const std::string root = ctx.LanguageRoot();
    // LanguageRoot() ends in "/", so these join into paths such as
    // "Game/Local/English/Txt/Pause.txt".
    for (const char* f : {"appname.txt", "Txt/Pause.txt", "Txt/LoadingText.txt"})
        ctx.RequireFile(root + f, root + f, 0, "the start-up file");
}

// ---- paths read by code ----

struct CodeReference {
    const char* path;   // relative to the game folder, or to the language root when localised
    bool localised;
    const char* reader; // who reads it, for the message
};

// Files the program opens by a fixed name. Extend this table as subsystems land.
const CodeReference kCodeReferences[] = {
    {"gfx/font.ttf", false, "the display font"},
    {"gfx/font2.ttf", false, "the body font"},
    {"gfx/gui/loading/back.jpg", false, "the loading screen"},
    {"gfx/gui/loading/LoadingBarBG.png", false, "the loading screen"},
    {"gfx/gui/loading/Bar.png", false, "the loading screen"},
    {"gfx/TransSpin.png", false, "the screen transition"},
    {"gfx/TransDark.png", false, "the screen transition"},
    {"gfx/GUI/YesOrNo/ConfirmWindow.png", false, "the confirmation pop-up"},
    {"gfx/options/WindowOkButton.png", true, "the OK button of the pop-ups"},
    {"gfx/EnterName/ButtonCancel.png", true, "the Cancel button of the pop-ups"},
    {"gfx/options/optionsWindow.png", true, "the options pop-up"},
    {"gfx/options/CreditsButton.png", true, "the options pop-up"},
    {"gfx/GUI/options/on.png", false, "the options pop-up"},
    {"gfx/GUI/options/off.png", false, "the options pop-up"},
    {"gfx/gui/options/VolumeMinusButton0.png", false, "the options pop-up"},
    {"gfx/gui/options/VolumePlusButton0.png", false, "the options pop-up"},
    {"gfx/gui/options/Bar0.png", false, "the options pop-up"},
    {"gfx/gui/options/Bar1.png", false, "the options pop-up"},
    {"gfx/Profiles/Window.png", true, "the profiles pop-up"},
    {"gfx/Profiles/NewButton.png", true, "the profiles pop-up"},
    {"gfx/Profiles/NewButton0.png", true, "the profiles pop-up"},
    {"gfx/Profiles/DeleteButton.png", true, "the profiles pop-up"},
    {"gfx/Profiles/DeleteButton0.png", true, "the profiles pop-up"},
    {"gfx/gui/Profiles/NameListSelection.png", false, "the profiles pop-up"},
    {"gfx/EnterName/AddNameWindow.png", true, "the name entry pop-up"},
    {"Txt/Profiles.txt", true, "the profiles pop-up (the delete question, the default player name)"},
    {"Txt/EnterName.txt", true, "the name entry pop-up"},
    {"Txt/YesOrNo.txt", true, "the confirmation pop-up"},
    {"gfx/GUI/Scores/InfoWindow.png", false, "the high-score and mode pop-ups"},
    {"gfx/GUI/Lose/Window.png", false, "the lose pop-up"},
    {"gfx/inGameMenu/InGameMenuWindow.png", true, "the in-game menu"},
    {"gfx/inGameMenu/InGameResumeButton.png", true, "the in-game menu"},
    {"gfx/inGameMenu/InGameRestartButton.png", true, "the in-game menu"},
    {"gfx/inGameMenu/InGameOptionsButton.png", true, "the in-game menu"},
    {"gfx/inGameMenu/InGameToMenuButton.png", true, "the in-game menu"},
    {"gfx/captions/Go.png", true, "the level captions"},
    {"gfx/captions/GetReady.png", true, "the level captions"},
    {"gfx/captions/Completed.png", true, "the level captions"},
    {"gfx/captions/NoMatch.png", true, "the level captions"},
    {"gfx/captions/TimesUp.png", true, "the level captions"},
    {"gfx/Match3/BoardBorder.png", false, "the level play screen"},
    {"gfx/gui/mainGame/ChipLight.png", false, "the level play screen"},
    {"gfx/effects/Board/board-0.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/board-1.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/board-2.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/chain-0.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/chain-1.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/chain-2.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/chain-3.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/Tile0.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Board/Tile1.png", false, "the level play screen (board effects)"},
    {"gfx/effects/Lightning/line0.png", false, "the level play screen (lightning)"},
    {"gfx/effects/Lightning/line1.png", false, "the level play screen (lightning)"},
    {"gfx/effects/Lightning/line2.png", false, "the level play screen (lightning)"},
    {"Data/MapScreen/MapObjects.txt", false, "the map screen (the catalogue of map objects)"},
    {"Data/MapScreen/ObjectsBuildingQue.txt", false, "the map screen (the building queue)"},
    {"Txt/MapObjects.txt", true, "the map screen (names and descriptions of the map objects)"},
    {"Txt/MapScreen.txt", true, "the map screen"},
    {"gfx/Map/UpgradeIconLock.png", false, "the map screen (the lock on the fourth buy button)"},
    {"gfx/gui/MapScreen/Slots.png", false, "the map screen"},
    {"gfx/gui/MapScreen/UpperPanel.png", false, "the map screen (the progress panel)"},
    {"gfx/gui/MapScreen/UpperBar.png", false, "the map screen (the progress panel)"},
    {"gfx/gui/MapScreen/Bar.png", false, "the map screen (the progress panel)"},
    {"gfx/gui/MapScreen/Left.png", false, "the map screen"},
    {"gfx/gui/MapScreen/Right.png", false, "the map screen"},
    {"gfx/mainmenu/playbutton.png", true, "the map screen (Play)"},
    {"gfx/gui/MapScreen/shopWindow.png", false, "the map screen's buy window"},
    {"gfx/gui/summary/coin.png", false, "the map screen's buy window"},
    {"gfx/BuyUpgrade/BuyNormal.png", true, "the map screen's buy window"},
    {"gfx/BuyUpgrade/BuyUnactive.png", true, "the map screen's buy window"},
    {"txt/Options.txt", true, "the options pop-up (its labels)"},
    {"txt/Scores.txt", true, "the high-score table (its title and the empty rows' name)"},
};

void CheckCodeReferences(Context& ctx)
{
    for (const CodeReference& r : kCodeReferences) {
        if (r.localised && ctx.Language().empty())
            continue; // already reported by the start-up check
        // With the language "English", {"Txt/YesOrNo.txt", true} becomes
        // "Game/Local/English/Txt/YesOrNo.txt", while non-localised entries hang off "Game/".
        const std::string path = (r.localised ? ctx.LanguageRoot() : ctx.GameDir()) + r.path;
        // The program spells some folders in several letter cases; the lookup
        // ignores case, so only a missing file is a problem here.
        if (ctx.Resolve(path).empty())
            ctx.Error(path, 0, std::string("missing: read by ") + r.reader);
    }
}

// ---- text files ----

void CheckTextFiles(Context& ctx)
{
    // Each file-walking check calls AllFiles again, so the folder is walked once per check.
    for (const std::string& f : AllFiles(ctx)) {
        const std::string rel = RelLower(ctx, f);
        // rel is lower-case, so ".TXT" and ".Txt" files are checked as well.
        if (!EndsWith(rel, ".txt"))
            continue;
        // The dialog text the game writes itself from the translators' script is
        // not authored and keeps the program's own encoding.
        if (EndsWith(rel, "/txt/dialogs.txt"))
            continue;
        std::vector<uint8_t> bytes;
        // f is already the spelling on disk from AllFiles, so no Resolve is needed before reading.
        if (!platform::ReadBinaryFile(f, bytes)) {
            ctx.Error(f, 0, "cannot be read");
            continue;
        }
        // The bytes are passed unchanged, so line ends and a byte-order mark reach CheckTextBytes
        // as written.
        CheckTextBytes(ctx, f, std::string(bytes.begin(), bytes.end()));
    }
}

// ---- block files ----

bool IsBlockFile(const std::string& rel)
{
    // The names are compared in lower case. rfind(x, 0) == 0 is a starts-with test, so every
    // "data/warstory-*.txt" file counts.
    if (rel == "sfx/sounds.txt" || rel == "data/mapscreen/mapobjects.txt" ||
        rel == "data/mapscreen/objectsbuildingque.txt" || rel == "data/tutorial.txt" ||
        rel == "data/charspositions.txt" || rel == "data/introstorydata.txt" || rel == "data/outrostorydata.txt" ||
        (rel.rfind("data/warstory-", 0) == 0 && EndsWith(rel, ".txt")))
        return true;
    // This matches, for example, "gfx/backgrounds/3/background.txt".
    if (rel.rfind("gfx/backgrounds/", 0) == 0 && EndsWith(rel, "/background.txt"))
        return true;
    // Screen GUI files: Local/<language>/Data/<screen>/Objects.txt
    return rel.rfind("local/", 0) == 0 && rel.find("/data/") != std::string::npos && EndsWith(rel, "/objects.txt");
}

void CheckBlockFiles(Context& ctx)
{
    for (const std::string& f : AllFiles(ctx)) {
        const std::string rel = RelLower(ctx, f);
        if (!IsBlockFile(rel))
            continue;
        // CheckBlockFile reports the structure problems itself. The returned entries are used only
        // for the file references below.
        const std::vector<BlockEntry> entries = CheckBlockFile(ctx, f);
        // Among the names IsBlockFile accepts, only the screen GUI files end in "/objects.txt". In
        // "data/mapscreen/mapobjects.txt", the character before "objects" is "p", not "/".
        const bool guiFile = EndsWith(rel, "/objects.txt");
        const bool sounds = rel == "sfx/sounds.txt";
        for (const BlockEntry& e : entries) {
            // Only "url" entries inside some block with a non-empty first value are followed. A
            // url at the top level or an empty one is left to other rules.
            if (e.key != "url" || e.blocks.empty() || e.values.empty() || e.values[0].empty())
                continue;
            // The owner is the innermost block. Names are upper-cased, so "Image" in the file
            // compares equal to "IMAGE".
            const std::string& owner = e.blocks.back();
            // For sounds, only a url directly inside a top-level SOUND block counts. RequireFile
            // reports each referenced file once, even when several entries name it.
            if (guiFile && (owner == "IMAGE" || owner == "LIGHTBUTTON"))
                ctx.RequireFile(ctx.DataPath(e.values[0]), f, e.line, "picture");
            else if (sounds && e.blocks.size() == 1 && owner == "SOUND")
                ctx.RequireFile(ctx.DataPath(e.values[0]), f, e.line, "sound");
        }
    }
}

// ---- resource-catalogue files ----

void CheckCatalogueFiles(Context& ctx)
{
    for (const std::string& f : AllFiles(ctx)) {
        const std::string rel = RelLower(ctx, f);
        if (!EndsWith(rel, ".txt"))
            continue;
        // Every .txt file at any depth under these two folders is checked as a catalogue.
        if (rel.rfind("data/match3engine/", 0) == 0 || rel.rfind("data/levels/", 0) == 0)
            CheckCatalogueFile(ctx, f);
    }
}

// ---- tuning variables ----

void CheckTuningVariables(Context& ctx)
{
    const std::string path = ctx.GameDir() + "Data/GlobalVars.txt";
    const std::string found = ctx.Resolve(path);
    if (found.empty()) {
        // With no file, the empty text leaves the registered defaults in place, and they are still
        // tested against their ranges.
        CheckTuningRanges(ctx, path, ""); // the registered defaults apply
        return;
    }
    auto text = platform::TryReadTextFile(found);
    if (!text) {
        ctx.Error(path, 0, "cannot be read");
        return;
    }
    // This comes before CheckGlobalVarsText so that the program's list is in place when the names
    // are matched.
    app::RegisterProgramGlobalVars(); // check names and kinds against the program's own list
    // Each problem carries its own line number in the file.
    for (const app::GlobalVarsProblem& p : app::CheckGlobalVarsText(*text))
        ctx.Error(path, p.line, p.message);
    // The ranges are checked even after name errors, on the same text.
    CheckTuningRanges(ctx, path, *text);
}

// ---- pictures ----

void CheckPictures(Context& ctx)
{
    for (const std::string& f : AllFiles(ctx)) {
        const std::string rel = RelLower(ctx, f);
        if (EndsWith(rel, ".png") || EndsWith(rel, ".jpg") || EndsWith(rel, ".jpeg"))
            CheckPictureFile(ctx, f);
    }
}

} // namespace

// "Instances.txt" is optional: when there, it should hold a whole number of
// 1 or more, the copies of the game that may run at once. It is read as the
// guard reads it (app::InstanceLimit).
void CheckInstanceLimit(Context& ctx)
{
    const std::string path = ctx.GameDir() + "Instances.txt";
    const std::string onDisk = ctx.Resolve(path);
    // The file is optional: its absence is not reported.
    if (onDisk.empty())
        return;
    const std::optional<std::string> text = platform::TryReadTextFile(onDisk);
    if (!text) {
        ctx.Error(path, 0, "cannot be read");
        return;
    }
    const std::string written = datafiles::Trim(*text);
    // The value is read through the same function the guard uses, so the warnings describe what
    // the game will do.
    const int limit = app::InstanceLimit(written);
    // This is true only for a non-empty run of the digits 0 to 9. A value such as "12" with a
    // non-zero limit gets no warning.
    const bool digits =
        !written.empty() && std::all_of(written.begin(), written.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A limit of 0 means no limit is set. A non-zero limit read from text that is not all digits,
    // such as "3 copies", gets the second warning naming the limit used. Only the first 40
    // characters are quoted.
    if (limit == 0)
        ctx.Warning(path, 1,
                    "\"" + written.substr(0, 40) + "\" is no whole number of 1 or more, so it sets no limit: any number "
                    "of copies of the game may run");
    else if (!digits)
        ctx.Warning(path, 1,
                    "\"" + written.substr(0, 40) + "\": only the leading number counts, a limit of " +
                        std::to_string(limit) + " copies");
}

const std::vector<ContentCheck>& ContentChecks()
{
    // The table is built once, on the first call. Its order is the run order: "start-up files"
    // must stay first, because it sets the language that later checks read.
    static const std::vector<ContentCheck> checks = {
        {"start-up files", CheckStartup},
        {"files read by code", CheckCodeReferences},
        {"text file bytes", CheckTextFiles},
        {"block files", CheckBlockFiles},
        {"resource catalogues", CheckCatalogueFiles},
        {"game rules", CheckGameRules},
        {"city map", CheckMapRules},
        {"backgrounds", CheckBackgroundRules},
        {"sounds", CheckSoundRules},
        {"particles", CheckParticleList},
        {"dialogs", CheckDialogRules},
        {"story shows", CheckStoryShows},
        {"tutorial", CheckTutorialRules},
        {"tuning variables", CheckTuningVariables},
        {"pictures", CheckPictures},
    };
    // The reference stays valid for the whole program, because the table is a function-local
    // static.
    return checks;
}

} // namespace contentcheck
