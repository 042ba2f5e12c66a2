/*
 * Holds the single registered dialog pop-up, decides which catalogue script is due and plays it.
 * Each CheckDialogs_ method passes a condition kind and its data to FindDue, which returns the
 * first catalogue script that matches and is missing from the profile's DialogsShowed list.
 * StartDialog then shows the pop-up, resets the script and records it. OnUpdate eases YPer toward
 * dYPer, updates the characters and the script, and hides when the script ends or a skip fade
 * completes. InstallDialogs wires these checks into the map and level hooks.
 */
#include "story/dialogspopup.h"

#include <algorithm>

#include "app/control.h"
#include "app/paths.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "citymap/mapscreen.h"
#include "datafiles/dialogsource.h"
#include "fx/timing.h"
#include "level/maingame.h"
#include "progress/profile.h"
#include "progress/road.h"
#include "story/dialogshow.h"

namespace story {

namespace {

// A function-local static, so the pointer is null until a pop-up registers; it is returned by
// reference so SetDialogsPopUp can replace it.
TDialogsPopUp*& Current()
{
    static TDialogsPopUp* popUp = nullptr;
    return popUp;
}

// Looked up by name on each call; null when no screen has that name or it is not a TMapScreen.
citymap::TMapScreen* MapScreen()
{
    return dynamic_cast<citymap::TMapScreen*>(app::Control::GetScreenByName("MapScreen").get());
}

} // namespace

TDialogsPopUp* DialogsPopUp() { return Current(); }
void SetDialogsPopUp(TDialogsPopUp* popUp) { Current() = popUp; }

// ---- CHECKS ----

bool TDialogsPopUp::ChecksOff() const
{
    // The profile test also keeps FindDue from reading a null profile, since every caller checks
    // ChecksOff first.
    return app::Markers().noDialogs || CurrDialog != nullptr || !progress::CurrProfile();
}

TDialog* TDialogsPopUp::FindDue(int condition, int data0, bool useData1, int data1) const
{
    const auto& seen = progress::CurrProfile()->DialogsShowed;
    // Catalogue order is priority: of two unseen scripts with the same condition and data, the
    // earlier plays now and the later only on a later check.
    for (const PDialog& d : Catalogue) {
        if (d->ShowCondition != condition || d->ShowConditionData[0] != data0)
            continue;
        // Only the level-begin check compares the second datum; the others pass useData1 false.
        if (useData1 && d->ShowConditionData[1] != data1)
            continue;
        // A linear search of the seen list for each candidate, so the cost grows with catalogue
        // size times scripts seen.
        if (std::find(seen.begin(), seen.end(), d->id) != seen.end())
            continue;
        return d.get();
    }
    return nullptr;
}

void TDialogsPopUp::CheckDialogs_Level_Begin()
{
    if (ChecksOff())
        return;
    const progress::PProfile& p = progress::CurrProfile();
    // Example: level 3, stage 2 matches only a kLevelBegin script whose data are 3 and 2.
    if (TDialog* d = FindDue(kLevelBegin, p->CurrLevelId, true, p->CurrStageID))
        StartDialog(*d);
}

bool TDialogsPopUp::isDialogAfterBuild(int id) const
{
    // Only asks: unlike CheckDialogs_Build it starts nothing and records nothing.
    return !ChecksOff() && FindDue(kBuild, id, false, 0) != nullptr;
}

void TDialogsPopUp::CheckDialogs_Chapter_Start()
{
    if (ChecksOff())
        return;
    // CurrentMap is a callable that may be unset; an unset callable and a null map both end the
    // check.
    citymap::TMap* map = citymap::MapRoad().CurrentMap ? citymap::MapRoad().CurrentMap() : nullptr;
    if (!map)
        return;
    // Example: a map with Etap 0 looks for the kChapterStart script with datum 1.
    if (TDialog* d = FindDue(kChapterStart, map->Etap + 1, false, 0))
        StartDialog(*d);
}

void TDialogsPopUp::CheckDialogs_Build(int id)
{
    if (ChecksOff())
        return;
    if (TDialog* d = FindDue(kBuild, id, false, 0))
        StartDialog(*d);
}

void TDialogsPopUp::CheckDialogs_DialogShow()
{
    if (ChecksOff())
        return;
    // Keyed on the profile's CurrBG, the same background the presentation pop-up draws.
    if (TDialog* d = FindDue(kBackgroundShowed, progress::CurrProfile()->CurrBG, false, 0))
        StartDialog(*d);
}

void TDialogsPopUp::CheckDialogs_MapEnter()
{
    if (ChecksOff())
        return;
    // Map-enter scripts all use datum 0, so each call starts at most one of them, in catalogue
    // order.
    if (TDialog* d = FindDue(kMapEnter, 0, false, 0))
        StartDialog(*d);
}

void TDialogsPopUp::StartDialog(TDialog& dialog)
{
    // The map's ThereWillBeDialog flag is cleared now that a dialog is actually starting.
    if (citymap::TMapScreen* map = MapScreen())
        map->ThereWillBeDialog = 0;
    // Set before Show, so ChecksOff blocks every other check from this point until OnHide.
    CurrDialog = &dialog;
    // Shown first: showing empties the slots, which the first part may read.
    Show();
    dialog.Reset();
    // Seen from the moment it starts: a skipped or interrupted scene does not
    // come back.
    progress::CurrProfile()->DialogsShowed.push_back(dialog.id);
    // Saved at once, so the record survives even if the game ends during the scene.
    progress::SaveProfiles();
}

void TDialogsPopUp::Char_StartTalk(int side, int ms)
{
    // Side 0 is the left character and any other value the right; an empty slot is ignored.
    if (const PChar& c = side ? RightChar : LeftChar)
        c->StartLips(ms);
}

void TDialogsPopUp::Char_StopTalk(int side)
{
    if (const PChar& c = side ? RightChar : LeftChar)
        c->StopLips();
}

void TDialogsPopUp::HideSounds() { TTalk::StopPlay(); }

// ---- EVENTS ----

void TDialogsPopUp::LoadCatalogue()
{
    const datafiles::DialogFilePaths& files = datafiles::DialogFiles();
    // Replaces the whole catalogue; this pop-up is handed to the loader along with the data and
    // talk file paths.
    Catalogue = LoadDialogCatalogue(files.data, files.talk, this);
}

void TDialogsPopUp::OnSetup()
{
    // Registers itself first, so DialogsPopUp returns this pop-up from now on.
    SetDialogsPopUp(this);
    const std::string dir = app::GameDir();
    Ornament = platform::LoadImage(dir + "gfx/gui/ornament.png");
    LoadCatalogue();
    Cloud = platform::LoadImage(dir + "gfx/gui/dialogs/cloud.png");
    // The handle goes to the top centre of the cloud; skipped when the image failed to load.
    if (Cloud)
        Cloud->SetHandle(static_cast<float>(Cloud->Width()) / 2, 0);
    // The same button file and place as the story slideshow's skip button.
    Button = gui::CreateUILightButton(app::LocalDir() + "gfx/story/storyskipbutton.png", 1071, 710, this, 0.5f);
    TNewChapterPart::Setup();
}

void TDialogsPopUp::OnShow()
{
    // Each showing starts with YPer 0 and empty character and balloon slots; the script fills them
    // as it runs.
    CurrY = 0;
    YPer = dYPer = 0;
    LeftChar.reset();
    RightChar.reset();
    LeftTalk.reset();
    RightTalk.reset();
}

void TDialogsPopUp::OnHide()
{
    // Freeing CurrDialog lets ChecksOff pass again, so the next check can start a script.
    TTalk::StopPlay();
    CurrDialog = nullptr;
}

void TDialogsPopUp::OnUpdate()
{
    const float step = 0.05f * fx::FrameFactor();
    // dYPer becomes 1 only on a skip, so at frame factor 1 the skip fade takes 20 frames.
    YPer = YPer < dYPer ? std::min(dYPer, YPer + step) : std::max(dYPer, YPer - step);
    if (Button) {
        // A chapter title hides the skip button while it shows.
        float alpha = 1 - YPer;
        // The cast relies on IsChapterTitle meaning the part is a TNewChapterPart.
        if (CurrDialog && CurrDialog->CurrPart && CurrDialog->CurrPart->IsChapterTitle())
            alpha = std::min(alpha, 1 - static_cast<TNewChapterPart*>(CurrDialog->CurrPart)->Alpha);
        Button->Rgb.a = alpha;
    }
    if (LeftChar)
        LeftChar->Update();
    if (RightChar)
        RightChar->Update();
    // While the skip button reads pressed, the script is not updated this frame.
    const bool skipPressed = Button && Button->isPressed;
    // Update returning true means the script has finished, so the pop-up hides at once.
    if (!skipPressed && CurrDialog && CurrDialog->Update()) {
        Hide();
        return;
    }
    // After a skip, the pop-up hides once both the fade and its target have reached 1.
    if (YPer >= 1 && dYPer >= 1)
        Hide();
}

void TDialogsPopUp::Interface()
{
    const bool title = CurrDialog && CurrDialog->CurrPart && CurrDialog->CurrPart->IsChapterTitle();
    // A skip is ignored while a chapter title shows; otherwise it clears the press, sets the fade
    // target and stops the talk sounds.
    if (!title && Button && Button->isPressed) {
        Button->Clear();
        dYPer = 1;
        HideSounds();
    }
}

void TDialogsPopUp::OnDraw()
{
    // f falls from 1 to 0 as YPer rises and is passed as the last argument of every character and
    // balloon draw.
    const float f = 1 - YPer;
    // A character is not drawn here while the script shows one on that side; CurrY shifts all four
    // draws vertically.
    if (LeftChar && LeftChar->Character && !ShowingCharAtleft())
        LeftChar->Draw(static_cast<float>(LeftChar->Character->CharLeftX),
                       static_cast<float>(LeftChar->Character->CharY) + CurrY, 0, 1, f);
    if (RightChar && RightChar->Character && !ShowingCharAtRight())
        RightChar->Draw(static_cast<float>(RightChar->Character->CharRightX),
                        static_cast<float>(RightChar->Character->CharY) + CurrY, 1, 1, f);
    // Balloon positions come from the same side's character data, so a balloon is drawn only when
    // that character is set.
    if (LeftTalk && LeftChar && LeftChar->Character)
        LeftTalk->Draw(static_cast<float>(LeftChar->Character->TalkLeftX),
                       static_cast<float>(LeftChar->Character->TalkLeftY) + CurrY, 1, f);
    if (RightTalk && RightChar && RightChar->Character)
        RightTalk->Draw(static_cast<float>(RightChar->Character->TalkRightX),
                        static_cast<float>(RightChar->Character->TalkRightY) + CurrY, 1, f);
    // The script draws last, above the characters and balloons.
    if (CurrDialog)
        CurrDialog->Draw();
    platform::ResetDrawState();
}

// ---- HOOKS ----

void InstallDialogs()
{
    citymap::TMapRoad& road = citymap::MapRoad();
    // Each hook calls DialogsPopUp when it runs, so it reaches whichever pop-up is registered then
    // and does nothing before one exists.
    road.DialogDueAfterBuilding = [](int id) { return DialogsPopUp() && DialogsPopUp()->isDialogAfterBuild(id); };
    road.CheckMapEnterDialogs = [] {
        if (DialogsPopUp())
            DialogsPopUp()->CheckDialogs_MapEnter();
    };
    road.CheckChapterStartDialogs = [] {
        if (DialogsPopUp())
            DialogsPopUp()->CheckDialogs_Chapter_Start();
    };
    citymap::TMapEvents& events = citymap::MapEvents();
    // A background building hands its id to the DialogShow pop-up, which runs the build check
    // itself when its fade-in ends; without that pop-up the build check runs at once.
    events.BuildingShown = [](int id, bool background) {
        if (background) {
            if (auto show = std::dynamic_pointer_cast<TDialogShow>(app::Control::GetPopUpByName("DialogShow"))) {
                show->ObjectId = id;
                show->Show();
                return;
            }
        }
        if (DialogsPopUp())
            DialogsPopUp()->CheckDialogs_Build(id);
    };
    events.BuildingHidden = [](int id) {
        if (DialogsPopUp())
            DialogsPopUp()->CheckDialogs_Build(id);
    };
    // Installed only if the level screen exists at this call.
    if (level::TMainGame* g = level::MainGameScreen())
        g->OnPlayBegins = [] {
            if (DialogsPopUp())
                DialogsPopUp()->CheckDialogs_Level_Begin();
        };
}

} // namespace story
