// The background kinds that draw pictures (besides IMAGE in backgrounds.h):
// birds flying in flocks, a rocking boat, sprites along a track, drifting
// clouds, pulsing and swinging pictures, fog, lightning, a road of cars and
// single cars that wait and drive.
//
// The emitting kinds own the pieces they release in a list of their own; a
// piece that has finished leaves its list after the walk over the list, never
// during it. Every emission timer is set from now (next = now + interval), so
// a long frame or a pause releases one emission, not a burst. Random ranges
// read from data are put in order when loading (noted in dataIssues); an
// empty picture list emits nothing and a picture that failed to load draws
// nothing.
//
// Tested in tests/citymap/test_backgrounds.cpp with a virtual clock, fixed
// frame factors and the background drawing recorder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "citymap/backgrounds.h"
#include "fx/pulsar.h"
#include "fx/tracks.h"

namespace citymap {

// The object for a picture kind keyword (upper case: IMAGE, BIRDROUTE, BOAT,
// ROUTE, CLOUDAREA, PULSEIMAGE, ROTIMAGE, FOG, LIGHTNING, MANYCARS, CAR), or
// none for any other word.
std::shared_ptr<TBackgroundObject> CreatePictureKind(const std::string& keyword);

// One entry of an Images list: the file (folder + "/" + value 0) and, for
// routes, the picture's handle (values 1 and 2).
struct TBackgroundPictureEntry {
    std::string url;
    int hx = 0, hy = 0;
};
// The `url` entries of the block's sub-block Images, in file order.
std::vector<TBackgroundPictureEntry> ReadPictureList(const TBlockFile& block, const std::string& folder);

// The kinds that release pieces on a timer, each piece showing one picture
// of a list (BIRDROUTE, ROUTE, CLOUDAREA, FOG, MANYCARS): the list and the
// time of the next release.
class TBackgroundEmitter : public TBackgroundObject {
public:
    std::vector<std::string> Urls;
    std::vector<platform::ImagePtr> Images;
    int64_t CurrTime = 0; // next release

    // The first release waits a whole interval from now.
    void Reset() override;

protected:
    // True when a release is due: there are pictures and now is past
    // CurrTime. The next release is then set random(lo, hi) ms from now.
    bool ReleaseDue(int64_t now, int lo, int hi);
};

// ---- BIRDROUTE ----

// One bird flying in a straight line from (x1, y1) to (x2, y2); p runs 0 to 1.
class TBackgroundBird {
public:
    platform::ImagePtr img;
    float x = 0, y = 0, p = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float Rot = 0, Speed = 0, Alpha = 0;
    int64_t StartTime = 0; // it stays hidden and still until then

    // One frame; true once it has finished (it reached the end on an earlier frame).
    bool Update(float ff, int64_t now);
    void Draw(float backgroundAlpha) const;
};

class TBackgroundBirdRoute : public TBackgroundEmitter {
public:
    std::vector<std::shared_ptr<TBackgroundBird>> Birds;
    TDim Target; // the area the birds fly to (no 171 taken off)
    float Speed[2] = {0, 0};
    int EmitTime[2] = {0, 0}; // interval between flocks, ms
    int EmitDifTime = 0;      // start times of one flock spread over this many ms
    int EmitAm[2] = {0, 0};   // birds per flock
    int Rotation = 0;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override;
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- BOAT ----

class TBackgroundBoat : public TBackgroundObject {
public:
    float Angle = 0, AngleSpeed = 0, AnglePer = 0, dAnglePer = 1;
    float Move = 0, MoveSpeed = 0, MovePer = 0, dMovePer = 1;
    float CurrAngle = 0, CurrMove = 0;
    int hx = 0, hy = 0;
    platform::ImagePtr Image;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Reset() override;
    void Free() override { Image.reset(); }
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- ROUTE ----

// One sprite along its route's track; drawn at p, then moved on.
class TRouteObj {
public:
    platform::ImagePtr Img;
    TDim d; // position at p
    float p = 0, speed = 0, MinP = 0, MaxP = 1;
    float alpha = 0; // fade at p
    bool done = false; // drawn at p = 1

    // The alpha of a sprite at p between the fade borders minP and maxP.
    static float AlphaAt(float p, float minP, float maxP);
};

class TBackgroundRoute : public TBackgroundEmitter {
public:
    std::vector<std::shared_ptr<TRouteObj>> Objects;
    std::vector<int> hx, hy;
    TTrack Track;
    float Speed = 0;
    int EmitTime[2] = {0, 0};
    float MinP = 0, MaxP = 1;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override;
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;

private:
    float lastFF_ = 1; // the frame factor a sprite moves by after it is drawn
};

// ---- CLOUDAREA ----

// One cloud crossing the area `dim` sideways; fades in over its first 128
// pixels of travel and out over the last 128 before it leaves the area.
class TCloudObj {
public:
    platform::ImagePtr Img;
    TDim dim;
    float StandardAlpha = 1, alpha = 0, speed = 0, x = 0, y = 0;
    float startX = 0; // where it entered

    // One frame; true once it has left the area.
    bool Update(float ff);
};

class TBackgroundCloudArea : public TBackgroundEmitter {
public:
    std::vector<std::shared_ptr<TCloudObj>> Objects;
    int EmitTime[2] = {0, 0};
    int EmitPerOnce = 0;
    float Speed[2] = {0, 0}, Alpha[2] = {0, 0};

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override;
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- PULSEIMAGE ----

class TBackgroundPulseImage : public TBackgroundObject {
public:
    int Flags = -1;
    platform::ImagePtr Image;
    float PulseBase = 0, PulseAdd = 0;
    TPulsar Pulsar;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override { Image.reset(); }
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- ROTIMAGE ----

class TBackgroundRotImage : public TBackgroundObject {
public:
    int Flags = -1;
    platform::ImagePtr Image;
    float RotationStart = 0, RotationSize = 0;
    TPulsar Pulsar;
    int HandleX = 0, HandleY = 0;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override { Image.reset(); }
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- FOG ----

// One fog piece: drifts, turns and grows; fades in, and out after HideTime.
class TFogObj {
public:
    platform::ImagePtr Img;
    float StandardAlpha = 1, alpha = 0, dAlpha = 1;
    float speed = 0, RotSpeed = 0, Rot = 0, sSpeed = 0.001f, Scale = 1;
    float x = 0, y = 0;
    int64_t StartTime = 0, HideTime = 0;

    // One frame; true once it has faded out.
    bool Update(float ff, int64_t now);
};

class TBackgroundFog : public TBackgroundEmitter {
public:
    std::vector<std::shared_ptr<TFogObj>> Objects;
    int EmitTime[4] = {0, 0, 0, 0}; // interval min, max; life min, max
    int EmitPerOnce = 0;
    float Speed[2] = {0, 0}, Alpha[2] = {0, 0}, Scale[2] = {1, 1};

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override;
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- LIGHTNING ----

class TBackgroundLightning : public TBackgroundObject {
public:
    platform::ImagePtr Image;
    float LightA = 0;     // the flash, 1 falling to 0
    int64_t WaitTime = 0; // next flash

    void Load() override;
    void Reset() override;
    void Free() override { Image.reset(); }
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- MANYCARS ----

// One car of a road: from StartX to targetX, its two wheels turning.
class TManyCarsObj {
public:
    platform::ImagePtr img;
    int WheelX[2] = {0, 0}, WheelY[2] = {0, 0};
    platform::ImagePtr WheelImg[2];
    float Rotation = 0; // wheel angle, degrees
    float x = 0, y = 0, StartX = 0, targetX = 0, Per = 0, Speed = 0;
    float DrawScaleX = 1;

    // One frame; true once it has arrived.
    bool Update(float ff);
    void Draw() const;
};

class TBackgroundManyCars : public TBackgroundEmitter {
public:
    static constexpr int kCarPictures = 3; // one wheel set for each

    std::array<std::array<platform::ImagePtr, 2>, kCarPictures> WheelImg;
    std::array<std::string, kCarPictures> WheelUrls; // game folder + the wheel file
    int WheelDist[kCarPictures][2][2] = {{{101, 193}, {609, 193}}, {{106, 200}, {615, 200}}, {{103, 191}, {636, 191}}};
    std::vector<std::shared_ptr<TManyCarsObj>> Cars;
    int TimeStep[2] = {0, 0};
    int StartX = 0, EndX = 0, TheY = 0;
    float DrawScaleX = 1;

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Free() override;
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;
};

// ---- CAR ----

// A car that waits, then drives from Dim's point to its target while
// accelerating, scaling and fading in and out, then waits again. Sensitive
// cars of one background share a list and never start while another of them
// is in the first 80 % of its drive.
class TBackgroundCar : public TBackgroundObject {
public:
    platform::ImagePtr Image;
    float Scale[2] = {1, 1};       // at the start and the end; 1, 1 without the key
    int Time[2] = {0, 0};          // pause between drives, ms
    float AlphaCorner[2] = {0, 1}; // fade-in ends, fade-out starts; no fade without the key
    float Speed = 0, StartSpeed = 0, SpeedDelta = 0;
    int TargetX = 0, TargetY = 0;
    float CurrX = 0, CurrY = 0, CurrScale = 1, CurrPer = 0;
    int64_t WaitTime = 0; // 0 while driving, else when the next drive starts
    int isSensitive = 0;
    // Every sensitive car of the background, this one included (set by the background).
    std::shared_ptr<std::vector<std::weak_ptr<TBackgroundCar>>> Sensitives;

    bool isMoving() const { return WaitTime == 0 && CurrPer < 0.8f; }
    // The fade at progress per between the corners c0 and c1.
    static float AlphaAt(float per, float c0, float c1);

    void LoadData(const TBlockFile& block, const std::string& folder) override;
    void Load() override;
    void Reset() override;
    void Free() override { Image.reset(); }
    void Update(float ff) override;
    void Draw(float backgroundAlpha) override;

private:
    bool neverArrives_ = false; // no speed and no acceleration: it never starts
};

} // namespace citymap
