// The background presentation: after a purchase that brings a new set of level
// backgrounds, the new background fades in over the map, the dialogs tied to
// it and to the purchase play on top of it, and it fades out again.
#pragma once

#include "app/screen.h"

namespace story {

class TDialogShow : public app::TPopUp {
public:
    int ObjectId = 0;
    float ShowPer = 0, dShowPer = 0;
    int WasShowed = 0;

    void OnShow() override;
    void OnDraw() override;
    void OnUpdate() override;
};

} // namespace story
