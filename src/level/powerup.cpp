/*
 * Drives one power-up widget of the level screen. It reads its charge, need and lock from the
 * linked TMainGame and, each frame, eases its fill, hover strength and light-up progress toward
 * their targets. It draws one of three looks: the disabled picture with a rising fill, the normal
 * picture with a hover overlay, or a flash. Activate starts a light-up from ActivePer 0 toward 1,
 * while ActivateBack sets both to 1 so no animation runs. UpdateUI turns a press into
 * game->UsePowerUp only after a light-up has been started and only in MODE_NORMAL. CreatePowerUp
 * loads the three pictures, attaches the widget to its parent and builds the badge and icon
 * children.
 */
#include "level/powerup.h"

#include <algorithm>

#include "app/platform/draw.h"
#include "gui/mouse.h"
#include "level/maingame.h"

namespace level {

namespace {

// Moves v toward target by step without overshooting; e.g. v 0.98, target 1 and step 0.05 give 1,
// not 1.03.
void Approach(float& v, float target, float step)
{
    if (v < target)
        v = std::min(target, v + step);
    else if (v > target)
        v = std::max(target, v - step);
}

// Without a game the animations advance at the nominal rate of one step per call.
float FrameFactor(const TMainGame* game) { return game ? game->FF() : 1.0f; }

} // namespace

// ---- GETTING ----

bool TPowerUpObj::isOverAlways() const
{
    return gui::Mouse().inRect(x, y, static_cast<float>(w), static_cast<float>(h));
}

// Full once the charge reaches the need; with no game it counts as not full.
bool TPowerUpObj::isFull() const { return game && game->PowerUpCharge[static_cast<size_t>(Id)] >= game->PowerUpNeed(Id); }

// The point where rays are centred and flying chips aim, truncated to int.
int TPowerUpObj::GetPwrX() const { return static_cast<int>(x + kPointX); }

int TPowerUpObj::GetPwrY() const { return static_cast<int>(y + kPointY); }

bool TPowerUpObj::isAvailable() const { return game && game->isPowerUpAvailable(Id); }

// ---- SETTING ----

void TPowerUpObj::Prepare()
{
    if (!game)
        return;
    // Snaps the fill to charge / need clamped to 0..1, e.g. 3 of 12 gives 0.25, where UpdateUI
    // would ease toward it instead.
    CurrP = std::clamp(static_cast<float>(game->PowerUpCharge[static_cast<size_t>(Id)]) /
                           static_cast<float>(game->PowerUpNeed(Id)),
                       0.0f, 1.0f);
}

void TPowerUpObj::Activate()
{
    gui::TUIObject::Activate();
    isActivated = 1;
    Rot = 0;
    ActivePer = 0;
    // Progress 0 with target 1 keeps isLightingUp true until UpdateActivation brings ActivePer to
    // 1, about 100 nominal frames at 0.01 per frame.
    dActivePer = 1;
}

void TPowerUpObj::ActivateBack()
{
    gui::TUIObject::Activate();
    isActivated = 1;
    Rot = 0;
    // Progress and target are both 1, so isLightingUp is false and no rays or flash are drawn.
    ActivePer = dActivePer = 1;
}

void TPowerUpObj::Deactivate()
{
    gui::TUIObject::Deactivate();
    // dActivePer is left as it is; with isActivated 0, OnDrawOutside shows the disabled picture
    // and UpdateUI resumes the fill.
    isActivated = 0;
}

void TPowerUpObj::SetMyChip(match3::PM3ChipData kind)
{
    Chip = std::move(kind);
    if (!ResIcon || !pictures)
        return;
    // Only kinds 1 to 16 have a picture in the chip array; any other id, or no chip, clears the
    // icon.
    const int id = Chip ? Chip->id : 0;
    ResIcon->SetImage(id >= 1 && id <= 16 ? pictures->chip[static_cast<size_t>(id)] : platform::ImagePtr());
}

// ---- UPDATING ----

void TPowerUpObj::UpdateActivation() { Approach(ActivePer, dActivePer, 0.01f * FrameFactor(game)); }

void TPowerUpObj::UpdateUI()
{
    const float ff = FrameFactor(game);
    Approach(OverA, dOverA, 0.05f * ff);
    // The hover target is reset every frame and set back to 1 below only while the pointer is over
    // or holding, so leaving fades OverA out at 0.05 per frame.
    dOverA = 0;
    UpdateActivation();
    if (isLightingUp())
        Rot += 5 * ff;
    if (!isActivated && isAvailable() && game) {
        // The fill catches up with the charge gradually.
        const float t = std::clamp(static_cast<float>(game->PowerUpCharge[static_cast<size_t>(Id)]) /
                                       static_cast<float>(game->PowerUpNeed(Id)),
                                   0.0f, 1.0f);
        // Only a charging, unlocked power-up's fill moves, at 0.002 per frame, so going from empty
        // to full takes about 500 nominal frames.
        Approach(CurrP, t, 0.002f * ff);
    }
    // While no light-up has ever been started the target is 0, so hover is cleared and clicks are
    // ignored.
    if (dActivePer == 0) {
        OverA = 0;
        return;
    }
    // Hover and clicks count only in the normal mode.
    if (!game || game->Mode != MODE_NORMAL)
        return;
    if (isOver || isHolded)
        dOverA = 1;
    if (isPressed) {
        // The pressed flag is consumed so that one click uses the power-up once.
        isPressed = 0;
        game->UsePowerUp(Id);
    }
}

// ---- DRAWING ----

void TPowerUpObj::OnDraw()
{
    if (!isLightingUp() || !pictures || !pictures->light)
        return;
    // Rays fade in over the first 20% of the light-up, hold at kRayAlpha, then fade out over the
    // last 20%; e.g. ActivePer 0.9 gives (1 - 0.5) * 0.2 = 0.1.
    float a = kRayAlpha;
    if (ActivePer <= 0.2f)
        a = ActivePer / 0.2f * kRayAlpha;
    else if (ActivePer >= 0.8f)
        a = (1 - (ActivePer - 0.8f) / 0.2f) * kRayAlpha;
    platform::SetBlend(platform::kBlendAdditive);
    platform::SetColor(255, 255, 255);
    platform::SetScale(1, 1);
    platform::SetAlpha(a);
    // Four copies of the rays turn at different speeds and directions; e.g. Rot 100 gives 100,
    // -50, 75 and -25 degrees.
    for (const float k : {1.0f, -0.5f, 0.75f, -0.25f}) {
        platform::SetRotation(Rot * k);
        platform::DrawImage(pictures->light, x + kPointX, y + kPointY);
    }
    platform::ResetDrawState();
}

void TPowerUpObj::DrawCollectingPer()
{
    const auto& img = Image[0];
    if (!img || CurrP <= 0)
        return;
    const float iw = static_cast<float>(img->Width()), ih = static_cast<float>(img->Height());
    // Draws only the bottom CurrP share of the normal picture; e.g. height 100 and CurrP 0.3 draw
    // source rows 70..100 at y + 70, so it fills from the bottom up.
    const float part = ih * CurrP;
    platform::DrawImageRect(img, x, y + ih - part, iw, part, 0, ih - part, iw, part, 0, 0);
}

void TPowerUpObj::OnDrawOutside()
{
    platform::ResetDrawState();
    platform::SetBlend(platform::kBlendAlpha);
    const bool available = isAvailable();
    if (!isActivated) {
        platform::DrawImage(Image[2], x, y);
        if (available)
            DrawCollectingPer();
    } else if (OverA != 0) {
        platform::DrawImage(Image[0], x, y);
        platform::SetAlpha(OverA);
        platform::DrawImage(Image[1], x, y);
    } else {
        platform::DrawImage(Image[0], x, y);
        if (isLightingUp()) {
            // A flash of the lit picture that rises and falls.
            const float a = ActivePer < 0.65f ? ActivePer / 0.65f * 0.3f : (1 - (ActivePer - 0.65f) / 0.35f) * 0.3f;
            platform::SetBlend(platform::kBlendAdditive);
            platform::SetAlpha(a);
            platform::DrawImage(Image[0], x, y);
            platform::SetBlend(platform::kBlendAlpha);
        }
    }
    platform::SetAlpha(1);
    if (ResBack)
        ResBack->OnDrawOutside();
    if (ResIcon)
        ResIcon->OnDrawOutside();
    // The lock is centred on the disabled picture, using integer halves of its size.
    if (!available && pictures && pictures->lock && Image[2])
        platform::DrawImage(pictures->lock, x + static_cast<float>(Image[2]->Width() / 2),
                            y + static_cast<float>(Image[2]->Height() / 2));
    platform::ResetDrawState();
}

PPowerUpObj CreatePowerUp(int i, const std::string& basePath, float x, float y, app::TAppObj* parent,
                          TMainGame* game, const TPowerUpPictures* pictures)
{
    auto p = std::make_shared<TPowerUpObj>();
    p->Id = i;
    p->game = game;
    p->pictures = pictures;
    p->Image[0] = platform::LoadImage(basePath + "-Normal.png");
    p->Image[1] = platform::LoadImage(basePath + "-Over.png");
    p->Image[2] = platform::LoadImage(basePath + "-Disabled.png");
    // Handles at the top-left corner, so every picture is drawn from (x, y).
    for (auto& img : p->Image)
        platform::SetImageHandle(img, 0, 0);
    p->isAvailableForClicking = 1;
    if (parent)
        parent->AddObject(p, 1);
    p->SetXY(x, y);
    // The hit box takes the hover picture's size.
    p->w = platform::ImageWidth(p->Image[1]);
    p->h = p->Image[1] ? p->Image[1]->Height() : 0;
    p->Init();
    // The badge sits at (90, 75) inside the widget and the icon at the badge's origin; both are
    // drawn in OnDrawOutside. The icon shows kind 1 until SetMyChip replaces it.
    p->ResBack = gui::CreateUIImage(pictures ? pictures->badge : platform::ImagePtr(), 90, 75, p.get());
    p->ResBack->isToBeDrawAtOutside = 1;
    p->ResIcon = gui::CreateUIImage(pictures ? pictures->chip[1] : platform::ImagePtr(), 0, 0, p->ResBack.get());
    p->ResIcon->isToBeDrawAtOutside = 1;
    return p;
}

} // namespace level
