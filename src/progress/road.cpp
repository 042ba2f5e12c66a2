// The progress road: what the menus and the level's pop-ups ask of the
// player's progress, on the current profile.
#include "progress/road.h"

#include "app/control.h"
#include "app/crosser.h"
#include "app/globalvars.h"
#include "app/loading.h"
#include "app/platform/core/system.h"
#include "citymap/mapscreen.h"
#include "level/levelroad.h"
#include "level/maingame.h"
#include "menus/styled/zefarpopup.h"
#include "progress/profile.h"
#include "progress/profiles.h"
#include "progress/yesorno.h"

namespace progress {

namespace {

// Set by LoadProfiles. EnsureLoaded calls LoadProfiles only while this is still false, so the
// queries below read the profiles on first use.
bool g_loaded = false;
// The win of the level being played was paid (and how much cash), so that a
// second call pays nothing and the summary can still show the cash before.
bool g_paid = false;
int g_paidCash = 0;

// Looks the pop-up up by name and shows it. A styled TZefarPopUp goes through GoShow, any other
// pop-up through Show. An unknown name only logs a line, so the caller's flow stays where it was.
void GoShowPopUp(const std::string& name)
{
    std::shared_ptr<app::TPopUp> p = app::Control::GetPopUpByName(name);
    if (!p) {
        platform::Log("There is no pop-up named " + name);
        return;
    }
    if (auto styled = std::dynamic_pointer_cast<menus::TZefarPopUp>(p))
        styled->GoShow();
    else
        p->Show();
}

void EnsureLoaded()
{
    if (!g_loaded)
        LoadProfiles();
}

// ---- The level's road ----

void PayWonLevel(int score, int cash)
{
    const PProfile& p = CurrProfile();
    // Pays once per level: g_paid stays true until LevelStarted clears it, so a second call adds
    // nothing. Without a current profile nothing is paid and g_paid stays false.
    if (!p || g_paid)
        return;
    p->Score += score;
    p->Cash += cash;
    // After the win the profile advances and is set to resume on the map screen. Then the list is
    // saved, so the payment is written at once.
    p->AdvanceAfterWin();
    p->CurrScreen = "MapScreen";
    g_paid = true;
    // Kept so the level's ProfileCash can subtract it. With 500 paid onto a balance of 1200, Cash
    // becomes 1700 and ProfileCash still gives 1200.
    g_paidCash = cash;
    SaveProfiles();
}

void ContinueFromSummary()
{
    const PProfile& p = CurrProfile();
    if (!p)
        return;
    // A win the summary did not pay is still counted, once, here.
    if (!g_paid)
        PayWonLevel(0, 0);
    // MoveOnAfterWin runs only after the payment, so the profile moves on from a state that
    // already counts the win.
    p->MoveOnAfterWin();
}

void RestartLevel()
{
    platform::Log("RESTARTING...");
    const PProfile& p = CurrProfile();
    if (!p)
        return;
    p->FLOW_RestartLevel();
    // Called at a switch to the level screen, the transition prepares it;
    // called alone, the level screen is entered again.
    if (!app::Crosser()->Running())
        if (auto screen = app::Control::GetScreenByName(level::TMainGame::kName))
            app::GoToScreen(screen);
}

void StartNewGame(int mode)
{
    // Held by value, so the lambda below keeps this profile alive and acts on it even if the
    // current profile changes before the switch runs it.
    const PProfile p = CurrProfile();
    if (!p)
        return;
    p->Mode = mode;
    std::shared_ptr<app::TScreen> intro = app::Control::GetScreenByName("Intro");
    // Without an intro screen both steps run at once. With one, only FLOW_StartNew is passed to
    // the switch, and FLOW_StartGameAfterIntro is left to StartGameAfterIntro.
    if (!intro) {
        p->FLOW_StartNew();
        p->FLOW_StartGameAfterIntro();
        return;
    }
    app::GoToScreen(intro, [p] { p->FLOW_StartNew(); });
}

// The level screen entered: the game resumes there, and the progress is saved.
void LevelStarted()
{
    // Clearing the payment flags is what makes the next win payable: each entry to the level
    // screen opens one new payment.
    g_paid = false;
    g_paidCash = 0;
    if (const PProfile& p = CurrProfile()) {
        p->CurrScreen = level::TMainGame::kName;
        SaveProfiles();
    }
}

void InstallMapRoad()
{
    citymap::TMapRoad& road = citymap::MapRoad();
    // Gives the profile's map, handing it a start map on first use, so the map screen always gets
    // one while a profile exists. Without a profile it gives null.
    road.CurrentMap = []() -> citymap::TMap* {
        const PProfile& p = CurrProfile();
        if (!p)
            return nullptr;
        if (!p->Map)
            p->Map = citymap::TakeStartMap();
        return p->Map.get();
    };
    road.Cash = [] {
        const PProfile& p = CurrProfile();
        return p ? p->Cash : 0;
    };
    road.IsBought = [](int id) {
        const PProfile& p = CurrProfile();
        return p && p->isBought(id);
    };
    road.Purchase = [](const citymap::TMapObject& o) {
        const PProfile& p = CurrProfile();
        // Saved only when PayPurchase reports success, so a refused purchase writes nothing.
        if (p && p->PayPurchase(o.id, o.Price, o.BackGroundIndex))
            SaveProfiles();
    };
    road.EnteredMap = [] {
        if (const PProfile& p = CurrProfile()) {
            p->CurrScreen = citymap::TMapScreen::kName;
            SaveProfiles();
        }
    };
    road.IsAtEnd = [] {
        const PProfile& p = CurrProfile();
        return p && p->isAtEnd();
    };
    road.AllUpgradesDone = [] {
        const PProfile& p = CurrProfile();
        return p && p->AllUpgradesDone();
    };
    road.PlayFromMap = [] {
        if (const PProfile& p = CurrProfile())
            p->FLOW_PlayFromMap();
    };
    // A plain notice: the confirmation pop-up with no action for either answer.
    road.Notice = [](const std::string& text) { AskYesOrNo(text, {}, {}); };
    road.GoMainMenu = [] {
        if (auto menu = app::Control::GetScreenByName("MainMenu"))
            app::GoToScreen(menu);
    };
    // Adds cash without saving; it is written by the next SaveProfiles call.
    road.AddCash = [](int cash) {
        if (const PProfile& p = CurrProfile())
            p->Cash += cash;
    };
    citymap::MapEvents().BoughtCount = [] {
        const PProfile& p = CurrProfile();
        return p ? static_cast<int>(p->BoughtUpgrades.size()) : 0;
    };
}

} // namespace

// Every road entry looks up the current profile when it is called, not at install, so a switch of
// profile needs no new install.
void InstallRoad()
{
    InstallMapRoad();
    level::TLevelRoad& road = level::Road();
    road.ProfileCash = [] {
        const PProfile& p = CurrProfile();
        return p ? p->Cash - (g_paid ? g_paidCash : 0) : 0;
    };
    road.PayWonLevel = PayWonLevel;
    road.ContinueFromSummary = ContinueFromSummary;
    road.RestartLevel = RestartLevel;
    road.GoMainMenu = [] {
        if (auto menu = app::Control::GetScreenByName("MainMenu"))
            app::GoToScreen(menu);
    };
    road.AskYesOrNo = [](const std::string& question, std::function<void()> yes) {
        AskYesOrNo(question, std::move(yes));
    };
    road.ShowOptions = ShowOptions;
    road.StartNewGame = StartNewGame;
    // Without a profile only the first power-up is unlocked, as for a new player.
    road.PowerUpAvailable = [](int i) {
        const PProfile& p = CurrProfile();
        return p ? p->isPowerUpAvailable(i) : i == 0;
    };
    // A pointer into the profile, valid while that profile lives; null without a profile.
    road.PowerUpCharges = []() -> std::array<int, 6>* {
        const PProfile& p = CurrProfile();
        return p ? &p->CurrPowerUp : nullptr;
    };

    // Only when the level screen exists; otherwise its start and cheat hooks stay unset.
    if (level::TMainGame* g = level::MainGameScreen()) {
        g->OnLevelStart = LevelStarted;
        g->OnCheatNextLevel = [] {
            if (const PProfile& p = CurrProfile())
                p->FLOW_CHEAT_NextLevel();
        };
    }
    app::GetLoadingHooks().loadProfiles = LoadProfiles;
    // The lambda returns SaveProfiles' result, which is true when there is no profiles pop-up.
    app::Control::AddSaveBeforeQuit("the profiles", [] { return SaveProfiles(); });
}

void LoadProfiles()
{
    // Marked first, so EnsureLoaded no longer reloads. Without the profiles pop-up the current
    // profile is cleared rather than kept from before.
    g_loaded = true;
    g_paid = false;
    if (std::shared_ptr<TProfiles> list = ProfilesPopUp())
        list->LoadProfiles();
    else
        CurrProfile().reset();
}

std::string CurrentPlayerName()
{
    EnsureLoaded();
    const PProfile& p = CurrProfile();
    return p ? p->Name : std::string();
}

void EnsureCurrentProfile()
{
    EnsureLoaded();
    if (CurrProfile())
        return;
    std::shared_ptr<TProfiles> list = ProfilesPopUp();
    if (!list)
        return;
    // With AutoProfileCreate a profile is made at once, named from GetTxt(2) of the profiles
    // pop-up or "Player" when that is empty. Otherwise the EnterName pop-up asks for a name.
    if (app::GlobalVars::AutoProfileCreate) {
        std::string name = list->GetTxt(2);
        if (name.empty())
            name = "Player";
        list->AddNewProfile(name);
        return;
    }
    GoShowPopUp("EnterName");
}

void Play()
{
    EnsureLoaded();
    const PProfile p = CurrProfile();
    // Without a profile, Play only secures one and returns without starting anything.
    if (!p) {
        EnsureCurrentProfile();
        return;
    }
    // A profile that can continue resumes; any other first picks a mode through PickMode.
    if (p->isAbleToContinue())
        p->FLOW_ContinueGame();
    else
        GoShowPopUp("PickMode");
}

void StartGameAfterIntro()
{
    if (const PProfile& p = CurrProfile())
        p->FLOW_StartGameAfterIntro();
}

void ShowProfiles() { GoShowPopUp("Profiles"); }
void ShowOptions() { GoShowPopUp("Options"); }
void ShowScores() { GoShowPopUp("Scores"); }

void AskYesOrNo(const std::string& question, std::function<void()> yes, std::function<void()> no)
{
    std::shared_ptr<TYesOrNo> ask = std::dynamic_pointer_cast<TYesOrNo>(app::Control::GetPopUpByName("YesOrNo"));
    // Without the YesOrNo pop-up the question is only logged, and neither answer runs.
    if (!ask) {
        platform::Log("There is no confirmation pop-up to ask: " + question);
        return;
    }
    ask->SetFunctions(std::move(yes), std::move(no));
    ask->SetText(question);
    ask->GoShow();
}

bool SaveProfiles()
{
    std::shared_ptr<TProfiles> list = ProfilesPopUp();
    // No profiles pop-up counts as a successful save.
    return list ? list->Save() : true;
}

} // namespace progress
