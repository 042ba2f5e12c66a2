// The picture kinds of the level backgrounds: reading Background.txt (the
// wide area's x, keys used as they stand, data problems reported with the
// file), each kind's motion and fading at fixed times and frame factors, the
// background's fade reaching every faded kind but not the street and the
// scrolling sky, emitters throttled by the clock, finished pieces leaving
// their lists together, and missing pictures drawing nothing.
//
// A virtual application clock, a seeded random stream, tiny pictures written
// to a temporary game folder and the drawing recorder make every frame
// repeatable without a screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "app/platform/platform.h"
#include "citymap/backgrounds.h"
#include "citymap/bgpictures.h"
#include "datafiles/blockfile.h"
#include "fx/timing.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using namespace citymap;

// Writes a w×h PNG whose RGBA bytes are all 255, so each test picture is opaque white. Inside this
// void helper, a failed ASSERT_TRUE returns only from the helper, so suite setup carries on.
void Png(const fs::path& path, int w, int h)
{
    ASSERT_TRUE(platform::WritePng(path.string(), w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)));
}

// The suite shares one temporary game folder of pictures. Each test gets its own virtual clock,
// random seed, draw recorder and log sink, so frames can be replayed exactly.
class BackgroundPictures : public ::testing::Test {
protected:
    // root is a game folder; set one of its background folders.
    static inline fs::path root, set;

    // Runs once, before any test. The headless display is opened before any picture is written or
    // loaded. Its 64×64 size matches the virtual resolution that the pixel test sets.
    static void SetUpTestSuite()
    {
        testsupport::OpenHeadlessDisplay(64, 64);
        // The process id is in the folder name, so two runs of this binary at the same time
        // neither share nor delete each other's files.
        root = fs::temp_directory_path() / ("velmora-bgpictures-" + std::to_string(::getpid()));
        // `set` follows the game's gfx/Backgrounds/<name> layout. GameFolderOfBackground maps that
        // layout back to `root`.
        set = root / "gfx" / "Backgrounds" / "Background-7";
        // The many-cars test expects its wheel pictures to be found in this sibling background
        // folder under the same game folder, not in `set`.
        const fs::path wheels = root / "gfx" / "Backgrounds" / "Background-3";
        fs::create_directories(set);
        fs::create_directories(wheels);
        // p4 and q4 are 4×4, so a centred handle lands at 2, as the fog test expects. car is 8×4.
        // w100 gives the clouds a width of 100. w1000 gives the scrolling strip a width of 1000 to
        // wrap around.
        Png(set / "p4.png", 4, 4);
        Png(set / "q4.png", 4, 4);
        Png(set / "car.png", 8, 4);
        Png(set / "w100.png", 100, 2);
        Png(set / "w1000.png", 1000, 1);
        // The wheel files in other letter case than the game asks for.
        Png(wheels / "car-0-wheel-1.png", 2, 2);
        // Together with the line above, the wheel files are spelt in three letter cases, none of
        // them the "Car-N-Wheel" form that WheelUrls holds.
        Png(wheels / "car-1-wheel.png", 2, 2);
        Png(wheels / "CAR-2-WHEEL.PNG", 2, 2);
    }
    // Runs once, after every test: removes the whole temporary game folder, then shuts the
    // platform down.
    static void TearDownTestSuite()
    {
        fs::remove_all(root);
        platform::Shutdown();
    }

    void SetUp() override
    {
        // The clock starts at 1000, not 0, because a car's WaitTime of 0 means "driving". A wait
        // reset at 1000 + 100 can never be confused with that.
        clock = 1000;
        // The lambda reads the fixture's `clock`, so moving `clock` in a test moves the
        // application clock. TearDown removes the source before the fixture dies.
        fx::SetAppClockSource([this] { return clock; });
        // A fixed seed makes the random wait times, speeds, start phases and picture choices the
        // same on every run.
        BackgroundRandom().Seed(7);
        // With rasterising off, draws are only recorded. The pixel test switches it on for itself
        // and off again.
        platform::SetRasterising(false);
        platform::ResetDrawState();
        // Every background draw of the test is appended to `drawn`, along with its picture,
        // position and full draw state.
        SetBackgroundDrawRecorder([this](const TBackgroundDrawn& d) { drawn.push_back(d); });
        // Log lines are collected so the missing-picture test can count how often each path is
        // named.
        platform::SetLogSink([this](const std::string& line) { console.push_back(line); });
    }
    // Every hook set in SetUp captures `this`, so each one is removed before the fixture is
    // destroyed.
    void TearDown() override
    {
        SetBackgroundDrawRecorder(nullptr);
        platform::SetLogSink(nullptr);
        fx::SetAppClockSource(nullptr);
        platform::ResetDrawState();
    }

    // An object of a kind read from the body of its block, with the
    // background folder `set`; loaded and reset at the current clock.
    template <class T>
    std::shared_ptr<T> Make(const std::string& keyword, const std::string& body, bool load = true)
    {
        // The body is wrapped in "KEYWORD { … }" and parsed under the source name "TEST". isBlock
        // then finds the block by that keyword.
        const PBlockFile top = ParseBlockText(keyword + " {\n" + body + "\n}\n", "TEST");
        const PBlockFile block = top->isBlock(keyword);
        EXPECT_TRUE(block) << keyword;
        // CreatePictureKind returns null for an unknown keyword. The EXPECTs above report which
        // keyword failed before the early return.
        auto obj = CreatePictureKind(keyword);
        EXPECT_TRUE(obj) << keyword;
        if (!obj || !block)
            return nullptr;
        // The shared keys are read first, then the kind's own keys. Both get the background
        // folder, so a Url such as "p4.png" becomes set + "/p4.png".
        obj->LoadStandard(set.string(), *block);
        obj->LoadData(*block, set.string());
        // With load false, no picture file is opened and no time is fixed, so a test can install
        // its own picture before the first frame.
        if (load) {
            obj->Load();
            obj->OnLoad();
            // Reset happens at the current `clock`, so waits are relative to it: a 100 ms wait
            // reset at 1000 is due at 1100.
            obj->Reset();
        }
        // T may be TBackgroundObject itself; the generic emitter tests use it that way and reach
        // the kind only through their case lambdas.
        auto typed = std::dynamic_pointer_cast<T>(obj);
        EXPECT_TRUE(typed) << keyword;
        return typed;
    }

    // One frame as the background runs it, `ms` after the last one; `drawn`
    // then holds what this frame drew.
    void Frame(TBackgroundObject& o, float ff = 1, float backgroundAlpha = 1, int64_t ms = 16)
    {
        // The clock moves before Update, so the frame sees its own time. An `ms` of 0 lets a test
        // probe the exact moment a wait ends.
        clock += ms;
        // Cleared first, so `drawn` never mixes two frames.
        drawn.clear();
        // The order Update, OnUpdate, Draw, OnDraw is the order the background uses. `ff` scales
        // every per-frame step, and `backgroundAlpha` is the background's fade.
        o.Update(ff);
        o.OnUpdate(ff);
        o.Draw(backgroundAlpha);
        o.OnDraw(backgroundAlpha);
    }

    void WriteBackground(const std::string& objects)
    {
        // Each call replaces Background.txt, wrapping the given blocks in one "Objects" block.
        // Binary mode keeps the line ends exactly as written.
        std::ofstream(set / "Background.txt", std::ios::binary) << "Objects {\n" << objects << "}\n";
    }

    int64_t clock = 1000;
    // Holds only the current frame's draws after Frame; bulk runs through the background collect
    // many frames here.
    std::vector<TBackgroundDrawn> drawn;
    std::vector<std::string> console;
};

// ---- Reading ----

TEST_F(BackgroundPictures, EveryKeywordMakesItsKind)
{
    // Every keyword paired with the dynamic type it must produce.
    const std::vector<std::pair<std::string, std::type_index>> kinds = {
        {"IMAGE", typeid(TBackgroundImage)},          {"BIRDROUTE", typeid(TBackgroundBirdRoute)},
        {"BOAT", typeid(TBackgroundBoat)},            {"ROUTE", typeid(TBackgroundRoute)},
        {"CLOUDAREA", typeid(TBackgroundCloudArea)},  {"PULSEIMAGE", typeid(TBackgroundPulseImage)},
        {"ROTIMAGE", typeid(TBackgroundRotImage)},    {"FOG", typeid(TBackgroundFog)},
        {"LIGHTNING", typeid(TBackgroundLightning)},  {"MANYCARS", typeid(TBackgroundManyCars)},
        {"CAR", typeid(TBackgroundCar)},
    };
    for (const auto& [keyword, type] : kinds) {
        auto obj = CreatePictureKind(keyword);
        ASSERT_TRUE(obj) << keyword;
        // typeid on a reference to a polymorphic base gives the object's real type, so a wrong
        // subclass is caught.
        const TBackgroundObject& o = *obj;
        EXPECT_EQ(std::type_index(typeid(o)), type) << keyword;
    }
    EXPECT_FALSE(CreatePictureKind("WATERFALL"));
    // The factory matches keywords exactly. The file reader must upper-case them, since the next
    // test's lower-case "image" block still yields an image.
    EXPECT_FALSE(CreatePictureKind("image")) << "keywords arrive upper-cased";
}

// Every blank in the file is covered here. Dim 200 becomes 29 and Track 200/300 become 29/129, so
// 171 is taken off those two keys. Target, Start, End and TargetDim keep 200 and 100 as written.
TEST_F(BackgroundPictures, FileKeysTakeTheWideAreaOffOnlyFromDimAndTrack)
{
    // The second line's "lightblend" shows blend names are read in any case. "RGB = 10, 20" and
    // "TFR = 2" test short records.
    WriteBackground("  image {\n    Url = \"p4.png\"\n    Dim = 200, 100\n    TFR = 2\n    RGB = 10, 20\n"
                    "    BLEND = lightblend\n  }\n"
                    "  CAR {\n    Url = \"car.png\"\n    Dim = 200, 100\n    Target = 200.9, 100\n"
                    "    Speed = 0.1\n    Sensitive = 1\n  }\n"
                    "  SUBMARINE {\n    Dim = 1, 2\n  }\n"
                    "  MANYCARS {\n    Start = 200, 100\n    End = 50\n    Images {\n      url = \"car.png\"\n    }\n  }\n"
                    "  BIRDROUTE {\n    TargetDim = 200, 100, 10, 10\n    Images {\n      url = \"p4.png\"\n    }\n  }\n"
                    "  ROUTE {\n    Track = 200,100|300,100,0,0,0,0,0,0,1\n    Speed = 0.1\n"
                    "    Images {\n      url = \"p4.png\", 1, 2\n    }\n  }\n"
                    "  CAR {\n    Url = \"car.png\"\n    Speed = 0.1\n    Sensitive = 1\n  }\n"
                    "  CAR {\n    Url = \"car.png\"\n    Speed = 0.1\n  }\n");
    // The seven kinds that are read are the eight blocks minus the unknown SUBMARINE.
    auto bg = CreateBackground(set.string());
    ASSERT_EQ(bg->Objects.size(), 7u);

    auto* image = dynamic_cast<TBackgroundImage*>(bg->Objects[0].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Url, set.string() + "/p4.png");
    EXPECT_FLOAT_EQ(image->Dim.x, 29);
    EXPECT_FLOAT_EQ(image->Dim.y, 100);
    // Record text forms: fields missing at the end keep their defaults.
    EXPECT_FLOAT_EQ(image->ScaleX, 2);
    EXPECT_FLOAT_EQ(image->ScaleY, 1);
    EXPECT_EQ(image->R, 10);
    EXPECT_EQ(image->G, 20);
    EXPECT_EQ(image->B, 255);
    EXPECT_FLOAT_EQ(image->Alpha, 1);
    // LIGHTBLEND is stored as blend mode 4; cars draw with 3 by default, as the car tests show.
    EXPECT_EQ(image->Blend, 4);

    auto* car = dynamic_cast<TBackgroundCar*>(bg->Objects[1].get());
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->Dim.x, 29);
    EXPECT_EQ(car->TargetX, 200) << "the target is used as it stands, truncated";
    EXPECT_EQ(car->TargetY, 100);

    auto* cars = dynamic_cast<TBackgroundManyCars*>(bg->Objects[2].get());
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(cars->StartX, 200);
    EXPECT_EQ(cars->TheY, 100);
    EXPECT_EQ(cars->EndX, 50);
    // DrawScaleX is the many cars' horizontal scale; the boat-less default of 1 keeps pictures
    // unmirrored.
    EXPECT_FLOAT_EQ(cars->DrawScaleX, 1) << "no key: cars face right";

    auto* birds = dynamic_cast<TBackgroundBirdRoute*>(bg->Objects[3].get());
    ASSERT_NE(birds, nullptr);
    EXPECT_FLOAT_EQ(birds->Target.x, 200);
    // The four TargetDim fields are x, y, w and h. Like Target, they are not shifted by 171.
    EXPECT_FLOAT_EQ(birds->Target.w, 10);

    auto* route = dynamic_cast<TBackgroundRoute*>(bg->Objects[4].get());
    ASSERT_NE(route, nullptr);
    // Track points are separated by '|'. The second point's ninth field sets its position along
    // the track to 1.
    ASSERT_EQ(route->Track.dim.size(), 2u);
    EXPECT_FLOAT_EQ(route->Track.dim[0].x, 29);
    EXPECT_FLOAT_EQ(route->Track.dim[1].x, 129);
    EXPECT_FLOAT_EQ(route->Track.dim[1].position, 1);
    // The two numbers after a route picture's url become its handle: hx 1, hy 2.
    ASSERT_EQ(route->hx.size(), 1u);
    EXPECT_EQ(route->hx[0], 1);
    EXPECT_EQ(route->hy[0], 2);

    // The unknown kind is read past with one warning naming it.
    int skipped = 0;
    // The unknown block is skipped with exactly one warning naming it, not one per key inside it.
    for (const std::string& w : bg->warnings)
        skipped += w.find("SUBMARINE") != std::string::npos;
    EXPECT_EQ(skipped, 1);

    // The two sensitive cars share one list; the third car has none.
    auto* second = dynamic_cast<TBackgroundCar*>(bg->Objects[5].get());
    // Objects[5] and [6] are the last two CARs: the first has Sensitive = 1, the second has none.
    auto* calm = dynamic_cast<TBackgroundCar*>(bg->Objects[6].get());
    ASSERT_TRUE(second && calm);
    // All sensitive cars of one background hold the same list, so each can see whether another is
    // moving. Its size is 2, one entry per sensitive car.
    ASSERT_TRUE(car->Sensitives);
    EXPECT_EQ(car->Sensitives, second->Sensitives);
    EXPECT_EQ(car->Sensitives->size(), 2u);
    EXPECT_FALSE(calm->Sensitives);
}

TEST_F(BackgroundPictures, DataProblemsAreMendedAndReportedWithTheFile)
{
    struct Case {
        std::string keyword, body, problem;
        std::function<void(TBackgroundObject&)> mended;
    };
    // Mendings covered: reversed ranges are swapped, a negative wait is raised to 0, fade corners
    // are clamped to 0..1 and ordered, extra car pictures are dropped, and a zero speed or empty
    // picture list only warns.
    const std::vector<Case> cases = {
        {"BIRDROUTE", "Emission = 900, 300, 0, 1, 1", "Emission: minimum 900 is above maximum 300",
         [](TBackgroundObject& o) {
             auto& b = dynamic_cast<TBackgroundBirdRoute&>(o);
             EXPECT_EQ(b.EmitTime[0], 300);
             EXPECT_EQ(b.EmitTime[1], 900);
         }},
        {"BIRDROUTE", "Emission = 100, 100, 0, 5, 2", "Emission (birds): minimum 5 is above maximum 2",
         [](TBackgroundObject& o) {
             auto& b = dynamic_cast<TBackgroundBirdRoute&>(o);
             EXPECT_EQ(b.EmitAm[0], 2);
             EXPECT_EQ(b.EmitAm[1], 5);
         }},
        {"CLOUDAREA", "Speed = 2, 1", "Speed: minimum 2 is above maximum 1",
         [](TBackgroundObject& o) {
             auto& c = dynamic_cast<TBackgroundCloudArea&>(o);
             EXPECT_FLOAT_EQ(c.Speed[0], 1);
             EXPECT_FLOAT_EQ(c.Speed[1], 2);
         }},
        {"ROUTE", "AlphaBorder = 0.8, 0.2", "AlphaBorder: minimum 0.8 is above maximum 0.2",
         [](TBackgroundObject& o) {
             auto& r = dynamic_cast<TBackgroundRoute&>(o);
             EXPECT_FLOAT_EQ(r.MinP, 0.2f);
             EXPECT_FLOAT_EQ(r.MaxP, 0.8f);
         }},
        {"FOG", "Emission = 100, 200, 500, 100, 1", "Emission (life): minimum 500 is above maximum 100",
         [](TBackgroundObject& o) {
             auto& f = dynamic_cast<TBackgroundFog&>(o);
             EXPECT_EQ(f.EmitTime[2], 100);
             EXPECT_EQ(f.EmitTime[3], 500);
         }},
        {"CAR", "Speed = 0.1\n    WaitTime = -5, 10", "WaitTime: time -5 is below 0",
         [](TBackgroundObject& o) { EXPECT_EQ(dynamic_cast<TBackgroundCar&>(o).Time[0], 0); }},
        {"CAR", "Speed = 0.1\n    Alpha = 1.5, 0.5", "Alpha: fade border outside 0..1",
         [](TBackgroundObject& o) {
             auto& c = dynamic_cast<TBackgroundCar&>(o);
             EXPECT_FLOAT_EQ(c.AlphaCorner[0], 0.5f);
             EXPECT_FLOAT_EQ(c.AlphaCorner[1], 1);
         }},
        {"MANYCARS",
         "Images {\n      url = \"car.png\"\n      url = \"p4.png\"\n      url = \"q4.png\"\n"
         "      url = \"p4.png\"\n      url = \"car.png\"\n    }",
         "Images: 5 pictures listed, only the first 3 have wheels and are used",
         [](TBackgroundObject& o) { EXPECT_EQ(dynamic_cast<TBackgroundManyCars&>(o).Urls.size(), 3u); }},
        {"ROUTE", "Speed = 0\n    Track = 0,0", "Speed: a sprite needs a speed above 0; nothing is released",
         [](TBackgroundObject&) {}},
        {"FOG", "Emission = 1, 2, 3, 4, 1", "Images: no picture listed; nothing is released", [](TBackgroundObject&) {}},
    };
    // The warning prefix is the full path of Background.txt, so the text is compared with exactly
    // this string.
    const std::string file = (set / "Background.txt").string();
    for (const Case& c : cases) {
        WriteBackground("  " + c.keyword + " {\n    " + c.body + "\n  }\n");
        auto bg = CreateBackground(set.string());
        ASSERT_EQ(bg->Objects.size(), 1u) << c.keyword;
        int found = 0;
        for (const std::string& w : bg->warnings)
            found += w == file + ": " + c.keyword + ": " + c.problem;
        // On failure, every warning of the case is printed, to show what was reported instead.
        EXPECT_EQ(found, 1) << c.keyword << " " << c.body << "\n" << ::testing::PrintToString(bg->warnings);
        c.mended(*bg->Objects[0]);
    }
}

// GameFolderOfBackground takes the folder before a trailing "gfx/Backgrounds/<name>". It accepts
// any letter case, a trailing slash, backslashes and nested pairs (the last pair counts). When the
// two parents are not that pair, it falls back to the grandparent folder, and a lone name gives
// "".
TEST_F(BackgroundPictures, GameFolderOfABackgroundFolder)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/g/Game/gfx/Backgrounds/Background-3", "/g/Game/"},
        {"/g/Game/gfx/Backgrounds/Background-3/", "/g/Game/"},
        {"Game/GFX/backgrounds/Background-10", "Game/"},
        {"gfx/Backgrounds/Background-1", ""},
        {"C:\\Games\\V\\gfx\\Backgrounds\\Background-1", "C:\\Games\\V\\"},
        {"/x/gfx/Backgrounds/gfx/Backgrounds/Background-2", "/x/gfx/Backgrounds/"},
        {"/a/mygfx/Backgrounds/B-1", "/a/mygfx/"}, // "mygfx" is not "gfx": the grandparent
        {"/a/sets/forest", "/a/"},
        {"forest", ""},
    };
    for (const auto& [path, game] : cases)
        EXPECT_EQ(GameFolderOfBackground(path), game) << path;
}

// ---- IMAGE ----

TEST_F(BackgroundPictures, StillImageDrawsWithItsOwnStateAndTheFade)
{
    // RGB has four fields, the last being the picture's own alpha 0.8. TFR has three: x scale, y
    // scale and rotation.
    auto img = Make<TBackgroundImage>("IMAGE", "Url = \"p4.png\"\nDim = 200, 100\nRGB = 10, 20, 30, 0.8\n"
                                               "TFR = 2, 3, 45\nBLEND = LIGHTBLEND");
    // With a fade of 0.5, the drawn alpha is the picture's 0.8 × 0.5 = 0.4. Dim 200 is drawn at
    // 200 − 171 = 29.
    Frame(*img, 1, 0.5f);
    ASSERT_EQ(drawn.size(), 1u);
    const TBackgroundDrawn& d = drawn[0];
    EXPECT_EQ(d.image, img->Image.get());
    EXPECT_FLOAT_EQ(d.x, 29);
    EXPECT_FLOAT_EQ(d.y, 100);
    EXPECT_EQ(d.state.blend, 4);
    EXPECT_EQ(d.state.r, 10);
    EXPECT_EQ(d.state.g, 20);
    EXPECT_EQ(d.state.b, 30);
    EXPECT_FLOAT_EQ(d.state.alpha, 0.4f);
    EXPECT_FLOAT_EQ(d.state.sx, 2);
    EXPECT_FLOAT_EQ(d.state.sy, 3);
    EXPECT_FLOAT_EQ(d.state.rotation, 45);
}

// With Speed set, an IMAGE becomes a horizontally scrolling strip. Each frame MoveX changes by
// speed × ff and wraps back into the picture's width.
TEST_F(BackgroundPictures, ScrollingImageWrapsAroundItsWidth)
{
    struct Case {
        float speed, moveX, ff, next;
    } cases[] = {
        {2, 999, 1, -1},     // 1001 is past the width 1000: w - 1001
        {2, 998, 1, 1000},   // reaching the width exactly is not past it
        {2, 500, 1, 502},
        {2, 0, 1200, 0},     // 2400 past: 1000 - 2400 is beyond -1366, so 0
        {-2, 1, 1, 999},     // below 0: + width
        {-2, 300, 2, 296},
        {-2, 10, 2000, 10},  // a step of four widths lands where one would
    };
    // Dim 171, 7 puts the strip at x 0, y 7. w1000.png makes the wrap width 1000.
    auto img = Make<TBackgroundImage>("IMAGE", "Url = \"w1000.png\"\nDim = 171, 7\nSpeed = 2\nBLEND = LIGHTBLEND");
    ASSERT_TRUE(img->Image);
    for (const Case& c : cases) {
        // Speed and MoveX are set on each case, so no case depends on where the previous one
        // ended.
        img->Speed = c.speed;
        img->MoveX = c.moveX;
        Frame(*img, c.ff, 0.5f);
        EXPECT_FLOAT_EQ(img->MoveX, c.next) << c.speed << " from " << c.moveX;
        // Two copies are drawn, at MoveX and one width to its left, so the strip covers the gap
        // the wrap leaves. For MoveX 502, that gives x 502 and −498.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_FLOAT_EQ(drawn[0].x, c.next);
        EXPECT_FLOAT_EQ(drawn[1].x, c.next - 1000);
        for (const TBackgroundDrawn& d : drawn) {
            EXPECT_FLOAT_EQ(d.y, 7);
            // The fade of 0.5 is passed in, yet alpha stays 1, and neither the blend nor the white
            // colour changes.
            EXPECT_FLOAT_EQ(d.state.alpha, 1) << "the sky strip stays opaque";
            EXPECT_EQ(d.state.blend, 4);
            EXPECT_EQ(d.state.r + d.state.g + d.state.b, 3 * 255);
            EXPECT_FLOAT_EQ(d.state.sx, 1);
            EXPECT_FLOAT_EQ(d.state.rotation, 0);
        }
    }
}

// A picture of width 0 leaves nothing to wrap by. The strip must then stay at 0, and no non-finite
// value may appear.
TEST_F(BackgroundPictures, ScrollingOverAPictureWithoutWidthStaysPut)
{
    // Made unloaded, so no file is read and the 0×0 picture below is the only one the image ever
    // has.
    auto img = Make<TBackgroundImage>("IMAGE", "Speed = -3", false);
    img->Image = std::make_shared<platform::Image>(0, 0, std::vector<uint8_t>{}, 3);
    for (int i = 0; i < 3; ++i)
        Frame(*img);
    EXPECT_FLOAT_EQ(img->MoveX, 0);
    EXPECT_TRUE(std::isfinite(img->MoveX));
}

// ---- CAR ----

TEST_F(BackgroundPictures, CarWaitsThenDrivesGrowingAndFading)
{
    // Dim 171, 0 starts the car at (0, 0) and it drives to (100, 50). A speed of 0.125 takes eight
    // frames. Scale grows from 1 to 2, alpha fades in over the first quarter and out over the
    // last, and the wait is exactly 100 ms.
    auto car = Make<TBackgroundCar>("CAR", "Url = \"car.png\"\nDim = 171, 0\nTarget = 100.9, 50\nSpeed = 0.125\n"
                                           "Scale = 1, 2\nAlpha = 0.25, 0.75\nWaitTime = 100, 100");
    // The wait is reset at 1000, so the car is due at 1000 + 100 = 1100.
    EXPECT_EQ(car->WaitTime, 1100);
    clock = 1100;
    // At exactly 1100, with no clock step, nothing starts: the clock must be strictly past
    // WaitTime.
    Frame(*car, 1, 1, 0);
    EXPECT_TRUE(drawn.empty()) << "waits until the clock is past its time";
    // At 1101 it starts. WaitTime becomes 0 to mark "driving", and the first draw is at the start
    // point with alpha 0, since the fade starts at 0.
    Frame(*car, 1, 1, 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(car->WaitTime, 0);
    EXPECT_FLOAT_EQ(drawn[0].x, 0);
    EXPECT_FLOAT_EQ(drawn[0].state.alpha, 0);

    // Each frame adds 0.125 to CurrPer. At 0.125, below the 0.25 corner, alpha is 0.125 / 0.25 =
    // 0.5. At 0.875, past 0.75, it is (1 − 0.875) / 0.25 = 0.5. x = 100 × per, y = 50 × per, scale
    // = 1 + per.
    struct Step {
        float per, x, y, scale, alpha;
    } steps[] = {
        {0.125f, 12.5f, 6.25f, 1.125f, 0.5f}, {0.25f, 25, 12.5f, 1.25f, 1},  {0.375f, 37.5f, 18.75f, 1.375f, 1},
        {0.5f, 50, 25, 1.5f, 1},             {0.625f, 62.5f, 31.25f, 1.625f, 1}, {0.75f, 75, 37.5f, 1.75f, 1},
        {0.875f, 87.5f, 43.75f, 1.875f, 0.5f}, {1, 100, 50, 2, 0},
    };
    for (const Step& s : steps) {
        Frame(*car, 1, 0.5f);
        ASSERT_EQ(drawn.size(), 1u) << s.per;
        EXPECT_FLOAT_EQ(car->CurrPer, s.per);
        EXPECT_FLOAT_EQ(drawn[0].x, s.x) << s.per;
        EXPECT_FLOAT_EQ(drawn[0].y, s.y) << s.per;
        EXPECT_FLOAT_EQ(drawn[0].state.sx, s.scale) << s.per;
        EXPECT_FLOAT_EQ(drawn[0].state.sy, s.scale) << s.per;
        EXPECT_FLOAT_EQ(drawn[0].state.alpha, s.alpha * 0.5f) << s.per;
        EXPECT_EQ(drawn[0].state.blend, 3);
    }
    // Past the end: it waits again from now, and is not drawn.
    Frame(*car, 1, 0.5f);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(car->WaitTime, clock + 100);
    EXPECT_FLOAT_EQ(car->Speed, 0.125f);
}

// Each driving frame first grows the speed by SpeedDelta × ff, then adds speed × ff to CurrPer.
// With ff 1 and delta 0.0625, that gives 0.125 + 0.0625 = 0.1875 after one step.
TEST_F(BackgroundPictures, CarAcceleratesByTheFrameFactor)
{
    struct Case {
        float ff, delta, perAfterOne;
        bool endsOnSecond;
    } cases[] = {
        {1, 0, 0.125f, false},
        {2, 0, 0.25f, false},
        {1, 0.0625f, 0.1875f, false},
        {2, 0.0625f, 0.5f, true}, // speed 0.25 then 0.375: 0.5 + 0.75 passes 1
    };
    for (const Case& c : cases) {
        auto car = Make<TBackgroundCar>("CAR", "Url = \"car.png\"\nTarget = 100, 0\nSpeed = 0.125\nSpeedDelta = " +
                                                   std::to_string(c.delta) + "\nWaitTime = 0, 0");
        Frame(*car, c.ff); // starts
        Frame(*car, c.ff);
        EXPECT_FLOAT_EQ(car->CurrPer, c.perAfterOne) << c.ff << " " << c.delta;
        Frame(*car, c.ff);
        // A non-zero WaitTime after the third frame means the drive has ended and a new wait has
        // begun.
        EXPECT_EQ(car->WaitTime != 0, c.endsOnSecond) << c.ff << " " << c.delta;
    }
}

// At clock 0, a pause of 0 would give WaitTime 0, which means "driving". The car must still read
// as waiting and start normally on the next frame.
TEST_F(BackgroundPictures, CarWithAPauseOfNothingAtClockZeroStillWaitsFirst)
{
    clock = 0;
    auto car = Make<TBackgroundCar>("CAR", "Url = \"car.png\"\nDim = 171, 40\nTarget = 100, 0\nSpeed = 0.125");
    EXPECT_NE(car->WaitTime, 0) << "a waiting car is never mistaken for a driving one";
    Frame(*car, 1, 1, 5);
    ASSERT_EQ(drawn.size(), 1u);
    // Dim y 40 is the start point, so the first frame shows the car at its start, not part-way.
    EXPECT_FLOAT_EQ(drawn[0].y, 40) << "the drive starts at its start point";
}

// With no Speed and no SpeedDelta, the car stays waiting and never counts as moving, however often
// it is updated.
TEST_F(BackgroundPictures, CarWithoutSpeedOrAccelerationNeverStarts)
{
    auto car = Make<TBackgroundCar>("CAR", "Url = \"car.png\"\nWaitTime = 0, 0\nSensitive = 1");
    for (int i = 0; i < 5; ++i)
        Frame(*car);
    EXPECT_NE(car->WaitTime, 0);
    EXPECT_FALSE(car->isMoving()) << "it would block the sensitive cars for ever";
}

// Two sensitive cars and one plain car share the same route and 0–50 ms waits. Over 400 frames of
// 16 ms, at most one sensitive car may move at a time. Each must still get at least two drives,
// and the plain car must overlap a sensitive one at least once.
TEST_F(BackgroundPictures, SensitiveCarsTakeTurnsWhileOthersIgnoreThem)
{
    const std::string car = "    Url = \"car.png\"\n    Dim = 171, 0\n    Target = 100, 0\n    Speed = 0.05\n"
                            "    WaitTime = 0, 50\n";
    WriteBackground("  CAR {\n" + car + "    Sensitive = 1\n  }\n  CAR {\n" + car + "    Sensitive = 1\n  }\n" +
                    "  CAR {\n" + car + "  }\n");
    auto bg = CreateBackground(set.string());
    // The whole background is loaded once. Each bg->Draw call below then runs a full frame of all
    // three cars.
    bg->Load();
    std::vector<TBackgroundCar*> cars;
    for (auto& o : bg->Objects)
        cars.push_back(dynamic_cast<TBackgroundCar*>(o.get()));
    ASSERT_EQ(cars.size(), 3u);
    std::vector<int> drives(3, 0);
    std::vector<bool> wasDriving(3, false);
    int calmAlongside = 0;
    for (int frame = 0; frame < 400; ++frame) {
        clock += 16;
        bg->Draw(1);
        int movingSensitive = 0;
        for (size_t i = 0; i < 3; ++i) {
            // A drive is counted on the frame WaitTime turns 0 after being non-zero. At 0.05 per
            // frame, a drive lasts about 20 frames.
            const bool driving = cars[i]->WaitTime == 0;
            drives[i] += driving && !wasDriving[i];
            wasDriving[i] = driving;
        }
        // isMoving, not WaitTime, is the turn rule. The two bools add up to the number of
        // sensitive cars moving.
        movingSensitive = cars[0]->isMoving() + cars[1]->isMoving();
        ASSERT_LE(movingSensitive, 1) << "frame " << frame;
        calmAlongside += cars[2]->isMoving() && movingSensitive > 0;
    }
    EXPECT_GE(drives[0], 2);
    EXPECT_GE(drives[1], 2);
    EXPECT_GT(calmAlongside, 0) << "a car that is not sensitive drives whenever it likes";
}

// Car and route share one fade rule: per / c0 below c0, (1 − per) / (1 − c1) above c1, and 1 in
// between. A corner of 0 or 1 must not divide by zero: per 0 with c0 0 gives 1, and per 1 with c1
// 1 gives 1.
TEST_F(BackgroundPictures, FadeCornersOfNothingDivideByNothing)
{
    struct Case {
        float per, c0, c1, alpha;
    } cases[] = {
        {0.1f, 0.2f, 0.8f, 0.5f}, {0.5f, 0.2f, 0.8f, 1}, {0.9f, 0.2f, 0.8f, 0.5f}, {0, 0, 1, 1},
        {1, 0, 1, 1},             {1, 1, 1, 1},          {0, 0, 0, 1},             {1, 0, 0, 0},
        {0.5f, 0.5f, 0.5f, 1},    {0, 0.2f, 0.8f, 0},    {1, 0.2f, 0.8f, 0},
    };
    for (const Case& c : cases) {
        // Worked case: per 0.9, c1 0.8 gives (1 − 0.9) / (1 − 0.8) = 0.5, and both functions must
        // agree to 1e-5.
        EXPECT_NEAR(TBackgroundCar::AlphaAt(c.per, c.c0, c.c1), c.alpha, 1e-5) << c.per << " " << c.c0 << " " << c.c1;
        EXPECT_NEAR(TRouteObj::AlphaAt(c.per, c.c0, c.c1), c.alpha, 1e-5) << c.per << " " << c.c0 << " " << c.c1;
    }
}

// ---- BIRDROUTE ----

TEST_F(BackgroundPictures, BirdsFlyStraightFadingAtBothEnds)
{
    // A single bird from (0, 0) to (100, 0) at 0.0625 per frame takes 16 moving frames. The 100000
    // ms emission interval releases no second bird during the test.
    auto route = Make<TBackgroundBirdRoute>("BIRDROUTE", "Dim = 171, 0\nTargetDim = 100, 0\nSpeed = 0.0625, 0.0625\n"
                                                         "Rotation = 30\nEmission = 100000, 100000, 0, 1, 1\n"
                                                         "Images {\n url = \"p4.png\"\n}");
    // The first frame releases the bird but does not draw it.
    Frame(*route, 1, 0.5f);
    ASSERT_EQ(route->Birds.size(), 1u);
    EXPECT_TRUE(drawn.empty()) << "a bird is shown once it moves";
    std::map<int, TBackgroundDrawn> at; // by frame
    int frame = 0;
    // The cap of 100 frames stops a bird that is never removed from hanging the test.
    while (!route->Birds.empty() && frame < 100) {
        Frame(*route, 1, 0.5f);
        ++frame;
        if (!drawn.empty())
            at[frame] = drawn[0];
    }
    // Sixteen moving frames draw it, the last at x 100. The seventeenth removes it without a draw.
    EXPECT_EQ(frame, 17) << "drawn at its end once, then gone";
    struct Probe {
        int frame;
        float x, alpha;
    } probes[] = {{1, 6.25f, 0.625f}, {2, 12.5f, 1}, {8, 50, 1}, {14, 87.5f, 1}, {15, 93.75f, 0.625f}, {16, 100, 0}};
    // The expected alphas fit p / 0.1 near the start and (1 − p) / 0.1 near the end, capped at 1.
    // At frame 1, p = 0.0625 gives 0.625; the fade of 0.5 then halves it.
    for (const Probe& p : probes) {
        ASSERT_TRUE(at.count(p.frame)) << p.frame;
        EXPECT_NEAR(at[p.frame].x, p.x, 1e-3) << p.frame;
        EXPECT_NEAR(at[p.frame].y, 0, 1e-3);
        EXPECT_NEAR(at[p.frame].state.alpha, p.alpha * 0.5f, 1e-4) << p.frame;
        EXPECT_FLOAT_EQ(at[p.frame].state.rotation, 30);
        EXPECT_EQ(at[p.frame].image, route->Images[0].get());
    }
}

// Update(ff, now) moves p by Speed × ff only once `now` has reached StartTime, clamps p at 1, and
// returns true on the call after p reached 1.
TEST_F(BackgroundPictures, BirdWaitsForItsStartTime)
{
    TBackgroundBird bird;
    bird.x2 = 100;
    bird.Speed = 0.25f;
    bird.StartTime = 2000;
    EXPECT_FALSE(bird.Update(1, 1999));
    EXPECT_FLOAT_EQ(bird.p, 0);
    // At exactly StartTime the bird moves: 0.25 × 2 = 0.5, so x is halfway to x2 = 100.
    EXPECT_FALSE(bird.Update(2, 2000));
    EXPECT_FLOAT_EQ(bird.p, 0.5f);
    EXPECT_FLOAT_EQ(bird.x, 50);
    // 0.5 + 0.25 × 4 = 1.5 is clamped to 1. This call still returns false; the next one reports it
    // finished.
    EXPECT_FALSE(bird.Update(4, 2016));
    EXPECT_FLOAT_EQ(bird.p, 1) << "never past its end";
    EXPECT_TRUE(bird.Update(1, 2032));
}

// ---- BOAT ----

TEST_F(BackgroundPictures, BoatRocksAndBobsBetweenItsEnds)
{
    // Dim 181 puts the boat at x 10. Handle 3, 4 is the picture's pivot. Angle is a 10° swing
    // advancing 0.1 per frame, and Jump a 5 px bob advancing 0.25 per frame.
    auto boat = Make<TBackgroundBoat>("BOAT", "Url = \"p4.png\"\nDim = 181, 50\nHandle = 3, 4\nAngle = 10, 0.1\n"
                                              "Jump = 5, 0.25");
    ASSERT_TRUE(boat->Image);
    EXPECT_FLOAT_EQ(boat->Image->HandleX(), 3);
    EXPECT_FLOAT_EQ(boat->Image->HandleY(), 4);
    // Load picks a random start phase in [0, 1) and a random direction. The test then sets both to
    // known values.
    EXPECT_TRUE(boat->AnglePer >= 0 && boat->AnglePer < 1);
    EXPECT_TRUE(boat->dAnglePer == 1 || boat->dAnglePer == -1);
    boat->AnglePer = 0.85f;
    boat->dAnglePer = 1;
    boat->MovePer = 0.5f;
    boat->dMovePer = -1;
    // The angle goes 0.85 → 0.95 → 1.05, is clamped to 1 and turns back: 0.9, 0.8. The bob runs
    // down from 0.5 to −1, then turns up to −0.75.
    const float angles[] = {0.95f, 1, 0.9f, 0.8f};
    const float moves[] = {0.25f, 0, -0.25f, -0.5f, -0.75f, -1, -0.75f};
    for (int i = 0; i < 7; ++i) {
        Frame(*boat, 1, 0.5f);
        EXPECT_NEAR(boat->MovePer, moves[i], 1e-5) << i;
        if (i < 4) {
            EXPECT_NEAR(boat->AnglePer, angles[i], 1e-5) << i;
        }
        ASSERT_EQ(drawn.size(), 1u);
        // The boat is lifted by 5·sin(90°·MovePer) and rotated by 10·sin(90°·AnglePer). The x
        // position does not change.
        const float lift = 5 * platform::SinD(90 * boat->MovePer);
        EXPECT_NEAR(drawn[0].y, 50 - lift, 1e-4) << i;
        EXPECT_FLOAT_EQ(drawn[0].x, 10);
        EXPECT_NEAR(drawn[0].state.rotation, 10 * platform::SinD(90 * boat->AnglePer), 1e-4);
        EXPECT_FLOAT_EQ(drawn[0].state.alpha, 0.5f);
    }
    // Twice the frame factor, twice the swing.
    boat->MovePer = 0;
    boat->dMovePer = 1;
    Frame(*boat, 2);
    EXPECT_FLOAT_EQ(boat->MovePer, 0.5f);
}

// ---- ROUTE ----

TEST_F(BackgroundPictures, RouteSpriteFollowsTheTrackAndFadesAtTheBorders)
{
    // The track runs from (0, 0) to (100, 100) after the 171 offset. At 0.1 per frame it takes
    // eleven positions, 0 to 1. The fade borders are at 0.2 and 0.8, and the picture's handle is
    // (2, 1).
    auto route = Make<TBackgroundRoute>("ROUTE", "Track = 171,0|271,100,0,0,0,0,0,0,1\nSpeed = 0.1\n"
                                                 "Emission = 100000, 100000\nAlphaBorder = 0.2, 0.8\n"
                                                 "Images {\n url = \"p4.png\", 2, 1\n}");
    ASSERT_EQ(route->Images.size(), 1u);
    EXPECT_FLOAT_EQ(route->Images[0]->HandleX(), 2);
    EXPECT_FLOAT_EQ(route->Images[0]->HandleY(), 1);
    std::vector<TBackgroundDrawn> path;
    int frames = 0;
    // The loop stops when the sprite leaves the list, capped at 100 frames.
    do {
        Frame(*route, 1, 0.5f);
        ++frames;
        if (!drawn.empty())
            path.push_back(drawn[0]);
    } while (!route->Objects.empty() && frames < 100);
    // Eleven draws at p = 0, 0.1, … 1 plus one last frame that only removes the sprite: twelve
    // frames.
    ASSERT_EQ(path.size(), 11u) << "p = 0, 0.1, ... 1, each drawn once";
    EXPECT_EQ(frames, 12);
    struct Probe {
        size_t i;
        float xy, alpha;
    } probes[] = {{0, 0, 0}, {1, 10, 0.5f}, {5, 50, 1}, {9, 90, 0.5f}, {10, 100, 0}};
    for (const Probe& p : probes) {
        EXPECT_NEAR(path[p.i].x, p.xy, 1e-3) << p.i;
        EXPECT_NEAR(path[p.i].y, p.xy, 1e-3) << p.i;
        EXPECT_NEAR(path[p.i].state.alpha, p.alpha * 0.5f, 1e-4) << p.i;
    }
}

TEST_F(BackgroundPictures, RouteSpriteSpeedFollowsTheFrameFactor)
{
    auto route = Make<TBackgroundRoute>("ROUTE", "Track = 171,0|271,0,0,0,0,0,0,0,1\nSpeed = 0.125\n"
                                                 "Emission = 100000, 100000\nAlphaBorder = 0, 1\n"
                                                 "Images {\n url = \"p4.png\"\n}");
    // The first frame releases the sprite at p 0. The second moves it 0.125 × 2 = 0.25, to x 25 on
    // a 100-long track. AlphaBorder 0, 1 keeps it fully opaque.
    Frame(*route, 2);
    Frame(*route, 2);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].x, 25);
    EXPECT_FLOAT_EQ(drawn[0].state.alpha, 1);
}

// ---- CLOUDAREA ----

TEST_F(BackgroundPictures, CloudsFadeInAndOutAcrossTheAreaEitherWay)
{
    // One 100-wide cloud crosses an area from 0 to 1000 at a fixed 10 px per frame, either way. It
    // fades in over the first 128 px of travel, as the probes show (x 10 → 10/128).
    struct Probe {
        float x, alpha;
    };
    struct Case {
        float speed;
        std::vector<Probe> probes;
        int framesUntilGone;
    };
    // The area runs from 0 to 1000; the cloud is 100 wide. Moving right it
    // fades out while its right edge passes 872 to 1000; moving left while
    // its left edge passes 128 to 0.
    const std::vector<Case> cases = {
        {10, {{10, 10.0f / 128}, {100, 100.0f / 128}, {200, 1}, {770, 1}, {830, 70.0f / 128}, {890, 10.0f / 128}}, 91},
        {-10, {{990, 10.0f / 128}, {900, 100.0f / 128}, {500, 1}, {130, 1}, {60, 60.0f / 128}, {10, 10.0f / 128}}, 101},
    };
    for (const Case& c : cases) {
        const std::string s = std::to_string(c.speed);
        // Min and max speed are equal, so the cloud's speed and direction are fixed. Alpha 0.5,
        // 0.5 fixes its own alpha. Emission "…, 1" releases one cloud.
        auto area = Make<TBackgroundCloudArea>("CLOUDAREA", "Dim = 171, 0, 1000, 0\nSpeed = " + s + ", " + s +
                                                                "\nAlpha = 0.5, 0.5\nEmission = 100000, 100000, 1\n"
                                                                "Images {\n url = \"w100.png\"\n}");
        // Alphas are keyed by the rounded draw x. Each probe x must be a position the cloud was
        // actually drawn at.
        std::map<int, float> alphaAt; // by x
        int frames = 0;
        do {
            Frame(*area, 1, 0.5f);
            ++frames;
            for (const TBackgroundDrawn& d : drawn)
                alphaAt[static_cast<int>(std::lround(d.x))] = d.state.alpha;
        } while (!area->Objects.empty() && frames < 500);
        // The frame counts differ by direction: 91 moving right, 101 moving left. Each count
        // includes the frame that removes the cloud.
        EXPECT_EQ(frames, c.framesUntilGone) << c.speed;
        for (const Probe& p : c.probes) {
            ASSERT_TRUE(alphaAt.count(static_cast<int>(p.x))) << c.speed << " at " << p.x;
            // Three factors: the fade shape from the probe, the cloud's own alpha 0.5, and the
            // background fade 0.5.
            EXPECT_NEAR(alphaAt[static_cast<int>(p.x)], p.alpha * 0.5f * 0.5f, 1e-4) << c.speed << " at " << p.x;
        }
    }
}

// ---- PULSEIMAGE and ROTIMAGE ----

TEST_F(BackgroundPictures, PulseImageBreathesWithItsPulsar)
{
    // Pulse gives a base alpha 0.25, a range 0.5 and a pulsar speed 0.25. The drawn alpha is (0.25
    // + 0.5·p) × fade. The pulsar bounces p between 0 and 1.
    struct Case {
        float ff;
        std::vector<float> p;
    } cases[] = {
        {1, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f}},
        {2, {0.5f, 1, 0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        auto pulse = Make<TBackgroundPulseImage>("PULSEIMAGE", "Url = \"p4.png\"\nDim = 181, 5\nPulse = 0.25, 0.5, 0.25\n"
                                                               "RGB = 10, 20, 30\nBLEND = LIGHTBLEND\nTFR = 2, 3, 45");
        // Load starts the pulsar at one end, chosen at random. CreatePulsar(0.25, 0) replaces it
        // with a known start of 0 rising.
        EXPECT_TRUE(pulse->Pulsar.p == 0 || pulse->Pulsar.p == 1);
        EXPECT_FLOAT_EQ(pulse->Pulsar.speed, 0.25f);
        pulse->Pulsar = CreatePulsar(0.25f, 0);
        // With ff 2, p goes 0.5, 1, then turns at 1 to 0.5 and 0, then turns at 0 to 0.5.
        for (float p : c.p) {
            Frame(*pulse, c.ff, 0.5f);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_FLOAT_EQ(drawn[0].state.alpha, (0.25f + p * 0.5f) * 0.5f) << c.ff << " " << p;
            EXPECT_FLOAT_EQ(drawn[0].x, 10);
            EXPECT_FLOAT_EQ(drawn[0].y, 5);
            EXPECT_EQ(drawn[0].state.blend, 4);
            EXPECT_EQ(drawn[0].state.g, 20);
            EXPECT_FLOAT_EQ(drawn[0].state.sy, 3);
            EXPECT_FLOAT_EQ(drawn[0].state.rotation, 45);
        }
    }
}

// Rotation gives a base 10°, an amplitude 20° and a pulsar speed 0.25. The swing replaces TFR's
// rotation of 99, while TFR's scale 2 still applies.
TEST_F(BackgroundPictures, RotImageSwingsAboutItsHandle)
{
    auto rot = Make<TBackgroundRotImage>("ROTIMAGE", "Url = \"p4.png\"\nDim = 171, 0\nRotation = 10, 20, 0.25\n"
                                                     "Handle = 2, 3\nRGB = 255, 255, 255, 0.6\nTFR = 2, 2, 99");
    ASSERT_TRUE(rot->Image);
    EXPECT_FLOAT_EQ(rot->Image->HandleX(), 2);
    EXPECT_FLOAT_EQ(rot->Image->HandleY(), 3);
    rot->Pulsar = CreatePulsar(0.25f, 0);
    const float rotations[] = {10, -10, 10, 30, 10}; // 10 + 20 cos(360 p), p = .25 .5 .75 1 .75
    for (float r : rotations) {
        Frame(*rot, 1, 0.5f);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].state.rotation, r, 1e-4);
        // The drawn alpha is the picture's own 0.6 × the fade 0.5 = 0.3 on every frame.
        EXPECT_FLOAT_EQ(drawn[0].state.alpha, 0.3f);
        EXPECT_FLOAT_EQ(drawn[0].state.sx, 2);
    }
}

// ---- FOG ----

TEST_F(BackgroundPictures, FogFadesInDriftsGrowsAndFadesOutAfterItsLife)
{
    // One fog piece with a fixed speed 1, alpha 0.8, scale 2 and a 48 ms life. It is released on
    // the first frame, at 1016.
    auto fog = Make<TBackgroundFog>("FOG", "Dim = 171, 0\nSpeed = 1, 1\nAlpha = 0.8, 0.8\nScale = 2, 2\n"
                                           "Emission = 100000, 100000, 48, 48, 1\nImages {\n url = \"p4.png\"\n}");
    ASSERT_TRUE(fog->Images[0]);
    EXPECT_FLOAT_EQ(fog->Images[0]->HandleX(), 2) << "fog pictures are centred";
    Frame(*fog, 2, 0.5f); // released at 1016, hides after 1064
    ASSERT_EQ(fog->Objects.size(), 1u);
    // The start angle and spin are random. They are read back so the rotation of later frames can
    // be predicted, and the spin must lie in [−0.5, 0.5).
    const float rot0 = fog->Objects[0]->Rot, rotSpeed = fog->Objects[0]->RotSpeed;
    EXPECT_TRUE(rotSpeed >= -0.5f && rotSpeed < 0.5f);
    // While alive, alpha rises by 0.005 per frame of factor 2. After 1064 it falls by the same
    // step. Each frame moves x by 1 × 2 and grows the scale by 0.002.
    const float alphas[] = {0.005f, 0.01f, 0.015f, 0.01f, 0.005f};
    for (int i = 0; i < 5; ++i) {
        Frame(*fog, 2, 0.5f);
        ASSERT_EQ(drawn.size(), 1u) << i;
        EXPECT_NEAR(drawn[0].state.alpha, alphas[i] * 0.8f * 0.5f, 1e-6) << i;
        EXPECT_FLOAT_EQ(drawn[0].x, 2.0f * float(i + 1));
        EXPECT_FLOAT_EQ(drawn[0].state.sx, 2 + 0.002f * float(i + 1));
        EXPECT_NEAR(drawn[0].state.rotation, std::fmod(rot0 + rotSpeed * 2 * float(i + 1), 360.0f), 1e-3);
    }
    // When alpha is faded back to nothing, the piece is removed in the same frame and not drawn.
    Frame(*fog, 2, 0.5f);
    EXPECT_TRUE(fog->Objects.empty()) << "gone once faded out";
    EXPECT_TRUE(drawn.empty());
}

// ---- LIGHTNING ----

TEST_F(BackgroundPictures, LightningFlashesOnItsTimeAndDims)
{
    // The first flash is due 2500–4000 ms after the reset at 1000, hence 3500–5000.
    auto flash = Make<TBackgroundLightning>("LIGHTNING", "Url = \"p4.png\"\nDim = 171, 0\nRGB = 255, 255, 255, 0.8");
    EXPECT_GE(flash->WaitTime, 3500);
    EXPECT_LE(flash->WaitTime, 5000);
    clock = flash->WaitTime;
    // At exactly WaitTime there is no flash; one millisecond later there is.
    Frame(*flash, 1, 0.5f, 0);
    EXPECT_TRUE(drawn.empty());
    Frame(*flash, 1, 0.5f, 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].state.blend, 4);
    // Lightning draws with blend 4. Its alpha is LightA × the picture's 0.8 × the fade 0.5, i.e.
    // 0.4 when LightA is 1.
    EXPECT_FLOAT_EQ(drawn[0].state.alpha, 0.4f);
    EXPECT_GE(flash->WaitTime, clock + 2500);
    EXPECT_LE(flash->WaitTime, clock + 4000);
    // LightA drops 0.05 per unit of frame factor: 1 − 0.1 = 0.9 at ff 2. Ten more such frames take
    // it below 0; it is held at 0 and not drawn.
    Frame(*flash, 2, 0.5f);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].state.alpha, 0.9f * 0.4f, 1e-6);
    for (int i = 0; i < 10; ++i)
        Frame(*flash, 2, 0.5f);
    EXPECT_TRUE(drawn.empty()) << "dark between flashes";
    EXPECT_FLOAT_EQ(flash->LightA, 0);

    // A long pause flashes once and schedules the next flash from now.
    clock = 60000;
    Frame(*flash, 1, 1, 0);
    EXPECT_FLOAT_EQ(flash->LightA, 1);
    EXPECT_GE(flash->WaitTime, 62500);
    Frame(*flash);
    EXPECT_FLOAT_EQ(flash->LightA, 0.95f);
}

// ---- MANYCARS ----

TEST_F(BackgroundPictures, ManyCarsDriveWithTheirOwnWheelsAndStayOpaque)
{
    // Time 100000 releases one car in this test. It drives from x 100 to the End at 900 along y
    // 300, mirrored by DrawScaleX −1.
    auto road = Make<TBackgroundManyCars>("MANYCARS", "Time = 100000, 100000\nDrawScaleX = -1\nStart = 100, 300\n"
                                                      "End = 900\nImages {\n url = \"car.png\"\n url = \"p4.png\"\n"
                                                      " url = \"q4.png\"\n}");
    // Wheel paths are looked up in the wheel folder with names in one letter case. The files on
    // disk are in other cases (see SetUpTestSuite), and each is still found.
    const std::string wheels = (root / "gfx/Backgrounds/Background-3/").string();
    EXPECT_EQ(road->WheelUrls[0], wheels + "Car-0-Wheel-1.png");
    EXPECT_EQ(road->WheelUrls[1], wheels + "Car-1-Wheel.png");
    EXPECT_EQ(road->WheelUrls[2], wheels + "Car-2-Wheel.png");
    for (const auto& pair : road->WheelImg) {
        ASSERT_TRUE(pair[0]) << "wheel files are found whatever their letter case";
        EXPECT_FLOAT_EQ(pair[0]->HandleX(), 1) << "wheels turn about their centre";
    }
    Frame(*road, 1, 0.5f);
    ASSERT_EQ(road->Cars.size(), 1u);
    const std::shared_ptr<TManyCarsObj> first = road->Cars[0];
    const TManyCarsObj& car = *first;
    // Find which of the three pictures the car was given at random; its index selects the wheel
    // set.
    size_t i = 0;
    while (i < 3 && road->Images[i] != car.img)
        ++i;
    ASSERT_LT(i, 3u);
    // The car's speed is chosen at random within [0.01, 0.015).
    EXPECT_TRUE(car.Speed >= 0.01f && car.Speed < 0.015f);
    int frames = 1;
    float per = 0;
    while (!road->Cars.empty() && frames < 200) {
        Frame(*road, 2, 0.5f);
        ++frames;
        // The test keeps its own copy of the car's progress: Speed × ff per frame.
        per += car.Speed * 2;
        if (road->Cars.empty())
            break;
        // Each frame draws the body and then its two wheels, all at alpha 1 even under a 0.5 fade.
        ASSERT_EQ(drawn.size(), 3u);
        const float x = 100 + 800 * per;
        EXPECT_NEAR(drawn[0].x, x, 1e-2);
        EXPECT_FLOAT_EQ(drawn[0].y, 300);
        EXPECT_FLOAT_EQ(drawn[0].state.sx, -1);
        EXPECT_EQ(drawn[0].image, road->Images[i].get());
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(drawn[size_t(k)].state.alpha, 1) << "the street does not fade";
        for (int k = 0; k < 2; ++k) {
            const TBackgroundDrawn& w = drawn[size_t(k) + 1];
            EXPECT_EQ(w.image, road->WheelImg[i][size_t(k)].get());
            // Each wheel sits WheelDist[i][k] from the car: x minus the first value, y plus the
            // second.
            EXPECT_NEAR(w.x, x - float(road->WheelDist[i][k][0]), 1e-2);
            EXPECT_FLOAT_EQ(w.y, 300 + float(road->WheelDist[i][k][1]));
            // Wheels turn 30° per frame at ff 2, counted from the car's first moving frame and
            // wrapped at 360.
            EXPECT_NEAR(w.state.rotation, std::fmod(30.0f * float(frames - 1), 360.0f), 1e-3);
        }
    }
    // The car is removed on the frame its progress reaches 1, so the last draw happened below 1.
    EXPECT_GE(per, 1);
    EXPECT_LT(per - car.Speed * 2, 1) << "gone on the frame it arrives";
}

TEST_F(BackgroundPictures, EachCarPictureGetsItsOwnWheelSet)
{
    // Time 0 releases a car each frame. Over 60 frames, every picture should turn up, and each car
    // must take its wheel offsets and pictures from its own picture's set.
    auto road = Make<TBackgroundManyCars>("MANYCARS", "Time = 0, 0\nStart = 0, 0\nEnd = 100000\n"
                                                      "Images {\n url = \"car.png\"\n url = \"p4.png\"\n"
                                                      " url = \"q4.png\"\n}");
    std::set<size_t> seen;
    for (int f = 0; f < 60; ++f) {
        Frame(*road);
        for (const auto& car : road->Cars) {
            size_t i = 0;
            while (i < 3 && road->Images[i] != car->img)
                ++i;
            ASSERT_LT(i, 3u);
            seen.insert(i);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(car->WheelX[k], road->WheelDist[i][k][0]);
                EXPECT_EQ(car->WheelY[k], road->WheelDist[i][k][1]);
                EXPECT_EQ(car->WheelImg[k], road->WheelImg[i][size_t(k)]);
            }
        }
    }
    EXPECT_EQ(seen.size(), 3u);
    // The wheel offset table is fixed per picture; three entries are pinned here.
    EXPECT_EQ(road->WheelDist[0][1][0], 609);
    EXPECT_EQ(road->WheelDist[1][0][1], 200);
    EXPECT_EQ(road->WheelDist[2][1][0], 636);
}

// ---- Shared behaviour ----

TEST_F(BackgroundPictures, TheBackgroundFadeHalvesFadedKindsOnly)
{
    // Each kind runs twice from the same seed and clock, once at full fade and once at half. The
    // draw sequences must match one for one. Faded kinds come out at exactly half, while the
    // scrolling strip and the many cars stay at 1.
    struct Case {
        std::string block;
        bool opaque;
    };
    const std::string pic = "    Images {\n      url = \"p4.png\"\n    }\n";
    const std::vector<Case> cases = {
        {"IMAGE {\n    Url = \"p4.png\"\n    RGB = 255, 255, 255, 0.8\n", false},
        {"IMAGE {\n    Url = \"w100.png\"\n    Speed = 3\n", true},
        {"BIRDROUTE {\n    Dim = 171, 0, 50, 50\n    TargetDim = 300, 0\n    Speed = 0.02, 0.04\n"
         "    Emission = 500, 800, 200, 1, 3\n" + pic, false},
        {"BOAT {\n    Url = \"p4.png\"\n    Angle = 5, 0.05\n    Jump = 3, 0.1\n", false},
        {"ROUTE {\n    Track = 171,0|471,50,0,0,0,0,0,0,1\n    Speed = 0.02\n    Emission = 300, 600\n"
         "    AlphaBorder = 0.3, 0.6\n" + pic, false},
        {"CLOUDAREA {\n    Dim = 171, 0, 600, 50\n    Speed = 10, 20\n    Alpha = 0.5, 0.9\n"
         "    Emission = 400, 700, 2\n" + pic, false},
        {"PULSEIMAGE {\n    Url = \"p4.png\"\n    Pulse = 0.2, 0.6, 0.03\n", false},
        {"ROTIMAGE {\n    Url = \"p4.png\"\n    Rotation = 0, 30, 0.02\n    RGB = 255, 255, 255, 0.7\n", false},
        {"FOG {\n    Dim = 171, 0, 100, 100\n    Speed = -1, 1\n    Alpha = 0.4, 0.8\n    Scale = 1, 2\n"
         "    Emission = 300, 500, 1000, 2000, 2\n" + pic, false},
        {"LIGHTNING {\n    Url = \"p4.png\"\n    RGB = 255, 255, 255, 0.9\n", false},
        {"MANYCARS {\n    Time = 300, 600\n    Start = 0, 0\n    End = 900\n" + pic, true},
        {"CAR {\n    Url = \"car.png\"\n    Target = 300, 0\n    Speed = 0.02\n    WaitTime = 0, 300\n"
         "    Alpha = 0.2, 0.7\n", false},
    };
    for (const Case& c : cases) {
        WriteBackground("  " + c.block + "  }\n");
        // Reseeding and resetting the clock inside the run makes both runs release the same pieces
        // at the same times.
        auto run = [&](float backgroundAlpha) {
            BackgroundRandom().Seed(11);
            clock = 1000;
            auto bg = CreateBackground(set.string());
            bg->Load();
            drawn.clear();
            std::vector<float> alphas;
            for (int f = 0; f < 120; ++f) {
                clock += 50;
                const size_t before = drawn.size();
                // The fade is passed through the platform alpha, not through Draw's argument. Draw
                // must leave that alpha as it found it.
                platform::SetAlpha(backgroundAlpha);
                bg->Draw(1);
                EXPECT_FLOAT_EQ(platform::GetAlpha(), backgroundAlpha) << "the caller's alpha is back";
                for (size_t k = before; k < drawn.size(); ++k)
                    alphas.push_back(drawn[k].state.alpha);
            }
            // Freed so the next run starts from freshly created objects.
            bg->Free();
            return alphas;
        };
        const std::vector<float> full = run(1);
        const std::vector<float> half = run(0.5f);
        ASSERT_EQ(full.size(), half.size()) << c.block;
        ASSERT_FALSE(full.empty()) << c.block;
        size_t seenVisible = 0;
        for (size_t k = 0; k < full.size(); ++k) {
            if (c.opaque) {
                EXPECT_FLOAT_EQ(half[k], 1) << c.block;
            } else {
                EXPECT_NEAR(half[k], full[k] * 0.5f, 1e-6) << c.block;
            }
            // At least one draw must be visible, so a kind that never shows cannot pass just by
            // drawing zeros twice.
            seenVisible += full[k] > 0;
        }
        EXPECT_GT(seenVisible, 0u) << c.block;
    }
}

// One still white image and one scrolling white image are drawn for real onto black at a fade of
// 0.5. The still one should blend to about half white. The strip stays full white, and a point
// outside both stays black.
TEST_F(BackgroundPictures, AFadedBackgroundReachesThePixels)
{
    WriteBackground("  IMAGE {\n    Url = \"p4.png\"\n    Dim = 181, 10\n  }\n"
                    "  IMAGE {\n    Url = \"p4.png\"\n    Dim = 181, 30\n    Speed = 1\n  }\n");
    platform::SetRasterising(true);
    // The virtual resolution matches the 64×64 headless display, so ReadPixel coordinates are
    // screen pixels.
    platform::SetVirtualResolution(64, 64, 0);
    platform::SetClearColor(0, 0, 0);
    platform::Cls();
    auto bg = CreateBackground(set.string());
    bg->Load();
    platform::SetAlpha(0.5f);
    bg->Draw(1);
    const platform::Pixel faded = platform::ReadPixel(11, 11);
    const platform::Pixel sky = platform::ReadPixel(12, 31);
    platform::SetRasterising(false);
    EXPECT_NEAR(faded.r, 128, 3) << "half of white over black";
    EXPECT_EQ(sky.r, 255) << "the scrolling strip stays opaque";
    EXPECT_EQ(platform::ReadPixel(30, 11).r, 0);
}

// Each emitter releases one piece every 100 ms, and its pieces are slow or long-lived enough never
// to finish here. A 5000 ms frame must add only one piece, not fifty.
TEST_F(BackgroundPictures, EmittersReleaseOnceAfterALongFrame)
{
    struct Case {
        std::string keyword, body;
        std::function<size_t(TBackgroundObject&)> pieces;
    };
    const std::string pic = "\nImages {\n url = \"p4.png\"\n}";
    const std::vector<Case> cases = {
        {"BIRDROUTE", "Speed = 0.001, 0.001\nEmission = 100, 100, 0, 1, 1" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundBirdRoute&>(o).Birds.size(); }},
        {"ROUTE", "Track = 171,0|271,0,0,0,0,0,0,0,1\nSpeed = 0.001\nEmission = 100, 100" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundRoute&>(o).Objects.size(); }},
        {"CLOUDAREA", "Dim = 171, 0, 1000, 10\nSpeed = 0.01, 0.01\nAlpha = 1, 1\nEmission = 100, 100, 1" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundCloudArea&>(o).Objects.size(); }},
        {"FOG", "Speed = 0, 0\nAlpha = 1, 1\nEmission = 100, 100, 100000, 100000, 1" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundFog&>(o).Objects.size(); }},
        {"MANYCARS", "Time = 100, 100\nStart = 0, 0\nEnd = 1000" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundManyCars&>(o).Cars.size(); }},
    };
    for (const Case& c : cases) {
        clock = 1000;
        auto obj = Make<TBackgroundObject>(c.keyword, c.body);
        // Releases at 1016 and 6016. The next is due at 6116, so 6032 and 6048 add none and 6148
        // adds the third: the schedule restarts from each release.
        const std::pair<int64_t, size_t> steps[] = {{16, 1}, {5000, 2}, {16, 2}, {16, 2}, {100, 3}};
        for (const auto& [ms, count] : steps) {
            Frame(*obj, 1, 1, ms);
            EXPECT_EQ(c.pieces(*obj), count) << c.keyword << " at " << clock;
        }
    }
}

// Five pieces released together finish on the same frame. All five must leave in that frame, with
// none left over until the next.
TEST_F(BackgroundPictures, PiecesFinishingTogetherLeaveTogether)
{
    struct Case {
        std::string keyword, body;
        std::function<size_t(TBackgroundObject&)> pieces;
    };
    const std::string pic = "\nImages {\n url = \"p4.png\"\n}";
    const std::vector<Case> cases = {
        {"BIRDROUTE", "Speed = 0.25, 0.25\nEmission = 100000, 100000, 0, 5, 5" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundBirdRoute&>(o).Birds.size(); }},
        {"CLOUDAREA", "Dim = 171, 0, 1000, 10\nSpeed = 100, 100\nAlpha = 1, 1\nEmission = 100000, 100000, 5" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundCloudArea&>(o).Objects.size(); }},
        {"FOG", "Speed = 0, 0\nAlpha = 1, 1\nEmission = 100000, 100000, 0, 0, 5" + pic,
         [](TBackgroundObject& o) { return dynamic_cast<TBackgroundFog&>(o).Objects.size(); }},
    };
    for (const Case& c : cases) {
        clock = 1000;
        auto obj = Make<TBackgroundObject>(c.keyword, c.body);
        Frame(*obj);
        ASSERT_EQ(c.pieces(*obj), 5u) << c.keyword;
        int frames = 0;
        // ff 10 speeds the pieces up. The loop waits for the first frame the count changes, and
        // that change must take it straight to 0.
        while (c.pieces(*obj) == 5 && frames < 1000) {
            Frame(*obj, 10);
            ++frames;
        }
        EXPECT_EQ(c.pieces(*obj), 0u) << c.keyword << ": every finished piece leaves in the same frame";
    }
}

// An empty Images block leaves an emitter nothing to release. With Emission 0 it would otherwise
// release every frame; instead nothing is drawn, and exactly one data issue is recorded.
TEST_F(BackgroundPictures, NoPicturesListedReleasesNothing)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BIRDROUTE", "Speed = 0.1, 0.1\nEmission = 0, 0, 0, 3, 3"},
        {"ROUTE", "Track = 0,0|100,0,0,0,0,0,0,0,1\nSpeed = 0.1\nEmission = 0, 0"},
        {"CLOUDAREA", "Dim = 171, 0, 1000, 10\nSpeed = 1, 1\nAlpha = 1, 1\nEmission = 0, 0, 3"},
        {"FOG", "Alpha = 1, 1\nEmission = 0, 0, 100, 100, 3"},
        {"MANYCARS", "Time = 0, 0\nEnd = 100"},
    };
    for (const auto& [keyword, body] : cases) {
        auto obj = Make<TBackgroundObject>(keyword, body + "\nImages {\n}");
        for (int f = 0; f < 5; ++f) {
            Frame(*obj);
            EXPECT_TRUE(drawn.empty()) << keyword;
        }
        EXPECT_EQ(obj->dataIssues.size(), 1u) << keyword;
    }
}

// Each of the twelve kinds names a picture file that does not exist. Load logs each path exactly
// once, and 120 frames draw nothing at all.
TEST_F(BackgroundPictures, MissingPicturesDrawNothingAndAreNamedOnce)
{
    WriteBackground("  IMAGE {\n    Url = \"none1.png\"\n  }\n"
                    "  IMAGE {\n    Url = \"none12.png\"\n    Speed = 2\n  }\n"
                    "  BIRDROUTE {\n    Speed = 0.1, 0.1\n    Emission = 0, 0, 0, 2, 2\n"
                    "    Images {\n      url = \"none2.png\"\n    }\n  }\n"
                    "  BOAT {\n    Url = \"none3.png\"\n    Angle = 5, 0.1\n  }\n"
                    "  ROUTE {\n    Track = 0,0|100,0,0,0,0,0,0,0,1\n    Speed = 0.1\n    Emission = 0, 0\n"
                    "    Images {\n      url = \"none4.png\"\n    }\n  }\n"
                    "  CLOUDAREA {\n    Dim = 171, 0, 500, 10\n    Speed = 5, 5\n    Alpha = 1, 1\n"
                    "    Emission = 0, 0, 2\n    Images {\n      url = \"none5.png\"\n    }\n  }\n"
                    "  PULSEIMAGE {\n    Url = \"none6.png\"\n    Pulse = 1, 0, 0.1\n  }\n"
                    "  ROTIMAGE {\n    Url = \"none7.png\"\n    Rotation = 0, 10, 0.1\n  }\n"
                    "  FOG {\n    Alpha = 1, 1\n    Emission = 0, 0, 10, 10, 2\n"
                    "    Images {\n      url = \"none8.png\"\n    }\n  }\n"
                    "  LIGHTNING {\n    Url = \"none9.png\"\n  }\n"
                    "  MANYCARS {\n    Time = 0, 0\n    End = 500\n    Images {\n      url = \"none10.png\"\n    }\n  }\n"
                    "  CAR {\n    Url = \"none11.png\"\n    Speed = 0.1\n    WaitTime = 0, 0\n  }\n");
    auto bg = CreateBackground(set.string());
    ASSERT_EQ(bg->Objects.size(), 12u);
    // Cleared so only lines written by Load are counted, not any from reading the file.
    console.clear();
    bg->Load();
    for (int n = 1; n <= 12; ++n) {
        // The leading slash and ".png" keep the names apart: "/none1.png" is not found inside
        // "/none12.png".
        const std::string name = "/none" + std::to_string(n) + ".png";
        int lines = 0;
        for (const std::string& l : console)
            lines += l.find(name) != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
    drawn.clear();
    for (int f = 0; f < 120; ++f) {
        clock += 50;
        bg->Draw(1);
    }
    // The wheel pictures in the wheel folder do load, but a car without its body picture draws no
    // wheels either.
    EXPECT_TRUE(drawn.empty()) << "not even the many cars' wheels, which exist";
    bg->Free();
    // Free empties the object list.
    EXPECT_TRUE(bg->Objects.empty());
}

} // namespace
