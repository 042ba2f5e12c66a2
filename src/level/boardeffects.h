// Short-lived pictures over the board: the debris that flies off when an
// obstacle goes (the three pieces of an opened chest, the four pieces of a
// broken chain) and the sixteen pieces of a coin layer that crumbles.
//
// Each effect waits in place, fully visible, until its start time, then moves
// for MaxLifeTime milliseconds (progress `per` from 0 to 1), is drawn once
// more at 1 and leaves the list on the following frame. Times are clock
// milliseconds and motion is scaled by the frame factor; both are passed in,
// so the effects run on any clock (the level screen passes its controller's).
// Random choices come from the stream the caller hands over (the level
// screen's stream of looks), so they never shift the board's own numbers.
//
// The effects live in one program-wide list, shared by reference; the level
// screen draws it after the fly objects and empties it when a level is
// prepared. Tested in tests/level/test_boardeffects.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"
#include "gui/images.h"

namespace platform {
class Random;
}

namespace level {

// Effect pictures by number: 0 .. 2 the chest's pieces, 3 .. 6 the chain's.
enum { kEffectChest0 = 0, kEffectChain0 = 3, kEffectPictures = 7 };

// Loads the effect pictures (handled at their centres) and the two crumble
// pictures from the game folder `gameDir` (with its trailing "/"); missing
// pictures draw nothing.
void LoadBoardEffectPictures(const std::string& gameDir);
gui::PImg BoardEffectPicture(int n);
// The crumble picture of a cell kind (52 x 52): kinds 2 and 3 have one, every
// other kind none.
platform::ImagePtr CrumblePicture(int tileKindId);

class TGameBoardEffect;
using PGameBoardEffect = std::shared_ptr<TGameBoardEffect>;

class TGameBoardEffect {
public:
    virtual ~TGameBoardEffect() = default;

    float x = 0, y = 0;
    float FlipScaleX = 1;   // -1 draws the picture mirrored
    float rot = 0;          // degrees
    float scale = 1;
    float alpha = 1;        // 0..1
    int n = 0;              // effect picture
    float per = 0;          // progress 0..1
    int64_t startTime = 0;  // clock ms from which it moves; drawn still before
    int64_t lifeTime = 0;   // clock ms at which it started moving
    bool moving = false;    // lifeTime is set (a clock may read 0)
    int MaxLifeTime = 0;    // ms of movement; 0 removes it at its first drawing

    // Appends to the board effects list.
    static void Add(PGameBoardEffect effect);
    // Takes the effect out of the list (a walk over the list goes on with the
    // next one).
    void Destroy();

    // ---- DRAWING ----
    // One frame at clock `now` and frame factor ff: waiting, moving or gone.
    // With `drawing` false the effect moves and leaves the list as it would,
    // but draws nothing (headless runs).
    void Draw(int64_t now, float ff, bool drawing = true);
    virtual void DrawNormal() const;

    // ---- UPDATING ----
    void Start(int64_t now);
    void CountPer(int64_t now);
    virtual void update(float /*ff*/) {}
};

// A piece of an opened chest: thrown up and to its side, falling, turning
// the way it flies.
class TChestEffect : public TGameBoardEffect {
public:
    float adx = 0, ady = 0;  // speed, pixels per nominal frame
    float rotSpeed = 0;      // degrees per nominal frame

    // Piece n at (x, y), moving `delayMs` from `now` for `durationMs`; side
    // -1 flies left, 1 right, 0 up.
    static std::shared_ptr<TChestEffect> CreateNew(int n, float x, float y, int delayMs, int durationMs, int side,
                                                   int64_t now, platform::Random& rnd);
    void update(float ff) override;
};

// A piece of a broken chain: thrown along `angle` (degrees), falling ever
// faster.
class TChainEffect : public TGameBoardEffect {
public:
    float ax = 0, ay = 0;
    float rotSpeed = 0;

    static std::shared_ptr<TChainEffect> CreateNew(int n, float x, float y, int delayMs, int durationMs,
                                                   float angle, float flip, int64_t now, platform::Random& rnd);
    void update(float ff) override;
};

// One 13 px square of a crumbling coin layer, turning about its top-left
// corner.
class TCrashedTilePart : public TGameBoardEffect {
public:
    platform::ImagePtr myImg;
    float DrawX = 0, DrawY = 0, DrawW = 0, DrawH = 0;  // source rectangle in myImg
    float ax = 0, ay = 0;
    float rotSpeed = 0;

    void DrawNormal() const override;
    void update(float ff) override;
};

// ---- The board effects list ----

class TBoardEffectList {
public:
    std::vector<PGameBoardEffect> items;
    void Add(PGameBoardEffect e) { items.push_back(std::move(e)); }
    void Remove(const TGameBoardEffect* e);
    void Clear() { items.clear(); }
    bool Empty() const { return items.empty(); }
    size_t Count() const { return items.size(); }
    // Draw of every effect in list order; effects leaving the list meanwhile
    // never disturb the walk.
    void Draw(int64_t now, float ff, bool drawing = true);
};

// The program's board effects list.
TBoardEffectList& BoardEffects();

// ---- Effect groups ----
// (x, y) is the drawing centre of the cell.

// The lid and two pieces of a chest (obstacle 3).
void ChestDebris(float x, float y, int64_t now, platform::Random& rnd);
// The four pieces of a chain: obstacle 1 as drawn, obstacle 2 mirrored.
void ChainDebris(int obstacleId, float x, float y, int64_t now, platform::Random& rnd);
// The sixteen pieces of a coin layer of cell kind `oldKindId` bursting out
// from the 52 x 52 square centred on the cell. (The board plays the crumble
// sound itself.)
void CrumbledLayer(int oldKindId, float x, float y, int64_t now, platform::Random& rnd);

} // namespace level
