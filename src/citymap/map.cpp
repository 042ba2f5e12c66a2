/*
 * Keeps one city map's present catalogue objects in Layer order, plus a list of objects fading out
 * that the saved string already leaves out. Draw runs Update (centring, menu panning, factory
 * smoke, clouds, sparks), then draws the objects and the three shared particle layers shifted by
 * Mx. The draw objects and particle layers are shared by every map, so g_prepared records which
 * map last ran Prepare, and Draw prepares again whenever a different map was drawn before. Load
 * rebuilds the list from saved ids in catalogue order, then sorts and prepares. The program-wide
 * start map is a shared pointer that TakeStartMap hands over and replaces.
 */
#include "citymap/map.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "citymap/mapdecor.h"
#include "datafiles/blockfile.h"
#include "fx/timing.h"

namespace citymap {

namespace {

// The map whose state the shared draw objects show now.
const TMap* g_prepared = nullptr;

} // namespace

TMapEvents& MapEvents()
{
    // Built on first call and shared by all maps; callers test each hook before calling it, since
    // any may be empty.
    static TMapEvents events;
    return events;
}

// ---- SETTING ----

void TMap::SortObjects()
{
    // A stable sort keeps insertion order among equal Layer values, so an object added later is
    // drawn after earlier ones on its layer.
    std::stable_sort(Objects.begin(), Objects.end(),
                     [](const TMapObject* a, const TMapObject* b) { return a->Layer < b->Layer; });
}

void TMap::MakeMeStartMap(const TMapCatalogue& catalogue)
{
    Objects.clear();
    leaving_.clear();
    Etap = 0;
    for (int id : StartMapIds()) {
        TMapObject* o = catalogue.Find(id);
        // Ids unknown to the catalogue are skipped, and so is an id listed twice, since its object
        // is then already present.
        if (!o || isPresent(o))
            continue;
        Objects.push_back(o);
        o->ShowNow();
    }
    SortObjects();
    // Whichever map is drawn next shows its own state first.
    g_prepared = nullptr;
    // Reset leaves per at 1, so UpdateCentering does nothing until CenterAt starts a new centring.
    Reset();
}

void TMap::Reset()
{
    Mx = kMaxX;
    dmX = kMaxX;
    per = 1;
}

void TMap::Prepare()
{
    // Only the smoke layer is emptied: the clouds put in below would otherwise pile up on those
    // already drifting.
    ClearParticles(&MapLayer(kLayerSmoke));
    // Settling first takes the leaving objects off the list, so the loop below never shows them
    // again.
    SettleFades();
    for (TMapObject* o : Objects) {
        o->ShowNow();
        o->Prepare();
    }
    g_prepared = this;
    // A freshly shown map already has clouds part-way across.
    for (int k = 0; k < 3; ++k)
        if (TParticle* p = EmitCloud()) {
            // Moving both times 24 to 48 s into the past puts the cloud part-way along its path;
            // for example, 30 s back on a 66 s life puts it about 45% of the way across.
            const int64_t back = int64_t{1000} * ParticleRandom().Int(24, 48);
            p->startTime -= back;
            p->endTime -= back;
        }
}

void TMap::AddObject(TMapObject* o)
{
    if (!o)
        return;
    // Re-adding an object during its fade-out cancels its departure, so it is saved again.
    leaving_.erase(std::remove(leaving_.begin(), leaving_.end(), o), leaving_.end());
    if (isPresent(o))
        return;
    Objects.push_back(o);
    SortObjects();
}

void TMap::RemoveObject(TMapObject* o)
{
    Objects.erase(std::remove(Objects.begin(), Objects.end(), o), Objects.end());
    leaving_.erase(std::remove(leaving_.begin(), leaving_.end(), o), leaving_.end());
}

void TMap::MarkLeaving(TMapObject* o)
{
    // Only a present object not yet leaving is recorded, so leaving_ never holds duplicates or
    // objects absent from Objects.
    if (o && isPresent(o) && !isLeaving(o))
        leaving_.push_back(o);
}

bool TMap::isLeaving(const TMapObject* o) const
{
    return std::find(leaving_.begin(), leaving_.end(), o) != leaving_.end();
}

void TMap::ApplyPurchase(TMapObject* o)
{
    if (!o)
        return;
    // The show state is reset before either fade starts, so a fade still running on this object
    // does not carry over.
    o->ResetShow();
    // A reversed object is one whose purchase takes it away: it fades out and is marked leaving
    // instead of being added.
    if (o->isExistReversed) {
        MarkLeaving(o);
        o->ShowReversed();
    } else {
        AddObject(o);
        o->Show();
    }
    // Buy comes last, after the object already stands in its new list state.
    o->Buy(*this);
}

// ---- DRAWING ----

void TMap::DrawObjects()
{
    // Events may take objects off the map (a fade-out ending): walk a copy.
    const std::vector<TMapObject*> walk = Objects;
    for (TMapObject* o : walk)
        if (isPresent(o))
            o->Draw(*this);
    // Reset after the objects, so the state the last object leaves does not carry into the
    // particle layers Draw draws next.
    platform::ResetDrawState();
}

void TMap::Draw()
{
    // The draw objects are shared between maps: a map drawn after another
    // shows its own state first.
    if (g_prepared != this)
        Prepare();
    // Updating first makes this frame's objects and particles use this frame's Mx.
    Update();
    DrawObjects();
    // Layers are drawn smoke, sparks, puffs; each one's Ax is set to Mx so particles placed in map
    // coordinates move with the map.
    for (int layer : {kLayerSmoke, kLayerSparks, kLayerPuffs}) {
        TParticlePackage& package = MapLayer(layer);
        package.Ax = Mx;
        DrawParticles(&package);
    }
}

// ---- UPDATING ----

void TMap::UpdateAutoMove()
{
    // Panning runs only while the map is a backdrop, never while the map screen itself is current.
    if (MapEvents().MapScreenIsCurrent && MapEvents().MapScreenIsCurrent())
        return;
    if (fx::AppClock() < AutoTime || isLocked)
        return;
    // A frame in which Scroll or centring moved the map spends its isMovingNow flag here and skips
    // panning; during a centring this happens on every frame.
    if (isMovingNow) {
        isMovingNow = 0;
        return;
    }
    // At frame factor 1 the full span from -171 to -853 (682 px) takes about 1949 frames.
    const float step = 0.35f * fx::FrameFactor();
    // States: 0 pans left to kMinX and pauses 3 s; 1 passes straight to 2 once the pause ends; 2
    // pans right to kMaxX and pauses; any other state (3) starts over at 0.
    switch (AutoState) {
    case 0:
        Mx -= step;
        if (Mx < kMinX) {
            Mx = kMinX;
            AutoTime = fx::AppClock() + 3000;
            AutoState = 1;
        }
        break;
    case 1:
        AutoState = 2;
        break;
    case 2:
        Mx += step;
        if (Mx > kMaxX) {
            Mx = kMaxX;
            AutoTime = fx::AppClock() + 3000;
            AutoState = 3;
        }
        break;
    default:
        AutoState = 0;
        break;
    }
}

void TMap::UpdateCentering()
{
    if (dmX == kNoTarget || per == 1)
        return;
    isMovingNow = 1;
    // At frame factor 1, per reaches 1 after about 100 frames.
    per = std::min(1.0f, per + 0.01f * fx::FrameFactor());
    // The sine easing slows the move near its end; at per 0.5 the map is sin 45° ≈ 0.707 of the
    // way from StartMX to dmX.
    Mx = StartMX + (dmX - StartMX) * platform::SinD(90.0f * per);
    if (per >= 1)
        dmX = kNoTarget;
}

void TMap::Update()
{
    // Centring runs first so that its isMovingNow flag stops panning in the same frame.
    UpdateCentering();
    UpdateAutoMove();
    UpdateZefarClouds();
    UpdateMainClouds();
    UpdateSparks();
}

// ---- Ambient effects ----

namespace {

// Both draw from the shared particle random source.
int RandInt(int lo, int hi) { return ParticleRandom().Int(lo, hi); }
float RandFloat(float lo, float hi) { return ParticleRandom().Float(lo, hi); }

} // namespace

void TMap::GenerateFactorySmoke(int x, int y)
{
    const int n = RandInt(0, 1) == 0 ? particle_image::kSmoke : particle_image::kSmoke2;
    x += RandInt(-8, 8);
    y += RandInt(-8, 8);
    // The puff ends 128 to 256 px right of its start and 16 to 32 px higher.
    const int ex = x + RandInt(128, 256);
    const int ey = y - RandInt(16, 32);
    // One grey level serves all three channels at both ends.
    const int g = RandInt(80, 125);
    const float s1 = RandFloat(0.4f, 0.65f), s2 = RandFloat(0.5f, 0.8f);
    const float r1 = RandFloat(0, 360), r2 = RandFloat(0, 360);
    const int delay = RandInt(0, 500);
    const int life = RandInt(4000, 6000);
    if (TParticle* p = SpawnParticle(0, n, x, y, ex, ey, (x + ex) / 2, (y + ey) / 2, 0, 0, g, g, g, g, g, g, 0, 1, s1,
                                     s2, s1, s2, r1, r2, platform::kBlendAlpha, delay, life, &MapLayer(kLayerSmoke),
                                     kRouteQuad))
        p->isAlphaBack = 1; // fades in, holds, fades out
}

void TMap::UpdateZefarClouds()
{
    // isObjectById also counts an object on its way out, so smoke keeps rising during the
    // factory's fade-out.
    if (!isObjectById(kFactoryId))
        return;
    const int64_t now = fx::AppClock();
    TMapAmbient& ambient = MapAmbient();
    if (now <= ambient.SmokeTime)
        return;
    ambient.SmokeTime = now + RandInt(100, 400);
    // Two puffs from each of the five chimneys: ten puffs per firing.
    for (const auto& chimney : kChimneys) {
        GenerateFactorySmoke(chimney[0], chimney[1]);
        GenerateFactorySmoke(chimney[0], chimney[1]);
    }
}

TParticle* TMap::EmitCloud()
{
    // A cloud keeps its row while travelling from x -256 to 2100, past both map edges; 922 is the
    // midpoint of the two.
    const int y = RandInt(0, 768);
    const int g = RandInt(200, 225);
    const float s = RandFloat(2.0f, 2.5f);
    const int delay = RandInt(0, 500);
    const int life = RandInt(64000, 70000);
    return SpawnParticle(0, particle_image::kSmoke, -256, y, 2100, y, 922, y, 0, 0, g, g, g, g, g, g, 0.5f, 0.5f, s, s,
                         s, s, 0, 0, platform::kBlendAlpha, delay, life, &MapLayer(kLayerSmoke), kRouteQuad);
}

void TMap::UpdateMainClouds()
{
    const int64_t now = fx::AppClock();
    // MainCloudsTime belongs to this map, unlike the smoke and spark timers in the shared ambient
    // state; it starts at 0, so a map's first update emits clouds at once.
    if (now <= MainCloudsTime)
        return;
    MainCloudsTime = now + RandInt(8000, 16000);
    for (int k = 0; k < 3; ++k)
        EmitCloud();
}

void TMap::UpdateSparks()
{
    const int64_t now = fx::AppClock();
    TMapAmbient& ambient = MapAmbient();
    if (now <= ambient.SparkTime)
        return;
    // The 25 ms wait is set before the empty check, so an empty spark list is looked at only every
    // 25 ms.
    ambient.SparkTime = now + 25;
    if (ambient.Sparks.empty())
        return;
    const int last = static_cast<int>(ambient.Sparks.size()) - 1;
    for (int k = 0; k < 3; ++k) {
        const TDim& at = ambient.Sparks[static_cast<size_t>(RandInt(0, last))];
        // Each spark lands within 5 px of its listed point, cut to whole pixels.
        const int sx = static_cast<int>(at.x + static_cast<float>(RandInt(-5, 5)));
        const int sy = static_cast<int>(at.y + static_cast<float>(RandInt(-5, 5)));
        Spark(static_cast<float>(sx), static_cast<float>(sy), RandInt(0, 25), RandInt(300, 500),
              &MapLayer(kLayerSparks));
    }
}

void TMap::Scroll(float speed)
{
    isMovingNow = 1;
    // While the map screen is current, any scroll delays the next pan by 3 s.
    if (MapEvents().MapScreenIsCurrent && MapEvents().MapScreenIsCurrent())
        AutoTime = fx::AppClock() + 3000;
    Mx = std::clamp(Mx + speed * fx::FrameFactor(), kMinX, kMaxX);
    // Setting the target to the new position makes a centring still running end here, not at its
    // old target.
    dmX = Mx;
}

void TMap::CenterAt(float x)
{
    // The target offset puts map x at screen x 512: x 1000 gives -488, while x 100 gives 412,
    // clamped to -171.
    dmX = std::clamp(512.0f - x, kMinX, kMaxX);
    StartMX = Mx;
    per = 0;
}

void TMap::FinishBuilding()
{
    // Ending a fade may fire events that change Objects, so the walk uses a copy.
    const std::vector<TMapObject*> walk = Objects;
    for (TMapObject* o : walk)
        if (isPresent(o))
            o->FinishBuilding(*this);
}

void TMap::SettleFades()
{
    // RemoveObject edits leaving_, so the loop walks a copy.
    const std::vector<const TMapObject*> gone = leaving_;
    for (const TMapObject* o : gone)
        RemoveObject(const_cast<TMapObject*>(o));
    for (TMapObject* o : Objects) {
        if (o->isHiding() && o->isBuildNow()) {
            // A fade-out of something no purchase removes (a war object
            // waiting for its story): it ends where it stands.
            o->HideNow();
            continue;
        }
        // Each draw object jumps to the alpha its fade was heading for.
        for (auto& d : o->DrawObjects)
            d->Alpha = d->dAlpha;
        o->LastAlpha = o->DrawObjects.empty() ? 0 : o->DrawObjects.back()->Alpha;
        // Clearing the wait keeps isSomethingBuildNow from counting this object as still pending.
        o->WaitForShowTime = 0;
    }
}

void TMap::OnLeave()
{
    // Walked on a copy in case OnLeave changes the list.
    const std::vector<TMapObject*> walk = Objects;
    for (TMapObject* o : walk)
        if (isPresent(o))
            o->OnLeave(*this);
}

// ---- GETTING ----

bool TMap::isPresent(const TMapObject* o) const
{
    // A linear search; null is never present.
    return o && std::find(Objects.begin(), Objects.end(), o) != Objects.end();
}

// A reversed object standing on the map is present but not counted here.
bool TMap::isObject(const TMapObject* o) const { return isPresent(o) && !o->isExistReversed; }

bool TMap::isObjectById(int id) const
{
    // Matches objects on their way out too.
    return std::any_of(Objects.begin(), Objects.end(), [id](const TMapObject* o) { return o->id == id; });
}

bool TMap::isObject_ForPowerUp(int id, const TMapCatalogue& catalogue) const
{
    const TMapObject* o = catalogue.Find(id);
    if (!o)
        return false;
    // A reversed object counts once it is gone from the map, since buying it removes it.
    return o->isExistReversed ? !isPresent(o) : isPresent(o);
}

int TMap::isObjectReversed(int id, const TMapCatalogue& catalogue)
{
    const TMapObject* o = catalogue.Find(id);
    // An unknown id gives 0.
    return o ? o->isExistReversed : 0;
}

float TMap::CountProgress() const
{
    // For example, 8 purchases give 0.25; more than 32 purchases would give over 1.
    const int bought = MapEvents().BoughtCount ? MapEvents().BoughtCount() : 0;
    return static_cast<float>(bought) / static_cast<float>(kAllUpgrades);
}

bool TMap::isSomethingBuildNow() const
{
    // An object still waiting to be shown counts as building.
    return std::any_of(Objects.begin(), Objects.end(),
                       [](const TMapObject* o) { return o->isBuildNow() || o->WaitForShowTime != 0; });
}

std::string TMap::GetObjectsString() const
{
    std::string out;
    for (const TMapObject* o : Objects) {
        // Leaving objects are left out so that a save made during a fade already reflects its end.
        if (isLeaving(o))
            continue;
        out += std::to_string(o->id);
        out += ' ';
    }
    // Drops the trailing blank; an empty map gives an empty string, and three objects give
    // something like "12 40 1007".
    if (!out.empty())
        out.pop_back();
    return out;
}

// ---- LOADING ----

void TMap::Save(TBlockFile& block) const
{
    SetBlockInt(block, "Etap", Etap);
    SetBlockString(block, "Objects", GetObjectsString());
}

void TMap::Load(const TBlockFile& block, const TMapCatalogue& catalogue)
{
    Objects.clear();
    leaving_.clear();
    PBlockFile etap = block.isBlock("Etap");
    // A missing or wrongly typed entry gives chapter 0; a saved value out of range is clamped into
    // 0 .. kChapters-1.
    Etap = etap && etap->MyType == 1 ? std::clamp(etap->GetInt(0), 0, TBuildingQueue::kChapters - 1) : 0;
    PBlockFile objects = block.isBlock("Objects");
    std::set<int> ids;
    if (objects && objects->MyType == 1) {
        std::istringstream in(objects->GetString(0));
        std::string word;
        while (in >> word) {
            char* end = nullptr;
            const long v = std::strtol(word.c_str(), &end, 10);
            // Only a token that is wholly a decimal number counts: "12a" or "x" is skipped.
            if (end && *end == '\0')
                ids.insert(static_cast<int>(v));
        }
    }
    // Catalogue order; of two objects sharing an id (a content error) the
    // first, as every lookup by id finds it.
    for (const PMapObject& o : catalogue.Objects)
        if (ids.erase(o->id))
            Objects.push_back(o.get());
    SortObjects();
    // Prepare shows the loaded objects as they stand and makes this the prepared map.
    Prepare();
}

// ---- Program-wide start map ----

PMap& StartMap()
{
    static PMap map;
    return map;
}

PMap TakeStartMap()
{
    // A copy of the shared pointer, so the caller keeps the old map after the slot is replaced.
    PMap taken = StartMap();
    // No start map yet: one is built on the spot to be handed over.
    if (!taken) {
        taken = std::make_shared<TMap>();
        taken->MakeMeStartMap();
    }
    // The slot always receives a fresh start map, so each call builds one or two maps.
    StartMap() = std::make_shared<TMap>();
    StartMap()->MakeMeStartMap();
    return taken;
}

} // namespace citymap
