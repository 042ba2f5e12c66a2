/*
 * Turns data blocks into timed particle emitters for background effects and draws them. Each
 * kind's LoadData reads its keys through the shared helpers, which correct bad values and record a
 * note in dataIssues, and makes the particle package. Update then asks EmissionDue whether the
 * clock has passed the kind's next-emission time and, if it has, spawns a batch capped by Batch
 * into that package. Draw sets the package alpha to the background's alpha and draws it. The
 * fountain instead makes its package in Load and emits from Draw. Positions and timings come from
 * the background stream and looks from the particle stream, so adding a look draw does not shift
 * where later particles land.
 */
#include "citymap/bgparticles.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "datafiles/blockfile.h"
#include "fx/timing.h"

namespace citymap {

namespace {

namespace img = particle_image;

// Smoke alone uses alpha blending; twinkles, flames and flow glints add their light.
constexpr int kAlphaBlend = platform::kBlendAlpha;
constexpr int kLight = platform::kBlendAdditive;
// Data asking for more is taken for a typing error: no effect needs it, and
// every slot of a package is allocated up front.
constexpr int kMostParticles = 10000;

// Where particles go and when: the backgrounds' stream.
int PlaceInt(int lo, int hi) { return BackgroundRandom().Int(lo, hi); }
// Orders the bounds first, so callers may pass a range either way round, as (-Spread, Spread) with
// a negative Spread or the smoke distance with a negative EmitDist.
float PlaceFloat(float lo, float hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    return BackgroundRandom().Float(lo, hi);
}
// How they look: the particles' own stream.
int LookInt(int lo, int hi) { return ParticleRandom().Int(lo, hi); }
float LookFloat(float lo, float hi) { return ParticleRandom().Float(lo, hi); }

// Whole virtual units, truncated toward zero as every conversion of the game.
int W(float v) { return static_cast<int>(v); }

// An interval (ms) read from a key: a negative one is noted and read as 0.
int CheckedInterval(int v, const std::string& key, std::vector<std::string>& notes)
{
    if (v >= 0)
        return v;
    notes.push_back(key + ": interval " + std::to_string(v) + " is negative, 0 used");
    return 0;
}

// A particle standing still at (x, y) whose alpha rises from 0 to 1, holds and
// falls back, additive.
void Twinkle(int n, int x, int y, int r, int g, int b, float s1, float s2, float rot1, float rot2, int delay,
             int life, TParticlePackage* package)
{
    // All four path points are (x, y), so the particle stays put, and start and end colour are
    // both (r, g, b); isAlphaBack is set only when a particle came back.
    if (TParticle* p = SpawnParticle(0, n, x, y, x, y, x, y, x, y, r, g, b, r, g, b, 0, 1, s1, s2, s1, s2, rot1, rot2,
                                     kLight, delay, life, package, kRouteLine))
        p->isAlphaBack = 1;
}

} // namespace

// Example with interval 20: next 1000 and now 1005 give next 1020 and true, and a call at 1010
// then gives false. A call at 1100 instead finds 1040 already behind, so next becomes 1120 and
// only one emission happens. With next still 0 on the first call, next becomes now + interval. An
// interval of 0 allows at most one emission per distinct clock value, because now must exceed
// next.
bool EmissionDue(int64_t& next, int64_t now, int interval)
{
    if (now <= next)
        return false;
    next += interval;
    // Passed more than one due time: the missed ones are dropped, not made up.
    if (next < now)
        next = now + interval;
    return true;
}

// Checked before drawing, so a call that is not yet due takes no value from the background stream;
// the drawn interval then goes through the fixed-interval version.
bool EmissionDue(int64_t& next, int64_t now, int intervalMin, int intervalMax)
{
    if (now <= next)
        return false;
    return EmissionDue(next, now, PlaceInt(intervalMin, intervalMax));
}

// ---- The shared package ----

void TBackgroundParticles::MakePackage(const TBlockFile& block)
{
    // A missing Particles key reads as 0 and lands here: the note is kept and any earlier package
    // is dropped, so Draw and Update return at once.
    int n = KeyInt(block, "Particles");
    if (n <= 0) {
        dataIssues.push_back("Particles: " + std::to_string(n) + " particles, nothing is shown");
        Package.reset();
        return;
    }
    // Capped before allocating: 25000 becomes 10000, with a note.
    if (n > kMostParticles) {
        dataIssues.push_back("Particles: " + std::to_string(n) + " is more than " + std::to_string(kMostParticles) +
                             ", " + std::to_string(kMostParticles) + " used");
        n = kMostParticles;
    }
    Package = CreateParticlePackage(n);
}

// KeyRange fills both ends and records a swap in dataIssues; the zero-initialised array supplies 0
// for anything KeyRange leaves unset.
std::array<float, 2> TBackgroundParticles::ReadRange(const TBlockFile& block, const std::string& key, int first)
{
    std::array<float, 2> r{};
    KeyRange(block, key, first, r[0], r[1], dataIssues);
    return r;
}

std::array<int, 2> TBackgroundParticles::ReadIntRange(const TBlockFile& block, const std::string& key, int first)
{
    std::array<int, 2> r{};
    KeyRange(block, key, first, r[0], r[1], dataIssues);
    return r;
}

int TBackgroundParticles::ReadInterval(const TBlockFile& block, const std::string& key, int index)
{
    // The index picks the value within the key: for Emission, value 0 is the interval and value 1
    // the count.
    return CheckedInterval(KeyInt(block, key, index), key, dataIssues);
}

std::array<int, 2> TBackgroundParticles::ReadIntervalRange(const TBlockFile& block, const std::string& key)
{
    // ReadIntRange has already ordered the pair, then each end is checked on its own: (-50, 200)
    // becomes (0, 200) with a note.
    std::array<int, 2> r = ReadIntRange(block, key);
    for (int& v : r)
        v = CheckedInterval(v, key, dataIssues);
    return r;
}

int TBackgroundParticles::Batch(int count) const
{
    // With no package this is 0, so the emission loops do nothing. Otherwise a count of 50 on a
    // 30-particle package gives 30, and a negative count gives 0.
    return Package ? std::clamp(count, 0, Package->Max_Particles) : 0;
}

void TBackgroundParticles::RectPoint(int& x, int& y) const
{
    // PlaceFloat orders 0 and a negative width or height, so points then fall on the other side of
    // x or y; truncation comes after the offset is added.
    x = W(Dim.x + PlaceFloat(0, Dim.w));
    y = W(Dim.y + PlaceFloat(0, Dim.h));
}

void TBackgroundParticles::EllipsePoint(const TDim& d, int& x, int& y)
{
    // One radius fraction r scales both radii, and the angle is a whole degree. Example: d = (100,
    // 50, 20, 10), r = 0.5 and a = 90 give (100, 55).
    const float r = PlaceFloat(0, 1);
    const float a = static_cast<float>(PlaceInt(0, 360));
    x = W(d.x + r * d.w * platform::CosD(a));
    y = W(d.y + r * d.h * platform::SinD(a));
}

void TBackgroundParticles::Draw(float backgroundAlpha)
{
    if (!Package)
        return;
    // Set on every draw, so the particles follow the background's fade frame by frame.
    Package->PackageAlpha = backgroundAlpha;
    DrawParticles(Package.get());
}

void TBackgroundParticles::Free()
{
    // ClearParticles gets the package while it still exists; after the reset, Batch returns 0 and
    // Draw does nothing until a new package is made.
    if (Package)
        ClearParticles(Package.get());
    Package.reset();
}

// ---- WATERFIELD ----

void TBackgroundWaterField::LoadData(const TBlockFile& block, const std::string&)
{
    // Emission value 0 is the interval and value 1 the sparks per emission; a negative interval
    // becomes 0.
    MakePackage(block);
    EmitTime = ReadInterval(block, "Emission", 0);
    EmitPerOne = KeyInt(block, "Emission", 1);
}

void TBackgroundWaterField::Update(float)
{
    // With no package, EmissionDue is not called at all, so CurrTIme stays where it was.
    if (!Package || !EmissionDue(CurrTIme, fx::AppClock(), EmitTime))
        return;
    for (int k = Batch(EmitPerOne); k > 0; --k) {
        int x = 0, y = 0;
        RectPoint(x, y);
        // Each spark waits a random part of the interval, spreading a batch over the time until
        // the next one; lives run 500..1000 ms.
        const int delay = PlaceInt(0, EmitTime);
        Spark(float(x), float(y), delay, PlaceInt(500, 1000), Package.get());
    }
}

// ---- WATERFALL ----

void TBackgroundWaterfall::LoadData(const TBlockFile& block, const std::string&)
{
    MakePackage(block);
    // Dist is the fall range in pixels; Update truncates both ends before drawing a whole
    // distance.
    Dist = ReadRange(block, "Distance");
    Spread = KeyFloat(block, "Spread");
    LifeTime = ReadIntRange(block, "LifeTime");
    EmitTime = ReadInterval(block, "Emission", 0);
    EmitCount = KeyInt(block, "Emission", 1);
    Size = KeyInt(block, "Size");
    // Size picks the drop function (1 WaterfallDropB, 0 WaterfallDropA); any other value becomes 0
    // here, so Update needs no check.
    if (Size != 0 && Size != 1) {
        dataIssues.push_back("Size: " + std::to_string(Size) + " is neither 0 nor 1, 0 used");
        Size = 0;
    }
}

void TBackgroundWaterfall::Update(float)
{
    if (!Package || !EmissionDue(PartTime, fx::AppClock(), EmitTime))
        return;
    for (int k = Batch(EmitCount); k > 0; --k) {
        int x = 0, y = 0;
        EllipsePoint(Dim, x, y);
        // Per drop: a whole fall distance, a drift within plus or minus Spread, a start delay
        // inside the interval, and a life from LifeTime.
        const int fall = PlaceInt(W(Dist[0]), W(Dist[1]));
        const float drift = PlaceFloat(-Spread, Spread);
        const int delay = PlaceInt(0, EmitTime);
        const int life = PlaceInt(LifeTime[0], LifeTime[1]);
        if (Size == 1)
            WaterfallDropB(float(x), float(y), float(fall), drift, delay, life, Package.get());
        else
            WaterfallDropA(float(x), float(y), float(fall), drift, delay, life, Package.get());
    }
}

// ---- WATERFLOW ----

void TBackgroundWaterFlow::LoadData(const TBlockFile& block, const std::string&)
{
    MakePackage(block);
    LifeTime = ReadIntRange(block, "LifeTime");
    EmitTime = ReadInterval(block, "Emission", 0);
    EmitCount = KeyInt(block, "Emission", 1);
    Size = KeyInt(block, "Size");
    // Validated here and clamped again in Update when picking a kScale row, so the row index is
    // always 0..2.
    if (Size < 0 || Size > 2) {
        dataIssues.push_back("Size: " + std::to_string(Size) + " is not 0, 1 or 2, 0 used");
        Size = 0;
    }
    const float a = KeyFloat(block, "Alpha");
    // A missing or zero Alpha reads as 0 and is taken as full alpha 1; any other value, including
    // one above 1, is used as given.
    Alpha = a == 0 ? 1 : a;
    PBlockFile target = block.isBlock("Target");
    if (!target)
        dataIssues.push_back("Target: missing, the flow runs to the top-left corner");
    Target.FromString(target ? BlockValuesText(*target) : std::string());
    // Only Target's x is shifted here, by 171, as the SHINES points' x are.
    Target.x -= 171;
}

void TBackgroundWaterFlow::Update(float)
{
    if (!Package || !EmissionDue(PartTime, fx::AppClock(), EmitTime))
        return;
    // One row of two scales per Size for LinearEmitter: Size 1 gives 0.4 and 0.5, Size 2 gives 1.5
    // and 2.0.
    static constexpr float kScale[3][2] = {{0.2f, 0.3f}, {0.4f, 0.5f}, {1.5f, 2.0f}};
    const float* scale = kScale[std::clamp(Size, 0, 2)];
    for (int k = Batch(EmitCount); k > 0; --k) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Start and end are drawn independently from the Dim and Target ellipses, so the paths fan
        // out between the two areas.
        EllipsePoint(Dim, x1, y1);
        EllipsePoint(Target, x2, y2);
        // One grey level g serves all three channels, or only green and blue in the tinted case.
        const int g = LookInt(200, 250);
        // The biggest flows carry a few bluish glints among the white ones.
        const TRGB colour = Size == 2 && LookInt(1, 4) == 1 ? CreateRGB(0, g, g) : CreateRGB(g, g, g);
        const int delay = PlaceInt(0, EmitTime);
        const int life = PlaceInt(LifeTime[0], LifeTime[1]);
        // Alpha goes from Alpha to a quarter of it: 0.8 gives 0.8 to 0.2.
        LinearEmitter(img::kSpark, float(x1), float(y1), float(x2), float(y2), colour, Alpha, 0.25f * Alpha,
                      scale[0], scale[1], kLight, delay, life, Package.get());
    }
}

// ---- FIREPLACE ----

void TBackgroundFirePlace::LoadData(const TBlockFile& block, const std::string&)
{
    MakePackage(block);
    // An unknown type is only noted and kept; Update checks the range again and returns before
    // emitting.
    FireType = KeyInt(block, "Type");
    if (FireType < 0 || FireType > 2)
        dataIssues.push_back("Type: " + std::to_string(FireType) + " is no fire type (0, 1 or 2), nothing is shown");
    EmitTime = ReadInterval(block, "Emission", 0);
    EmitPerOne = KeyInt(block, "Emission", 1);
    // The file's angles count from straight up; drawing counts from the right.
    EmitDir = ReadRange(block, "EmissionDir");
    // A file range of 0..30 becomes -90..-60: cos runs 0..0.5 and sin -1..-0.87, so the flames go
    // up and at most half as far sideways to the right.
    EmitDir[0] -= 90;
    EmitDir[1] -= 90;
    EmitDist = ReadRange(block, "EmissionDistance");
}

void TBackgroundFirePlace::Travel(int x, int y, float dist, int& ex, int& ey) const
{
    // Whole degrees only: both range ends are truncated and PlaceInt draws between them. With
    // distance 40 and angle 0, (x, y) moves to (x + 40, y).
    const float a = static_cast<float>(PlaceInt(W(EmitDir[0]), W(EmitDir[1])));
    ex = W(float(x) + dist * platform::CosD(a));
    ey = W(float(y) + dist * platform::SinD(a));
}

void TBackgroundFirePlace::EmitStandard(int x, int y)
{
    TParticlePackage* pk = Package.get();
    int ex = 0, ey = 0;
    Travel(x, y, PlaceFloat(EmitDist[0], EmitDist[1]), ex, ey);
    // Control points at the start and half way: a straight path that starts
    // slowly and speeds up, as flames leave the wood.
    const float sx1 = LookFloat(0.35f, 0.5f), sx2 = LookFloat(0.5f, 0.75f);
    const float sy1 = LookFloat(0.35f, 0.5f), sy2 = LookFloat(0.5f, 0.75f);
    const float rot1 = LookFloat(0, 180), rot2 = LookFloat(0, 180);
    // The midpoint control uses integer division: x 10 and ex 15 give 12. The flame lives a fixed
    // 1000 ms after a delay within the interval.
    if (TParticle* p = SpawnParticle(0, img::kFlame, x, y, ex, ey, x, y, (x + ex) / 2, (y + ey) / 2, 255, 0, 0, 255,
                                     155, 50, 0, 1, sx1, sx2, sy1, sy2, rot1, rot2, kLight, PlaceInt(0, EmitTime),
                                     1000, pk, kRouteCubic))
        p->isAlphaBack = 1;

    // Its smoke: from near the rim of the fire, further than the flames go.
    const float a = static_cast<float>(PlaceInt(0, 360));
    // Radius fractions of 0.75..1, drawn separately for each axis, keep the smoke near the rim of
    // Dim.
    const int sx = W(Dim.x + PlaceFloat(0.75f * Dim.w, Dim.w) * platform::CosD(a));
    const int sy = W(Dim.y + PlaceFloat(0.75f * Dim.h, Dim.h) * platform::SinD(a));
    const float d = EmitDist[1];
    int tx = 0, ty = 0;
    // From the flames' farthest distance to half as far again: EmitDist[1] = 40 gives 40..60
    // pixels.
    Travel(sx, sy, PlaceFloat(d, 1.5f * d), tx, ty);
    const int n = LookInt(0, 1) ? img::kSmoke2 : img::kSmoke;
    const float s1 = LookFloat(0.5f, 0.75f);
    // The second scale value is a whole 0 or 1 from LookInt.
    const float s2 = static_cast<float>(LookInt(0, 1));
    const float srot1 = LookFloat(0, 180), srot2 = LookFloat(0, 180);
    // Smoke is alpha-blended, with every colour value 0 and alpha going from 0 to 0.5, and lives
    // 1500 ms, half again a standard flame.
    if (TParticle* p = SpawnParticle(0, n, sx, sy, tx, ty, sx, sy, (sx + tx) / 2, (sy + ty) / 2, 0, 0, 0, 0, 0, 0, 0,
                                     0.5f, s1, s2, s1, s2, srot1, srot2, kAlphaBlend, PlaceInt(0, EmitTime), 1500, pk,
                                     kRouteCubic))
        p->isAlphaBack = 1;
}

void TBackgroundFirePlace::EmitSmall(int x, int y, float s1lo, float s1hi, float s2lo, float s2hi)
{
    int ex = 0, ey = 0;
    Travel(x, y, PlaceFloat(EmitDist[0], EmitDist[1]), ex, ey);
    // Red 200..255 and green 180..225 with no blue, the same at start and end. The caller supplies
    // the scale ranges, so types 1 and 2 differ only in size.
    const int r = LookInt(200, 255), g = LookInt(180, 225);
    const float s1 = LookFloat(s1lo, s1hi), s2 = LookFloat(s2lo, s2hi);
    const float rot1 = LookFloat(0, 180), rot2 = LookFloat(0, 180);
    const int delay = PlaceInt(0, EmitTime);
    if (TParticle* p = SpawnParticle(0, img::kFlame, x, y, ex, ey, x, y, (x + ex) / 2, (y + ey) / 2, r, g, 0, r, g, 0,
                                     0, 1, s1, s2, s1, s2, rot1, rot2, kLight, delay, PlaceInt(1000, 1500),
                                     Package.get(), kRouteCubic))
        p->isAlphaBack = 1;
}

void TBackgroundFirePlace::Update(float)
{
    // FireType is rechecked because LoadData keeps an invalid value; the check comes before
    // EmissionDue, so such a fire's timer never moves.
    if (!Package || FireType < 0 || FireType > 2 || !EmissionDue(CurrTIme, fx::AppClock(), EmitTime))
        return;
    for (int k = Batch(EmitPerOne); k > 0; --k) {
        // One whole-degree angle, but separate random fractions of Dim.w and Dim.h, so unlike
        // EllipsePoint the two axes scale independently.
        const float a = static_cast<float>(PlaceInt(0, 360));
        const int x = W(Dim.x + PlaceFloat(0, Dim.w) * platform::CosD(a));
        const int y = W(Dim.y + PlaceFloat(0, Dim.h) * platform::SinD(a));
        switch (FireType) {
        case 0: EmitStandard(x, y); break;
        case 1: EmitSmall(x, y, 0.1f, 0.25f, 0.15f, 0.3f); break;
        // Only type 2 reaches the default, since Update has returned for every other value outside
        // 0..1.
        default: EmitSmall(x, y, 0.05f, 0.1f, 0.1f, 0.15f); break;
        }
    }
}

// ---- SHINES ----

void TBackgroundShine::LoadData(const TBlockFile& block, const std::string&)
{
    // Only x and y of each Point entry are read; x is shifted by 171 as the flow target's is.
    for (const PBlockFile& e : GetEntries(block, "Point")) {
        TDim d;
        d.x = e->GetFloat(0) - 171;
        d.y = e->GetFloat(1);
        Points.push_back(d);
    }
    // An empty list is noted but the package is still made; Update then returns before emitting.
    if (Points.empty())
        dataIssues.push_back("Point: no points, nothing is shown");
    MakePackage(block);
    // Emission values 0 and 1 are the interval range and value 2 the glints per emission.
    EmitTime = ReadIntervalRange(block, "Emission");
    EmitCount = KeyInt(block, "Emission", 2);
}

void TBackgroundShine::Update(float)
{
    if (!Package || Points.empty() || !EmissionDue(PartTime, fx::AppClock(), EmitTime[0], EmitTime[1]))
        return;
    // Points is not empty here, so last is 0 or more and every drawn index is valid; one batch may
    // pick the same point twice.
    const int last = static_cast<int>(Points.size()) - 1;
    for (int k = Batch(EmitCount); k > 0; --k) {
        const TDim& p = Points[static_cast<size_t>(PlaceInt(0, last))];
        // Golden glint scaled 0 to 1.5 and turning 0 to 360 over 750 ms. The delay spans the
        // longest interval, so a batch may still be appearing when the next one is released.
        Twinkle(img::kGlint, W(p.x), W(p.y), 255, 200, 0, 0, 1.5f, 0, 360, PlaceInt(0, EmitTime[1]), 750,
                Package.get());
    }
}

// ---- STARFIELD ----

void TBackgroundStarfield::LoadData(const TBlockFile& block, const std::string&)
{
    MakePackage(block);
    EmitTime = ReadIntervalRange(block, "Emission");
    EmitCount = KeyInt(block, "Emission", 2);
}

void TBackgroundStarfield::Update(float)
{
    if (!Package || !EmissionDue(PartTime, fx::AppClock(), EmitTime[0], EmitTime[1]))
        return;
    for (int k = Batch(EmitCount); k > 0; --k) {
        int x = 0, y = 0;
        RectPoint(x, y);
        // A white spark scaled 0.2 to 0.5 with no rotation, lasting 300 ms, delayed by up to the
        // longest interval.
        Twinkle(img::kSpark, x, y, 255, 255, 255, 0.2f, 0.5f, 0, 0, PlaceInt(0, EmitTime[1]), 300, Package.get());
    }
}

// ---- FOUNTAIN ----

void TBackgroundFountain::Load()
{
    // Made only once: a second Load keeps the existing package and its particles.
    if (!Package)
        Package = CreateParticlePackage(kPackageSize);
}

// Free is empty for this kind, so the package outlives Free calls and is cleared and released only
// here.
void TBackgroundFountain::OnFree() { TBackgroundParticles::Free(); }

void TBackgroundFountain::Draw(float backgroundAlpha)
{
    if (!Package)
        return;
    // A fountain that is not drawn neither emits nor advances Timex. The batch is added before the
    // package is drawn, so new drops join the same draw.
    if (EmissionDue(Timex, fx::AppClock(), kInterval)) {
        for (int k = 0; k < kDrops; ++k) {
            const float height = float(PlaceInt(20, 28));
            // 40..64 pixels times the cosine of a whole-degree angle gives -64..64, with values
            // near the ends more likely than near 0.
            const float side = float(PlaceInt(40, 64)) * platform::CosD(float(PlaceInt(0, 360)));
            const float below = float(PlaceInt(20, 30));
            const int delay = PlaceInt(0, 50);
            // The spout position is truncated to whole units; each drop lives 1000..1500 ms.
            FountainDrop(float(W(Dim.x)), float(W(Dim.y)), height, side, below, delay, PlaceInt(1000, 1500),
                         Package.get());
        }
    }
    TBackgroundParticles::Draw(backgroundAlpha);
}

// ---- Making the kinds ----

std::shared_ptr<TBackgroundObject> CreateParticleKind(const std::string& keyword)
{
    // Exact, case-sensitive matches; any other keyword gives nullptr.
    if (keyword == "WATERFIELD")
        return std::make_shared<TBackgroundWaterField>();
    if (keyword == "WATERFALL")
        return std::make_shared<TBackgroundWaterfall>();
    if (keyword == "WATERFLOW")
        return std::make_shared<TBackgroundWaterFlow>();
    if (keyword == "FIREPLACE")
        return std::make_shared<TBackgroundFirePlace>();
    if (keyword == "STARFIELD")
        return std::make_shared<TBackgroundStarfield>();
    if (keyword == "SHINES")
        return std::make_shared<TBackgroundShine>();
    if (keyword == "FOUNTAIN")
        return std::make_shared<TBackgroundFountain>();
    return nullptr;
}

} // namespace citymap
