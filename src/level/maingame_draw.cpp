// Drawing the level play screen: background, board, hint, lightning bolts,
// flying cells, board effects, captions, the time bar and the power-up
// cursors.
#include "level/maingame.h"

#include <cmath>

#include "app/platform/draw.h"
#include "citymap/backgrounds.h"
#include "gui/mouse.h"

namespace level {

namespace {

// The full time bar's height in pixels. The part shown is this height times TimeLineCurrPer.
constexpr int kTimeBarHeight = 304;

// Degree-based sine and cosine for the hammer's swing angles.
float SinD(float deg) { return std::sin(deg * 3.14159265f / 180.0f); }
float CosD(float deg) { return std::cos(deg * 3.14159265f / 180.0f); }

// The time bar's top edge (top pixels below the bar's origin): a warm glow
// and four small sparks along the bar's width.
void TimeBarSparkle(float width, float top, TParticlePackage* package)
{
    if (TParticle* glow = SpawnParticle(0, 12, static_cast<int>(width / 2), static_cast<int>(top),
                                        static_cast<int>(width / 2), static_cast<int>(top - 12), 0, 0, 0, 0, 255,
                                        220, 120, 255, 180, 60, 0, 0.6f, 0.4f, 0.7f, 0.4f, 0.7f, 0, 0,
                                        platform::kBlendAdditive, 0, 600, package, kRouteLine))
        glow->isAlphaBack = 1;
    // The four sparks sit at 15, 38, 61 and 84 % of the bar's width.
    for (int i = 0; i < 4; ++i)
        Spark(width * (0.15f + 0.23f * static_cast<float>(i)), top, package);
}

} // namespace

// ---- DRAWING ----

void TMainGame::AdvanceWithoutDrawing()
{
    // These are the same moving steps as OnDraw, with the draw flag false. The hint, bolts, board
    // effects and captions advance without a renderer, but the flying cells are not moved here.
    Game->UpdateDetached();
    // The hint is dropped as soon as its Update reports it finished.
    if (CurrHint && CurrHint->Update(Now(), FF(), gui::Mouse().leftPressed != 0))
        CurrHint.reset();
    if (Level) {
        Lightnings.Draw(Now(), FF(), false);
        BoardEffects().Draw(Now(), FF(), false);
    }
    Captions.UpdateAndDraw(Now(), FF(), false);
}

void TMainGame::OnDraw()
{
    // The background is drawn even when no level is loaded.
    if (Background) {
        platform::ResetDrawState();
        Background->Draw(FF());
    }
    if (!Level)
        return;
    Game->draw();
    if (CurrHint) {
        CurrHint->Draw(Now(), FF(), gui::Mouse().leftPressed != 0);
        if (CurrHint->Alpha <= 0 && CurrHint->Time == 0)
            CurrHint.reset();
    }
    // Order matters here: bolts, then the cells flying under the panels, then board effects, then
    // detached pieces, and last the particles under the panels.
    Lightnings.Draw(Now(), FF());
    FlyObjects.Draw(false);
    BoardEffects().Draw(Now(), FF());
    Game->DrawDetached();
    if (MainPackage)
        DrawParticles(MainPackage.get());
    platform::ResetDrawState();
}

void TMainGame::OnDrawEnd()
{
    // Power-ups draw their outside parts only after the fly-in and while the left panel is
    // enabled.
    if (State != STATE_BEGIN && LeftPanel && LeftPanel->isEnabled)
        for (const auto& p : PowerUp)
            if (p)
                p->OnDrawOutside();
    // This is the layer over the panels: flights marked for it, the coin sparkle, captions, the
    // OnDrawOver hook, and the cursor last so it stays on top.
    FlyObjects.Draw(true);
    if (SecondPackage)
        DrawParticles(SecondPackage.get());
    Captions.UpdateAndDraw(Now(), FF(), true);
    if (OnDrawOver) {
        platform::ResetDrawState();
        OnDrawOver();
    }
    DrawCursor();
    platform::ResetDrawState();
}

void TMainGame::DrawTimeLine()
{
    if (!TimeLine || !TimeBarImage || !isTimed())
        return;
    const auto& img = TimeBarImage;
    const float w = static_cast<float>(img->Width());
    // For example, with TimeLineCurrPer at 0.5, shown is 152 and top is 152. The lower 152 rows of
    // the image are drawn from source row 152, so the bar shrinks from its top.
    const float shown = std::round(static_cast<float>(kTimeBarHeight) * TimeLineCurrPer);
    if (shown <= 0)
        return;
    const float top = static_cast<float>(kTimeBarHeight) - shown;
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1);
    platform::SetBlend(platform::kBlendAlpha);
    platform::DrawImageRect(img, TimeLine->x, TimeLine->y + top, w, shown, 0, top, w, shown, 0, 0);
    if (!TimeLinePackage)
        return;
    // The bar's top edge sparkles: a glow and four small sparks every 50 to
    // 100 ms, in the package that moves with the bar.
    TimeLinePackage->Ax = TimeLine->x;
    TimeLinePackage->Ay = TimeLine->y;
    const int64_t now = Now();
    if (State == STATE_NORMAL && now >= TimeLinePart) {
        // The next sparkle comes from the clock, not the random stream, so it repeats under a
        // fixed clock. For example, now = 7000 gives 1000 % 51 = 31 and a next sparkle at 7081.
        TimeLinePart = now + 50 + (now / 7) % 51;
        TimeBarSparkle(w, top, TimeLinePackage.get());
    }
    DrawParticles(TimeLinePackage.get());
}

void TMainGame::DrawCursor()
{
    auto& mouse = gui::Mouse();
    platform::ResetDrawState();
    switch (Mode) {
    case MODE_HAMMER_STRIKE: {
        if (!HammerSlamTile || !Cursor[0])
            return;
        HammerSlamTile->CountDrawPosition();
        // HammerPer drives the swing. From 0 to 0.5 it rises to 64°, from 0.5 to 0.8 it falls back
        // to -32° (64 - 96), and from 0.8 to 1 it holds -32° while fading; at p = 0.9 the alpha is
        // 0.5.
        const float p = HammerPer;
        float rot = 0, alpha = 1;
        if (p <= 0.5f)
            rot = 64 * SinD(90 * p / 0.5f);
        else if (p <= 0.8f)
            rot = 64 - (1 - CosD(90 * (p - 0.5f) / 0.3f)) * 96;
        else {
            rot = -32;
            alpha = 1 - (p - 0.8f) / 0.2f;
        }
        platform::SetRotation(rot);
        platform::SetAlpha(alpha);
        platform::DrawImage(Cursor[0], HammerSlamTile->ActDrawX + CurAdX, HammerSlamTile->actDrawY + curAdY);
        break;
    }
    case MODE_HAMMER:
        if (Cursor[0])
            platform::DrawImage(Cursor[0], mouse.x + CurAdX, mouse.y + curAdY);
        break;
    case MODE_ROW:
        // The row tool's cursor is PistolImage, not Cursor[2]. The book uses Cursor[5].
        if (PistolImage)
            platform::DrawImage(PistolImage, mouse.x, mouse.y);
        break;
    case MODE_POTION:
        if (Cursor[1])
            platform::DrawImage(Cursor[1], mouse.x, mouse.y);
        break;
    case MODE_BOOK:
        if (Cursor[5])
            platform::DrawImage(Cursor[5], mouse.x, mouse.y);
        break;
    default:
        break;
    }
    platform::ResetDrawState();
}

} // namespace level
