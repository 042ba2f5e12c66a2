/*
 * Plays the background presentation pop-up. OnShow resets the fade and has the level screen
 * prepare the profile's current background set, OnUpdate eases ShowPer toward dShowPer, and OnDraw
 * draws that background at alpha ShowPer. The first time the fade reaches 1, the dialogs for the
 * background and for ObjectId are checked. Once no dialog is shown the fade runs back to 0, the
 * pop-up hides, and any chapter-start dialog the map asked for is checked.
 */
#include "story/dialogshow.h"

#include <algorithm>

#include "app/control.h"
#include "app/platform/draw.h"
#include "citymap/backgrounds.h"
#include "citymap/mapscreen.h"
#include "fx/timing.h"
#include "level/maingame.h"
#include "progress/profile.h"
#include "story/dialogspopup.h"

namespace story {

void TDialogShow::OnShow()
{
    WasShowed = 0;
    ShowPer = 0;
    // A target of 1 makes OnUpdate fade in from 0, and WasShowed 0 lets the dialog checks run once
    // for this showing.
    dShowPer = 1;
    // The level screen's own background object: the level finds it ready.
    if (level::TMainGame* g = level::MainGameScreen(); g && progress::CurrProfile())
        g->PrepareBackgroundSet(progress::CurrProfile()->CurrBG);
}

void TDialogShow::OnDraw()
{
    level::TMainGame* g = level::MainGameScreen();
    if (!g || !g->Background)
        return;
    platform::ResetDrawState();
    platform::SetAlpha(ShowPer);
    g->Background->Draw(fx::FrameFactor());
    platform::ResetDrawState();
}

void TDialogShow::OnUpdate()
{
    const float step = 0.05f * fx::FrameFactor();
    // At a frame factor of 1 the step is 0.05, so a full fade takes 20 frames; min and max stop it
    // exactly on the target.
    ShowPer = ShowPer < dShowPer ? std::min(dShowPer, ShowPer + step) : std::max(dShowPer, ShowPer - step);
    TDialogsPopUp* dialogs = DialogsPopUp();
    if (ShowPer >= 1 && !WasShowed) {
        if (dialogs) {
            dialogs->CheckDialogs_DialogShow();
            dialogs->CheckDialogs_Build(ObjectId);
        }
        // Cleared after use, so a later showing checks only the id it is given.
        ObjectId = 0;
        WasShowed = 1;
    }
    // The dialog shows over this pop-up; once it has gone, the background fades.
    if (WasShowed && dShowPer == 1 && !(dialogs && dialogs->IsShown()))
        dShowPer = 0;
    if (WasShowed && ShowPer <= 0) {
        Hide();
        auto* map = dynamic_cast<citymap::TMapScreen*>(app::Control::GetScreenByName("MapScreen").get());
        if (map && map->CheckNextChapterDialog) {
            map->CheckNextChapterDialog = 0;
            if (dialogs)
                dialogs->CheckDialogs_Chapter_Start();
        }
    }
}

} // namespace story
