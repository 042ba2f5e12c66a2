// The emitters: every effect of the game as random start and end values
// handed to the emitting operations. PieceBurst and BombRays are the game's
// fixed recipes; the other tunings (alphas, scales, arcs, lives) were chosen
// to look right at the sizes of the level and the map.
#include <algorithm>
#include <cmath>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "fx/particles.h"

namespace {

constexpr int kLight = platform::kBlendAdditive;

int R(int lo, int hi) { return ParticleRandom().Int(lo, hi); }
// Whole virtual units, truncated toward zero as every conversion of the game.
int W(float v) { return static_cast<int>(v); }
// A random fraction of value: value * (lo .. hi) / 100.
float Pct(float value, int lo, int hi) { return value * float(R(lo, hi)) / 100.0f; }

// A glow (alpha up, hold, down) rising straight up by rise.
void Glow(float x, float y, float rise, int r, int g, int b, float alpha, float s1, float s2, int delay, int life,
          TParticlePackage* package)
{
    if (TParticle* p = SpawnParticle(0, 12, W(x), W(y), W(x), W(y - rise), 0, 0, 0, 0, r, g, b, r, g, b, 0, alpha, s1,
                                     s2, s1, s2, 0, 0, kLight, delay, life, package, kRouteLine))
        p->isAlphaBack = 1;
}

// A coloured building glow and its white copy, started together.
void BuildingGlow(float x, float y, float rise, int r, int g, int b, TParticlePackage* package)
{
    const int delay = R(0, 1000);
    Glow(x, y, rise, r, g, b, 0.8f, 0.8f, 1.2f, delay, 1000, package);
    Glow(x, y, rise, 255, 255, 255, 0.6f, 0.4f, 0.6f, delay, 1000, package);
}

// A white light drifting up a little near a hovered piece, and (when glow is
// set) a coloured glow with it.
void Hover(float x, float y, const int* glow, TParticlePackage* package)
{
    const float px = x + float(R(-20, 20)), py = y + float(R(-20, 20));
    const float rise = float(R(8, 16));
    const int life = R(500, 800);
    if (TParticle* p = SpawnParticle(0, 5, W(px), W(py), W(px), W(py - rise), 0, 0, 0, 0, 255, 255, 255, 255, 255,
                                     255, 0, 0.8f, 0.3f, 0.6f, 0.3f, 0.6f, 0, 0, kLight, 0, life, package, kRouteLine))
        p->isAlphaBack = 1;
    if (!glow)
        return;
    if (TParticle* p = SpawnParticle(0, 12, W(px), W(py), W(px), W(py - rise), 0, 0, 0, 0, glow[0], glow[1], glow[2],
                                     glow[0], glow[1], glow[2], 0, 0.5f, 0.5f, 0.9f, 0.5f, 0.9f, 0, 0, kLight, 0,
                                     life, package, kRouteLine))
        p->isAlphaBack = 1;
}

} // namespace

void PieceBurst(float x, float y, float /*extraA*/, float /*extraB*/, float /*extraC*/, int spread, int life,
                int delay, TParticlePackage* package)
{
    spread = std::max(0, spread);
    const int r1 = R(230, 255), g1 = R(230, 255), b1 = R(0, 50);
    const int dx = R(-spread, spread);
    const int dy = R(32, 48);
    const int d = R(static_cast<int>(spread * 0.5), spread);
    const float tx = R(0, 1) == 0 ? x + float(dx - d) : x + float(dx + d);
    // A small hop to one side, ending below the start.
    const float cx = x + (tx - x) * 0.33f;
    const float cy = y - float(R(16, 24));
    SpawnParticle(0, 5, W(x), W(y), W(tx), W(y + float(dy)), W(cx), W(cy), 0, 0, 255, 255, 255, 255, 255, 255, 0.25f,
                  0, 0.5f, 1, 0.5f, 1, 0, 0, kLight, delay, life, package, kRouteQuad);
    SpawnParticle(0, 12, W(x), W(y), W(tx), W(y + float(dy)), W(cx), W(cy), 0, 0, r1, g1, b1, 255, 255, 0, 1, 0, 0.5f,
                  2, 0.5f, 2, 0, 0, kLight, delay, life, package, kRouteQuad);
}

void BombRays(float ox, float oy, float radius, int delay, int life, float step, int r, int g, int b, float size,
              TParticlePackage* package)
{
    if (!(step > 0))
        return;
    for (int k = 0; float(k) <= 360.0f / step - 1; ++k) {
        const float a = float(k) * step;
        const int er = std::clamp(250 + R(-15, 15), 0, 255);
        const int eg = std::clamp(150 + R(-15, 15), 0, 255);
        const int eb = std::clamp(50 + R(-15, 15), 0, 255);
        // Each ray is stretched along its own direction from the centre.
        if (!SpawnRotParticle(0, 7, W(ox), W(oy), 0, radius, 0, radius, a, a, a, a, r, g, b, er, eg, eb, 1, 0, 0.5f,
                              1, 0.25f * size, 6 * size, a - 90, a - 90, kLight, delay, life, package))
            return; // the light pool is full: the rest would be dropped too
    }
}

void BuildingGlowYellow(float x, float y, TParticlePackage* package) { BuildingGlow(x, y, 24, 255, 255, 0, package); }

void BuildingGlowRed(float x, float y, TParticlePackage* package) { BuildingGlow(x, y, 32, 255, 0, 0, package); }

void SummaryGlow(float x, float y, TParticlePackage* package)
{
    const float rise = float(R(256, 512));
    const int delay = R(1000, 6000);
    const int life = R(2500, 3500);
    // Many rise at once behind the window: each is faint and small, so the
    // window's figures stay readable through them.
    Glow(x, y, rise, 0, 255, 255, 0.3f, 0.6f, 1.0f, delay, life, package);
    Glow(x, y, rise, 255, 255, 255, 0.25f, 0.25f, 0.45f, delay, life, package);
}

void FountainDrop(float x, float y, float radius, float height, int life, TParticlePackage* package)
{
    const float a = float(R(0, 359));
    const float dist = Pct(radius, 50, 100);
    // The basin is seen from above at a slant: half as deep as wide.
    const float ex = x + dist * platform::CosD(a);
    const float ey = y + dist * 0.5f * platform::SinD(a);
    // A quadratic arc peaks halfway to its control point.
    const float cy = std::min(y, ey) - 2 * height;
    SpawnParticle(0, 3, W(x), W(y), W(ex), W(ey), W((x + ex) / 2), W(cy), 0, 0, 255, 255, 255, 255, 255, 255, 0.9f,
                  0.3f, 0.6f, 0.4f, 0.6f, 0.4f, 0, 0, kLight, 0, life, package, kRouteQuad);
}

void FountainDrop(float x, float y, float height, float dx, float dy, int delay, int life,
                  TParticlePackage* package)
{
    height = std::max(0.0f, height);
    // On a quadratic arc from the spout (0) to the landing point (dy, y grows
    // downward) through the control c, the highest point lies c * c / (dy - 2c)
    // above the spout; this c puts it height above. A control halfway across
    // keeps the sideways pace even, as a thrown drop's is.
    const float c = -(height + std::sqrt(std::max(0.0f, height * height + height * dy)));
    const float s = Pct(1, 50, 70);
    SpawnParticle(0, 3, W(x), W(y), W(x + dx), W(y + dy), W(x + dx / 2), W(y + c), 0, 0, 255, 255, 255, 255, 255,
                  255, 0.9f, 0.3f, s, s * 0.7f, s, s * 0.7f, 0, 0, kLight, delay, life, package, kRouteQuad);
}

void LinearEmitter(int n, float x1, float y1, float x2, float y2, const TRGB& colour, float a1, float a2, float s1,
                   float s2, int blend, int delay, int life, TParticlePackage* package)
{
    SpawnParticle(0, n, W(x1), W(y1), W(x2), W(y2), 0, 0, 0, 0, colour.r, colour.g, colour.b, colour.r, colour.g,
                  colour.b, a1, a2, s1, s2, s1, s2, 0, 0, blend, delay, life, package, kRouteLine);
}

void WaterfallDrop(float x, float y, float width, float fall, TParticlePackage* package)
{
    const float sx = x + float(R(0, std::max(0, W(width))));
    const float out = float(R(6, 16));
    const float ex = sx + out + float(R(0, 8));
    const float ey = y + Pct(fall, 90, 110);
    // The drop leaves the lip level, then falls away from the rock.
    SpawnParticle(0, 3, W(sx), W(y), W(ex), W(ey), W(sx + out), W(y), 0, 0, 255, 255, 255, 255, 255, 255, 0.8f, 0.2f,
                  0.5f, 0.8f, 0.5f, 0.8f, 0, 0, kLight, 0, R(600, 900), package, kRouteQuad);
}

namespace {

// A drop flung off the lip: the control point level with the start and above
// the landing point, so it leaves sideways and ends falling, faster and faster.
void LipDrop(float x, float y, float fall, float drift, int delay, int life, float a1, float a2, float s1, float s2,
             TParticlePackage* package)
{
    SpawnParticle(0, 3, W(x), W(y), W(x + drift), W(y + fall), W(x + drift), W(y), 0, 0, 255, 255, 255, 255, 255, 255,
                  a1, a2, s1, s2, s1, s2, 0, 0, kLight, delay, life, package, kRouteQuad);
}

} // namespace

void WaterfallDropA(float x, float y, float fall, float drift, int delay, int life, TParticlePackage* package)
{
    const float s = Pct(1, 25, 35);
    LipDrop(x, y, fall, drift, delay, life, 0.7f, 0.1f, s, s * 1.5f, package);
}

void WaterfallDropB(float x, float y, float fall, float drift, int delay, int life, TParticlePackage* package)
{
    const float s = Pct(1, 50, 70);
    LipDrop(x, y, fall, drift, delay, life, 0.9f, 0.2f, s, s * 1.5f, package);
}

void WaterfallSpray(float x, float y, float width, TParticlePackage* package)
{
    const int half = std::max(0, W(width / 2));
    const float sx = x + float(R(-half, half));
    const float ex = sx + float(R(-16, 16));
    const float ey = y + float(R(-4, 4));
    const float cy = y - float(R(12, 28));
    SpawnParticle(0, 3, W(sx), W(y), W(ex), W(ey), W((sx + ex) / 2), W(cy), 0, 0, 255, 255, 255, 255, 255, 255, 0.7f,
                  0, 0.3f, 0.6f, 0.3f, 0.6f, 0, 0, kLight, 0, R(400, 700), package, kRouteQuad);
}

void Spark(float x, float y, TParticlePackage* package) { Spark(x, y, R(0, 300), R(500, 1000), package); }

void Spark(float x, float y, int delay, int life, TParticlePackage* package)
{
    const float s = Pct(1, 30, 70);
    if (TParticle* p = SpawnParticle(0, 3, W(x), W(y), W(x), W(y), W(x), W(y), W(x), W(y), 255, 255, 255, 255, 255,
                                     255, 0, 1, s, s * 1.6f, s, s * 1.6f, 0, float(R(-90, 90)), kLight, delay, life,
                                     package, kRouteLine))
        p->isAlphaBack = 1;
}

void FireParticle(float x, float y, TParticlePackage* package) { FireParticle(x, y, R(600, 900), 0.7f, package); }

void FireParticle(float x, float y, int life, float size, TParticlePackage* package)
{
    const int side = R(0, 1) ? 1 : -1;
    const float rise = float(R(40, 70));
    const float sx = x + float(R(-6, 6));
    const float ex = sx + float(side * R(8, 20));
    // Leans back first, then sways out to its side.
    const float c1x = sx - float(side * R(2, 8)), c2x = sx + float(side * R(10, 20));
    SpawnParticle(0, 9, W(sx), W(y), W(ex), W(y - rise), W(c1x), W(y - rise * 0.33f), W(c2x), W(y - rise * 0.66f),
                  255, R(190, 230), R(60, 110), 230, R(40, 90), 0, 0.9f, 0, size, size * 0.36f, size, size * 0.36f, 0,
                  float(side * R(20, 60)), kLight, 0, life, package, kRouteCubic);
}

void BlastRing(float x, float y, float radius, int count, const TRGB& colour, int delay, int life,
               TParticlePackage* package)
{
    count = std::max(1, count);
    for (int k = 0; k < count; ++k) {
        const float a = 360.0f * float(k) / float(count) + float(R(-6, 6));
        const float swirl = float(R(10, 30));
        const float reach = Pct(radius, 85, 100);
        // Out fast, then slowing, swirling a little as it goes.
        if (!SpawnRotParticle(0, 7, W(x), W(y), 0, reach, 0, reach, a, a + swirl, a, a + swirl, 255, 255, 255,
                              colour.r, colour.g, colour.b, 1, 0, 0.6f, 1.2f, 0.6f, 1.2f, a - 90, a + swirl - 90,
                              kLight, delay, life, package, nullptr, 0, 0, 0, 0, 0, 0, 0, 1, 1))
            return;
    }
}

void FlyingBombTrail(float x, float y, TParticlePackage* package)
{
    const int n = R(9, 10);
    const int r = R(200, 250), g = R(130, 170), b = R(35, 60);
    const float a = float(R(0, 359));
    const float reach = float(R(6, 14));
    const float turn = float(R(0, 359));
    SpawnRotParticle(0, n, W(x), W(y), 0, reach, 0, reach, a, a, a, a, r, g, b, r / 2, g / 3, b / 3, 0.8f, 0, 0.7f,
                     0.2f, 0.7f, 0.2f, turn, turn + float(R(-90, 90)), kLight, 0, R(300, 500), package);
}

void HammerHover(float x, float y, TParticlePackage* package)
{
    static const int orange[3] = {255, 170, 60};
    Hover(x, y, orange, package);
}

void PotionHover(float x, float y, TParticlePackage* package)
{
    static const int green[3] = {120, 255, 140};
    Hover(x, y, green, package);
}

void BookHover(float x, float y, TParticlePackage* package) { Hover(x, y, nullptr, package); }

void CrossFire(float x1, float y1, float x2, float y2, int count, TParticlePackage* package)
{
    for (int k = 0; k < count; ++k) {
        const float t = count == 1 ? 0.5f : float(k) / float(count - 1);
        const float px = x1 + (x2 - x1) * t + float(R(-4, 4));
        const float py = y1 + (y2 - y1) * t + float(R(-4, 4));
        const float rise = float(R(16, 32));
        SpawnParticle(0, 9, W(px), W(py), W(px + float(R(-6, 6))), W(py - rise), W(px), W(py - rise * 0.5f), 0, 0,
                      255, R(200, 240), R(80, 120), 220, R(40, 80), 0, 0.9f, 0, 0.8f, 0.3f, 0.8f, 0.3f, 0, 0, kLight,
                      W(150 * t) + R(0, 60), R(350, 550), package, kRouteQuad);
    }
}

// A stream of their own: effects never shift the random numbers that deal
// the boards, so a run with a fixed seed plays the same game with or without
// its particles.
platform::Random& ParticleRandom()
{
    static platform::Random random{0x5eed};
    return random;
}
