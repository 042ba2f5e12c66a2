// The particle kinds of the level backgrounds: what each emits and where,
// the emission timers against the clock (frame rates, slow frames), the
// background's fading of their particles, and what they make of bad data.
// A virtual clock drives them; drawing goes to a headless display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/platform/platform.h"
#include "citymap/backgrounds.h"
#include "citymap/bgparticles.h"
#include "datafiles/blockfile.h"
#include "fx/particles.h"
#include "fx/timing.h"
#include "support/headless.h"

namespace {

using citymap::TBackgroundFirePlace;
using citymap::TBackgroundFountain;
using citymap::TBackgroundObject;
using citymap::TBackgroundParticles;
using citymap::TBackgroundShine;
using citymap::TBackgroundStarfield;
using citymap::TBackgroundWaterfall;
using citymap::TBackgroundWaterFlow;
namespace pimg = particle_image;

constexpr int kAlpha = 3;
constexpr int kLight = 4;

// True when any line begins with start. rfind from position 0 can only match at the front, so this
// is a prefix test, and an empty list gives false.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// Fixture shared by every test here: one headless display per suite, and for each test a virtual
// clock read from now, fixed random seeds and emptied particle state, so counts and ranges repeat
// from run to run.
class BgParticles : public ::testing::Test {
protected:
    // The 64 x 64 display is opened once for the suite and shut in TearDownTestSuite; the pixel
    // read later in the file lies inside it.
    static void SetUpTestSuite() { testsupport::OpenHeadlessDisplay(64, 64); }
    static void TearDownTestSuite() { platform::Shutdown(); }

    void SetUp() override
    {
        // The clock returns the fixture's now, so assigning now is the only way time moves.
        // TearDown clears the source because this lambda holds a pointer to the fixture.
        fx::SetAppClockSource([this] { return now; });
        // Both generators are seeded for each test, so the ranges checked below come from the same
        // draws on every run. The table test reseeds the background generator itself to cover ten
        // draws.
        citymap::BackgroundRandom().Seed(11);
        ParticleRandom().Seed(5);
        ClearParticles(); // the default package: nothing here may land in it
        // Drawing state and rasterising are reset here and again in TearDown. This keeps one
        // test's alpha or raster setting from reaching the next, and only the alpha-halving test
        // turns rasterising on.
        platform::ResetDrawState();
        platform::SetRasterising(false);
        // No particle images by default; only the raster test installs some, and TearDown empties
        // them again.
        SetParticleImages({});
    }
    void TearDown() override
    {
        fx::SetAppClockSource({});
        SetParticleImages({});
        platform::SetRasterising(false);
        platform::ResetDrawState();
    }

    // A kind read from its block as the background reads it, then loaded.
    template <class T = TBackgroundParticles>
    std::shared_ptr<T> Make(const std::string& kind, const std::string& keys)
    {
        // An unknown kind gives null. EXPECT is used rather than ASSERT because ASSERT cannot be
        // used in a function that returns a value, so callers get nullptr and check it themselves.
        std::shared_ptr<TBackgroundObject> o = citymap::CreateParticleKind(kind);
        EXPECT_TRUE(o) << kind;
        if (!o)
            return nullptr;
        PBlockFile block = ParseBlockText(keys, kind);
        // Most kinds get their package during LoadData; the fountain's comes only with Load, as
        // the loading test shows. Skipping a step or changing the order would leave an object
        // unlike one the background loads.
        o->LoadStandard("bg", *block);
        o->LoadData(*block, "bg");
        o->Load();
        o->OnLoad();
        o->Reset();
        // The cast gives null, and a failure, when the object the kind creates is not a T.
        auto typed = std::dynamic_pointer_cast<T>(o);
        EXPECT_TRUE(typed) << kind;
        return typed;
    }
    // One frame of the object at time `at`, in the background's order.
    void Frame(TBackgroundObject& o, int64_t at, float backgroundAlpha = 1)
    {
        // now is set before Update so every step of the frame reads the same time.
        now = at;
        // The draw calls receive the background alpha, which the fading tests read back from the
        // package's PackageAlpha.
        o.Update(1);
        o.OnUpdate(1);
        o.Draw(backgroundAlpha);
        o.OnDraw(backgroundAlpha);
    }
    // Particles held by the object's package, waiting ones included.
    static int Live(const TBackgroundParticles& o)
    {
        // A kind without a package counts as zero. Particles whose start time still lies ahead are
        // already in use and so are counted.
        return o.Package ? o.Package->lightBlend_particles.InUse() + o.Package->alphaBlend_particles.InUse() : 0;
    }
    static std::vector<const TParticle*> InUse(const TParticlePool& pool)
    {
        // Pointers into the pool stay meaningful only while the pool is untouched, so each test
        // reads them before its next Frame.
        std::vector<const TParticle*> out;
        for (const TParticle& p : pool)
            if (p.isOnUse)
                out.push_back(&p);
        return out;
    }

    // Every test moves the clock forward from here through Frame.
    int64_t now = 1000;
};

// ---- Timers ----

TEST_F(BgParticles, AnEmissionIsDueOncePastItsTimeAndTheNextNeverLiesInThePast)
{
    // Each case feeds EmissionDue a next time, the clock and an interval, and states whether an
    // emission is due and where next ends up.
    const struct {
        const char* what;
        int64_t next, now;
        int interval;
        bool due;
        int64_t after;
    } cases[] = {
        {"not yet", 1000, 990, 20, false, 1000},
        {"exactly at its time: not yet", 1000, 1000, 20, false, 1000},
        {"a frame late: the cadence holds", 1000, 1007, 20, true, 1020},
        {"almost an interval late", 1000, 1019, 20, true, 1020},
        {"landing on the next due time, not past it", 1000, 1020, 20, true, 1020},
        {"past the next due time too: from now", 1000, 1021, 20, true, 1041},
        {"after a long frame: from now", 1000, 3000, 20, true, 3020},
        {"the first emission of a new object", 0, 5000, 100, true, 5100},
        {"no interval: every frame", 1000, 1016, 0, true, 1016},
    };
    // The table pins down this rule: an emission is due only when now is strictly past next. Next
    // then moves one interval on if that does not leave it behind now, or else to now plus the
    // interval. With next 1000 and interval 20, now 1020 gives 1020 and now 1021 gives 1041.
    for (const auto& c : cases) {
        int64_t next = c.next;
        EXPECT_EQ(citymap::EmissionDue(next, c.now, c.interval), c.due) << c.what;
        EXPECT_EQ(next, c.after) << c.what;
    }
    // A random interval is drawn only when the emission is due.
    int64_t next = 1000;
    // Reseeding fixes the state that both calls start from.
    citymap::BackgroundRandom().Seed(3);
    EXPECT_FALSE(citymap::EmissionDue(next, 900, 50, 60));
    // r is initialised from the generator after the not-due call. Its draw of Int(50, 60)
    // therefore matches what the due call draws only if the not-due call drew nothing.
    const int drawn = [] {
        platform::Random r = citymap::BackgroundRandom();
        return r.Int(50, 60);
    }();
    // 1001 is not past 1000 plus any interval from 50 to 60, so next moves on from 1000 rather
    // than from now.
    EXPECT_TRUE(citymap::EmissionDue(next, 1001, 50, 60));
    EXPECT_EQ(next, 1000 + drawn);
}

// Five drops every 20 ms whether the frames come every millisecond or at 60
// a second; frames longer than the interval give one batch each, never more.
TEST_F(BgParticles, TheFountainKeepsItsCadenceWhateverTheFrameRate)
{
    // Frame lengths cycle through steps from 1000 to 1400 against the fountain's 20 ms interval,
    // giving 20 or 21 batches. With 50 ms frames, each of the nine frames at 1000, 1050, ..., 1400
    // is due.
    const struct {
        std::vector<int> steps; // frame lengths in ms, repeated
        int minBatches, maxBatches;
    } cases[] = {
        {{1}, 20, 21},      {{5}, 20, 21},      {{8}, 20, 21},
        {{16, 17, 17}, 20, 21}, {{20}, 20, 21}, {{50}, 9, 9}, // 1000..1400: one batch per frame
    };
    for (const auto& c : cases) {
        auto f = Make<TBackgroundFountain>("FOUNTAIN", "Dim = 300, 400\n");
        ASSERT_TRUE(f && f->Package);
        int64_t t = 1000;
        size_t k = 0;
        int batches = 0, before = 0;
        while (t <= 1400) {
            Frame(*f, t);
            // Counting by difference relies on no drop dying within these 400 ms; the table test
            // shows fountain drops live 1000 to 1500 ms.
            const int added = Live(*f) - before;
            // Ten drops from one frame would mean a catch-up burst of two batches.
            ASSERT_TRUE(added == 0 || added == 5) << "step " << c.steps[0] << " at " << t;
            batches += added / 5;
            before = Live(*f);
            // k cycles through the steps, so {16, 17, 17} averages about 60 frames a second.
            t += c.steps[k++ % c.steps.size()];
        }
        EXPECT_GE(batches, c.minBatches) << "step " << c.steps[0];
        EXPECT_LE(batches, c.maxBatches) << "step " << c.steps[0];
    }
}

TEST_F(BgParticles, AfterATwoSecondFrameTheFountainEmitsOneBatchAndStartsAgainFromNow)
{
    auto f = Make<TBackgroundFountain>("FOUNTAIN", "Dim = 300, 400\n");
    ASSERT_TRUE(f);
    // Emissions come at 1000, 1030, 1050, 1070 and 1090. The time must be strictly past next, so
    // each 20 ms mark is only caught on the frame after it.
    for (int64_t t = 1000; t <= 1100; t += 10) // due at 1000, 1020, ..., 1080, passed a frame later
        Frame(*f, t);
    EXPECT_EQ(Live(*f), 25);
    // 3100 is more than an interval past next, so there is one batch only, and next becomes 3120.
    Frame(*f, 3100); // every earlier drop has lived out its life by now
    EXPECT_EQ(Live(*f), 5);
    Frame(*f, 3110);
    EXPECT_EQ(Live(*f), 5);
    // 3120 equals next and is not past it.
    Frame(*f, 3120);
    EXPECT_EQ(Live(*f), 5);
    // One millisecond later it is past, and a second batch joins the first.
    Frame(*f, 3121);
    EXPECT_EQ(Live(*f), 10);
}

// Each kind with an interval of 100 ms: one batch at once, one after a
// five-second frame, then none until 100 ms after that.
TEST_F(BgParticles, EveryKindEmitsOnceAfterASlowFrameAndThenWaitsAFullInterval)
{
    const struct {
        const char* kind;
        std::string keys;
        int batch; // particles per emission
    } cases[] = {
        {"WATERFIELD", "Particles = 100\nEmission = 100, 3\nDim = 200, 100, 50, 20\n", 3},
        {"WATERFALL", "Particles = 100\nEmission = 100, 4\nDistance = 50, 80\nLifeTime = 1000, 1000\n", 4},
        {"WATERFLOW", "Particles = 100\nEmission = 100, 2\nLifeTime = 1000, 1000\nTarget = 400, 300\n", 2},
        {"FIREPLACE", "Particles = 100\nType = 0\nEmission = 100, 2\nEmissionDistance = 20, 40\n", 4},
        {"FIREPLACE", "Particles = 100\nType = 2\nEmission = 100, 2\nEmissionDistance = 20, 40\n", 2},
        {"STARFIELD", "Particles = 100\nEmission = 100, 100, 5\nDim = 200, 100, 50, 20\n", 5},
        {"SHINES", "Particles = 100\nEmission = 100, 100, 2\nPoint = 300, 200\n", 2},
    };
    for (const auto& c : cases) {
        auto o = Make(c.kind, c.keys);
        ASSERT_TRUE(o && o->Package) << c.kind;
        Frame(*o, 1000);
        // A fireplace of type 0 counts 4 per emission because each of its 2 flames brings one
        // smoke particle, as the fireplace test checks.
        EXPECT_EQ(Live(*o), c.batch) << c.kind;
        // Five seconds late gives one batch, and next becomes 6100; the count shows the first
        // batch has died by then.
        Frame(*o, 6000);
        EXPECT_EQ(Live(*o), c.batch) << c.kind << ": one batch after the long frame";
        Frame(*o, 6016);
        // 6100 equals next, so no emission is due yet.
        Frame(*o, 6100);
        EXPECT_EQ(Live(*o), c.batch) << c.kind << ": the next waits a whole interval from now";
        Frame(*o, 6101);
        EXPECT_EQ(Live(*o), 2 * c.batch) << c.kind;
        // gtest streams the message only when the check fails, so front() is read only when the
        // list has an entry.
        EXPECT_TRUE(o->dataIssues.empty()) << c.kind << ": " << o->dataIssues.front();
        // Every kind must emit into its own package; the shared default one stays empty.
        EXPECT_EQ(DefaultParticlePackage().lightBlend_particles.InUse(), 0) << c.kind;
    }
}

// ---- What each kind emits ----

TEST_F(BgParticles, AFirePlaceEmitsItsFlamesAndForTheStandardFireOneSmokeEach)
{
    // Types 0 to 2 make three flames per 200 ms, and 3 and -1 make none. Only type 0 adds smoke,
    // one per flame.
    const struct {
        int type;
        int flames, smoke;       // per interval, count 3
        float s1lo, s1hi, s2lo, s2hi; // flame scales
    } cases[] = {
        {0, 3, 3, 0.35f, 0.5f, 0.5f, 0.75f},
        {1, 3, 0, 0.1f, 0.25f, 0.15f, 0.3f},
        {2, 3, 0, 0.05f, 0.1f, 0.1f, 0.15f},
        {3, 0, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Straight up, 50 pixels, from an ellipse of 10 x 4 around (200, 300).
        auto o = Make<TBackgroundFirePlace>(
            "FIREPLACE", "Particles = 100\nType = " + std::to_string(c.type) +
                             "\nEmission = 200, 3\nEmissionDir = 0, 0\nEmissionDistance = 50, 50\n"
                             "Dim = 371, 300, 10, 4\n");
        ASSERT_TRUE(o);
        Frame(*o, 1000);
        const TParticlePackage& pk = *o->Package;
        EXPECT_EQ(pk.lightBlend_particles.InUse(), c.flames) << "type " << c.type;
        EXPECT_EQ(pk.alphaBlend_particles.InUse(), c.smoke) << "type " << c.type;
        // A "Type:" report appears exactly when no flames come, that is for types 3 and -1.
        EXPECT_EQ(HasLineStarting(o->dataIssues, "Type:"), c.flames == 0) << "type " << c.type;
        // Flames start within the 10 x 4 ellipse around (200, 300) and rise exactly 50 pixels.
        // They follow a cubic route whose first control point sits at the start height and whose
        // second sits at the midpoint height.
        for (const TParticle* p : InUse(pk.lightBlend_particles)) {
            EXPECT_EQ(p->n, pimg::kFlame);
            EXPECT_EQ(p->isAlphaBack, 1);
            EXPECT_EQ(p->a2, 1);
            EXPECT_GE(p->x1, 190);
            EXPECT_LE(p->x1, 210);
            EXPECT_GE(p->y1, 296);
            EXPECT_LE(p->y1, 304);
            EXPECT_EQ(p->x2, p->x1) << "straight up";
            EXPECT_EQ(p->y1 - p->y2, 50);
            EXPECT_EQ(p->isUsingBothPoints, kRouteCubic);
            EXPECT_EQ(p->my1, p->y1);
            // With y1 301 and y2 251 the midpoint 276 is exact; with y2 250 the half is dropped,
            // so 275.5 becomes 275.
            EXPECT_EQ(p->my2, std::trunc((p->y1 + p->y2) / 2));
            EXPECT_GE(p->sx1, c.s1lo);
            EXPECT_LE(p->sx1, c.s1hi);
            EXPECT_GE(p->sy2, c.s2lo);
            EXPECT_LE(p->sy2, c.s2hi);
            // Start delays spread across the 200 ms interval but never beyond it.
            EXPECT_LE(p->startTime - 1000, 200) << "delay within the interval";
            // Type 0 has a fixed 1000 ms life and fixed colour channels. The other types draw a
            // life of 1000 to 1500 ms and a warm colour whose red stays constant, with one scale
            // on both axes.
            if (c.type == 0) {
                EXPECT_EQ(p->lifeTime, 1000);
                EXPECT_EQ(p->r1, 255);
                EXPECT_EQ(p->g1, 0);
                EXPECT_EQ(p->g2, 155);
                EXPECT_EQ(p->b2, 50);
            } else {
                EXPECT_GE(p->lifeTime, 1000);
                EXPECT_LE(p->lifeTime, 1500);
                EXPECT_EQ(p->r1, p->r2);
                EXPECT_GE(p->r1, 200);
                EXPECT_GE(p->g1, 180);
                EXPECT_LE(p->g1, 225);
                EXPECT_EQ(p->b1, 0);
                EXPECT_EQ(p->sx1, p->sy1) << "one scale on both axes";
            }
        }
        // Smoke is black, fades to 0.5 and lives 1500 ms. It rises 50 to 75 pixels, at least as
        // far as the flame and at most half again as far.
        for (const TParticle* p : InUse(pk.alphaBlend_particles)) {
            EXPECT_TRUE(p->n == pimg::kSmoke || p->n == pimg::kSmoke2);
            EXPECT_EQ(p->r1 + p->g1 + p->b1 + p->r2 + p->g2 + p->b2, 0) << "black";
            EXPECT_EQ(p->a2, 0.5f);
            EXPECT_EQ(p->isAlphaBack, 1);
            EXPECT_EQ(p->lifeTime, 1500);
            EXPECT_EQ(p->x2, p->x1);
            EXPECT_GE(p->y1 - p->y2, 50) << "further than the flames";
            EXPECT_LE(p->y1 - p->y2, 75);
            EXPECT_TRUE(p->sx2 == 0 || p->sx2 == 1);
            EXPECT_EQ(p->sx1, p->sy1);
        }
        // The next interval brings as many again.
        Frame(*o, 1150);
        EXPECT_EQ(pk.lightBlend_particles.InUse(), c.flames) << "type " << c.type;
        // 1201 is past 1200, so a second batch of each arrives.
        Frame(*o, 1201);
        EXPECT_EQ(pk.lightBlend_particles.InUse(), 2 * c.flames) << "type " << c.type;
        EXPECT_EQ(pk.alphaBlend_particles.InUse(), 2 * c.smoke) << "type " << c.type;
    }
}

TEST_F(BgParticles, AWaterFlowRunsFromItsEllipseToItsTargetAtItsAlpha)
{
    const struct {
        std::string alphaKey;
        int size;
        float a1, a2, s1, s2;
    } cases[] = {
        {"", 0, 1, 0.25f, 0.2f, 0.3f},
        {"Alpha = 0\n", 0, 1, 0.25f, 0.2f, 0.3f},
        {"Alpha = 0.6\n", 1, 0.6f, 0.15f, 0.4f, 0.5f},
        {"Alpha = 1\n", 2, 1, 0.25f, 1.5f, 2.0f},
    };
    // A missing Alpha key and Alpha 0 both give a1 1. a2 is a quarter of a1 in every case, so 0.6
    // gives 0.15. Size picks the scales: 0 gives 0.2 to 0.3, 1 gives 0.4 to 0.5, and 2 gives 1.5
    // to 2.0.
    for (const auto& c : cases) {
        auto o = Make<TBackgroundWaterFlow>("WATERFLOW", "Particles = 400\nEmission = 100, 100\nLifeTime = 400, 600\n"
                                                         "Dim = 271, 100, 20, 10\nTarget = 471, 300, 0, 0\nSize = " +
                                                             std::to_string(c.size) + "\n" + c.alphaKey);
        ASSERT_TRUE(o);
        // Target x 471 is read as 300, the same shift that Dim and Point x values get elsewhere
        // here, such as 271 to 100.
        EXPECT_EQ(o->Target.x, 300);
        Frame(*o, 1000);
        const auto ps = InUse(o->Package->lightBlend_particles);
        // Emission = 100, 100 asks for 100 particles per 100 ms, and all of them come in the first
        // frame.
        ASSERT_EQ(ps.size(), 100u) << c.alphaKey;
        EXPECT_EQ(o->Package->alphaBlend_particles.InUse(), 0);
        int bluish = 0;
        for (const TParticle* p : ps) {
            EXPECT_FLOAT_EQ(p->a1, c.a1) << c.alphaKey;
            EXPECT_FLOAT_EQ(p->a2, c.a2) << c.alphaKey;
            EXPECT_FLOAT_EQ(p->sx1, c.s1);
            EXPECT_FLOAT_EQ(p->sy2, c.s2);
            EXPECT_EQ(p->n, pimg::kSpark);
            EXPECT_EQ(p->isUsingBothPoints, kRouteLine);
            // Each particle starts within the 20 x 10 ellipse around (100, 100) and runs straight
            // to the single target point, since the target's own ellipse is 0 x 0.
            EXPECT_LE(std::abs(p->x1 - 100), 20);
            EXPECT_LE(std::abs(p->y1 - 100), 10);
            EXPECT_EQ(p->x2, 300);
            EXPECT_EQ(p->y2, 300);
            EXPECT_GE(p->lifeTime, 400);
            EXPECT_LE(p->lifeTime, 600);
            EXPECT_LE(p->startTime - 1000, 100);
            // Green lies from 200 to 250 with blue equal to it; red either matches them or is 0,
            // which is what makes a particle bluish.
            EXPECT_GE(p->g1, 200);
            EXPECT_LE(p->g1, 250);
            EXPECT_EQ(p->b1, p->g1);
            if (p->r1 == 0)
                ++bluish;
            else
                EXPECT_EQ(p->r1, p->g1);
        }
        // Only Size 2 gives bluish particles. Bounds of 10 to 45 out of 100 leave room around one
        // in four for the seeded draws.
        if (c.size == 2) {
            EXPECT_GT(bluish, 10); // about one in four
            EXPECT_LT(bluish, 45);
        } else {
            EXPECT_EQ(bluish, 0);
        }
    }
}

TEST_F(BgParticles, WaterFieldsWaterfallsStarsGlintsAndTheFountainPlaceTheirParticles)
{
    struct Case {
        const char* kind;
        std::string keys;
        int count;
        std::function<void(const TParticle&)> check;
    };
    // Each case gives the keys, the count expected from one frame at 1000, and a check applied to
    // every particle.
    const std::vector<Case> cases = {
        {"WATERFIELD", "Particles = 50\nEmission = 300, 20\nDim = 271, 100, 40, 30\n", 20,
         [](const TParticle& p) {
             EXPECT_EQ(p.n, pimg::kSpark);
             EXPECT_TRUE(p.x1 >= 100 && p.x1 <= 140 && p.y1 >= 100 && p.y1 <= 130) << p.x1 << "," << p.y1;
             EXPECT_TRUE(p.x2 == p.x1 && p.y2 == p.y1);
             EXPECT_LE(p.startTime - 1000, 300);
             EXPECT_GE(p.lifeTime, 500);
             EXPECT_LE(p.lifeTime, 1000);
         }},
        {"WATERFALL", "Particles = 50\nEmission = 300, 20\nDim = 271, 100, 10, 4\nDistance = 60.9, 90.9\n"
                      "Spread = 5\nLifeTime = 700, 900\nSize = 0\n",
         20,
         [](const TParticle& p) {
             EXPECT_EQ(p.n, pimg::kSpark);
             EXPECT_EQ(p.isUsingBothPoints, kRouteQuad);
             EXPECT_LE(std::abs(p.x1 - 100), 10);
             EXPECT_LE(std::abs(p.y1 - 100), 4);
             EXPECT_GE(p.y2 - p.y1, 60);
             EXPECT_LE(p.y2 - p.y1, 90);
             EXPECT_LE(std::abs(p.x2 - p.x1), 5);
             EXPECT_EQ(p.my1, p.y1) << "leaves sideways";
             EXPECT_GE(p.lifeTime, 700);
             EXPECT_LE(p.lifeTime, 900);
             EXPECT_LT(p.sx1, 0.4f) << "fine drops";
         }},
        {"WATERFALL", "Particles = 50\nEmission = 300, 20\nDim = 271, 100\nDistance = 60, 60\nSize = 1\n"
                      "LifeTime = 700, 900\n",
         20, [](const TParticle& p) { EXPECT_GE(p.sx1, 0.5f) << "larger drops"; }},
        {"STARFIELD", "Particles = 50\nEmission = 100, 300, 20\nDim = 271, 100, 40, 30\n", 20,
         [](const TParticle& p) {
             EXPECT_EQ(p.n, pimg::kSpark);
             EXPECT_TRUE(p.x1 >= 100 && p.x1 <= 140 && p.y1 >= 100 && p.y1 <= 130);
             // A star stays where it is born, is white, and grows from 0.2 to 0.5.
             EXPECT_TRUE(p.x2 == p.x1 && p.y2 == p.y1 && p.mx1 == p.x1);
             EXPECT_EQ(p.r1 + p.g1 + p.b1, 3 * 255);
             EXPECT_EQ(p.isAlphaBack, 1);
             EXPECT_EQ(p.a2, 1);
             EXPECT_FLOAT_EQ(p.sx1, 0.2f);
             EXPECT_FLOAT_EQ(p.sx2, 0.5f);
             // The life is 300 ms under every seed here, while start delays stay within 300 ms.
             EXPECT_EQ(p.lifeTime, 300);
             EXPECT_LE(p.startTime - 1000, 300);
         }},
        {"SHINES", "Particles = 50\nEmission = 100, 300, 20\nPoint = 271, 100\nPoint = 471, 50\n", 20,
         [](const TParticle& p) {
             EXPECT_EQ(p.n, pimg::kGlint);
             // Point 271, 100 and Point 471, 50 become (100, 100) and (300, 50), and each glint
             // sits exactly on one of them.
             EXPECT_TRUE((p.x1 == 100 && p.y1 == 100) || (p.x1 == 300 && p.y1 == 50)) << p.x1 << "," << p.y1;
             EXPECT_TRUE(p.x2 == p.x1 && p.y2 == p.y1);
             EXPECT_TRUE(p.r1 == 255 && p.g1 == 200 && p.b1 == 0);
             EXPECT_EQ(p.isAlphaBack, 1);
             EXPECT_EQ(p.sx1, 0);
             EXPECT_FLOAT_EQ(p.sx2, 1.5f);
             // A glint grows from nothing to 1.5 while turning a full 360 over its 750 ms.
             EXPECT_EQ(p.rot2, 360);
             EXPECT_EQ(p.lifeTime, 750);
             EXPECT_LE(p.startTime - 1000, 300);
         }},
        {"FOUNTAIN", "Dim = 471, 400\n", 5,
         [](const TParticle& p) {
             EXPECT_EQ(p.n, pimg::kSpark);
             // Dim 471, 400 becomes the single source (300, 400). Drops land 20 to 30 pixels lower
             // and at most 64 to either side.
             EXPECT_TRUE(p.x1 == 300 && p.y1 == 400);
             EXPECT_LE(std::abs(p.x2 - 300), 64);
             EXPECT_GE(p.y2 - 400, 20);
             EXPECT_LE(p.y2 - 400, 30);
             EXPECT_LT(p.my1, 400 - 20) << "the arc rises first";
             EXPECT_LE(p.startTime - 1000, 50);
             EXPECT_GE(p.lifeTime, 1000);
             EXPECT_LE(p.lifeTime, 1500);
         }},
    };
    for (const Case& c : cases) {
        // Ten seeds per case check that each range holds over several draws, not only under the
        // fixture's seed.
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            citymap::BackgroundRandom().Seed(seed);
            auto o = Make(c.kind, c.keys);
            ASSERT_TRUE(o && o->Package) << c.kind;
            Frame(*o, 1000);
            // None of these kinds fills the alpha-blended pool.
            EXPECT_EQ(o->Package->alphaBlend_particles.InUse(), 0) << c.kind;
            const auto ps = InUse(o->Package->lightBlend_particles);
            ASSERT_EQ(static_cast<int>(ps.size()), c.count) << c.kind;
            for (const TParticle* p : ps) {
                SCOPED_TRACE(c.kind);
                c.check(*p);
            }
            EXPECT_TRUE(o->dataIssues.empty()) << c.kind;
        }
    }
}

// ---- Fading with the background ----

TEST_F(BgParticles, EveryKindDrawsItsPackageAtTheBackgroundAlpha)
{
    // These are minimal keys for each kind; the fountain needs none.
    const std::pair<const char*, const char*> kinds[] = {
        {"WATERFIELD", "Particles = 10\nEmission = 10, 1\n"},
        {"WATERFALL", "Particles = 10\nEmission = 10, 1\nLifeTime = 500, 500\n"},
        {"WATERFLOW", "Particles = 10\nEmission = 10, 1\nTarget = 0, 0\n"},
        {"FIREPLACE", "Particles = 10\nEmission = 10, 1\n"},
        {"STARFIELD", "Particles = 10\nEmission = 10, 10, 1\n"},
        {"SHINES", "Particles = 10\nEmission = 10, 10, 1\nPoint = 0, 0\n"},
        {"FOUNTAIN", ""},
    };
    for (const auto& [kind, keys] : kinds) {
        auto o = Make(kind, keys);
        ASSERT_TRUE(o && o->Package) << kind;
        for (int64_t t = 1000; t <= 1100; t += 16) {
            // PackageAlpha must follow the alpha passed to each frame, so it is checked on every
            // frame.
            Frame(*o, t, 0.5f);
            EXPECT_EQ(o->Package->PackageAlpha, 0.5f) << kind;
        }
        EXPECT_GT(o->Package->Counter, 0) << kind << ": its particles were drawn";
        // A later frame at 0.2 must replace the earlier 0.5 rather than keep it.
        Frame(*o, 1116, 0.2f);
        EXPECT_EQ(o->Package->PackageAlpha, 0.2f) << kind;
    }
}

// A star at full alpha, drawn additively on black, lights its pixel fully;
// with the background at half alpha, half as much.
TEST_F(BgParticles, HalfTheBackgroundAlphaHalvesWhatAParticleAddsToThePicture)
{
    // With rasterising on, ReadPixel sees real drawing; SetUp and TearDown turn it off again.
    platform::SetVirtualResolution(64, 64, 0);
    platform::SetRasterising(true);
    std::vector<TParticleImage> images;
    // Every installed image is opaque white, 16 x 16.
    for (int k = 0; k < 16; ++k)
        images.push_back(WholeParticleImage(
            platform::CreateImage(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255))));
    SetParticleImages(images);
    for (float alpha : {1.0f, 0.5f, 0.25f}) {
        // No spread of delays: the star is born now and holds alpha 1 from a
        // quarter to three quarters of its 300 ms.
        auto o = Make("STARFIELD", "Particles = 10\nEmission = 0, 0, 1\nDim = 201, 30\n");
        ASSERT_TRUE(o);
        // Clearing before each frame leaves only that frame's drawing in the pixel.
        platform::Cls();
        Frame(*o, 1000, alpha);
        platform::Cls();
        Frame(*o, 1150, alpha); // the first at its height; the second just born, at alpha 0
        const platform::Pixel px = platform::ReadPixel(30, 30);
        // Adding white at full particle alpha onto black gives 255 scaled by the background alpha,
        // so 0.25 expects about 64. The tolerance of 3 absorbs rounding.
        EXPECT_NEAR(px.r, 255 * alpha, 3) << alpha;
        EXPECT_NEAR(px.b, 255 * alpha, 3) << alpha;
    }
}

// ---- Loading and freeing ----

TEST_F(BgParticles, TheBackgroundReadsEveryKindFromItsFileAndFreesTheirPackages)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps parallel runs from sharing the directory.
    const fs::path dir = fs::temp_directory_path() / ("vm_bgp_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream f(dir / "Background.txt");
        // The mixed-case name WaterField must still yield a particle object, as the cast below
        // requires.
        f << "Objects {\n"
             "  WaterField {\n    Particles = 20\n    Emission = 50, 2\n    Dim = 200, 100, 30, 30\n  }\n"
             "  WATERFALL {\n    Particles = 20\n    Emission = 50, 2\n    Distance = 10, 20\n"
             "    LifeTime = 500, 600\n  }\n"
             "  WATERFLOW {\n    Particles = 20\n    Emission = 50, 2\n    LifeTime = 500, 600\n"
             "    Target = 300, 300\n  }\n"
             "  FIREPLACE {\n    Particles = 20\n    Emission = 50, 2\n    EmissionDistance = 10, 20\n  }\n"
             "  STARFIELD {\n    Particles = 20\n    Emission = 50, 60, 2\n  }\n"
             "  SHINES {\n    Particles = 20\n    Emission = 50, 60, 2\n    Point = 300, 200\n  }\n"
             "  FOUNTAIN {\n    Dim = 500, 500\n  }\n"
             "}\n";
    }
    auto bg = citymap::CreateBackground(dir.string());
    // The directory is removed straight after CreateBackground, so everything the objects read
    // from the file is read inside that call.
    fs::remove_all(dir);
    ASSERT_EQ(bg->Objects.size(), 7u);
    // Dim x 200 is read as 29, the same shift of 171 seen with the single objects.
    EXPECT_EQ(bg->Objects[0]->Dim.x, 29);
    std::vector<TBackgroundParticles*> kinds;
    for (auto& o : bg->Objects) {
        kinds.push_back(dynamic_cast<TBackgroundParticles*>(o.get()));
        ASSERT_TRUE(kinds.back());
    }
    // Packages come with the data, the fountain's with the loading.
    EXPECT_EQ(kinds[0]->Package->Max_Particles, 20);
    // The fountain has no package before Load. Afterwards it holds 700 even though its block has
    // no Particles key.
    EXPECT_FALSE(kinds[6]->Package);
    bg->Load();
    ASSERT_TRUE(kinds[6]->Package);
    EXPECT_EQ(kinds[6]->Package->Max_Particles, 700);

    // The background is drawn with 1 while the platform alpha is 0.5. Every package still ends at
    // 0.5, so here the packages follow the platform alpha rather than the value passed to Draw.
    platform::SetAlpha(0.5f);
    now = 1000;
    // One background draw at 1000 is enough for every kind to emit its first batch.
    bg->Draw(1);
    for (TBackgroundParticles* k : kinds) {
        EXPECT_EQ(k->Package->PackageAlpha, 0.5f);
        EXPECT_GT(Live(*k), 0);
    }
    // Restored so later tests draw at full alpha.
    platform::SetAlpha(1);

    // Weak pointers observe the release without keeping the packages alive.
    std::vector<std::weak_ptr<TParticlePackage>> packages;
    for (TBackgroundParticles* k : kinds)
        packages.emplace_back(k->Package);
    // Only the fountain frees its package late, in OnFree.
    auto& fountain = *bg->Objects[6];
    // Free alone leaves the fountain's package in place.
    fountain.Free();
    EXPECT_TRUE(kinds[6]->Package);
    bg->Free(); // the objects, and with them the last holders, go too
    for (const auto& w : packages)
        EXPECT_TRUE(w.expired());
}

TEST_F(BgParticles, FreeingClearsAndReleasesThePackageAndLeavesNothingToDraw)
{
    // Free followed by OnFree drops the package, and the weak pointer expiring shows that nothing
    // else kept it alive.
    for (const char* kind : {"STARFIELD", "FOUNTAIN"}) {
        auto o = Make(kind, "Particles = 10\nEmission = 10, 10, 2\n");
        ASSERT_TRUE(o);
        Frame(*o, 1000);
        std::weak_ptr<TParticlePackage> held = o->Package;
        ASSERT_GT(Live(*o), 0);
        o->Free();
        o->OnFree();
        EXPECT_FALSE(o->Package) << kind;
        EXPECT_TRUE(held.expired()) << kind;
        // A frame after freeing must not fall back to the default package.
        Frame(*o, 2000);
        EXPECT_EQ(DefaultParticlePackage().lightBlend_particles.InUse(), 0) << kind;
    }
    // A package someone else still holds is left empty.
    auto o = Make("WATERFIELD", "Particles = 10\nEmission = 10, 2\n");
    Frame(*o, 1000);
    // kept holds a second reference, so Free cannot release the package and can only empty it.
    PParticlePackage kept = o->Package;
    o->Free();
    EXPECT_EQ(kept->lightBlend_particles.InUse(), 0);
}

// ---- Bad data ----

TEST_F(BgParticles, ARangeGivenTheWrongWayRoundIsSwappedAndReported)
{
    // Each case has one reversed pair. Exactly one issue must appear, starting with the key's
    // name, and the stored pair must come out in order.
    const struct {
        const char* kind;
        const char* keys;
        const char* key; // of the report
        std::function<void(TBackgroundObject&)> check;
    } cases[] = {
        {"WATERFALL", "Particles = 5\nLifeTime = 900, 300\n", "LifeTime:",
         [](TBackgroundObject& o) {
             auto& w = dynamic_cast<TBackgroundWaterfall&>(o);
             EXPECT_EQ(w.LifeTime[0], 300);
             EXPECT_EQ(w.LifeTime[1], 900);
         }},
        {"WATERFALL", "Particles = 5\nDistance = 80.5, 20\n", "Distance:",
         [](TBackgroundObject& o) {
             auto& w = dynamic_cast<TBackgroundWaterfall&>(o);
             EXPECT_EQ(w.Dist[0], 20);
             EXPECT_EQ(w.Dist[1], 80.5f);
         }},
        {"WATERFLOW", "Particles = 5\nTarget = 0, 0\nLifeTime = 900, 300\n", "LifeTime:",
         [](TBackgroundObject& o) {
             auto& w = dynamic_cast<TBackgroundWaterFlow&>(o);
             EXPECT_EQ(w.LifeTime[0], 300);
             EXPECT_EQ(w.LifeTime[1], 900);
         }},
        {"STARFIELD", "Particles = 5\nEmission = 500, 100, 7\n", "Emission:",
         [](TBackgroundObject& o) {
             auto& s = dynamic_cast<TBackgroundStarfield&>(o);
             EXPECT_EQ(s.EmitTime[0], 100);
             EXPECT_EQ(s.EmitTime[1], 500);
             EXPECT_EQ(s.EmitCount, 7);
         }},
        {"SHINES", "Particles = 5\nPoint = 0, 0\nEmission = 500, 100, 7\n", "Emission:",
         [](TBackgroundObject& o) {
             auto& s = dynamic_cast<TBackgroundShine&>(o);
             EXPECT_EQ(s.EmitTime[0], 100);
             EXPECT_EQ(s.EmitTime[1], 500);
             EXPECT_EQ(s.EmitCount, 7);
         }},
        {"FIREPLACE", "Particles = 5\nEmissionDir = 30, -30\n", "EmissionDir:",
         [](TBackgroundObject& o) {
             auto& f = dynamic_cast<TBackgroundFirePlace&>(o);
             // EmissionDir 30, -30 is swapped to -30, 30 and stored 90 lower, as -120, -60.
             EXPECT_EQ(f.EmitDir[0], -120);
             EXPECT_EQ(f.EmitDir[1], -60);
         }},
        {"FIREPLACE", "Particles = 5\nEmissionDistance = 60, 10\n", "EmissionDistance:",
         [](TBackgroundObject& o) {
             auto& f = dynamic_cast<TBackgroundFirePlace&>(o);
             EXPECT_EQ(f.EmitDist[0], 10);
             EXPECT_EQ(f.EmitDist[1], 60);
         }},
    };
    for (const auto& c : cases) {
        auto o = Make(c.kind, c.keys);
        ASSERT_TRUE(o);
        ASSERT_EQ(o->dataIssues.size(), 1u) << c.kind << " " << c.keys;
        // rfind from position 0 checks that the issue starts with the key.
        EXPECT_EQ(o->dataIssues[0].rfind(c.key, 0), 0u) << o->dataIssues[0];
        c.check(*o);
    }
    // The right way round, or equal, is no problem.
    const std::pair<const char*, const char*> fine[] = {
        {"WATERFALL", "Particles = 5\nLifeTime = 300, 900\nDistance = 20, 20\n"},
        {"FIREPLACE", "Particles = 5\nEmissionDir = -30, 30\nEmissionDistance = 10, 60\n"},
        {"STARFIELD", "Particles = 5\nEmission = 100, 100, 1\n"},
    };
    // The right order and equal ends, such as Distance 20, 20 or Emission 100, 100, raise no
    // issue.
    for (const auto& [kind, keys] : fine) {
        auto o = Make(kind, keys);
        EXPECT_TRUE(o->dataIssues.empty()) << keys;
    }
}

TEST_F(BgParticles, GlintsWithoutPointsShowNothingAndAreReported)
{
    auto o = Make<TBackgroundShine>("SHINES", "Particles = 20\nEmission = 10, 20, 3\n");
    ASSERT_TRUE(o);
    // With no Point keys an issue is reported, and over 500 ms of frames no glint appears, either
    // in the object's package or in the default one.
    EXPECT_TRUE(HasLineStarting(o->dataIssues, "Point: no points"));
    for (int64_t t = 1000; t < 1500; t += 16)
        Frame(*o, t);
    EXPECT_EQ(Live(*o), 0);
    EXPECT_EQ(DefaultParticlePackage().lightBlend_particles.InUse(), 0);

    // A point with its y missing reads it as 0.
    auto half = Make<TBackgroundShine>("SHINES", "Particles = 20\nEmission = 10, 20, 3\nPoint = 300\n");
    // Point = 300 has one value: x is shifted to 129, and y becomes 0 without any report.
    ASSERT_EQ(half->Points.size(), 1u);
    EXPECT_EQ(half->Points[0].x, 129);
    EXPECT_EQ(half->Points[0].y, 0);
    EXPECT_TRUE(half->dataIssues.empty());
}

// No particles, missing values and unknown sizes: nothing shown where
// nothing can be, no particle spilled into the shared default package.
TEST_F(BgParticles, NoParticlesOrMissingValuesShowNothingAndNeverUseTheDefaultPackage)
{
    // The fountain is left out because it gets its package at Load without any Particles key.
    const char* kinds[] = {"WATERFIELD", "WATERFALL", "WATERFLOW", "FIREPLACE", "STARFIELD", "SHINES"};
    for (const char* kind : kinds) {
        for (const char* particles : {"Particles = 0\n", "Particles = -3\n", ""}) {
            // Emission, Point and Target are all given, so Particles is the only bad value for
            // each kind.
            auto o = Make(kind, std::string(particles) + "Emission = 10, 10, 5\nPoint = 1, 1\nTarget = 1, 1\n");
            ASSERT_TRUE(o);
            EXPECT_FALSE(o->Package) << kind << " " << particles;
            EXPECT_TRUE(HasLineStarting(o->dataIssues, "Particles:")) << kind << " " << particles;
            // Frames and freeing still run without a package, and they must not spill into the
            // default one.
            for (int64_t t = 1000; t < 1200; t += 16)
                Frame(*o, t);
            o->Free();
            o->OnFree();
        }
        // Every value missing: a package that never fills.
        auto bare = Make(kind, "Particles = 5\n");
        for (int64_t t = 1000; t < 1200; t += 16)
            Frame(*bare, t);
        EXPECT_EQ(Live(*bare), 0) << kind;
    }
    EXPECT_EQ(DefaultParticlePackage().lightBlend_particles.InUse(), 0);
    EXPECT_EQ(DefaultParticlePackage().alphaBlend_particles.InUse(), 0);

    // Sizes out of their range fall back to the smallest drops.
    auto fall = Make<TBackgroundWaterfall>("WATERFALL", "Particles = 5\nSize = 4\n");
    EXPECT_EQ(fall->Size, 0);
    EXPECT_TRUE(HasLineStarting(fall->dataIssues, "Size:"));
    auto flow = Make<TBackgroundWaterFlow>("WATERFLOW", "Particles = 5\nSize = 3\n");
    EXPECT_EQ(flow->Size, 0);
    EXPECT_TRUE(HasLineStarting(flow->dataIssues, "Size:"));
    // The flow has no Target key either, so it reports that as well.
    EXPECT_TRUE(HasLineStarting(flow->dataIssues, "Target:"));
    // A package size beyond any effect's needs is taken for a slip and capped.
    auto huge = Make("WATERFIELD", "Particles = 20000\nEmission = 10, 1\n");
    // Max_Particles ends at 10000, and a Particles report is kept alongside the cap.
    EXPECT_EQ(huge->Package->Max_Particles, 10000);
    EXPECT_TRUE(HasLineStarting(huge->dataIssues, "Particles:"));
    // A negative interval is read as none.
    auto field = Make("WATERFIELD", "Particles = 5\nEmission = -40, 1\n");
    // For the negative interval only the Emission report is checked.
    EXPECT_TRUE(HasLineStarting(field->dataIssues, "Emission:"));
}

} // namespace
