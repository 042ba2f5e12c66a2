/*
 * Turns the writers' dialog script into the two files the dialogs read, and decides at start-up
 * which pair of those files the game uses. ParseDialogChars reads the character table into name
 * and id rows, which LookUpDialogChar searches. ConvertDialogSource walks the script line by line,
 * groups show and speech lines under the latest SHOWCONDITION scene, and then renders every scene
 * into the block text and the talk text. PrepareDialogData looks for a complete pair in the game
 * folder, then in the user folder, and only when neither exists does it read the script and the
 * table, convert, and write. A single function-local store holds the pair that DialogFiles returns
 * once SetDialogFiles has filled it.
 */
#include "datafiles/dialogsource.h"

#include "app/platform/core/files.h"
#include "datafiles/inifile.h"
#include "datafiles/linetokens.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"

namespace datafiles {

namespace {

// The script's lines: cut at line feeds, a last line without one counts when
// it is not empty.
std::vector<std::string> ScriptLines(const std::string& text)
{
    // Example: "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a"; an empty text gives no lines.
    // A carriage return before a line feed stays at the end of its line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Stands for a blank inside a name while the INI reader cuts words.
const char kNameBlank = '\x1F';

// The character table names characters with blanks ("[John D]",
// Char = "John D"): a blank between double quotes or square brackets belongs
// to the word, and the quotes are dropped. Both end at the line's end.
std::string KeepBlanksInNames(const std::string& text)
{
    // Example: Char = "John D" loses its quotes and its blank becomes kNameBlank, so the INI
    // reader sees one word; [John D] keeps its brackets and gets the same kNameBlank.
    std::string out;
    bool quoted = false, bracket = false;
    for (char c : text) {
        // A line end closes any open quote or bracket, so an unmatched one cannot reach later
        // lines.
        if (c == '\n' || c == '\r') {
            quoted = bracket = false;
            out += c;
        } else if (c == '"') {
            // The quote itself is never copied; each one flips quoting on or off.
            quoted = !quoted;
        } else if ((c == ' ' || c == '\t') && (quoted || bracket)) {
            out += kNameBlank;
        } else {
            // Brackets inside quotes are plain text. Outside quotes, '[' opens a bracket span and
            // ']' closes it, and both are kept.
            if (!quoted && (c == '[' || c == ']'))
                bracket = c == '[';
            out += c;
        }
    }
    return out;
}

} // namespace

// ---- Character table ----

std::vector<TDialogCharId> ParseDialogChars(const std::string& iniText)
{
    std::vector<TDialogCharId> table;
    // Blanks inside names are hidden before ParseIniText cuts words and are put back just below,
    // so "John D" reaches the table as one name.
    for (const PIniBlock& block : ParseIniText(KeepBlanksInNames(iniText))) {
        TDialogCharId row;
        std::string name = block->GetParam("Char");
        for (char& c : name)
            if (c == kNameBlank)
                c = ' ';
        // Rows are stored upper-cased and trimmed, which is the form LookUpDialogChar compares
        // against.
        row.Char = Trim(AsciiUpper(name));
        row.CharacterId = block->GetParamInt("CharacterId");
        if (!row.Char.empty() && row.CharacterId > 0)
            table.push_back(row);
    }
    return table;
}

int LookUpDialogChar(const std::vector<TDialogCharId>& table, const std::string& name)
{
    // Both sides are compared upper-cased and trimmed, so " anna " finds a row named ANNA. The
    // first matching row wins when a name appears twice. A result of 0 can mean "not found"
    // because ParseDialogChars keeps only ids above 0.
    const std::string key = Trim(AsciiUpper(name));
    for (const TDialogCharId& row : table)
        if (Trim(row.Char) == key)
            return row.CharacterId;
    return 0;
}

std::string DialogClipName(int line)
{
    const std::string n = std::to_string(line);
    // Pads to three digits: 7 gives "007.ogg", 42 gives "042.ogg", and 1234 gives "1234.ogg".
    return (line < 10 ? "00" : line < 100 ? "0" : "") + n + ".ogg";
}

// ---- Conversion ----

DialogConversion ConvertDialogSource(const std::string& source, const std::vector<TDialogCharId>& chars)
{
    DialogConversion out;
    // Points at the last scene in out.dialogs and stays null until the first SHOWCONDITION. It is
    // taken again right after each push_back, so a reallocation never leaves it pointing at old
    // storage.
    TTransDialog* scene = nullptr;
    std::string left, right; // the names on screen, upper-cased and trimmed
    // Counts every script line, blank ones included, so problem reports and clip names use the
    // writer's own line numbers.
    int lineNo = 0;
    auto problem = [&](const std::string& message) { out.problems.push_back({lineNo, message}); };

    for (const std::string& raw : ScriptLines(source)) {
        ++lineNo;
        const auto tokens = SplitLineTokens(raw);
        // Lines with no tokens are skipped without a report.
        if (tokens->isEmpty())
            continue;
        const std::string first = AsciiUpper(tokens->First);

        if (first == "SHOWCONDITION") {
            TTransDialog next;
            // Scene ids run from 1 in script order.
            next.id = static_cast<int>(out.dialogs.size()) + 1;
            next.Line = lineNo;
            // The condition is written in quotes as one word; without them
            // every word after the keyword belongs to it.
            std::vector<std::string> words;
            // Each token after the keyword is trimmed, empty ones are dropped, and the rest are
            // joined by single blanks. Example: tokens "a" and "b" give the condition "a b".
            for (size_t i = 1; i < tokens->Line.size(); ++i)
                if (!Trim(tokens->Line[i]).empty())
                    words.push_back(Trim(tokens->Line[i]));
            for (size_t i = 0; i < words.size(); ++i)
                next.Condition += (i ? " " : "") + words[i];
            // An empty condition is reported, but the scene is still opened so that its lines are
            // not lost.
            if (next.Condition.empty())
                problem("a scene without a condition");
            out.dialogs.push_back(std::move(next));
            scene = &out.dialogs.back();
            // A new scene starts with nobody on screen.
            left.clear();
            right.clear();
            continue;
        }

        const bool showLeft = first == "SHOWLEFTCHAR", showRight = first == "SHOWRIGHTCHAR";
        if (showLeft || showRight) {
            // The character's name is the line's last token.
            const std::string name = Trim(AsciiUpper(tokens->GetLast()));
            if (!scene) {
                problem("a character before the first SHOWCONDITION line");
                continue;
            }
            const int id = LookUpDialogChar(chars, name);
            if (id == 0) {
                problem("\"" + Trim(tokens->GetLast()) + "\" is not in the character table");
                continue;
            }
            std::string& current = showLeft ? left : right;
            // When a different character takes a side that is already in use, the old one is
            // hidden first. Showing the same name again only adds another show part.
            if (!current.empty() && current != name)
                scene->AddLine({lineNo, showLeft ? "HideLeftChar" : "HideRightChar", "", "", 0});
            // The id is kept both as text in Value, which the output writes, and as CharId.
            scene->AddLine({lineNo, showLeft ? "ShowLeftChar" : "ShowRightChar", std::to_string(id), "", id});
            current = name;
            continue;
        }

        // A speech line needs "#" as its second token, with the speaker as the first. A line whose
        // hash is placed otherwise falls through to the report below.
        if (tokens->GetSecondToken() == "#") {
            const std::string speaker = Trim(AsciiUpper(tokens->First));
            if (!scene) {
                problem("a speech line before the first SHOWCONDITION line");
                continue;
            }
            if (LookUpDialogChar(chars, speaker) == 0) {
                problem("\"" + Trim(tokens->First) + "\" is not in the character table");
                continue;
            }
            // The left side is checked first, so a name shown on both sides speaks on the left.
            std::string side;
            if (!left.empty() && speaker == left)
                side = "LEFT";
            else if (!right.empty() && speaker == right)
                side = "RIGHT";
            else {
                problem("\"" + Trim(tokens->First) + "\" speaks without being on screen");
                continue;
            }
            const std::string text = tokens->GetAfterHash();
            // The speech keeps its own script line number, which later names its voice clip.
            scene->AddLine({lineNo, speaker, text, side, LookUpDialogChar(chars, speaker)});
            continue;
        }
        // Any other line is not part of a scene; it is reported so that no
        // writer's line goes missing unnoticed.
        if (raw.find('#') != std::string::npos)
            problem("not a speech line: the speaker's name must come right before \"#\", with no blank");
        else
            problem("not a SHOWCONDITION, SHOWLEFTCHAR, SHOWRIGHTCHAR or speech line");
    }

    // The data file and the talk text, speech numbers running over the file.
    int speech = 1;
    for (const TTransDialog& d : out.dialogs) {
        out.data += "Dialog {\n";
        out.data += "\tid = " + std::to_string(d.id) + "\n";
        out.data += "\tShowCondition = \"" + Trim(d.Condition) + "\"\n";
        for (const TTransDialogLine& l : d.Lines) {
            if (l.tag == "ShowLeftChar" || l.tag == "ShowRightChar") {
                out.data += "\tPart { type = \"ShowChar\"; Side = \"" +
                            std::string(l.tag == "ShowLeftChar" ? "left" : "right") + "\"; Char = " + l.Value +
                            " }\n";
            } else if (l.tag == "HideLeftChar" || l.tag == "HideRightChar") {
                out.data += "\tPart { type = \"HideChar\"; Side = \"" +
                            std::string(l.tag == "HideLeftChar" ? "left" : "right") + "\" }\n";
            } else {
                // The stored "LEFT" or "RIGHT" is written lower-cased here, like the sides of the
                // show and hide parts.
                const std::string side = AsciiLower(l.Side);
                out.data += "\tPart { type = \"ShowTalk\"; Side = \"" + side + "\"; Text = " + std::to_string(speech) +
                            "; Sound = \"" + DialogClipName(l.Line) + "\"; }\n";
                // Each speech becomes three parts in order: show the balloon, wait for a click,
                // then hide it.
                out.data += "\tPart { type = \"WaitForClick\" }\n";
                out.data += "\tPart { type = \"HideTalk\"; Side = \"" + side + "\" }\n";
                out.talk += l.Value + "\n";
                ++speech;
            }
        }
        // Every scene ends by hiding both sides, whoever is on screen.
        out.data += "\t\tPart { type = \"HideChar\"; Side = \"Left\" }\n";
        out.data += "\t\tPart { type = \"HideChar\"; Side = \"Right\" }\n";
        out.data += "}\n";
    }
    return out;
}

// ---- Where the dialog data lives ----

namespace {

DialogFilePaths& Store()
{
    // One pair for the whole program, created empty on first use.
    static DialogFilePaths paths;
    return paths;
}

bool PairExists(const DialogFilePaths& p)
{
    // Both files must exist; a data file alone does not count as a pair.
    return platform::FileExists(p.data) && platform::FileExists(p.talk);
}

// The talk text first and the data last: a run cut short between the two
// leaves no data file, so the next start converts again. Both are written in
// the encoding the game's text readers take back unchanged (one byte per
// character, or UTF-16 with a byte-order mark).
bool WritePair(const DialogFilePaths& p, const DialogConversion& c)
{
    // The && stops at the first failure, so a failed talk write never goes on to write the data
    // file.
    return platform::SaveText(c.talk, p.talk) && platform::SaveText(c.data, p.data);
}

} // namespace

// The returned reference reflects any later SetDialogFiles call.
const DialogFilePaths& DialogFiles() { return Store(); }
void SetDialogFiles(const DialogFilePaths& paths) { Store() = paths; }

DialogFilePaths GameDialogFiles(const std::string& gameFolder, const std::string& languageFolder)
{
    // gameFolder is joined by plain concatenation, so it must end with a separator. Both paths go
    // through ResolvePath, which the user pair does not.
    return {platform::ResolvePath(gameFolder + "Data/Dialogs.Dat"),
            platform::ResolvePath(gameFolder + "Local/" + languageFolder + "/txt/Dialogs.txt")};
}

DialogFilePaths UserDialogFiles(const std::string& userFolder, const std::string& languageFolder)
{
    // userFolder is also joined by plain concatenation and must end with a separator.
    return {userFolder + "Dialogs/" + languageFolder + "/Dialogs.Dat",
            userFolder + "Dialogs/" + languageFolder + "/Dialogs.txt"};
}

DialogDataResult PrepareDialogData(const std::string& gameFolder, const std::string& languageFolder,
                                   const std::string& userFolder)
{
    DialogDataResult r;
    const DialogFilePaths inGame = GameDialogFiles(gameFolder, languageFolder);
    // Without a user folder, the user pair stays empty, and every later use of it is guarded by
    // userFolder.empty().
    const DialogFilePaths inUser = userFolder.empty() ? DialogFilePaths{} : UserDialogFiles(userFolder, languageFolder);
    // The game pair is the result unless a later step picks another.
    r.paths = inGame;
    if (PairExists(inGame))
        return r;
    // A complete user pair is used only when the game pair is incomplete, so a complete
    // game-folder pair always wins.
    if (!userFolder.empty() && PairExists(inUser)) {
        r.paths = inUser;
        return r;
    }

    const std::string sourcePath = platform::ResolvePath(gameFolder + "Local/" + languageFolder + "/txt/DialogsInput.txt");
    const auto source = platform::TryReadTextFile(sourcePath);
    // Without the script nothing can be made. The first data file that exists, the game folder's
    // first, is used even without its talk text.
    if (!source) {
        r.sourceMissing = true;
        // A data file without its talk text still plays (with empty balloons).
        if (platform::FileExists(inGame.data))
            r.paths = inGame;
        else if (!userFolder.empty() && platform::FileExists(inUser.data))
            r.paths = inUser;
        else
            r.noData = true;
        return r;
    }
    const std::string charsPath = platform::ResolvePath(gameFolder + "Data/DialogChars.txt");
    const auto charsText = platform::TryReadTextFile(charsPath);
    // A missing table does not stop the conversion. With an empty table, every show and speech
    // line is reported as unknown, and the files are still written with each scene's condition and
    // closing parts.
    if (!charsText)
        r.log.push_back("Cannot read " + charsPath + ": every character of the dialog script is unknown");
    const std::vector<TDialogCharId> chars = ParseDialogChars(charsText ? *charsText : std::string());
    const DialogConversion c = ConvertDialogSource(*source, chars);
    // Each problem becomes a line of the form "path:line: message; the line is skipped".
    for (const DialogSourceProblem& p : c.problems)
        r.log.push_back(sourcePath + ":" + std::to_string(p.line) + ": " + p.message + "; the line is skipped");

    // The game folder is tried first; if that write fails, the same conversion goes to the user
    // folder.
    if (WritePair(inGame, c)) {
        r.paths = inGame;
        r.generated = true;
        r.log.push_back("Dialog data written to " + inGame.data + " and " + inGame.talk);
        return r;
    }
    if (!userFolder.empty()) {
        // The two folders are created one level at a time before writing there.
        platform::CreateFolder(userFolder + "Dialogs");
        platform::CreateFolder(userFolder + "Dialogs/" + languageFolder);
        if (WritePair(inUser, c)) {
            r.paths = inUser;
            r.generated = true;
            r.log.push_back("The game folder cannot be written; dialog data written to " + inUser.data + " and " +
                            inUser.talk);
            return r;
        }
    }
    // Reached when both writes failed, or when the game-folder write failed and there is no user
    // folder. r.paths still names the game pair, and noData marks it unusable.
    r.log.push_back("Cannot write the dialog data; the dialogs are off for this run");
    r.noData = true;
    return r;
}

} // namespace datafiles
