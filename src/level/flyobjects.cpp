/*
 * Runs the flights over the level. Each frame TFlyList::Update walks a copy of its items and calls
 * TFlyObject::Update on each, which waits until StartTime, then refreshes the kind's alpha, scale
 * and rotation, advances Per by FlightStep, moves along the eased Bezier path, runs the kind's own
 * step and checks for arrival. Arrival sets `gone`, and the list drops such objects after the
 * walk. Kinds change the flight by overriding these hooks. Objects that carry a cell or chip mark
 * it with a back-pointer, which Release or arrival clears.
 */
#include "level/flyobjects.h"

#include <algorithm>
#include <cmath>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "match3/m3level.h"

namespace level {

namespace {

constexpr float kPi = 3.14159265358979f;

float SinD(float deg) { return std::sin(deg * kPi / 180.0f); }
float CosD(float deg) { return std::cos(deg * kPi / 180.0f); }

// Alpha 1 until 80 % of the way, then fading out.
float FadeAtEnd(float per) { return per < 0.8f ? 1.0f : std::max(0.0f, 1.0f - (per - 0.8f) / 0.2f); }

// Sets every piece of draw state the pictures use, so nothing left over from earlier drawing leaks
// in; TFlyObject::Draw resets it afterwards.
void DrawState(float alpha, float rot, float scale, int blend = platform::kBlendAlpha)
{
    platform::SetBlend(blend);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(alpha);
    platform::SetRotation(rot);
    platform::SetScale(scale, scale);
}

// A picture upright at (x, y).
void DrawPicture(const platform::ImagePtr& img, float x, float y, float alpha, float scale)
{
    // A missing picture draws nothing.
    if (!img)
        return;
    DrawState(alpha, 0, scale);
    platform::DrawImage(img, x, y);
}

// The trail behind a flight: one burst every `ms` milliseconds.
void Trail(const std::function<void(float, float)>& burst, int64_t& next, int64_t now, int ms, float x, float y)
{
    // Example with ms 25: next 1000 and now 1000 bursts and sets next to 1025, so now 1010 does
    // nothing. The next time is counted from now, not from the old next, so a late frame gives one
    // burst, not a catch-up run. The timer advances even when no burst callback is set.
    if (now < next)
        return;
    next = now + ms;
    if (burst)
        burst(x, y);
}

} // namespace

// At p 0.5, EaseOut gives sin 45° ≈ 0.707 (past half way) and EaseIn gives ≈ 0.293.
float EaseOut(float p) { return SinD(90.0f * p); }
float EaseIn(float p) { return 1.0f - SinD(90.0f * (1.0f - p)); }

// t 0 gives a and t 1 gives b; at t 0.5 the result is 0.25 a + 0.5 control + 0.25 b.
float QuadBezier(float a, float control, float b, float t)
{
    const float u = 1 - t;
    return u * u * a + 2 * u * t * control + t * t * b;
}

float CubicBezier(float a, float c1, float c2, float b, float t)
{
    const float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * b;
}

// Example: ms 1000 at ff 1 gives 1000 / 60000 = 1/60, about 60 frames; ff 2 halves that. ms 0 or
// less returns 1, so the flight ends on its first frame.
float FlightStep(int ms, float ff)
{
    if (ms <= 0)
        return 1.0f;
    // A 60th of a second is one frame at frame factor 1.
    return ff * 1000.0f / (static_cast<float>(ms) * 60.0f);
}

// ---- TFlyObject ----

void TFlyObject::SetTrack(float sx, float sy, float ex, float ey, float c1x, float c1y, float c2x, float c2y)
{
    x1 = sx;
    y1 = sy;
    x2 = ex;
    y2 = ey;
    mx1 = c1x;
    my1 = c1y;
    mx2 = c2x;
    my2 = c2y;
    // Either coordinate equal to the sentinel keeps the path quadratic.
    isDouble = (c2x == kNoControlPoint || c2y == kNoControlPoint) ? 0 : 1;
    x = sx;
    y = sy;
}

void TFlyObject::SetPosition(float px, float py)
{
    x = px;
    y = py;
}

bool TFlyObject::Update(int64_t now, float ff)
{
    // Stored even when gone or waiting, so Draw's start check and the hooks see this frame's time.
    now_ = now;
    ff_ = ff;
    if (gone)
        return false;
    // Before its start time the object stays put with Per 0 and counts as alive.
    if (now < StartTime)
        return true;
    // UpdateObject runs before UpdatePer, so alpha, scale and rotation follow the previous frame's
    // progress.
    UpdateObject();
    UpdatePer();
    UpdatePosition();
    OnUpdate();
    if (OncheckDestroy())
        Destroy();
    return !gone;
}

// Clamped at 1, so a large frame factor cannot overshoot the end point.
void TFlyObject::UpdatePer() { Per = std::min(1.0f, Per + FlightStep(FlyTime, ff_)); }

void TFlyObject::UpdatePosition()
{
    // Reversed easing wins over isSin; with both 0 the progress is used linearly.
    const float t = isReversedSin ? EaseIn(Per) : isSin ? EaseOut(Per) : Per;
    if (isDouble) {
        x = CubicBezier(x1, mx1, mx2, x2, t);
        y = CubicBezier(y1, my1, my2, y2, t);
    } else {
        x = QuadBezier(x1, mx1, x2, t);
        y = QuadBezier(y1, my1, y2, t);
    }
}

bool TFlyObject::OncheckDestroy()
{
    // The frame that brings Per to 1 only sets WasEnd, so the object is shown at its end point at
    // least once. A kept object reaches the return on every later frame, but Destroy ignores it,
    // so it stays in the list.
    if (Per < 1)
        return false;
    // The first frame at the end shows the object there; the next one ends it.
    if (!WasEnd) {
        WasEnd = 1;
        return false;
    }
    return true;
}

void TFlyObject::Destroy()
{
    // gone is set before OnDestroy and the callback, so a callback reaching Destroy again does
    // nothing.
    if (DontDestroy || gone)
        return;
    gone = true;
    OnDestroy();
    if (AtEndFunc) {
        // The callback is moved out and cleared first, so it runs once even if it sets a new one.
        auto fn = std::move(AtEndFunc);
        AtEndFunc = nullptr;
        fn();
    }
}

void TFlyObject::Draw()
{
    // Uses the time of the last Update; an object never updated has now_ 0.
    if (gone || now_ < StartTime)
        return;
    OnDrawFirst();
    OnDraw();
    platform::ResetDrawState();
}

// ---- TAdvFlyObject ----

void TAdvFlyObject::SetProperties(float startA, float endA, float startRot, float endRot, float startS, float endS)
{
    StartA = startA;
    EndA = endA;
    StartRot = startRot;
    EndRot = endRot;
    StartS = startS;
    EndS = endS;
    // Current values start at the start values, so the object draws right before its first update.
    CurrA = startA;
    CurrRot = startRot;
    CurrS = startS;
}

void TAdvFlyObject::UpdateObject()
{
    // All three tracks share one EaseOut curve of the progress.
    const float s = EaseOut(Per);
    CurrA = StartA + (EndA - StartA) * s;
    CurrS = StartS + (EndS - StartS) * s;
    CurrRot = StartRot + (EndRot - StartRot) * s;
}

// ---- TM3FlyingTile ----

TM3FlyingTile::TM3FlyingTile(match3::TM3Tile* tile) : t(tile)
{
    // The back-pointer marks the cell as flying.
    if (t)
        t->myM3FlyingTile = this;
}

void TM3FlyingTile::OnDraw()
{
    // Nothing is drawn without the cell's first layer.
    if (!t || !t->td[0])
        return;
    DrawState(CurrA, CurrRot, CurrS);
    t->td[0]->Draw(x, y);
    if (t->td[1])
        t->td[1]->Draw(x, y);
    // A chip on a reshuffle flight is skipped here because that flight draws it.
    if (t->chip && t->chip->cd && !t->chip->myFlyOut)
        t->chip->cd->Draw(x, y, 0);
    t->drawObstaclesAt(x, y);
}

void TM3FlyingTile::OnDestroy()
{
    // Plays the landing sound if a player is set, then lets go of the cell.
    if (playSound)
        playSound(19, 0.25f);
    Release();
}

void TM3FlyingTile::Release()
{
    // Clears the mark only if it is still this flight's, so a newer flight on the same cell keeps
    // it.
    if (t && t->myM3FlyingTile == this)
        t->myM3FlyingTile = nullptr;
    t = nullptr;
}

// ---- TFlyCollectChip ----

void TFlyCollectChip::OnUpdate()
{
    // One full turn, eased; fading at Per 0.9 gives 1 - 0.1 / 0.2 = 0.5.
    Rotation = 360.0f * EaseOut(Per);
    Alpha = FadeAtEnd(Per);
}

void TFlyCollectChip::OnDraw()
{
    if (!Chip)
        return;
    DrawState(Alpha, Rotation, 1);
    Chip->Draw(x, y, 0);
}

// ---- TFlyingCash ----

void TFlyingCash::UpdatePosition()
{
    // For the first fifth x stays fixed while y rises 24 px to the start: at Per 0.1, u 0.5 gives
    // y1 + 12. The other four fifths are mapped back onto 0..1 for the path.
    if (Per <= 0.2f) {
        // It rises into place first, then speeds off to the counter.
        const float u = Per / 0.2f;
        x = x1;
        y = y1 + 24.0f * (1 - u);
        return;
    }
    const float t = EaseIn((Per - 0.2f) / 0.8f);
    x = CubicBezier(x1, mx1, mx2, x2, t);
    y = CubicBezier(y1, my1, my2, y2, t);
}

void TFlyingCash::UpdateObject()
{
    if (Per <= 0.2f) {
        const float u = Per / 0.2f;
        // Fades in during the rise while the scale swells to 1.25 at u 0.5 and shrinks back to 1.
        CurrA = u;
        CurrS = 1 + 0.25f * SinD(180.0f * u);
    } else {
        CurrS = 1;
        CurrA = FadeAtEnd(Per);
    }
    CurrRot = 0;
}

void TFlyingCash::OnUpdate() { Trail(trail, PartTime, now_, 25, x, y); }

void TFlyingCash::OnDraw() { DrawPicture(image, x, y, CurrA, CurrS); }

// ---- TFlyOutAndFlyInChip ----

void TFlyOutAndFlyInChip::UpdatePosition()
{
    // Keeps radius Dist from the centre and turns one full circle in direction DIr, so the chip
    // ends where it started.
    const float a = Angle + DIr * 360.0f * EaseOut(Per);
    x = cx + Dist * CosD(a);
    y = cy + Dist * SinD(a);
}

void TFlyOutAndFlyInChip::OnDraw()
{
    // Cross-fade: the old kind fades out as the new kind fades in; SetAlpha leaves the rest of the
    // state as DrawState set it.
    DrawState(1 - Per, 0, 1);
    if (CurrCD)
        CurrCD->Draw(x, y, 0);
    platform::SetAlpha(Per);
    if (NextCD)
        NextCD->Draw(x, y, 0);
}

void TFlyOutAndFlyInChip::OnDestroy() { Release(); }

void TFlyOutAndFlyInChip::Release()
{
    // The chip lands with its new kind, whether it flew all the way or the
    // flight was cut short.
    if (ChipObj) {
        // Changes the chip only if it does not already have the new kind.
        if (NextCD && ChipObj->cd != NextCD)
            ChipObj->ChangeInto_NOW(NextCD);
        if (ChipObj->myFlyOut == this)
            ChipObj->myFlyOut = nullptr;
    }
    ChipObj.reset();
}

// ---- TFlyModeReverser ----

void TFlyModeReverser::UpdateObject()
{
    CurrA = FadeAtEnd(Per);
    CurrS = 1;
    CurrRot = 0;
}

void TFlyModeReverser::OnDraw() { DrawPicture(img, x, y, CurrA, 1); }

// ---- TFlyBomb ----

void TFlyBomb::OnUpdate() { Trail(trail, PartTime, now_, 50, x, y); }

void TFlyBomb::OnDraw() { DrawPicture(image, x, y, 1, 1); }

// ---- TFlyList ----

void TFlyList::Update(int64_t now, float ff)
{
    // Arrivals may add objects (or empty the list); walk a copy.
    walk.assign(items.begin(), items.end());
    for (const auto& f : walk)
        f->Update(now, ff);
    walk.clear();
    // Destroyed objects leave only after the walk, so the walk never sees the vector shift.
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto& f) { return f->gone; }), items.end());
}

void TFlyList::Draw(bool overPanels) const
{
    for (const auto& f : items)
        if (f->OverPanels() == overPanels)
            f->Draw();
}

void TFlyList::Clear()
{
    // The items are moved out and the list cleared before any Release runs, so code reached from
    // Release finds the list empty.
    const auto walk = std::move(items);
    items.clear();
    for (const auto& f : walk)
        f->Release();
}

size_t TFlyList::KeptCount() const
{
    // Counts objects that reached their end and are held there.
    return static_cast<size_t>(std::count_if(items.begin(), items.end(), [](const auto& f) { return f->isKept(); }));
}

// ---- Making them ----

std::shared_ptr<TM3FlyingTile> AddFlyingTile(TFlyList& list, match3::TM3Tile* t, float sx, float sy, float ex,
                                             float ey, float c1x, float c1y, float c2x, float c2y, int64_t now,
                                             int delay, int ms, float startA, float endA, float startRot,
                                             float endRot, float startS, float endS)
{
    // The constructor marks the cell as flying.
    auto f = std::make_shared<TM3FlyingTile>(t);
    f->SetTrack(sx, sy, ex, ey, c1x, c1y, c2x, c2y);
    f->SetLifeTime(ms);
    f->SetProperties(startA, endA, startRot, endRot, startS, endS);
    f->StartTime = now + delay;
    list.Add(f);
    return f;
}

std::shared_ptr<TFlyCollectChip> AddCollectChip(TFlyList& list, match3::PM3ChipData kind, int target, float x,
                                                float y, float tx, float ty, int64_t now, platform::Random& rnd)
{
    auto f = std::make_shared<TFlyCollectChip>();
    f->Chip = std::move(kind);
    f->Target = target;
    // The control point lies a random -10 % to 25 % of the way to the target, plus up to 150 px of
    // jitter on each axis, so chips take different bends.
    const float cx = x + (tx - x) * rnd.Float(-0.1f, 0.25f) + static_cast<float>(rnd.Int(-150, 150));
    const float cy = y + (ty - y) * rnd.Float(-0.1f, 0.25f) + static_cast<float>(rnd.Int(-150, 150));
    f->SetTrack(x, y, tx, ty, cx, cy);
    f->SetLifeTime(rnd.Int(1000, 1500));
    f->StartTime = now;
    list.Add(f);
    return f;
}

std::shared_ptr<TFlyingCash> AddFlyingCash(TFlyList& list, float x, float y, float cx, float cy, int64_t now,
                                           platform::Random& rnd, platform::ImagePtr image)
{
    auto f = std::make_shared<TFlyingCash>();
    // The first control point sits 10–25 % of the way down toward the counter and the second 70–90
    // %, each shifted up to 200 px sideways.
    const float c1x = x + static_cast<float>(rnd.Int(-200, 200));
    const float c1y = y + (cy - y) * rnd.Float(0.1f, 0.25f);
    const float c2x = x + static_cast<float>(rnd.Int(-200, 200));
    const float c2y = y + (cy - y) * rnd.Float(0.7f, 0.9f);
    f->SetTrack(x, y, cx, cy, c1x, c1y, c2x, c2y);
    f->SetLifeTime(1500);
    f->SetProperties(0, 1, 0, 0, 1, 1);
    // Matches the position at Per 0 (start plus 24 px), so the coin is at the bottom of its rise
    // before its first update. A PartTime of now makes the first trail burst on the first update.
    f->y = y + 24;
    f->StartTime = now;
    f->PartTime = now;
    f->image = std::move(image);
    list.Add(f);
    return f;
}

std::shared_ptr<TFlyOutAndFlyInChip> AddFlyOutAndIn(TFlyList& list, match3::PM3Chip chip,
                                                    match3::PM3ChipData newKind, float x, float y, float cx,
                                                    float cy, int64_t now, int delay, int ms,
                                                    platform::Random& rnd)
{
    auto f = std::make_shared<TFlyOutAndFlyInChip>();
    f->cx = cx;
    f->cy = cy;
    // Radius and start angle of the chip around the centre. The path is a single point because
    // UpdatePosition ignores it.
    f->Dist = std::hypot(x - cx, y - cy);
    f->Angle = std::atan2(y - cy, x - cx) * 180.0f / kPi;
    f->DIr = rnd.Int(0, 1) ? 1.0f : -1.0f;
    f->SetTrack(x, y, x, y, x, y);
    f->SetLifeTime(ms);
    f->StartTime = now + delay;
    f->CurrCD = chip ? chip->cd : nullptr;
    f->NextCD = std::move(newKind);
    // Marks the chip as on a reshuffle flight; Release clears the mark and applies the new kind.
    if (chip)
        chip->myFlyOut = f.get();
    f->ChipObj = std::move(chip);
    list.Add(f);
    return f;
}

std::shared_ptr<TFlyModeReverser> AddModeReverser(TFlyList& list, platform::ImagePtr img, float x1, float y1,
                                                  float x2, float y2, int pwrId, int ms, int64_t now,
                                                  platform::Random& rnd)
{
    auto f = std::make_shared<TFlyModeReverser>();
    f->img = std::move(img);
    f->PwrId = pwrId;
    // The control point lies 10–25 % beyond the power-up, so the cursor overshoots and curves back
    // onto it.
    const float cx = x1 + (x2 - x1) * rnd.Float(1.1f, 1.25f);
    const float cy = y1 + (y2 - y1) * rnd.Float(1.1f, 1.25f);
    f->SetTrack(x1, y1, x2, y2, cx, cy);
    f->SetLifeTime(ms);
    f->StartTime = now;
    list.Add(f);
    return f;
}

std::shared_ptr<TFlyBomb> AddShieldBomb(TFlyList& list, match3::TM3Tile* t, float x, float y, int64_t now,
                                        int delay, int ms, platform::ImagePtr image)
{
    auto f = std::make_shared<TFlyBomb>();
    f->t = t;
    float tx = x, ty = y;
    // Aims at the cell's draw position; without a cell the bomb comes back down where it started.
    if (t) {
        t->CountDrawPosition();
        tx = t->ActDrawX;
        ty = t->actDrawY;
    }
    // Up to the top of the screen above the start, then down onto the cell.
    f->SetTrack(x, y, tx, ty, x, 0);
    // EaseIn starts slowly and speeds up on the way down; the first trail burst comes at the start
    // time.
    f->isReversedSin = 1;
    f->SetLifeTime(ms);
    f->SetProperties(1, 1, 0, 0, 1, 1);
    f->StartTime = now + delay;
    f->PartTime = f->StartTime;
    f->image = std::move(image);
    list.Add(f);
    return f;
}

} // namespace level
