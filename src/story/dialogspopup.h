// The dialog pop-up: plays the story's scenes over the level screen and the
// map. It decides which script is due, records it in the profile the moment
// it starts (so a skipped scene counts as seen), draws the two characters and
// their speech balloons, and lets the player skip.
#pragma once

#include <memory>
#include <vector>

#include "app/platform/image.h"
#include "app/screen.h"
#include "gui/widgets.h"
#include "story/characters.h"
#include "story/dialog.h"

namespace story {

class TDialogsPopUp : public app::TPopUp {
public:
    TDialog* CurrDialog = nullptr;
    PChar LeftChar, RightChar;
    PTalk LeftTalk, RightTalk;
    float CurrY = 0;
    float YPer = 0, dYPer = 0;
    gui::PUILightButton Button;

    platform::ImagePtr Ornament, Cloud;
    std::vector<PDialog> Catalogue;

    bool ShowingCharAtleft() const { return CurrDialog && CurrDialog->isShowingCharAtLeft(); }
    bool ShowingCharAtRight() const { return CurrDialog && CurrDialog->isShowingCharAtRight(); }

    // ---- CHECKS ----
    // Each starts the first script of the catalogue that the profile has not
    // seen and whose condition holds; nothing while dialogs are off or a
    // script runs. The level-begin check reads the profile's level and stage.
    void CheckDialogs_Level_Begin();
    bool isDialogAfterBuild(int id) const;
    // The chapter-start check reads the map's chapter (Etap + 1).
    void CheckDialogs_Chapter_Start();
    void CheckDialogs_Build(int id);
    void CheckDialogs_DialogShow();
    void CheckDialogs_MapEnter();

    void StartDialog(TDialog& dialog);
    void Char_StartTalk(int side, int ms);
    void Char_StopTalk(int side);
    void HideSounds();

    // Loads the catalogue again from the dialog data files (tests, set-up).
    void LoadCatalogue();

    void OnSetup() override;
    void OnDraw() override;
    void OnUpdate() override;
    void OnShow() override;
    void OnHide() override;
    void Interface() override;

private:
    // The first unseen script with that condition whose data match.
    TDialog* FindDue(int condition, int data0, bool useData1, int data1) const;
    bool ChecksOff() const;
};

// The program's dialog pop-up (set when it is made); none in tests without one.
TDialogsPopUp* DialogsPopUp();
void SetDialogsPopUp(TDialogsPopUp* popUp);

// Fills the map's and the level screen's dialog hooks.
void InstallDialogs();

} // namespace story
