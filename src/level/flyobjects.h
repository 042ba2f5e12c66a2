// Things that fly over the level: a picture moved along a quadratic or cubic
// Bezier path over a set time, with optional fading, turning and scaling, and
// an action on arrival.
//
//   TFlyObject          the path, the progress and the arrival
//   TAdvFlyObject       adds alpha, rotation and scale tracks
//   TM3FlyingTile       a whole cell (floor, chip, obstacles): fly-in and end animations
//   TFlyCollectChip     a destroyed chip's picture on its way to the power-up that collects it
//   TFlyingCash         one coin from a crumbled layer to the coin counter
//   TFlyOutAndFlyInChip a chip circling the screen centre during a reshuffle
//   TFlyModeReverser    a tool cursor flying back to its power-up
//   TFlyBomb            a shield bomb arcing onto its cell
//
// Progress runs on the frame factor and starts at the object's start time on
// the application clock, so a test that fixes both drives every flight. A
// cell carried by a flight is neither updated nor drawn in place; a chip on a
// reshuffle flight is neither updated nor drawn by the board.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/image.h"
#include "match3/m3chip.h"
#include "match3/m3data.h"
#include "match3/m3tile.h"

namespace platform {
class Random;
}

namespace level {

// A second control point with this x (or y) means "none": the path stays quadratic.
inline constexpr float kNoControlPoint = -9999999.0f;

// Easings of a flight's progress p (0..1).
float EaseOut(float p);   // sin(90 p): fast start, slow end
float EaseIn(float p);    // 1 - sin(90 (1 - p)): slow start, fast end
// Points of the paths at t (0..1).
float QuadBezier(float a, float control, float b, float t);
float CubicBezier(float a, float c1, float c2, float b, float t);
// Progress gained in one frame of a flight of `ms` milliseconds at frame
// factor ff (1 = one 60th of a second); computed in floating point, so every
// length of flight takes its time. A flight of no length arrives at once.
float FlightStep(int ms, float ff);

class TFlyObject {
public:
    virtual ~TFlyObject() = default;

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // start and end
    float mx1 = 0, my1 = 0;                 // first control point
    float mx2 = kNoControlPoint, my2 = kNoControlPoint; // second control point
    float x = 0, y = 0;                     // current position
    float Per = 0;                          // progress 0..1
    int FlyTime = 1000;                     // ms
    int WasEnd = 0;                         // set when Per first reaches 1
    int isDouble = 0;                       // 1: cubic path
    int isSin = 1, isReversedSin = 0;       // easing of the position
    std::function<void()> AtEndFunc;        // run when the object is destroyed
    int64_t StartTime = 0;                  // nothing moves before it
    int DontDestroy = 0;                    // stays at its end point ("kept")
    bool gone = false;                      // destroyed: left the list

    // ---- SETTING ----
    // A second control point of kNoControlPoint keeps the path quadratic.
    void SetTrack(float sx, float sy, float ex, float ey, float c1x, float c1y, float c2x = kNoControlPoint,
                  float c2y = kNoControlPoint);
    void SetPosition(float px, float py);
    void SetLifeTime(int ms) { FlyTime = ms; }
    void SetFunc(std::function<void()> fn) { AtEndFunc = std::move(fn); }

    // ---- UPDATING ----
    // One frame at application-clock time `now` and frame factor ff: the
    // object's own values, the progress, the position, its own step, then
    // the arrival check (the second frame at the end destroys it, unless it
    // is kept). False once it has been destroyed.
    bool Update(int64_t now, float ff);
    // The arrival: unless kept, the object is gone, OnDestroy runs and then
    // the callback.
    void Destroy();
    // Lets go of what it carries without arriving (the list is emptied).
    virtual void Release() {}
    bool isKept() const { return DontDestroy && WasEnd; }
    // Drawn over the panels (on the way to them) rather than with the board.
    virtual bool OverPanels() const { return false; }
    bool Started(int64_t now) const { return now >= StartTime; }

    // ---- DRAWING ----
    void Draw();

protected:
    int64_t now_ = 0;
    float ff_ = 1;
    virtual void OnDrawFirst() {}
    virtual void OnDraw() {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}
    virtual bool OncheckDestroy();
    virtual void UpdatePer();
    virtual void UpdatePosition();
    virtual void UpdateObject() {}
};

class TAdvFlyObject : public TFlyObject {
public:
    float StartA = 1, EndA = 1, StartRot = 0, EndRot = 0, StartS = 1, EndS = 1;
    float CurrA = 1, CurrS = 1, CurrRot = 0;

    void SetProperties(float startA, float endA, float startRot, float endRot, float startS, float endS);

protected:
    // Current alpha, scale and rotation along sin(90 Per).
    void UpdateObject() override;
};

// ---- Kinds ----

class TM3FlyingTile : public TAdvFlyObject {
public:
    match3::TM3Tile* t = nullptr;
    // Sound on landing (the screen's player); empty: silent.
    std::function<void(int id, float volume)> playSound;

    explicit TM3FlyingTile(match3::TM3Tile* tile);
    void Release() override;

protected:
    void OnDraw() override;
    void OnDestroy() override;
};

class TFlyCollectChip : public TFlyObject {
public:
    bool OverPanels() const override { return true; }
    match3::PM3ChipData Chip;
    int Target = -1;      // index of the power-up
    float Alpha = 1, Rotation = 0;

protected:
    void OnUpdate() override;
    void OnDraw() override;
};

class TFlyingCash : public TAdvFlyObject {
public:
    bool OverPanels() const override { return true; }
    int64_t PartTime = 0; // next trail burst
    platform::ImagePtr image;
    // A trail burst at (x, y) every 25 ms; empty: none.
    std::function<void(float x, float y)> trail;

protected:
    void UpdatePosition() override;
    void UpdateObject() override;
    void OnUpdate() override;
    void OnDraw() override;
};

class TFlyOutAndFlyInChip : public TAdvFlyObject {
public:
    match3::PM3Chip ChipObj;
    match3::PM3ChipData CurrCD, NextCD;
    float Dist = 0, Angle = 0, DIr = 1;
    float cx = 512, cy = 384;  // the centre the chips circle

    void Release() override;

protected:
    void UpdatePosition() override;
    void OnDraw() override;
    void OnDestroy() override;
};

class TFlyModeReverser : public TAdvFlyObject {
public:
    bool OverPanels() const override { return true; }
    int PwrId = 0;
    platform::ImagePtr img;

protected:
    void UpdateObject() override;
    void OnDraw() override;
};

class TFlyBomb : public TAdvFlyObject {
public:
    bool OverPanels() const override { return true; }
    match3::TM3Tile* t = nullptr;
    int64_t PartTime = 0;
    platform::ImagePtr image;
    std::function<void(float x, float y)> trail;  // every 50 ms; empty: none

    void Release() override { t = nullptr; }

protected:
    void OnUpdate() override;
    void OnDraw() override;
};

// ---- The list ----

class TFlyList {
public:
    std::vector<std::shared_ptr<TFlyObject>> items;
    // The copy Update walks, kept from frame to frame so that it does not allocate.
    std::vector<std::shared_ptr<TFlyObject>> walk;
    void Add(std::shared_ptr<TFlyObject> f) { items.push_back(std::move(f)); }
    // One frame of every object; the destroyed ones leave the list (objects
    // added by arrival callbacks start in the next frame).
    void Update(int64_t now, float ff);
    // The objects drawn with the board, or those drawn over the panels.
    void Draw(bool overPanels) const;
    // Every object lets go of its cell or chip and the list empties.
    void Clear();
    size_t Count() const { return items.size(); }
    size_t KeptCount() const;
    // Objects of kind T still in the list.
    template <typename T>
    size_t CountOf() const
    {
        size_t n = 0;
        for (const auto& f : items)
            if (dynamic_cast<const T*>(f.get()))
                ++n;
        return n;
    }
};

// ---- Making them ----
// Each returns the new object, already in `list`. `rnd` is the level's
// stream of looks.

// A cell from (sx, sy) to (ex, ey) along a cubic path, after `delay` ms,
// flying `ms`; the cell is marked as flying.
std::shared_ptr<TM3FlyingTile> AddFlyingTile(TFlyList& list, match3::TM3Tile* t, float sx, float sy, float ex,
                                             float ey, float c1x, float c1y, float c2x, float c2y, int64_t now,
                                             int delay, int ms, float startA, float endA, float startRot,
                                             float endRot, float startS, float endS);
// A destroyed chip's picture from (x, y) to the power-up's point (tx, ty).
std::shared_ptr<TFlyCollectChip> AddCollectChip(TFlyList& list, match3::PM3ChipData kind, int target, float x,
                                                float y, float tx, float ty, int64_t now, platform::Random& rnd);
// One coin from (x, y) to the counter at (cx, cy).
std::shared_ptr<TFlyingCash> AddFlyingCash(TFlyList& list, float x, float y, float cx, float cy, int64_t now,
                                           platform::Random& rnd, platform::ImagePtr image);
// A reshuffled chip: round the centre (cx, cy) and back with its new kind.
std::shared_ptr<TFlyOutAndFlyInChip> AddFlyOutAndIn(TFlyList& list, match3::PM3Chip chip,
                                                    match3::PM3ChipData newKind, float x, float y, float cx,
                                                    float cy, int64_t now, int delay, int ms,
                                                    platform::Random& rnd);
// A tool cursor from the pointer (x1, y1) back to its power-up at (x2, y2).
std::shared_ptr<TFlyModeReverser> AddModeReverser(TFlyList& list, platform::ImagePtr img, float x1, float y1,
                                                  float x2, float y2, int pwrId, int ms, int64_t now,
                                                  platform::Random& rnd);
// A shield bomb from (x, y) onto the centre of cell t.
std::shared_ptr<TFlyBomb> AddShieldBomb(TFlyList& list, match3::TM3Tile* t, float x, float y, int64_t now,
                                        int delay, int ms, platform::ImagePtr image);

} // namespace level
