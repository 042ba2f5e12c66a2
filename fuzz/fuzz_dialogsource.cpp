// The dialog script: the input is the character table, a NUL byte, then the
// script (without a NUL, all of it is the script and the table is empty).
// Any input converts; speech n of the data is line n of the talk text, and the
// data reads back as one Dialog block per scene with its condition.
#include "app/platform/core/files.h"
#include "datafiles/blockfile.h"
#include "datafiles/dialogsource.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"
#include "fuzz_common.h"

#include <cstdint>
#include <string>

// Splits the fuzz input into a character table and a dialog script, parses the table and checks
// each row's name and id, then converts the script. It checks the conversion's problems, scenes
// and speeches, and compares the speeches with the lines of the talk text. It then parses the
// generated data as block text and checks that the Dialog blocks match the scenes in id, condition
// and numbered ShowTalk parts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Only the first NUL splits: for "A\0B\0C" the table is "A" and the script is "B\0C", both
    // before decoding.
    const size_t nul = input.find('\0');
    const std::string charsText = nul == std::string::npos ? std::string() : platform::DecodeText(input.substr(0, nul));
    const std::string script = platform::DecodeText(nul == std::string::npos ? input : input.substr(nul + 1));

    const std::vector<datafiles::TDialogCharId> chars = datafiles::ParseDialogChars(charsText);
    for (const auto& row : chars) {
        fuzz::Check(!row.Char.empty() && row.CharacterId > 0, "every character has a name and an id");
        fuzz::Check(row.Char == datafiles::AsciiUpper(row.Char), "names are upper-cased");
        // The lookup gets the lower-cased name, so a positive id shows that matching ignores
        // letter case.
        fuzz::Check(datafiles::LookUpDialogChar(chars, datafiles::AsciiLower(row.Char)) > 0,
                    "a name is found in any letter case");
    }

    const datafiles::DialogConversion c = datafiles::ConvertDialogSource(script, chars);
    int lastLine = 0;
    for (const auto& p : c.problems) {
        // lastLine starts at 0, so problem lines must be positive and strictly rising, and two
        // problems on one line fail.
        fuzz::Check(p.line > lastLine && !p.message.empty(), "one problem a line, in script order");
        lastLine = p.line;
    }
    std::vector<std::string> speeches;
    for (size_t i = 0; i < c.dialogs.size(); ++i) {
        fuzz::Check(c.dialogs[i].id == static_cast<int>(i) + 1, "scenes are numbered from 1");
        for (const auto& l : c.dialogs[i].Lines) {
            fuzz::Check(l.Line >= c.dialogs[i].Line, "a scene's lines follow its condition");
            // Only lines with a side count as speeches; other lines of a scene add nothing to the
            // talk text.
            if (!l.Side.empty()) {
                fuzz::Check(l.Side == "LEFT" || l.Side == "RIGHT", "speech is on the left or the right");
                fuzz::Check(l.CharId > 0, "a speaker is in the table");
                speeches.push_back(l.Value);
            }
        }
    }
    fuzz::Check(SplitTxtLines(c.talk) == speeches, "speech n is line n of the talk text");

    const PBlockFile root = ParseBlockText(c.data, "Dialogs");
    const std::vector<PBlockFile> blocks = GetSubBlocks(*root, "Dialog");
    fuzz::Check(blocks.size() == c.dialogs.size(), "one Dialog block per scene");
    int speech = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        fuzz::Check(blocks[i]->GetBlock("id")->GetInt(0) == c.dialogs[i].id, "the block has the scene's id");
        // The read-back string is compared with the trimmed condition, not the raw one.
        fuzz::Check(blocks[i]->GetBlock("ShowCondition")->GetString(0) == datafiles::Trim(c.dialogs[i].Condition),
                    "the condition reads back");
        for (const PBlockFile& part : GetSubBlocks(*blocks[i], "Part"))
            if (part->GetBlock("type")->GetString(0) == "ShowTalk")
                fuzz::Check(part->GetBlock("Text")->GetInt(0) == ++speech, "speeches are numbered in order");
    }
    // Together with the ordered numbering, this means each speech has exactly one ShowTalk part.
    fuzz::Check(speech == static_cast<int>(speeches.size()), "every speech is in the data");
    return 0;
}
