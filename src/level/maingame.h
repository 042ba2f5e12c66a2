// The level play screen: the background, the board and the panels around it
// (level number, score, coins, time bar), the fly-in of the cells with the
// get-ready and go captions, the controller running while the player may act,
// time, hints and light-up reminders, the reshuffle when no move is left, the
// board tools, the board effects (debris, crumbling layers, lightning bolts)
// and the win or loss with their animations.
//
// The screen reads its clock and frame factor through the controller (Now,
// FF), so a test that fixes the controller's time drives the whole screen.
// Its random choices (fly-in kind, delays) come from the controller's `looks`
// stream.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"
#include "app/screen.h"
#include "gui/widgets.h"
#include "fx/particles.h"
#include "level/boardeffects.h"
#include "level/captions.h"
#include "level/flyobjects.h"
#include "level/lightning.h"
#include "level/powerup.h"
#include "match3/m3game.h"

namespace citymap {
class TBackground;
}

namespace level {

class TLosePopUp;
class TInGameMenu;

// States of a level.
enum {
    STATE_NORMAL = 0,
    STATE_BEGIN = 1,
    STATE_WON = 2,
    STATE_LOST = 3,       // the time ran out
    STATE_NOMOVES_PAUSE = 4,
    STATE_LOST_NOMOVES = 5,
};

// What the player's input does.
enum {
    MODE_NORMAL = 0,
    MODE_HAMMER = 1,
    MODE_POTION = 2,
    MODE_ROW = 3,
    MODE_SHUFFLE = 5,
    MODE_BOOK = 6,
    MODE_HAMMER_STRIKE = 7,
};

// The level to play and how: what the player's progress supplies.
struct TLevelSetup {
    int stage = 1;
    int level = 1;
    int timed = 1;       // 0: relaxed, time never ends the level
    int background = 0;  // background set 0..9
    int baseScore = 0;   // score before this level
};

// Stars for a level finished in `seconds` of `maxSeconds`: 3 up to 40 % of
// the time, 2 up to 65 %, else 1.
int StarsFor(int seconds, int maxSeconds);
// Minutes, a colon and two-digit seconds: 65 -> "1:05".
std::string TotalTimeString(int seconds);
// The level file of a stage and level in a game folder.
std::string LevelFilePath(const std::string& gameDir, int stage, int level);

class TMainGame : public app::TScreen, public match3::TM3Screen {
public:
    static constexpr const char* kName = "MainGame";
    static constexpr int kPowerUps = 6;

    TMainGame();
    ~TMainGame() override;

    std::shared_ptr<match3::TM3Game> Game;
    match3::PM3Level Level;
    std::shared_ptr<citymap::TBackground> Background;
    std::array<std::string, 10> BackgroundUrls;
    platform::ImagePtr PistolImage;
    gui::PUIImage UpperPanel, LeftPanel, TimePanel, LowerPanel;
    gui::PUIImage TimeLine;
    platform::ImagePtr TimeBarImage;
    gui::PUILightButton MenuButton;
    gui::PUIText LevelText, ScoreText, GoldText;
    TFlyList FlyObjects;
    std::array<PPowerUpObj, kPowerUps> PowerUp;
    TPowerUpPictures PowerUpPics;
    platform::ImagePtr ShieldImage;   // the shield's flying bomb
    platform::ImagePtr CashImage;     // a coin flying to the counter
    // Where flying coins land: the coin on the top panel.
    float CoinCounterX = 450, CoinCounterY = 24;
    TCaptionList Captions;
    // The row lightning's bolts (the board effects are in the program's list,
    // BoardEffects()).
    TLightningList Lightnings;
    // Particles under the panels (bursts, rays, rings), over the panels
    // (the coins' sparkle) and on the time bar.
    PParticlePackage MainPackage, SecondPackage, TimeLinePackage;
    int State = STATE_BEGIN;
    int Mode = MODE_NORMAL;
    float FrameA = 1, dFrameA = 0;
    float HammerPer = 0;
    std::array<platform::ImagePtr, kPowerUps> Cursor;
    int LastLoadedBG = -1;
    int64_t HintTime = 0;
    std::shared_ptr<match3::TSwapHint> CurrHint;
    int64_t NoMoreMovesTime = 0;
    int64_t NextLightTime = 0;
    float TimeLineCurrPer = 1;
    match3::TM3Tile* HammerSlamTile = nullptr;
    int ByloHammerSlam = 0;
    int64_t TimeLinePart = 0;
    int64_t NextHoverParticles = 0; // the tool preview's next shed of light
    int64_t NextSecond = 0;
    int CurAdX = 70, curAdY = 0;

    // The level being played and its progress values.
    TLevelSetup Setup;
    // Charge of each power-up: the profile's, read when a level starts and
    // written back at every change (the screen's own when nothing is linked).
    std::array<int, kPowerUps> PowerUpCharge{};
    // A reshuffle was asked for while the board was still moving; it starts
    // once the board has settled.
    bool ShufflePending = false;
    int Moves = 0;              // swaps the player made
    int Paid = 0;               // sum of the score awards of this level (AddScore)
    int64_t PlayStartTime = 0;  // clock when play began
    int64_t EndTime = 0;        // clock when the level was won or lost
    int Reshuffles = 0;
    bool EndReported = false;
    // Called once when a won or lost level's end animation is over.
    std::function<void(bool won)> OnLevelEnd;
    // Called once a level is prepared, before its fly-in (the progress saves
    // there and notes this screen as the one to resume).
    std::function<void()> OnLevelStart;
    // The board has flown in and play begins (the level-begin dialogs).
    std::function<void()> OnPlayBegins;
    // Every frame of normal play, before the board moves (the tutorial's tips),
    // and at the end of the screen's drawing, under the cursor.
    std::function<void()> OnNormalPlay;
    std::function<void()> OnDrawOver;
    // The level backgrounds' set bg, loaded unless it is the one held already
    // (the background presentation shows it before the level does).
    void PrepareBackgroundSet(int bg);
    // The developer's next-level key (U, with the cheats marker).
    std::function<void()> OnCheatNextLevel;
    // The game folder the engine data and levels come from (empty: the program's).
    std::string GameFolder;
    // Why the last level could not be started.
    std::string error;
    // The screen to return to when a level cannot be started.
    std::weak_ptr<app::TScreen> PreviousScreen;
    // The level's own pop-ups (summary, lose, in-game menu), linked by the
    // program when it makes them; not owned, and none for a screen made alone.
    std::weak_ptr<app::TPopUp> SummaryPopUp;
    std::weak_ptr<TLosePopUp> LosePopUp;
    std::weak_ptr<TInGameMenu> MenuPopUp;

    // ---- LEVELS ----
    // Loads the engine data once (false with `error`).
    bool EnsureEngine();
    // Loads the level file of setup.stage / setup.level and sets it; false
    // with `error` naming the file.
    bool LoadLevel(const TLevelSetup& setup);
    bool LoadLevelFile(const std::string& path, const TLevelSetup& setup);
    void SetData(match3::PM3Level level);
    // Shows why the level could not be started (`error`, naming the file) and
    // returns to the previous screen, or to the main menu.
    void LeaveWithError();
    bool isTimed() const { return Setup.timed != 0; }

    // ---- SCREEN HOOKS ----
    void OnSetup() override;
    void OnPrepare() override;
    void OnUpdate() override;
    void OnDraw() override;
    void OnDrawEnd() override;
    void Interface() override;
    void OnLeave() override;

    // The work of the drawing pass that moves things (drops, fantoms, bolts,
    // board effects, captions), without drawing: headless tests call it after
    // OnUpdate.
    void AdvanceWithoutDrawing();

    // ---- COMMANDS ----
    void AddScore(float x, float y, int points) override;
    void AddCash();
    void UsePowerUp(int i);
    // ---- POWER-UPS ----
    // Charge needed by power-up i (a need below 1 counts as 1).
    int PowerUpNeed(int i) const;
    bool isPowerUpAvailable(int i) const;
    // The power-up that collects a destroyed chip of this kind: unlocked,
    // not lit and not full; -1 when none does.
    int isChipToBeCollected(const match3::TM3ChipData* kind) const;
    // A collected chip reached power-up i: one more charge, up to the need;
    // reaching it lights the power-up.
    void AddPowerUpCollect(int i);
    void SetPowerUpCharge(int i, int charge);
    void RevealPowerUp(int i);
    void ReversePowerUpNow(int i);
    void PreparePowerUps();
    // The level's music: a track of 301..305 (Sounds.txt).
    void PrepareMusic();
    // The power-up whose tool is in hand (-1 when none is).
    int ToolPowerUp() const;
    // The cells the tool in hand would reach with the pointer where it is.
    std::vector<match3::TM3Tile*> ToolCells() const;
    int GetStars() const;
    std::string GetTotalTimeString() const;
    void ShowHint();
    void HideHint() override;
    void ShowReds(int ms);
    void ShowLights();
    void ReverseMode();
    void SetState(int n) { State = n; }
    void SetMode(int n) { Mode = n; }
    bool isStateGameNormal() const { return State == STATE_NORMAL; }
    void NoMoreMoves();
    void Shuffle();
    void WIN();
    void LOSE();
    void GoMenu();
    void CheatWin();
    bool Won() const { return State == STATE_WON; }
    bool Lost() const { return State == STATE_LOST || State == STATE_LOST_NOMOVES; }

    // ---- TM3Screen ----
    void PlaySound(int id, float volume) override;
    bool CollectChip(match3::TM3Chip& chip, float x, float y) override;
    bool CoinReleased(float x, float y) override;
    // A coin layer crumbled: its pieces burst out (the board plays the sound).
    void TileCrashed(const match3::TM3TileData& old, float x, float y) override;
    // A chain breaks into four pieces, a chest into three.
    void ObstacleRemoved(const match3::TM3Obstacle* top, float x, float y) override;
    // A bolt of the row lightning, cyan tinted, for 750 ms.
    void LightningBolt(float x1, float y1, float x2, float y2) override;
    void PowerChipFired(int kind, float x, float y) override;
    void ChipParticles(const match3::TM3ChipData& kind, float x, float y) override;
    void DropTrail(float x, float y) override;
    void HeatSparks(float x, float y) override;
    float FrameAlpha() override { return FrameA; }

    // ---- GETTING ----
    int64_t Now() const { return Game->Now(); }
    float FF() const { return Game->FF(); }
    // The time bar's target: the share of the level's time still left,
    // counted to the millisecond.
    float TimeLeftFraction() const;
    bool WinReady() const;
    bool NoMovesReady() const;

private:
    void PrepareGame();
    void PrepareBackground();
    void PrepareClearings();
    void PrepareHint();
    void PrepareBegin();
    void StartFlyIn(int kind);
    void StartPlay();
    void UpdateState_NORMAL();
    void UpdateState_BEGIN();
    void UpdateState_END();
    void UpdateMode();
    void UpdateTime();
    void UpdateTexts();
    void FlyAway(int kind, bool lose);
    void SlidePanelsOut();
    void StartShuffleNow();
    bool ShuffleCanStart() const;
    void UpdateToolAim();
    // A level that ends with a tool in hand puts it back, charge kept.
    void PutToolDown();
    void ShowToolPreview();
    void DrawTimeLine();
    void DrawCursor();
    bool engineLoaded_ = false;
    bool setupDone_ = false;
};

// The level play screen of the program (none before it is made).
TMainGame* MainGameScreen();

} // namespace level
