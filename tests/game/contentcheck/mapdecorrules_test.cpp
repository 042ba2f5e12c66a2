// The city map's moving pieces and sparkles: the draw objects of a map
// object (their kinds' pictures and fire types, the lamp and fire pictures
// they share) and the sparkle points, each fault reported at its line.
#include "checkfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentcheck;
using checkfixture::Expected;

namespace {

// Builds small game folders holding a one-object map catalogue, the map's pictures and a sparkle
// file, runs CheckMapRules and compares the problems found with each case's list of line numbers
// and message fragments. The draw-object test starts from a folder where every file is present and
// deletes only the files a case names, so each case brings about a single fault. Its catalogue is
// assembled from Obj blocks inside Catalogue, so each key lands on a line that can be counted. The
// sparkle test writes only the sparkle file, or none, and requires it to hold all the problems
// found.
const std::string kCatalogue = "Data/MapScreen/MapObjects.txt";
const std::string kSparks = "gfx/Map/Sparks.txt";
const std::string kRedLamp = "gfx/Map/Light-red.png";
const std::string kBlueLamp = "gfx/Map/Light-blue.png";
const std::string kFire = "gfx/Map/Effect_Fire.png";

// A draw object of the kind `type` with more lines of keys; in a catalogue of
// Catalogue() its block begins at line 4 and its Type stands on line 5.
std::string Obj(const std::string& type, const std::string& keys = "")
{
    // With one key line an Obj block takes four lines (block, Type, key, closing brace), so each
    // further draw object starts four lines lower; every line in keys must carry its own tabs and
    // "\n".
    return "\tObj {\n\t\tType = \"" + type + "\"\n" + keys + "\t}\n";
}

// One map object (lines 1 to 3) holding the draw objects.
std::string Catalogue(const std::string& objs)
{
    return "MapObject {\n\tId = 900\n\tType = \"MAPOBJECT\"\n" + objs + "}\n";
}

// The map's pictures a.png and b.png, the lamps, the fire and a sparkle.
void WriteMapFolder(const checkfixture::GameFolder& game)
{
    // The pictures hold only a word; the cases change which of these files exist, not what they
    // contain.
    for (const std::string& p : {std::string("gfx/Map/a.png"), std::string("gfx/Map/b.png"), kRedLamp, kBlueLamp, kFire})
        game.Write(p, "picture");
    // One point well inside the map, so the sparkle file is itself free of problems.
    game.Write(kSparks, "Glint = \"100,200\"\n");
}

// One row of the draw-object table: name becomes the test's name and objs goes inside Catalogue.
struct DrawObjectCase {
    const char* name;
    std::string objs;
    std::vector<Expected> says;        // every problem of the draw objects, in order
    std::vector<std::string> removed;  // files of the folder taken away first
};

class MapDrawObjectRules : public ::testing::TestWithParam<DrawObjectCase> {};

} // namespace

TEST_P(MapDrawObjectRules, ReportsEachFaultAtItsLine)
{
    const DrawObjectCase& c = GetParam();
    checkfixture::GameFolder game;
    WriteMapFolder(game);
    game.Write(kCatalogue, Catalogue(c.objs));
    // Removing after WriteMapFolder leaves the folder complete except for the named files, so a
    // missing-file message can only come from them.
    for (const std::string& r : c.removed)
        game.Remove(r);
    Context ctx(game.Dir());
    CheckMapRules(ctx);
    // Lines 0 to 3 hold what concerns the map object itself (the start map's
    // objects missing from this small catalogue); the draw objects begin at 4.
    std::vector<std::string> got;
    for (const Problem& p : ctx.Problems())
        if (p.file == game.Dir() + kCatalogue && p.line >= 4)
            got.push_back(std::to_string(p.line) + ": " + p.message);
    EXPECT_TRUE(checkfixture::Matches(got, c.says)) << checkfixture::Report(ctx);
    // The sparkle file from WriteMapFolder must draw no problem here, so every draw-object case
    // also confirms that its single Glint line is accepted.
    EXPECT_TRUE(checkfixture::ProblemsIn(ctx, game.Dir() + kSparks).empty()) << checkfixture::Report(ctx);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, MapDrawObjectRules,
    ::testing::Values(
        DrawObjectCase{"EveryKindAsMeant",
                       Obj("IMAGE", "\t\tDim = 10, 20\n\t\tUrl = \"a.png\"\n\t\tNo = 1\n") +
                           Obj("CAR-IMAGE", "\t\tUrl = \"a.png\"\n\t\tUrl2 = \"b.png\"\n") +
                           Obj("FIREPOINT", "\t\tFireType = 1\n") + Obj("FIREPOINT", "\t\tFireType = 2\n") +
                           Obj("FIREPOINT", "\t\tFireType = 3\n") + Obj("SHIP", "\t\tUrl = \"a.png\"\n") +
                           Obj("PRISONERS", "\t\tUrl = \"a.png\"\n") + Obj("CROWD", "\t\tUrl = \"b.png\"\n") +
                           Obj("TRAIN", "\t\tUrl = \"a.png\"\n") + Obj("murder", "\t\tUrl = \"b.png\"\n"),
                       {}},
        // The second picture of a blinking car image.
        DrawObjectCase{"CarImageWithoutSecondPicture", Obj("CAR-IMAGE", "\t\tUrl = \"a.png\"\n"),
                       {{4, "MapObject::Obj::Url2: a CAR-IMAGE draw object needs a second picture"}}},
        DrawObjectCase{"CarImageSecondPictureMissing", Obj("CAR-IMAGE", "\t\tUrl = \"a.png\"\n\t\tUrl2 = \"none.png\"\n"),
                       {{7, "MapObject::Obj::Url2: picture \""}}},
        DrawObjectCase{"SecondPictureOfAStillImageIsNotRead",
                       Obj("IMAGE", "\t\tUrl = \"a.png\"\n\t\tUrl2 = \"none.png\"\n"), {}},
        DrawObjectCase{"ShipPictureMissing", Obj("SHIP", "\t\tUrl = \"none.png\"\n"),
                       {{6, "gfx/Map/none.png\" does not exist"}}},
        // Fire points.
        DrawObjectCase{"FireTypeMissing", Obj("FIREPOINT", "\t\tDim = 10, 20\n"),
                       {{4, "MapObject::Obj::FireType is missing"}}},
        DrawObjectCase{"FireTypeZero", Obj("FIREPOINT", "\t\tFireType = 0\n"),
                       {{6, "MapObject::Obj::FireType: \"0\" is not 1 (scattered), 2 (along a slant) or 3"}}},
        DrawObjectCase{"FireTypeFour", Obj("FIREPOINT", "\t\tFireType = 4\n"), {{6, "FireType: \"4\" is not 1"}}},
        DrawObjectCase{"FireTypeWord", Obj("FIREPOINT", "\t\tFireType = \"hot\"\n"),
                       {{6, "FireType: \"hot\" is not 1"}}},
        DrawObjectCase{"FireTypeThreeWithoutFirePicture", Obj("FIREPOINT", "\t\tFireType = 3\n"),
                       {{6, "gfx/Map/Effect_Fire.png\" does not exist"}}, {kFire}},
        DrawObjectCase{"FirePictureReportedOnceAtTheFirstUse",
                       Obj("FIREPOINT", "\t\tFireType = 3\n") + Obj("FIREPOINT", "\t\tFireType = 3\n"),
                       {{6, "a FIREPOINT of type 3 burns over the picture"}}, {kFire}},
        DrawObjectCase{"FirePictureUnneededByOtherTypes",
                       Obj("FIREPOINT", "\t\tFireType = 1\n") + Obj("FIREPOINT", "\t\tFireType = 2\n"), {}, {kFire}},
        // The lamps of MURDER objects.
        DrawObjectCase{"RedLampMissing", Obj("IMAGE", "\t\tUrl = \"a.png\"\n") + Obj("MURDER", "\t\tUrl = \"b.png\"\n"),
                       {{9, "gfx/Map/Light-red.png\" does not exist"}}, {kRedLamp}},
        DrawObjectCase{"BlueLampMissing", Obj("MURDER", "\t\tUrl = \"b.png\"\n"),
                       {{5, "a MURDER draw object blinks its lamps with the picture \""}}, {kBlueLamp}},
        DrawObjectCase{"LampsUnneededWithoutMurder", Obj("SHIP", "\t\tUrl = \"a.png\"\n"), {}, {kRedLamp, kBlueLamp}}),
    [](const ::testing::TestParamInfo<DrawObjectCase>& p) { return std::string(p.param.name); });

// ---- the sparkles ----

namespace {

struct SparksCase {
    const char* name;
    const char* text; // null: no file
    std::vector<Expected> says;
};

class MapSparksRules : public ::testing::TestWithParam<SparksCase> {};

} // namespace

// No catalogue is written, and the count of all problems must equal that of says, so any problem
// from elsewhere in the map rules fails the case.
TEST_P(MapSparksRules, ReportsEachFaultAtItsLine)
{
    const SparksCase& c = GetParam();
    checkfixture::GameFolder game;
    if (c.text)
        game.Write(kSparks, c.text);
    Context ctx(game.Dir());
    CheckMapRules(ctx);
    EXPECT_TRUE(checkfixture::Matches(checkfixture::ProblemsIn(ctx, game.Dir() + kSparks), c.says))
        << checkfixture::Report(ctx);
    EXPECT_EQ(ctx.Problems().size(), c.says.size()) << checkfixture::Report(ctx);
}

// Going by these cases, x runs from 0 to 2048 and y from 0 to 768 with both ends allowed, so 2049,
// 769, -1 and -0.5 fail. A free-text line is passed over, and the "glass" line with spaces and a
// fraction draws no problem. A point inside a block is not read, which leaves the file with no
// point and so gives two problems. The line "Glint = 10,10 20" gets both a "without a comma" and
// an "only the first value" problem.
INSTANTIATE_TEST_SUITE_P(
    Files, MapSparksRules,
    ::testing::Values(
        SparksCase{"PointsOnTheMapEdges",
                   "Water glitter in the bay\nGlint = \"0,0\"\nGlint = \"2048,768\"\nglass = \" 1024.5, 300 \"\n", {}},
        SparksCase{"Missing", nullptr, {{0, "missing: read by the map screen for its sparkles"}}},
        SparksCase{"NoPoint", "Water glitter in the bay\n", {{0, "holds no point"}}},
        SparksCase{"PointAsTwoValues", "Glint = \"10,10\"\nGlint = 100, 200\n", {{2, "only the first value is read"}}},
        SparksCase{"PointRightOfTheMap", "Glint = \"2049,100\"\n", {{1, "lies outside the map (x 0 to 2048, y 0 to 768)"}}},
        SparksCase{"PointLeftOfTheMap", "Glint = \"-1,100\"\n", {{1, "lies outside the map"}}},
        SparksCase{"PointBelowTheMap", "Glint = \"10,10\"\nGlint = \"100,769\"\n", {{2, "lies outside the map"}}},
        SparksCase{"PointAboveTheMap", "Glint = \"100,-0.5\"\n", {{1, "lies outside the map"}}},
        SparksCase{"PointOfWords", "Glint = \"left,100\"\n", {{1, "is not a point \"x,y\" of two numbers"}}},
        SparksCase{"PointWithoutY", "Glint = \"100\"\n", {{1, "is not a point"}}},
        SparksCase{"PointWithUnits", "Glint = \"100px,200\"\n", {{1, "is not a point"}}},
        SparksCase{"PointInsideABlock", "Bay {\n\tGlint = \"100,100\"\n}\n",
                   {{2, "inside the block BAY, which is not read"}, {0, "holds no point"}}},
        SparksCase{"BlockStructureChecked", "Glint = \"10,10\"\nGlint = 10,10 20\n", {{2, "without a comma"},
                                                                                      {2, "only the first value"}}}),
    [](const ::testing::TestParamInfo<SparksCase>& p) { return std::string(p.param.name); });
