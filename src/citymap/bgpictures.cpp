/*
 * Animates background pictures. Some kinds are single pictures that swing, pulse, rotate or flash,
 * one is a car driving between two points, and others are emitters that release birds, route
 * sprites, clouds, fog pieces and street cars. LoadData reads keys and picture lists, correcting
 * bad values with notes in dataIssues; Load loads the pictures, Reset (where a kind has one)
 * starts timers or phases, Update advances with the frame factor ff and the application clock, and
 * Draw shows the result scaled by the background's alpha. Emitters release pieces through
 * ReleaseDue, step them with StepPieces, and drop finished ones; Free clears pieces and pictures.
 */
#include "citymap/bgpictures.h"

#include <algorithm>
#include <cmath>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "datafiles/blockfile.h"
#include "fx/timing.h"

namespace citymap {

namespace {

// Pictures of moving pieces: smooth when shrunk, black drawn transparent.
constexpr int kPieceFlags = platform::kImageMipmapped | platform::kImageMasked;
// How far a cloud travels while it fades in or out (pixels).
constexpr float kCloudFade = 128;

// The same millisecond clock as the particle kinds, so both share one time base.
int64_t Now() { return fx::AppClock(); }
// Every random choice in this file (pictures, positions, speeds, delays) uses the background
// stream.
int RandInt(int lo, int hi) { return BackgroundRandom().Int(lo, hi); }
float RandFloat(float lo, float hi) { return BackgroundRandom().Float(lo, hi); }

// Whole numbers given for a position may carry a fraction: they are truncated.
int KeyTrunc(const TBlockFile& block, const std::string& key, int i) { return static_cast<int>(KeyFloat(block, key, i)); }

void NoteEmptyList(const std::vector<std::string>& urls, std::vector<std::string>& notes)
{
    if (urls.empty())
        notes.push_back("Images: no picture listed; nothing is released");
}

// The files of the block's Images list; an empty list is noted.
std::vector<std::string> ReadPictureUrls(const TBlockFile& block, const std::string& folder,
                                         std::vector<std::string>& notes)
{
    // Only the file paths are kept and the per-picture handles are dropped; ROUTE, which needs
    // them, reads the list itself.
    std::vector<std::string> urls;
    for (const auto& entry : ReadPictureList(block, folder))
        urls.push_back(entry.url);
    NoteEmptyList(urls, notes);
    return urls;
}

void NotNegative(int& v, const std::string& what, std::vector<std::string>& notes)
{
    // A negative value becomes 0 with a note, so an Emission count of -2 releases nothing.
    if (v < 0) {
        notes.push_back(what + ": " + std::to_string(v) + " is below 0");
        v = 0;
    }
}

// Clamps a fade border to 0..1.
void FadeBorder(float& v, const std::string& what, std::vector<std::string>& notes)
{
    // NaN fails both comparisons, hence the explicit isnan check. NaN becomes 0, 1.4 becomes 1 and
    // -0.2 becomes 0.
    if (v < 0 || v > 1 || std::isnan(v)) {
        notes.push_back(what + ": fade border outside 0..1");
        v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    }
}

std::vector<platform::ImagePtr> LoadPictures(const std::vector<std::string>& urls, int flags, bool centred)
{
    std::vector<platform::ImagePtr> out;
    // The result keeps the order and count of urls, so picture i matches url i and any data read
    // alongside it.
    out.reserve(urls.size());
    for (const std::string& url : urls) {
        platform::ImagePtr img = LoadBackgroundPicture(url, flags);
        // Centred pictures get their handle in the middle, so position and rotation refer to the
        // picture's centre.
        if (centred)
            platform::MidHandle(img);
        out.push_back(std::move(img));
    }
    return out;
}

// A random picture of the list (the list is not empty).
const platform::ImagePtr& PickPicture(const std::vector<platform::ImagePtr>& images)
{
    // Callers reach this only after ReleaseDue, which refuses an empty Images list, so the range
    // 0..size-1 always holds an index.
    return images[static_cast<size_t>(RandInt(0, static_cast<int>(images.size()) - 1))];
}

// One pulsar step with the given frame factor: towards dp, flipping on arrival.
void StepPulsar(TPulsar& pulsar, float ff)
{
    // p moves toward dp at a speed scaled by ff; once Approach has reached dp the target flips
    // between 0 and 1, so p swings over 0..1 for as long as Update runs.
    pulsar.p = Approach(pulsar.p, pulsar.dp, pulsar.speed, ff);
    if (pulsar.p == pulsar.dp)
        pulsar.dp = pulsar.dp == 0 ? 1.0f : 0.0f;
}

// Steps every piece of a list once, then drops the ones that finished: the
// list is not changed while it is walked.
template <class Piece, class Step>
void StepPieces(std::vector<std::shared_ptr<Piece>>& pieces, Step step)
{
    // The first pass only marks pieces. The second moves the kept pieces forward in their original
    // order, which is also their drawing order, and the resize drops the tail. If B finishes, [A,
    // B, C] becomes [A, C].
    std::vector<char> finished(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        finished[i] = step(*pieces[i]) ? 1 : 0;
    size_t kept = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!finished[i])
            pieces[kept++] = std::move(pieces[i]);
    pieces.resize(kept);
}

TBackgroundDrawState Plain(float alpha, float sx = 1, float sy = 1, float rotation = 0)
{
    // An alpha-blended draw with full white colour values; callers vary only alpha, scale and
    // rotation.
    return TBackgroundDrawState{platform::kBlendAlpha, 255, 255, 255, alpha, sx, sy, rotation};
}

} // namespace

std::vector<TBackgroundPictureEntry> ReadPictureList(const TBlockFile& block, const std::string& folder)
{
    std::vector<TBackgroundPictureEntry> out;
    const PBlockFile list = block.isBlock("Images");
    // Only an Images block of MyType 0 is read; a missing block or any other type gives an empty
    // list.
    if (!list || list->MyType != 0)
        return out;
    for (const PBlockFile& e : GetEntries(*list, "url"))
        out.push_back({folder + "/" + e->GetString(0), e->GetInt(1), e->GetInt(2)});
    return out;
}

std::shared_ptr<TBackgroundObject> CreatePictureKind(const std::string& keyword)
{
    // Exact, case-sensitive keywords; any other word gives nullptr.
    if (keyword == "IMAGE")
        return std::make_shared<TBackgroundImage>();
    if (keyword == "BIRDROUTE")
        return std::make_shared<TBackgroundBirdRoute>();
    if (keyword == "BOAT")
        return std::make_shared<TBackgroundBoat>();
    if (keyword == "ROUTE")
        return std::make_shared<TBackgroundRoute>();
    if (keyword == "CLOUDAREA")
        return std::make_shared<TBackgroundCloudArea>();
    if (keyword == "PULSEIMAGE")
        return std::make_shared<TBackgroundPulseImage>();
    if (keyword == "ROTIMAGE")
        return std::make_shared<TBackgroundRotImage>();
    if (keyword == "FOG")
        return std::make_shared<TBackgroundFog>();
    if (keyword == "LIGHTNING")
        return std::make_shared<TBackgroundLightning>();
    if (keyword == "MANYCARS")
        return std::make_shared<TBackgroundManyCars>();
    if (keyword == "CAR")
        return std::make_shared<TBackgroundCar>();
    return nullptr;
}

// ---- Emitting kinds ----

void TBackgroundEmitter::Reset() { CurrTime = Now(); }

bool TBackgroundEmitter::ReleaseDue(int64_t now, int lo, int hi)
{
    // A release needs now past CurrTime, and Reset sets CurrTime to now, so the first release
    // waits for the clock to move on. Unlike EmissionDue, the next time counts from now: with now
    // 5000 and a range of 1000..2000, the next release falls in 6000..7000. An empty picture list
    // never releases and leaves CurrTime as it is.
    if (Images.empty() || now <= CurrTime)
        return false;
    CurrTime = now + RandInt(lo, hi);
    return true;
}

// ---- BIRDROUTE ----

bool TBackgroundBird::Update(float ff, int64_t now)
{
    // A bird that reached its end was drawn there once; a bird without speed
    // would hang in the sky for ever.
    if (p >= 1 || Speed <= 0)
        return true;
    // A bird stays unmoved until its staggered StartTime. A bird drawn with a speed of 0 or less
    // is dropped by the check above, even while it waits.
    if (now < StartTime)
        return false;
    // p is the fraction of the path covered, capped at 1: a speed of 0.005 crosses in 200
    // frame-factor units.
    p = std::min(1.0f, p + Speed * ff);
    x = x1 + (x2 - x1) * p;
    y = y1 + (y2 - y1) * p;
    // Alpha ramps over the first and last tenths of the path: p 0.05 gives 0.5, 0.5 gives 1, 0.95
    // gives 0.5 and 1 gives 0.
    Alpha = p < 0.1f ? p / 0.1f : p <= 0.9f ? 1.0f : 1.0f - (p - 0.9f) / 0.1f;
    return false;
}

void TBackgroundBird::Draw(float backgroundAlpha) const
{
    // p > 0 keeps a bird hidden until it has moved, so waiting birds do not show at their start
    // points.
    if (p > 0)
        DrawBackgroundPicture(img, x, y, Plain(Alpha * backgroundAlpha, 1, 1, Rot));
}

void TBackgroundBirdRoute::LoadData(const TBlockFile& block, const std::string& folder)
{
    // TargetDim is optional; without the block, Target is left as it is.
    if (const PBlockFile e = block.isBlock("TargetDim"))
        Target.FromString(BlockValuesText(*e));
    KeyRange(block, "Speed", 0, Speed[0], Speed[1], dataIssues);
    // Only the upper end of Speed is checked, so a range reaching above 0 still releases birds.
    // Those drawn with a speed of 0 or less are dropped at their first step; the negated
    // comparison also catches NaN.
    if (!(Speed[1] > 0))
        dataIssues.push_back("Speed: birds without speed never fly; none is released");
    Rotation = KeyInt(block, "Rotation", 0);
    // Emission values 0 and 1 are the release interval range, 2 the spread of start times, and 3
    // and 4 the range of birds per release.
    KeyTimeRange(block, "Emission", 0, EmitTime[0], EmitTime[1], "Emission", dataIssues);
    EmitDifTime = KeyInt(block, "Emission", 2);
    NotNegative(EmitDifTime, "Emission (start spread)", dataIssues);
    EmitAm[0] = KeyInt(block, "Emission", 3);
    EmitAm[1] = KeyInt(block, "Emission", 4);
    // Ordered first, then clamped: (5, -1) becomes (-1, 5) and then (0, 5).
    OrderRange(EmitAm[0], EmitAm[1], "Emission (birds)", dataIssues);
    NotNegative(EmitAm[0], "Emission (birds)", dataIssues);
    NotNegative(EmitAm[1], "Emission (birds)", dataIssues);
    Urls = ReadPictureUrls(block, folder, dataIssues);
}

// Bird pictures are centred, so (x, y) is the bird's middle and Rot turns it about that point.
void TBackgroundBirdRoute::Load() { Images = LoadPictures(Urls, kPieceFlags, true); }

void TBackgroundBirdRoute::Free()
{
    Birds.clear();
    Images.clear();
}

void TBackgroundBirdRoute::Update(float ff)
{
    const int64_t now = Now();
    // Existing birds step before any release, so a new bird first moves on the next update; a
    // batch can be empty when EmitAm starts at 0.
    StepPieces(Birds, [&](TBackgroundBird& bird) { return bird.Update(ff, now); });
    if (!(Speed[1] > 0) || !ReleaseDue(now, EmitTime[0], EmitTime[1]))
        return;
    const int count = RandInt(EmitAm[0], EmitAm[1]);
    for (int i = 0; i < count; ++i) {
        auto bird = std::make_shared<TBackgroundBird>();
        bird->img = PickPicture(Images);
        // Start anywhere in the Dim rectangle and end anywhere in Target, both drawn
        // independently.
        bird->x1 = Dim.x + RandFloat(0, Dim.w);
        bird->y1 = Dim.y + RandFloat(0, Dim.h);
        bird->x2 = Target.x + RandFloat(0, Target.w);
        bird->y2 = Target.y + RandFloat(0, Target.h);
        bird->x = bird->x1;
        bird->y = bird->y1;
        bird->Rot = static_cast<float>(Rotation);
        bird->Speed = RandFloat(Speed[0], Speed[1]);
        // Start times spread over 0..EmitDifTime ms after the release; all birds share the
        // Rotation key.
        bird->StartTime = now + RandInt(0, EmitDifTime);
        Birds.push_back(std::move(bird));
    }
}

void TBackgroundBirdRoute::Draw(float backgroundAlpha)
{
    for (const auto& bird : Birds)
        bird->Draw(backgroundAlpha);
    // The draw state is reset once, after the last bird.
    platform::ResetDrawState();
}

// ---- BOAT ----

void TBackgroundBoat::LoadData(const TBlockFile& block, const std::string&)
{
    // Handle is the pivot inside the picture; Angle holds the swing amplitude in degrees and its
    // speed, Jump the bob height and its speed.
    hx = KeyInt(block, "Handle", 0);
    hy = KeyInt(block, "Handle", 1);
    Angle = KeyFloat(block, "Angle", 0);
    AngleSpeed = KeyFloat(block, "Angle", 1);
    Move = KeyFloat(block, "Jump", 0);
    MoveSpeed = KeyFloat(block, "Jump", 1);
}

void TBackgroundBoat::Load()
{
    Image = LoadBackgroundPicture(Url, kPieceFlags);
    // Set after loading so that position and rotation refer to (hx, hy) in the picture.
    platform::SetImageHandle(Image, static_cast<float>(hx), static_cast<float>(hy));
}

void TBackgroundBoat::Reset()
{
    // Random phase and direction for both swings, so boats loaded together do not rock in step.
    AnglePer = RandFloat(0, 1);
    dAnglePer = RandInt(0, 1) ? 1.0f : -1.0f;
    MovePer = RandFloat(0, 1);
    dMovePer = RandInt(0, 1) ? 1.0f : -1.0f;
}

void TBackgroundBoat::Update(float ff)
{
    // Each phase runs to its end (+1 or -1) and turns back.
    auto swing = [ff](float& per, float& dPer, float speed) {
        // per approaches dPer (+1 or -1) and turns back on arrival, so it ranges over -1..1.
        per = Approach(per, dPer, speed, ff);
        if (per == dPer)
            dPer = -dPer;
    };
    swing(AnglePer, dAnglePer, AngleSpeed);
    swing(MovePer, dMovePer, MoveSpeed);
    // sin(90 * per) maps -1..1 to -1..1 with a gentle turn at the ends: per 0.5 gives about 0.71,
    // so an Angle of 6 tilts the boat about 4.2 degrees.
    CurrAngle = Angle * platform::SinD(90 * AnglePer);
    CurrMove = Move * platform::SinD(90 * MovePer);
}

void TBackgroundBoat::Draw(float backgroundAlpha)
{
    // A positive CurrMove moves the picture toward smaller y.
    DrawBackgroundPicture(Image, Dim.x, Dim.y - CurrMove, Plain(backgroundAlpha, 1, 1, CurrAngle));
    platform::ResetDrawState();
}

// ---- ROUTE ----

float TRouteObj::AlphaAt(float p, float minP, float maxP)
{
    // Fades in over 0..minP and out over maxP..1: with minP 0.1 and maxP 0.8, p 0.05 and p 0.9
    // both give 0.5. minP 0 means no fade-in, maxP 1 no fade-out, and the clamp keeps the result
    // in 0..1.
    float a = 1;
    if (p < minP)
        a = minP > 0 ? p / minP : 1;
    else if (p > maxP)
        a = maxP < 1 ? 1 - (p - maxP) / (1 - maxP) : 0;
    return std::clamp(a, 0.0f, 1.0f);
}

void TBackgroundRoute::LoadData(const TBlockFile& block, const std::string& folder)
{
    if (const PBlockFile e = block.isBlock("Track"))
        Track.FromString(BlockValuesText(*e));
    // The whole track, curve controls included, moves with the wide area's edge.
    for (TDim& key : Track.dim) {
        key.x -= 171;
        key.x1 -= 171;
        key.x2 -= 171;
    }
    // Keys are put in order before PutDim uses them.
    Track.Sort();
    if (Track.dim.empty())
        dataIssues.push_back("Track: no key; nothing is released");
    Speed = KeyFloat(block, "Speed", 0);
    // Written as a negated comparison, so NaN also counts as no speed.
    if (!(Speed > 0))
        dataIssues.push_back("Speed: a sprite needs a speed above 0; nothing is released");
    KeyTimeRange(block, "Emission", 0, EmitTime[0], EmitTime[1], "Emission", dataIssues);
    MinP = KeyFloat(block, "AlphaBorder", 0);
    MaxP = KeyFloat(block, "AlphaBorder", 1);
    // Each border is clamped to 0..1 first, then the pair is put in order.
    FadeBorder(MinP, "AlphaBorder", dataIssues);
    FadeBorder(MaxP, "AlphaBorder", dataIssues);
    OrderRange(MinP, MaxP, "AlphaBorder", dataIssues);
    // Urls, hx and hy grow together, one entry per listed picture, so they keep the same length.
    for (const auto& entry : ReadPictureList(block, folder)) {
        Urls.push_back(entry.url);
        hx.push_back(entry.hx);
        hy.push_back(entry.hy);
    }
    NoteEmptyList(Urls, dataIssues);
}

void TBackgroundRoute::Load()
{
    Images = LoadPictures(Urls, kPieceFlags, false);
    // Images[i] pairs with hx[i] and hy[i] because LoadPictures keeps the url order and count.
    for (size_t i = 0; i < Images.size(); ++i)
        platform::SetImageHandle(Images[i], static_cast<float>(hx[i]), static_cast<float>(hy[i]));
}

void TBackgroundRoute::Free()
{
    Objects.clear();
    Images.clear();
}

void TBackgroundRoute::Update(float ff)
{
    // Kept for Draw, which advances the sprites by this frame factor.
    lastFF_ = ff;
    // Sprites that Draw marked done are removed here; nothing else is stepped.
    StepPieces(Objects, [](TRouteObj& sprite) { return sprite.done; });
    const int64_t now = Now();
    // One sprite per release. Its speed and fade borders are copied in, so it keeps the values it
    // was released with.
    if (!Track.dim.empty() && Speed > 0 && ReleaseDue(now, EmitTime[0], EmitTime[1])) {
        auto sprite = std::make_shared<TRouteObj>();
        sprite->Img = PickPicture(Images);
        sprite->speed = Speed;
        sprite->MinP = MinP;
        sprite->MaxP = MaxP;
        Objects.push_back(std::move(sprite));
    }
    // Every sprite, the new one included, gets its track position for its current p and its fade
    // alpha, before Draw shows it.
    for (const auto& sprite : Objects) {
        Track.PutDim(sprite->d, sprite->p);
        sprite->alpha = TRouteObj::AlphaAt(sprite->p, sprite->MinP, sprite->MaxP);
    }
}

void TBackgroundRoute::Draw(float backgroundAlpha)
{
    // Each sprite is shown where it is, then moves on; once shown at the
    // end it leaves on the next update.
    for (const auto& sprite : Objects) {
        // The sprite is drawn at the place Update computed; p then moves on by speed times the
        // stored frame factor, capped at 1.
        DrawBackgroundPicture(sprite->Img, sprite->d.x, sprite->d.y, Plain(sprite->alpha * backgroundAlpha));
        if (sprite->p >= 1)
            sprite->done = true;
        else
            sprite->p = std::min(1.0f, sprite->p + sprite->speed * lastFF_);
    }
    platform::ResetDrawState();
}

// ---- CLOUDAREA ----

bool TCloudObj::Update(float ff)
{
    if (speed == 0)
        return true; // a still cloud would never leave
    x += speed * ff;
    // Fades in over the first 128 pixels travelled: 64 pixels in gives 0.5.
    const float fadeIn = std::min(1.0f, std::fabs(x - startX) / kCloudFade);
    // o: how far the leading edge is into the last fading stretch of the area.
    float o = 0;
    // Moving right, o is how far the cloud's right edge (x plus picture width) has passed a point
    // 128 pixels before the area's right edge; moving left, how far x has passed 128 pixels inside
    // the left edge. Example: area x 0 and w 1000, a picture 200 wide at x 750: limit 872, o 78,
    // alpha at most about 0.39.
    if (speed > 0) {
        const float limit = std::trunc(dim.x + dim.w - kCloudFade);
        o = x + static_cast<float>(platform::ImageWidth(Img)) - limit;
    } else {
        const float limit = std::trunc(dim.x + kCloudFade);
        o = limit - x;
    }
    o = std::clamp(o, 0.0f, kCloudFade);
    // At 128 the cloud has fully faded out and finishes; before that, alpha is the smaller of the
    // fade-in and the fade-out.
    if (o >= kCloudFade)
        return true;
    alpha = std::min(fadeIn, 1 - o / kCloudFade);
    return false;
}

void TBackgroundCloudArea::LoadData(const TBlockFile& block, const std::string& folder)
{
    KeyRange(block, "Speed", 0, Speed[0], Speed[1], dataIssues);
    // Only an exact 0..0 range stops releases; a range touching 0 may still release a cloud of
    // speed 0, which finishes at its first step.
    if (Speed[0] == 0 && Speed[1] == 0)
        dataIssues.push_back("Speed: clouds without speed never cross; none is released");
    KeyRange(block, "Alpha", 0, Alpha[0], Alpha[1], dataIssues);
    KeyTimeRange(block, "Emission", 0, EmitTime[0], EmitTime[1], "Emission", dataIssues);
    // Emission value 2 is the number of clouds per release.
    EmitPerOnce = KeyInt(block, "Emission", 2);
    NotNegative(EmitPerOnce, "Emission (count)", dataIssues);
    Urls = ReadPictureUrls(block, folder, dataIssues);
}

void TBackgroundCloudArea::Load() { Images = LoadPictures(Urls, kPieceFlags, false); }

void TBackgroundCloudArea::Free()
{
    Objects.clear();
    Images.clear();
}

void TBackgroundCloudArea::Update(float ff)
{
    StepPieces(Objects, [ff](TCloudObj& cloud) { return cloud.Update(ff); });
    const int64_t now = Now();
    if ((Speed[0] == 0 && Speed[1] == 0) || !ReleaseDue(now, EmitTime[0], EmitTime[1]))
        return;
    for (int i = 0; i < EmitPerOnce; ++i) {
        auto cloud = std::make_shared<TCloudObj>();
        cloud->Img = PickPicture(Images);
        cloud->dim = Dim;
        // The speed's sign sets the side: 0 or more starts at the left edge, negative at the
        // right, each at a random height within Dim.
        cloud->speed = RandFloat(Speed[0], Speed[1]);
        cloud->StandardAlpha = RandFloat(Alpha[0], Alpha[1]);
        cloud->y = Dim.y + RandFloat(0, Dim.h);
        cloud->x = cloud->speed >= 0 ? Dim.x : Dim.x + Dim.w;
        cloud->startX = cloud->x;
        Objects.push_back(std::move(cloud));
    }
}

void TBackgroundCloudArea::Draw(float backgroundAlpha)
{
    // Final alpha is the cloud's fade times its StandardAlpha times the background alpha.
    for (const auto& cloud : Objects)
        DrawBackgroundPicture(cloud->Img, cloud->x, cloud->y,
                              Plain(cloud->alpha * cloud->StandardAlpha * backgroundAlpha));
    platform::ResetDrawState();
}

// ---- PULSEIMAGE ----

void TBackgroundPulseImage::LoadData(const TBlockFile& block, const std::string&)
{
    // Pulse values: 0 is the base alpha, 1 the alpha added at the pulsar's peak, 2 the pulsar
    // speed; the pulsar starts at 0 or 1 at random.
    PulseBase = KeyFloat(block, "Pulse", 0);
    PulseAdd = KeyFloat(block, "Pulse", 1);
    Pulsar = CreatePulsar(KeyFloat(block, "Pulse", 2), static_cast<float>(RandInt(0, 1)));
}

void TBackgroundPulseImage::Load() { Image = LoadBackgroundPicture(Url, Flags); }

void TBackgroundPulseImage::Update(float ff) { StepPulsar(Pulsar, ff); }

void TBackgroundPulseImage::Draw(float backgroundAlpha)
{
    // Base 0.4 and add 0.6 give an alpha from 0.4 to 1, times the background alpha; blend, colour,
    // scale and rotation come from the object's own fields.
    const float alpha = (PulseBase + Pulsar.p * PulseAdd) * backgroundAlpha;
    DrawBackgroundPicture(Image, Dim.x, Dim.y, {Blend, R, G, B, alpha, ScaleX, ScaleY, Rotation});
    platform::ResetDrawState();
}

// ---- ROTIMAGE ----

void TBackgroundRotImage::LoadData(const TBlockFile& block, const std::string&)
{
    RotationStart = KeyFloat(block, "Rotation", 0);
    RotationSize = KeyFloat(block, "Rotation", 1);
    // Rotation values: 0 is the centre angle, 1 the swing size, 2 the pulsar speed.
    Pulsar = CreatePulsar(KeyFloat(block, "Rotation", 2), static_cast<float>(RandInt(0, 1)));
    HandleX = KeyInt(block, "Handle", 0);
    HandleY = KeyInt(block, "Handle", 1);
}

void TBackgroundRotImage::Load()
{
    Image = LoadBackgroundPicture(Url, Flags);
    platform::SetImageHandle(Image, static_cast<float>(HandleX), static_cast<float>(HandleY));
}

void TBackgroundRotImage::Update(float ff) { StepPulsar(Pulsar, ff); }

void TBackgroundRotImage::Draw(float backgroundAlpha)
{
    // cos(360 p) is 1 at p 0 and -1 at p 0.5, so as p swings the angle moves between start + size
    // and start - size: start 10 and size 5 give 5..15 degrees.
    const float rotation = RotationStart + RotationSize * platform::CosD(360 * Pulsar.p);
    DrawBackgroundPicture(Image, Dim.x, Dim.y, {Blend, R, G, B, Alpha * backgroundAlpha, ScaleX, ScaleY, rotation});
    platform::ResetDrawState();
}

// ---- FOG ----

bool TFogObj::Update(float ff, int64_t now)
{
    // After HideTime the target alpha becomes 0 and the piece fades at 0.0025 per frame-factor
    // unit; all the while it drifts by speed, turns by RotSpeed and grows by sSpeed.
    if (now > HideTime)
        dAlpha = 0;
    alpha = Approach(alpha, dAlpha, 0.0025f, ff);
    x += speed * ff;
    // fmod keeps Rot within -360..360; a negative RotSpeed can leave it negative.
    Rot = std::fmod(Rot + RotSpeed * ff, 360.0f);
    Scale += sSpeed * ff;
    // The piece is finished once it has faded to 0 with a target of 0.
    return alpha == 0 && dAlpha == 0;
}

void TBackgroundFog::LoadData(const TBlockFile& block, const std::string& folder)
{
    KeyRange(block, "Speed", 0, Speed[0], Speed[1], dataIssues);
    KeyRange(block, "Alpha", 0, Alpha[0], Alpha[1], dataIssues);
    // Scale is optional; without the block, Scale keeps its initial values.
    if (block.isBlock("Scale"))
        KeyRange(block, "Scale", 0, Scale[0], Scale[1], dataIssues);
    // Emission values 0 and 1 are the release interval, 2 and 3 the time before fading out, 4 the
    // pieces per release.
    KeyTimeRange(block, "Emission", 0, EmitTime[0], EmitTime[1], "Emission", dataIssues);
    KeyTimeRange(block, "Emission", 2, EmitTime[2], EmitTime[3], "Emission (life)", dataIssues);
    EmitPerOnce = KeyInt(block, "Emission", 4);
    NotNegative(EmitPerOnce, "Emission (count)", dataIssues);
    Urls = ReadPictureUrls(block, folder, dataIssues);
}

void TBackgroundFog::Load() { Images = LoadPictures(Urls, kPieceFlags, true); }

void TBackgroundFog::Free()
{
    Objects.clear();
    Images.clear();
}

void TBackgroundFog::Update(float ff)
{
    const int64_t now = Now();
    StepPieces(Objects, [ff, now](TFogObj& piece) { return piece.Update(ff, now); });
    // Speed is not checked here: fog pieces with speed 0 still fade out after their time.
    if (!ReleaseDue(now, EmitTime[0], EmitTime[1]))
        return;
    for (int i = 0; i < EmitPerOnce; ++i) {
        auto piece = std::make_shared<TFogObj>();
        piece->Img = PickPicture(Images);
        piece->x = Dim.x + RandFloat(0, Dim.w);
        piece->y = Dim.y + RandFloat(0, Dim.h);
        piece->speed = RandFloat(Speed[0], Speed[1]);
        // Each piece turns by up to half a degree per unit either way, from a random start angle,
        // with its own scale and alpha.
        piece->RotSpeed = RandFloat(-0.5f, 0.5f);
        piece->Rot = RandFloat(0, 360);
        piece->Scale = RandFloat(Scale[0], Scale[1]);
        piece->StandardAlpha = RandFloat(Alpha[0], Alpha[1]);
        piece->StartTime = now;
        // The time from release to the start of the fade-out, drawn from EmitTime[2]..EmitTime[3].
        piece->HideTime = now + RandInt(EmitTime[2], EmitTime[3]);
        Objects.push_back(std::move(piece));
    }
}

void TBackgroundFog::Draw(float backgroundAlpha)
{
    for (const auto& piece : Objects)
        DrawBackgroundPicture(piece->Img, piece->x, piece->y,
                              Plain(piece->alpha * piece->StandardAlpha * backgroundAlpha, piece->Scale, piece->Scale,
                                    piece->Rot));
    platform::ResetDrawState();
}

// ---- LIGHTNING ----

void TBackgroundLightning::Load() { Image = LoadBackgroundPicture(Url, platform::kImageDefaultFlags); }

// The first flash comes 2500..4000 ms after the reset.
void TBackgroundLightning::Reset() { WaitTime = Now() + RandInt(2500, 4000); }

void TBackgroundLightning::Update(float ff)
{
    // The flash fades by 0.05 per frame-factor unit, so from 1 it is gone after 20 units.
    LightA = std::max(0.0f, LightA - 0.05f * ff);
    const int64_t now = Now();
    // A due flash sets full light and schedules the next one 2500..4000 ms from now.
    if (now > WaitTime) {
        LightA = 1;
        WaitTime = now + RandInt(2500, 4000);
    }
}

void TBackgroundLightning::Draw(float backgroundAlpha)
{
    if (LightA <= 0)
        return;
    // Additive blend, scaled by the object's alpha, the background alpha and the fading flash.
    DrawBackgroundPicture(Image, Dim.x, Dim.y,
                          {platform::kBlendAdditive, R, G, B, Alpha * backgroundAlpha * LightA, ScaleX, ScaleY, Rotation});
    platform::ResetDrawState();
}

// ---- MANYCARS ----

bool TManyCarsObj::Update(float ff)
{
    // Per is the fraction of the way from StartX to targetX. The car finishes on reaching 1 and is
    // not placed there; speed 0.01 crosses in 100 units.
    Per += Speed * ff;
    if (Per >= 1)
        return true;
    x = StartX + (targetX - StartX) * Per;
    // Wheels turn 15 degrees per frame-factor unit, wrapped by fmod.
    Rotation = std::fmod(Rotation + 15 * ff, 360.0f);
    return false;
}

void TManyCarsObj::Draw() const
{
    if (!img)
        return; // wheels without their car would roll alone
    // Cars belong to the street: they stay opaque under a fade.
    DrawBackgroundPicture(img, x, y, Plain(1, DrawScaleX, 1));
    // Wheel offsets scale with DrawScaleX, so a negative value mirrors the car and moves its
    // wheels with it; multiplying the turn by -DrawScaleX reverses it with the mirror.
    for (int k = 0; k < 2; ++k)
        DrawBackgroundPicture(WheelImg[k], x + DrawScaleX * static_cast<float>(WheelX[k]),
                              y + static_cast<float>(WheelY[k]), Plain(1, 1, 1, -DrawScaleX * Rotation));
}

void TBackgroundManyCars::LoadData(const TBlockFile& block, const std::string& folder)
{
    // Time holds the release interval range.
    KeyTimeRange(block, "Time", 0, TimeStep[0], TimeStep[1], "Time", dataIssues);
    if (block.isBlock("DrawScaleX")) {
        DrawScaleX = KeyFloat(block, "DrawScaleX", 0);
        // 0 and NaN become 1; a negative value is kept and mirrors the cars.
        if (DrawScaleX == 0 || std::isnan(DrawScaleX)) {
            dataIssues.push_back("DrawScaleX: 0 would flatten the cars; 1 is used");
            DrawScaleX = 1;
        }
    }
    // Start gives the x where cars appear and the one y of the street; End gives only an x, so
    // cars drive level.
    StartX = KeyTrunc(block, "Start", 0);
    TheY = KeyTrunc(block, "Start", 1);
    EndX = KeyTrunc(block, "End", 0);
    Urls = ReadPictureUrls(block, folder, dataIssues);
    // Only the first kCarPictures pictures are kept, since the wheel pictures and WheelDist
    // offsets are indexed by car picture.
    if (Urls.size() > kCarPictures) {
        dataIssues.push_back("Images: " + std::to_string(Urls.size()) + " pictures listed, only the first " +
                             std::to_string(kCarPictures) + " have wheels and are used");
        Urls.resize(kCarPictures);
    }
    const std::string game = GameFolderOfBackground(folder);
    // Wheel picture i belongs to car picture i; the paths start from the game folder, not the
    // background's folder.
    WheelUrls = {game + "gfx/Backgrounds/Background-3/Car-0-Wheel-1.png",
                 game + "gfx/Backgrounds/Background-3/Car-1-Wheel.png",
                 game + "gfx/Backgrounds/Background-3/Car-2-Wheel.png"};
}

void TBackgroundManyCars::Load()
{
    Images = LoadPictures(Urls, kPieceFlags, false);
    // Only the wheels of listed cars are needed; both wheels share a picture.
    for (size_t i = 0; i < Images.size() && i < WheelImg.size(); ++i) {
        platform::ImagePtr wheel = LoadBackgroundPicture(WheelUrls[i], kPieceFlags);
        platform::MidHandle(wheel);
        WheelImg[i] = {wheel, wheel};
    }
}

void TBackgroundManyCars::Free()
{
    Cars.clear();
    Images.clear();
    WheelImg = {};
}

void TBackgroundManyCars::Update(float ff)
{
    // Cars step first; a due release then adds one car at StartX.
    StepPieces(Cars, [ff](TManyCarsObj& car) { return car.Update(ff); });
    const int64_t now = Now();
    if (!ReleaseDue(now, TimeStep[0], TimeStep[1]))
        return;
    // Bounded by both the loaded pictures and kCarPictures; Images is not empty because ReleaseDue
    // returned true.
    const size_t pictures = std::min(Images.size(), static_cast<size_t>(kCarPictures));
    const size_t i = static_cast<size_t>(RandInt(0, static_cast<int>(pictures) - 1));
    auto car = std::make_shared<TManyCarsObj>();
    car->img = Images[i];
    for (int k = 0; k < 2; ++k) {
        car->WheelImg[k] = WheelImg[i][static_cast<size_t>(k)];
        car->WheelX[k] = WheelDist[i][k][0];
        car->WheelY[k] = WheelDist[i][k][1];
    }
    car->StartX = static_cast<float>(StartX);
    car->targetX = static_cast<float>(EndX);
    car->x = car->StartX;
    car->y = static_cast<float>(TheY);
    // 0.01..0.015 per frame-factor unit: 67 to 100 units for the trip.
    car->Speed = RandFloat(0.01f, 0.015f);
    car->DrawScaleX = DrawScaleX;
    Cars.push_back(std::move(car));
}

void TBackgroundManyCars::Draw(float)
{
    for (const auto& car : Cars)
        car->Draw();
    platform::ResetDrawState();
}

// ---- CAR ----

float TBackgroundCar::AlphaAt(float per, float c0, float c1)
{
    // The same fade rule as TRouteObj::AlphaAt: borders 0.2 and 0.7 give 0.5 at per 0.1 and 0.5 at
    // per 0.85.
    float a = 1;
    if (per < c0)
        a = c0 > 0 ? per / c0 : 1;
    else if (per > c1)
        a = c1 < 1 ? 1 - (per - c1) / (1 - c1) : 0;
    return std::clamp(a, 0.0f, 1.0f);
}

void TBackgroundCar::LoadData(const TBlockFile& block, const std::string&)
{
    StartSpeed = Speed = KeyFloat(block, "Speed", 0);
    SpeedDelta = KeyFloat(block, "SpeedDelta", 0);
    // The car can move if either its start speed or its acceleration is positive; with neither, it
    // is marked as never arriving and stays waiting.
    if (!(StartSpeed > 0) && !(SpeedDelta > 0)) {
        dataIssues.push_back("Speed: no speed and no acceleration; the car never drives");
        neverArrives_ = true;
    }
    TargetX = KeyTrunc(block, "Target", 0);
    TargetY = KeyTrunc(block, "Target", 1);
    // Without the keys the car keeps its size and does not fade.
    if (block.isBlock("Scale")) {
        Scale[0] = KeyFloat(block, "Scale", 0);
        Scale[1] = KeyFloat(block, "Scale", 1);
    }
    if (block.isBlock("Alpha")) {
        AlphaCorner[0] = KeyFloat(block, "Alpha", 0);
        AlphaCorner[1] = KeyFloat(block, "Alpha", 1);
        FadeBorder(AlphaCorner[0], "Alpha", dataIssues);
        FadeBorder(AlphaCorner[1], "Alpha", dataIssues);
        OrderRange(AlphaCorner[0], AlphaCorner[1], "Alpha", dataIssues);
    }
    // WaitTime gives the pause range between trips; any non-zero Sensitive makes the car wait for
    // the others.
    KeyTimeRange(block, "WaitTime", 0, Time[0], Time[1], "WaitTime", dataIssues);
    isSensitive = KeyInt(block, "Sensitive", 0);
}

void TBackgroundCar::Load() { Image = LoadBackgroundPicture(Url, kPieceFlags); }

void TBackgroundCar::Reset()
{
    // WaitTime 0 means driving, so a wait always lies at 1 or later.
    WaitTime = std::max<int64_t>(1, Now() + RandInt(Time[0], Time[1]));
    // Each trip starts again at StartSpeed, dropping the speed gained on the last one.
    Speed = StartSpeed;
}

void TBackgroundCar::Update(float ff)
{
    if (WaitTime != 0) {
        // Waiting ends only after the wait time has passed; a car that never arrives waits for
        // ever.
        if (Now() <= WaitTime || neverArrives_)
            return;
        // A sensitive car starts only when no other car in the shared Sensitives list is moving.
        // Expired entries and the car itself are skipped, and the check repeats on every update.
        if (isSensitive && Sensitives) {
            for (const auto& weak : *Sensitives) {
                const auto other = weak.lock();
                if (other && other.get() != this && other->isMoving())
                    return; // keeps waiting until the road is clear
            }
        }
        // Starting puts the car at Dim with the start scale and returns; it first moves on the
        // next update, but Draw shows it from now on.
        WaitTime = 0;
        CurrX = Dim.x;
        CurrY = Dim.y;
        CurrScale = Scale[0];
        CurrPer = 0;
        return;
    }
    // Acceleration comes before the step: StartSpeed 0.01 with SpeedDelta 0.0001 and ff 1 gives
    // steps of 0.0101, 0.0102 and so on.
    Speed += SpeedDelta * ff;
    CurrPer += Speed * ff;
    if (CurrPer <= 1) {
        CurrX = Dim.x + (static_cast<float>(TargetX) - Dim.x) * CurrPer;
        CurrY = Dim.y + (static_cast<float>(TargetY) - Dim.y) * CurrPer;
        CurrScale = Scale[0] + (Scale[1] - Scale[0]) * CurrPer;
    } else {
        CurrPer = 1;
        Reset();
    }
}

void TBackgroundCar::Draw(float backgroundAlpha)
{
    // Hidden while waiting.
    if (WaitTime != 0)
        return;
    // Alpha follows the trip fraction through AlphaAt, and the scale grows from Scale[0] to
    // Scale[1] along the trip.
    const float alpha = AlphaAt(CurrPer, AlphaCorner[0], AlphaCorner[1]) * backgroundAlpha;
    DrawBackgroundPicture(Image, CurrX, CurrY, Plain(alpha, CurrScale, CurrScale));
    platform::ResetDrawState();
}

} // namespace citymap
