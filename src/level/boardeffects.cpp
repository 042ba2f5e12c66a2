/*
 * Runs short flying-debris effects on the game board: chest pieces, chain pieces, and a crumbling
 * tile split into sixteen squares. Their pictures load once into a static store, and an index or
 * tile kind selects one. Every effect sits in one static list, and TBoardEffectList::Draw walks it
 * each frame. For each effect, Draw starts its clock once the start time arrives, turns the
 * elapsed time into a fraction per from 0 to 1, moves it through the subclass's update, and draws
 * it. After per has reached 1, the effect removes itself on its next pass. The group functions at
 * the end create several effects at once, with random delays, speeds and spins.
 */
#include "level/boardeffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"

namespace level {

namespace {

// The effect pictures are indexed by an effect's n; crumble slot 0 serves tile kind 2 and slot 1
// serves tile kind 3.
struct Pictures {
    std::array<gui::PImg, kEffectPictures> effect;
    std::array<platform::ImagePtr, 2> crumble; // cell kinds 2 and 3
};

Pictures& Pics()
{
    static Pictures pics;
    return pics;
}

// Returns 0 for 0, so a zero side or speed gives no spin direction.
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// Both debris kinds fade over the last quarter of their flight from the value
// their formula gives there (0.833).
float DebrisFade(float per) { return 1 - (per - 0.7f) / 0.3f; }

} // namespace

void LoadBoardEffectPictures(const std::string& gameDir)
{
    // The order of these names fixes each picture's index: the three board pictures come first,
    // then the four chain pictures.
    static const char* files[kEffectPictures] = {"board-0.png", "board-1.png", "board-2.png", "chain-0.png",
                                                 "chain-1.png", "chain-2.png", "chain-3.png"};
    const std::string dir = gameDir + "gfx/effects/Board/";
    for (int i = 0; i < kEffectPictures; ++i) {
        auto img = gui::LoadImg(dir + files[i]);
        // The handle is centred, so an effect's x and y name the middle of its picture.
        gui::MidHandleImg(img);
        Pics().effect[static_cast<size_t>(i)] = img;
    }
    for (int i = 0; i < 2; ++i) {
        auto img = platform::LoadImage(dir + "Tile" + std::to_string(i) + ".png");
        platform::MidHandle(img);
        Pics().crumble[static_cast<size_t>(i)] = img;
    }
}

gui::PImg BoardEffectPicture(int n)
{
    // An out-of-range index gives no picture instead of reading past the array.
    if (n < 0 || n >= kEffectPictures)
        return nullptr;
    return Pics().effect[static_cast<size_t>(n)];
}

platform::ImagePtr CrumblePicture(int tileKindId)
{
    if (tileKindId != 2 && tileKindId != 3)
        return nullptr;
    // For example, kind 3 reads slot 1.
    return Pics().crumble[static_cast<size_t>(tileKindId - 2)];
}

// ---- TGameBoardEffect ----

void TGameBoardEffect::Add(PGameBoardEffect effect) { BoardEffects().Add(std::move(effect)); }

// Erases by pointer. The list's Draw walks a copy, so the effect stays alive until that walk ends.
void TGameBoardEffect::Destroy() { BoardEffects().Remove(this); }

void TGameBoardEffect::Draw(int64_t now, float ff, bool drawing)
{
    // A zero lifetime removes the effect at once, which also keeps CountPer from dividing by zero.
    if (MaxLifeTime == 0) {
        Destroy();
        return;
    }
    // Before its start time the effect does not move, but it is still drawn where it was spawned
    // when drawing is true.
    if (now >= startTime) {
        if (!moving)
            Start(now);
        // At 1 the effect leaves the list, but is still moved and drawn once.
        CountPer(now);
        update(ff);
    }
    if (drawing)
        DrawNormal();
}

void TGameBoardEffect::DrawNormal() const
{
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(alpha);
    platform::SetScale(scale * FlipScaleX, scale);
    platform::SetRotation(rot);
    platform::SetBlend(platform::kBlendAlpha);
    gui::DrawImg(BoardEffectPicture(n), x, y);
    platform::ResetDrawState();
}

// ---- UPDATING ----

void TGameBoardEffect::Start(int64_t now)
{
    moving = true;
    lifeTime = now;
}

void TGameBoardEffect::CountPer(int64_t now)
{
    // The check comes before the new value is computed, so the frame that reaches 1 still moves
    // and draws the effect; removal happens on the following pass.
    if (per == 1.0f) {
        Destroy();
        return;
    }
    // For example, lifeTime 1000, MaxLifeTime 1500 and now 1750 give per 0.5. The clamp holds per
    // at exactly 1 from then on, so the equality test above is met.
    per = std::clamp(static_cast<float>(now - lifeTime) / static_cast<float>(MaxLifeTime), 0.0f, 1.0f);
}

// ---- TChestEffect ----

std::shared_ptr<TChestEffect> TChestEffect::CreateNew(int n, float x, float y, int delayMs, int durationMs, int side,
                                                      int64_t now, platform::Random& rnd)
{
    auto e = std::make_shared<TChestEffect>();
    e->MaxLifeTime = durationMs;
    e->startTime = now + delayMs;
    e->x = x;
    e->y = y;
    e->n = n;
    // A negative side throws the piece left at 2 to 4 units per frame and a positive side throws
    // it right; side 0 picks anywhere from -2 to 2.
    if (side < 0)
        e->adx = -rnd.Float(2, 4);
    else if (side > 0)
        e->adx = rnd.Float(2, 4);
    else
        e->adx = rnd.Float(-2, 2);
    // The vertical start is a whole number from 2 to 4, always upward.
    e->ady = -static_cast<float>(rnd.Int(2, 4));
    // The spin follows the side; for side 0, Sign gives 0 and the spin is drawn at random below.
    e->rotSpeed = Sign(static_cast<float>(side)) * rnd.Float(4, 8);
    if (e->rotSpeed == 0)
        e->rotSpeed = rnd.Float(-8, 8);
    Add(e);
    return e;
}

void TChestEffect::update(float ff)
{
    // At per 0.85 this gives 1 - 0.15/0.3 = 0.5, and at per 1 it gives 0.
    if (per >= 0.75f)
        alpha = DebrisFade(per);
    x += adx * ff;
    y += ady * ff;
    // Gravity adds 0.2 per frame factor, and the fall speed is capped at 6.
    ady = std::min(6.0f, ady + 0.2f * ff);
    // The spin direction follows the current horizontal direction, so a piece flying left turns
    // the other way.
    rot += rotSpeed * Sign(adx) * ff;
}

// ---- TChainEffect ----

std::shared_ptr<TChainEffect> TChainEffect::CreateNew(int n, float x, float y, int delayMs, int durationMs,
                                                      float angle, float flip, int64_t now, platform::Random& rnd)
{
    auto e = std::make_shared<TChainEffect>();
    e->n = n;
    e->x = x;
    e->y = y;
    e->startTime = now + delayMs;
    e->MaxLifeTime = durationMs;
    // DrawNormal multiplies the x scale by this, so -1 draws the picture mirrored.
    e->FlipScaleX = flip;
    const float s = rnd.Float(4.5f, 5.5f);
    // The speed of 4.5 to 5.5 is split along an angle in degrees. For example, s 5 at -45 gives
    // about 3.54 across and -3.54 down, which is upward.
    e->ax = s * platform::CosD(angle);
    e->ay = s * platform::SinD(angle);
    e->rotSpeed = rnd.Float(-3, 3);
    Add(e);
    return e;
}

void TChainEffect::update(float ff)
{
    if (per >= 0.75f)
        alpha = DebrisFade(per);
    x += ax * ff;
    y += ay * ff;
    // Gravity of 0.15 per frame factor, with no cap on the fall speed.
    ay += 0.15f * ff;
    rot += rotSpeed * ff;
}

// ---- TCrashedTilePart ----

void TCrashedTilePart::DrawNormal() const
{
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(alpha);
    platform::SetScale(scale, scale);
    platform::SetRotation(rot);
    platform::SetBlend(platform::kBlendAlpha);
    if (myImg)
        platform::DrawImageRect(myImg, x, y, DrawW, DrawH, DrawX, DrawY, DrawW, DrawH, 0, 0);
    platform::ResetDrawState();
}

void TCrashedTilePart::update(float ff)
{
    // This fade gives 0.5 at per 0.75 and reaches 0 at per 1.
    if (per >= 0.75f)
        alpha = 1 - (per - 0.5f) / 0.5f;
    x += ax * ff;
    y += ay * ff;
    ay += 0.1f * ff;
    rot += rotSpeed * ff;
}

// ---- TBoardEffectList ----

void TBoardEffectList::Remove(const TGameBoardEffect* e)
{
    // Every entry holding that pointer is erased; a pointer that is not in the list leaves the
    // list unchanged.
    items.erase(std::remove_if(items.begin(), items.end(), [e](const PGameBoardEffect& p) { return p.get() == e; }),
                items.end());
}

void TBoardEffectList::Draw(int64_t now, float ff, bool drawing)
{
    // The walk holds its own handles: an effect that leaves the list (or a
    // list emptied meanwhile) is finished with before it is released.
    const std::vector<PGameBoardEffect> walk = items;
    for (const PGameBoardEffect& e : walk)
        e->Draw(now, ff, drawing);
}

TBoardEffectList& BoardEffects()
{
    static TBoardEffectList list;
    return list;
}

// ---- Effect groups ----

void ChestDebris(float x, float y, int64_t now, platform::Random& rnd)
{
    constexpr int kDuration = 1500;
    struct Piece {
        int n;
        float dx, dy;
        int delayFrom, delayTo;
        int side;
    };
    static constexpr Piece pieces[] = {
        {1, 1, -1, 0, 50, -1},
        {0, 7, 2, 50, 100, 1},
        {2, 0, 8, 35, 70, 0},
    };
    for (const Piece& p : pieces) {
        const int delay = rnd.Int(p.delayFrom, p.delayTo);
        // Each piece is placed at its own offset from the centre and gets its own delay from its
        // range; all of them live 1500 ms.
        TChestEffect::CreateNew(kEffectChest0 + p.n, x + p.dx, y + p.dy, delay, kDuration, p.side, now, rnd);
    }
}

void ChainDebris(int obstacleId, float x, float y, int64_t now, platform::Random& rnd)
{
    constexpr int kDuration = 1500;
    struct Piece {
        int n;
        float dx, dy;  // as placed for obstacle 1; obstacle 2 mirrors dx
        int delayFrom, delayTo;
        float angle;
    };
    static constexpr Piece pieces[] = {
        {0, -17, 18, 10, 20, -25},
        {1, -5, 5, 20, 30, -45},
        {2, 4, -5, 30, 40, -135},
        {3, 18, -18, 40, 50, -155},
    };
    // Obstacle 2 mirrors the x offsets and the drawn pictures; the flight angles are used
    // unchanged.
    const float flip = obstacleId == 2 ? -1.0f : 1.0f;
    for (const Piece& p : pieces) {
        const int delay = rnd.Int(p.delayFrom, p.delayTo);
        TChainEffect::CreateNew(kEffectChain0 + p.n, x + flip * p.dx, y + p.dy, delay, kDuration, p.angle, flip,
                                now, rnd);
    }
}

void CrumbledLayer(int oldKindId, float x, float y, int64_t now, platform::Random& rnd)
{
    // Four by four squares of 13 units cover 52 units, starting 26 left of and above x, y. For
    // example, i = 3 puts a piece at x + 13 and reads source column 39.
    constexpr int kSide = 13;
    // Kinds other than 2 and 3 give a null picture, so these pieces move but draw nothing.
    const platform::ImagePtr img = CrumblePicture(oldKindId);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            auto e = std::make_shared<TCrashedTilePart>();
            e->myImg = img;
            e->x = x - 26 + static_cast<float>(kSide * i);
            e->y = y - 26 + static_cast<float>(kSide * j);
            e->DrawX = static_cast<float>(kSide * i);
            e->DrawY = static_cast<float>(kSide * j);
            e->DrawW = e->DrawH = kSide;
            e->rotSpeed = rnd.Float(-2, 2);
            e->ax = rnd.Float(1, 2);
            // Each piece has an even chance of flying left.
            if (rnd.Int(0, 1) == 1)
                e->ax = -e->ax;
            // Every piece starts upward, at 1.5 to 2 units per frame.
            e->ay = rnd.Float(-2, -1.5f);
            e->MaxLifeTime = 1500;
            e->startTime = now;
            TGameBoardEffect::Add(e);
        }
}

} // namespace level
