/*
 * Supplies what map objects draw with: three shared particle packages picked by layer number, the
 * program-wide ambient state with its spark points, the lamp and fire pictures, and a factory
 * turning a data type string into a draw-object kind. Each kind animates through its own update
 * and draw methods: car images swap frames, fire points emit particles, ships bob, prisoners walk
 * off fading, crowds sway, a train pulls in, brakes, leaves and waits, and police lamps alternate.
 * Timers compare against fx::AppClock and are set from it when they fire, while motion steps are
 * scaled by fx::FrameFactor.
 */
#include "citymap/mapdecor.h"

#include <algorithm>
#include <cmath>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "datafiles/blockfile.h"
#include "fx/timing.h"

namespace citymap {

namespace {

// Both draw from the shared particle random source, the same one the map itself uses.
int RandInt(int lo, int hi) { return ParticleRandom().Int(lo, hi); }
float RandFloat(float lo, float hi) { return ParticleRandom().Float(lo, hi); }

// A missing key, or an entry of any type other than 1, reads as 0.
int EntryInt(const TBlockFile& block, const char* key)
{
    PBlockFile e = block.isBlock(key);
    return e && e->MyType == 1 ? e->GetInt(0) : 0;
}

// A missing key or wrong type reads as an empty string.
std::string EntryString(const TBlockFile& block, const char* key)
{
    PBlockFile e = block.isBlock(key);
    return e && e->MyType == 1 ? e->GetString(0) : std::string();
}

// The plain picture state every kind draws with before its own changes.
void PictureState(float alpha)
{
    // Full scale, no rotation, alpha blending and a white tint, with only the alpha varying.
    platform::SetAlpha(alpha);
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
}

} // namespace

// ---- Particle layers ----

TParticlePackage& MapLayer(int layer)
{
    // Made at first use and kept for the whole program: every map shares them.
    static const PParticlePackage smoke = CreateParticlePackage(3000);
    // Capacities: 3000 for smoke and clouds, 1000 for sparks, 120 for train puffs.
    static const PParticlePackage sparks = CreateParticlePackage(1000);
    static const PParticlePackage puffs = CreateParticlePackage(120);
    // Any number other than the sparks or puffs layer, kLayerSmoke included, gives the smoke
    // package.
    switch (layer) {
    case kLayerSparks:
        return *sparks;
    case kLayerPuffs:
        return *puffs;
    default:
        return *smoke;
    }
}

// ---- Program-wide ambient state ----

TMapAmbient& MapAmbient()
{
    static TMapAmbient ambient;
    return ambient;
}

// Replaces the whole spark list; UpdateSparks emits nothing while it is empty.
void LoadMapSparks(const std::string& path) { MapAmbient().Sparks = LoadDimArray(path); }

TMapDecorPictures& MapDecorPictures()
{
    static TMapDecorPictures pictures;
    return pictures;
}

void LoadMapDecorPictures(const std::string& gameDir)
{
    TMapDecorPictures& p = MapDecorPictures();
    p.LightRed = TLoadedImage::LoadSpecImage(gameDir + "gfx/map/Light-red.png");
    p.LightBlue = TLoadedImage::LoadSpecImage(gameDir + "gfx/map/Light-blue.png");
    p.Fire = TLoadedImage::LoadSpecImage(gameDir + "Gfx/Map/Effect_Fire.png");
    platform::MidHandle(p.LightRed);
    platform::MidHandle(p.LightBlue);
    platform::SetImageHandle(p.Fire, 31, 49);
}

// The match is exact and case-sensitive; an unknown type gives nullptr, which the caller has to
// handle.
std::shared_ptr<TMapDrawObj> CreateMapDrawObj(const std::string& type)
{
    if (type == "IMAGE")
        return std::make_shared<TMapDrawImage>();
    if (type == "CAR-IMAGE")
        return std::make_shared<TMapDrawCarImage>();
    if (type == "FIREPOINT")
        return std::make_shared<TMapFire>();
    if (type == "SHIP")
        return std::make_shared<TMapShip>();
    if (type == "PRISONERS")
        return std::make_shared<TMapPrisoners>();
    if (type == "CROWD")
        return std::make_shared<TMapCrowd>();
    if (type == "TRAIN")
        return std::make_shared<TMapTrain>();
    if (type == "MURDER")
        return std::make_shared<TMapMurder>();
    return nullptr;
}

// ---- Car image ----

platform::ImagePtr TMapDrawCarImage::GetImage()
{
    // Every 400 ms the frame flips: Switch 0 draws obj, 1 draws img2.
    const int64_t now = fx::AppClock();
    if (now > switchTime) {
        switchTime = now + 400;
        Switch = 1 - Switch;
    }
    return Switch == 0 ? obj : img2;
}

void TMapDrawCarImage::OnLoad(const TBlockFile& block, const std::string& gameDir, bool pictures)
{
    // Url2 is read before the base class loads the first picture.
    url2 = EntryString(block, "Url2");
    TMapDrawImage::OnLoad(block, gameDir, pictures);
    // The second picture is loaded only when pictures are wanted and Url2 names one.
    if (pictures && !url2.empty())
        img2 = platform::LoadImage(gameDir + "gfx/map/" + url2);
}

// ---- Fire point ----

void TMapFire::OnUpdate()
{
    const int64_t now = fx::AppClock();
    // A FireType outside 1 to 3, including the 0 a missing entry gives, emits nothing.
    if (now <= PartTime || FireType < 1 || FireType > 3)
        return;
    // Two particles every 150 ms.
    PartTime = now + 150;
    for (int k = 0; k < 2; ++k) {
        float px = static_cast<float>(x), py = y;
        if (FireType == 1) {
            // Type 1 spreads over a strip 64 px wide and 12 px high.
            px += static_cast<float>(RandInt(-32, 32));
            py += static_cast<float>(RandInt(-4, 8));
        } else if (FireType == 2) {
            // Along a slope falling to the lower left.
            const float r = RandFloat(0.0f, 1.0f);
            px += 32.0f * r * platform::CosD(140);
            // r runs along a 32 px line at 140°: for r 0.5, x moves about 12.3 px left and y about
            // 15.1 px down.
            py += 10.0f + 32.0f * r * platform::SinD(140);
        } else {
            px += static_cast<float>(RandInt(-1, 1));
            py += static_cast<float>(RandInt(-1, 1));
        }
        // Positions are cut to whole pixels before emitting.
        FireParticle(static_cast<float>(static_cast<int>(px)), static_cast<float>(static_cast<int>(py)), 2000, 0.3f,
                     Package.get());
    }
}

void TMapFire::OnDraw(float mx)
{
    // Type 3 also draws the fire picture under its particles.
    if (FireType == 3) {
        PictureState(Alpha);
        platform::DrawImage(MapDecorPictures().Fire, static_cast<float>(x) + mx, y);
    }
    // The package is shifted with the map and faded with the object.
    Package->Ax = mx;
    Package->PackageAlpha = Alpha;
    DrawParticles(Package.get());
}

void TMapFire::OnLoad(const TBlockFile& block, const std::string& /*gameDir*/, bool /*pictures*/)
{
    // Only FireType is read; the other arguments are unused.
    FireType = EntryInt(block, "FireType");
}

// ---- Ship ----

TMapShip::TMapShip()
{
    // A random speed and a random end to start from, so that ships bob apart.
    Per = CreatePulsar(3.0f * RandFloat(0.001f, 0.0025f), static_cast<float>(RandInt(0, 1)));
}

void TMapShip::OnDraw(float mx)
{
    // The pulsar advances before the nodraw check, so the bob keeps its phase while the ship is
    // hidden; the pulsar value v gives an offset of 2·sin(180°·v) px.
    const float bob = 2.0f * platform::SinD(180.0f * Per.Update());
    if (nodraw != 0)
        return;
    PictureState(Alpha);
    platform::DrawImage(GetImage(), static_cast<float>(x) + mx, y + bob);
}

// ---- Prisoners ----

void TMapPrisoners::OnUpdate()
{
    if (!based_) {
        // Taken once: a group placed at x 0 must not take its walked x as a new start.
        based_ = true;
        BaseX = x;
    }
    // Reaching 1 restarts the walk from 0 on the next update.
    if (per == 1)
        per = 0;
    // At frame factor 1 a walk lasts 400 updates.
    per = std::min(1.0f, per + 0.0025f * fx::FrameFactor());
    // Fades in over the first fifth and out over the last; for example, per 0.1 and per 0.9 both
    // give alpha 0.5.
    if (per < 0.2f)
        SpecAlpha = per / 0.2f;
    else if (per < 0.8f)
        SpecAlpha = 1;
    else
        SpecAlpha = 1 - (per - 0.8f) / 0.2f;
    // The group stands for the first fifth, then walks 128 px left: at per 0.6 it is 64 px left of
    // BaseX.
    x = per < 0.2f ? BaseX : static_cast<int>(static_cast<float>(BaseX) - (per - 0.2f) / 0.8f * 128.0f);
}

// ---- Crowd ----

void TMapCrowd::OnUpdate()
{
    if (!based_) {
        based_ = true;
        BaseX = x;
        BaseY = static_cast<int>(y);
    }
    const int64_t now = fx::AppClock();
    // Switch flips every second, turning the target offset between +1 and -1.
    if (now > Time) {
        Time = now + 1000;
        Switch = 1 - Switch;
    }
    dBaseY = Switch == 0 ? 1 : -1;
    ady = Approach(ady, static_cast<float>(dBaseY), 0.05f);
    // y follows BaseY plus the moving offset, so the crowd sways up and down by about one pixel.
    y = static_cast<float>(BaseY) + ady;
}

// ---- Train ----

float TMapTrain::CountBezier(float start, float end, float control, float t)
{
    // The quadratic Bezier (1-t)²·start + 2t(1-t)·control + t²·end, multiplied out.
    return t * t * (start + end - 2 * control) + 2 * t * (control - start) + start;
}

void TMapTrain::OnUpdate()
{
    const int64_t now = fx::AppClock();
    // A nonzero Timex means the train is waiting off the map; when the wait ends, the run restarts
    // from per 0.
    if (Timex != 0) {
        if (now > Timex) {
            Timex = 0;
            per = 0;
        }
        x = 3000; // off the map
        return;
    }
    // Puffs come at most every 150 ms while the train runs.
    if (now > PuffTime)
        Puff();
    // At frame factor 1 a run lasts 1000 updates, followed by a 3 s wait.
    per += 0.001f * fx::FrameFactor();
    if (per >= 1) {
        per = 1;
        Timex = now + 3000;
    }
    if (per <= 0.1f)
        x = static_cast<int>(2048.0f - 448.0f * platform::SinD(90.0f * per / 0.1f));
    else if (per > 0.2f)
        x = static_cast<int>(CountBezier(1600, -800, 1600, (per - 0.2f) / 0.8f));
    // Between the two it stands where the braking left it.
}

void TMapTrain::Puff()
{
    const int px = x + 49;
    const int py = static_cast<int>(y + 11);
    const int g = RandInt(80, 125);
    const float s1 = RandFloat(0.4f, 0.65f), s2 = RandFloat(0.5f, 0.8f);
    const float r1 = RandFloat(0, 360), r2 = RandFloat(0, 360);
    // Puffs go to their own small package, so a full smoke layer never starves them.
    SpawnParticle(0, particle_image::kSmoke2, px, py, px, py, px, py, px, py, g, g, g, g, g, g, 1, 0, s1, s2, s1, s2,
                  r1, r2, platform::kBlendAlpha, 0, RandInt(2000, 3000), &MapLayer(kLayerPuffs));
    // Set from the clock, so a late frame sends one puff, not a backlog.
    PuffTime = fx::AppClock() + 150;
}

// ---- Police lights ----

void TMapMurder::Prepare()
{
    const int64_t now = fx::AppClock();
    // A coin toss picks each lamp's starting colour and which lamp flips first; the 200 ms gap
    // sets them half a step apart.
    if (RandInt(0, 1) == 0) {
        Light1 = 0;
        Light2 = 1;
        Light1Time = now + 400;
        Light2Time = now + 200;
    } else {
        Light1 = 1;
        Light2 = 0;
        Light1Time = now + 200;
        Light2Time = now + 400;
    }
}

void TMapMurder::OnUpdate()
{
    const int64_t now = fx::AppClock();
    // Each lamp flips every 400 ms.
    const bool first = now > Light1Time;
    const bool second = now > Light2Time;
    if (first) {
        Light1Time = now + 400;
        Light1 = 1 - Light1;
    }
    if (second) {
        Light2Time = now + 400;
        Light2 = 1 - Light2;
    }
    // Both due in one late frame: the second lamp keeps its half step behind,
    // so the two never fall into step.
    if (first && second)
        Light2Time = now + 200;
}

void TMapMurder::OnDraw2(float mx)
{
    const TMapDecorPictures& p = MapDecorPictures();
    const float bx = static_cast<float>(x) + mx;
    // The lamps are drawn additively; alpha blending is restored afterwards so later drawing is
    // unaffected.
    platform::SetBlend(platform::kBlendAdditive);
    // A lamp value of 0 draws red, any other blue, each at its own offset.
    if (Light1 == 0)
        platform::DrawImage(p.LightRed, bx + 56, y + 14);
    else
        platform::DrawImage(p.LightBlue, bx + 64, y + 14);
    if (Light2 == 0)
        platform::DrawImage(p.LightRed, bx + 44, y + 99);
    else
        platform::DrawImage(p.LightBlue, bx + 39, y + 94);
    platform::SetBlend(platform::kBlendAlpha);
}

} // namespace citymap
