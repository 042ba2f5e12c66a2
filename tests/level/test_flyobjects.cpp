// The flight framework on its own: paths at their ends and midpoints, the
// easings, flight lengths, start times, arrivals and kept objects, and the
// shapes of the coin, collected-chip and reshuffle flights.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/platform/core/system.h"
#include "level/flyobjects.h"

using namespace level;

namespace {

// Puts an object at progress p without moving it on, and reads where it is.
void At(TFlyObject& f, float p)
{
    f.Per = p;
    // Updating at exactly StartTime passes the start check (the kept-object test shows that a time
    // before StartTime leaves Per at 0), and a step of 0 frames leaves Per where it was set.
    f.Update(f.StartTime, 0);
}

} // namespace

TEST(FlyPaths, EndsAndMidpointsOfEachPathAndEasing)
{
    struct Case {
        const char* what;
        bool cubic;
        int isSin, isReversedSin;
        // isSin eases the parameter by a sine and isReversedSin mirrors that ease; per is the
        // progress the object is put at.
        float per, wantX, wantY;
    } cases[] = {
        // Quadratic (0,0) -> control (100,200) -> (200,0): at t = 0.5, (100, 100).
        {"quadratic, even pace, start", false, 0, 0, 0.0f, 0, 0},
        {"quadratic, even pace, middle", false, 0, 0, 0.5f, 100, 100},
        {"quadratic, even pace, end", false, 0, 0, 1.0f, 200, 0},
        // sin(45) = 0.7071: x = 200 * t, y = 400 t (1 - t).
        {"quadratic, fast start", false, 1, 0, 0.5f, 141.42f, 82.84f},
        // 1 - sin(45) = 0.2929.
        {"quadratic, slow start", false, 1, 1, 0.5f, 58.58f, 82.84f},
        {"quadratic, slow start, end", false, 1, 1, 1.0f, 200, 0},
        // Cubic (0,0) -> (0,300) -> (300,300) -> (300,0): at t = 0.5, (150, 225).
        {"cubic, even pace, middle", true, 0, 0, 0.5f, 150, 225},
        {"cubic, end", true, 1, 0, 1.0f, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFlyObject f;
        // Eight coordinates give start, end and two control points and set isDouble; six give
        // start, end and one control point.
        if (c.cubic)
            f.SetTrack(0, 0, 300, 0, 0, 300, 300, 300);
        else
            f.SetTrack(0, 0, 200, 0, 100, 200);
        EXPECT_EQ(f.isDouble, c.cubic ? 1 : 0);
        // With p = 0.5, the fast start gives t = 0.7071 and the slow start gives t = 0.2929. Both
        // give y = 400 * 0.7071 * 0.2929 = 82.84, because t(1 - t) is symmetric.
        f.isSin = c.isSin;
        f.isReversedSin = c.isReversedSin;
        At(f, c.per);
        EXPECT_NEAR(f.x, c.wantX, 0.05f);
        EXPECT_NEAR(f.y, c.wantY, 0.05f);
    }
}

TEST(FlyPaths, EveryLengthOfFlightTakesItsTimeAndArrivesOnceTheFrameAfter)
{
    // 750 ms at 60 frames a second: 45 frames, whatever the integer part of
    // the length in seconds.
    for (const int ms : {750, 1000, 1500, 16, 1}) {
        SCOPED_TRACE(ms);
        TFlyObject f;
        f.SetTrack(0, 0, 10, 0, 5, 0);
        f.SetLifeTime(ms);
        int arrivals = 0;
        f.SetFunc([&] { ++arrivals; });
        int frames = 0;
        // The cap of 1000 frames ends the loop even if Per never reaches 1.
        while (f.Per < 1 && frames < 1000) {
            EXPECT_TRUE(f.Update(0, 1));
            ++frames;
        }
        // The 1e-6 keeps an exact product from rounding up a frame. For example, 750 gives 45.0
        // and stays 45, while 16 gives 0.96 and 1 gives 0.06, both rounding up to 1.
        const int want = static_cast<int>(std::ceil(static_cast<double>(ms) * 60.0 / 1000.0 - 1e-6));
        // Allows one frame either way, because the step is a float summed each frame.
        EXPECT_NEAR(frames, std::max(1, want), 1);
        EXPECT_EQ(arrivals, 0) << "the frame that reaches the end still shows the object there";
        // The update after the one that reaches 1 reports the end and fires the callback; the next
        // one fires nothing.
        EXPECT_FALSE(f.Update(0, 1));
        EXPECT_EQ(arrivals, 1);
        EXPECT_FALSE(f.Update(0, 1));
        EXPECT_EQ(arrivals, 1) << "arrived twice";
    }
    EXPECT_EQ(FlightStep(0, 1), 1.0f) << "a flight of no length arrives at once";
    EXPECT_EQ(FlightStep(-5, 1), 1.0f);
    // A 1000 ms flight is 60 frames, so one frame is 1/60 of the way and two frames are 2/60.
    EXPECT_FLOAT_EQ(FlightStep(1000, 2), 2.0f / 60.0f) << "a long frame covers more of the way";
}

TEST(FlyPaths, NothingMovesBeforeItsStartAndKeptObjectsStayAtTheEnd)
{
    TFlyList list;
    auto f = std::make_shared<TAdvFlyObject>();
    f->SetTrack(0, 0, 100, 0, 50, 0);
    f->SetLifeTime(100);
    // Judging by the checks below, the pairs are alpha 0 to 1, turn 0 to -90 and scale 1 to 2.
    f->SetProperties(0, 1, 0, -90, 1, 2);
    f->StartTime = 500;
    f->DontDestroy = 1;
    bool arrived = false;
    f->SetFunc([&] { arrived = true; });
    list.Add(f);
    list.Update(499, 1);
    EXPECT_EQ(f->Per, 0);
    EXPECT_EQ(f->x, 0);
    // Twenty updates 16 ms apart run 304 ms from the start, well past the 100 ms life.
    for (int i = 0; i < 20; ++i)
        list.Update(500 + i * 16, 1);
    EXPECT_EQ(f->x, 100);
    EXPECT_EQ(list.Count(), 1u);
    // DontDestroy keeps the finished object in the list and counts it as kept.
    EXPECT_EQ(list.KeptCount(), 1u);
    EXPECT_FALSE(arrived) << "a kept object never ends";
    // Alpha, turn and scale follow sin(90 p): all at their ends.
    EXPECT_FLOAT_EQ(f->CurrA, 1);
    EXPECT_FLOAT_EQ(f->CurrRot, -90);
    EXPECT_FLOAT_EQ(f->CurrS, 2);
}

TEST(FlyPaths, CollectedChipAndCoinFadeAtTheEndAndTheCoinRisesFirst)
{
    platform::Random rnd(3);
    TFlyList list;
    auto chip = AddCollectChip(list, nullptr, 0, 500, 400, 70, 142, 0, rnd);
    // With the random source seeded at 3, the flight time is drawn within 1000 to 1500 ms.
    EXPECT_GE(chip->FlyTime, 1000);
    EXPECT_LE(chip->FlyTime, 1500);
    At(*chip, 0.5f);
    EXPECT_FLOAT_EQ(chip->Alpha, 1);
    At(*chip, 0.9f);
    // Alpha is full at mid-flight and halfway down at 0.9 of the way.
    EXPECT_NEAR(chip->Alpha, 0.5f, 1e-4f);
    At(*chip, 1);
    EXPECT_NEAR(chip->x, 70, 1e-3f);
    EXPECT_NEAR(chip->y, 142, 1e-3f);

    auto coin = AddFlyingCash(list, 300, 500, 450, 24, 0, rnd, nullptr);
    EXPECT_EQ(coin->FlyTime, 1500);
    At(*coin, 0);
    // The coin rises straight up 12 units per tenth of the flight, with x held at 300, until it
    // reaches the cell at y 500 at 0.2 of the flight. Only then does it head for (450, 24).
    EXPECT_FLOAT_EQ(coin->y, 524) << "starts 24 below the cell";
    At(*coin, 0.1f);
    EXPECT_FLOAT_EQ(coin->x, 300);
    EXPECT_NEAR(coin->y, 512, 1e-3f);
    At(*coin, 0.2f);
    EXPECT_NEAR(coin->y, 500, 1e-3f);
    At(*coin, 1);
    EXPECT_NEAR(coin->x, 450, 1e-3f);
    EXPECT_NEAR(coin->y, 24, 1e-3f);
}

TEST(FlyPaths, ReshuffledChipCirclesTheCentreAndTakesItsKindOnlyOnLanding)
{
    auto oldKind = std::make_shared<match3::TM3ChipData>();
    oldKind->id = 1;
    auto newKind = std::make_shared<match3::TM3ChipData>();
    newKind->id = 4;
    auto chip = std::make_shared<match3::TM3Chip>();
    chip->SetChipData(oldKind);
    platform::Random rnd(9);
    TFlyList list;
    // The chip starts at (612, 384), 100 from the centre (512, 384), and circles it from StartTime
    // 250 for 4000 ms.
    auto f = AddFlyOutAndIn(list, chip, newKind, 612, 384, 512, 384, 0, 250, 4000, rnd);
    EXPECT_EQ(chip->myFlyOut, f.get()) << "the board leaves a flying chip alone";
    EXPECT_EQ(f->StartTime, 250);
    for (const float p : {0.25f, 0.5f, 0.75f}) {
        At(*f, p);
        EXPECT_NEAR(std::hypot(f->x - 512, f->y - 384), 100, 1e-2f) << "off the circle at " << p;
        EXPECT_EQ(chip->KindId(), 1) << "the new kind showed before landing";
    }
    At(*f, 0.5f);
    // Half of sin(90 p) of a full turn at p = 0.5: 254.6 degrees round.
    const float a = static_cast<float>(std::atan2(f->y - 384, f->x - 512) * 180 / 3.14159265);
    // The start lies at angle 0. After sin(45) * 360 = 254.56 degrees, atan2 reads +105.44 or
    // -105.44 depending on the direction of turn. abs and fmod fold either reading to 105.44,
    // which is 360 - 254.56.
    EXPECT_NEAR(std::fmod(std::abs(a) + 360, 360), 360 - 254.56f, 0.1f) << a;
    At(*f, 1);
    EXPECT_NEAR(f->x, 612, 1e-2f);
    EXPECT_NEAR(f->y, 384, 1e-2f);
    // Time 10000 is past 250 + 4000, so the flight ends and leaves the list. Landing gives the
    // chip kind 4 and clears myFlyOut.
    list.Update(10000, 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(chip->KindId(), 4);
    EXPECT_EQ(chip->myFlyOut, nullptr);

    // Cut short (the level is left): the chip still lands with its new kind.
    auto chip2 = std::make_shared<match3::TM3Chip>();
    chip2->SetChipData(oldKind);
    AddFlyOutAndIn(list, chip2, newKind, 600, 300, 512, 384, 0, 0, 4000, rnd);
    list.Update(100, 1);
    // Clearing the list mid-flight still lands the chip, with the same kind change and release.
    list.Clear();
    EXPECT_EQ(chip2->KindId(), 4);
    EXPECT_EQ(chip2->myFlyOut, nullptr);
}
