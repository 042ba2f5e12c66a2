// The level play screen's power-ups: charging them with collected chips,
// handing their tools to the player, aiming and using each tool, giving a
// tool back, and the reshuffle that the crystal and a board without moves
// start. Also the flights of coins to the counter.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/globalvars.h"
#include "gui/mouse.h"
#include "level/levelroad.h"
#include "level/maingame.h"
#include "match3/m3level.h"

namespace level {

namespace {

// Power-up indexes run from 0 to 5. Every method here ignores or refuses anything else.
bool ValidPowerUp(int i) { return i >= 0 && i < TMainGame::kPowerUps; }

// The 7 x 7 block of the book and the bomb chip, without two corners.
bool InBookBlock(int dr, int dc)
{
    // This leaves 49 - 2 = 47 cells: the corner at (-3, -3) and the corner at (3, 3) are left out.
    return std::abs(dr) <= 3 && std::abs(dc) <= 3 && !(dr == -3 && dc == -3) && !(dr == 3 && dc == 3);
}

} // namespace

// ---- POWER-UPS ----

int TMainGame::PowerUpNeed(int i) const
{
    // An invalid index also needs 1, so no charge ever counts as full for it.
    if (!ValidPowerUp(i))
        return 1;
    // A need of nothing would light the power-up before it collected a
    // single chip; the content check reports it and play counts it as 1.
    return std::max(1, app::GlobalVars::PowerUpCollectNeed[i]);
}

bool TMainGame::isPowerUpAvailable(int i) const
{
    if (!ValidPowerUp(i))
        return false;
    // With no hook on the road, every power-up counts as available.
    const auto& hook = Road().PowerUpAvailable;
    return hook ? hook(i) : true;
}

int TMainGame::isChipToBeCollected(const match3::TM3ChipData* kind) const
{
    if (!kind)
        return -1;
    for (int i = 0; i < kPowerUps; ++i) {
        const auto& p = PowerUp[static_cast<size_t>(i)];
        // Power-ups are matched by chip id. The first in index order that is available, not lit
        // and not full takes the chip, so of two power-ups sharing a kind, the lower fills first.
        if (!p || !p->Chip || p->Chip->id != kind->id)
            continue;
        if (isPowerUpAvailable(i) && !p->isActivated && !p->isFull())
            return i;
    }
    return -1;
}

void TMainGame::SetPowerUpCharge(int i, int charge)
{
    if (!ValidPowerUp(i))
        return;
    // The charge is clamped, then written to the screen's array and to the profile's array when
    // the hook supplies one. With a need of 10, a charge of 12 becomes 10 and -1 becomes 0.
    charge = std::clamp(charge, 0, PowerUpNeed(i));
    PowerUpCharge[static_cast<size_t>(i)] = charge;
    if (const auto& hook = Road().PowerUpCharges)
        if (std::array<int, 6>* kept = hook())
            (*kept)[static_cast<size_t>(i)] = charge;
}

void TMainGame::AddPowerUpCollect(int i)
{
    if (!ValidPowerUp(i))
        return;
    HideHint();
    const int need = PowerUpNeed(i);
    const int charge = PowerUpCharge[static_cast<size_t>(i)];
    // A chip reaching a full power-up adds nothing and plays no sound.
    if (charge >= need)
        return;
    SetPowerUpCharge(i, charge + 1);
    // Only the chip that reaches the need lights the power-up. With a need of 3 and a charge of 2,
    // the charge becomes 3 and the sound plays.
    if (charge + 1 >= need) {
        if (const auto& p = PowerUp[static_cast<size_t>(i)])
            p->Activate();
        PlaySound(16, 1);
    }
}

void TMainGame::RevealPowerUp(int i)
{
    if (ValidPowerUp(i) && PowerUp[static_cast<size_t>(i)])
        PowerUp[static_cast<size_t>(i)]->ActivateBack();
}

void TMainGame::ReversePowerUpNow(int i) { RevealPowerUp(i); }

void TMainGame::PreparePowerUps()
{
    const auto& hook = Road().PowerUpCharges;
    // Without the profile's array, the screen keeps the charges it already holds.
    const std::array<int, 6>* kept = hook ? hook() : nullptr;
    for (int i = 0; i < kPowerUps; ++i) {
        if (kept)
            PowerUpCharge[static_cast<size_t>(i)] = std::clamp((*kept)[static_cast<size_t>(i)], 0, PowerUpNeed(i));
        const auto& p = PowerUp[static_cast<size_t>(i)];
        if (!p)
            continue;
        // Every power-up is reset and unlit first. It lights again only when its charge is full
        // and it is available.
        p->Prepare();
        p->Deactivate();
        p->dActivePer = 0;
        p->ActivePer = 0;
        if (PowerUpCharge[static_cast<size_t>(i)] >= PowerUpNeed(i) && isPowerUpAvailable(i))
            p->ActivateBack();
    }
}

int TMainGame::ToolPowerUp() const
{
    // The hammer stays power-up 0 during its strike. The shuffle and normal modes have no tool, so
    // they give -1.
    switch (Mode) {
    case MODE_HAMMER:
    case MODE_HAMMER_STRIKE:
        return 0;
    case MODE_POTION:
        return 1;
    case MODE_ROW:
        return 2;
    case MODE_BOOK:
        return 5;
    default:
        return -1;
    }
}

std::vector<match3::TM3Tile*> TMainGame::ToolCells() const
{
    std::vector<match3::TM3Tile*> out;
    // oTile is used for the hammer, potion and row, and overTile for the book. Without the tile a
    // mode needs, the list is empty.
    match3::TM3Tile* o = Game->oTile;
    match3::TM3Tile* over = Game->overTile;
    switch (Mode) {
    case MODE_HAMMER:
        if (o)
            out.push_back(o);
        break;
    case MODE_POTION:
        if (o)
            out = Game->GetBoxTiles(o->r, o->c, 1);
        break;
    case MODE_ROW:
        if (o)
            for (int c = 0; c < Level->cols; ++c)
                if (auto* t = Game->GetTileRC(o->r, c); t && t->chip)
                    out.push_back(t);
        break;
    case MODE_BOOK:
        if (over)
            for (int dr = -3; dr <= 3; ++dr)
                for (int dc = -3; dc <= 3; ++dc)
                    if (InBookBlock(dr, dc))
                        if (auto* t = Game->GetTileRC(over->r + dr, over->c + dc); t && t->chip)
                            out.push_back(t);
        break;
    default:
        break;
    }
    return out;
}

void TMainGame::ShowToolPreview()
{
    // Every 50 ms the tool sheds light over the pieces it would take.
    const int64_t now = Now();
    // Chips under the tool get their highlight every frame, but light particles come at most once
    // every 50 ms.
    const bool emit = MainPackage && now >= NextHoverParticles;
    if (emit)
        NextHoverParticles = now + 50;
    for (match3::TM3Tile* t : ToolCells()) {
        if (!t->chip)
            continue;
        if (Mode == MODE_POTION)
            t->chip->UpdateSpecialOver_Potion();
        else if (Mode == MODE_BOOK)
            t->chip->UpdateSpecialOver_Book();
        else
            t->chip->UpdateSpecialOver_Hammer();
        if (emit) {
            const float x = t->ActDrawX, y = t->actDrawY;
            if (Mode == MODE_POTION)
                PotionHover(x, y, MainPackage.get());
            else if (Mode == MODE_BOOK)
                BookHover(x, y, MainPackage.get());
            else
                HammerHover(x, y, MainPackage.get());
        }
    }
}

// ---- TOOLS ----

void TMainGame::UsePowerUp(int i)
{
    // A power-up is used only in normal play with no tool in hand.
    if (!ValidPowerUp(i) || State != STATE_NORMAL || Mode != MODE_NORMAL)
        return;
    if (const auto& p = PowerUp[static_cast<size_t>(i)])
        p->Deactivate();
    switch (i) {
    case 0:
    case 1:
    case 2:
    case 5:
        // Aiming: the charge goes when the tool is used, and stays when it
        // is given back.
        HammerPer = 0;
        // i + 1 maps 0, 1, 2 and 5 onto MODE_HAMMER, MODE_POTION, MODE_ROW and MODE_BOOK.
        Mode = i + 1;
        break;
    case 3: {
        // The shield spends its charge at once. Five random chips each get a bomb flying from the
        // power-up, started 150 ms apart with a 1500 ms flight.
        SetPowerUpCharge(3, 0);
        PlaySound(18, 1);
        const auto& p = PowerUp[3];
        const float sx = p ? static_cast<float>(p->GetPwrX()) : 0.0f;
        const float sy = p ? static_cast<float>(p->GetPwrY()) : 0.0f;
        int k = 0;
        for (match3::TM3Tile* t : Game->GetRandomChipsList(5)) {
            auto bomb = AddShieldBomb(FlyObjects, t, sx, sy, Now(), 150 * k++, 1500, ShieldImage);
            bomb->trail = [this](float bx, float by) {
                if (SecondPackage)
                    FlyingBombTrail(bx, by, SecondPackage.get());
            };
            // The callback holds the bomb weakly. If the bomb is gone or has no tile, nothing
            // fires.
            bomb->SetFunc([this, w = std::weak_ptr<TFlyBomb>(bomb)] {
                const auto b = w.lock();
                if (!b || !b->t)
                    return;
                PlaySound(10, 1);
                b->t->FireSmallBombHere();
            });
        }
        break;
    }
    case 4:
        // The crystal spends its charge before Shuffle, which may still wait for a still board.
        SetPowerUpCharge(4, 0);
        Shuffle();
        PlaySound(14, 1);
        break;
    default:
        break;
    }
}

void TMainGame::ReverseMode()
{
    // The cursor flies back to its power-up, which lights again when it
    // lands; the charge stays.
    const int i = ToolPowerUp();
    Mode = MODE_NORMAL;
    HammerPer = 0;
    if (!ValidPowerUp(i))
        return;
    const auto& p = PowerUp[static_cast<size_t>(i)];
    const platform::ImagePtr img = i == 2 ? PistolImage : Cursor[static_cast<size_t>(i)];
    // With no power-up object there is nowhere to fly to, so the power-up is revealed at once.
    if (!p) {
        ReversePowerUpNow(i);
        return;
    }
    auto& mouse = gui::Mouse();
    auto f = AddModeReverser(FlyObjects, img, mouse.x, mouse.y, static_cast<float>(p->GetPwrX()),
                             static_cast<float>(p->GetPwrY()), i, 1500, Now(), Game->looks);
    f->SetFunc([this, i] { ReversePowerUpNow(i); });
}

void TMainGame::PutToolDown()
{
    const int i = ToolPowerUp();
    if (Mode == MODE_HAMMER_STRIKE && ByloHammerSlam) {
        // The hammer has struck: its charge is spent.
        SetPowerUpCharge(0, 0);
    } else if (ValidPowerUp(i)) {
        RevealPowerUp(i);
    }
    // The mode is reset only when a tool was in hand, so MODE_SHUFFLE is left alone.
    if (ValidPowerUp(i)) {
        Mode = MODE_NORMAL;
        HammerPer = 0;
        HammerSlamTile = nullptr;
    }
}

void TMainGame::UpdateToolAim()
{
    auto& mouse = gui::Mouse();
    const int i = ToolPowerUp();
    // The right button gives the tool back with the flight to its power-up.
    if (mouse.rightPressed) {
        ReverseMode();
        return;
    }
    const bool click = mouse.leftPressed != 0;
    // A click on the tool's own power-up puts the tool back at once.
    if (click && ValidPowerUp(i) && PowerUp[static_cast<size_t>(i)] && PowerUp[static_cast<size_t>(i)]->isOverAlways()) {
        RevealPowerUp(i);
        Mode = MODE_NORMAL;
        HammerPer = 0;
        mouse.clear();
        return;
    }
    ShowToolPreview();
    if (!click)
        return;
    match3::TM3Tile* o = Game->oTile;
    match3::TM3Tile* over = Game->overTile;
    switch (Mode) {
    case MODE_HAMMER:
        if (o) {
            // Here the hammer only starts its strike; no charge is taken in this step.
            Mode = MODE_HAMMER_STRIKE;
            HammerSlamTile = o;
            HammerPer = 0;
            ByloHammerSlam = 0;
        }
        break;
    case MODE_POTION:
        if (o) {
            // The potion destroys every chip in the box of radius 1 around the cell, which is up
            // to 3 x 3 cells.
            for (match3::TM3Tile* t : Game->GetBoxTiles(o->r, o->c, 1))
                if (t->chip)
                    t->MatchWithDestroy();
            Mode = MODE_NORMAL;
            SetPowerUpCharge(1, 0);
            PlaySound(10, 1);
        }
        break;
    case MODE_ROW:
        if (o) {
            Game->Lightning(o);
            Mode = MODE_NORMAL;
            SetPowerUpCharge(2, 0);
        }
        break;
    case MODE_BOOK:
        if (over) {
            Mode = MODE_NORMAL;
            SetPowerUpCharge(5, 0);
            PlaySound(14, 1);
            Game->Bomb(over);
        }
        break;
    default:
        break;
    }
}

// ---- RESHUFFLE ----

void TMainGame::Shuffle()
{
    // Reshuffles counts every request: from the crystal, from a board with no moves, and from the
    // cheat key.
    ++Reshuffles;
    Mode = MODE_SHUFFLE;
    PlaySound(14, 1);
    // Chips that are falling, being destroyed or in a swap would land on
    // an arrangement made without them: the shuffle waits for a still board.
    ShufflePending = true;
    if (ShuffleCanStart())
        StartShuffleNow();
}

bool TMainGame::ShuffleCanStart() const
{
    // The board is still when no chips move, it is settled, no drops remain, and no shield bombs
    // or reshuffle flights are in the air. That last check makes a second shuffle wait for the
    // first.
    return Game->ChipsAreMoving == 0 && Game->isSettled() && Game->dropsList.empty() &&
           FlyObjects.CountOf<TFlyBomb>() == 0 && FlyObjects.CountOf<TFlyOutAndFlyInChip>() == 0;
}

void TMainGame::StartShuffleNow()
{
    ShufflePending = false;
    const auto arrangement = Game->ReshuffleArrangement();
    const int64_t now = Now();
    for (auto& row : Level->tile)
        for (auto& t : row) {
            // Only free chips in reshuffle cells that are not already flying out get a new kind.
            if (!t->chip || !t->chip->isFree() || t->chip->myFlyOut || !Game->isReshuffleCell(*t))
                continue;
            auto kind = Game->GetChipDataById(arrangement[static_cast<size_t>(t->r)][static_cast<size_t>(t->c)]);
            t->CountDrawPosition();
            // Each chip flies out toward (512, 384) and back as the arrangement's kind, over 4000
            // ms after a 0 to 1000 ms delay.
            AddFlyOutAndIn(FlyObjects, t->chip, kind, t->ActDrawX, t->actDrawY, 512, 384, now,
                           Game->looks.Int(0, 1000), 4000, Game->looks);
        }
}

// ---- FLIGHTS FROM THE BOARD ----

bool TMainGame::CollectChip(match3::TM3Chip& chip, float x, float y)
{
    const int i = isChipToBeCollected(chip.cd.get());
    // When no power-up takes this chip, the result is false and the chip is left to the board.
    if (i < 0)
        return false;
    const auto& p = PowerUp[static_cast<size_t>(i)];
    auto f = AddCollectChip(FlyObjects, chip.cd, i, x, y, static_cast<float>(p->GetPwrX()),
                            static_cast<float>(p->GetPwrY()), Now(), Game->looks);
    // The charge is added only when the chip lands on its power-up.
    f->SetFunc([this, i] { AddPowerUpCollect(i); });
    return true;
}

bool TMainGame::CoinReleased(float x, float y)
{
    if (!Level)
        return false;
    auto f = AddFlyingCash(FlyObjects, x, y, CoinCounterX, CoinCounterY, Now(), Game->looks, CashImage);
    // Sparkle behind the coin, over the panels like the coin itself.
    f->trail = [this](float cx, float cy) {
        if (!SecondPackage)
            return;
        auto& rnd = Game->looks;
        PieceBurst(cx + static_cast<float>(rnd.Int(-8, 8)), cy + static_cast<float>(rnd.Int(-8, 8)), 0, 0, 0, 32, 500,
                   rnd.Int(0, 250), SecondPackage.get());
    };
    // The coin counts only on landing, which is why CheatWin marks coins in flight as gone.
    f->SetFunc([this] {
        PlaySound(34, 1);
        AddCash();
    });
    return true;
}

} // namespace level
