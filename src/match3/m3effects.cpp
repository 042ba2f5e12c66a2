// Drops, fantoms and the reshuffle arrangement.
#include "match3/m3effects.h"

#include <sstream>

#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "match3/m3game.h"

namespace match3 {

namespace {
// Screen height in pixels; a falling drop bounces once its y passes this value plus the height of
// its chip's picture.
constexpr float kScreenHeight = 768;
}

// ---- TM3Drop ----

bool TM3Drop::update()
{
    // A dead drop reports false so the owner's remove pass can drop it from its list.
    if (dead)
        return false;
    const float ff = myM3Game ? myM3Game->FF() : 1.0f;
    // Alpha eases toward dAlpha by 0.05 per frame unit. Fading in never ends the drop; only
    // reaching a lower target does, and Repulse sets that target to 0 on a slow bounce. From 1
    // down to 0 at frame factor 1 this takes 20 frames.
    if (Alpha < dAlpha) {
        Alpha = std::min(Alpha + 0.05f * ff, dAlpha);
    } else if (Alpha > dAlpha) {
        Alpha = std::max(Alpha - 0.05f * ff, dAlpha);
        if (Alpha == dAlpha) {
            dead = true;
            if (obj)
                obj->Free();
            return false;
        }
    }
    // ax is the horizontal drift. Speed is vertical and grows by 0.2 per frame unit up to 18, so
    // after Repulse makes it negative the drop rises, slows, and falls again.
    x += ax * ff;
    y += speed * ff;
    speed = std::min(speed + 0.2f * ff, 18.0f);
    if (isRotating)
        rot += RotSpeed * ff;
    // A trail while the drop is still bright: a burst every 25 ms.
    if (myM3Game && myM3Game->scr && Alpha >= 0.75f) {
        const int64_t now = myM3Game->Now();
        if (now >= PartTime) {
            PartTime = now + 25;
            myM3Game->scr->DropTrail(x, y);
        }
    }
    // Without a chip or a kind the drop can be neither measured nor drawn, so it ends.
    if (!obj || !obj->cd) {
        dead = true;
        return false;
    }
    const gui::PImg pic = obj->cd->GetGFX(0);
    const float picH = pic ? gui::ImgHeight(pic) : 0.0f;
    // Only a downward-moving drop bounces, so a drop that is still below the line right after
    // Repulse is not flipped a second time.
    if (speed > 0 && y > kScreenHeight + picH)
        Repulse();
    return true;
}

void TM3Drop::Repulse()
{
    // The drop starts spinning at 1 to 2 degrees per frame unit in a random direction. The game's
    // looks generator is used, not rules; the global one is used when there is no game.
    isRotating = 1;
    platform::Random& rng = myM3Game ? myM3Game->looks : platform::Rng();
    RotSpeed = rng.Float(1.0f, 2.0f) * (rng.Int(0, 1) == 0 ? -1.0f : 1.0f);
    // Speed is halved and reversed, e.g. 18 becomes -9. A bounce arriving slower than 4 also sets
    // the fade target to 0, so the drop fades out on its way up and ends.
    if (speed < 4)
        dAlpha = 0;
    speed = -speed * 0.5f;
}

void TM3Drop::draw() const
{
    if (dead || !obj || !obj->cd)
        return;
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetScale(1, 1);
    platform::SetRotation(rot);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(Alpha);
    obj->cd->Draw(x, y, 0);
    platform::ResetDrawState();
}

// ---- TM3ChipFantom ----

bool TM3ChipFantom::Update(float frameFactor)
{
    if (dead)
        return false;
    // The fantom is drawn one last time at per 1. In the frame after, it ends, detaches from its
    // chip and frees it.
    if (per == 1) {
        dead = true;
        if (c) {
            c->myFantom = nullptr;
            c->Free();
        }
        return false;
    }
    // Spirals inward: the radius shrinks linearly from Dist to 0 while the angle turns a full 360
    // degrees from Angle. At per 0.5 it sits at half of Dist, 180 degrees past Angle.
    per = std::min(per + speed * frameFactor, 1.0f);
    const float a = Angle + 360 * per;
    x = cx + (1 - per) * Dist * platform::CosD(a);
    y = cy + (1 - per) * Dist * platform::SinD(a);
    return true;
}

void TM3ChipFantom::Draw(const gui::PImg& chipLight) const
{
    if (dead || !c || !c->cd)
        return;
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
    platform::SetRotation(0);
    // The chip fades and shrinks together as per grows.
    platform::SetAlpha(1 - per);
    platform::SetScale(1 - per, 1 - per);
    c->cd->Draw(x, y, 0);
    if (chipLight) {
        platform::SetBlend(platform::kBlendAdditive);
        platform::SetScale(1, 1);
        // The additive light peaks at 0.5 in the middle of the flight: per 0.25 gives 0.25, per
        // 0.5 gives 0.5, per 0.75 gives 0.25.
        platform::SetAlpha(per <= 0.5f ? per / 0.5f * 0.5f : (1 - (per - 0.5f) / 0.5f) * 0.5f);
        chipLight->draw(x, y);
    }
    platform::ResetDrawState();
}

// ---- M3ChipRandomizer ----

bool M3ChipRandomizer::MakesLine(const std::vector<std::vector<int>>& a, int r, int c, int id)
{
    // Cells outside the array read as 0.
    auto at = [&](int rr, int cc) {
        if (rr < 0 || cc < 0 || static_cast<size_t>(rr) >= a.size() || static_cast<size_t>(cc) >= a[static_cast<size_t>(rr)].size())
            return 0;
        return a[static_cast<size_t>(rr)][static_cast<size_t>(cc)];
    };
    auto same = [&](int r1, int c1, int r2, int c2) { return at(r1, c1) == id && at(r2, c2) == id; };
    // True when id at (r,c) would complete three in a line with two neighbours in its column or
    // row. The cell may sit in the middle, or at either end, e.g. when a[r+1][c] and a[r+2][c] are
    // both id.
    return same(r - 1, c, r + 1, c) || same(r + 1, c, r + 2, c) || same(r - 1, c, r - 2, c) ||
           same(r, c - 1, r, c + 1) || same(r, c + 1, r, c + 2) || same(r, c - 1, r, c - 2);
}

std::vector<std::vector<int>> M3ChipRandomizer::RandomizeArray(int rows, int cols, const std::string& ids,
                                                               platform::Random& rng)
{
    std::vector<int> kinds;
    std::istringstream in(ids);
    // ids holds whitespace-separated numbers; tokens that std::stoi throws on are skipped.
    for (std::string s; in >> s;) {
        try {
            kinds.push_back(std::stoi(s));
        } catch (...) {
        }
    }
    std::vector<std::vector<int>> a(static_cast<size_t>(std::max(rows, 0)),
                                    std::vector<int>(static_cast<size_t>(std::max(cols, 0)), 0));
    // With no usable kinds the grid stays all zeros.
    if (kinds.empty())
        return a;
    std::vector<int> allowed;
    // Cells are filled row by row and left to right, so only cells already filled (above and to
    // the left) hold kinds; the rest still read 0. Each cell picks among the kinds that complete
    // no line. If every kind would complete one, it picks from all kinds, so a line can still
    // appear.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            allowed.clear();
            for (int k : kinds)
                if (!MakesLine(a, r, c, k))
                    allowed.push_back(k);
            const std::vector<int>& pool = allowed.empty() ? kinds : allowed;
            // The index is rng.Int(1, size) minus one, which gives 0 to size-1 for a pool of size
            // entries.
            a[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                pool[static_cast<size_t>(rng.Int(1, static_cast<int>(pool.size())) - 1)];
        }
    }
    return a;
}

} // namespace match3
