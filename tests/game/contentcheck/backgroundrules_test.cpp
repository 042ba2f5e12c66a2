// The level backgrounds' rules: each broken "Background.txt" is reported in
// its file at the line of the fault, and a file using every kind and key as
// meant is not reported at all.
#include "checkfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentcheck;
using checkfixture::Expected;

namespace {

// Three wheel pictures in set 3's folder; WriteSets always writes them, and a MANYCARS object in
// set 1 is reported when one of them is gone, though set 1 never names them.
const char* const kWheels[] = {
    "gfx/Backgrounds/Background-3/Car-0-Wheel-1.png",
    "gfx/Backgrounds/Background-3/Car-1-Wheel.png",
    "gfx/Backgrounds/Background-3/Car-2-Wheel.png",
};

// Path of a set's file relative to the game folder: SetFile(10) gives
// "gfx/Backgrounds/Background-10/Background.txt". The tests join it to game.Dir() when they look
// for problems and hand it as it stands to Write and Remove.
std::string SetFile(int set) { return "gfx/Backgrounds/Background-" + std::to_string(set) + "/Background.txt"; }

// Ten sets, each one still picture; set 1 also has the pictures a.png to
// d.png that the fixtures below name, and set 3 the many cars' wheels.
void WriteSets(const checkfixture::GameFolder& game)
{
    // All ten sets are written because the check reads each one. A missing set is reported on its
    // own (see MissingSetIsReported), so any set left out here would add a problem to every case.
    for (int set = 1; set <= 10; ++set) {
        // The folder name carries no padding: set 10 is "Background-10", not "Background-010".
        const std::string dir = "gfx/Backgrounds/Background-" + std::to_string(set) + "/";
        // The baseline file holds one IMAGE whose Url names back.png, written on the next line in
        // the same folder. Untouched sets therefore report nothing, which the count checks in the
        // tests depend on.
        game.Write(dir + "Background.txt", "Objects {\n\tIMAGE {\n\t\tUrl = \"back.png\"\n\t}\n}\n");
        game.Write(dir + "back.png", "picture");
    }
    // The fixtures name these four pictures by bare file name. They are found because a Url is
    // looked for in the set's own folder: a missing one is reported as "Background-1/none.png".
    for (const char* p : {"a.png", "b.png", "c.png", "d.png"})
        game.Write(std::string("gfx/Backgrounds/Background-1/") + p, "picture");
    // Written into set 3 even though no case edits set 3. Removing one of them (the case field
    // removed) is how the tests make MANYCARS in set 1 fail or, without MANYCARS, stay silent.
    for (const char* w : kWheels)
        game.Write(w, "picture");
}

// One background object (its lines begin at line 2) in the block Objects.
std::string One(const std::string& object) { return "Objects {\n" + object + "}\n"; }

// Every kind, with each of its keys written as meant (a kind's keyword in any
// letter case).
const char* const kEveryKind = R"(Objects {
	IMAGE {
		Id = 1
		Url = "back.png"
		Dim = 0, 0
		TFR = 1, 1, 0
		RGB = 255, 255, 255, 1
		BLEND = "ALPHABLEND"
		Speed = 0.5
	}
	BIRDROUTE {
		Dim = "100,100,50,50"
		TargetDim = "900,50,50,50"
		Speed = 0.002, 0.004
		Rotation = 10
		Emission = 3000, 6000, 500, 1, 3
		Images {
			url = "a.png"
			url = "b.png"
		}
	}
	BOAT {
		Url = "a.png"
		Handle = 10, 20
		Angle = 3, 0.01
		Jump = 2, 0.02
	}
	ROUTE {
		Track = "0,300,0,0,0,0,0,0,0|700,250,0,0,0,0,0,0,0.5,1|1366,300,0,0,0,0,0,0,1"
		Speed = 0.001
		Emission = 4000, 8000
		AlphaBorder = 0.1, 0.9
		Images {
			url = "a.png", 16, 8
		}
	}
	CLOUDAREA {
		Dim = 0, 0, 1366, 200
		Speed = 0.1, 0.3
		Alpha = 0.4, 0.8
		Emission = 5000, 9000, 2
		Images {
			url = "c.png"
		}
	}
	PULSEIMAGE {
		Url = "a.png"
		Pulse = 0.5, 0.5, 0.01
	}
	ROTIMAGE {
		Url = "b.png"
		Rotation = 0, 10, 0.005
		Handle = 5, 5
		BLEND = "LIGHTBLEND"
	}
	FOG {
		Dim = 0, 400, 1366, 200
		Speed = -0.2, 0.2
		Alpha = 0.2, 0.5
		Scale = 1, 1.5
		Emission = 2000, 4000, 8000, 12000, 2
		Images {
			url = "c.png"
			url = "d.png"
		}
	}
	LIGHTNING {
		Url = "d.png"
		RGB = 255, 255, 255, 0.8
	}
	MANYCARS {
		Time = 3000, 7000
		DrawScaleX = -1
		Start = 1500, 600
		End = -300
		Images {
			url = "a.png"
			url = "b.png"
			url = "c.png"
		}
	}
	CAR {
		Url = "d.png"
		Dim = 100, 500
		Speed = 0.002
		Target = 900, 480
		Scale = 1, 0.6
		WaitTime = 2000, 5000
		Alpha = 0, 1
		Sensitive = 1
		SpeedDelta = 0.0001
	}
	WATERFIELD {
		Dim = 0, 600, 1366, 100
		Particles = 200
		Emission = 100, 3
	}
	WATERFALL {
		Particles = 300
		Distance = 80, 80
		Spread = 4
		LifeTime = 800, 1200
		Emission = 50, 4
		Size = 1
	}
	WATERFLOW {
		Particles = 300
		LifeTime = 1000, 2000
		Emission = 60, 3
		Size = 2
		Alpha = 0.7
		Target = "400,700,30,10"
	}
	FIREPLACE {
		Particles = 200
		Type = 2
		Emission = 100, 2
		EmissionDir = -20, 20
		EmissionDistance = 30, 60
	}
	SHINES {
		Point = 300, 200
		Point = 500, 220
		Particles = 50
		Emission = 300, 900, 1
	}
	StarField {
		Dim = 0, 0, 1366, 300
		Particles = 100
		Emission = 200, 600, 2
	}
	fountain {
		Dim = 683, 500
	}
}
)";

// One parameterised case: the text that replaces set 1's file, the problems it must produce, and
// at most one file deleted before checking.
struct BackgroundCase {
    const char* name;
    // Written over the baseline copy of set 1 that WriteSets already put down; the other nine sets
    // keep their baseline.
    std::string text;           // set 1's Background.txt
    std::vector<Expected> says; // every problem reported in it, in order
    // A path relative to the game folder, such as kWheels[1]. It is removed after set 1 is written
    // and before the check runs. nullptr, the default, removes nothing.
    const char* removed = nullptr; // a file of the folder taken away first
};

// No set-up of its own: each run builds a fresh folder from GetParam(), so cases cannot leak files
// into one another.
class BackgroundRules : public ::testing::TestWithParam<BackgroundCase> {};

} // namespace

// Checks one case end to end. It builds the folder, runs the whole background check over every
// set, and then compares only set 1's problems with the expected list.
TEST_P(BackgroundRules, ReportsEachFaultAtItsLine)
{
    const BackgroundCase& c = GetParam();
    checkfixture::GameFolder game;
    // Must come before the Write below, or the baseline loop would overwrite the case's text for
    // set 1.
    WriteSets(game);
    game.Write(SetFile(1), c.text);
    // Done last among the folder changes, so a removed wheel is really absent when the check runs.
    if (c.removed)
        game.Remove(c.removed);
    // The context is built only after the folder is final. The check gathers its problems in ctx,
    // where both assertions read them.
    Context ctx(game.Dir());
    CheckBackgroundRules(ctx);
    // Picks out the problems filed under set 1's full path. Problems in other files, or under
    // another path spelling, are not in got.
    const std::vector<std::string> got = checkfixture::ProblemsIn(ctx, game.Dir() + SetFile(1));
    // On failure the full report of every problem is printed, so a wrong line number or message is
    // visible next to the expected list.
    EXPECT_TRUE(checkfixture::Matches(got, c.says)) << checkfixture::Report(ctx);
    EXPECT_EQ(ctx.Problems().size(), got.size()) << "only set 1 is broken\n" << checkfixture::Report(ctx);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackgroundRules,
    ::testing::Values(
        BackgroundCase{"EveryKindAsMeant", kEveryKind, {}},
        BackgroundCase{"WheelsUnneededWithoutManyCars", One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t}\n"), {}, kWheels[1]},
        // The file's shape.
        BackgroundCase{"NoObjectsBlock", "Scenery {\n\tIMAGE {\n\t\tUrl = \"a.png\"\n\t}\n}\n",
                       {{1, "block SCENERY is not read"}, {0, "no block Objects: the background shows nothing"}}},
        BackgroundCase{"EmptyObjects", "Objects {\n}\n", {{1, "Objects holds no background object"}}},
        BackgroundCase{"EntryAmongObjects", One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t}\n\tUrl = \"b.png\"\n"),
                       {{5, "Objects::Url is an entry"}}},
        BackgroundCase{"SecondObjectsBlock",
                       One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t}\n") + "Objects {\n\tIMAGE {\n\t\tUrl = \"b.png\"\n\t}\n}\n",
                       {{6, "block OBJECTS is not read"}}},
        // Kinds and keys.
        BackgroundCase{"UnknownKind", One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t}\n\tPICTURE {\n\t\tUrl = \"a.png\"\n\t}\n"),
                       {{5, "Objects::PICTURE is no kind of background object"}}},
        BackgroundCase{"UnknownKey", One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t\tSpead = 2\n\t}\n"),
                       {{4, "IMAGE::Spead is no key of IMAGE"}}},
        BackgroundCase{"KeyOfAnotherKind", One("\tLIGHTNING {\n\t\tUrl = \"a.png\"\n\t\tParticles = 20\n\t}\n"),
                       {{4, "LIGHTNING::Particles is no key of LIGHTNING"}}},
        BackgroundCase{"KeyWrittenTwice", One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t\tSpeed = 1\n\t\tspeed = 2\n\t}\n"),
                       {{5, "IMAGE::speed is written again (first at line 4)"}}},
        BackgroundCase{"UnknownBlockInAKind", One("\tIMAGE {\n\t\tUrl = \"a.png\"\n\t\tFrames {\n\t\t}\n\t}\n"),
                       {{4, "IMAGE::FRAMES is no block of IMAGE"}}},
        BackgroundCase{"ImagesOfAKindThatHasNone", One("\tCAR {\n\t\tUrl = \"a.png\"\n\t\tImages {\n\t\t\turl = "
                                                       "\"b.png\"\n\t\t}\n\t}\n"),
                       {{4, "CAR::IMAGES is no block of CAR"}}},
        BackgroundCase{"BlendOfNoMode", One("\tROTIMAGE {\n\t\tUrl = \"a.png\"\n\t\tBLEND = \"LIGHTBLENDS\"\n\t}\n"),
                       {{4, "ROTIMAGE::BLEND: \"LIGHTBLENDS\" is neither ALPHABLEND nor LIGHTBLEND"}}},
        // Pictures.
        BackgroundCase{"UrlMissing", One("\tCAR {\n\t\tDim = 100, 500\n\t}\n"), {{2, "CAR::Url is missing"}}},
        BackgroundCase{"UrlEmpty", One("\tBOAT {\n\t\tUrl = \"\"\n\t}\n"), {{3, "BOAT::Url names no picture"}}},
        BackgroundCase{"UrlPictureMissing", One("\tPULSEIMAGE {\n\t\tUrl = \"none.png\"\n\t}\n"),
                       {{3, "Background-1/none.png\" does not exist"}}},
        BackgroundCase{"ImagesPictureMissing",
                       One("\tFOG {\n\t\tImages {\n\t\t\turl = \"c.png\"\n\t\t\turl = \"none.png\"\n\t\t}\n\t}\n"),
                       {{5, "FOG::Images::url: picture \""}}},
        BackgroundCase{"ImagesMissing", One("\tBIRDROUTE {\n\t\tSpeed = 1, 2\n\t}\n"),
                       {{2, "BIRDROUTE::Images is missing"}}},
        BackgroundCase{"ImagesEmpty", One("\tCLOUDAREA {\n\t\tImages {\n\t\t}\n\t}\n"),
                       {{3, "CLOUDAREA::Images holds no picture"}}},
        BackgroundCase{"ImagesEntryNotUrl", One("\tROUTE {\n\t\tTrack = \"0,0|10,10,0,0,0,0,0,0,1\"\n\t\tImages "
                                                "{\n\t\t\tpicture = \"a.png\"\n\t\t\turl = \"b.png\"\n\t\t}\n\t}\n"),
                       {{5, "ROUTE::Images::picture is not read"}}},
        BackgroundCase{"SecondImagesBlock", One("\tFOG {\n\t\tImages {\n\t\t\turl = \"a.png\"\n\t\t}\n\t\tImages "
                                                "{\n\t\t\turl = \"b.png\"\n\t\t}\n\t}\n"),
                       {{6, "FOG::Images: only the first Images block (line 3) is read"}}},
        BackgroundCase{"ManyCarsWithFourPictures",
                       One("\tMANYCARS {\n\t\tImages {\n\t\t\turl = \"a.png\"\n\t\t\turl = \"b.png\"\n\t\t\turl = "
                           "\"c.png\"\n\t\t\turl = \"d.png\"\n\t\t}\n\t}\n"),
                       {{7, "MANYCARS::Images: more than 3 pictures"}}},
        BackgroundCase{"ManyCarsWheelMissing", One("\tMANYCARS {\n\t\tImages {\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{2, "Background-3/Car-1-Wheel.png\" does not exist"}}, kWheels[1]},
        // Random ranges the wrong way round, one of each key.
        BackgroundCase{"BirdsMinAboveMax", One("\tBIRDROUTE {\n\t\tEmission = 3000, 6000, 500, 5, 2\n\t\tImages "
                                               "{\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "BIRDROUTE::Emission: the minimum 5 of the number of birds is above its maximum 2"}}},
        BackgroundCase{"FogLifeMinAboveMax", One("\tFOG {\n\t\tEmission = 2000, 4000, 9000, 8000, 2\n\t\tImages "
                                                 "{\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "FOG::Emission: the minimum 9000 of the life in ms is above its maximum 8000"}}},
        BackgroundCase{"IntervalMaxNotWritten", One("\tSTARFIELD {\n\t\tParticles = 10\n\t\tEmission = 400\n\t}\n"),
                       {{4, "STARFIELD::Emission: the minimum 400 of the interval in ms is above its maximum 0 (not "
                            "written)"}}},
        BackgroundCase{"IntervalNotANumber", One("\tSHINES {\n\t\tPoint = 1, 2\n\t\tParticles = 10\n\t\tEmission = "
                                                 "\"often\", 900, 1\n\t}\n"),
                       {{5, "SHINES::Emission: \"often\" is not a whole number"}}},
        BackgroundCase{"SpeedMinAboveMax", One("\tCLOUDAREA {\n\t\tSpeed = 0.5, 0.1\n\t\tImages {\n\t\t\turl = "
                                               "\"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "CLOUDAREA::Speed: the minimum 0.5 of the speed is above its maximum 0.1"}}},
        BackgroundCase{"AlphaMinAboveMax", One("\tFOG {\n\t\tAlpha = 0.9, 0.2\n\t\tImages {\n\t\t\turl = "
                                               "\"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "FOG::Alpha: the minimum 0.9"}}},
        BackgroundCase{"ScaleMinAboveMax", One("\tFOG {\n\t\tScale = 2, 1.5\n\t\tImages {\n\t\t\turl = "
                                               "\"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "FOG::Scale: the minimum 2"}}},
        BackgroundCase{"LifeTimeMinAboveMax", One("\tWATERFLOW {\n\t\tParticles = 10\n\t\tLifeTime = 900, 300\n\t}\n"),
                       {{4, "WATERFLOW::LifeTime: the minimum 900"}}},
        BackgroundCase{"DistanceMinAboveMax", One("\tWATERFALL {\n\t\tParticles = 10\n\t\tDistance = 120.5, 120\n\t}\n"),
                       {{4, "WATERFALL::Distance: the minimum 120.5"}}},
        BackgroundCase{"DirectionMinAboveMax", One("\tFIREPLACE {\n\t\tParticles = 10\n\t\tEmissionDir = 20, "
                                                   "-20\n\t}\n"),
                       {{4, "FIREPLACE::EmissionDir: the minimum 20"}}},
        BackgroundCase{"EmissionDistanceMinAboveMax", One("\tFIREPLACE {\n\t\tParticles = 10\n\t\tEmissionDistance "
                                                          "= 60, 30\n\t}\n"),
                       {{4, "FIREPLACE::EmissionDistance: the minimum 60"}}},
        BackgroundCase{"WaitTimeMinAboveMax", One("\tCAR {\n\t\tUrl = \"a.png\"\n\t\tWaitTime = 5000, 2000\n\t}\n"),
                       {{4, "CAR::WaitTime: the minimum 5000"}}},
        BackgroundCase{"CarTimeMinAboveMax", One("\tMANYCARS {\n\t\tTime = 7000, 3000\n\t\tImages {\n\t\t\turl = "
                                                 "\"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "MANYCARS::Time: the minimum 7000"}}},
        // Numbers out of their range.
        BackgroundCase{"FirePlaceTypeThree", One("\tFIREPLACE {\n\t\tParticles = 10\n\t\tType = 3\n\t}\n"),
                       {{4, "FIREPLACE::Type: \"3\" is not 0 (standard), 1 (small) or 2 (tiny)"}}},
        BackgroundCase{"FirePlaceTypeNegative", One("\tFIREPLACE {\n\t\tParticles = 10\n\t\tType = -1\n\t}\n"),
                       {{4, "FIREPLACE::Type: \"-1\""}}},
        BackgroundCase{"WaterfallSizeTwo", One("\tWATERFALL {\n\t\tParticles = 10\n\t\tSize = 2\n\t}\n"),
                       {{4, "WATERFALL::Size: \"2\" is not 0 or 1"}}},
        BackgroundCase{"WaterflowSizeThree", One("\tWATERFLOW {\n\t\tParticles = 10\n\t\tSize = 3\n\t}\n"),
                       {{4, "WATERFLOW::Size: \"3\" is not 0, 1 or 2"}}},
        BackgroundCase{"WaterflowSizeWord", One("\tWATERFLOW {\n\t\tParticles = 10\n\t\tSize = \"big\"\n\t}\n"),
                       {{4, "WATERFLOW::Size: \"big\""}}},
        BackgroundCase{"ParticlesMissing", One("\tWATERFIELD {\n\t\tEmission = 100, 3\n\t}\n"),
                       {{2, "WATERFIELD::Particles is missing"}}},
        BackgroundCase{"ParticlesZero", One("\tSTARFIELD {\n\t\tParticles = 0\n\t}\n"),
                       {{3, "STARFIELD::Particles: \"0\" must be a whole number above 0"}}},
        BackgroundCase{"ParticlesNegative", One("\tWATERFALL {\n\t\tParticles = -5\n\t}\n"),
                       {{3, "WATERFALL::Particles: \"-5\""}}},
        BackgroundCase{"ShinesWithoutPoint", One("\tSHINES {\n\t\tParticles = 10\n\t}\n"),
                       {{2, "SHINES::Point is missing"}}},
        BackgroundCase{"CarCornerAboveOne", One("\tCAR {\n\t\tUrl = \"a.png\"\n\t\tAlpha = 0.2, 1.5\n\t}\n"),
                       {{4, "CAR::Alpha: the fade corner 1.5 is outside 0 to 1"}}},
        BackgroundCase{"CarCornerBelowZero", One("\tCAR {\n\t\tUrl = \"a.png\"\n\t\tAlpha = -0.1, 0.8\n\t}\n"),
                       {{4, "CAR::Alpha: the fade corner -0.1"}}},
        // Route tracks.
        BackgroundCase{"TrackMissing", One("\tROUTE {\n\t\tImages {\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{2, "ROUTE::Track is missing"}}},
        BackgroundCase{"TrackOfOneKey", One("\tROUTE {\n\t\tTrack = \"0,300\"\n\t\tImages {\n\t\t\turl = "
                                            "\"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "ROUTE::Track has one key"}}},
        BackgroundCase{"TrackKeyWithoutY", One("\tROUTE {\n\t\tTrack = \"0,300|1366\"\n\t\tImages {\n\t\t\turl = "
                                               "\"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "ROUTE::Track key 2 \"1366\" has no y"}}},
        BackgroundCase{"TrackKeyWord", One("\tROUTE {\n\t\tTrack = \"0,300|right,300,0,0,0,0,0,0,1\"\n\t\tImages "
                                           "{\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "ROUTE::Track key 2 \"right,300,0,0,0,0,0,0,1\": \"right\" is not a number"}}},
        BackgroundCase{"TrackCurveCodeNotWhole",
                       One("\tROUTE {\n\t\tTrack = \"0,300,0,0,0,0,0,0,0,1.5|9,9,0,0,0,0,0,0,1\"\n\t\tImages "
                           "{\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "\"1.5\" is not a whole number"}}},
        BackgroundCase{"TrackKeyOfTwelveValues",
                       One("\tROUTE {\n\t\tTrack = \"0,300|9,9,0,0,0,0,0,0,1,0,0,7\"\n\t\tImages "
                           "{\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "key 2 \"9,9,0,0,0,0,0,0,1,0,0,7\" has 12 values"}}},
        BackgroundCase{"TrackKeysOutOfOrder",
                       One("\tROUTE {\n\t\tTrack = \"0,300,0,0,0,0,0,0,0.6|9,9,0,0,0,0,0,0,0.4\"\n\t\tImages "
                           "{\n\t\t\turl = \"a.png\"\n\t\t}\n\t}\n"),
                       {{3, "key 2 \"9,9,0,0,0,0,0,0,0.4\": its position 0.4 comes before"}}}),
    [](const ::testing::TestParamInfo<BackgroundCase>& p) { return std::string(p.param.name); });

// Every set is read: a missing one is reported by its name, the others not.
TEST(BackgroundRulesSets, MissingSetIsReported)
{
    // A lone folder with all ten baseline sets, from which only the last set's file is taken away.
    checkfixture::GameFolder game;
    WriteSets(game);
    // Set 10 is the highest set WriteSets makes, so this shows the check reads all the way to the
    // last set.
    game.Remove(SetFile(10));
    Context ctx(game.Dir());
    CheckBackgroundRules(ctx);
    // ASSERT rather than EXPECT: if the count is not one, the test stops before indexing
    // Problems()[0], which could be out of range when nothing was reported.
    ASSERT_EQ(ctx.Problems().size(), 1u) << checkfixture::Report(ctx);
    // The problem is filed under the path of the file that no longer exists, not under the folder
    // or another set.
    EXPECT_EQ(ctx.Problems()[0].file, game.Dir() + SetFile(10));
    EXPECT_EQ(ctx.Problems()[0].line, 0);
    // Only a part of the message is matched, through find, so wording around "missing: background
    // set 10" may vary.
    EXPECT_NE(ctx.Problems()[0].message.find("missing: background set 10"), std::string::npos)
        << checkfixture::Report(ctx);
}

// A fault in a set other than the first is found in that set's file.
TEST(BackgroundRulesSets, EachSetIsChecked)
{
    // Runs the same fault in set 2, set 7 and set 10, showing that a set's problems go to its own
    // file and not to set 1's.
    for (int set : {2, 7, 10}) {
        // Tags any failure inside this pass with the set number, since the three passes share the
        // same assertions.
        SCOPED_TRACE(set);
        // A new folder each pass, so the fault written into one set is gone before the next set is
        // tested.
        checkfixture::GameFolder game;
        WriteSets(game);
        game.Write(SetFile(set), One("\tIMAGE {\n\t\tUrl = \"none.png\"\n\t}\n"));
        Context ctx(game.Dir());
        CheckBackgroundRules(ctx);
        EXPECT_TRUE(checkfixture::Matches(checkfixture::ProblemsIn(ctx, game.Dir() + SetFile(set)),
                                          {{3, "IMAGE::Url: picture \""}}))
            << checkfixture::Report(ctx);
        // The total of one shows the other nine sets, set 1 included, stay silent, and the single
        // fault is not reported twice.
        EXPECT_EQ(ctx.Problems().size(), 1u) << checkfixture::Report(ctx);
    }
}
