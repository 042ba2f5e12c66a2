// Particle pools, their drawing and the particle image list. The emitters,
// which only call the emitting operations here, are in particles_emitters.cpp.
#include "fx/particles.h"

#include "datafiles/numbers.h"

#include <algorithm>
#include <utility>

#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "datafiles/txtfile.h"
#include "fx/timing.h"
#include "fx/tracks.h"

namespace {

// followState of standalone slots.
constexpr int kFollowMade = 1; // made, no parent yet
constexpr int kFollowHeld = 2; // a parent's subPart (or further down its chain)
constexpr int kFollowDue = 3;  // its parent died; placed at the package's next draw

// A set sinSwitch bends the 0..1 progress through SinD(90 * per) instead of using it straight.
// Every eased value in update() goes through here with its own switch.
float Ease(int sinSwitch, float per) { return sinSwitch ? platform::SinD(90.0f * per) : per; }
// Straight blend: Mix(10, 20, 0.25) gives 12.5.
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Copies a particle's values into another slot, which keeps its identity.
void CopyInto(TParticle& dst, const TParticle& src)
{
    // The slot keeps its own index and owner, which Release and PoolHolding rely on. Everything
    // else, subPart included, comes from src.
    const int index = dst.myPackageIndex;
    TParticlePackage* owner = dst.package;
    dst = src;
    dst.myPackageIndex = index;
    dst.package = owner;
}

// Frees a standalone particle and everything that would have followed it.
void ReleaseChain(TParticle* p)
{
    while (p) {
        // next is read before the release because Release and Clear wipe subPart.
        TParticle* next = p->subPart;
        p->subPart = nullptr;
        // A slot that no pool of its package holds is only cleared.
        if (TParticlePool* pool = p->package ? p->package->PoolHolding(p) : nullptr)
            pool->Release(*p);
        else
            p->Clear();
        p = next;
    }
}

// A standalone particle handed over as a follow-up, made the parent's: one of
// the same package is marked held; one of another package is copied, link by
// link, into this package's standalone pool (the links there find no room
// for are dropped). Anything else is not a follow-up: none.
TParticle* AdoptFollow(TParticlePackage& pk, TParticle* follow)
{
    // Only an in-use standalone particle that is still in the made state and held by its package's
    // standalone pool can be adopted. A held or due particle, or a pool particle, gives null and
    // stays where it is.
    if (!follow || !follow->isOnUse || follow->followState != kFollowMade || !follow->package ||
        !follow->package->standalone_particles.Holds(follow))
        return nullptr;
    // Within the same package no copy is needed. Marking it held keeps the next package draw from
    // releasing it as unused.
    if (follow->package == &pk) {
        follow->followState = kFollowHeld;
        return follow;
    }
    TParticle* head = nullptr;
    TParticle* last = nullptr;
    for (TParticle* src = follow; src;) {
        TParticle* next = src->subPart;
        // Each link of the chain takes a new standalone slot in this package.
        TParticle* dst = pk.standalone_particles.Take();
        if (!dst) {
            // When there is no room, this link and every link after it are released in the other
            // package. The links copied so far stay attached.
            ReleaseChain(src);
            break;
        }
        CopyInto(*dst, *src);
        // The copy's subPart still points into the other package, so it is cut here and the links
        // are rebuilt from the copies.
        dst->subPart = nullptr;
        dst->followState = kFollowHeld;
        (last ? last->subPart : head) = dst;
        last = dst;
        // The link is cut before its release so that the rest of the source chain survives for the
        // next round.
        src->subPart = nullptr;
        src->package->standalone_particles.Release(*src);
        src = next;
    }
    return head;
}

// The values every emission stores: a slot taken (pool or standalone),
// cleared and put in use, then filled.
TParticle* Begin(int standalone, int n, int r1, int g1, int b1, int r2, int g2, int b2, float a1, float a2, float sx1,
                 float sx2, float sy1, float sy2, float rot1, float rot2, int blend, int delay, int life,
                 TParticlePackage* package, TParticle* follow)
{
    // A null package means the default package.
    TParticlePackage& pk = package ? *package : DefaultParticlePackage();
    // Every blend other than additive is drawn in the alpha pool.
    const int poolBlend = blend == platform::kBlendAdditive ? platform::kBlendAdditive : platform::kBlendAlpha;
    // A standalone particle goes to the standalone pool whatever its blend. Its stored blend later
    // picks its pool, when it becomes due.
    TParticle* p = standalone ? pk.standalone_particles.Take() : pk.PoolFor(poolBlend).Take();
    if (!p)
        return nullptr; // a full pool drops the particle; an unused follow goes at the next draw
    // Negative delays and lives count as 0.
    delay = std::max(0, delay);
    life = std::max(0, life);
    p->n = n;
    p->r1 = float(r1), p->g1 = float(g1), p->b1 = float(b1);
    p->r2 = float(r2), p->g2 = float(g2), p->b2 = float(b2);
    p->a1 = a1, p->a2 = a2;
    p->sx1 = sx1, p->sx2 = sx2, p->sy1 = sy1, p->sy2 = sy2;
    // Scale starts at its first values, so a particle drawn before any update shows them.
    p->sx = sx1, p->sy = sy1;
    p->rot1 = rot1, p->rot2 = rot2;
    p->blend = poolBlend;
    p->lifeTime = life;
    // Standalone example: a delay of 100 and a life of 500 store 100 and 600 here. When a parent
    // ending at 2000 dies, destroy() adds 2000, giving 2100 and 2600.
    if (standalone) {
        p->startTime = delay; // counted from the parent's death
        p->endTime = int64_t(delay) + life;
        p->followState = kFollowMade;
    } else {
        // Pool particles get absolute clock times straight away.
        p->startTime = fx::AppClock() + delay;
        p->endTime = p->startTime + life;
    }
    // The follow-up chain hangs from this particle. One from another package is copied in, and its
    // old slots are given back.
    p->subPart = AdoptFollow(pk, follow);
    return p;
}

// These are the totals of particles drawn by all packages in this frame and in the last one.
// MarkParticleFrame moves the first into the second.
int g_drawnThisFrame = 0;
int g_drawnLastFrame = 0;

} // namespace

// ---- Pictures ----

void TParticleImage::Draw(float px, float py) const
{
    if (Empty())
        return;
    // Draws the w by h piece of the image at (x, y), anchored at (hx, hy).
    platform::DrawImageRect(image, px, py, w, h, x, y, w, h, hx, hy, 0);
}

TParticleImage WholeParticleImage(platform::ImagePtr image)
{
    TParticleImage e;
    // A null image gives an empty entry.
    if (!image)
        return e;
    e.w = float(image->Width());
    e.h = float(image->Height());
    // The anchor is the centre: a 32 by 16 image gets (16, 8).
    e.hx = e.w / 2;
    e.hy = e.h / 2;
    e.image = std::move(image);
    return e;
}

namespace {

std::vector<TParticleImage>& ImageList()
{
    // The list is shared by loading, SetParticleImages, ParticleImages and TParticle::draw, which
    // picks entry n from it.
    static std::vector<TParticleImage> list;
    return list;
}

} // namespace

int LoadParticleImages(const std::string& path, const TParticleImageResolver& resolver)
{
    const auto text = platform::TryReadTextFile(path);
    // An unreadable list leaves no pictures and returns -1 instead of a count of missing entries.
    if (!text) {
        platform::Log("Particle picture list not found: " + path);
        ImageList().clear();
        return -1;
    }
    const std::vector<std::string> lines = SplitTxtLines(*text);
    std::vector<TParticleImage> list;
    list.reserve(lines.size());
    int missing = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string where = path + ":" + std::to_string(k + 1) + ": ";
        const std::string line = datafiles::Trim(lines[k]);
        TParticleImage entry;
        if (line.empty()) {
            platform::Log(where + "no picture named; entry " + std::to_string(k) + " stays empty");
        } else {
            // The picture path is the game folder joined with the line's text.
            const std::string picture = datafiles::Trim(GamePaths::GameFolder() + line);
            // A resolver, when given, takes every line. Without one only whole images load, and a
            // name containing '|' is treated as an atlas piece and stays empty.
            if (resolver)
                entry = resolver(picture);
            else if (picture.find('|') == std::string::npos)
                entry = WholeParticleImage(platform::LoadImage(picture, platform::kImageDefaultFlags));
            else
                platform::Log(where + "atlas piece without an atlas reader: " + picture);
            if (entry.Empty())
                platform::Log(where + "particle picture not found: " + picture + "; entry " + std::to_string(k) +
                              " stays empty");
        }
        if (entry.Empty()) {
            // Whatever the resolver returned, an empty entry is stored as a default one.
            entry = TParticleImage{};
            ++missing;
        }
        list.push_back(std::move(entry));
    }
    ImageList() = std::move(list);
    // Returns the number of empty entries; 0 means every line loaded.
    return missing;
}

void EnsureParticleImages(const std::string& path)
{
    // Creates the default package, if it does not exist yet, before any loading.
    DefaultParticlePackage();
    // Loads only while the list is empty. A list that was set or loaded is kept, and a failed load
    // is tried again on the next call.
    if (ImageList().empty())
        LoadParticleImages(path);
}

void SetParticleImages(std::vector<TParticleImage> images) { ImageList() = std::move(images); }

const std::vector<TParticleImage>& ParticleImages() { return ImageList(); }

// ---- TParticle ----

// ---- UPDATING ----

bool TParticle::update()
{
    const int64_t now = fx::AppClock();
    // Before its start the particle is hidden and reports that it has not finished.
    if (now < startTime) {
        visible = 0;
        return false;
    }
    visible = 1;
    // A life of 0 (or an end already passed) shows the end values.
    if (lifeTime <= 0 || now >= endTime)
        per = 1;
    else
        per = std::clamp(float(now - startTime) / float(lifeTime), 0.0f, 1.0f);

    const float ta = Ease(isAlphaSin, per);
    // Alpha moves from a1 to a2 over the first quarter of ta, holds at a2 until 0.75, then returns
    // toward a1. At ta = 0.875 it is halfway between the two.
    if (isAlphaBack) {
        if (ta < 0.25f)
            alpha = Mix(a1, a2, ta / 0.25f);
        else if (ta < 0.75f)
            alpha = a2;
        else
            alpha = Mix(a1, a2, 1 - (ta - 0.75f) / 0.25f);
    } else {
        alpha = Mix(a1, a2, ta);
    }
    sx = Mix(sx1, sx2, Ease(isScaleXSin, per));
    sy = Mix(sy1, sy2, Ease(isScaleYSin, per));
    rotation = Mix(rot1, rot2, Ease(isRotationSin, per));
    const float tc = Ease(isColorSin, per);
    // Colour channels are truncated to ints.
    r = static_cast<int>(Mix(r1, r2, tc));
    g = static_cast<int>(Mix(g1, g2, tc));
    b = static_cast<int>(Mix(b1, b2, tc));

    if (PositioningType == kPositionEllipse) {
        width = Mix(w1, w2, Ease(isDistWidthSin, per));
        height = Mix(h1, h2, Ease(isDistHeightSin, per));
        posRotX = Mix(posRotX1, posRotX2, Ease(isRouteRotRotationXSin, per));
        posRotY = Mix(posRotY1, posRotY2, Ease(isRouteRotRotationYSin, per));
        // x and y use separate radii and angles. With equal angles the point follows an ellipse of
        // half-axes width and height around (ox, oy).
        x = ox + width * platform::CosD(posRotX);
        y = oy + height * platform::SinD(posRotY);
    } else {
        const float t = Ease(isRouteSin, per);
        // isUsingBothPoints picks the route: a straight line, a cubic curve using both middle
        // points, or otherwise a quadratic curve using the first middle point.
        if (isUsingBothPoints == kRouteLine) {
            x = Mix(x1, x2, t);
            y = Mix(y1, y2, t);
        } else if (isUsingBothPoints == kRouteCubic) {
            x = CubicBezier(x1, x2, mx1, mx2, t);
            y = CubicBezier(y1, y2, my1, my2, t);
        } else {
            x = QuadBezier(x1, x2, mx1, t);
            y = QuadBezier(y1, y2, my1, t);
        }
    }
    // Returns true on the frame that reaches the end values, which draw() then destroys.
    return per >= 1;
}

// ---- DRAWING ----

int TParticle::draw(float packageAlpha, float ax, float ay, int /*printMe*/)
{
    // Free slots draw nothing and count 0.
    if (!isOnUse)
        return 0;
    const bool last = update();
    if (!visible)
        return 0;
    // Sets the renderer's shared state for this one picture; TParticlePackage::draw saves and
    // restores that state around all its particles.
    platform::SetScale(sx, sy);
    // The package's alpha multiplies the particle's alpha.
    platform::SetAlpha(alpha * packageAlpha);
    platform::SetRotation(rotation);
    platform::SetBlend(blend);
    platform::SetColor(r, g, b);
    const float px = ax + x, py = ay + y;
    // Picture choice: the particle's own image drawn whole around its centre, else img, else entry
    // n of the image list. An n out of range draws nothing but the particle still counts.
    if (image) {
        const float w = float(image->Width()), h = float(image->Height());
        platform::DrawImageRect(image, px, py, w, h, 0, 0, w, h, w / 2, h / 2, 0);
    } else if (img) {
        img->Draw(px, py);
    } else {
        const auto& list = ImageList();
        if (n >= 0 && static_cast<size_t>(n) < list.size())
            list[static_cast<size_t>(n)].Draw(px, py);
    }
    // The particle is destroyed only after drawing, so its end values are shown once.
    if (last)
        destroy();
    return 1;
}

// ---- LIFE ----

void TParticle::destroy()
{
    if (!isOnUse)
        return;
    TParticlePool* pool = package ? package->PoolHolding(this) : nullptr;
    // A standalone particle, or one that no pool holds, is freed together with its chain instead
    // of passing the chain on.
    if (!pool || pool == &package->standalone_particles) {
        Free(); // a standalone particle only dies through its parent
        return;
    }
    // The follow-up keeps its own subPart chain; only the link from this particle is cut.
    if (TParticle* follow = subPart) {
        subPart = nullptr;
        // Counted from this particle's end, so a package drawn late keeps
        // the follow-up's real timing; from now when killed before its end.
        follow->startTime += std::min(fx::AppClock(), endTime);
        follow->endTime = follow->startTime + follow->lifeTime;
        // Example: a follow-up stored with startTime 100 under a parent ending at 5000 starts at
        // 5100 if the parent dies at 5300, or at 4300 if it is killed at 4200. Due follow-ups move
        // to a blend pool at the package's next draw.
        follow->followState = kFollowDue;
    }
    pool->Release(*this);
}

void TParticle::Clear()
{
    // Only the slot's index and owner are kept. Every other field, isOnUse and subPart included,
    // goes back to its default.
    const int index = myPackageIndex;
    TParticlePackage* owner = package;
    *this = TParticle{};
    myPackageIndex = index;
    package = owner;
}

void TParticle::Reset()
{
    // Marks the slot used and restarts its progress. Take calls this right after Clear.
    isOnUse = 1;
    per = 0;
}

void TParticle::MoveInTime(float f)
{
    // Shifts both times by a fraction of the life: f = 0.5 with a life of 400 moves them 200
    // later, and a negative f moves them earlier.
    const auto shift = static_cast<int64_t>(f * float(lifeTime));
    startTime += shift;
    endTime += shift;
}

void TParticle::Free()
{
    // The chain is released first, so follow-ups never outlive a particle that will not pass them
    // on.
    ReleaseChain(subPart);
    subPart = nullptr;
    if (TParticlePool* pool = package ? package->PoolHolding(this) : nullptr)
        pool->Release(*this);
    else
        Clear();
}

// ---- TParticlePool ----

TParticlePool::TParticlePool(int size, TParticlePackage* owner) : slots_(static_cast<size_t>(std::max(1, size)))
{
    // A size below 1 gives one slot. Each slot records its index, which Release uses to move the
    // cursor, and its owning package.
    for (int k = 0; k < this->size(); ++k) {
        slots_[static_cast<size_t>(k)].myPackageIndex = k;
        slots_[static_cast<size_t>(k)].package = owner;
    }
}

TParticle* TParticlePool::Take()
{
    // i is a cursor below which every slot is in use, so the search starts there.
    const int count = size();
    for (; i < count; ++i) {
        TParticle& p = slots_[static_cast<size_t>(i)];
        if (!p.isOnUse) {
            ++i; // nothing below the next slot is free now
            // The slot is cleared and reset before it is handed out, so no value from its last
            // particle survives.
            p.Clear();
            p.Reset();
            return &p;
        }
    }
    // Nothing is free from the cursor onward, so the caller drops its particle.
    return nullptr;
}

void TParticlePool::Release(TParticle& p)
{
    p.Clear();
    // A freed slot below the cursor moves the cursor back to it. Example: with i = 7, releasing
    // slot 3 sets i to 3.
    i = std::min(i, p.myPackageIndex);
}

void TParticlePool::ReleaseAll()
{
    for (TParticle& p : slots_)
        p.Clear();
    // Everything is free, so the search starts from the beginning.
    i = 0;
}

int TParticlePool::InUse() const
{
    int k = 0;
    for (const TParticle& p : slots_)
        k += p.isOnUse ? 1 : 0;
    return k;
}

// ---- TParticlePackage ----

TParticlePackage::TParticlePackage(int size)
    : lightBlend_particles(size, this), alphaBlend_particles(size, this), Max_Particles(std::max(1, size)),
      standalone_particles(std::max(16, Max_Particles / 4), this)
{
}

TParticlePool* TParticlePackage::PoolHolding(const TParticle* p)
{
    // The pool is found by address through Holds; a pointer into no pool gives null.
    if (alphaBlend_particles.Holds(p))
        return &alphaBlend_particles;
    if (lightBlend_particles.Holds(p))
        return &lightBlend_particles;
    if (standalone_particles.Holds(p))
        return &standalone_particles;
    return nullptr;
}

// ---- DRAWING ----

int TParticlePackage::draw()
{
    // Follow-ups whose parents died since the last draw take their slots now,
    // so one is never drawn in the same pass as its parent's last picture.
    for (TParticle& f : standalone_particles) {
        if (!f.isOnUse)
            continue;
        if (f.followState == kFollowMade) {
            ReleaseChain(&f); // never given to a parent
            continue;
        }
        // Held particles wait under their parent; only due ones move.
        if (f.followState != kFollowDue)
            continue;
        // The stored blend picks the alpha or the additive pool.
        TParticle* slot = PoolFor(f.blend).Take();
        if (!slot) {
            ReleaseChain(&f); // full: dropped with whatever would follow it
            continue;
        }
        // The copy keeps the new slot's own index and package. It takes over the times set by
        // destroy() and the rest of the chain.
        CopyInto(*slot, f);
        // followState 0 makes it an ordinary pool particle. Setting per and visible to 0 leaves
        // update() to decide at its first draw whether it shows.
        slot->followState = 0;
        slot->isOnUse = 1;
        slot->per = 0;
        slot->visible = 0;
        f.subPart = nullptr; // the rest of the chain now hangs on the slot
        // The standalone slot becomes free for new follow-ups.
        standalone_particles.Release(f);
    }

    // Saves the renderer's state, which particle draws overwrite, so it can be put back at the
    // end.
    const int r = platform::ColorRed(), g = platform::ColorGreen(), b = platform::ColorBlue();
    const float alpha = platform::GetAlpha(), sx = platform::ScaleX(), sy = platform::ScaleY();
    const float rotation = platform::GetRotation();
    const int blend = platform::GetBlend();

    // Counter counts the visible particles of this draw.
    Counter = 0;
    // Alpha particles are drawn in slot order.
    for (TParticle& p : alphaBlend_particles)
        if (p.isOnUse)
            Counter += p.draw(PackageAlpha, Ax, Ay, PrintMe);
    // Light particles add up, so their order does not matter: they are drawn
    // picture by picture, which lets the renderer batch each picture's quads
    // together (in slot order they would switch pictures at nearly every one).
    uint64_t listed = 0; // list pictures in use, by index (0..63)
    bool others = false; // explicit pictures, or indices beyond 63
    for (const TParticle& p : lightBlend_particles) {
        if (!p.isOnUse)
            continue;
        // Bit n marks list picture n as used by some light particle. Example: n values 5, 2 and 5
        // set bits 2 and 5, so the loop below draws the n = 2 particle first, then both n = 5
        // ones.
        if (!p.image && !p.img && p.n >= 0 && p.n < 64)
            listed |= uint64_t(1) << p.n;
        else
            others = true;
    }
    for (int n = 0; n < 64; ++n) {
        if (!(listed & (uint64_t(1) << n)))
            continue;
        for (TParticle& p : lightBlend_particles)
            if (p.isOnUse && !p.image && !p.img && p.n == n)
                Counter += p.draw(PackageAlpha, Ax, Ay, PrintMe);
    }
    // Particles with their own picture, or with an n outside 0..63, are drawn last in slot order.
    // This test is the exact opposite of the one above, so no particle is drawn twice.
    if (others)
        for (TParticle& p : lightBlend_particles)
            if (p.isOnUse && (p.image || p.img || p.n < 0 || p.n >= 64))
                Counter += p.draw(PackageAlpha, Ax, Ay, PrintMe);

    // Restores the state saved above.
    platform::SetColor(r, g, b);
    platform::SetAlpha(alpha);
    platform::SetScale(sx, sy);
    platform::SetRotation(rotation);
    platform::SetBlend(blend);
    // Adds to the frame total that MarkParticleFrame hands on to ParticlesDrawnLastFrame.
    g_drawnThisFrame += Counter;
    return Counter;
}

// ---- SETTING ----

void TParticlePackage::Clear()
{
    // All three pools are emptied at once, chains included, and no follow-up is passed on.
    alphaBlend_particles.ReleaseAll();
    lightBlend_particles.ReleaseAll();
    standalone_particles.ReleaseAll();
    Counter = 0;
}

void TParticlePackage::MoveInTime(float f)
{
    // Only the blend pools are shifted. Standalone times are offsets from a parent's end, which
    // destroy() adds later, so they follow the parent's shift.
    for (TParticle& p : alphaBlend_particles)
        if (p.isOnUse)
            p.MoveInTime(f);
    for (TParticle& p : lightBlend_particles)
        if (p.isOnUse)
            p.MoveInTime(f);
}

// ---- Packages ----

PParticlePackage CreateParticlePackage(int size) { return std::make_shared<TParticlePackage>(size); }

TParticlePackage& DefaultParticlePackage()
{
    // Created on first use with 1500 slots in each blend pool and 375 (1500 / 4) standalone slots,
    // and kept for the program's life.
    static const PParticlePackage package = CreateParticlePackage(1500);
    return *package;
}

// A null package means the default one.
int DrawParticles(TParticlePackage* package) { return (package ? *package : DefaultParticlePackage()).draw(); }

void ClearParticles(TParticlePackage* package) { (package ? *package : DefaultParticlePackage()).Clear(); }

int ParticlesDrawnLastFrame() { return g_drawnLastFrame; }

// Called once per frame after the packages are drawn. The frame's total becomes the last frame's,
// and counting starts again from 0.
void MarkParticleFrame()
{
    g_drawnLastFrame = g_drawnThisFrame;
    g_drawnThisFrame = 0;
}

// ---- Emitting ----

TParticle* SpawnParticle(int standalone, int n, int x1, int y1, int x2, int y2, int mx1, int my1, int mx2, int my2,
                         int r1, int g1, int b1, int r2, int g2, int b2, float a1, float a2, float sx1, float sx2,
                         float sy1, float sy2, float rot1, float rot2, int blend, int delay, int life,
                         TParticlePackage* package, int route, TParticle* follow, int alphaSin, int scaleXSin,
                         int scaleYSin, int rotationSin, int routeSin, int colorSin)
{
    // Begin takes and fills the shared values; a null result means no slot was free.
    TParticle* p = Begin(standalone, n, r1, g1, b1, r2, g2, b2, a1, a2, sx1, sx2, sy1, sy2, rot1, rot2, blend, delay,
                         life, package, follow);
    if (!p)
        return nullptr;
    p->x1 = float(x1), p->y1 = float(y1), p->x2 = float(x2), p->y2 = float(y2);
    p->mx1 = float(mx1), p->my1 = float(my1), p->mx2 = float(mx2), p->my2 = float(my2);
    // The position starts at the first point.
    p->x = p->x1, p->y = p->y1;
    p->PositioningType = kPositionRoute;
    // route is stored in isUsingBothPoints, which update() reads to pick the line, cubic or
    // quadratic route.
    p->isUsingBothPoints = route;
    p->isAlphaSin = alphaSin, p->isScaleXSin = scaleXSin, p->isScaleYSin = scaleYSin;
    p->isRotationSin = rotationSin, p->isRouteSin = routeSin, p->isColorSin = colorSin;
    return p;
}

TParticle* SpawnRotParticle(int standalone, int n, int ox, int oy, float w1, float w2, float h1, float h2,
                            float posRotX1, float posRotX2, float posRotY1, float posRotY2, int r1, int g1, int b1,
                            int r2, int g2, int b2, float a1, float a2, float sx1, float sx2, float sy1, float sy2,
                            float rot1, float rot2, int blend, int delay, int life, TParticlePackage* package,
                            TParticle* follow, int alphaSin, int scaleXSin, int scaleYSin, int rotationSin,
                            int /*ignored1*/, int colorSin, int /*ignored2*/, int widthSin, int heightSin,
                            int angleXSin, int angleYSin)
{
    TParticle* p = Begin(standalone, n, r1, g1, b1, r2, g2, b2, a1, a2, sx1, sx2, sy1, sy2, rot1, rot2, blend, delay,
                         life, package, follow);
    if (!p)
        return nullptr;
    // Only the ellipse values are stored; update() works out x and y from them.
    p->ox = float(ox), p->oy = float(oy);
    p->w1 = w1, p->w2 = w2, p->h1 = h1, p->h2 = h2;
    p->posRotX1 = posRotX1, p->posRotX2 = posRotX2, p->posRotY1 = posRotY1, p->posRotY2 = posRotY2;
    p->PositioningType = kPositionEllipse;
    p->isAlphaSin = alphaSin, p->isScaleXSin = scaleXSin, p->isScaleYSin = scaleYSin;
    p->isRotationSin = rotationSin, p->isColorSin = colorSin;
    p->isDistWidthSin = widthSin, p->isDistHeightSin = heightSin;
    p->isRouteRotRotationXSin = angleXSin, p->isRouteRotRotationYSin = angleYSin;
    return p;
}

TParticle* SpawnSimpleParticle(int standalone, int n, int x1, int y1, int x2, int y2, int mx1, int my1,
                               const TRGB& colour, float a1, float a2, float s1, float s2, float rot1, float rot2,
                               int blend, int delay, int life, TParticlePackage* package)
{
    // Uses one colour for both ends, s1 and s2 for both axes, the quadratic route through (mx1,
    // my1), and no follow-up. The second middle point is 0, and the quadratic route does not use
    // it.
    return SpawnParticle(standalone, n, x1, y1, x2, y2, mx1, my1, 0, 0, colour.r, colour.g, colour.b, colour.r,
                         colour.g, colour.b, a1, a2, s1, s2, s1, s2, rot1, rot2, blend, delay, life, package,
                         kRouteQuad, nullptr);
}
