// Dialog scripts: the scenes of the story, each an id, a condition that says
// when it plays and an ordered list of parts (bring a character in, show a
// speech balloon, wait for a click, hide the balloon, hide the character,
// wait; chapter scenes open with a full-screen chapter title). The dialog
// pop-up runs one script at a time and owns the two characters and two
// balloons on screen; the parts reach them through it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/blockfile.h"
#include "gui/formattext.h"
#include "sound/appsound.h"

namespace story {

class TDialogsPopUp;
class TDialog;
class TChar;
using PChar = std::shared_ptr<TChar>;

// Condition codes of a script.
enum TDialogCondition {
    kLevelBegin = 0,
    kBuild = 1,
    kLevelFinished = 2, // stored, never due
    kChapterStart = 3,
    kBackgroundShowed = 4,
    kMapEnter = 5,
};

// How long a chapter title stays, fully shown, in ms.
constexpr int kChapterTitleTime = 4000;

// ---- Speech balloon ----

class TTalk {
public:
    sound::PAppSound Sound;   // the voice clip; none without a file
    std::string SoundUrl;
    gui::TFormatedText Text;
    int Side = 0;             // 0 left, 1 right

    // Alpha a * b; the balloon at (x, y) and its text centred below its top.
    void Draw(float x, float y, float a, float b) const;
    // The voice clip, when its file exists.
    void LoadMySound();
    // Stops every voice, then plays this one and lets its character talk
    // for the clip's length.
    void Play();
    // The characters stop talking and the voice now playing stops.
    static void StopPlay();
};
using PTalk = std::shared_ptr<TTalk>;

// ---- Parts ----

class TDialogPart {
public:
    virtual ~TDialogPart() = default;
    float per = 0;          // progress 0 to 1
    float Speed = 0.05f;    // progress per nominal frame
    float x = 0, y = 0;     // where it draws
    TDialog* Owner = nullptr; // the script it belongs to (not owned)

    virtual void UpdatePer();
    virtual void OnUpdate() {}
    // True when the part has finished.
    virtual bool Update();
    virtual void OnDraw() {}
    void Draw() { OnDraw(); }
    virtual void OnReset() {}
    void Reset();
    virtual void Load(const TBlockFile& /*block*/) {}
    virtual bool IsChapterTitle() const { return false; }
    // The side of a SHOWCHAR part, -1 for other kinds.
    virtual int ShowsCharAt() const { return -1; }

protected:
    TDialogsPopUp* PopUp() const;
};
using PDialogPart = std::shared_ptr<TDialogPart>;

class TNewChapterPart : public TDialogPart {
public:
    float Alpha = 0, dAlpha = 0;
    int Number = 1;
    int64_t CurrTime = 0;

    bool Update() override;
    void OnDraw() override;
    void OnReset() override;
    bool IsChapterTitle() const override { return true; }
    // Reads the chapter texts once.
    static void Setup();
    // The label lines and the titles and subtitles of chapters 1 to 8.
    static std::array<std::string, 3>& Labels();
    static std::array<std::string, 8>& Titles();
    static std::array<std::string, 8>& Subtitles();
};

class TDialogDelay : public TDialogPart {
public:
    int DelayTime = 0;
    int64_t CurrTime = 0;
    bool Update() override;
    void OnReset() override;
    void Load(const TBlockFile& block) override;
};

class TDialogShowTalk : public TDialogPart {
public:
    PTalk Talk;
    int Side = 0;
    void OnUpdate() override;
    void OnDraw() override;
    void OnReset() override;
    void Load(const TBlockFile& block) override;
};

class TDialogHideTalk : public TDialogPart {
public:
    int Side = 0;
    PTalk Talk; // the balloon being hidden
    void OnDraw() override;
    void OnReset() override;
    void Load(const TBlockFile& block) override;
};

class TDialogShowChar : public TDialogPart {
public:
    PChar Char;
    int CharX = 0;
    int Side = 0;
    void OnUpdate() override;
    void OnDraw() override;
    void OnReset() override;
    void Load(const TBlockFile& block) override;
    int ShowsCharAt() const override { return Side; }
};

class TDialogHideChar : public TDialogPart {
public:
    PChar Char;
    int CharX = 0;
    int Side = 0;
    void OnDraw() override;
    void OnReset() override;
    void Load(const TBlockFile& block) override;
};

class TDialogWaitForClick : public TDialogPart {
public:
    void UpdatePer() override;
};

// ---- Script ----

class TDialog {
public:
    int id = 0;
    int ShowCondition = kLevelBegin;
    std::array<int, 2> ShowConditionData{0, 0};
    std::vector<PDialogPart> Parts;
    TDialogPart* CurrPart = nullptr;
    TDialogsPopUp* PopUp = nullptr; // the pop-up that plays it (not owned)

    void Draw();
    // True when the whole script has finished.
    bool Update();
    // False when the current part was the last one.
    bool GetNextPart();
    void SetCurrPart(TDialogPart* part);
    void Load(const TBlockFile& block);
    // The first part becomes current; the balloons load their voices.
    void Reset();
    bool isShowingCharAtLeft() const { return CurrPart && CurrPart->ShowsCharAt() == 0; }
    bool isShowingCharAtRight() const { return CurrPart && CurrPart->ShowsCharAt() == 1; }
};
using PDialog = std::shared_ptr<TDialog>;

// "LEFT" / "L" are 0, "RIGHT" / "R" are 1 (any case); anything else is 0.
int ReadSide(const std::string& value);

// The scripts of a dialog data file, in file order; the talk texts by number.
std::vector<PDialog> LoadDialogCatalogue(const std::string& dataPath, const std::string& talkPath,
                                         TDialogsPopUp* popUp);

} // namespace story
