// The city map's moving draw objects and its ambient effects: how each kind
// moves at given times, the glow of a fade (its copy and its particles), the
// shared pictures, the factory smoke, the clouds and the sparks, and that a
// late frame fires every timed effect once. A virtual clock, a frame factor of
// 1 and a 64 x 64 headless display on which one virtual unit is one pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform/platform.h"
#include "citymap/map.h"
#include "citymap/mapdecor.h"
#include "citymap/mapscreen.h"
#include "datafiles/blockfile.h"
#include "fx/timing.h"
#include "support/headless.h"
#include "support/mapcatalogue.h"

namespace {

namespace fs = std::filesystem;
using namespace citymap;

// A w x h picture of one colour, handle at its top-left corner.
platform::ImagePtr Picture(int w, int h, int r, int g, int b)
{
    // The pixels are laid out row by row as four RGBA bytes each, with alpha always 255, so the
    // picture is fully opaque and a drawn pixel reads back its own colour scaled only by the draw
    // alpha.
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {uint8_t(r), uint8_t(g), uint8_t(b), 255});
    return platform::CreateImage(w, h, px);
}
// Equal red, green and blue make Red() read the grey value directly, so the checks below compare
// the red channel with the value times the draw alpha.
platform::ImagePtr Gray(int w, int h, int v) { return Picture(w, h, v, v, v); }

// Counts the live particles of a package that match.
int Count(TParticlePackage& p, const std::function<bool(const TParticle&)>& match = {})
{
    // Both blend pools are walked and only in-use slots count; an empty match counts every live
    // particle in the package.
    int n = 0;
    for (TParticlePool* pool : {&p.alphaBlend_particles, &p.lightBlend_particles})
        for (const TParticle& q : *pool)
            if (q.isOnUse && (!match || match(q)))
                ++n;
    return n;
}
// The pointers are in pool order, the alpha-blend pool before the light-blend pool, and point at
// the pool elements themselves rather than copies.
std::vector<const TParticle*> Live(TParticlePackage& p)
{
    std::vector<const TParticle*> out;
    for (TParticlePool* pool : {&p.alphaBlend_particles, &p.lightBlend_particles})
        for (const TParticle& q : *pool)
            if (q.isOnUse)
                out.push_back(&q);
    return out;
}
// A cloud is recognised by its path alone, a start x of -256 and an end x of 2100, which separates
// clouds from factory puffs and fade glows that share the smoke layer.
bool IsCloud(const TParticle& p) { return p.x1 == -256 && p.x2 == 2100; }

class MapDecor : public ::testing::Test {
protected:
    // The headless display is opened once for the whole suite and shut down after its last test,
    // so every test draws into the same 64 x 64 surface.
    static void SetUpTestSuite() { testsupport::OpenHeadlessDisplay(64, 64); }
    static void TearDownTestSuite() { platform::Shutdown(); }

    void SetUp() override
    {
        // The clock returns the fixture's now, so time moves only when a test changes now or calls
        // Frame; TearDown removes this source before the fixture that the lambda captures is
        // destroyed.
        fx::SetAppClockSource([this] { return now; });
        fx::SetFrameFactorSource([] { return 1.0f; });
        platform::SetRasterising(true);
        platform::SetVirtualResolution(64, 64, 0);
        platform::ResetDrawState();
        platform::SetClearColor(0, 0, 0);
        // A fixed seed gives the same random positions and lifetimes on every run, yet the checks
        // still use ranges wherever a value is random.
        ParticleRandom().Seed(5);
        // The particle picture list is emptied so a list set by one test does not carry into the
        // next.
        SetParticleImages({});
        // The three layers are shared globals: each is emptied and its offset Ax set back to 0 so
        // particles and offsets left by one test cannot change another's counts.
        for (int layer : {kLayerSmoke, kLayerSparks, kLayerPuffs}) {
            ClearParticles(&MapLayer(layer));
            MapLayer(layer).Ax = 0;
        }
        // The ambient timers and spark list, the lamp and fire pictures and the event hooks are
        // all reset to their defaults.
        MapAmbient() = TMapAmbient{};
        MapDecorPictures() = TMapDecorPictures{};
        MapEvents() = TMapEvents{};
        // No panning: the map stays where a test puts it.
        MapEvents().MapScreenIsCurrent = [] { return true; };
        // The log and message-box sinks collect into console and boxes, which Logged and the box
        // counts read later.
        platform::SetLogSink([this](const std::string& l) { console.push_back(l); });
        platform::SetMessageBoxSink([this](const std::string& t, bool) { boxes.push_back(t); });
    }
    void TearDown() override
    {
        // Each hook that captures this is cleared, so nothing calls into a destroyed fixture.
        fx::SetAppClockSource(nullptr);
        fx::SetFrameFactorSource(nullptr);
        platform::SetLogSink(nullptr);
        platform::SetMessageBoxSink(nullptr);
        platform::SetRasterising(false);
        // Some tests move the origin to reach pixels off the 64-pixel screen, so it is put back
        // here.
        platform::SetOrigin(0, 0);
        platform::ResetDrawState();
        MapEvents() = TMapEvents{};
        SetParticleImages({});
    }

    // A draw object of the kind read from an Obj block at (x, y).
    static std::shared_ptr<TMapDrawObj> Make(const std::string& type, int x, int y, const std::string& extra = "")
    {
        // A failed creation is reported with the type name, which makes it clear which kind the
        // factory did not know.
        std::shared_ptr<TMapDrawObj> d = CreateMapDrawObj(type);
        EXPECT_TRUE(d) << type;
        // The block text is built as Type, Dim, Url and then any extra lines; for example
        // Make("IMAGE", 300, 10) gives Dim = 300, 10, parsed as an Obj block.
        const PBlockFile block = ParseBlockText("Type = \"" + type + "\"\nDim = " + std::to_string(x) + ", " +
                                                    std::to_string(y) + "\nUrl = \"p.png\"\n" + extra,
                                                "Obj");
        d->Load(*block, "", false);
        return d;
    }
    template <class T>
    static std::shared_ptr<T> MakeAs(const std::string& type, int x, int y, const std::string& extra = "")
    {
        // dynamic_pointer_cast yields null when the kind made is not a T, so callers ASSERT on the
        // result wherever the type matters.
        return std::dynamic_pointer_cast<T>(Make(type, x, y, extra));
    }
    // One frame of 16 ms drawing d, with map offset mx; the screen cleared first.
    void Frame(TMapDrawObj& d, float mx = 0)
    {
        // The clock is advanced before drawing, so the first Frame after SetUp draws at now =
        // 1016.
        now += 16;
        platform::Cls();
        // mx shifts map x to screen x: an object at x 300 drawn with mx -292 lands at screen x 8.
        d.Draw(mx);
    }
    static int Red(int x, int y) { return platform::ReadPixel(x, y).r; }
    static int Blue(int x, int y) { return platform::ReadPixel(x, y).b; }
    static bool Blank()
    {
        // The read fills w and h; only the byte buffer is checked.
        int w = 0, h = 0;
        const std::vector<uint8_t> px = platform::ReadPixels(w, h);
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] || px[i + 1] || px[i + 2])
                return false;
        // Only RGB is checked and alpha is ignored; an empty read returns false, so a failed read
        // never counts as blank.
        return !px.empty();
    }
    // Top row of the lit pixels in column x (-1 when none).
    static int TopLit(int x)
    {
        // The scan goes top to bottom and stops at the first pixel with any red, so for a grey
        // picture it finds the picture's top edge.
        for (int y = 0; y < 64; ++y)
            if (Red(x, y) > 0)
                return y;
        return -1;
    }
    bool Logged(const std::string& part) const
    {
        // The part only has to appear inside a log line, at any position.
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // A scratch folder of this test, removed at the end.
    fs::path Scratch()
    {
        // The process id and a counter that rises with every call make each folder unique, even
        // across processes running in parallel; the destructor removes them.
        static int counter = 0;
        const fs::path dir = fs::temp_directory_path() / ("velmora-mapdecor-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(++counter));
        fs::create_directories(dir);
        scratch.push_back(dir);
        return dir;
    }
    static void WritePicture(const fs::path& path, int w, int h)
    {
        fs::create_directories(path.parent_path());
        // Every byte is 255, so the file is an opaque white picture of w x h.
        ASSERT_TRUE(platform::WritePng(path.string(), w, h, std::vector<uint8_t>(size_t(w * h * 4), 255)));
    }
    static void WriteText(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // Binary mode writes the text byte for byte, with no newline translation.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~MapDecor() override
    {
        // The error_code overload keeps a failed removal from throwing inside the destructor.
        std::error_code ec;
        for (const fs::path& d : scratch)
            fs::remove_all(d, ec);
    }

    // The clock starts at 1000, not 0, which is why the car steps below begin at 1000.
    int64_t now = 1000;
    std::vector<std::string> console, boxes;
    std::vector<fs::path> scratch;
};

// ---- Loading ----

TEST_F(MapDecor, TheCatalogueMakesEveryKindAndSkipsAnUnknownOneWithOneLine)
{
    // Each entry is a tab-indented Obj block at Dim 10, 20; extra adds lines such as Url2 or
    // FireType.
    auto obj = [](const std::string& type, const std::string& extra = "") {
        return "\tObj{\n\t\tType = \"" + type + "\"\n\t\tDim = 10, 20\n\t\tUrl = \"a.png\"\n" + extra + "\t}\n";
    };
    // There are nine Obj blocks with mixed-case type names; BALLOON is the one kind the factory
    // does not make, and the others are made whatever their case.
    testsupport::LoadMapCatalogueText("MapObject{\n\tType = \"MAPOBJECT\"\n\tId = 7\n" + obj("image") +
                                      obj("Car-Image", "\t\tUrl2 = \"b.png\"\n\t\tNo = 1\n") +
                                      obj("FIREPOINT", "\t\tFireType = 2\n") + obj("BALLOON") + obj("Ship") +
                                      obj("PRISONERS") + obj("crowd") + obj("TRAIN") + obj("Murder") + "}\n");
    const TMapObject* o = MapCatalogue().Find(7);
    ASSERT_TRUE(o);
    // BALLOON was the fourth block, so Ship moves up to index 3 and each later kind moves up by
    // one.
    ASSERT_EQ(o->DrawObjects.size(), 8u) << "the unknown kind is skipped, the others kept in order";
    const auto& d = o->DrawObjects;
    EXPECT_TRUE(std::dynamic_pointer_cast<TMapDrawImage>(d[0]));
    auto car = std::dynamic_pointer_cast<TMapDrawCarImage>(d[1]);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->url2, "b.png");
    EXPECT_EQ(car->nodraw, 1);
    auto fire = std::dynamic_pointer_cast<TMapFire>(d[2]);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->FireType, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<TMapShip>(d[3]));
    EXPECT_TRUE(std::dynamic_pointer_cast<TMapPrisoners>(d[4]));
    EXPECT_TRUE(std::dynamic_pointer_cast<TMapCrowd>(d[5]));
    EXPECT_TRUE(std::dynamic_pointer_cast<TMapTrain>(d[6]));
    EXPECT_TRUE(std::dynamic_pointer_cast<TMapMurder>(d[7]));
    // Every kept object takes the block's Dim as x and y and points back at the map object that
    // holds it.
    for (const auto& each : d) {
        EXPECT_EQ(each->x, 10);
        EXPECT_EQ(each->y, 20);
        EXPECT_EQ(each->MyObject, o);
    }
    // Exactly one log line names the skipped kind.
    const auto lines = std::count_if(console.begin(), console.end(),
                                     [](const std::string& l) { return l.find("BALLOON") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Logged("MapObjects")) << "the line names the file";
    EXPECT_TRUE(Logged("map object 7")) << "and the object";
}

TEST_F(MapDecor, MapPicturesAreSharedAndAFailedLoadIsRememberedAsMissing)
{
    const fs::path dir = Scratch();
    WritePicture(dir / "gfx/Map/Tower.png", 4, 2);
    // The cache is emptied first so the entry count starts from zero.
    TLoadedImage::Clear();
    const platform::ImagePtr a = TLoadedImage::LoadSpecImage((dir / "gfx/Map/Tower.png").string());
    // This path differs from the first only in letter case, in folders, name and extension alike.
    const platform::ImagePtr b = TLoadedImage::LoadSpecImage((dir / "GFX/map/tower.PNG").string());
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "one picture for every spelling of its path";
    EXPECT_EQ(TLoadedImage::Entries().size(), 1u);

    // The first miss may log a line; the console size is taken after it, so the second miss is
    // checked to add nothing.
    EXPECT_FALSE(TLoadedImage::LoadSpecImage((dir / "gfx/Map/Gone.png").string()));
    const size_t lines = console.size();
    EXPECT_FALSE(TLoadedImage::LoadSpecImage((dir / "GFX/MAP/GONE.PNG").string()));
    EXPECT_EQ(TLoadedImage::Entries().size(), 2u) << "the missing picture is cached once";
    EXPECT_EQ(console.size(), lines) << "and not tried again";
    // The cache is emptied again so it does not keep pictures from a scratch folder that is about
    // to be removed.
    TLoadedImage::Clear();
}

TEST_F(MapDecor, TheLampAndFirePicturesLoadOnceWithTheirHandles)
{
    const fs::path dir = Scratch();
    // Spelled otherwise than the game asks for them: file lookups ignore case.
    WritePicture(dir / "GFX/mAp/light-RED.png", 6, 4);
    WritePicture(dir / "GFX/mAp/effect_fire.PNG", 62, 60);
    // The cache is emptied so the entry counts below cover only these pictures.
    TLoadedImage::Clear();
    const std::string game = dir.string() + "/";
    LoadMapDecorPictures(game);
    TMapDecorPictures& p = MapDecorPictures();
    ASSERT_TRUE(p.LightRed);
    // No blue lamp file was written, so that picture stays null.
    EXPECT_FALSE(p.LightBlue) << "not drawn yet: missing";
    ASSERT_TRUE(p.Fire);
    // The red lamp is 6 x 4, so its handle (3, 2) is its centre; the fire's handle x of 31 is half
    // its width of 62.
    EXPECT_EQ(p.LightRed->HandleX(), 3);
    EXPECT_EQ(p.LightRed->HandleY(), 2);
    EXPECT_EQ(p.Fire->HandleX(), 31);
    EXPECT_EQ(p.Fire->HandleY(), 49);
    const platform::ImagePtr red = p.LightRed;
    const size_t entries = TLoadedImage::Entries().size();
    // Loading a second time returns the same cached pictures and adds no entries.
    LoadMapDecorPictures(game);
    EXPECT_EQ(p.LightRed, red);
    EXPECT_EQ(TLoadedImage::Entries().size(), entries);

    // The blue lamp is missing: a murder scene showing it draws the rest.
    auto murder = MakeAs<TMapMurder>("MURDER", 100, 0);
    // A black 1 x 1 picture keeps the object itself from lighting any pixel, so a lit pixel can
    // only come from a lamp.
    murder->obj = Gray(1, 1, 0);
    murder->ShowNow();
    murder->Light1 = 0;
    murder->Light2 = 1;
    // Lamp times far in the future keep the lamps from flipping during the frame.
    murder->Light1Time = murder->Light2Time = now + 10000;
    // The object at x 100 drawn with mx -100 puts the map place at screen x 0; a Light value of 0
    // shows the red lamp, and at the first lamp's place that is (56, 14), matching the lamp cases
    // further down.
    Frame(*murder, -100);
    EXPECT_GT(Red(56, 14), 0) << "the first lamp (red) still shows";
    // The global pictures are cleared so later tests do not see this test's lamps.
    TLoadedImage::Clear();
    MapDecorPictures() = TMapDecorPictures{};
}

// ---- Fades ----

TEST_F(MapDecor, TheGlowCopyOfAFadePeaksAtAQuarterAndIsGoneFromOneHalf)
{
    // The picture is grey 100, so the red read back is 100 times the sum of the image alpha and
    // the glow copy's alpha.
    auto d = MakeAs<TMapDrawImage>("IMAGE", 300, 10);
    d->obj = Gray(4, 4, 100);
    struct Case {
        float alpha, target;
        // The copy is drawn additively, so its brightness adds to the picture's own.
        float glow; // alpha of the additive copy
    } cases[] = {
        {0.10f, 1, 0.588f}, {0.25f, 1, 1}, {0.40f, 1, 0.588f}, {0.50f, 1, 0}, {0.60f, 1, 0}, {0.90f, 1, 0},
        {0.90f, 0, 0},      {0.60f, 0, 0}, {0.25f, 0, 1},      {0.10f, 0, 0.588f},
        {1.00f, 1, 0}, // standing: no copy
    };
    // Worked cases: at alpha 0.25 the result is 25 + 100 = 125; at 0.10 it is 10 + 58.8 = 68.8;
    // from 0.5 up there is no copy, so 0.6 gives 60. Fading in and fading out give the same glow.
    for (const Case& c : cases) {
        d->Alpha = c.alpha;
        d->dAlpha = c.target;
        platform::Cls();
        // OnDraw is called directly, not through Frame, so the clock does not move and the alpha
        // stays as set.
        d->OnDraw(-292); // at (8, 10)
        // The tolerance of 2.5 allows for 8-bit rounding of both draws.
        const float expected = 100 * c.alpha + 100 * c.glow;
        EXPECT_NEAR(Red(9, 11), expected, 2.5) << c.alpha << " -> " << c.target;
    }
}

TEST_F(MapDecor, EveryPictureKindShedsGlowsWhileFadingEvenWhenNeverDrawn)
{
    // The fade glows belong to the shared image base, so each kind must shed them; SHIP is
    // included even though its own glow copy is not drawn.
    for (const std::string kind : {"IMAGE", "CAR-IMAGE", "SHIP", "PRISONERS", "CROWD", "TRAIN", "MURDER"}) {
        SCOPED_TRACE(kind);
        ClearParticles(&MapLayer(kLayerSmoke));
        // No = 1 turns off drawing for every kind, yet the glows are still shed.
        auto d = MakeAs<TMapDrawImage>(kind, 300, 40, "No = 1\n");
        ASSERT_TRUE(d);
        d->obj = Gray(20, 10, 200);
        d->Show(); // fading in from 0
        // left is taken from x after loading, and top is the Dim y of 40.
        const int left = d->x, top = 40;
        Frame(*d, -300);
        EXPECT_TRUE(Blank()) << "No = 1 draws nothing";
        const auto glows = Live(MapLayer(kLayerSmoke));
        // Six particles are three glows, each a coloured particle and a white copy.
        ASSERT_EQ(glows.size(), 6u) << "three glows, each a colour and a white copy";
        for (const TParticle* p : glows) {
            // Every glow uses blend 4, and each starts inside the 20 x 10 picture's box on the
            // map.
            EXPECT_EQ(p->blend, 4);
            EXPECT_GE(p->x1, left);
            EXPECT_LE(p->x1, left + 20);
            EXPECT_GE(p->y1, top);
            EXPECT_LE(p->y1, top + 10);
        }
        // Half the glows are yellow (green 255, blue 0) while fading in; the other three are the
        // white copies.
        EXPECT_EQ(Count(MapLayer(kLayerSmoke), [](const TParticle& p) { return p.b1 == 0 && p.g1 == 255; }), 3)
            << "yellow while fading in";

        // The second frame comes 16 ms after the first, inside the 50 ms gap, so no new glows
        // appear.
        Frame(*d, -300);
        EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 6) << "nothing within 50 ms";
        // 16 + 40 + 16 = 72 ms since the first glows passes 50 ms, so one more three-glow batch is
        // shed.
        now += 40;
        Frame(*d, -300);
        EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 12);
        now += 5000; // a late frame: one more three, not a hundred
        Frame(*d, -300);
        EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 18);
        Frame(*d, -300);
        EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 18) << "and no catching up afterwards";

        // The layer is emptied so only glows from the fade-out are counted.
        ClearParticles(&MapLayer(kLayerSmoke));
        d->Hide();
        now += 100;
        Frame(*d, -300);
        EXPECT_EQ(Count(MapLayer(kLayerSmoke), [](const TParticle& p) { return p.r1 == 255 && p.g1 == 0; }), 3)
            << "red while fading out";
        ClearParticles(&MapLayer(kLayerSmoke));
        // ShowNow leaves the picture standing at full alpha, and then no glows are made.
        d->ShowNow();
        now += 100;
        Frame(*d, -300);
        EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 0) << "a standing picture sheds nothing";
    }
}

TEST_F(MapDecor, AMissingPictureDrawsNothingShedsNothingAndCentresAtZero)
{
    // obj is never set, so the picture is missing.
    auto d = MakeAs<TMapDrawImage>("IMAGE", 300, 10);
    d->Show();
    // With mx -292 the object would start at screen x 8.
    Frame(*d, -292);
    EXPECT_TRUE(Blank());
    EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 0);
    EXPECT_EQ(d->GetCenterX(), 0);

    // A picture is set afterwards to show that the centre then comes from it.
    d->obj = Gray(40, 10, 50);
    d->obj->SetHandle(10, 0);
    // Worked: 300 - 10 + 40 / 2 = 310.
    EXPECT_EQ(d->GetCenterX(), 310) << "x - handle + half the width";
}

// ---- Kinds ----

TEST_F(MapDecor, ACarImageShowsItsSecondPictureThenItsFirstEvery400Ms)
{
    // GetImage is called below without drawing; only the clock is moved.
    auto car = MakeAs<TMapDrawCarImage>("CAR-IMAGE", 0, 0);
    car->obj = Gray(1, 1, 1);
    car->img2 = Gray(1, 1, 2);
    // Each step sets the clock to at and names the picture expected there: 1 for obj, 2 for img2.
    struct Step {
        int64_t at;
        int picture;
    } steps[] = {{1000, 2}, {1400, 2}, {1401, 1}, {1801, 1}, {1802, 2}, {2100, 2}, {2203, 1},
                 {9000, 2}, // a late frame flips once
                 {9300, 2}, {9401, 1}};
    // img2 shows from 1000 to 1400 and obj from 1401, so a flip needs more than 400 ms. Each flip
    // restarts timing from the moment it happened (1401, then 1802, then 2203); the late call at
    // 9000 flips only once and restarts from 9000, so the next flip is at 9401.
    for (const Step& s : steps) {
        // The clock is set directly to absolute times rather than advanced by frames.
        now = s.at;
        EXPECT_EQ(car->GetImage(), s.picture == 1 ? car->obj : car->img2) << s.at;
    }
}

TEST_F(MapDecor, AShipBobsUpToTwoPixelsDownAndIgnoresSpecAlpha)
{
    // The ship at x 500 drawn with mx -492 sits at screen x 8, so column 9 crosses its 4 x 4
    // picture.
    auto ship = MakeAs<TMapShip>("SHIP", 500, 20);
    ship->obj = Gray(4, 4, 200);
    // The bob speed is picked in the range 0.003 to 0.0075.
    EXPECT_GE(ship->Per.speed, 0.003f);
    EXPECT_LE(ship->Per.speed, 0.0075f);
    ship->ShowNow();
    ship->SpecAlpha = 0.25f;
    // A held pulsar value of 0 or 1 puts the top at y 20, and 0.5 puts it 2 pixels lower at 22.
    for (const float p : {0.0f, 0.5f, 1.0f}) {
        ship->Per = TPulsar{p, 1, 0}; // held still at p
        Frame(*ship, -492);
        // Row 23 lies inside the picture both at top 20 (rows 20 to 23) and at top 22, so the
        // alpha check below reads the ship in each case.
        EXPECT_EQ(TopLit(9), p == 0.5f ? 22 : 20) << p;
        // Full grey 200 here while SpecAlpha is 0.25 shows that the ship draws at alpha 1
        // regardless of SpecAlpha.
        EXPECT_NEAR(Red(9, 23), 200, 2) << "alpha 1: SpecAlpha is not used";
    }
    // Over a whole swing it stays within 0 .. 2 pixels below its place.
    ship->Per = CreatePulsar(0.0075f, 0);
    int lowest = 99, highest = -1;
    for (int i = 0; i < 300; ++i) {
        Frame(*ship, -492);
        lowest = std::min(lowest, TopLit(9));
        highest = std::max(highest, TopLit(9));
    }
    EXPECT_EQ(lowest, 20);
    // Frames may miss the exact lowest point, so the largest drop is accepted at 1 or 2 pixels.
    EXPECT_GE(highest, 21);
    EXPECT_LE(highest, 22);

    // Alpha 0.25 while fading in, with the pulsar back at 0.
    ship->Alpha = 0.25f; // fading in: no glow copy on a ship
    ship->dAlpha = 1;
    ship->Per = TPulsar{0, 1, 0};
    Frame(*ship, -492);
    // About 50, which is 200 x 0.25 with nothing added; an image kind would add the additive copy
    // on top.
    EXPECT_NEAR(Red(9, 21), 50, 3);
}

TEST_F(MapDecor, PrisonersFadeInWalk128PixelsLeftAndFadeOut)
{
    // Each case makes a new object, runs frames 16 ms apart, and then checks x, BaseX and
    // SpecAlpha.
    struct Case {
        int x;
        int frames;
        int walked;
        float specAlpha;
    } cases[] = {
        {500, 40, 0, 0.5f}, {500, 200, -48, 1}, {500, 360, -112, 0.5f}, {500, 401, -128, 0},
        {500, 402, 0, 0.0125f}, // and again
        // Placed at x 0 its start stays 0 (the walk truncates toward 0 there).
        {0, 200, -47, 1}, {0, 360, -111, 0.5f},
    };
    // Worked truncation: after 200 frames the walk is between 47 and 48 pixels, so from 500 the x
    // of 452.x truncates to 452 (a walk of -48), while from 0 the x of -47.x truncates to -47.
    for (const Case& c : cases) {
        auto d = MakeAs<TMapPrisoners>("PRISONERS", c.x, 10);
        d->obj = Gray(2, 2, 200);
        d->ShowNow();
        for (int i = 0; i < c.frames; ++i)
            Frame(*d, 8.0f - float(c.x));
        EXPECT_EQ(d->BaseX, c.x);
        // Frame 402 starts the cycle again: x is back at BaseX and SpecAlpha is rising from
        // 0.0125.
        EXPECT_EQ(d->x, c.x + c.walked) << c.x << " after " << c.frames;
        EXPECT_NEAR(d->SpecAlpha, c.specAlpha, 0.001f) << c.frames;
        // A pixel is only read while the walked place stays on screen, that is when 8 + walked is
        // at least 0.
        if (c.walked >= -8) {
            EXPECT_NEAR(Red(8 + c.walked, 10), 200 * c.specAlpha, 2.5) << "drawn at Alpha * SpecAlpha";
        }
    }
    // Drawn where it walked: at 0.9, 112 pixels to the left at half alpha.
    auto d = MakeAs<TMapPrisoners>("PRISONERS", 300, 10);
    // The object at 300 drawn with mx -180 has its BaseX at screen 120.
    d->obj = Gray(2, 2, 200);
    d->ShowNow();
    // After 360 frames it has walked 112 to the left, to screen x 8, at SpecAlpha 0.5, so 200 x
    // 0.5 = 100.
    for (int i = 0; i < 360; ++i)
        Frame(*d, -180);
    // Red(7, 10) of 0 shows that the picture's left edge is exactly at x 8.
    EXPECT_NEAR(Red(8, 10), 100, 2.5);
    EXPECT_EQ(Red(7, 10), 0);
}

TEST_F(MapDecor, ACrowdSwaysAPixelUpAndDownChangingEverySecond)
{
    // Base y 0 checks that the crowd also sways to y -1, above its place.
    for (const int baseY : {30, 0}) {
        auto d = MakeAs<TMapCrowd>("CROWD", 0, baseY);
        d->obj = Gray(1, 1, 1);
        std::vector<int64_t> changes;
        // Switch changes each time the sway turns around.
        int last = d->Switch;
        float low = 99, high = -99;
        // The loop runs 250 frames of 16 ms, which is 4 s.
        for (int i = 0; i < 250; ++i) { // 4 s
            Frame(*d);
            if (d->Switch != last)
                changes.push_back(now);
            last = d->Switch;
            low = std::min(low, d->y);
            high = std::max(high, d->y);
            // y is always BaseY plus the offset ady.
            EXPECT_EQ(d->y, float(baseY) + d->ady);
        }
        EXPECT_EQ(d->BaseY, baseY);
        EXPECT_NEAR(low, float(baseY) - 1, 1e-4) << "first up";
        EXPECT_NEAR(high, float(baseY) + 1, 1e-4) << "then down";
        // Changes come more than 1000 ms apart and at most one 16 ms frame later, so 4 s holds at
        // least four.
        ASSERT_GE(changes.size(), 4u);
        for (size_t k = 1; k < changes.size(); ++k) {
            EXPECT_GT(changes[k] - changes[k - 1], 1000);
            EXPECT_LE(changes[k] - changes[k - 1], 1016);
        }
        // After a 7 s gap the direction changes once, and the next frame 16 ms later does not
        // change it back.
        now += 7000; // a late frame changes direction once
        const int before = d->Switch;
        Frame(*d);
        EXPECT_NE(d->Switch, before);
        Frame(*d);
        EXPECT_NE(d->Switch, before);
    }
}

TEST_F(MapDecor, TheTrainBrakesStandsPullsOutWaitsAndComesAgain)
{
    // The train starts at map x 2048.
    auto train = MakeAs<TMapTrain>("TRAIN", 2048, 300);
    train->obj = Gray(1, 1, 1);
    train->ShowNow();
    int prevX = 2048;
    int64_t arrived = 0;
    bool stood = false, restarted = false;
    // At most 1300 frames (about 20.8 s) are run, which is enough for one full run, the wait and
    // the restart.
    for (int i = 0; i < 1300 && !restarted; ++i) {
        // Timex before the frame, set against Timex after it, tells running, just arrived, waiting
        // and just released apart.
        const bool waiting = train->Timex != 0;
        Frame(*train);
        const float per = train->per;
        // While running, per up to 0.1 slows in from 2048 to 1600, per up to 0.2 stands at 1600,
        // and after that it speeds away to the left.
        if (train->Timex == 0 && !waiting) {
            // This branch is the slowing-in stretch of the run.
            if (per <= 0.1f) {
                EXPECT_LE(train->x, prevX) << "slows in from 2048";
                EXPECT_GE(train->x, 1600);
            } else if (per <= 0.2f) {
                EXPECT_EQ(train->x, 1600) << per;
                stood = true;
            } else {
                EXPECT_LE(train->x, prevX) << "and speeds away";
            }
        } else if (train->Timex != 0 && !waiting) {
            // In the frame a run ends, x is -800, per is 1 and Timex is set 3000 ms ahead.
            EXPECT_EQ(train->x, -800) << "the run ends at -800";
            EXPECT_EQ(train->per, 1);
            EXPECT_EQ(train->Timex, now + 3000);
            arrived = now;
        } else if (train->Timex != 0) {
            // While the wait lasts the train is parked at x 3000.
            EXPECT_EQ(train->x, 3000) << "waits off the map";
        } else {
            // The wait ends in the first frame past 3000 ms, so at most one frame (16 ms) late.
            EXPECT_EQ(train->x, 3000) << "the frame the wait ends";
            EXPECT_GT(now - arrived, 3000);
            EXPECT_LE(now - arrived, 3016);
            // The following frame starts the run again just inside 2048.
            Frame(*train);
            EXPECT_LE(train->x, 2048) << "runs again from 2048";
            EXPECT_GT(train->x, 2030);
            restarted = true;
        }
        prevX = train->x;
    }
    EXPECT_TRUE(stood);
    EXPECT_TRUE(restarted);

    // The three values match a curve from 1600 to -800 with control 1600 as the third argument: at
    // t 0.5, 0.25·1600 + 0.5·1600 + 0.25·(−800) = 1000.
    struct Bezier {
        float t, x;
    } bezier[] = {{0, 1600}, {0.5f, 1000}, {1, -800}};
    for (const Bezier& b : bezier)
        EXPECT_FLOAT_EQ(TMapTrain::CountBezier(1600, -800, 1600, b.t), b.x);
}

TEST_F(MapDecor, TheTrainPuffsEvery150MsWhileRunningOnly)
{
    // The train is not shown, yet it still puffs.
    auto train = MakeAs<TMapTrain>("TRAIN", 2048, 300);
    train->obj = Gray(1, 1, 1);
    TParticlePackage& puffs = MapLayer(kLayerPuffs);
    // The first frame puffs at once.
    Frame(*train);
    ASSERT_EQ(Count(puffs), 1);
    const TParticle& p = *Live(puffs)[0];
    // The puff starts 49 to the right of and 11 below the train's place (2048, 300).
    EXPECT_EQ(p.x1, 2048 + 49);
    // y 311 is the place's 300 plus 11.
    EXPECT_EQ(p.y1, 311);
    EXPECT_EQ(p.x2, p.x1) << "a puff stays where it was made";
    EXPECT_EQ(p.mx1, p.x1);
    EXPECT_EQ(p.n, particle_image::kSmoke2);
    // The alpha goes from 1 to 0, so the puff fades out over its 2 to 3 s life.
    EXPECT_EQ(p.a1, 1);
    EXPECT_EQ(p.a2, 0);
    EXPECT_GE(p.lifeTime, 2000);
    EXPECT_LE(p.lifeTime, 3000);
    // Nine more frames make 144 ms, still short of 150.
    for (int i = 0; i < 9; ++i)
        Frame(*train); // 144 ms
    EXPECT_EQ(Count(puffs), 1);
    // The tenth frame brings it to 160 ms, so a second puff appears.
    Frame(*train);
    EXPECT_EQ(Count(puffs), 2);
    // After a 4 s gap only one puff is made, and the next frame adds none.
    now += 4000; // a late frame: one puff
    Frame(*train);
    EXPECT_EQ(Count(puffs), 3);
    Frame(*train);
    EXPECT_EQ(Count(puffs), 3) << "and no catching up afterwards";

    // The layer is emptied so only puffs made from here on are counted.
    ClearParticles(&puffs);
    // per close to 1 makes the next frame end the run and set Timex.
    train->per = 0.9999f; // ends its run now
    Frame(*train);
    ASSERT_NE(train->Timex, 0);
    // made may include a puff from the frame that ended the run; no puff is added during the 100
    // waiting frames after it.
    const int made = Count(puffs);
    for (int i = 0; i < 100; ++i)
        Frame(*train);
    EXPECT_EQ(Count(puffs), made) << "no puffs while it waits";
}

TEST_F(MapDecor, PoliceLampsFlipEvery400MsHalfAStepApart)
{
    // Four fresh objects are prepared to check the lamp set-up each time.
    for (int round = 0; round < 4; ++round) {
        auto murder = MakeAs<TMapMurder>("MURDER", 0, 0);
        // After Prepare the lamps have different colours, one due at now + 200 and the other 200
        // ms after it.
        murder->Prepare();
        EXPECT_NE(murder->Light1, murder->Light2) << "one red, one blue";
        EXPECT_EQ(std::abs(murder->Light1Time - murder->Light2Time), 200);
        EXPECT_EQ(std::min(murder->Light1Time, murder->Light2Time), now + 200);
    }
    auto murder = MakeAs<TMapMurder>("MURDER", 0, 0);
    murder->Prepare();
    struct Flip {
        int64_t at;
        int lamp;
    };
    std::vector<Flip> flips;
    // A flip is recorded whenever a lamp's colour changes during a frame.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const int l1 = murder->Light1, l2 = murder->Light2;
            Frame(*murder);
            if (murder->Light1 != l1)
                flips.push_back({now, 1});
            if (murder->Light2 != l2)
                flips.push_back({now, 2});
        }
    };
    // Each lamp flips every 400 ms and they are 200 ms apart, so flips alternate lamps with gaps
    // of 192 to 224 ms at 16 ms frame steps; 150 frames (2.4 s) give about twelve.
    auto check = [&] {
        ASSERT_GE(flips.size(), 8u);
        for (size_t k = 1; k < flips.size(); ++k) {
            EXPECT_NE(flips[k].lamp, flips[k - 1].lamp) << "the lamps take turns";
            // Each gap is 200 ms, rounded to whole 16 ms frames.
            EXPECT_GE(flips[k].at - flips[k - 1].at, 192);
            EXPECT_LE(flips[k].at - flips[k - 1].at, 224);
        }
    };
    run(150);
    check();
    // A late frame flips both lamps at once; afterwards they keep apart.
    now += 5000;
    // In this late frame both lamps flip together; flips is cleared so that double flip is left
    // out of the check.
    Frame(*murder);
    // After it the lamps still alternate, so the 200 ms spacing between their times is kept.
    flips.clear();
    run(150);
    check();
}

TEST_F(MapDecor, PoliceLampsLightAtTheirPlacesWithThePicturesAlpha)
{
    // Pure red and pure blue lamps make a wrong colour show up as a nonzero value in the other
    // channel.
    MapDecorPictures().LightRed = Picture(2, 2, 255, 0, 0);
    MapDecorPictures().LightBlue = Picture(2, 2, 0, 0, 255);
    // Mid handles centre each 2 x 2 lamp on its place.
    platform::MidHandle(MapDecorPictures().LightRed);
    platform::MidHandle(MapDecorPictures().LightBlue);
    // The object at 300 drawn with mx -310 puts the map place at screen x -10.
    auto murder = MakeAs<TMapMurder>("MURDER", 300, 0);
    murder->obj = Gray(1, 1, 0);
    // Alpha held at 0.5 draws the lamps at about 128 of 255.
    murder->Alpha = murder->dAlpha = 0.5f;
    // Lamp times far ahead keep the lamps from flipping during these frames.
    murder->Light1Time = murder->Light2Time = now + 10000;
    // The place of a lamp depends on its colour: with Light values 0 and 1, lamp 1 shows red at
    // (56, 14) and lamp 2 blue at (39, 94); swapped, lamp 1 shows blue at (64, 14) and lamp 2 red
    // at (44, 99).
    struct Case {
        int light1, light2;
        int x1, y1, blue1; // where lamp 1 shows, and whether blue
        int x2, y2, blue2;
    } cases[] = {{0, 1, 56, 14, 0, 39, 94, 1}, {1, 0, 64, 14, 1, 44, 99, 0}};
    // Each case draws twice: once at the normal origin for lamp 1, and once with the origin raised
    // 60 so lamp 2 is on screen.
    for (const Case& c : cases) {
        murder->Light1 = c.light1;
        murder->Light2 = c.light2;
        // Ten pixels to the left of the map's place, and the lower lamp 60 up.
        platform::SetOrigin(0, 0);
        // Lamp 1 is read at x1 - 10 because the map place sits at screen x -10.
        Frame(*murder, -310);
        // The colour that is read depends on whether that lamp is blue in this case.
        const int lamp1 = c.blue1 ? Blue(c.x1 - 10, c.y1) : Red(c.x1 - 10, c.y1);
        EXPECT_NEAR(lamp1, 128, 3) << "lamp 1 at half alpha";
        EXPECT_EQ(c.blue1 ? Red(c.x1 - 10, c.y1) : Blue(c.x1 - 10, c.y1), 0);
        // The lower lamp's y of 94 or 99 lies beyond the 64-pixel screen, so the origin moves 60
        // up and it is read at y - 60.
        platform::SetOrigin(0, -60);
        Frame(*murder, -310);
        const int lamp2 = c.blue2 ? Blue(c.x2 - 10, c.y2 - 60) : Red(c.x2 - 10, c.y2 - 60);
        EXPECT_NEAR(lamp2, 128, 3);
        EXPECT_EQ(c.blue2 ? Red(c.x2 - 10, c.y2 - 60) : Blue(c.x2 - 10, c.y2 - 60), 0);
    }
    platform::SetOrigin(0, 0);
}

TEST_F(MapDecor, FirePointsBurnTwoFlamesEvery150MsByTheirType)
{
    // Types 1 to 3 burn, each within its own box around the point; types 0 and 4 make no flames.
    struct Case {
        int type;
        int left, right, top, bottom; // where the flames start, around (300, 30)
    } cases[] = {
        {1, 300 - 32 - 6, 300 + 32 + 6, 30 - 4, 30 + 8},
        {2, 300 - 25 - 6, 300 + 6, 40, 61},
        {3, 300 - 1 - 6, 300 + 1 + 6, 29, 31},
        {0, 0, 0, 0, 0},
        {4, 0, 0, 0, 0},
    };
    // Each type gets a new fire point at (300, 30).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto fire = MakeAs<TMapFire>("FIREPOINT", 300, 30, "FireType = " + std::to_string(c.type) + "\n");
        ASSERT_EQ(fire->FireType, c.type);
        // Every fire has its own package holding at most 200 particles.
        EXPECT_EQ(fire->Package->Max_Particles, 200);
        // HideNow sets the alpha to 0, yet flames are still made.
        fire->HideNow(); // burns whatever its visibility
        Frame(*fire, -292);
        // Only types 1 to 3 burn; any other type makes nothing.
        const bool burns = c.type >= 1 && c.type <= 3;
        ASSERT_EQ(Count(*fire->Package), burns ? 2 : 0);
        for (const TParticle* p : Live(*fire->Package)) {
            EXPECT_GE(p->x1, c.left);
            EXPECT_LE(p->x1, c.right);
            EXPECT_GE(p->y1, c.top);
            EXPECT_LE(p->y1, c.bottom);
            EXPECT_EQ(p->lifeTime, 2000);
            EXPECT_FLOAT_EQ(p->sx1, 0.3f);
        }
        // Nine more frames make 144 ms, so no new flames.
        for (int i = 0; i < 9; ++i)
            Frame(*fire, -292);
        EXPECT_EQ(Count(*fire->Package), burns ? 2 : 0) << "nothing within 150 ms";
        // The tenth frame is at 160 ms, past 150, so two more flames.
        Frame(*fire, -292);
        EXPECT_EQ(Count(*fire->Package), burns ? 4 : 0);
        // The +3000 ms gap outlives the first flames' 2000 ms life, so they die as the frame is
        // drawn, and only the two new ones remain.
        now += 3000; // a late frame (the first flames die as it is drawn)
        Frame(*fire, -292);
        EXPECT_EQ(Count(*fire->Package), burns ? 2 : 0) << "two new ones, not forty";
        Frame(*fire, -292);
        EXPECT_EQ(Count(*fire->Package), burns ? 2 : 0) << "and no catching up afterwards";
        for (const TParticle* p : Live(*fire->Package)) {
            EXPECT_GE(p->x1, c.left);
            EXPECT_LE(p->x1, c.right);
            EXPECT_GE(p->y1, c.top);
            EXPECT_LE(p->y1, c.bottom);
        }
        // The package's Ax takes the map offset of the frame, -292.
        EXPECT_EQ(fire->Package->Ax, -292) << "its flames follow the map";
        // PackageAlpha follows the owner's alpha, which is 0 after HideNow.
        EXPECT_EQ(fire->Package->PackageAlpha, 0) << "and fade with their owner";
    }
}

TEST_F(MapDecor, AFirePlaceDrawsItsPictureUnderItsFlames)
{
    // The fire picture is grey 100, so at alpha 0.5 it reads 50.
    MapDecorPictures().Fire = Gray(62, 60, 100);
    // The fire picture's handle is (31, 49).
    platform::SetImageHandle(MapDecorPictures().Fire, 31, 49);
    for (const int type : {3, 1}) {
        auto fire = MakeAs<TMapFire>("FIREPOINT", 300, 50, "FireType = " + std::to_string(type) + "\n");
        // Alpha is held at 0.5 for both types.
        fire->Alpha = fire->dAlpha = 0.5f;
        // PartTime far ahead stops flames from covering the picture.
        fire->PartTime = now + 10000; // no flames in the way
        // 300 - 260 = 40 gives the handle's screen x; 40 - 31 = 9 and 50 - 49 = 1 give the
        // picture's top-left corner.
        Frame(*fire, -260); // the handle at (40, 50): the picture from (9, 1)
        // Only type 3 draws the fire picture; type 1 leaves (20, 20) dark.
        EXPECT_NEAR(Red(20, 20), type == 3 ? 50 : 0, 2) << type;
        EXPECT_EQ(Red(5, 20), 0);
    }
}

// ---- The map's ambient effects ----

class MapAmbience : public MapDecor {
protected:
    // The base SetUp runs first so the catalogue loads on the reset globals.
    void SetUp() override
    {
        MapDecor::SetUp();
        // 1007 is the factory; 5 a house at x 180.
        testsupport::LoadMapCatalogueText(testsupport::MapObjectBlock("MAPOBJECT", 1007, 1800) +
                                          testsupport::MapObjectBlock("MAPOBJECT", 5, 180) +
                                          testsupport::MapObjectBlock("MAPOBJECT", 6, 900));
    }
    // O returns the catalogue's object, so changes made through it last past a single map.
    static TMapObject* O(int id) { return MapCatalogue().Find(id); }
    // On the smoke layer anything that is not a cloud counts as smoke.
    static bool IsSmoke(const TParticle& p) { return !IsCloud(p); }
};

TEST_F(MapAmbience, TheLayersHoldTheirSizesAndDrawOverTheObjectsShiftedByTheOffset)
{
    // The three layer capacities are 3000, 1000 and 120.
    EXPECT_EQ(MapLayer(kLayerSmoke).Max_Particles, 3000);
    EXPECT_EQ(MapLayer(kLayerSparks).Max_Particles, 1000);
    EXPECT_EQ(MapLayer(kLayerPuffs).Max_Particles, 120);

    // Only entry 12 of the picture list has a picture: clouds and sparks of
    // their own draw nothing here.
    std::vector<TParticleImage> images(13);
    // Only index 12 has a picture.
    images[12] = WholeParticleImage(Gray(2, 2, 255));
    SetParticleImages(images);
    O(5)->DrawObjects[0]->obj = Gray(8, 8, 100);
    // The house is drawn through a real map to check that the layers draw after the objects.
    TMap map;
    map.AddObject(O(5));
    map.Prepare();
    // 180 - 171 = 9 for the house's x, and the origin of -90 turns its y of 100 into 10.
    map.Mx = -171; // the house (map 180, 100) at screen (9, 10)
    // The origin moves up 90 so map y around 100 lands on the screen.
    platform::SetOrigin(0, -90);
    // One still particle with picture 12 goes on each layer, with equal start and end positions
    // and a 60000 ms life, so it is alive and in place when drawn.
    for (int layer : {kLayerSmoke, kLayerSparks, kLayerPuffs}) {
        // The position shifts per layer: map (184 + layer, 101 + 2·layer) maps to screen (13 +
        // layer, 11 + 2·layer).
        SpawnParticle(0, 12, 184 + layer, 101 + 2 * layer, 184 + layer, 101 + 2 * layer, 0, 0, 0, 0, 255, 255, 255,
                      255, 255, 255, 1, 1, 1, 1, 1, 1, 0, 0, 3, 0, 60000, &MapLayer(layer), kRouteLine);
    }
    now += 16;
    platform::Cls();
    map.Draw();
    // Drawing the map sets every layer's offset to the map's Mx and draws each particle over the
    // house.
    for (int layer : {kLayerSmoke, kLayerSparks, kLayerPuffs}) {
        EXPECT_EQ(MapLayer(layer).Ax, -171);
        EXPECT_NEAR(Red(13 + layer, 11 + 2 * layer), 255, 2) << "layer " << layer << " over the house";
    }
    // A point of the house outside the particles still shows the house's grey 100.
    EXPECT_NEAR(Red(10, 11), 100, 2) << "the house itself";
    platform::SetOrigin(0, 0);
}

TEST_F(MapAmbience, FactorySmokeRisesOnlyWhileTheFactoryStandsTenPuffsAtATime)
{
    // Without the factory object no smoke is made over 100 frames; clouds are left out of the
    // count.
    TMap without;
    without.AddObject(O(5));
    without.Prepare();
    // The map is only updated here, not drawn.
    for (int i = 0; i < 100; ++i) {
        now += 16;
        without.Update();
    }
    // Only smoke counts here; the clouds from Prepare are left out.
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsSmoke), 0);

    // A separate map is built with the factory object.
    TMap map;
    map.AddObject(O(1007));
    map.Prepare();
    // The first Update with the factory makes ten puffs at once.
    now += 16;
    map.Update();
    const auto puffs = Live(MapLayer(kLayerSmoke));
    // Ten puffs in the batch, made around the chimneys.
    ASSERT_EQ(Count(MapLayer(kLayerSmoke), IsSmoke), 10);
    // Each chimney has two puffs starting within 8 pixels of it.
    for (const auto& chimney : TMap::kChimneys) {
        int near = 0;
        for (const TParticle* p : puffs) {
            if (IsCloud(*p) || std::abs(p->x1 - float(chimney[0])) > 8 || std::abs(p->y1 - float(chimney[1])) > 8)
                continue;
            ++near;
            // Each puff drifts 128 to 256 pixels right and 16 to 32 up.
            EXPECT_GE(p->x2 - p->x1, 128);
            EXPECT_LE(p->x2 - p->x1, 256);
            EXPECT_GE(p->y1 - p->y2, 16);
            EXPECT_LE(p->y1 - p->y2, 32);
            // mx1 is the midpoint of the start and end x, truncated to a whole number.
            EXPECT_EQ(p->mx1, float(int(p->x1 + p->x2) / 2));
            EXPECT_TRUE(p->n == particle_image::kSmoke || p->n == particle_image::kSmoke2);
            // The alpha goes from 0 to 1 over the puff's life.
            EXPECT_EQ(p->isAlphaBack, 1);
            EXPECT_EQ(p->a1, 0);
            EXPECT_EQ(p->a2, 1);
            // Start times are spread up to 500 ms ahead, and each life lasts 4 to 6 s.
            EXPECT_GE(p->startTime - now, 0);
            EXPECT_LE(p->startTime - now, 500);
            EXPECT_GE(p->lifeTime, 4000);
            EXPECT_LE(p->lifeTime, 6000);
        }
        EXPECT_EQ(near, 2) << chimney[0];
    }
    // The next batch is due 100 to 400 ms later.
    const int64_t next = MapAmbient().SmokeTime - now;
    EXPECT_GE(next, 100);
    EXPECT_LE(next, 400);
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsSmoke), 10);
    // After a 10 s gap only one batch of ten is made, and the next frame adds none.
    now += 10000; // a late frame: ten puffs, not five hundred
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsSmoke), 20);
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsSmoke), 20) << "and no catching up afterwards";
}

TEST_F(MapAmbience, CloudsCrossTheMapThreeAtATimeAndAPreparedMapHasThemPartWay)
{
    // Clouds need no factory: the house alone is enough.
    TMap map;
    map.AddObject(O(5));
    // Prepare places three clouds that already started, so the sky is not empty at first.
    map.Prepare();
    const auto aged = Live(MapLayer(kLayerSmoke));
    // Prepare makes exactly three clouds.
    ASSERT_EQ(aged.size(), 3u);
    for (const TParticle* p : aged) {
        EXPECT_TRUE(IsCloud(*p));
        // Every cloud has mx1 922, flies level (y1 equals y2) and keeps a fixed alpha of 0.5.
        EXPECT_EQ(p->mx1, 922);
        EXPECT_EQ(p->y1, p->y2);
        EXPECT_GE(p->y1, 0);
        EXPECT_LE(p->y1, 768);
        EXPECT_EQ(p->n, particle_image::kSmoke);
        // The alpha stays 0.5 from start to end.
        EXPECT_EQ(p->a1, 0.5f);
        EXPECT_EQ(p->a2, 0.5f);
        EXPECT_EQ(p->sx1, p->sy2);
        EXPECT_GE(p->sx1, 2.0f);
        EXPECT_LE(p->sx1, 2.5f);
        EXPECT_GE(p->r1, 200);
        EXPECT_LE(p->r1, 225);
        EXPECT_GE(p->lifeTime, 64000);
        EXPECT_LE(p->lifeTime, 70000);
        EXPECT_EQ(p->endTime - p->startTime, p->lifeTime);
        // Start times lie 24 to 48 s back, with 500 ms of slack on the newer end, inside a 64 to
        // 70 s life.
        EXPECT_LE(p->startTime, now - 24000 + 500) << "started 24 to 48 s ago";
        EXPECT_GE(p->startTime, now - 48000);
    }
    now += 16;
    // The first Update adds a batch of three.
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsCloud), 6);
    // The next batch is due 8 to 16 s later.
    const int64_t next = map.MainCloudsTime - now;
    EXPECT_GE(next, 8000);
    EXPECT_LE(next, 16000);
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsCloud), 6);
    // After a 60 s gap only one batch of three is added, and the next frame adds none.
    now += 60000; // a late frame: three more, not twenty
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsCloud), 9);
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), IsCloud), 9) << "and no catching up afterwards";
}

TEST_F(MapAmbience, PreparingAgainClearsTheFirstLayerOnly)
{
    // The factory is present so the smoke layer holds puffs as well as clouds.
    TMap map;
    map.AddObject(O(1007));
    map.Prepare();
    // The spark list is set after Prepare, so the following Update makes sparks.
    MapAmbient().Sparks = {CreatePointDim(100, 100)};
    now += 16;
    map.Update();
    // The train adds a puff to the puff layer.
    auto train = MakeAs<TMapTrain>("TRAIN", 500, 300);
    Frame(*train);
    const int sparks = Count(MapLayer(kLayerSparks)), puffs = Count(MapLayer(kLayerPuffs));
    ASSERT_GT(sparks, 0);
    ASSERT_GT(puffs, 0);
    ASSERT_GT(Count(MapLayer(kLayerSmoke)), 3);

    // A second Prepare empties the smoke layer and adds three new clouds part-way across.
    map.Prepare(); // entering the map screen again
    EXPECT_EQ(Count(MapLayer(kLayerSmoke)), 3);
    EXPECT_EQ(Count(MapLayer(kLayerSmoke), [&](const TParticle& p) { return IsCloud(p) && p.startTime < now; }), 3)
        << "three new clouds, part-way across";
    // The spark and puff layers keep every particle they held.
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), sparks);
    EXPECT_EQ(Count(MapLayer(kLayerPuffs)), puffs);
}

TEST_F(MapAmbience, SparksFlickerAtTheListedPointsThreeEvery25Ms)
{
    // The map has no objects, and the spark list is empty after SetUp.
    TMap map;
    map.Prepare();
    now += 16;
    map.Update();
    // No listed points means no sparks.
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), 0) << "no list, no sparks";

    // Two points are listed.
    MapAmbient().Sparks = {CreatePointDim(100, 200), CreatePointDim(700, 50)};
    // A SparkTime of 0 makes a batch due at once.
    MapAmbient().SparkTime = 0;
    now += 16;
    map.Update();
    // One batch is three sparks.
    const auto sparks = Live(MapLayer(kLayerSparks));
    ASSERT_EQ(sparks.size(), 3u);
    for (const TParticle* p : sparks) {
        // Each spark sits within 5 pixels of one of the listed points.
        const bool first = std::abs(p->x1 - 100) <= 5 && std::abs(p->y1 - 200) <= 5;
        const bool second = std::abs(p->x1 - 700) <= 5 && std::abs(p->y1 - 50) <= 5;
        EXPECT_TRUE(first || second) << p->x1 << "," << p->y1;
        EXPECT_EQ(p->x2, p->x1) << "a spark stands still";
        EXPECT_EQ(p->n, particle_image::kSpark);
        EXPECT_GE(p->startTime - now, 0);
        EXPECT_LE(p->startTime - now, 25);
        EXPECT_GE(p->lifeTime, 300);
        EXPECT_LE(p->lifeTime, 500);
    }
    // 16 ms after the batch is short of 25 ms, so none are added.
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), 3);
    // 16 + 10 = 26 ms passes 25, so a second batch is made.
    now += 10;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), 6);
    // After a 10 s gap only one batch of three is made, and the next frame adds none.
    now += 10000; // a late frame: three, not four hundred
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), 9);
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), 9) << "and no catching up afterwards";
}

TEST_F(MapAmbience, AnObjectLeavingTheMapMidDrawDoesNotStopTheOthers)
{
    // The house (5) and object 6 are both on the map.
    TMap map;
    map.AddObject(O(5));
    map.AddObject(O(6));
    map.Prepare();
    // 5 is about to finish fading out; 6 is a train behind it.
    auto train = MakeAs<TMapTrain>("TRAIN", 2048, 300);
    // The train is shown so it moves while drawn.
    train->ShowNow();
    // Object 6's draw list becomes just the train, drawn after the house.
    O(6)->DrawObjects = {train};
    TMapDrawObj& house = *O(5)->DrawObjects[0];
    // The house is almost at alpha 0 and fading to 0, with LastAlpha matching, so this frame
    // finishes its fade-out.
    house.Alpha = 0.001f;
    house.dAlpha = 0;
    // LastAlpha is set to match the house's alpha.
    O(5)->LastAlpha = 0.001f;
    std::vector<int> hidden;
    // BuildingHidden records each id that the map reports as hidden.
    MapEvents().BuildingHidden = [&](int id) { hidden.push_back(id); };
    now += 16;
    // One draw hides 5, reports it once and takes it off the map, yet the train of 6 still moves
    // in that same frame.
    map.Draw();
    EXPECT_EQ(hidden, std::vector<int>{5});
    EXPECT_FALSE(map.isPresent(O(5)));
    // The train's x has moved below 2048 in this frame.
    EXPECT_LT(train->x, 2048) << "the next object moved in the same frame";
    // The catalogue entry is shared, so it gives up the train.
    O(6)->DrawObjects.clear();
}

// ---- The map screen's set-up ----

TEST_F(MapDecor, TheMapScreenReadsTheSparksAndThePictureListWhenNoneIsLoaded)
{
    // The game folder is saved and restored at the end.
    const std::string before = app::GameDir();
    const fs::path dir = Scratch();
    // Two spark points, s1 and s2.
    WriteText(dir / "gfx/Map/Sparks.txt", "s1 = \"100, 200\"\ns2 = \"300, 40\"\n");
    WritePicture(dir / "gfx/effects/particles/dot.png", 2, 2);
    // The list file's extension is in upper case and is still found.
    WriteText(dir / "gfx/effects/particles/particleslist.TXT", "gfx/effects/particles/dot.png\n");
    app::SetGameDir(dir.string());
    // SetupMapEffects reads the spark points and, while no picture list is loaded, the particle
    // picture list.
    auto screen = std::make_shared<TMapScreen>();
    // The spark points and the one particle picture are read from the scratch folder.
    screen->SetupMapEffects();
    ASSERT_EQ(MapAmbient().Sparks.size(), 2u);
    EXPECT_EQ(MapAmbient().Sparks[1].x, 300);
    EXPECT_EQ(MapAmbient().Sparks[1].y, 40);
    ASSERT_EQ(ParticleImages().size(), 1u);
    EXPECT_FALSE(ParticleImages()[0].Empty());

    // A list already read (by the level screen) stays as it is.
    SetParticleImages(std::vector<TParticleImage>(3));
    // A list that is already loaded is kept as it is, even though the file names only one picture.
    screen->SetupMapEffects();
    EXPECT_EQ(ParticleImages().size(), 3u);

    // Without a spark list: one report, and no sparks.
    fs::remove(dir / "gfx/Map/Sparks.txt");
    // Without Sparks.txt the spark list is empty, exactly one message box is shown, and an Update
    // makes no sparks.
    screen->SetupMapEffects();
    EXPECT_TRUE(MapAmbient().Sparks.empty());
    // One message box reports the missing spark list.
    EXPECT_EQ(boxes.size(), 1u);
    TMap map;
    now += 16;
    map.Update();
    EXPECT_EQ(Count(MapLayer(kLayerSparks)), 0);
    // The game folder is put back for the tests that follow.
    app::SetGameDir(before);
}

} // namespace
