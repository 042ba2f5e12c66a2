// Particles: small pictures that live for a fixed number of milliseconds and,
// during that life, move along a line, a Bezier route or an ellipse while
// their alpha, scale, rotation and colour run from a start value to an end
// value. Every sparkle, glow, drop, flame and blast of the game is made of them.
//
// Ownership: a TParticlePackage (CreateParticlePackage, shared by reference
// and released with its last reference) owns every particle it will ever
// hold: two pools of Max_Particles slots, one for alpha blending (3) and one
// for additive "light" blending (4), and a smaller pool of standalone
// particles that wait to follow others. All of them are allocated when the
// package is made: emitting, drawing, dying and follow-ups reuse slots and
// never allocate. A particle points back at its package without owning it.
// A full pool drops a new particle quietly; a live particle is never
// overwritten.
//
// Time: the application clock (fx::AppClock), never the frame factor, so a
// particle keeps its real duration whatever the frame rate and however often
// its package is drawn. Drawing a package is what advances it; nothing
// changes between draws. Single-threaded.
//
// Pictures: the particle image list (LoadParticleImages), indexed by a
// particle's n. fx lies below the GUI, so atlas pieces ("atlas|piece") come
// into the list through a resolver the caller hands in; plain paths load
// through the platform by default.
//
// Tested in tests/fx/test_particles.cpp with a virtual clock and a headless
// display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/core/system.h"
#include "app/platform/image.h"
#include "fx/records.h"

class TParticlePackage;

// ---- Pictures ----

// A picture of the particle image list, or an explicit picture of one
// particle: a part of frame 0 of a platform image (the whole picture, or a
// piece of an atlas) and the handle it is drawn by.
struct TParticleImage {
    platform::ImagePtr image;         // for an atlas piece: the whole atlas picture
    float x = 0, y = 0, w = 0, h = 0; // the part drawn, pixels of frame 0
    float hx = 0, hy = 0;             // handle within that part

    bool Empty() const { return !image || w <= 0 || h <= 0; }
    // Handle at (px, py) with the current drawing state; an empty entry draws nothing.
    void Draw(float px, float py) const;
};
using PParticleImage = std::shared_ptr<const TParticleImage>;

// A whole picture with its handle at the centre; none gives an empty entry.
TParticleImage WholeParticleImage(platform::ImagePtr image);

// Turns one picture line of the list (the game folder already in front, trimmed)
// into a picture; an empty result marks it missing. The level screen installs
// one that reads atlas pieces through the GUI's image handles.
using TParticleImageResolver = std::function<TParticleImage(const std::string& picture)>;

// Reads the list at path: line k (counted from 1) is entry k - 1, a picture
// relative to the game folder (a path, or an atlas path and piece joined by
// "|"). Lines go to the resolver when one is given; otherwise plain paths load
// through the platform with the default flags and lines with "|" count as
// missing. A line whose picture is missing or empty keeps its place as an
// empty entry (so later indices stay right) and is logged as "path:line: ...".
// The result replaces the list. Returns the number of missing pictures, or -1
// when the list itself cannot be read (the list is then emptied).
int LoadParticleImages(const std::string& path, const TParticleImageResolver& resolver = {});
// The list at path, read once for the program: nothing happens when a list is
// already loaded. Also makes the default package, so the first effect does not.
// The level and map screens both call it; whichever is set up first reads it.
void EnsureParticleImages(const std::string& path);
// Replaces the list directly (tools, tests).
void SetParticleImages(std::vector<TParticleImage> images);
const std::vector<TParticleImage>& ParticleImages();

// ---- Particles ----

// Route forms (isUsingBothPoints).
constexpr int kRouteCubic = 1;  // through (mx1, my1) and (mx2, my2)
constexpr int kRouteLine = -1;  // control points ignored
constexpr int kRouteQuad = 0;   // any other value: through (mx1, my1)

// Entries of the pack's particle image list ("gfx/effects/particles/
// ParticlesList.txt"), by what they show.
namespace particle_image {
constexpr int kGlint = 0;     // four-pointed golden glint
constexpr int kDot = 1;
constexpr int kSmoke = 2;     // large soft grey smoke, also clouds
constexpr int kSpark = 3;     // small white sparkle or water drop
constexpr int kPuff = 4;
constexpr int kLight = 5;     // white light
constexpr int kFlame = 6;
constexpr int kRingSpark = 7;
constexpr int kDrop = 8;
constexpr int kFire1 = 9;
constexpr int kFire2 = 10;
constexpr int kSmoke2 = 11;   // smaller curled smoke puff
constexpr int kGlow = 12;
constexpr int kStar = 13;
constexpr int kGlint2 = 14;
constexpr int kPuff2 = 15;
} // namespace particle_image

// Positioning types.
constexpr int kPositionRoute = 0;
constexpr int kPositionEllipse = 1;

// One slot of a pool. Values named 1 are those at birth, 2 those at death; the
// current value runs between them by per (0 to 1 over the life) or, when its
// switch is set, by sin(90 * per). Angles are degrees, colours 0-255, alpha
// 0-1, positions virtual units relative to the package's (Ax, Ay).
struct TParticle {
    int myPackageIndex = 0; // slot index in its pool
    // Application-clock ms of birth and death, and the life in ms. A standalone
    // particle that has not started yet holds its delay in startTime.
    int64_t startTime = 0;
    int lifeTime = 0;
    int64_t endTime = 0;
    float a1 = 0, a2 = 0;
    float sx1 = 0, sx2 = 0, sy1 = 0, sy2 = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;     // route start and end
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0; // route control points
    float rot1 = 0, rot2 = 0;
    float r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
    float w1 = 0, w2 = 0, h1 = 0, h2 = 0;                         // ellipse radii
    float posRotX1 = 0, posRotX2 = 0, posRotY1 = 0, posRotY2 = 0; // ellipse angles
    float posRotX = 0, posRotY = 0, width = 0, height = 0;        // current angles and radii
    float ox = 0, oy = 0;                                         // ellipse centre
    float alpha = 0, rotation = 0;
    int r = 0, g = 0, b = 0;
    float sx = 0, sy = 0;
    platform::ImagePtr image; // explicit picture (drawn whole, handle at its centre)
    PParticleImage img;       // explicit picture entry, used when image is none
    int n = 0;                // entry of the particle image list, used when neither is given
    float x = 0, y = 0;       // current position
    int blend = 3;            // 3 alpha, 4 light; chooses the pool
    int visible = 0;          // 1 once the start time has come
    TParticle* subPart = nullptr;          // follow-up: a standalone particle of the same package
    TParticlePackage* package = nullptr;   // owning package (not owned)
    float per = 0;
    int PositioningType = kPositionRoute;
    int isUsingBothPoints = kRouteQuad;
    int isAlphaSin = 0, isScaleXSin = 0, isScaleYSin = 0, isRotationSin = 0, isRouteSin = 0, isColorSin = 0;
    int isRouteRotationSin = 0; // kept for the data; no quantity follows it
    int isDistWidthSin = 0, isDistHeightSin = 0, isRouteRotRotationXSin = 0, isRouteRotRotationYSin = 0;
    int isOnUse = 0;
    // Alpha rises from a1 to a2 over the first quarter of the life, holds a2
    // to the last quarter and falls back to a1 (a glow).
    int isAlphaBack = 0;
    // Standalone slots only: made (not yet given to a parent), held by a
    // parent, or due (the parent died; placed at the next draw).
    int followState = 0;

    // ---- UPDATING ----
    // Reads the clock and sets visible, per and every current value. Returns
    // true when per has reached 1: the particle is then drawn one last time
    // at its end values and dies (draw does both).
    bool update();

    // ---- DRAWING ----
    // Updates, then draws at (ax + x, ay + y) with alpha * packageAlpha (the
    // drawing state is left as the particle set it). Returns 1 when the
    // particle was visible (even if its picture is missing), else 0. printMe
    // is accepted and has no effect.
    int draw(float packageAlpha, float ax, float ay, int printMe);

    // ---- LIFE ----
    // Death: the slot becomes free and the follow-up, if any, becomes due: it
    // starts its stored delay after this particle's end (or now, if killed
    // early) and takes the first free slot of its package's pool for its own
    // blend at the package's next draw.
    void destroy();
    // Every value to 0 and not in use; the slot keeps its index and package.
    // The pools use it on free slots; Free is the way to drop a live particle.
    void Clear();
    // In use with per 0.
    void Reset();
    // startTime and endTime move by f * lifeTime, truncated to whole ms.
    void MoveInTime(float f);
    // The slot becomes free at once, its follow-ups dropped with it.
    void Free();

    // ---- SETTING ----
    void SetAlphaSin() { isAlphaSin = 1; }
    void SetScaleXSin() { isScaleXSin = 1; }
    void SetScaleYSin() { isScaleYSin = 1; }
    void SetScaleSin() { isScaleXSin = isScaleYSin = 1; }
    void SetAlphaAndScaleSin() { isAlphaSin = isScaleXSin = isScaleYSin = 1; }
    void SetAlphaScaleAndRotationSin() { isAlphaSin = isScaleXSin = isScaleYSin = isRotationSin = 1; }
    void SetRotationSin() { isRotationSin = 1; }
    void SetRouteSin() { isRouteSin = 1; }
    void SetColorSin() { isColorSin = 1; }
    void SetRouteRotationSin() { isRouteRotationSin = 1; }
    void SetDistWidthSin() { isDistWidthSin = 1; }
    void SetDistHeightSin() { isDistHeightSin = 1; }
    void SetRouteRotRotationXSin() { isRouteRotRotationXSin = 1; }
    void SetRouteRotRotationYSin() { isRouteRotRotationYSin = 1; }
};

// A fixed array of slots, allocated once.
class TParticlePool {
public:
    explicit TParticlePool(int size, TParticlePackage* owner);
    TParticlePool(const TParticlePool&) = delete;
    TParticlePool& operator=(const TParticlePool&) = delete;

    int size() const { return static_cast<int>(slots_.size()); }
    TParticle& operator[](int k) { return slots_[static_cast<size_t>(k)]; }
    const TParticle& operator[](int k) const { return slots_[static_cast<size_t>(k)]; }
    TParticle* begin() { return slots_.data(); }
    TParticle* end() { return slots_.data() + slots_.size(); }
    const TParticle* begin() const { return slots_.data(); }
    const TParticle* end() const { return slots_.data() + slots_.size(); }
    bool Holds(const TParticle* p) const { return p >= begin() && p < end(); }

    // The first free slot (lowest index), cleared and put in use; none when full.
    TParticle* Take();
    // The slot p becomes free (its values cleared).
    void Release(TParticle& p);
    void ReleaseAll();
    int InUse() const; // slots in use (a scan; for tests and tools)

    int i = 0; // scan position: no slot below it is free

private:
    std::vector<TParticle> slots_;
};

class TParticlePackage {
public:
    // Pools of size slots each (at least 1); the standalone pool holds a
    // quarter as many (at least 16).
    explicit TParticlePackage(int size);
    TParticlePackage(const TParticlePackage&) = delete;
    TParticlePackage& operator=(const TParticlePackage&) = delete;

    TParticlePool lightBlend_particles; // blend 4
    TParticlePool alphaBlend_particles; // blend 3 (and any other code)
    int Max_Particles;
    int Counter = 0;         // particles drawn (visible) in the last draw
    float PackageAlpha = 1;  // alpha factor for all its particles
    float Ax = 0, Ay = 0;    // offset added to every particle's position
    int PrintMe = 0;         // passed to the particles' draw; no effect
    TParticlePool standalone_particles; // follow-ups, made and waiting

    // ---- DRAWING ----
    // Places the follow-ups that became due, drops standalone particles that
    // were never given to a parent, then draws (and advances) the alpha pool
    // and then the light pool in slot order, so light particles always lie
    // over alpha ones. The drawing state is restored afterwards. Returns Counter.
    int draw();

    // ---- SETTING ----
    // Every particle, waiting follow-ups included, becomes free.
    void Clear();
    // Every live particle's startTime and endTime move by f * its lifeTime.
    void MoveInTime(float f);

    // ---- FINDING ----
    TParticlePool& PoolFor(int blend) { return blend == 4 ? lightBlend_particles : alphaBlend_particles; }
    // The pool whose slot p is, or none.
    TParticlePool* PoolHolding(const TParticle* p);
};

using PParticlePackage = std::shared_ptr<TParticlePackage>;

// ---- Packages ----

// Two pools of size particles each. Known sizes: the default package 1500;
// the level screen's main, second and time-line packages 4000, 2000 and 150;
// the city map's 3000, 1000, 120 and 500.
PParticlePackage CreateParticlePackage(int size);
// The package used wherever none is given (1500 a pool), made on first use;
// start-up asks for it once so that the first effect does not allocate it.
TParticlePackage& DefaultParticlePackage();

// Draws and advances the package (none: the default package) and adds its
// Counter to the frame's figure. Owners call it once a frame where their
// particles belong. Returns the number drawn.
int DrawParticles(TParticlePackage* package = nullptr);
// Every particle of the package (none: the default package) becomes free.
void ClearParticles(TParticlePackage* package = nullptr);

// Particles drawn by all packages in the frame that ended with the last
// MarkParticleFrame (for benchmarks and the frame figures).
int ParticlesDrawnLastFrame();
// Closes the frame's count: the frame-time figures (--bench) call it once a
// frame, before the flip.
void MarkParticleFrame();

// ---- Emitting ----
// standalone 0: the first free slot of the package's pool for blend (4 light,
// else alpha); none when that pool is full. standalone 1: a particle outside
// both pools, to be handed at once as the follow of another emission (it is
// dropped at the package's next draw if no parent takes it); its delay is
// then counted from its parent's death. delay and life are ms (negative reads
// as 0); follow is a standalone particle of the same package, or none (one of
// another package is copied over when there is room). Positions and colours
// are whole numbers, as the callers give them.
TParticle* SpawnParticle(int standalone, int n, int x1, int y1, int x2, int y2, int mx1, int my1, int mx2, int my2,
                         int r1, int g1, int b1, int r2, int g2, int b2, float a1, float a2, float sx1, float sx2,
                         float sy1, float sy2, float rot1, float rot2, int blend, int delay, int life,
                         TParticlePackage* package = nullptr, int route = kRouteQuad, TParticle* follow = nullptr,
                         int alphaSin = 0, int scaleXSin = 0, int scaleYSin = 0, int rotationSin = 0,
                         int routeSin = 0, int colorSin = 0);

// As SpawnParticle, for a particle that circles: x = ox + width * cos(posRotX),
// y = oy + height * sin(posRotY). ignored1 and ignored2 are accepted and have
// no effect.
TParticle* SpawnRotParticle(int standalone, int n, int ox, int oy, float w1, float w2, float h1, float h2,
                            float posRotX1, float posRotX2, float posRotY1, float posRotY2, int r1, int g1, int b1,
                            int r2, int g2, int b2, float a1, float a2, float sx1, float sx2, float sy1, float sy2,
                            float rot1, float rot2, int blend, int delay, int life,
                            TParticlePackage* package = nullptr, TParticle* follow = nullptr, int alphaSin = 0,
                            int scaleXSin = 0, int scaleYSin = 0, int rotationSin = 0, int ignored1 = 0,
                            int colorSin = 0, int ignored2 = 0, int widthSin = 0, int heightSin = 0,
                            int angleXSin = 0, int angleYSin = 0);

// One colour at both ends, one scale on both axes, a quadratic route through
// (mx1, my1), no follow-up and no easing.
TParticle* SpawnSimpleParticle(int standalone, int n, int x1, int y1, int x2, int y2, int mx1, int my1,
                               const TRGB& colour, float a1, float a2, float s1, float s2, float rot1, float rot2,
                               int blend, int delay, int life, TParticlePackage* package = nullptr);

// The random numbers of every emitter, and of callers that scatter emitters
// (both bounds included in Int): a stream apart from the program's.
platform::Random& ParticleRandom();

// ---- Emitters ----
// Each draws its random values from a stream of the particles' own (both
// bounds included), so effects never shift the numbers that deal the boards,
// and emits at once. Image numbers are entries of the
// particle image list: 3 drop or spark, 5 white light, 7 ring spark, 9 and 10
// fire, 12 glow. Positions are virtual units (truncated to whole ones).

// A destroyed piece: a white light and a yellow glow hop to one side and end
// below (x, y). extraA to extraC are accepted and not used. The level passes
// its position +-24, spread 16, life 500, delay 0-200 and its main package.
void PieceBurst(float x, float y, float extraA, float extraB, float extraC, int spread, int life, int delay,
                TParticlePackage* package = nullptr);
// The bomb's explosion: 360 / step rays around (ox, oy), each stretched along
// its own direction. The bomb passes radius 1, delay 0, life 750, step 10,
// colour (255, 150, 50), size 2.
void BombRays(float ox, float oy, float radius, int delay, int life, float step, int r, int g, int b, float size,
              TParticlePackage* package = nullptr);

// Map building glows: a glow and a white copy rising 24 (yellow) or 32 (red)
// pixels over one second, starting within a second.
void BuildingGlowYellow(float x, float y, TParticlePackage* package = nullptr);
void BuildingGlowRed(float x, float y, TParticlePackage* package = nullptr);
// The level summary: a cyan glow and a white copy rising 256-512 pixels,
// starting 1-6 s from now, living 2.5-3.5 s.
void SummaryGlow(float x, float y, TParticlePackage* package = nullptr);
// A fountain: one drop on an arc from (x, y) to a random point of the ellipse
// radius x radius / 2 around it, topping out height above the start.
void FountainDrop(float x, float y, float radius, float height, int life, TParticlePackage* package = nullptr);
// A fountain drop on a quadratic arc from the spout at (x, y) that tops out
// height pixels above the spout and lands at (x + dx, y + dy), moving sideways
// at an even pace; it starts after delay ms and lives life ms.
void FountainDrop(float x, float y, float height, float dx, float dy, int delay, int life,
                  TParticlePackage* package);
// A water flow: the caller's picture on a straight line in one colour.
void LinearEmitter(int n, float x1, float y1, float x2, float y2, const TRGB& colour, float a1, float a2, float s1,
                   float s2, int blend, int delay, int life, TParticlePackage* package = nullptr);
// A waterfall: a drop leaves the lip (x .. x + width, y) and falls fall pixels
// on a curve bending outward.
void WaterfallDrop(float x, float y, float width, float fall, TParticlePackage* package = nullptr);
// The background waterfalls' drops: a drop leaves (x, y) sideways, bends down
// and lands fall pixels lower and drift pixels to the side (drift may be
// negative); it starts after delay ms and lives life ms. A is the fine spray
// of a narrow fall, B the larger, brighter drops of a wide one.
void WaterfallDropA(float x, float y, float fall, float drift, int delay, int life, TParticlePackage* package);
void WaterfallDropB(float x, float y, float fall, float drift, int delay, int life, TParticlePackage* package);
// A waterfall's foot: a drop thrown up and out of the pool around (x, y).
void WaterfallSpray(float x, float y, float width, TParticlePackage* package = nullptr);
// A sparkle that stands still at (x, y) and glows up and out.
void Spark(float x, float y, TParticlePackage* package = nullptr);
// The same sparkle with its delay and life given (map sparks, sparkling water).
void Spark(float x, float y, int delay, int life, TParticlePackage* package);
// A flame rising about 40-70 pixels from (x, y), swaying to one side.
void FireParticle(float x, float y, TParticlePackage* package = nullptr);
// A flame of the given life (ms) and size (scale at its start) rising from
// (x, y): the map's fire points.
void FireParticle(float x, float y, int life, float size, TParticlePackage* package);
// A ring of count sparks flying out to radius around a blast at (x, y).
void BlastRing(float x, float y, float radius, int count, const TRGB& colour, int delay, int life,
               TParticlePackage* package = nullptr);
// One ember of a flying bomb's trail, drifting away from (x, y).
void FlyingBombTrail(float x, float y, TParticlePackage* package = nullptr);
// A tool held over a piece at (x, y): a white light, and for the hammer and
// the potion a coloured glow.
void HammerHover(float x, float y, TParticlePackage* package = nullptr);
void PotionHover(float x, float y, TParticlePackage* package = nullptr);
void BookHover(float x, float y, TParticlePackage* package = nullptr);
// Cross fire: count flames along the line from (x1, y1) to (x2, y2), lit in
// turn from the first end to the second.
void CrossFire(float x1, float y1, float x2, float y2, int count, TParticlePackage* package = nullptr);
