// The tutorial's tips: "Data/Tutorial.txt" and the texts it points at. Every
// tip needs an id of its own, a text line that exists and is not empty, a
// band that stays on the screen, and condition and action words the game
// can read (the game leaves out the others). The tutorial runs only while a
// level is played, so a SCREEN other than MainGame never holds.
#include "game/contentcheck/contentcheck.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/platform/core/files.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"
#include "tutorial/tutorialpopup.h"

namespace contentcheck {

// Each type-0 Tip block is checked for its Id, Text, DrawY, condition and action words, and for at
// least one SHOW action. A missing data file gives one report and stops the check. A missing text
// file only turns off the length and blankness checks on Text.
void CheckTutorialRules(Context& ctx)
{
    const std::string written = ctx.GameDir() + "Data/Tutorial.txt";
    const auto data = ReadRuleFile(ctx, written, [&] { ctx.Error(written, 0, "missing: the game would give no tips"); });
    if (!data)
        return;
    const std::string& file = data->file;
    const std::map<std::string, int>& lines = data->lines;
    const PBlockFile& root = data->root;

    const std::string textsWritten = ctx.LanguageRoot() + "txt/Tutorial.txt";
    std::string textsFile;
    const std::vector<std::string> texts =
        ReadTextLines(ctx, textsWritten, "the tips would have no text", textsFile);

    // Only ids that parse as positive whole numbers enter the map, each keyed to the line of its
    // Id entry.
    std::map<int, int> ids; // id -> line
    int index = 0;
    for (const PBlockFile& b : root->SubFiles) {
        if (!b || b->MyType != 0 || datafiles::AsciiLower(b->name) != "tip")
            continue;
        const std::string where = "tip " + std::to_string(++index);
        auto lineOf = [&](const std::string& key) { return BlockPathLine(lines, where + "::" + key); };

        int id = 0;
        const PBlockFile idEntry = b->isBlock("Id");
        // emplace keeps the first entry, so a repeat is reported at the later tip and names the
        // earlier tip's line. Example: tips 1 and 3 both with Id 12 give an error at tip 3's id
        // line naming tip 1's line.
        if (!idEntry || !WholeNumber(idEntry->GetString(0), id) || id <= 0)
            ctx.Error(file, lineOf("id"), "Tip::Id: a tip needs a positive whole number for the players' lists");
        else if (auto [it, fresh] = ids.emplace(id, lineOf("id")); !fresh)
            ctx.Error(file, lineOf("id"),
                      "Tip::Id: " + std::to_string(id) + " is already the id of the tip at line " +
                          std::to_string(it->second) + "; showing one would count the other as done");

        int n = 0;
        const PBlockFile textEntry = b->isBlock("Text");
        // The n < 1 test guards the n - 1 index. Blank text lines count as missing.
        if (!textEntry || !WholeNumber(textEntry->GetString(0), n) || n < 1 ||
            (!textsFile.empty() &&
             (n > static_cast<int>(texts.size()) || datafiles::Trim(texts[static_cast<size_t>(n - 1)]).empty())))
            ctx.Error(file, lineOf("text"),
                      "Tip::Text: " + (textEntry ? "\"" + textEntry->GetString(0) + "\"" : std::string("missing")) +
                          " names no text of " + textsWritten + "; the band would be empty");

        int y = 0;
        const PBlockFile yEntry = b->isBlock("DrawY");
        // The limits are inclusive, so 0 and 700 pass and 701 fails.
        if (!yEntry || !WholeNumber(yEntry->GetString(0), y) || y < 0 || y > 700)
            ctx.Error(file, lineOf("drawy"),
                      "Tip::DrawY: " + (yEntry ? "\"" + yEntry->GetString(0) + "\"" : std::string("missing")) +
                          " must be 0 to 700 so the band is on the screen");

        // Every Conditions and Actions block counts, as in the game; the
        // entries stand one a line below the first of their block.
        bool shows = false;
        int condBlocks = 0, actBlocks = 0;
        for (const PBlockFile& sub : b->SubFiles) {
            if (!sub || sub->MyType != 0)
                continue;
            const std::string name = datafiles::AsciiLower(sub->name);
            const bool conds = name == "conditions";
            if (!conds && name != "actions")
                continue;
            // Conditions and actions blocks are numbered separately. The first c entry of the
            // second conditions block of tip 2 is keyed "tip 2::conditions 2::c".
            const std::string path =
                where + "::" + name + " " + std::to_string(conds ? ++condBlocks : ++actBlocks) + (conds ? "::c" : "::a");
            int k = 0;
            for (const PBlockFile& e : sub->SubFiles) {
                if (!e || e->MyType != 1 || datafiles::AsciiLower(e->name) != (conds ? "c" : "a"))
                    continue;
                // k counts only the matching entries of this block, so the third c entry is taken
                // to sit two lines below the first.
                const int line = BlockPathLine(lines, path) + k++;
                std::string why;
                if (conds) {
                    auto c = tutorial::ReadCondition(e->GetString(0), why);
                    // A null result with an empty reason gives no report. The later casts then see
                    // null and add nothing.
                    if (!c && !why.empty())
                        ctx.Error(file, line, "Tip::Conditions: \"" + e->GetString(0) + "\": " + why + "; left out");
                    else if (auto* s = dynamic_cast<tutorial::TCondScreen*>(c.get()); s && s->Name != "MAINGAME")
                        ctx.Warning(file, line,
                                    "Tip::Conditions: \"" + e->GetString(0) +
                                        "\": tips run only while a level is played, so the tip never shows");
                    else if (dynamic_cast<tutorial::TCondCanAffordUpgrade*>(c.get()))
                        ctx.Warning(file, line,
                                    "Tip::Conditions: CANAFFORDUPGRADE never holds, so the tip never shows");
                } else {
                    auto a = tutorial::ReadAction(e->GetString(0), why);
                    if (!a && !why.empty())
                        ctx.Error(file, line, "Tip::Actions: \"" + e->GetString(0) + "\": " + why + "; left out");
                    // One TActShow in any Actions block of the tip is enough to satisfy the check.
                    shows = shows || dynamic_cast<tutorial::TActShow*>(a.get()) != nullptr;
                }
            }
        }
        if (!shows)
            ctx.Error(file, actBlocks ? lineOf("actions 1") : BlockPathLine(lines, where),
                      "Tip: no SHOW action: the tip never becomes visible, cannot be dismissed and holds back "
                      "every later tip until the level ends");
    }
    // index counts every Tip block, valid or not, so this warning comes only when there is none.
    if (index == 0)
        ctx.Warning(file, 0, "no Tip block: the game gives no tips");
}

} // namespace contentcheck
