// The writers' dialog script and what the game makes of it.
//
// Writers keep the story in "Local/<language>/txt/DialogsInput.txt": a
// condition line opens each scene, SHOWLEFTCHAR / SHOWRIGHTCHAR lines bring a
// named character in, and "Name#text" lines are speech. At start-up, when the
// dialog data is missing, the script is converted into the block file the
// dialogs read ("Data/Dialogs.Dat") and the talk text file with one speech per
// line ("Local/<language>/txt/Dialogs.txt"). Voice clips are matched to speech
// lines by the script's line number ("007.ogg" for line 7).
#pragma once

#include <string>
#include <vector>

namespace datafiles {

// ---- Character table ----

struct TDialogCharId {
    std::string Char;    // the name, upper-cased as read
    int CharacterId = 0;
};

// The sections of "Data/DialogChars.txt", each with "Char" and "CharacterId".
// A name with a blank is written in double quotes (Char = "John D"). A
// section without a name or with an id below 1 is left out.
std::vector<TDialogCharId> ParseDialogChars(const std::string& iniText);
// The id of a name (trimmed, any case); 0 when the table does not have it.
int LookUpDialogChar(const std::vector<TDialogCharId>& table, const std::string& name);

// ---- Converted scenes ----

struct TTransDialogLine {
    int Line = 0;        // the script line it came from, counted from 1
    std::string tag;     // "ShowLeftChar", "ShowRightChar", "HideLeftChar", "HideRightChar" or the speaker
    std::string Value;   // the character id for show lines, the text for speech, "" for hide lines
    std::string Side;    // "LEFT" or "RIGHT" for speech lines
    int CharId = 0;
};

struct TTransDialog {
    int id = 0;
    int Line = 0;        // the script line of its condition
    std::string Condition;
    std::vector<TTransDialogLine> Lines;
    void AddLine(TTransDialogLine line) { Lines.push_back(std::move(line)); }
};

// A script line the conversion left out, with the reason.
struct DialogSourceProblem {
    int line = 0;
    std::string message;
};

struct DialogConversion {
    std::vector<TTransDialog> dialogs;
    std::vector<DialogSourceProblem> problems;
    std::string data; // the dialog data file's text
    std::string talk; // the talk text file's text
};

// Converts a whole script. Lines that cannot be placed (a character or speech
// before the first condition, an unknown name, a speaker on neither side, a
// line of no kind such as "Name #text") are skipped and reported; nothing of
// them reaches the output. Blank lines and comments are skipped silently.
DialogConversion ConvertDialogSource(const std::string& source, const std::vector<TDialogCharId>& chars);

// The voice clip of a speech on script line n: "007.ogg", "042.ogg", "1234.ogg".
std::string DialogClipName(int line);

// ---- Where the dialog data lives ----

struct DialogFilePaths {
    std::string data; // the block file of scenes
    std::string talk; // the talk text file
};

// The files the dialogs read; set once at start-up.
const DialogFilePaths& DialogFiles();
void SetDialogFiles(const DialogFilePaths& paths);

// The game folder's pair and the user folder's pair (for a game folder that
// cannot be written).
DialogFilePaths GameDialogFiles(const std::string& gameFolder, const std::string& languageFolder);
DialogFilePaths UserDialogFiles(const std::string& userFolder, const std::string& languageFolder);

struct DialogDataResult {
    DialogFilePaths paths;         // what the game reads from now on
    bool generated = false;        // a conversion ran
    bool sourceMissing = false;    // the script was needed and missing
    bool noData = false;           // no usable dialog data at all
    std::vector<std::string> log;  // console lines: what was done, every skipped line
};

// Finds the dialog data, converting the script when no complete pair exists:
// the game folder's pair first, then the user folder's; a conversion writes
// the talk text first and the data file last, each through a temporary file,
// into the game folder, or into the user folder when the game folder cannot
// be written. userFolder may be empty (no user folder).
DialogDataResult PrepareDialogData(const std::string& gameFolder, const std::string& languageFolder,
                                   const std::string& userFolder);

} // namespace datafiles
