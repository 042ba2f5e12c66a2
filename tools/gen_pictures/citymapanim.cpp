// The pictures the city map's moving pieces share: the two signal-lamp glows
// the harbour master's mast blinks with (gfx/Map/Light-red.png and
// Light-blue.png, drawn centred and added onto the map) and the small fire the
// glassworks kiln burns with (gfx/Map/Effect_Fire.png, drawn with its flame's
// foot at (31, 49)). The game adds the lamp glows onto the picture below, so
// they are soft round lights that fade to nothing inside their own edges.
#include "families.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace gp {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double Smooth(double e0, double e1, double v) {
    const double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

double Gauss(double d, double sigma) { return std::exp(-(d / sigma) * (d / sigma)); }

// 1 in the middle, easing to 0 at distance r: keeps a soft picture inside its edges.
double Fade(double d, double r) {
    const double t = Clamp01(1 - (d / r) * (d / r));
    return t * t;
}

// Straight-alpha "over": b laid onto a.
Rgba Over(const Rgba& a, const Rgba& b) {
    const double out = b.a + a.a * (1 - b.a);
    if (out <= 0)
        return {0, 0, 0, 0};
    auto ch = [&](double ca, double cb) { return (cb * b.a + ca * a.a * (1 - b.a)) / out; };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), out};
}

// Smooth value noise in 0..1 for the flame's ragged edge.
double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * sx;
    const double bottom = Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// How far inside a tongue of flame a point lies (negative outside): a round
// foot of radius `half` at (bx, by) narrowing to a tip `height` above it, the
// tip leaning `lean` pixels sideways.
double Tongue(double x, double y, double bx, double by, double half, double height, double lean) {
    if (y > by)  // a flattened round foot
        return half - std::hypot(x - bx, (y - by) * 2.2);
    const double t = (by - y) / height;
    if (t > 1)
        return -std::hypot(x - (bx + lean), y - (by - height));
    const double axis = bx + lean * std::sin(t * kPi * 0.5) * t;
    const double w = half * std::pow(1 - t, 0.85) * (1 + 0.2 * std::sin(t * kPi));
    return w - std::abs(x - axis);
}

// A signal lamp's light, 32 x 32, centred: a nearly white core in the lamp's
// own tint and a wide soft halo of its colour.
void LampGlow(Pack& pack, const std::string& rel, const Rgba& halo, const Rgba& core) {
    Canvas cv(32, 32);
    PaintPixels(cv, [&](double x, double y) {
        const double r = std::hypot(x - 16, y - 16);
        const double fade = Fade(r, 15.8);
        const double coreA = Gauss(r, 2.6);
        const double haloA = 0.55 * Gauss(r, 6.5) + 0.3 * Gauss(r, 11);
        Rgba c = WithAlpha(halo, Clamp01(haloA) * fade);
        c = Over(c, WithAlpha(core, coreA * fade));
        return c;
    });
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// The kiln fire, 62 x 64: a warm glow round the foot of the flames at (31, 49),
// a Coral and Tangerine flame with a shorter lick beside it, and a hot Sun core.
void KilnFire(Pack& pack) {
    Canvas cv(62, 64);
    const double bx = 31, by = 49;
    PaintPixels(cv, [&](double x, double y) {
        const double edge = 3.0 * (Noise(x / 4.0, y / 5.5, 31) - 0.5);
        const double outer =
            std::max(Tongue(x, y, bx, by, 11, 36, 3), Tongue(x, y, bx - 6, by + 1, 6.5, 20, -5)) + edge;
        const double middle = Tongue(x, y, bx + 0.5, by, 7.5, 26, 2) + 0.7 * edge;
        const double core = Tongue(x, y, bx, by + 1, 4.2, 15, 1);
        // How high up the flame a point lies, 0 at the foot, 1 at the tip.
        const double up = Clamp01((by - y) / 36);
        // The glow spreads wider than high and fades inside the picture.
        const double gx = (x - bx) / 1.25, gy = y - (by - 8);
        const double glowR = std::hypot(gx, gy);
        Rgba c = WithAlpha(pal::Tangerine, 0.42 * Gauss(glowR, 13) * Fade(glowR, 26));
        c = Over(c, WithAlpha(Mix(Mix(pal::Coral, pal::Tangerine, 0.45), pal::Coral, up), 0.92 * Smooth(-2, 2.5, outer)));
        c = Over(c, WithAlpha(Mix(pal::Tangerine, pal::Sun, 0.5), Smooth(-1.5, 2.5, middle)));
        c = Over(c, WithAlpha(Lighter(pal::Sun, 0.6), Smooth(-1.2, 2, core)));
        // Nothing reaches the picture's own edges.
        const double ex = std::min(x, 62 - x), ey = std::min(y, 64 - y);
        c.a *= Smooth(0, 3, std::min(ex, ey));
        return c;
    });
    if (!EdgesClear(cv))
        throw std::runtime_error("the kiln fire reaches its picture's edges");
    pack.SavePng("gfx/Map/Effect_Fire.png", cv, SheetBackdrop::Dark);
}

}  // namespace

void MakeMapLampsAndFire(Pack& pack) {
    LampGlow(pack, "gfx/Map/Light-red.png", pal::Coral, Lighter(pal::Coral, 0.82));
    LampGlow(pack, "gfx/Map/Light-blue.png", pal::Azure, Lighter(pal::Azure, 0.85));
    KilnFire(pack);
}

}  // namespace gp
