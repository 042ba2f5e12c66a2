// Lightning bolts: a jagged line of segments between two points, reshaped and
// retinted every 40 ms. A bolt grows from its start at 10 segments per
// nominal frame, stays until its life is over, is erased from its start at
// the same rate, and then reports that it has vanished; its owner (the level
// screen's lightning list) drops it then.
//
// Shapes: m = trunc(length / 10) random positions along the line, sorted,
// give m + 1 segments. Each inner point is pushed sideways by a displacement
// that follows a random target (-80 .. 80) more closely the longer the step,
// and that is pulled back to the line over the last 5 % so the bolt ends on
// its end point.
//
// Times are clock milliseconds and motion is scaled by the frame factor; both
// are passed in. Random numbers come from the stream handed over at creation
// (the level screen's stream of looks), which must outlive the bolt. Tested
// in tests/level/test_boardeffects.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"

namespace platform {
class Random;
}

namespace level {

// Loads the line pictures from the game folder `gameDir` (with its trailing
// "/"): 0 the cap (handle at its right-hand column, half its height), 1 the
// body and 2 a spare body (handles at (0, half the cap's height)).
void LoadLightningPictures(const std::string& gameDir);
platform::ImagePtr LightningPicture(int i);

class TLGVector {
public:
    float x = 0, y = 0;
    // Moves by `distance` pixels along `angle` (degrees).
    void Move(float angle, float distance);
};

// One segment of a bolt: the cap at p1, the body stretched from p1 to p2.
class TLGLine {
public:
    TLGVector p1, p2;
    float thick = 1;        // scale of the pictures across the segment
    float odx = 0, ody = 0; // p2 - p1
    float rot = 0;          // degrees
    float odl = 0;          // length in pixels
    float a = 0, da = 0;    // alpha and its target, 0..1
    int r = 255, g = 255, b = 255;

    TLGLine() = default;
    TLGLine(TLGVector from, TLGVector to, float thickness, int red, int green, int blue);
    void draw(float ff);
};

class TLightningBolt {
public:
    std::vector<TLGLine> lines;   // the current shape
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float odx = 0, ody = 0;
    float _thick = 1;
    float rot = 0, sideRot = 90;  // degrees
    int64_t stepTime = 0;         // clock ms of the next reshaping
    float n = 0;                  // segments appeared so far
    float e = 0;                  // segments erased so far
    int _r = 0, _g = 0, _b = 0;   // colour of the current shape
    int red = 0, green = 0, blue = 0;
    float length = 0;
    TLGVector firstPoint;
    int64_t lifeTime = 0;         // clock ms at which erasing starts

    // A bolt from (x1, y1) to (x2, y2) of thickness factor `thickness` and
    // base colour (r, g, b), erased from `lifeMs` after `now`.
    TLightningBolt(float x1, float y1, float x2, float y2, float thickness, int r, int g, int b, int lifeMs,
                   int64_t now, platform::Random& rnd);

    // 1 for a segment between the erased and the appeared ones, else 0
    // (segment 0 is never shown).
    float CountAlpha(int i) const;
    // One frame at clock `now` and frame factor ff: reshapes when due, grows or
    // erases, and draws (unless `drawing` is false). Returns 1 once the bolt
    // has vanished completely, else 0.
    int draw(int64_t now, float ff, bool drawing = true);
    void CreateBasicInfo(float x1, float y1, float x2, float y2, int r, int g, int b);
    void RandomizeMe();
    void CreateInitialization(float thickness, int r, int g, int b);
    void CreateBasicLine(float thickness, int r, int g, int b);

    // "n = .. e = .. lifeTime = ..  stepTime = ..", for the console trace.
    std::string Text() const;

private:
    platform::Random* rnd_;
    std::vector<float> positions_; // the sorted positions of the shape being made
};

using PLightningBolt = std::shared_ptr<TLightningBolt>;

// The level screen's lightning list.
class TLightningList {
public:
    std::vector<PLightningBolt> items;
    void Add(PLightningBolt b) { items.push_back(std::move(b)); }
    void Clear() { items.clear(); }
    bool Empty() const { return items.empty(); }
    // Every bolt draws itself; the ones that have vanished leave the list.
    void Draw(int64_t now, float ff, bool drawing = true);
};

} // namespace level
