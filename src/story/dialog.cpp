/*
 * Implements the dialog parts and scripts and loads a catalogue of scripts from a block file.
 * LoadDialogCatalogue first sets the talk texts, then builds one TDialog per "Dialog" block;
 * TDialog::Load turns the condition text into a code and creates the parts. The pop-up calls
 * Reset, then Update and Draw each frame; the current part advances until it reports that it is
 * done, and then the next part is reset and takes over. Parts share state only through the
 * pop-up's two character slots and two balloon slots: Show parts fill a slot and Hide parts empty
 * it. One voice clip plays at a time, held in ChatNowPlaying.
 */
#include "story/dialog.h"

#include <algorithm>

#include "app/globalvars.h"
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"
#include "fx/timing.h"
#include "gui/mouse.h"
#include "gui/textclasses.h"
#include "sound/globalsnd.h"
#include "story/characters.h"
#include "story/dialogspopup.h"

namespace story {

using datafiles::AsciiUpper;
using datafiles::IsBlank;
using datafiles::Trim;

namespace {

// The voice clip now playing, if any.
sound::PAppSound& ChatNowPlaying()
{
    // This is shared by every TTalk: Play replaces it, and StopPlay stops it and clears it.
    static sound::PAppSound chat;
    return chat;
}

std::string Entry(const TBlockFile& block, const char* key)
{
    // A missing entry gives an empty string here and 0 in EntryInt. For example, a Delay block
    // without "Time" waits no time at all.
    const PBlockFile e = block.isBlock(key);
    return e ? e->GetString(0) : std::string();
}

int EntryInt(const TBlockFile& block, const char* key)
{
    const PBlockFile e = block.isBlock(key);
    return e ? e->GetInt(0) : 0;
}

// The talk texts of the catalogue being loaded.
PTxtFile& TalkTexts()
{
    // Set by LoadDialogCatalogue before any block is read, because TDialogShowTalk::Load takes its
    // lines from it.
    static PTxtFile file;
    return file;
}

} // namespace

int ReadSide(const std::string& value)
{
    // Surrounding blanks are trimmed, so " r " reads as 1, while "" or "middle" reads as 0.
    const std::string s = AsciiUpper(Trim(value));
    return s == "RIGHT" || s == "R" ? 1 : 0;
}

// ---- TTalk ----

void TTalk::Draw(float x, float y, float a, float b) const
{
    TDialogsPopUp* popUp = DialogsPopUp();
    platform::SetAlpha(a * b);
    platform::SetColor(255, 255, 255);
    platform::SetBlend(platform::kBlendAlpha);
    if (popUp && popUp->Cloud)
        platform::DrawImage(popUp->Cloud, x, y);
    // The text is centred on x and on y + DialogTextMoveY. For example, with width 300, x 500 and
    // MoveX 0, the text starts at x 350.
    const float width = static_cast<float>(app::GlobalVars::DialogTextWidth);
    Text.DrawWithTextClass(x - width / 2 + static_cast<float>(app::GlobalVars::DialogTextMoveX),
                           y + static_cast<float>(app::GlobalVars::DialogTextMoveY) -
                               static_cast<float>(Text.Height) / 2,
                           gui::TextClass(23), 1);
}

void TTalk::LoadMySound()
{
    // This returns early when the clip is already loaded, so the Reset at every script start does
    // not load it again. With no clip or no file, Sound stays empty and Play stays silent.
    if (Sound || SoundUrl.empty() || !platform::FileExists(platform::ResolvePath(SoundUrl)))
        return;
    Sound = sound::NewAppSound(platform::ResolvePath(SoundUrl), false, false);
    if (Sound)
        Sound->isChat = 1;
}

void TTalk::Play()
{
    // Stopping first ends the previous voice and both characters' lip movement, even when this
    // balloon has no clip of its own.
    StopPlay();
    if (!Sound || !Sound->isLoaded)
        return;
    // The playing instance is kept so that StopPlay can stop it later.
    ChatNowPlaying() = Sound->Play(1.0f);
    if (TDialogsPopUp* popUp = DialogsPopUp())
        popUp->Char_StartTalk(Side, Sound->SoundTime);
}

void TTalk::StopPlay()
{
    // Both sides are stopped because this static method does not know which character was talking.
    if (TDialogsPopUp* popUp = DialogsPopUp()) {
        popUp->Char_StopTalk(0);
        popUp->Char_StopTalk(1);
    }
    if (ChatNowPlaying()) {
        ChatNowPlaying()->Stop();
        ChatNowPlaying().reset();
    }
}

// ---- TDialogPart ----

TDialogsPopUp* TDialogPart::PopUp() const { return Owner ? Owner->PopUp : nullptr; }

// For example, Speed 0.05 at frame factor 1 reaches 1 after 20 frames; the value never goes above
// 1.
void TDialogPart::UpdatePer() { per = std::min(1.0f, per + Speed * fx::FrameFactor()); }

bool TDialogPart::Update()
{
    // per is updated before OnUpdate so that OnUpdate sees this frame's progress. The chapter
    // title and the delay override Update and finish on their own clocks, without using per.
    UpdatePer();
    OnUpdate();
    return per >= 1;
}

void TDialogPart::Reset()
{
    // per is cleared before OnReset so that a subclass's setup sees a fresh part.
    per = 0;
    OnReset();
}

// ---- Chapter title ----

std::array<std::string, 3>& TNewChapterPart::Labels()
{
    static std::array<std::string, 3> labels;
    return labels;
}
std::array<std::string, 8>& TNewChapterPart::Titles()
{
    static std::array<std::string, 8> titles;
    return titles;
}
std::array<std::string, 8>& TNewChapterPart::Subtitles()
{
    static std::array<std::string, 8> subtitles;
    return subtitles;
}

void TNewChapterPart::Setup()
{
    const PTxtFile file = LoadTxtFile(platform::ResolvePath(GamePaths::LanguageRoot() + "txt/Chapters.txt"));
    for (int i = 0; i < 3; ++i)
        Labels()[static_cast<size_t>(i)] = GetTxtLine(file, i + 1);
    for (int c = 1; c <= 8; ++c) {
        Titles()[static_cast<size_t>(c - 1)] = GetTxtLine(file, 2 * c + 2);
        Subtitles()[static_cast<size_t>(c - 1)] = GetTxtLine(file, 2 * c + 3);
    }
}

void TNewChapterPart::OnReset()
{
    // The title's time starts once it is fully shown.
    CurrTime = 0;
    Alpha = 0;
    // A target of 1 makes OnDraw fade the title in.
    dAlpha = 1;
}

bool TNewChapterPart::Update()
{
    // Alpha changes only in OnDraw. When it first reaches 1, the 4000 ms timer starts; once that
    // expires, the target drops to 0 and the part finishes when Alpha is back at 0.
    if (CurrTime == 0 && Alpha >= 1)
        CurrTime = fx::AppClock() + kChapterTitleTime;
    if (CurrTime != 0 && fx::AppClock() > CurrTime)
        dAlpha = 0;
    return Alpha == 0 && dAlpha == 0;
}

void TNewChapterPart::OnDraw()
{
    // Alpha moves toward dAlpha without overshooting, so a full fade takes about 40 nominal
    // frames.
    const float step = 0.025f * fx::FrameFactor();
    Alpha = Alpha < dAlpha ? std::min(dAlpha, Alpha + step) : std::max(dAlpha, Alpha - step);
    TDialogsPopUp* popUp = PopUp();
    if (popUp && popUp->Button)
        popUp->Button->Rgb.a = 1 - Alpha;
    platform::ResetDrawState();
    platform::SetAlpha(Alpha);
    platform::SetColor(0, 0, 0);
    // Starting at -171, this covers the whole 1366x768 virtual area in design coordinates.
    platform::DrawRect(-171, 0, 1366, 768);
    platform::SetColor(255, 255, 255);
    if (popUp && popUp->Ornament) {
        platform::DrawImage(popUp->Ornament, -163, 8);
        // The second ornament is turned 180 degrees for the bottom-right corner.
        platform::SetRotation(180);
        platform::DrawImage(popUp->Ornament, 1187, 760);
        platform::SetRotation(0);
    }
    // The clamp applies to the lookup only. Number 9 would show "9:" with the title of chapter 8.
    const size_t c = static_cast<size_t>(std::clamp(Number, 1, 8) - 1);
    const std::string lines[3] = {Labels()[0] + " " + std::to_string(Number) + ":", Labels()[1] + " " + Titles()[c],
                                  Labels()[2] + " " + Subtitles()[c]};
    const int classes[3] = {35, 36, 36};
    const float ys[3] = {300, 380, 420};
    for (int i = 0; i < 3; ++i) {
        const gui::PTextClass& cls = gui::TextClass(classes[i]);
        // A line whose text class is missing is left out.
        if (!cls)
            continue;
        gui::SetTextClass(cls);
        platform::SetAlpha(Alpha);
        // Each line is centred on x 512.
        gui::DrawTextWithClass(lines[i], 512 - static_cast<float>(gui::TextClassWidth(lines[i])) / 2, ys[i]);
    }
    gui::SetTextClass(nullptr);
    platform::ResetDrawState();
}

// ---- Delay ----

void TDialogDelay::Load(const TBlockFile& block) { DelayTime = EntryInt(block, "Time"); }
// The part finishes on the first update after DelayTime ms; a delay of 0 ends once the clock has
// moved on.
void TDialogDelay::OnReset() { CurrTime = fx::AppClock() + DelayTime; }
bool TDialogDelay::Update() { return fx::AppClock() > CurrTime; }

// ---- Balloons ----

namespace {

// Where a side's balloon goes: at the character now standing on that side.
bool TalkPosition(TDialogsPopUp* popUp, int side, float& x, float& y)
{
    // When this returns false, x and y are left unchanged, so the balloon keeps its earlier
    // position.
    if (!popUp)
        return false;
    const PChar& c = side ? popUp->RightChar : popUp->LeftChar;
    if (!c || !c->Character)
        return false;
    x = static_cast<float>(side ? c->Character->TalkRightX : c->Character->TalkLeftX);
    y = static_cast<float>(side ? c->Character->TalkRightY : c->Character->TalkLeftY);
    return true;
}

} // namespace

void TDialogShowTalk::Load(const TBlockFile& block)
{
    Side = ReadSide(Entry(block, "Side"));
    Talk = std::make_shared<TTalk>();
    Talk->Side = Side;
    const gui::PTextClass& cls = gui::TextClass(23);
    // The "Text" entry is a line number in the talk texts. If text class 23 is missing, the text
    // is formatted with no font.
    Talk->Text = gui::FormatText(GetTxtLine(TalkTexts(), EntryInt(block, "Text")), cls ? cls->Font : nullptr,
                                 app::GlobalVars::DialogTextWidth);
    const std::string clip = Entry(block, "Sound");
    if (!clip.empty())
        Talk->SoundUrl = app::GameDir() + "sfx/Chats/" + clip;
}

void TDialogShowTalk::OnUpdate()
{
    TDialogsPopUp* popUp = PopUp();
    // The position is read every frame so the balloon follows whichever character stands on that
    // side.
    TalkPosition(popUp, Side, x, y);
    if (per >= 1 && popUp) {
        PTalk& slot = Side ? popUp->RightTalk : popUp->LeftTalk;
        // The balloon plays only when it newly takes the slot; OnReset clears the slot so that a
        // replayed script plays it again.
        if (slot != Talk) {
            slot = Talk;
            Talk->Play();
        }
    }
}

void TDialogShowTalk::OnDraw()
{
    // The part draws the balloon only while it fades in, offset by the pop-up's CurrY.
    if (Talk && per < 1)
        Talk->Draw(x, y + (PopUp() ? PopUp()->CurrY : 0), per, 1);
}

void TDialogShowTalk::OnReset()
{
    if (TDialogsPopUp* popUp = PopUp())
        (Side ? popUp->RightTalk : popUp->LeftTalk).reset();
    TalkPosition(PopUp(), Side, x, y);
}

void TDialogHideTalk::Load(const TBlockFile& block) { Side = ReadSide(Entry(block, "Side")); }

void TDialogHideTalk::OnReset()
{
    // The balloon is taken out of its slot at reset and faded out here. With an empty slot nothing
    // is drawn, but the part still takes its full time.
    Talk.reset();
    TDialogsPopUp* popUp = PopUp();
    if (!popUp)
        return;
    PTalk& slot = Side ? popUp->RightTalk : popUp->LeftTalk;
    Talk = slot;
    slot.reset();
    TalkPosition(popUp, Side, x, y);
}

void TDialogHideTalk::OnDraw()
{
    if (Talk)
        Talk->Draw(x, y + (PopUp() ? PopUp()->CurrY : 0), 1 - per, 1);
}

// ---- Characters ----

void TDialogShowChar::Load(const TBlockFile& block)
{
    Side = ReadSide(Entry(block, "Side"));
    Char = NewChar(EntryInt(block, "Char"));
}

void TDialogShowChar::OnReset()
{
    // Restarting the eye timer makes the first blink come 3 seconds after the character enters.
    if (Char)
        Char->Reset();
}

void TDialogShowChar::OnUpdate()
{
    // Once per reaches 1 nothing draws this part, so the slot is claimed here one last time.
    if (per >= 1)
        OnDraw();
}

void TDialogShowChar::OnDraw()
{
    // The side's slot is claimed on every call. The part itself draws only during the fade-in,
    // with alpha per scaled by 1 - YPer.
    TDialogsPopUp* popUp = PopUp();
    if (!popUp || !Char || !Char->Character)
        return;
    (Side ? popUp->RightChar : popUp->LeftChar) = Char;
    CharX = Side ? Char->Character->CharRightX : Char->Character->CharLeftX;
    if (per < 1)
        Char->Draw(static_cast<float>(CharX), static_cast<float>(Char->Character->CharY) + popUp->CurrY, Side, 1,
                   per * (1 - popUp->YPer));
}

void TDialogHideChar::Load(const TBlockFile& block) { Side = ReadSide(Entry(block, "Side")); }

void TDialogHideChar::OnReset()
{
    // The character is taken out of its slot at reset and faded out by OnDraw with alpha (1 - per)
    // * (1 - YPer).
    Char.reset();
    TDialogsPopUp* popUp = PopUp();
    if (!popUp)
        return;
    PChar& slot = Side ? popUp->RightChar : popUp->LeftChar;
    if (slot) {
        Char = slot;
        slot.reset();
        CharX = Side ? Char->Character->CharRightX : Char->Character->CharLeftX;
    }
}

void TDialogHideChar::OnDraw()
{
    TDialogsPopUp* popUp = PopUp();
    if (Char && Char->Character && popUp)
        Char->Draw(static_cast<float>(CharX), static_cast<float>(Char->Character->CharY) + popUp->CurrY, Side, 1,
                   (1 - per) * (1 - popUp->YPer));
}

// ---- Waiting for a click ----

void TDialogWaitForClick::UpdatePer()
{
    TDialogsPopUp* popUp = PopUp();
    // Clicks count only while the pop-up is fully in place (YPer 0).
    if (!popUp || popUp->YPer != 0)
        return;
    gui::TMouse& mouse = gui::Mouse();
    const bool overSkip = popUp->Button && popUp->Button->PointerInside();
    // A left press outside the skip button stops the voice and finishes the part. The press is
    // consumed so that nothing else reacts to it.
    if (mouse.leftPressed && !overSkip) {
        TTalk::StopPlay();
        per = 1;
        mouse.leftPressed = 0;
    }
}

// ---- TDialog ----

void TDialog::Draw()
{
    if (CurrPart)
        CurrPart->Draw();
}

bool TDialog::Update()
{
    // A script with no current part counts as finished.
    if (!CurrPart)
        return true;
    // A finished part hands over to the next one in the same frame; the script ends only after its
    // last part.
    if (CurrPart->Update())
        return !GetNextPart();
    return false;
}

bool TDialog::GetNextPart()
{
    // A linear search for the current part; if that part is not in Parts, the script ends.
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].get() == CurrPart) {
            if (i + 1 < Parts.size()) {
                SetCurrPart(Parts[i + 1].get());
                return true;
            }
            return false;
        }
    return false;
}

void TDialog::SetCurrPart(TDialogPart* part)
{
    CurrPart = part;
    if (CurrPart)
        CurrPart->Reset();
}

void TDialog::Reset()
{
    // An empty script gets no current part, so its first Update finishes it.
    SetCurrPart(Parts.empty() ? nullptr : Parts.front().get());
    for (const PDialogPart& p : Parts)
        if (auto* talk = dynamic_cast<TDialogShowTalk*>(p.get()); talk && talk->Talk)
            talk->Talk->LoadMySound();
}

void TDialog::Load(const TBlockFile& block)
{
    id = EntryInt(block, "id");
    std::vector<std::string> words;
    {
        const std::string text = Entry(block, "ShowCondition");
        // The condition text is split at blanks; "LevelBegin 3 2" gives the words LevelBegin, 3
        // and 2.
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && IsBlank(text[i]))
                ++i;
            size_t j = i;
            while (j < text.size() && !IsBlank(text[j]))
                ++j;
            if (j > i)
                words.push_back(text.substr(i, j - i));
            i = j;
        }
    }
    const std::string word = words.empty() ? std::string() : AsciiUpper(words[0]);
    auto number = [&](size_t i) {
        // A missing word counts as 0.
        return i < words.size() ? datafiles::TruncToInt(datafiles::ParseDouble(words[i])) : 0;
    };
    // Only ENTERSCREEN keeps this default, with data {0, 0}. An empty condition falls to the
    // unknown branch.
    ShowCondition = kLevelBegin;
    ShowConditionData = {0, 0};
    if (word == "LEVELBEGIN") {
        ShowCondition = kLevelBegin;
        ShowConditionData = {number(1), number(2)};
    } else if (word == "BUILD") {
        ShowCondition = kBuild;
        ShowConditionData = {number(1), 0};
    } else if (word == "LEVELFINISHED") {
        ShowCondition = kLevelFinished;
        ShowConditionData = {number(1), number(2)};
    } else if (word == "CHAPTERSTART") {
        ShowCondition = kChapterStart;
        ShowConditionData = {number(1), 0};
    } else if (word == "BACKGROUNDSHOWED") {
        ShowCondition = kBackgroundShowed;
        ShowConditionData = {number(1), 0};
    } else if (word == "MAPENTER") {
        ShowCondition = kMapEnter;
    } else if (word != "ENTERSCREEN") {
        // An unknown condition is never due.
        ShowCondition = -1;
        platform::Log("Dialog " + std::to_string(id) + ": unknown condition \"" + Entry(block, "ShowCondition") +
                      "\"; it never plays");
    }

    Parts.clear();
    auto add = [&](PDialogPart part) {
        part->Owner = this;
        Parts.push_back(std::move(part));
    };
    // Chapter-start scripts open with the title of their chapter number; map-enter scripts open
    // with chapter 1.
    if (ShowCondition == kChapterStart || ShowCondition == kMapEnter) {
        auto title = std::make_shared<TNewChapterPart>();
        title->Number = ShowCondition == kChapterStart ? ShowConditionData[0] : 1;
        add(title);
    }
    // Parts are kept in file order, and an unknown type is logged and skipped.
    for (const PBlockFile& sub : GetSubBlocks(block, "Part")) {
        const std::string type = AsciiUpper(Trim(Entry(*sub, "Type")));
        PDialogPart part;
        if (type == "SHOWTALK")
            part = std::make_shared<TDialogShowTalk>();
        else if (type == "HIDETALK")
            part = std::make_shared<TDialogHideTalk>();
        else if (type == "SHOWCHAR")
            part = std::make_shared<TDialogShowChar>();
        else if (type == "HIDECHAR")
            part = std::make_shared<TDialogHideChar>();
        else if (type == "WAITFORCLICK")
            part = std::make_shared<TDialogWaitForClick>();
        else if (type == "DELAY")
            part = std::make_shared<TDialogDelay>();
        else {
            platform::Log("Dialog " + std::to_string(id) + ": unknown part \"" + type + "\" left out");
            continue;
        }
        part->Owner = this;
        part->Load(*sub);
        Parts.push_back(std::move(part));
    }
}

std::vector<PDialog> LoadDialogCatalogue(const std::string& dataPath, const std::string& talkPath,
                                         TDialogsPopUp* popUp)
{
    std::vector<PDialog> list;
    // A missing data file gives no scripts and leaves the talk texts as they were.
    if (dataPath.empty() || !platform::FileExists(dataPath))
        return list;
    // The talk texts must be set before the blocks are read, because TDialogShowTalk::Load reads
    // them. Without a talk path, lines are read from a new, empty text file.
    TalkTexts() = talkPath.empty() ? NewTxtFile() : LoadTxtFile(talkPath);
    const PBlockFile root = LoadBlockFile(dataPath);
    for (const PBlockFile& block : GetSubBlocks(*root, "Dialog")) {
        auto d = std::make_shared<TDialog>();
        // Parts reach the pop-up through Owner->PopUp.
        d->PopUp = popUp;
        d->Load(*block);
        list.push_back(std::move(d));
    }
    return list;
}

} // namespace story
