/*
 * Builds and draws lightning bolts as chains of textured segments. A bolt's constructor records
 * its end points and makes a first shape. Each draw call reshapes the bolt when its 40 ms step is
 * due, advances the appeared count n and the erased count e, and sets each segment's alpha from
 * them before drawing. All bolts share the three segment pictures, which LoadLightningPictures
 * sets. The list calls draw on each bolt once per frame and drops the bolts that return 1.
 */
#include "level/lightning.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"

namespace level {

namespace {

constexpr int kLinePictures = 3;

// The array is a function-local static, so it exists from the first call and holds the pictures
// for the rest of the program.
std::array<platform::ImagePtr, kLinePictures>& Pictures()
{
    static std::array<platform::ImagePtr, kLinePictures> pics;
    return pics;
}

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Trailing zeros go first and then a bare point: 2.5 prints as "2.500000" and ends as "2.5", while
// 3 becomes "3." and ends as "3".
std::string Number(float v)
{
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

void LoadLightningPictures(const std::string& gameDir)
{
    auto& pics = Pictures();
    const std::string dir = gameDir + "gfx/effects/Lightning/";
    for (int i = 0; i < kLinePictures; ++i)
        pics[static_cast<size_t>(i)] = platform::LoadImage(dir + "line" + std::to_string(i) + ".png");
    // The cap's handle sits at its last column, so the rotated cap ends exactly at p1, where the
    // body starts from its left-edge handle.
    const int capW = platform::ImageWidth(pics[0]);
    const int capHalf = platform::ImageHeight(pics[0]) / 2;
    platform::SetImageHandle(pics[0], static_cast<float>(capW - 1), static_cast<float>(capHalf));
    platform::SetImageHandle(pics[1], 0, static_cast<float>(capHalf));
    platform::SetImageHandle(pics[2], 0, static_cast<float>(capHalf));
}

platform::ImagePtr LightningPicture(int i)
{
    // An index outside 0 to 2 gives a null picture instead of reading past the array.
    if (i < 0 || i >= kLinePictures)
        return nullptr;
    return Pictures()[static_cast<size_t>(i)];
}

// ---- TLGVector ----

void TLGVector::Move(float angle, float distance)
{
    x += distance * platform::CosD(angle);
    y += distance * platform::SinD(angle);
}

// ---- TLGLine ----

TLGLine::TLGLine(TLGVector from, TLGVector to, float thickness, int red, int green, int blue)
    : p1(from), p2(to), thick(thickness), r(red), g(green), b(blue)
{
    // Example: a segment from (0, 0) to (3, 4) gives odl 5 and rot about 53.13 degrees.
    odx = p2.x - p1.x;
    ody = p2.y - p1.y;
    rot = std::atan2(ody, odx) * kRadToDeg;
    odl = std::sqrt(odx * odx + ody * ody);
}

void TLGLine::draw(float ff)
{
    // Alpha a moves toward its target da by 0.2 per nominal frame.
    if (a < da)
        a = std::min(da, a + 0.2f * ff);
    else if (a > da)
        a = std::max(da, a - 0.2f * ff);
    if (a <= 0)
        return;
    // The caller's alpha is kept and multiplied in, then restored together with scale and
    // rotation; the colour stays set.
    const float A = platform::GetAlpha();
    platform::SetColor(r, g, b);
    platform::SetScale(thick, thick);
    platform::SetRotation(rot);
    platform::SetAlpha(a * A);
    platform::DrawImage(LightningPicture(0), p1.x, p1.y);
    // The body, one pixel long, stretched over the whole segment.
    platform::SetScale(odl, thick);
    platform::DrawImage(LightningPicture(1), p1.x, p1.y);
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetAlpha(A);
}

// ---- TLightningBolt ----

TLightningBolt::TLightningBolt(float fromX, float fromY, float toX, float toY, float thickness, int r, int g, int b,
                               int lifeMs, int64_t now, platform::Random& rnd)
    : lifeTime(now + lifeMs), rnd_(&rnd)
{
    CreateBasicInfo(fromX, fromY, toX, toY, r, g, b);
    CreateBasicLine(thickness, r, g, b);
}

// Example: e = 0 and n = 3.5 give 0 for segment 0, 1 for segments 1 to 3, and 0 from segment 4 on.
float TLightningBolt::CountAlpha(int i) const
{
    const float fi = static_cast<float>(i);
    if (fi <= e)
        return 0;
    return fi <= n ? 1.0f : 0.0f;
}

int TLightningBolt::draw(int64_t now, float ff, bool drawing)
{
    // Reshaping replaces lines, so every alpha is recomputed below in the same call.
    if (now > stepTime) {
        stepTime = now + 40;
        RandomizeMe();
    }
    const float L = static_cast<float>(lines.size());
    // Erasing starts only after lifeTime, while growth goes on; both counts stop at the segment
    // count L.
    if (now > lifeTime)
        e = std::min(L, e + 10 * ff);
    n = std::min(L, n + 10 * ff);
    if (drawing) {
        platform::SetBlend(platform::kBlendAdditive);
        platform::SetAlpha(1);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        TLGLine& line = lines[i];
        line.da = line.a = CountAlpha(static_cast<int>(i));
        if (drawing)
            line.draw(ff);
    }
    if (drawing)
        platform::ResetDrawState();
    // Once e reaches L, n equals L as well and the last segment's alpha is 0, so the bolt reports
    // that it has vanished.
    return e == n && (lines.empty() || lines.back().a == 0) ? 1 : 0;
}

void TLightningBolt::CreateBasicInfo(float fromX, float fromY, float toX, float toY, int r, int g, int b)
{
    x1 = fromX;
    y1 = fromY;
    x2 = toX;
    y2 = toY;
    red = r;
    green = g;
    blue = b;
    odx = x2 - x1;
    ody = y2 - y1;
    length = std::sqrt(odx * odx + ody * ody);
    rot = std::atan2(ody, odx) * kRadToDeg;
    // This is the direction perpendicular to the bolt, along which every sideways displacement is
    // applied.
    sideRot = rot + 90;
    firstPoint = {std::trunc(x1), std::trunc(y1)};
}

void TLightningBolt::RandomizeMe()
{
    length = std::sqrt(odx * odx + ody * ody);
    rot = std::atan2(ody, odx) * kRadToDeg;
    // One shift k applies to all three channels and tints the whole shape. It starts from the base
    // colour each time, so repeated reshaping never drifts.
    const int k = rnd_->Int(-25, 25);
    CreateBasicLine(_thick, red + k, green + k, blue + k);
}

void TLightningBolt::CreateInitialization(float thickness, int r, int g, int b)
{
    _thick = thickness;
    _r = r;
    _g = g;
    _b = b;
    // Example: a length of 95 gives 9 positions and so 10 segments; under 10 pixels there are no
    // positions and one straight segment.
    const int m = static_cast<int>(length / 10);
    positions_.resize(static_cast<size_t>(std::max(0, m)));
    for (float& p : positions_)
        p = rnd_->Float(0, 1);
    // Sorting makes the points advance along the bolt, so segments chain without doubling back.
    std::sort(positions_.begin(), positions_.end());
}

void TLightningBolt::CreateBasicLine(float thickness, int r, int g, int b)
{
    CreateInitialization(thickness, r, g, b);
    std::vector<TLGLine> shape;
    shape.reserve(positions_.size() + 1);
    TLGVector prev = firstPoint;
    float prevPos = 0, prevDisp = 0;
    for (const float p : positions_) {
        // This is the step in pixels divided by 80. With length 200 and a step of 0.1, scale is
        // 0.25, so disp is a quarter of the new target plus three quarters of the previous
        // displacement.
        const float scale = length * (1.0f / 80.0f) * (p - prevPos);
        // Pulled back to the line over the last 5 %, so the bolt meets its end.
        const float envelope = p <= 0.95f ? 1.0f : 20 * (1 - p);
        const float d = static_cast<float>(rnd_->Int(-80, 80));
        const float disp = (d - (1 - scale) * (d - prevDisp)) * envelope;
        TLGVector point{std::trunc(x1 + odx * p), std::trunc(y1 + ody * p)};
        point.Move(sideRot, disp);
        // Each inner segment gets 0.5 to 1.5 times the thickness and its own colour jitter of up
        // to 25 per channel.
        const float thick = thickness * (1 + rnd_->Float(-0.5f, 0.5f));
        const int cr = _r + rnd_->Int(-25, 25);
        const int cg = _g + rnd_->Int(-25, 25);
        const int cb = _b + rnd_->Int(-25, 25);
        shape.emplace_back(prev, point, thick, cr, cg, cb);
        prev = point;
        prevPos = p;
        prevDisp = disp;
    }
    const int k = rnd_->Int(-15, 15);
    // The closing segment always ends at the truncated end point, with the unscaled thickness and
    // a smaller colour shift.
    shape.emplace_back(prev, TLGVector{std::trunc(x2), std::trunc(y2)}, thickness, _r + k, _g + k, _b + k);
    lines = std::move(shape);
}

std::string TLightningBolt::Text() const
{
    return "n = " + Number(n) + " e = " + Number(e) + " lifeTime = " + std::to_string(lifeTime) +
           "  stepTime = " + std::to_string(stepTime);
}

// ---- TLightningList ----

void TLightningList::Draw(int64_t now, float ff, bool drawing)
{
    // remove_if calls the predicate once per bolt, in order, so each bolt advances and draws
    // exactly once per call.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const PLightningBolt& b) { return b->draw(now, ff, drawing) == 1; }),
                items.end());
}

} // namespace level
