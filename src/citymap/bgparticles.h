// Background objects made only of particles: sparkling water, waterfalls,
// flowing water, fire places, star fields, glints and a fountain. Each owns
// a particle package of its own, so that one busy effect cannot starve
// another, emits into it on a timer while its background is drawn, and draws
// it with the background's fading (the package alpha is the background's
// drawing alpha).
//
// Ownership: the package is made when the object's data is read (the
// fountain's when it is loaded, with 700 particles a pool) and cleared and
// released when the object is freed. A package size of 0 or less makes no
// package: the object then shows nothing.
//
// Time: emissions follow the application clock (fx::AppClock), never the
// frame count. A timer keeps its cadence when frames are shorter than its
// interval; after a slow frame or a pause it starts again from now, so the
// object emits once, not a burst to catch up (EmissionDue).
//
// Randomness: where particles go and when (points, directions, distances,
// delays, lives, intervals) comes from BackgroundRandom(); their looks
// (colours, scales, rotations) from the particles' own stream.
//
// Data problems (a range given the wrong way round, glints without points,
// an unknown fire type, no particles) are fixed where they can be and listed
// in dataIssues. Values missing from a key read as 0.
//
// Tested in tests/citymap/test_bgparticles.cpp with a virtual clock and a
// headless display.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "citymap/backgrounds.h"
#include "fx/particles.h"
#include "fx/records.h"

class TBlockFile;

namespace citymap {

// The object for a particle kind keyword (upper case: WATERFIELD, WATERFALL,
// WATERFLOW, FIREPLACE, STARFIELD, SHINES, FOUNTAIN), or none for any other word.
std::shared_ptr<TBackgroundObject> CreateParticleKind(const std::string& keyword);

// True when an emission is due: now is past next. next then moves on by the
// interval (ms) from the time that was due, keeping the cadence whatever the
// frame rate; when that time has passed too (a slow frame, a pause) it is
// now + interval instead. So one call emits at most once.
bool EmissionDue(int64_t& next, int64_t now, int interval);
// The same with an interval of random(intervalMin, intervalMax) ms from
// BackgroundRandom(), drawn only when an emission is due.
bool EmissionDue(int64_t& next, int64_t now, int intervalMin, int intervalMax);

// The package and the drawing shared by the seven kinds.
class TBackgroundParticles : public TBackgroundObject {
public:
    PParticlePackage Package; // none before it is made, after Free, or for a size of 0

    // The package's alpha becomes the background's drawing alpha, then the
    // package is drawn (and advanced).
    void Draw(float backgroundAlpha) override;
    // The package is cleared and released.
    void Free() override;

protected:
    // ---- LOADING ----
    // Reads Particles and makes the package (none for 0 or less).
    void MakePackage(const TBlockFile& block);
    // Values first and first + 1 of a key read as a range; given the wrong way
    // round they are swapped and the swap is recorded.
    std::array<float, 2> ReadRange(const TBlockFile& block, const std::string& key, int first = 0);
    std::array<int, 2> ReadIntRange(const TBlockFile& block, const std::string& key, int first = 0);
    // An interval of a key (ms); a negative one is recorded and read as 0.
    int ReadInterval(const TBlockFile& block, const std::string& key, int index);
    // Values 0 and 1 of a key as a range of intervals, both checked as above.
    std::array<int, 2> ReadIntervalRange(const TBlockFile& block, const std::string& key);

    // ---- EMITTING ----
    // The particles one emission may ask for: a count, no more than a pool holds.
    int Batch(int count) const;
    // A random point of the Dim rectangle, truncated to whole units.
    void RectPoint(int& x, int& y) const;
    // A random point of the ellipse of radii (d.w, d.h) around (d.x, d.y),
    // truncated to whole units.
    static void EllipsePoint(const TDim& d, int& x, int& y);
};

// WATERFIELD: sparks at random points of the Dim rectangle.
class TBackgroundWaterField : public TBackgroundParticles {
public:
    int EmitPerOne = 0;  // sparks per emission
    int EmitTime = 0;    // interval, ms
    int64_t CurrTIme = 0; // next emission

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Update(float ff) override;
};

// WATERFALL: drops leaving an ellipse point and falling.
class TBackgroundWaterfall : public TBackgroundParticles {
public:
    std::array<float, 2> Dist{};   // fall, pixels (whole ones)
    std::array<int, 2> LifeTime{}; // ms
    int EmitTime = 0;              // interval, ms
    int EmitCount = 0;
    float Spread = 0;              // sideways drift either way, pixels
    int Size = 0;                  // 0 fine drops, 1 larger ones
    int64_t PartTime = 0;          // next emission

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Update(float ff) override;
};

// WATERFLOW: glints running in straight lines from the Dim ellipse to the
// Target ellipse.
class TBackgroundWaterFlow : public TBackgroundParticles {
public:
    std::array<int, 2> LifeTime{}; // ms
    int EmitTime = 0;              // interval, ms
    int EmitCount = 0;
    int Size = 0;                  // 0, 1 or 2: ever larger particles
    TDim Target;                   // x with 171 taken off
    // The particles' alpha at their start (a quarter of it at their end).
    // This is the key Alpha of the flow; the standard colour's alpha of the
    // base is not used by this kind.
    float Alpha = 1;
    int64_t PartTime = 0;          // next emission

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Update(float ff) override;
};

// FIREPLACE: flames (and, for the standard fire, smoke) rising from around Dim.
class TBackgroundFirePlace : public TBackgroundParticles {
public:
    int EmitPerOne = 0;            // flames per emission
    int EmitTime = 0;              // interval, ms
    int64_t CurrTIme = 0;          // next emission
    std::array<float, 2> EmitDir{};  // direction range, degrees: 0 is right, -90 up
    std::array<float, 2> EmitDist{}; // distance range, pixels
    int FireType = 0;              // 0 standard, 1 small, 2 tiny; others emit nothing

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Update(float ff) override;

private:
    void EmitStandard(int x, int y);
    void EmitSmall(int x, int y, float s1lo, float s1hi, float s2lo, float s2hi);
    // A travelled point: distance from (x, y) in a random direction of EmitDir.
    void Travel(int x, int y, float dist, int& ex, int& ey) const;
};

// SHINES: golden glints at randomly chosen points.
class TBackgroundShine : public TBackgroundParticles {
public:
    std::array<int, 2> EmitTime{}; // interval range, ms
    int EmitCount = 0;
    std::vector<TDim> Points;      // x with 171 taken off
    int64_t PartTime = 0;          // next emission

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Update(float ff) override;
};

// STARFIELD: white twinkles at random points of the Dim rectangle.
class TBackgroundStarfield : public TBackgroundParticles {
public:
    std::array<int, 2> EmitTime{}; // interval range, ms
    int EmitCount = 0;
    int64_t PartTime = 0;          // next emission

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Update(float ff) override;
};

// FOUNTAIN: five drops every 20 ms from the spout at (Dim x, Dim y), emitted
// while it is drawn. Its package (700 a pool) lives from Load to OnFree.
class TBackgroundFountain : public TBackgroundParticles {
public:
    static constexpr int kPackageSize = 700;
    static constexpr int kInterval = 20; // ms
    static constexpr int kDrops = 5;

    int64_t Timex = 0; // next emission

    void Load() override;
    void Free() override {}
    void OnFree() override;
    void Draw(float backgroundAlpha) override;
};

} // namespace citymap
