// The city map's moving draw objects and its ambient effects.
//
// Besides still pictures (TMapDrawImage, mapobjects.h) a map object may be
// drawn by a car lane picture with blinking lights, a fire, a bobbing ship,
// walking prisoners, a swaying crowd, a passing train or police lights. Each
// kind runs its motion only while it is drawn; every picture kind glows while
// its owner fades and sheds glow particles into the map's first particle
// layer (yellow while fading in, red while fading out, three every 50 ms).
//
// Around the objects the map keeps three program-wide particle layers: 1 for
// smoke, clouds and building glows, 2 for sparks, 3 for train puffs. The map
// draws them after its objects, shifted by its offset Mx.
//
// Timers: every "next time" is set from the clock when it fires (now plus the
// interval), so a frame that comes late fires an effect once, never a burst.
// Random values come from the particles' own stream (fx::ParticleRandom), so
// the map's effects never shift the numbers that deal the boards.
//
// Ownership: the catalogue owns the draw objects; the layers, the decoration
// pictures, the spark list and the smoke and spark timers live for the whole
// program. Tested in tests/citymap/test_mapdecor.cpp with a virtual clock, a
// fixed frame factor and a headless display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "citymap/mapobjects.h"
#include "fx/particles.h"
#include "fx/pulsar.h"
#include "fx/records.h"

namespace citymap {

// ---- Particle layers ----

constexpr int kLayerSmoke = 1;  // smoke, clouds, building glows (3000 a pool)
constexpr int kLayerSparks = 2; // sparks (1000 a pool)
constexpr int kLayerPuffs = 3;  // train puffs (120 a pool)

// One of the three map layers, made at first use; numbers other than 2 and 3
// give layer 1.
TParticlePackage& MapLayer(int layer);

// ---- Program-wide ambient state ----

struct TMapAmbient {
    int64_t SmokeTime = 0;   // next firing of the factory smoke
    int64_t SparkTime = 0;   // next three sparks
    std::vector<TDim> Sparks; // spark points (x, y) in map coordinates
};
TMapAmbient& MapAmbient();

// The spark points: every entry of the block file at path (a missing file is
// reported by LoadDimArray and leaves no sparks).
void LoadMapSparks(const std::string& path);

// Pictures the decorations share: the police lamps (centred) and the fire
// place (handle 31, 49). A missing one stays none and draws nothing.
struct TMapDecorPictures {
    platform::ImagePtr LightRed;
    platform::ImagePtr LightBlue;
    platform::ImagePtr Fire;
};
TMapDecorPictures& MapDecorPictures();
// Loads them through the map picture cache (gameDir ends with a slash).
void LoadMapDecorPictures(const std::string& gameDir);

// The draw object of an Obj block's Type (upper case): none for a word that
// names no kind.
std::shared_ptr<TMapDrawObj> CreateMapDrawObj(const std::string& type);

// ---- Draw objects ----

// CAR-IMAGE: a picture that alternates with a second one (its lights) every
// 400 ms; the second picture (Url2, game folder + "gfx/map/") is loaded
// directly, not through the cache.
class TMapDrawCarImage : public TMapDrawImage {
public:
    platform::ImagePtr img2;
    std::string url2;
    int Switch = 0;          // 0 the main picture, 1 the second
    int64_t switchTime = 0;  // next change

    platform::ImagePtr GetImage() override;
    void OnLoad(const TBlockFile& block, const std::string& gameDir, bool pictures) override;
};

// FIREPOINT: flames rising from (x, y) into a package of its own, two every
// 150 ms whatever the visibility; they fade with the owner. FireType 1 is a
// wide fire, 2 a fire along a slope, 3 a fire place (with its picture); any
// other value burns nothing.
class TMapFire : public TMapDrawObj {
public:
    static constexpr int kPoolSize = 200;
    PParticlePackage Package = CreateParticlePackage(kPoolSize);
    int64_t PartTime = 0; // next two flames
    int FireType = 0;

    void OnUpdate() override;
    void OnDraw(float mx) override;
    void OnLoad(const TBlockFile& block, const std::string& gameDir, bool pictures) override;
};

// SHIP: a picture bobbing 0 to 2 pixels below its place, drawn at the owner's
// visibility alone (SpecAlpha does not apply), without the fade's glow copy.
class TMapShip : public TMapDrawImage {
public:
    TPulsar Per; // bobbing phase, random speed and start

    TMapShip();
    void OnDraw(float mx) override;
};

// PRISONERS: a group that fades in on the spot, walks 128 pixels to the left,
// fades out over the last fifth of its cycle and starts again (per += 0.0025
// a nominal frame).
class TMapPrisoners : public TMapDrawImage {
public:
    int BaseX = 0; // the starting x, taken at the first update
    float per = 0; // cycle position, 0 to 1

    void OnUpdate() override;

private:
    bool based_ = false;
};

// CROWD: sways one pixel up and one down, changing direction every second.
class TMapCrowd : public TMapDrawImage {
public:
    int BaseX = 0, BaseY = 0; // the place, taken at the first update
    int64_t Time = 0;         // next change of direction
    int Switch = 0;
    int dBaseY = 1;           // +1 or -1
    float ady = 0;            // offset now

    void OnUpdate() override;

private:
    bool based_ = false;
};

// TRAIN: slides in from x 2048, brakes to stand at 1600, pulls out and
// accelerates to -800, then waits 3 s off the map (x 3000) and runs again;
// it puffs smoke into layer 3 every 150 ms while it runs.
class TMapTrain : public TMapDrawImage {
public:
    float per = 0;        // run position, 0 to 1 (per += 0.001 a nominal frame)
    int64_t Timex = 0;    // 0 while running, else when the next run starts
    int64_t PuffTime = 0; // next puff

    void OnUpdate() override;
    void Puff();
    // The quadratic Bezier value t^2 (start + end - 2 control) + 2 t (control - start) + start.
    static float CountBezier(float start, float end, float control, float t);
};

// MURDER: a picture with two police lamps on it, each flipping between red
// and blue every 400 ms, the two 200 ms apart.
class TMapMurder : public TMapDrawImage {
public:
    int Light1 = 0, Light2 = 1; // 0 red, 1 blue
    int64_t Light1Time = 0, Light2Time = 0;

    // One lamp red and the other blue, their flips 200 ms apart.
    void Prepare() override;
    void OnUpdate() override;
    void OnDraw2(float mx) override;
};

} // namespace citymap
