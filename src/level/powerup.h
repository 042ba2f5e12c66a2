// One power-up of the level screen's left panel. It is tied to one chip kind
// of the level; every destroyed chip of that kind flies to it and adds one to
// its charge, which the player's profile keeps from level to level. While
// charging it shows its disabled picture with the normal one filling up from
// the bottom; once full it lights up with rotating rays and a click hands its
// tool to the level screen. A power-up the profile has not unlocked shows a
// lock and collects nothing. A badge in its corner shows the kind it collects.
//
// The widget reads its charge, need and lock from the level screen it
// belongs to (a link up, not owning).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/platform/image.h"
#include "gui/widgets.h"
#include "match3/m3data.h"

namespace level {

class TMainGame;

// Pictures every power-up shares, loaded by the level screen.
struct TPowerUpPictures {
    platform::ImagePtr light;               // the rays, centred
    platform::ImagePtr badge;               // "PowerUpRes.png", centred
    platform::ImagePtr lock;                // centred
    std::array<platform::ImagePtr, 17> chip; // kind pictures 1..16, centred
};

class TPowerUpObj : public gui::TUIObject {
public:
    // Where rays are centred and flights aim, from the widget's corner.
    static constexpr int kPointX = 70, kPointY = 52;
    static constexpr float kRayAlpha = 0.2f;

    std::array<platform::ImagePtr, 3> Image; // 0 normal, 1 over, 2 disabled
    float OverA = 0, dOverA = 0;             // hover picture strength and target
    float ActivePer = 0, dActivePer = 0;     // light-up progress and target
    float Rot = 0;                           // ray rotation, degrees
    match3::PM3ChipData Chip;                // the kind it collects
    gui::PUIImage ResBack;                   // the badge
    gui::PUIImage ResIcon;                   // the kind's picture on the badge
    float CurrP = 0;                         // fill shown while charging

    TMainGame* game = nullptr;               // the level screen (not owning)
    const TPowerUpPictures* pictures = nullptr;

    // ---- GETTING ----
    // The pointer is over the widget, clickable or not.
    bool isOverAlways() const;
    bool isFull() const;
    int GetPwrX() const;
    int GetPwrY() const;
    bool isAvailable() const;
    bool isLightingUp() const { return ActivePer != dActivePer; }

    // ---- SETTING ----
    // The fill shows the charge at once.
    void Prepare();
    // Lit with the ray animation (a collected chip filled it).
    void Activate() override;
    // Lit at once (full at the start of a level, or a tool given back).
    void ActivateBack();
    void Deactivate() override;
    void SetMyChip(match3::PM3ChipData kind);

    // ---- UPDATING ----
    // Hover, the light-up, the ray turn and the fill; a click on a lit
    // power-up while no tool is in hand hands its tool over.
    void UpdateUI() override;
    void UpdateActivation();

    // ---- DRAWING ----
    // The rays while lighting up (in the panel's own drawing).
    void OnDraw() override;
    // The pictures, the badge and the lock (called by the level screen
    // over the board).
    void OnDrawOutside();
    void DrawCollectingPer();
};

using PPowerUpObj = std::shared_ptr<TPowerUpObj>;

// Power-up i under `parent` at (x, y), its pictures from basePath + "-Normal.png",
// "-Over.png" and "-Disabled.png".
PPowerUpObj CreatePowerUp(int i, const std::string& basePath, float x, float y, app::TAppObj* parent,
                          TMainGame* game, const TPowerUpPictures* pictures);

} // namespace level
