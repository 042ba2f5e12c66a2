// The particle pictures and their list, gfx/effects/particles/ParticlesList.txt.
//
// Particles are white: the game tints each one by multiplying it with a colour,
// so a white picture takes any colour of the palette and grey would only dim it.
// Shape and softness live in the alpha; the few with a body (smoke, puff, drop,
// star) carry a little shading as a lighter top-left and a slightly grey
// bottom-right, never darker than a light grey. Every picture is centred and
// fades out inside its own edges, so nothing shows where the picture stops
// however the game scales or turns it.
//
// The game picks particles by their line in the list (counted from 0), so the
// order is part of the game's contract: a new particle goes at the end.
#include "families.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace gp {

namespace {

constexpr double kPi = 3.14159265358979323846;
const std::string kFolder = "gfx/effects/particles/";

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double Smoothstep(double e0, double e1, double v) {
    const double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// 1 at the centre, falling smoothly to exactly 0 at radius r and beyond: the
// last factor of every round particle, so that its tail ends inside the picture.
double Window(double d, double r) {
    if (d >= r)
        return 0;
    const double t = 1 - (d / r) * (d / r);
    return t * t;
}

double Gauss(double d, double sigma) { return std::exp(-(d / sigma) * (d / sigma)); }

// Two light layers together, the way light adds up without passing 1.
double Screen(double a, double b) { return 1 - (1 - a) * (1 - b); }

// A white (or light grey) sample: lightness 1 is white.
Rgba WhiteAt(double alpha, double lightness = 1.0) { return {lightness, lightness, lightness, Clamp01(alpha)}; }

// Smooth value noise in 0..1: a lattice of hashed values, interpolated.
double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Two octaves of value noise, 0..1, features about `scale` pixels across.
double Cloudy(double x, double y, double scale, std::uint32_t seed) {
    return 0.65 * ValueNoise(x / scale, y / scale, seed) + 0.35 * ValueNoise(x * 2 / scale, y * 2 / scale, seed + 7);
}

void Save(Pack& pack, const std::string& file, Canvas& cv) {
    // A particle that reaches its own edge shows a hard line when it is drawn.
    if (!EdgesClear(cv))
        throw std::runtime_error("particle " + file + " does not fade out inside its edges");
    pack.SavePng(kFolder + file, cv, SheetBackdrop::Dark);
}

// ---- points and sparkles ----

// Thin bright rays crossing at the centre (a sparkle's arms), their alpha at
// (dx, dy): `count` rays of the given length and half-thickness, the first one
// along the angle rotDeg.
double Rays(double dx, double dy, int count, double length, double thick, double rotDeg) {
    double a = 0;
    for (int i = 0; i < count; ++i) {
        const double ang = (rotDeg + i * 180.0 / count) * kPi / 180;
        const double along = dx * std::cos(ang) + dy * std::sin(ang);
        const double across = -dx * std::sin(ang) + dy * std::cos(ang);
        const double fall = std::pow(Clamp01(1 - std::abs(along) / length), 1.6);
        // The ray thins toward its tip.
        const double t = thick * (0.45 + 0.55 * fall);
        a = Screen(a, fall * Gauss(across, t));
    }
    return a;
}

// Glint, 32 x 32: a four-point sparkle, long upright and level arms, a bright
// core and a short glow.
void Glint(Pack& pack) {
    Canvas cv(32, 32);
    PaintPixels(cv, [](double x, double y) {
        const double dx = x - 16, dy = y - 16, r = std::hypot(dx, dy);
        // The arms keep their length; only their last pixels meet the edge fade.
        double a = Rays(dx, dy, 2, 15.5, 1.0, 0) * Smoothstep(15.8, 12, r);
        a = Screen(a, 0.55 * Rays(dx, dy, 2, 7.5, 0.75, 45));
        a = Screen(a, Gauss(r, 2.2));
        a = Screen(a, 0.3 * Gauss(r, 5) * Window(r, 15.8));
        return WhiteAt(a);
    });
    Save(pack, "glint.png", cv);
}

// Second glint, 24 x 24: a six-point twinkle, smaller and rounder.
void Twinkle(Pack& pack) {
    Canvas cv(24, 24);
    PaintPixels(cv, [](double x, double y) {
        const double dx = x - 12, dy = y - 12, r = std::hypot(dx, dy);
        double a = Rays(dx, dy, 3, 11.5, 0.75, 90) * Smoothstep(11.8, 8.5, r);
        a = Screen(a, Gauss(r, 1.6));
        a = Screen(a, 0.25 * Gauss(r, 4) * Window(r, 11.8));
        return WhiteAt(a);
    });
    Save(pack, "glint2.png", cv);
}

// Spark, 16 x 16: a small hot point with a faint cross and halo.
void Spark(Pack& pack) {
    Canvas cv(16, 16);
    PaintPixels(cv, [](double x, double y) {
        const double dx = x - 8, dy = y - 8, r = std::hypot(dx, dy);
        double a = Gauss(r, 1.9);
        a = Screen(a, 0.5 * Gauss(r, 3.6));
        a = Screen(a, 0.45 * Rays(dx, dy, 2, 7, 0.7, 0));
        return WhiteAt(a * Window(r, 7.8));
    });
    Save(pack, "spark.png", cv);
}

// Dot, 16 x 16: a round dot with a firm but smooth edge and a thin halo.
void Dot(Pack& pack) {
    Canvas cv(16, 16);
    PaintPixels(cv, [](double x, double y) {
        const double r = std::hypot(x - 8, y - 8);
        const double a = Screen(Smoothstep(5.6, 4.2, r), 0.22 * Gauss(r, 5.5));
        return WhiteAt(a * Window(r, 7.8));
    });
    Save(pack, "dot.png", cv);
}

// ---- lights ----

// Light, 48 x 48: a soft round light with a bright middle.
void Light(Pack& pack) {
    Canvas cv(48, 48);
    PaintPixels(cv, [](double x, double y) {
        const double r = std::hypot(x - 24, y - 24);
        const double a = Screen(Gauss(r, 4.5), 0.75 * Gauss(r, 10.5));
        return WhiteAt(a * Window(r, 23.8));
    });
    Save(pack, "light.png", cv);
}

// Glow, 64 x 64: a large, even glow without a hard middle.
void GlowParticle(Pack& pack) {
    Canvas cv(64, 64);
    PaintPixels(cv, [](double x, double y) {
        const double r = std::hypot(x - 32, y - 32);
        const double a = Screen(0.7 * Gauss(r, 13), 0.3 * Gauss(r, 21));
        return WhiteAt(a * Window(r, 31.8));
    });
    Save(pack, "glow.png", cv);
}

// Star, 48 x 48: a five-point star with rounded points, a little shading from
// the top-left and a soft glow around it.
void StarParticle(Pack& pack) {
    Canvas cv(48, 48);
    cairo_t* cr = cv.cr();
    const double c = 24, outer = 15.5, inner = 7.4;
    auto shape = [&](cairo_t* k) { Star(k, c, c + 1, outer, inner, 5, 0); };
    // A round glow behind it, ending inside the picture.
    PaintPixels(cv, [&](double x, double y) {
        const double r = std::hypot(x - c, y - c - 1);
        return WhiteAt(0.5 * Gauss(r, 10) * Window(r, 23));
    });
    shape(cr);
    FillLit(cr, c, c, outer, pal::White, WithAlpha(pal::White, 1), Hex(0xDDDDDD));
    // A stroke in the fill's own tone rounds the points.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.4);
    SetColour(cr, Hex(0xEEEEEE));
    cairo_stroke(cr);
    // Gloss up and left of the middle.
    cairo_save(cr);
    cairo_translate(cr, c - 3.5, c - 3);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 4.2, 2.3);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    SetColour(cr, pal::White);
    cairo_fill(cr);
    Save(pack, "star.png", cv);
}

// ---- smoke and puffs ----

// A soft cloud of `blobs` round blobs about the centre, with noise in its
// density: grey-white, lighter toward the top-left.
void Smoke(Pack& pack, const std::string& file, std::uint32_t seed, double stretch) {
    Canvas cv(64, 64);
    struct Blob {
        double x, y, r;
    };
    std::vector<Blob> blobs;
    Rng rng(seed, 0x5A0C);
    for (int i = 0; i < 7; ++i) {
        const double ang = rng.Range(0, 2 * kPi), dist = i == 0 ? 0 : rng.Range(5, 12);
        blobs.push_back({32 + std::cos(ang) * dist * stretch, 32 + std::sin(ang) * dist, rng.Range(7, 11)});
    }
    PaintPixels(cv, [&](double x, double y) {
        double density = 0;
        for (const Blob& b : blobs)
            density += Gauss(std::hypot(x - b.x, y - b.y), b.r);
        const double n = Cloudy(x, y, 9, seed);
        density *= 0.6 + 0.7 * n;
        const double r = std::hypot(x - 32, y - 32);
        const double a = 0.62 * (1 - std::exp(-density * 1.3)) * Window(r, 31.5);
        // Lit from the top-left, a little uneven.
        const double lit = Clamp01(0.5 - ((x - 32) + (y - 32)) / 60);
        return WhiteAt(a, 0.8 + 0.14 * lit + 0.06 * n);
    });
    Save(pack, file, cv);
}

// A puff: a rounder, denser little cloud of overlapping bumps with a soft edge,
// lit from the top-left. size is the picture's side.
void Puff(Pack& pack, const std::string& file, int size, std::uint32_t seed) {
    Canvas cv(size, size);
    const double c = size / 2.0, s = size / 48.0;
    struct Bump {
        double x, y, r;
    };
    // The body and the bumps around its rim.
    std::vector<Bump> bumps = {{c, c + 1 * s, 12 * s}};
    Rng rng(seed, 0x9F0F);
    const int count = size >= 40 ? 6 : 5;
    for (int i = 0; i < count; ++i) {
        const double ang = (i + rng.Range(-0.2, 0.2)) * 2 * kPi / count - kPi / 2;
        const double dist = rng.Range(9, 11) * s;
        bumps.push_back({c + std::cos(ang) * dist, c + 1 * s + std::sin(ang) * dist * 0.85, rng.Range(6.5, 8.5) * s});
    }
    PaintPixels(cv, [&](double x, double y) {
        // Inside the union of the bumps, measured in pixels from the nearest rim.
        double inside = -1e9, rim = 0;
        for (const Bump& b : bumps) {
            const double d = b.r - std::hypot(x - b.x, y - b.y);
            if (d > inside) {
                inside = d;
                // How far toward its own lower-right rim the point sits in this bump.
                rim = Clamp01(((x - b.x) + (y - b.y)) / (1.6 * b.r) + 0.15);
            }
        }
        const double body = Smoothstep(-1.6 * s, 1.4 * s, inside);
        const double halo = 0.3 * Smoothstep(-5 * s, 0, inside);
        const double r = std::hypot(x - c, y - c);
        const double a = Screen(0.88 * body, halo) * Window(r, c - 0.2);
        const double lit = Clamp01(0.55 - ((x - c) + (y - c)) / (3.2 * c));
        return WhiteAt(a, 0.82 + 0.18 * lit - 0.06 * rim);
    });
    Save(pack, file, cv);
}

// ---- fire ----

// One tongue of flame: a round base at (bx, by) with radius `base`, rising to a
// tip `height` above it that sways sideways by `sway`. Returns how far inside
// the tongue a point lies, in pixels (negative outside).
double Tongue(double x, double y, double bx, double by, double base, double height, double sway) {
    const double t = Clamp01((by - y) / height);
    // The axis bends to the side toward the tip; the sides narrow to a point.
    const double axis = bx + sway * std::sin(t * kPi * 0.5) * t;
    const double half = base * std::pow(1 - t, 0.9) * (1 + 0.25 * std::sin(t * kPi));
    double inside = half - std::abs(x - axis);
    if (y > by)  // below the base line, the round bottom
        inside = base - std::hypot(x - bx, y - by);
    if (y < by - height)
        inside = -std::hypot(x - (bx + sway), y - (by - height));
    return inside;
}

// Fire: a soft outer flame and a hotter, smaller core, their edges a little
// uneven; the second variant has a taller lick leaning the other way beside a
// short one.
void Fire(Pack& pack, const std::string& file, bool twin) {
    Canvas cv(48, 48);
    PaintPixels(cv, [twin](double x, double y) {
        const double flicker = 3.2 * (ValueNoise(x / 4.5, y / 6, twin ? 23 : 17) - 0.5);
        double outer, core;
        if (!twin) {
            outer = Tongue(x, y, 24, 32, 11.5, 26, 3);
            core = Tongue(x, y, 24, 33, 6, 15, 1.5);
        } else {
            outer = std::max(Tongue(x, y, 22.5, 32, 10.5, 27, -3.5), Tongue(x, y, 27, 31, 8, 18, 4.5));
            core = std::max(Tongue(x, y, 23, 33, 5.5, 15, -2), Tongue(x, y, 27, 33, 3.5, 9, 2));
        }
        outer += flicker;
        const double a = Screen(0.6 * Smoothstep(-3.5, 3, outer), Smoothstep(-2.5, 3.5, core + 0.4 * flicker));
        const double r = std::hypot(x - 24, y - 24);
        return WhiteAt(a * Window(r, 23.8));
    });
    Save(pack, file, cv);
}

// Flame, 32 x 48: a single slender candle-like flame with a bright core.
void Flame(Pack& pack) {
    Canvas cv(32, 48);
    PaintPixels(cv, [](double x, double y) {
        const double outer = Tongue(x, y, 16, 35, 8, 29, 1.5);
        const double core = Tongue(x, y, 16, 36, 4.2, 17, 0.8);
        const double a = Screen(0.65 * Smoothstep(-2.5, 2, outer), Smoothstep(-1.8, 2.4, core));
        // An upright oval window keeps the soft edge inside the narrow picture.
        const double r = std::hypot((x - 16) * 1.5, y - 24);
        return WhiteAt(a * Window(r, 23.8));
    });
    Save(pack, "flame.png", cv);
}

// ---- streaks and drops ----

// Ring spark, 64 x 16: a short level streak, brightest in the middle and
// thinning to nothing at both ends, to be stretched along a ray.
void RingSpark(Pack& pack) {
    Canvas cv(64, 16);
    PaintPixels(cv, [](double x, double y) {
        const double dx = x - 32, dy = y - 8;
        const double along = Clamp01(1 - (dx / 31.5) * (dx / 31.5));
        double a = std::pow(along, 1.4) * Gauss(dy, 1.25 * (0.5 + 0.5 * along));
        a = Screen(a, 0.45 * std::pow(along, 2.2) * Gauss(dy, 3.2));
        return WhiteAt(a * Window(std::abs(dy), 7.8));
    });
    Save(pack, "ringspark.png", cv);
}

// Drop, 24 x 32: a water drop, see-through in its body with a firmer rim, a
// white gloss up and left and a faint reflected light low on the right.
void WaterDrop(Pack& pack) {
    Canvas cv(24, 32);
    cairo_t* cr = cv.cr();
    const double cx = 12, cy = 17, s = 12;
    auto shape = [&](cairo_t* k) { Drop(k, cx, cy, s); };
    shape(cr);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 3, cy + 1, 1, cx, cy + 3, s * 0.95);
    cairo_pattern_add_color_stop_rgba(body, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(body, 0.7, 0.9, 0.9, 0.9, 0.75);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.84, 0.84, 0.84, 0.95);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, WithAlpha(Hex(0xE6E6E6), 0.95));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Gloss: a slanted oval up and left.
    cairo_save(cr);
    cairo_translate(cr, cx - 3.6, cy + 0.5);
    cairo_rotate(cr, 0.35);
    cairo_scale(cr, 1.8, 3.6);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    SetColour(cr, pal::White);
    cairo_fill(cr);
    // Reflected light along the lower right.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 3.6, s * 0.55, 0.15, 1.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, WithAlpha(pal::White, 0.85));
    cairo_stroke(cr);
    Save(pack, "drop.png", cv);
}

void WriteList(Pack& pack, const std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(pack.OutDir()) / kFolder / "ParticlesList.txt";
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (const std::string& f : files)
        out << kFolder << f << "\n";
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void MakeParticles(Pack& pack) {
    Glint(pack);
    Twinkle(pack);
    Spark(pack);
    Dot(pack);
    Light(pack);
    GlowParticle(pack);
    StarParticle(pack);
    Smoke(pack, "smoke.png", 3, 1.0);
    Smoke(pack, "smoke2.png", 11, 1.25);
    Puff(pack, "puff.png", 48, 5);
    Puff(pack, "puff2.png", 32, 9);
    Fire(pack, "fire1.png", false);
    Fire(pack, "fire2.png", true);
    Flame(pack);
    RingSpark(pack);
    WaterDrop(pack);
    // Line n of the list is particle n. The game asks for 3 (a small bright
    // point), 5 (a soft round light), 7 (the ray streak), 9 and 10 (fire),
    // 12 (a large glow) and 13 (a star); the others are there for effects that
    // choose their own.
    WriteList(pack, {
                        "glint.png",      // 0
                        "dot.png",        // 1
                        "smoke.png",      // 2
                        "spark.png",      // 3: small bright point
                        "puff.png",       // 4
                        "light.png",      // 5: soft round light
                        "flame.png",      // 6
                        "ringspark.png",  // 7: ray streak
                        "drop.png",       // 8
                        "fire1.png",      // 9: fire
                        "fire2.png",      // 10: fire
                        "smoke2.png",     // 11
                        "glow.png",       // 12: large glow
                        "star.png",       // 13: star
                        "glint2.png",     // 14
                        "puff2.png",      // 15
                    });
}

}  // namespace gp
