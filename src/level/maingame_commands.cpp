// What the level play screen does on the player's or the game's behalf: score
// and coins, power-ups, hints, shuffles, winning and losing, and the keys that
// call them.
#include "level/maingame.h"

#include <memory>
#include <string>

#include "app/control.h"
#include "app/paths.h"
#include "app/platform/core/system.h"
#include "app/platform/input.h"
#include "level/ingamemenu.h"
#include "level/maingame_internal.h"
#include "match3/m3level.h"
#include "sound/globalsnd.h"

namespace level {

// ---- COMMANDS ----

void TMainGame::AddScore(float, float, int points)
{
    if (!Level)
        return;
    Paid += points;
    Level->Score += points;
}

void TMainGame::AddCash()
{
    if (Level)
        Level->Cash += 1;
}

// Stars come from the level's elapsed seconds against its limit. For example, 30 of 100 seconds is
// 30 %, within the 40 % share, so it gives 3 stars. Without a level the result is 0.
int TMainGame::GetStars() const { return Level ? StarsFor(Level->Seconds, Level->MaxSeconds) : 0; }

std::string TMainGame::GetTotalTimeString() const { return TotalTimeString(Level ? Level->Seconds : 0); }

void TMainGame::ShowHint()
{
    // HintTime is set 18000 ms past the current clock each time a hint is shown.
    HintTime = Now() + 18000;
    // The move count is only logged. The hint itself comes from GetSwapHint, which can return
    // none, leaving CurrHint empty.
    const int moves = Game->isAnyMoveAvailable_SWAP();
    if (!Game->quiet)
        platform::Log("isAnyMoveAvailable_SWAP() = " + std::to_string(moves));
    CurrHint = Game->GetSwapHint();
    if (!CurrHint && !Game->quiet)
        platform::Log("NO HINT!");
}

void TMainGame::HideHint()
{
    if (CurrHint)
        CurrHint->Hide();
}

void TMainGame::ShowReds(int ms) { Game->LightUpTiles(ms); }

void TMainGame::ShowLights() { Game->LightUpBoard(); }

void TMainGame::NoMoreMoves()
{
    // The caption shows first, then Shuffle counts the reshuffle and starts it at once or holds it
    // until the board is still.
    Captions.Add(std::make_shared<TNoMovesCaption>(Now()));
    Shuffle();
}

void TMainGame::FlyAway(int kind, bool lose)
{
    const int64_t now = Now();
    // Every random choice here comes from the controller's looks stream, so a test that fixes that
    // stream gets the same flights each run.
    auto& rnd = Game->looks;
    // k staggers the cells' starts: 10 ms apart after a win, 1 ms apart after a loss.
    int k = 0;
    // Every cell flies off from its place, fading and (when won) turning,
    // and stays at the end of its flight until the next level.
    auto add = [&](match3::TM3Tile* t, int64_t delay, float ex, float ey, float rot) {
        // A cell still out on another flight lands first.
        if (t->myM3FlyingTile)
            return;
        t->CountDrawPosition();
        const float px = t->ActDrawX, py = t->actDrawY;
        // Each flight ends at the cell's place plus (ex, ey). The two middle points sit a third
        // and two thirds of the way there, so the path is a straight line, flown in 2000 ms and
        // turned by rot.
        auto f = AddFlyingTile(FlyObjects, t, px, py, px + ex, py + ey, px + ex * 0.33f, py + ey * 0.33f,
                               px + ex * 0.66f, py + ey * 0.66f, now, static_cast<int>(delay), 2000, 1, 0, 0, rot,
                               1, 1);
        f->DontDestroy = 1;
    };
    // On a loss, cells drop 768 px with up to 128 px of sideways drift and no turn, bottom row
    // first. They start after 100 ms, so the first one leaves at 100 ms and the tenth at 109 ms.
    if (lose) {
        ForCellsBottomUp(*Level, [&](match3::TM3Tile* t) {
            add(t, 100 + k++, static_cast<float>(rnd.Int(-128, 128)), 768, 0);
        });
        return;
    }
    switch (kind) {
    // Kind 1 goes row by row from the top and takes only cells with a first layer (td[0]). Each
    // flies up and left by 1366 and 512 px. The fifth cell found starts after 1100 + 10 * 4 = 1140
    // ms.
    case 1:
        for (int r = 0; r < Level->rows; ++r)
            for (int c = 0; c < Level->cols; ++c)
                if (auto* t = Level->GetTileByPosition(r, c); t && t->td[0])
                    add(t, 1100 + 10 * k++, -1366, -512, -90);
        break;
    case 2:
        ForCellsBottomUp(*Level, [&](match3::TM3Tile* t) {
            // Kind 2 picks left or right at random for each cell, always falling 512 px.
            add(t, 1100 + 10 * k++, rnd.Int(0, 1) ? 1366.0f : -1366.0f, 512, -90);
        });
        break;
    default:
        // WIN draws a kind from 1 to 3, so kind 3 lands here: the same drop as a loss, but
        // starting later and turned.
        ForCellsBottomUp(*Level, [&](match3::TM3Tile* t) {
            add(t, 1100 + 10 * k++, static_cast<float>(rnd.Int(-128, 128)), 768, -90);
        });
        break;
    }
}

void TMainGame::SlidePanelsOut()
{
    auto out = [](const gui::PUIImage& p, int dir) {
        // Only enabled panels slide out. The time panel is used only in a timed level, so it moves
        // only then.
        if (p && p->isEnabled)
            p->MoveOut(dir, kPanelSpeed, 0);
    };
    out(UpperPanel, 1);
    out(LeftPanel, 7);
    out(LowerPanel, 5);
    if (isTimed())
        out(TimePanel, 3);
}

void TMainGame::WIN()
{
    // Once the level is won or lost, a second WIN or LOSE does nothing, so the end sound, caption
    // and flights happen only once.
    if (State == STATE_WON || Lost())
        return;
    // A tool in hand is put back first. Its charge is kept unless the hammer has already struck.
    PutToolDown();
    PlaySound(32, 1);
    sound::GlobalSnd::PlayMusicById(103);
    dFrameA = 0;
    Game->ClearPairs();
    HideHint();
    State = STATE_WON;
    EndTime = Now();
    Captions.Add(std::make_shared<TWinCaption>(Now()));
    // Winning also slides the panels out; losing keeps them in place.
    FlyAway(Game->looks.Int(1, 3), false);
    SlidePanelsOut();
}

void TMainGame::LOSE()
{
    if (State == STATE_WON || Lost())
        return;
    PutToolDown();
    PlaySound(33, 1);
    Captions.Add(std::make_shared<TLoseCaption>(Now()));
    sound::GlobalSnd::PlayMusicById(104);
    State = STATE_LOST;
    EndTime = Now();
    dFrameA = 0;
    Game->ClearPairs();
    HideHint();
    FlyAway(0, true);
}

void TMainGame::GoMenu()
{
    // The menu pop-up is held weakly and not owned. A screen made alone has none, so the button
    // then does nothing.
    if (const auto menu = MenuPopUp.lock())
        menu->GoShow();
}

void TMainGame::CheatWin()
{
    if (!Level)
        return;
    // Coins still on their way would count a second time.
    for (const auto& f : FlyObjects.items)
        if (auto* coin = dynamic_cast<TFlyingCash*>(f.get()))
            coin->gone = true;
    // The level ends holding every coin, because the coins in flight were marked gone above and
    // will not be added a second time when they land.
    Level->Cash = Level->TotalCoins;
    WIN();
}

void TMainGame::PlaySound(int id, float volume) { sound::GlobalSnd::PlaySoundById(id, volume); }

void TMainGame::TileCrashed(const match3::TM3TileData& old, float x, float y)
{
    // The crumble sound (28) comes from the board, which plays it with every
    // layer it takes away.
    CrumbledLayer(old.id, x, y, Now(), Game->looks);
}

void TMainGame::ObstacleRemoved(const match3::TM3Obstacle* top, float x, float y)
{
    // Obstacle ids other than 1 to 3, and a null top, leave no debris.
    if (!top)
        return;
    // Obstacles 1 and 2 are the chain and the double chain (which leaves the
    // single chain behind), 3 the chest.
    if (top->id == 1 || top->id == 2)
        ChainDebris(top->id, x, y, Now(), Game->looks);
    else if (top->id == 3)
        ChestDebris(x, y, Now(), Game->looks);
}

void TMainGame::ChipParticles(const match3::TM3ChipData& kind, float x, float y)
{
    if (!MainPackage)
        return;
    // A burst near the piece and a ring of sparks in its own colour.
    auto& rnd = Game->looks;
    // The burst lands up to 24 px off the piece on each axis and starts after 0 to 200 ms.
    PieceBurst(x + static_cast<float>(rnd.Int(-24, 24)), y + static_cast<float>(rnd.Int(-24, 24)), 0, 0, 0, 16, 500,
               rnd.Int(0, 200), MainPackage.get());
    TRGB colour;
    colour.SetData(kind.r, kind.g, kind.b, 1, 1);
    BlastRing(x, y, 30, 6, colour, 0, 450, MainPackage.get());
}

void TMainGame::DropTrail(float x, float y)
{
    if (!MainPackage)
        return;
    auto& rnd = Game->looks;
    PieceBurst(x + static_cast<float>(rnd.Int(-8, 8)), y + static_cast<float>(rnd.Int(-8, 8)), 0, 0, 0, 16, 500,
               rnd.Int(0, 100), MainPackage.get());
}

void TMainGame::HeatSparks(float x, float y)
{
    if (MainPackage)
        CrossFire(x - 14, y + 10, x + 14, y + 10, 3, MainPackage.get());
}

void TMainGame::PowerChipFired(int kind, float x, float y)
{
    if (!MainPackage)
        return;
    TRGB colour;
    switch (kind) {
    case match3::kChipBomb:
        BombRays(x, y, 1, 0, 750, 10, 255, 150, 50, 2, MainPackage.get());
        return;
    case match3::kChipCross:
        colour.SetData(255, 200, 110, 1, 1);
        BlastRing(x, y, 80, 14, colour, 0, 600, MainPackage.get());
        return;
    case match3::kChipLightning:
        colour.SetData(150, 240, 255, 1, 1);
        BlastRing(x, y, 60, 10, colour, 0, 500, MainPackage.get());
        return;
    default: // a small bomb (the shield's) on its cell
        colour.SetData(255, 170, 80, 1, 1);
        BlastRing(x, y, 48, 10, colour, 0, 500, MainPackage.get());
        return;
    }
}

void TMainGame::LightningBolt(float x1, float y1, float x2, float y2)
{
    auto& rnd = Game->looks;
    // Green and blue each fall between 200 and 255 and red is passed as 0, which gives the cyan
    // tint. The bolt lasts 750 ms.
    const int green = rnd.Int(200, 255);
    const int blue = rnd.Int(200, 255);
    auto bolt = std::make_shared<TLightningBolt>(x1, y1, x2, y2, 0.3f, 0, green, blue, 750, Now(), rnd);
    Lightnings.Add(bolt);
    if (!Game->quiet)
        app::ConsoleTrace("lightning bolt: " + bolt->Text());
}

// ---- INPUT ----

void TMainGame::Interface()
{
    // The menu button comes first. Its press is cleared so it acts once, and no cheat key is read
    // in that frame.
    if (MenuButton && MenuButton->isPressed) {
        MenuButton->Clear();
        GoMenu();
        return;
    }
    if (!app::Markers().cheats || !Level)
        return;
    using namespace platform;
    // key::A plus a letter's offset from 'A' gives that letter's key. This relies on the letter
    // key codes following A in order.
    if (KeyHit(key::A + ('S' - 'A')))
        NoMoreMoves();
    // The win and lose keys act only during normal play, not during the fly-in or after the end.
    if (KeyHit(key::A + ('W' - 'A')) && State == STATE_NORMAL)
        CheatWin();
    if (KeyHit(key::A + ('L' - 'A')) && State == STATE_NORMAL)
        LOSE();
    // F1 .. F6 fill a power-up and light it.
    for (int i = 0; i < kPowerUps; ++i)
        if (KeyHit(key::F1 + i) && PowerUp[static_cast<size_t>(i)]) {
            // Each F key fills its power-up to its need and lights it, whatever charge it had.
            SetPowerUpCharge(i, PowerUpNeed(i));
            PowerUp[static_cast<size_t>(i)]->Activate();
            PlaySound(16, 1);
        }
    if (KeyHit(key::A + ('H' - 'A')))
        ShowHint();
    if (KeyHit(key::A + ('R' - 'A')))
        ShowReds(2000);
    if (KeyHit(key::A + ('J' - 'A')))
        ShowLights();
    if (KeyHit(key::A + ('U' - 'A')) && OnCheatNextLevel)
        OnCheatNextLevel();
}

void TMainGame::OnLeave()
{
    // Every list is emptied so nothing carries into the next visit. The board effects list is the
    // program's shared one, not the screen's.
    FlyObjects.Clear();
    Captions.Clear();
    Lightnings.Clear();
    BoardEffects().Clear();
    CurrHint.reset();
}

} // namespace level
