// Particle packages: pools and slot reuse, follow-ups, timing by the
// application clock (a virtual clock here), routes and ramps, the picture
// list, drawing on a headless display, the emitters' recipes, and that a
// running package never allocates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/platform/platform.h"
#include "datafiles/txtfile.h"
#include "fx/particles.h"
#include "fx/timing.h"
#include "support/headless.h"

// ---- Allocation counter ----
// Counts every operator new of the program while a test asks for it.
namespace {
// Set only around the measured frames of the steady-state test, so allocations made by fixtures,
// setup and warm-up frames are never counted.
bool g_countAllocations = false;
// Counts calls, not bytes; the steady-state test zeroes it just before switching counting on and
// expects it still zero afterwards.
long g_allocations = 0;
} // namespace

// Kept out of line, so that the compiler does not pair the malloc inside one
// with the free inside the other at an inlined call site.
[[gnu::noinline]] void* CountedAlloc(std::size_t n)
{
    // Counting happens before the allocation, so a request that then fails with bad_alloc is still
    // counted.
    if (g_countAllocations)
        ++g_allocations;
    // malloc(0) may return null, so a zero-byte request asks for one byte; that keeps a null
    // result meaning failure only, which operator new must report by throwing bad_alloc rather
    // than returning null.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Every replaced delete form ends here, so each block from CountedAlloc's malloc is released with
// free, whichever new or delete form was used.
[[gnu::noinline]] void CountedFree(void* p) noexcept { std::free(p); }

// Replacing the plain and array forms of new, and the plain and sized forms of delete, sends every
// ordinary allocation in the test binary through the counter, including those made inside the
// library under test.
void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

// Blend code that puts a particle in the alpha pool; the pool tests show any code other than 4
// also lands there and is stored as 3.
constexpr int kAlpha = 3;
// Blend code that puts a particle in the light pool, which keeps its own slot numbering apart from
// the alpha pool.
constexpr int kLight = 4;

// A picture of w x h white pixels.
platform::ImagePtr WhitePicture(int w, int h)
{
    // Four bytes per pixel, all 255, so a 4 x 4 picture takes 64 bytes of opaque white and tints
    // to whatever colour a particle gives it.
    return platform::CreateImage(w, h, std::vector<uint8_t>(size_t(w * h * 4), 255));
}

class Particles : public ::testing::Test {
protected:
    // One headless 64 x 64 display serves every test of the suite and is shut down once after the
    // last one, not per test.
    static void SetUpTestSuite() { testsupport::OpenHeadlessDisplay(64, 64); }
    static void TearDownTestSuite() { platform::Shutdown(); }

    // Order matters: the virtual clock is installed before the package exists, so every particle
    // emitted without a clock change starts at 1000 ms. The fixed seed of 7 makes the emitters'
    // random choices repeatable, rasterising is off so draws only count unless a test turns it on,
    // and each pool holds 8 particles.
    void SetUp() override
    {
        clock = std::make_shared<platform::VirtualClock>(1000);
        // The lambda holds its own shared_ptr to the clock, so the clock stays alive for as long
        // as the source is installed; TearDown removes the source.
        fx::SetAppClockSource([c = clock] { return c->Millis(); });
        platform::Rng().Seed(7);
        platform::ResetDrawState();
        platform::SetRasterising(false);
        SetParticleImages({});
        pk = CreateParticlePackage(8);
    }
    void TearDown() override
    {
        // Resets every global that a test or the ParticleList fixture may change; the log sink has
        // to go because ParticleList's sink captures its own this pointer.
        fx::SetAppClockSource({});
        SetParticleImages({});
        platform::SetLogSink(nullptr);
        platform::SetRasterising(false);
    }

    // A particle on the line (0, 0) -> (100, 0), alpha 1 -> 0, picture n.
    TParticle* Emit(int blend, int delay, int life, int n = 0, TParticle* follow = nullptr, int standalone = 0,
                    TParticlePackage* into = nullptr)
    {
        // Start (0, 0) and end (100, 0) with all control points at zero, white at both ends, alpha
        // 1 -> 0 and scales of 1. The trailing arguments pick the pool by blend, then the delay
        // and life in ms, the package (this fixture's own when into is null), the route and the
        // follow-up. A standalone of 1 keeps the particle in the package's standalone list instead
        // of a drawable pool, as the follow-up tests check.
        return SpawnParticle(standalone, n, 0, 0, 100, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 1, 0, 1, 1, 1, 1, 0,
                             0, blend, delay, life, into ? into : pk.get(), kRouteLine, follow);
    }
    // Sets the virtual clock to an absolute time; the fixture begins at 1000, so At(1100) means
    // 100 ms after the default start.
    void At(int64_t ms) { clock->Set(ms); }

    std::shared_ptr<platform::VirtualClock> clock;
    PParticlePackage pk;
};

// ---- Pools ----

TEST_F(Particles, PoolsHandOutTheLowestFreeSlotAgain)
{
    // Created in this order, the three particles take alpha slots 0, 1 and 2.
    TParticle* a = Emit(kAlpha, 0, 1000);
    TParticle* b = Emit(kAlpha, 0, 100);
    TParticle* c = Emit(kAlpha, 0, 1000);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(c->myPackageIndex, 2);

    // The short one dies at its end; its slot is the next one taken, not slot 3.
    At(1100);
    // At 1100, b is exactly at the end of its 100 ms life: it is still drawn once, so the count is
    // 3, and its slot is freed by that same draw.
    EXPECT_EQ(DrawParticles(pk.get()), 3);
    // The freed slot 1 is the lowest free one, so it is taken before the untouched slot 3.
    EXPECT_EQ(Emit(kAlpha, 0, 1000)->myPackageIndex, 1);

    // Cleared: nothing is drawn and the next particle takes slot 0.
    ClearParticles(pk.get());
    EXPECT_EQ(DrawParticles(pk.get()), 0);
    EXPECT_EQ(pk->alphaBlend_particles.InUse(), 0);
    EXPECT_EQ(Emit(kAlpha, 0, 1000)->myPackageIndex, 0);
    EXPECT_EQ(Emit(kLight, 0, 1000)->myPackageIndex, 0); // the light pool counts on its own
}

// Fills every light slot, giving slot k the picture k, so a later check can tell whether any slot
// was overwritten.
TEST_F(Particles, FullPoolDropsNewParticlesAndKeepsLiveOnes)
{
    for (int k = 0; k < pk->Max_Particles; ++k)
        ASSERT_NE(Emit(kLight, 0, 5000, k), nullptr);
    // By 1300 the residents have lived 300 of their 5000 ms, so nothing has freed up and the next
    // light particle has no room.
    At(1300);
    // A full pool returns null rather than evicting an old particle.
    EXPECT_EQ(Emit(kLight, 0, 10, 99), nullptr);
    for (int k = 0; k < pk->Max_Particles; ++k) {
        EXPECT_EQ(pk->lightBlend_particles[k].n, k);
        // Unchanged start times show each resident is still the particle emitted at 1000, not a
        // replacement.
        EXPECT_EQ(pk->lightBlend_particles[k].startTime, 1000);
    }
    // The alpha pool still takes particles, and so do other blend codes, which blend as 3.
    TParticle* other = Emit(7, 0, 10);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(pk->alphaBlend_particles.Holds(other));
    EXPECT_EQ(other->blend, kAlpha);
    // Every light slot plus the one alpha particle: Max_Particles + 1 drawn.
    EXPECT_EQ(DrawParticles(pk.get()), pk->Max_Particles + 1);
}

TEST_F(Particles, DefaultPackageServesCallsWithoutOne)
{
    // The shared default package lives across tests, so it is cleared first to drop anything an
    // earlier test left in it.
    TParticlePackage& def = DefaultParticlePackage();
    ClearParticles();
    EXPECT_EQ(def.Max_Particles, 1500);
    // A call without a package goes to the default one; the expectations show the end colour taken
    // from CreateRGB(10, 20, 30) and the end y scale from the argument 2.
    TParticle* p = SpawnSimpleParticle(0, 0, 1, 2, 3, 4, 5, 6, CreateRGB(10, 20, 30), 1, 0, 1, 2, 0, 0, kLight, 0,
                                       1000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->package, &def);
    EXPECT_EQ(p->r2, 10);
    EXPECT_EQ(p->sy2, 2);
    EXPECT_EQ(DrawParticles(), 1);
    ClearParticles();
    EXPECT_EQ(DrawParticles(), 0);
}

// ---- Follow-ups ----

TEST_F(Particles, FollowUpTakesAFreeSlotOfItsOwnPoolAfterItsDelay)
{
    // Its 10 s life keeps light slot 0 occupied for the whole test, so the follow-up must land in
    // slot 1.
    TParticle* resident = Emit(kLight, 0, 10000, 1); // light slot 0 stays taken
    // Standalone: the follow-up is held outside the light pool until its parent dies.
    TParticle* follow = Emit(kLight, 200, 300, 7, nullptr, 1);
    ASSERT_TRUE(resident && follow);
    EXPECT_FALSE(pk->lightBlend_particles.Holds(follow));
    TParticle* parent = Emit(kAlpha, 0, 100, 2, follow);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->subPart, follow);

    // For each clock time: how many particles the draw counts, whether light slot 1 is occupied
    // after the draw, and the follow-up's progress through its life.
    struct Step {
        int64_t at;
        int drawn;
        int followSlotInUse; // light slot 1
        float followPer;
    } steps[] = {
        {1100, 2, 0, 0},  // the parent's last picture
        {1116, 1, 1, 0},  // placed in light slot 1, waiting for its delay
        {1299, 1, 1, 0},
        {1300, 2, 1, 0},  // 200 ms after the parent's end
        {1450, 2, 1, 0.5f},
        {1600, 2, 0, 1},  // its own last picture
        {1616, 1, 0, 1},
    };
    // The follow-up starts at the parent's end (1100) plus its 200 ms delay, so at 1300; at 1450
    // it is (1450 - 1300) / 300 = 0.5 through its life, and at 1600 it is drawn one last time and
    // freed.
    for (const Step& s : steps) {
        At(s.at);
        EXPECT_EQ(DrawParticles(pk.get()), s.drawn) << s.at;
        EXPECT_EQ(pk->lightBlend_particles[1].isOnUse, s.followSlotInUse) << s.at;
        if (s.followSlotInUse) {
            EXPECT_EQ(pk->lightBlend_particles[1].n, 7);
            EXPECT_EQ(pk->lightBlend_particles[1].startTime, 1300);
            EXPECT_FLOAT_EQ(pk->lightBlend_particles[1].per, s.followPer) << s.at;
        }
        // The parent's slot is not reused for the follow-up, and the resident stays.
        EXPECT_EQ(pk->alphaBlend_particles[0].isOnUse, 0) << s.at;
        EXPECT_EQ(pk->lightBlend_particles[0].n, 1) << s.at;
    }
    // Once placed, the follow-up no longer sits in the standalone list.
    EXPECT_EQ(pk->standalone_particles.InUse(), 0);

    // Drawn late, the parent is seen once at its end; its follow-up's delay
    // still counts from that end, not from the late draw.
    ClearParticles(pk.get());
    At(2000);
    // The parent ends at 2100, so its follow-up should start at 2100 + 200 = 2300 and end at 2300
    // + 300 = 2600.
    Emit(kAlpha, 0, 100, 2, Emit(kLight, 200, 300, 7, nullptr, 1));
    At(2250);
    // Drawn late at 2250, the parent is counted once at its end and then freed.
    EXPECT_EQ(DrawParticles(pk.get()), 1);
    At(2260);
    // The follow-up is placed by this draw but is still waiting for 2300, so nothing is drawn.
    EXPECT_EQ(DrawParticles(pk.get()), 0);
    EXPECT_EQ(pk->lightBlend_particles[0].startTime, 2300);
    EXPECT_EQ(pk->lightBlend_particles[0].endTime, 2600);
}

TEST_F(Particles, FollowUpsChainAndCrossPackages)
{
    // made in another package, three links long, given to a parent here
    PParticlePackage other = CreateParticlePackage(8);
    // The chain is light n 30 after alpha n 20 after light n 10, with the first two links made in
    // the other package.
    TParticle* third = Emit(kLight, 0, 100, 30, nullptr, 1, other.get());
    TParticle* second = Emit(kAlpha, 0, 100, 20, third, 1, other.get());
    ASSERT_NE(Emit(kLight, 0, 100, 10, second), nullptr);
    // Handing the second link to a parent in pk brings both standalone links into pk's list and
    // out of other's.
    EXPECT_EQ(other->standalone_particles.InUse(), 0);
    EXPECT_EQ(pk->standalone_particles.InUse(), 2);

    // Each link takes slot 0 of its own blend's pool on the draw after its parent's final one:
    // alpha n 20 at 1101, light n 30 at 1201, and each frees its slot with its own end draw 100 ms
    // later.
    struct Step {
        int64_t at;
        int lightN, alphaN; // n of slot 0 of each pool, -1 for free
    } steps[] = {
        {1100, -1, -1}, {1101, -1, 20}, {1200, -1, -1}, {1201, 30, -1}, {1301, -1, -1},
    };
    for (const Step& s : steps) {
        At(s.at);
        DrawParticles(pk.get());
        const TParticle& light = pk->lightBlend_particles[0];
        const TParticle& alpha = pk->alphaBlend_particles[0];
        EXPECT_EQ(light.isOnUse ? light.n : -1, s.lightN) << s.at;
        EXPECT_EQ(alpha.isOnUse ? alpha.n : -1, s.alphaN) << s.at;
    }
    // When the last link has ended, no standalone particles are left.
    EXPECT_EQ(pk->standalone_particles.InUse(), 0);
}

TEST_F(Particles, FollowUpsThatFindNoRoomOrNoParentAreDropped)
{
    // Its pool full when the parent dies: dropped, no live particle replaced.
    for (int k = 0; k < pk->Max_Particles; ++k)
        Emit(kLight, 0, 5000, k);
    // The follow-up is made while the light pool is full, so when its parent dies it finds no free
    // slot.
    TParticle* follow = Emit(kLight, 0, 300, 99, nullptr, 1);
    Emit(kAlpha, 0, 100, 0, follow);
    At(1100);
    DrawParticles(pk.get());
    // The draw at 1116 is the one that tries to place the follow-up; every resident still holds
    // its own picture n, so nothing was evicted.
    At(1116);
    DrawParticles(pk.get());
    for (int k = 0; k < pk->Max_Particles; ++k)
        EXPECT_EQ(pk->lightBlend_particles[k].n, k);
    EXPECT_EQ(pk->standalone_particles.InUse(), 0);

    // Made but never handed to a parent: gone at the next draw.
    ClearParticles(pk.get());
    // A standalone particle that is never given to a parent is discarded by the next draw and
    // never reaches the alpha pool.
    Emit(kAlpha, 0, 300, 5, nullptr, 1);
    EXPECT_EQ(pk->standalone_particles.InUse(), 1);
    DrawParticles(pk.get());
    EXPECT_EQ(pk->standalone_particles.InUse(), 0);
    EXPECT_EQ(pk->alphaBlend_particles.InUse(), 0);
}

// ---- Timing ----

TEST_F(Particles, LifeFollowsTheClockHoweverOftenThePackageIsDrawn)
{
    // After each clock step: how many particles the draw counts, the expected progress through the
    // life, and whether the particle is still in use.
    struct Step {
        int64_t at;
        int drawn;
        float per;
        bool alive; // after the draw
    };
    struct Case {
        const char* what;
        int delay, life;
        std::vector<Step> steps;
    } cases[] = {
        {"drawn rarely", 0, 1000, {{1300, 1, 0.3f, true}, {2500, 1, 1, false}, {2516, 0, 1, false}}},
        {"500 ms delay", 500, 1000,
         {{1000, 0, 0, true}, {1499, 0, 0, true}, {1500, 1, 0, true}, {2000, 1, 0.5f, true}, {2500, 1, 1, false},
          {2516, 0, 1, false}}},
        {"life 0", 0, 0, {{1000, 1, 1, false}, {1016, 0, 1, false}}},
        {"life 0 after a delay", 100, 0, {{1099, 0, 0, true}, {1100, 1, 1, false}, {1116, 0, 1, false}}},
    };
    for (const Case& c : cases) {
        ClearParticles(pk.get());
        At(1000);
        // Alpha 1 -> 0.25, both scales 1 -> 3, rotation 0 -> 90, red 255 -> 0, on the line (0, 0)
        // -> (100, 0).
        TParticle* p = SpawnParticle(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 1, 0.25f, 1, 3, 1, 3,
                                     0, 90, kAlpha, c.delay, c.life, pk.get(), kRouteLine);
        ASSERT_NE(p, nullptr);
        for (const Step& s : c.steps) {
            At(s.at);
            // The draw frees the particle at its end, so a copy taken beforehand keeps the state
            // it was drawn from; calling update on the copy recomputes the values for the current
            // clock.
            TParticle before = *p;
            EXPECT_EQ(DrawParticles(pk.get()), s.drawn) << c.what << " at " << s.at;
            EXPECT_EQ(p->isOnUse != 0, s.alive) << c.what << " at " << s.at;
            if (s.drawn) {
                before.update(); // the values it was drawn with
                EXPECT_FLOAT_EQ(before.per, s.per) << c.what << " at " << s.at;
                EXPECT_FLOAT_EQ(before.x, 100 * s.per) << c.what;
                // Alpha runs from 1 down to 0.25, so at progress 0.5 it is 1 - 0.75 * 0.5 = 0.625.
                EXPECT_FLOAT_EQ(before.alpha, 1 - 0.75f * s.per) << c.what;
                // A life of 0 must still give finite scales: progress is expected to be 1 without
                // a division by the zero life producing NaN.
                EXPECT_TRUE(std::isfinite(before.sx)) << c.what;
                if (s.per == 1) {
                    EXPECT_EQ(before.r, 0) << c.what;
                    EXPECT_FLOAT_EQ(before.rotation, 90) << c.what;
                }
            }
        }
    }
}

TEST_F(Particles, MoveInTimeShiftsLiveParticlesByAPartOfTheirLife)
{
    // Alpha particle starting at 1000 and ending at 2000; light particle starting at 1200 and
    // ending at 1600.
    Emit(kAlpha, 0, 1000);
    Emit(kLight, 200, 400);
    // Each particle moves by the fraction times its own life: 0.5 * 1000 = 500 ms for the alpha
    // one and 0.5 * 400 = 200 ms for the light one, giving 1500-2500 and 1400-1800.
    pk->MoveInTime(0.5f);
    EXPECT_EQ(pk->alphaBlend_particles[0].startTime, 1500);
    EXPECT_EQ(pk->alphaBlend_particles[0].endTime, 2500);
    EXPECT_EQ(pk->lightBlend_particles[0].startTime, 1400);
    // -0.25 moves them back by 250 and 100 ms: alpha to 1250-2250, light to 1300-1700.
    pk->MoveInTime(-0.25f);
    EXPECT_EQ(pk->alphaBlend_particles[0].startTime, 1250);
    EXPECT_EQ(pk->lightBlend_particles[0].endTime, 1700);
    At(1249);
    // At 1249 neither particle has started, so neither is drawn.
    EXPECT_EQ(DrawParticles(pk.get()), 0);
}

// ---- Routes and ramps ----

TEST_F(Particles, RoutesAtTheirEndsAndMidpoints)
{
    struct Case {
        const char* what;
        bool ellipse;
        int route;
        float x0, y0, xm, ym, x1, y1; // at per 0, 0.5 and 1
    } cases[] = {
        // start (0, 0), end (100, 0), controls (0, 100) and (100, 100)
        {"line ignores the controls", false, kRouteLine, 0, 0, 50, 0, 100, 0},
        {"quadratic", false, kRouteQuad, 0, 0, 25, 50, 100, 0},
        {"any other form is quadratic", false, 2, 0, 0, 25, 50, 100, 0},
        {"cubic", false, kRouteCubic, 0, 0, 50, 75, 100, 0},
        // centre (10, 20), radii 0 -> 40 and 0 -> 20, angles 0 -> 180
        {"ellipse", true, 0, 10, 20, 10, 30, -30, 20},
    };
    for (const Case& c : cases) {
        ClearParticles(pk.get());
        At(1000);
        TParticle* p = c.ellipse ? SpawnRotParticle(0, 0, 10, 20, 0, 40, 0, 20, 0, 180, 0, 180, 255, 255, 255, 255,
                                                    255, 255, 1, 1, 1, 1, 1, 1, 0, 0, kAlpha, 0, 1000, pk.get())
                                 : SpawnParticle(0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 255, 255, 255, 255, 255, 255,
                                                 1, 1, 1, 1, 1, 1, 0, 0, kAlpha, 0, 1000, pk.get(), c.route);
        ASSERT_NE(p, nullptr);
        const float expected[3][2] = {{c.x0, c.y0}, {c.xm, c.ym}, {c.x1, c.y1}};
        for (int k = 0; k < 3; ++k) {
            At(1000 + 500 * k);
            // update reports true only at progress 1, the end of the life, and false at 0 and 0.5.
            EXPECT_EQ(p->update(), k == 2) << c.what;
            EXPECT_NEAR(p->x, expected[k][0], 1e-3f) << c.what << " at per " << k * 0.5;
            EXPECT_NEAR(p->y, expected[k][1], 1e-3f) << c.what << " at per " << k * 0.5;
        }
    }
}

TEST_F(Particles, AlphaBackRisesHoldsAndFallsBack)
{
    // Alpha runs 0 -> 1 with a 1000 ms life; everything else stays fixed at (0, 0).
    TParticle* p = SpawnParticle(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 1, 1, 1, 1, 1, 0, 0,
                                 kLight, 0, 1000, pk.get(), kRouteLine);
    ASSERT_NE(p, nullptr);
    p->isAlphaBack = 1;
    const struct {
        int ms;
        float alpha;
    } cases[] = {{0, 0}, {125, 0.5f}, {250, 1}, {500, 1}, {740, 1}, {875, 0.5f}, {1000, 0}};
    for (const auto& c : cases) {
        At(1000 + c.ms);
        p->update();
        EXPECT_NEAR(p->alpha, c.alpha, 1e-5f) << c.ms << " ms";
    }
}

TEST_F(Particles, EachSwitchEasesOnlyItsOwnQuantities)
{
    // At half the life a linear quantity is half-way and an eased one at sin 45.
    const float eased = std::sin(3.14159265f / 4);
    enum { ALPHA, SX, SY, ROT, COLOUR, ROUTE, WIDTH, HEIGHT, ANGLEX, ANGLEY, COUNT };
    struct Case {
        const char* what;
        std::function<void(TParticle&)> set;
        std::set<int> easedOnes;
    } cases[] = {
        {"none", [](TParticle&) {}, {}},
        {"alpha", [](TParticle& p) { p.SetAlphaSin(); }, {ALPHA}},
        {"scale x", [](TParticle& p) { p.SetScaleXSin(); }, {SX}},
        {"scale y", [](TParticle& p) { p.SetScaleYSin(); }, {SY}},
        {"scale", [](TParticle& p) { p.SetScaleSin(); }, {SX, SY}},
        {"alpha and scale", [](TParticle& p) { p.SetAlphaAndScaleSin(); }, {ALPHA, SX, SY}},
        {"alpha, scale, rotation", [](TParticle& p) { p.SetAlphaScaleAndRotationSin(); }, {ALPHA, SX, SY, ROT}},
        {"rotation", [](TParticle& p) { p.SetRotationSin(); }, {ROT}},
        {"colour", [](TParticle& p) { p.SetColorSin(); }, {COLOUR}},
        {"route", [](TParticle& p) { p.SetRouteSin(); }, {ROUTE}},
        {"route rotation moves nothing", [](TParticle& p) { p.SetRouteRotationSin(); }, {}},
        {"width", [](TParticle& p) { p.SetDistWidthSin(); }, {WIDTH}},
        {"height", [](TParticle& p) { p.SetDistHeightSin(); }, {HEIGHT}},
        {"angle x", [](TParticle& p) { p.SetRouteRotRotationXSin(); }, {ANGLEX}},
        {"angle y", [](TParticle& p) { p.SetRouteRotRotationYSin(); }, {ANGLEY}},
    };
    for (const Case& c : cases) {
        ClearParticles(pk.get());
        At(1000);
        // Each eased quantity runs from 0 to a known end: alpha and scales 0 -> 1, rotation 0 ->
        // 100, colour 0 -> 200, x 0 -> 100. Dividing by the end value puts a linear quantity at
        // 0.5 at half the life.
        TParticle* line = SpawnParticle(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 200, 200, 200, 0, 1, 0, 1, 0, 1,
                                        0, 100, kAlpha, 0, 1000, pk.get(), kRouteLine);
        // The ring's width 0 -> 40, height 0 -> 20 and both angles 0 -> 180 are normalised the
        // same way in got[].
        TParticle* ring = SpawnRotParticle(0, 0, 0, 0, 0, 40, 0, 20, 0, 180, 0, 180, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                           1, 1, 0, 0, kAlpha, 0, 1000, pk.get());
        ASSERT_TRUE(line && ring);
        // The switch goes to both particles, so a switch that touches quantities on the wrong kind
        // of particle shows up as a value away from 0.5.
        c.set(*line);
        c.set(*ring);
        At(1500);
        line->update();
        ring->update();
        const float got[COUNT] = {line->alpha,         line->sx,           line->sy,           line->rotation / 100,
                                  line->r / 200.0f,    line->x / 100,      ring->width / 40,   ring->height / 20,
                                  ring->posRotX / 180, ring->posRotY / 180};
        for (int q = 0; q < COUNT; ++q)
            EXPECT_NEAR(got[q], c.easedOnes.count(q) ? eased : 0.5f, 0.006f) << c.what << ", quantity " << q;
    }
}

// ---- Pictures ----

class ParticleList : public Particles {
protected:
    void SetUp() override
    {
        Particles::SetUp();
        // Each process gets its own scratch directory under the build directory, or /tmp when that
        // is not set, so parallel test runs never share files.
        const char* build = std::getenv("VELMORA_BUILD_DIR");
        dir = std::filesystem::path(build ? build : "/tmp") / "test_scratch" / "fx" /
              ("particles-" + std::to_string(::getpid()));
        // Removing whatever an earlier run left keeps stray files from being read as pictures.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "gfx");
        // RGBA data: 4 x 2 x 4 = 32 bytes and 6 x 6 x 4 = 144 bytes of opaque white.
        ASSERT_TRUE(platform::WritePng((dir / "gfx" / "a.png").string(), 4, 2, std::vector<uint8_t>(32, 255)));
        ASSERT_TRUE(platform::WritePng((dir / "gfx" / "c.png").string(), 6, 6, std::vector<uint8_t>(144, 255)));
        // 1 found, 2 missing, 3 found (padded, CR LF), 4 blank, 5 an atlas piece
        list = (dir / "ParticlesList.txt").string();
        // Written in binary so the CR LF of the third line reaches the loader unchanged.
        std::ofstream(list, std::ios::binary) << "gfx/a.png\ngfx/missing.png\n  gfx/c.png \r\n\ngfx/sheet.png|spark\n";
        savedGameFolder = GamePaths::GameFolder();
        // Relative paths in the list resolve against the game folder; the previous one is saved so
        // TearDown can restore it for later tests.
        GamePaths::SetGameFolder(dir.string());
        // Captures every log line so tests can look for the list's path and a line number in a
        // message.
        platform::SetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        GamePaths::SetGameFolder(savedGameFolder);
        std::filesystem::remove_all(dir);
        Particles::TearDown();
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path dir;
    std::string list, savedGameFolder;
    std::vector<std::string> log;
};

TEST_F(ParticleList, MissingPicturesKeepTheirPlaces)
{
    // The return value counts the entries left without a picture: the missing file, the blank line
    // and the atlas piece, for which no resolver is given.
    EXPECT_EQ(LoadParticleImages(list), 3);
    const auto& images = ParticleImages();
    // Missing entries keep their places, so picture numbers in the list still match entry
    // positions.
    ASSERT_EQ(images.size(), 5u);
    const struct {
        bool present;
        float w, hx;
    } expected[] = {{true, 4, 2}, {false, 0, 0}, {true, 6, 3}, {false, 0, 0}, {false, 0, 0}};
    for (size_t k = 0; k < images.size(); ++k) {
        EXPECT_EQ(!images[k].Empty(), expected[k].present) << "entry " << k;
        EXPECT_EQ(images[k].w, expected[k].w) << "entry " << k;
        EXPECT_EQ(images[k].hx, expected[k].hx) << "entry " << k;
    }
    EXPECT_EQ(images[0].hy, 1);
    // A message naming the list and the line number appears for each failed line and for none of
    // the loaded ones.
    for (const char* line : {":2: ", ":4: ", ":5: "})
        EXPECT_TRUE(Logged(list + line)) << line;
    EXPECT_FALSE(Logged(list + ":1: "));
    EXPECT_FALSE(Logged(list + ":3: "));

    // A particle whose picture is missing still lives and counts, and draws nothing.
    Emit(kAlpha, 0, 100, 1);
    EXPECT_EQ(DrawParticles(pk.get()), 1);
}

TEST_F(ParticleList, AResolverReadsEveryLine)
{
    std::vector<std::string> asked;
    const platform::ImagePtr sheet = WhitePicture(16, 16);
    // With a resolver, every non-blank line goes to it, prefixed with the game folder and with
    // padding and CR stripped; the blank line is never passed.
    const int missing = LoadParticleImages(list, [&](const std::string& picture) {
        asked.push_back(picture);
        TParticleImage piece;
        if (picture.find('|') != std::string::npos) {
            piece.image = sheet;
            piece.x = 8, piece.w = 8, piece.h = 4, piece.hx = 4, piece.hy = 2;
        }
        return piece;
    });
    const std::string root = GamePaths::GameFolder();
    EXPECT_EQ(asked, (std::vector<std::string>{root + "gfx/a.png", root + "gfx/missing.png", root + "gfx/c.png",
                                               root + "gfx/sheet.png|spark"}));
    // 4 = the three plain paths the resolver answered with empty pieces, plus the blank line.
    EXPECT_EQ(missing, 4); // the resolver answered empty for the plain paths
    ASSERT_EQ(ParticleImages().size(), 5u);
    // The atlas piece is stored just as the resolver built it, including its offset into the
    // sheet.
    EXPECT_EQ(ParticleImages()[4].x, 8);

    // A list that cannot be read empties the list.
    EXPECT_EQ(LoadParticleImages((dir / "none.txt").string()), -1);
    EXPECT_TRUE(ParticleImages().empty());
}

// ---- Drawing ----

TEST_F(Particles, DrawsCentredAtThePackageOffsetLightOverAlpha)
{
    platform::SetVirtualResolution(64, 64, 0);
    // Rasterising is switched on only here, so the probed pixels really are written.
    platform::SetRasterising(true);
    SetParticleImages({WholeParticleImage(WhitePicture(4, 4))});
    struct Case {
        const char* what;
        float packageAlpha;
        bool withLight;
        int px, py; // pixel probed
        int r, g;   // expected there
    } cases[] = {
        {"centre of a red picture", 1, false, 30, 25, 255, 0},
        {"its corners", 1, false, 28, 23, 255, 0},
        {"", 1, false, 31, 26, 255, 0},
        {"outside", 1, false, 27, 25, 0, 0},
        {"", 1, false, 32, 25, 0, 0},
        {"", 1, false, 30, 22, 0, 0},
        {"package alpha", 0.5f, false, 30, 25, 128, 0},
        {"green light added over the red", 1, true, 30, 25, 255, 255},
    };
    for (const Case& c : cases) {
        platform::Cls();
        ClearParticles(pk.get());
        // Particles sit still at (20, 20); the package offset moves them to (30, 25), and a 4 x 4
        // picture centred there covers x 28..31 and y 23..26, so 27, 32 and 22 fall outside.
        pk->Ax = 10, pk->Ay = 5, pk->PackageAlpha = c.packageAlpha;
        // The light one is emitted first: pool order, not emission order, puts it on top.
        if (c.withLight)
            SpawnParticle(0, 0, 20, 20, 20, 20, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 1, 1, 1, 1, 1, 1, 0, 0, kLight, 0,
                          1000, pk.get(), kRouteLine);
        // Red at both ends, drawn over the black left by Cls, so half package alpha leaves about
        // 255 * 0.5 = 128 red.
        SpawnParticle(0, 0, 20, 20, 20, 20, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, kAlpha, 0, 1000,
                      pk.get(), kRouteLine);
        DrawParticles(pk.get());
        const platform::Pixel px = platform::ReadPixel(c.px, c.py);
        EXPECT_NEAR(px.r, c.r, 2) << c.what << " (" << c.px << ", " << c.py << ")";
        EXPECT_NEAR(px.g, c.g, 2) << c.what << " (" << c.px << ", " << c.py << ")";
    }
    // The caller's drawing state is back (the last particle drawn was green).
    EXPECT_EQ(platform::ColorRed(), 255);
    EXPECT_EQ(platform::ColorGreen(), 255);
    EXPECT_EQ(platform::ColorBlue(), 255);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 1);
    EXPECT_EQ(platform::GetBlend(), kAlpha);
}

// Light particles of two pictures emitted in turn are drawn picture by
// picture: a handful of renderer calls, not one per particle.
TEST_F(Particles, LightParticlesBatchByPicture)
{
    platform::SetVirtualResolution(64, 64, 0);
    // Two pictures, so particles alternating between 0 and 1 through i % 2 can only batch if they
    // are grouped by picture.
    SetParticleImages({WholeParticleImage(WhitePicture(4, 4)), WholeParticleImage(WhitePicture(4, 4))});
    PParticlePackage many = CreateParticlePackage(64);
    for (int i = 0; i < 40; ++i)
        SpawnParticle(0, i % 2, 20, 20, 20, 20, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 1, 1, 1, 1, 1, 1, 0, 0,
                      kLight, 0, 1000, many.get(), kRouteLine);
    platform::Cls();
    // The batch count is read before the draw and compared after Flip, because Flip moves the
    // current frame's figures into LastFrameStats.
    const int before = platform::CurrentFrameStats().batches;
    EXPECT_EQ(DrawParticles(many.get()), 40);
    platform::Flip();
    // 40 particles in no more than 4 renderer batches; one batch per particle would give 40.
    EXPECT_LE(platform::LastFrameStats().batches - before, 4);
}

TEST_F(Particles, FrameFigureSumsEveryPackage)
{
    PParticlePackage second = CreateParticlePackage(8);
    // Closes the frame that earlier draws may have opened, so the next figure counts only this
    // test's draws.
    MarkParticleFrame(); // whatever earlier draws left uncounted
    Emit(kAlpha, 0, 1000);
    Emit(kLight, 0, 1000);
    Emit(kLight, 0, 1000, 0, nullptr, 0, second.get());
    Emit(kLight, 500, 1000, 0, nullptr, 0, second.get()); // waiting: not drawn
    DrawParticles(pk.get());
    DrawParticles(second.get());
    MarkParticleFrame();
    // One alpha and one light particle from pk, plus the light one from second that has already
    // started: 3.
    EXPECT_EQ(ParticlesDrawnLastFrame(), 3);
    MarkParticleFrame();
    // No draws since the previous mark gives 0, so each mark starts a fresh count.
    EXPECT_EQ(ParticlesDrawnLastFrame(), 0);
}

// ---- Emitters ----

TEST_F(Particles, PieceBurstFollowsItsRecipe)
{
    // Forty seeds exercise the random ranges rather than one fixed outcome.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::Rng().Seed(seed);
        ClearParticles(pk.get());
        // The last argument, 100, shows up as a start of 1000 + 100 = 1100 in both particles.
        PieceBurst(200, 300, 1, 2, 3, 16, 500, 100, pk.get());
        ASSERT_EQ(pk->lightBlend_particles.InUse(), 2);
        EXPECT_EQ(pk->alphaBlend_particles.InUse(), 0);
        const TParticle& light = pk->lightBlend_particles[0];
        const TParticle& glow = pk->lightBlend_particles[1];
        EXPECT_EQ(light.n, 5);
        EXPECT_EQ(glow.n, 12);
        // Both particles fly the same quadratic route from the burst point, starting together with
        // a 500 ms life.
        for (const TParticle* p : {&light, &glow}) {
            EXPECT_EQ(p->isUsingBothPoints, kRouteQuad);
            EXPECT_EQ(p->startTime, 1100);
            EXPECT_EQ(p->lifeTime, 500);
            EXPECT_EQ(p->x1, 200);
            EXPECT_EQ(p->y1, 300);
            // dx in -16..16, then d in 8..16 to one side
            const float side = p->x2 - 200;
            EXPECT_TRUE(side >= -32 && side <= 32) << seed;
            EXPECT_GE(p->y2 - 300, 32);
            EXPECT_LE(p->y2 - 300, 48);
            // The control point's x is set a third of the way toward the landing side, truncated
            // to int.
            EXPECT_EQ(p->mx1, static_cast<int>(200 + side * 0.33f)) << seed;
            EXPECT_GE(300 - p->my1, 16);
            EXPECT_LE(300 - p->my1, 24);
        }
        // The second particle shares the first one's landing point and control height, so the two
        // fly together.
        EXPECT_EQ(glow.x2, light.x2);
        EXPECT_EQ(glow.my1, light.my1);
        EXPECT_EQ(light.a1, 0.25f);
        EXPECT_EQ(light.sx2, 1);
        EXPECT_EQ(light.b2, 255);
        EXPECT_EQ(glow.a1, 1);
        EXPECT_EQ(glow.sy2, 2);
        EXPECT_GE(glow.g1, 230);
        EXPECT_LE(glow.b1, 50);
        EXPECT_EQ(glow.b2, 0);
        EXPECT_EQ(glow.g2, 255);
    }
}

TEST_F(Particles, BombRaysRingTheCentre)
{
    PParticlePackage big = CreateParticlePackage(200);
    const struct {
        float step;
        int rays;
    } cases[] = {{10, 36}, {7, 51}, {90, 4}, {360, 1}, {0, 0}, {-10, 0}};
    for (const auto& c : cases) {
        ClearParticles(big.get());
        BombRays(100, 120, 1, 0, 750, c.step, 255, 150, 50, 2, big.get());
        EXPECT_EQ(big->lightBlend_particles.InUse(), c.rays) << "step " << c.step;
        for (int k = 0; k < c.rays; ++k) {
            const TParticle& p = big->lightBlend_particles[k];
            // Ray k sits at angle k * step, with its picture turned 90 degrees back from that
            // angle.
            const float a = k * c.step;
            EXPECT_EQ(p.n, 7);
            EXPECT_EQ(p.PositioningType, kPositionEllipse);
            EXPECT_EQ(p.posRotX1, a);
            EXPECT_EQ(p.posRotY2, a);
            EXPECT_EQ(p.rot1, a - 90);
            EXPECT_EQ(p.rot2, a - 90);
            EXPECT_EQ(p.w2, 1);
            EXPECT_EQ(p.sy1, 0.5f);
            EXPECT_EQ(p.sy2, 12);
            EXPECT_EQ(p.r1, 255);
            // End colours land near the requested 255, 150, 50, within 15 either way; the start
            // red stays exactly 255.
            EXPECT_NEAR(p.r2, 250, 15);
            EXPECT_NEAR(p.g2, 150, 15);
            EXPECT_NEAR(p.b2, 50, 15);
        }
    }
}

TEST_F(Particles, EmittersUseTheirPicturesBlendsAndShapes)
{
    enum Shape { RISES, QUAD, STILL, CUBIC, RING };
    // Each case gives the emitter, how many light particles it must make, the picture numbers it
    // may use, the route shape, whether isAlphaBack is set, and extra checks run on each particle.
    struct Case {
        const char* what;
        std::function<void(TParticlePackage*)> emit;
        int count;
        std::set<int> images;
        Shape shape;
        bool glow;
        std::function<void(const TParticle&)> more; // the look of each particle
    };
    // The start colour as whole numbers, so a colour can be compared with a list.
    const auto colourOf = [](const TParticle& p) { return std::vector<int>{int(p.r1), int(p.g1), int(p.b1)}; };
    const std::vector<Case> cases = {
        {"building glow, yellow", [](TParticlePackage* k) { BuildingGlowYellow(50, 60, k); }, 2, {12}, RISES, true,
         [&](const TParticle& p) {
             EXPECT_EQ(p.y1 - p.y2, 24);
             EXPECT_EQ(p.lifeTime, 1000);
             // With the clock at 1000, a start of 2000 at most means a delay of up to 1000 ms.
             EXPECT_LE(p.startTime, 2000);
             EXPECT_TRUE(colourOf(p) == std::vector<int>({255, 255, 0}) ||
                         colourOf(p) == std::vector<int>({255, 255, 255}));
         }},
        {"building glow, red", [](TParticlePackage* k) { BuildingGlowRed(50, 60, k); }, 2, {12}, RISES, true,
         [&](const TParticle& p) {
             EXPECT_EQ(p.y1 - p.y2, 32);
             EXPECT_TRUE(colourOf(p) == std::vector<int>({255, 0, 0}) ||
                         colourOf(p) == std::vector<int>({255, 255, 255}));
         }},
        {"summary glow", [](TParticlePackage* k) { SummaryGlow(50, 600, k); }, 2, {12}, RISES, true,
         [&](const TParticle& p) {
             EXPECT_GE(p.y1 - p.y2, 256);
             EXPECT_LE(p.y1 - p.y2, 512);
             // Starts between 2000 and 7000 mean delays of 1000 to 6000 ms from the clock's 1000.
             EXPECT_GE(p.startTime, 2000);
             EXPECT_LE(p.startTime, 7000);
             EXPECT_GE(p.lifeTime, 2500);
             EXPECT_LE(p.lifeTime, 3500);
             EXPECT_TRUE(colourOf(p) == std::vector<int>({0, 255, 255}) ||
                         colourOf(p) == std::vector<int>({255, 255, 255}));
         }},
        {"fountain drop", [](TParticlePackage* k) { FountainDrop(50, 60, 40, 30, 800, k); }, 1, {3}, QUAD, false,
         [](const TParticle& p) { EXPECT_LT(p.my1, std::min(p.y1, p.y2)); }},
        {"waterfall drop", [](TParticlePackage* k) { WaterfallDrop(50, 60, 30, 100, k); }, 1, {3}, QUAD, false,
         [](const TParticle& p) { EXPECT_GT(p.y2, p.y1); }},
        {"waterfall spray", [](TParticlePackage* k) { WaterfallSpray(50, 60, 30, k); }, 1, {3}, QUAD, false,
         [](const TParticle& p) { EXPECT_LT(p.my1, p.y1); }},
        {"spark", [](TParticlePackage* k) { Spark(50, 60, k); }, 1, {3}, STILL, true, nullptr},
        {"fire", [](TParticlePackage* k) { FireParticle(50, 60, k); }, 1, {9}, CUBIC, false,
         [](const TParticle& p) {
             EXPECT_LT(p.y2, p.y1);
             EXPECT_EQ(p.r1, 255);
             EXPECT_GT(p.r1, p.b1);
         }},
        {"blast ring", [](TParticlePackage* k) { BlastRing(50, 60, 40, 12, CreateRGB(255, 200, 80), 0, 600, k); },
         12, {7}, RING, false, [](const TParticle& p) { EXPECT_NEAR(p.w2, 40, 6); }},
        {"flying bomb trail", [](TParticlePackage* k) { FlyingBombTrail(50, 60, k); }, 1, {9, 10}, RING, false,
         [](const TParticle& p) {
             EXPECT_TRUE(p.r1 >= 200 && p.r1 <= 250 && p.g1 >= 130 && p.g1 <= 170 && p.b1 >= 35 && p.b1 <= 60);
         }},
        {"hammer hover", [](TParticlePackage* k) { HammerHover(50, 60, k); }, 2, {5, 12}, RISES, true, nullptr},
        {"potion hover", [](TParticlePackage* k) { PotionHover(50, 60, k); }, 2, {5, 12}, RISES, true, nullptr},
        {"book hover", [](TParticlePackage* k) { BookHover(50, 60, k); }, 1, {5}, RISES, true, nullptr},
        {"cross fire", [](TParticlePackage* k) { CrossFire(0, 60, 200, 60, 6, k); }, 6, {9}, QUAD, false,
         [](const TParticle& p) { EXPECT_LT(p.y2, p.y1); }},
    };
    PParticlePackage big = CreateParticlePackage(64);
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            platform::Rng().Seed(seed);
            // Ten seeds per emitter; the same package is cleared each time, so the particles
            // always fill light slots from 0.
            ClearParticles(big.get());
            c.emit(big.get());
            EXPECT_EQ(big->alphaBlend_particles.InUse(), 0) << c.what;
            ASSERT_EQ(big->lightBlend_particles.InUse(), c.count) << c.what;
            std::set<int> seen;
            for (int k = 0; k < c.count; ++k) {
                const TParticle& p = big->lightBlend_particles[k];
                seen.insert(p.n);
                EXPECT_EQ(p.blend, kLight) << c.what;
                EXPECT_EQ(p.isAlphaBack != 0, c.glow) << c.what;
                EXPECT_EQ(p.PositioningType == kPositionEllipse, c.shape == RING) << c.what;
                switch (c.shape) {
                case RISES:
                    // A rising particle moves straight up: same x at both ends, end y above the
                    // start.
                    EXPECT_EQ(p.isUsingBothPoints, kRouteLine) << c.what;
                    EXPECT_LT(p.y2, p.y1) << c.what;
                    EXPECT_EQ(p.x2, p.x1) << c.what;
                    break;
                case QUAD: EXPECT_EQ(p.isUsingBothPoints, kRouteQuad) << c.what; break;
                case CUBIC: EXPECT_EQ(p.isUsingBothPoints, kRouteCubic) << c.what; break;
                case STILL:
                    // A still particle has its end and its first control point on its start.
                    EXPECT_TRUE(p.x1 == p.x2 && p.y1 == p.y2 && p.mx1 == p.x1 && p.my1 == p.y1) << c.what;
                    break;
                case RING: EXPECT_EQ(p.w1, 0) << c.what; break;
                }
                if (c.more)
                    c.more(p);
            }
            for (int n : seen)
                EXPECT_TRUE(c.images.count(n)) << c.what << " used picture " << n;
            // When the emitter makes at least as many particles as it has allowed pictures, every
            // allowed picture must show up; the flying bomb trail's one particle may use either 9
            // or 10.
            if (c.images.size() <= size_t(c.count)) {
                EXPECT_EQ(seen.size(), c.images.size()) << c.what;
            }
        }
    }

    // The linear emitter: the caller's picture, blend and colour on a straight line.
    ClearParticles(big.get());
    // Unlike the emitters above, this one uses the blend it is given, so with kAlpha the particle
    // goes into the alpha pool.
    LinearEmitter(4, 0, 0, 80, 40, CreateRGB(10, 20, 30), 1, 0, 1, 2, kAlpha, 50, 400, big.get());
    ASSERT_EQ(big->alphaBlend_particles.InUse(), 1);
    const TParticle& p = big->alphaBlend_particles[0];
    EXPECT_EQ(p.n, 4);
    EXPECT_EQ(p.isUsingBothPoints, kRouteLine);
    EXPECT_EQ(colourOf(p), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(p.b2, 30);
    EXPECT_EQ(p.x2, 80);
}

// The backgrounds' drops: where they start and land, when they start, and
// the shape of their flight.
TEST_F(Particles, BackgroundDropsFlyFromWhereTheyStartToWhereTheyAreSent)
{
    const struct {
        float height, dx, dy;
    } arcs[] = {{24, 50, 25}, {20, -40, 30}, {28, 0, 20}, {0, 30, 20}, {10, 20, -5}};
    for (const auto& c : arcs) {
        ClearParticles(pk.get());
        At(1000);
        // The 30 ms delay gives a start of 1030, and the 1000 ms life runs to 2030.
        FountainDrop(100, 200, c.height, c.dx, c.dy, 30, 1000, pk.get());
        ASSERT_EQ(pk->lightBlend_particles.InUse(), 1);
        TParticle& p = pk->lightBlend_particles[0];
        EXPECT_EQ(p.n, 3);
        EXPECT_EQ(p.isUsingBothPoints, kRouteQuad);
        EXPECT_EQ(p.startTime, 1030);
        EXPECT_EQ(p.lifeTime, 1000);
        EXPECT_EQ(p.x1, 100);
        EXPECT_EQ(p.y1, 200);
        EXPECT_EQ(p.x2, static_cast<int>(100 + c.dx));
        EXPECT_EQ(p.y2, static_cast<int>(200 + c.dy));
        // The highest point of its flight lies height above the spout.
        float top = 1e9f;
        // The clock is stepped every 2 ms through the whole life and the smallest y, the highest
        // point on screen, is kept.
        for (int64_t t = 1030; t <= 2030; t += 2) {
            At(t);
            p.update();
            top = std::min(top, p.y);
        }
        // For example, with height 24 the lowest y seen must be within 1 of 200 - 24 = 176.
        EXPECT_NEAR(200 - top, c.height, 1.0f) << c.height << " " << c.dx << " " << c.dy;
        // An even pace sideways: half way across at half its life.
        At(1530);
        p.update();
        EXPECT_NEAR(p.x, 100 + c.dx / 2, 1.0f);
    }

    for (int variant = 0; variant < 2; ++variant) {
        for (int k = 0; k < 10; ++k) {
            ClearParticles(pk.get());
            At(1000);
            // Each variant runs ten times because the drops' look is random; the route and timing
            // checks must hold every time.
            if (variant == 0)
                WaterfallDropA(100, 200, 80, -12, 40, 700, pk.get());
            else
                WaterfallDropB(100, 200, 80, -12, 40, 700, pk.get());
            ASSERT_EQ(pk->lightBlend_particles.InUse(), 1);
            TParticle& p = pk->lightBlend_particles[0];
            EXPECT_EQ(p.n, 3);
            EXPECT_EQ(p.isUsingBothPoints, kRouteQuad);
            EXPECT_EQ(p.startTime, 1040);
            EXPECT_EQ(p.lifeTime, 700);
            // The end is the start moved by dx -12 and a fall of 80: (88, 280).
            EXPECT_TRUE(p.x1 == 100 && p.y1 == 200 && p.x2 == 88 && p.y2 == 280);
            // The control point at the start's height and the end's x makes the drop leave the lip
            // sideways and then fall.
            EXPECT_TRUE(p.my1 == p.y1 && p.mx1 == p.x2) << "leaves the lip sideways";
            EXPECT_GT(p.a1, p.a2);
            EXPECT_GT(p.sx2, p.sx1);
            if (variant == 0)
                EXPECT_LT(p.sx1, 0.4f) << "fine drops";
            else
                EXPECT_GE(p.sx1, 0.5f) << "larger drops";
            // It falls faster and faster: the second half of its life covers
            // more of the fall than the first.
            At(1040 + 350);
            p.update();
            // With the control point level with the start, the quadratic gives y = 200 + 80 * t^2,
            // so at half the life y = 220: 20 fallen versus 60 still to go.
            EXPECT_LT(p.y - 200, 280 - p.y);
        }
    }
}

// ---- Steady state ----

TEST_F(Particles, EmittingAndDrawingNeverAllocate)
{
    // 4000 slots per pool, more than the frames below can fill, so no emitter call fails for lack
    // of room.
    PParticlePackage level = CreateParticlePackage(4000);
    SetParticleImages({WholeParticleImage(WhitePicture(4, 4))});
    // One 16 ms frame: emitters of several kinds, a light particle with an alpha follow-up, a draw
    // and a frame mark, so the frame covers emission, follow-up placement, batching and frame
    // counting.
    const auto frame = [&] {
        clock->Advance(16);
        // The burst's delay is drawn at random from 0 to 200 ms.
        PieceBurst(300, 200, 0, 0, 0, 16, 500, platform::Rng().Int(0, 200), level.get());
        BombRays(500, 400, 1, 0, 750, 10, 255, 150, 50, 2, level.get());
        FireParticle(100, 100, level.get());
        BlastRing(200, 200, 60, 8, CreateRGB(255, 255, 255), 0, 400, level.get());
        TParticle* follow = Emit(kAlpha, 100, 300, 0, nullptr, 1, level.get());
        Emit(kLight, 0, 200, 0, follow, 0, level.get());
        DrawParticles(level.get());
        MarkParticleFrame();
    };
    for (int k = 0; k < 120; ++k) // pools fill and empty, the platform's batch grows to size
        frame();
    g_allocations = 0;
    // Counting covers only the second 120 frames, about 1.9 s of virtual time, by which point
    // particles are both being born and dying.
    g_countAllocations = true;
    for (int k = 0; k < 120; ++k)
        frame();
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(ParticlesDrawnLastFrame(), 100); // the package is really busy
    // Only the follow-ups are in the alpha pool, so a non-empty alpha pool shows follow-ups being
    // placed during the measured frames.
    EXPECT_GT(level->alphaBlend_particles.InUse(), 0); // follow-ups among them
}

} // namespace
