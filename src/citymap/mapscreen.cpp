/*
 * Runs the city map screen. OnSetup loads the catalogue, building queue, interface and buy window
 * once; OnPrepare picks the profile's map (or the start map) and offers the four buy buttons for
 * the map's chapter. Each frame the screen updates the progress bar and buttons, and a click opens
 * the buy window, whose own OnUpdate calls Buy on confirmation. Buy changes the map first, then
 * calls the profile hooks and slides the interface out. When every button is hidden, the next
 * chapter is offered; the profile is reached only through MapRoad hooks, each tested before use.
 */
#include "citymap/mapscreen.h"

#include <algorithm>
#include <cmath>

#include "app/control.h"
#include "app/globalvars.h"
#include "app/paths.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "app/platform/input.h"
#include "citymap/mapdecor.h"
#include "fx/particles.h"
#include "fx/timing.h"
#include "gui/mouse.h"
#include "gui/textclasses.h"
#include "sound/globalsnd.h"

namespace citymap {

namespace {

// Every wait in this file (button delays, chapter check, AutoTime) is this clock plus an offset.
int64_t Now() { return fx::AppClock(); }

// A caption is laid out again only when its text changes (not every frame).
void ShowText(gui::TUIText& t, const std::string& text)
{
    if (t.Text != text)
        t.SetText(text);
}

// Moves v by at most step toward target and never past it: v=0.98, target 1, step 0.05 gives
// exactly 1, which the exact comparisons such as ShowPer == 1 and p == 1 rely on.
float Toward(float v, float target, float step)
{
    if (v < target)
        return std::min(target, v + step);
    if (v > target)
        return std::max(target, v - step);
    return v;
}

// Ids handed to the global sound player: the purchase sound and the map's music.
constexpr int kPurchaseSound = 30;
constexpr int kMapMusic = 107;

} // namespace

// One hook set for the whole program, created on the first call and filled in by whoever owns the
// profile.
TMapRoad& MapRoad()
{
    static TMapRoad road;
    return road;
}

// ---- Buy buttons ----

float TMapBuyButton::CountSpecialMove() const { return 200.0f * platform::SinD(90.0f * MovePer); }

// Clears the slide, hover and delay state and drops the offered object, so a button starts hidden
// at its lowest position.
void TMapBuyButton::Prepare()
{
    p = dp = MovePer = dMovePer = 0;
    y = BaseY;
    OverA = dOverA = 0;
    isOver = 0;
    MapObject = nullptr;
    WaitTime = 0;
}

void TMapBuyButton::SetXY(float nx, float ny)
{
    x = nx;
    ShowY = ny;
    // The hidden position is 160 below the shown one: SetXY(x, 650) gives BaseY 810, the header's
    // default.
    BaseY = ny + 160;
    y = BaseY;
}

void TMapBuyButton::Show(int delay, TMapObject* o)
{
    MapObject = o;
    dp = 1;
    p = 0;
    // The button starts from fully down (p 0) and begins rising only once the clock passes
    // WaitTime.
    WaitTime = Now() + delay;
}

void TMapBuyButton::UpdatePer(bool windowClosed)
{
    // Rising and sinking pause while the buy window is open; at 0.02 per frame factor a full rise
    // takes 50 frames at factor 1.
    if (windowClosed)
        p = Toward(p, dp, 0.02f * fx::FrameFactor());
}

// The extra slide of HideUI/ShowUI runs at 0.01, so about 100 frames; Draw adds CountSpecialMove,
// up to 200 below y, on top of this.
void TMapBuyButton::UpdateMoveInOutSpecial() { MovePer = Toward(MovePer, dMovePer, 0.01f * fx::FrameFactor()); }

// y eases from BaseY at p 0 to ShowY at p 1 along a sine quarter turn; with ShowY 650 that is 810
// down to 650.
void TMapBuyButton::UpdateMove() { y = BaseY + (ShowY - BaseY) * platform::SinD(90.0f * p); }

void TMapBuyButton::UpdateOver()
{
    // Hover only counts on a button fully risen, not rising or sinking, and not slid out, so a
    // moving button cannot be clicked.
    isOver = MovePer == 0 && p == 1 && dp == 1 && gui::Mouse().inRect(x, y, kW, kH);
}

void TMapBuyButton::UpdateOverAlpha()
{
    dOverA = isOver ? 1.0f : 0.0f;
    // The hover glow fades in or out at 0.05 per frame factor, about 20 frames.
    OverA = Toward(OverA, dOverA, 0.05f * fx::FrameFactor());
}

void TMapBuyButton::Update(bool windowClosed)
{
    // Until the delay from Show has passed nothing moves, which staggers the buttons' rise.
    if (Now() < WaitTime)
        return;
    UpdatePer(windowClosed);
    UpdateMoveInOutSpecial();
    UpdateMove();
    UpdateOver();
    UpdateOverAlpha();
}

void TMapBuyButton::Draw(const platform::ImagePtr& lockImage, bool locked)
{
    // A slot without an object or icon draws nothing, not even its lock.
    if (!MapObject || !MapObject->Icon)
        return;
    const float dy = y + CountSpecialMove();
    platform::SetColor(255, 255, 255);
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetAlpha(1);
    platform::SetBlend(platform::kBlendAlpha);
    platform::DrawImage(MapObject->Icon, x, dy);
    if (OverA > 0) {
        // A second, additive copy at up to a third alpha brightens the icon under the pointer;
        // blend and alpha are set back so the lock draws normally.
        platform::SetBlend(platform::kBlendAdditive);
        platform::SetAlpha(OverA * 0.33f);
        platform::DrawImage(MapObject->Icon, x, dy);
        platform::SetBlend(platform::kBlendAlpha);
        platform::SetAlpha(1);
    }
    if (locked && lockImage)
        platform::DrawImage(lockImage, x, dy);
}

// ---- Buy window ----

void TMapBuyWindow::Setup(TMapScreen& screen)
{
    // Kept so the Buy button can ask the screen to perform the purchase.
    Screen = &screen;
    Name = "ShowBuy";
    const std::string dir = app::GameDir();
    const std::string local = app::LocalDir();
    BuyPanel = gui::CreateUIImage(dir + "gfx/gui/MapScreen/shopWindow.png", 0, 0, this);
    // Starts empty; SetObject puts the object's icon here.
    Image = gui::CreateUIImage(gui::kEmptyImage, 86, 130, this);
    const std::string coin = dir + "gfx/gui/summary/coin.png";
    gui::CreateUIImage(coin, 100, 236, this);
    gui::CreateUIImage(coin, 265, 301, this);
    gui::CreateUIText(screen.GetTxt(1), 116, 299, 144, 30, this, gui::TextClass(3));
    Title = gui::CreateUIText("", 94, 81, 500, 40, this, gui::TextClass(2));
    Title->Name = "Title";
    Title->SetAlign(1); // centred on its plaque
    Opis = gui::CreateUIText("", 235, 132, 370, 170, this, gui::TextClass(1));
    Opis->vAlign = 0;
    Opis->Name = "Description";
    Price = gui::CreateUIText("", 140, 230, 64, 40, this, gui::TextClass(3));
    Price->Name = "Price";
    CashText = gui::CreateUIText("", 300, 299, 64, 30, this, gui::TextClass(3));
    CashText->Name = "Cash";
    // The five special captions share one position; SetObject enables at most one of them.
    for (int k = 0; k < 5; ++k) {
        SpecialText[static_cast<size_t>(k)] =
            gui::CreateUIText(screen.GetTxt(k + 2), 116, 328, 400, 30, this, gui::TextClass(3));
        SpecialText[static_cast<size_t>(k)]->Disable();
    }
    BuyButton = gui::CreateUILightButton(local + "gfx/BuyUpgrade/BuyNormal.png", 426, 396, this, 0.5f);
    BuyButton->Name = "Buy";
    BuyUnactive = gui::CreateUIImage(local + "gfx/BuyUpgrade/BuyUnactive.png", 426, 396, this);
    BuyUnactive->Disable();
    CancelButton = gui::CreateUILightButton(local + "gfx/EnterName/ButtonCancel.png", 150, 396, this, 0.5f);
    CancelButton->Name = "Cancel";
    // The window starts invisible and disabled; only SetObject enables it.
    SetA(0);
    Disable();
}

void TMapBuyWindow::SetObject(TMapObject* o, TMapBuyButton* button)
{
    CurrMapObj = o;
    TheButton = button;
    // A null object stores nulls and leaves the window as it was.
    if (!o)
        return;
    Title->SetText(o->name);
    Opis->SetText(o->Descr);
    Price->SetClass(gui::TextClass(3));
    Price->SetText(std::to_string(o->Price));
    // Forces the price to be restyled on the first fully shown frame.
    shownAffordable_ = -1;
    if (o->Icon)
        Image->SetImage(o->Icon);
    // Fades in from 0; the pending callback is dropped so a previous purchase's callback cannot
    // run on this window's close.
    dShowPer = 1;
    ShowPer = 0;
    SetA(0);
    AtEndFunc = nullptr;
    for (auto& t : SpecialText)
        t->Disable();
    // Slot k of the power-up unlockers maps to caption k-1; the first match wins and an object
    // unlocking nothing shows none.
    for (int k = 1; k <= 5; ++k) {
        if (o->id == app::GlobalVars::PowerUpUnlocker(k)) {
            SpecialText[static_cast<size_t>(k - 1)]->Enable();
            break;
        }
    }
    Enable();
}

void TMapBuyWindow::ExecuteFunc()
{
    if (!AtEndFunc)
        return;
    // The callback is moved out and cleared before it runs, so it runs at most once even if it
    // sets a new callback or reopens the window.
    std::function<void()> fn = std::move(AtEndFunc);
    AtEndFunc = nullptr;
    fn();
}

void TMapBuyWindow::OnUpdate()
{
    // A callback set while the window is already fully faded runs here, before the fade moves.
    if (ShowPer == 0)
        ExecuteFunc();
    // Without a Cash hook the player has 0, so every priced object shows as unaffordable.
    const int cash = MapRoad().Cash ? MapRoad().Cash() : 0;
    ShowText(*CashText, std::to_string(cash));
    // Fades at 0.05 per frame factor, about 20 frames each way.
    ShowPer = Toward(ShowPer, dShowPer, 0.05f * fx::FrameFactor());
    SetA(ShowPer);
    // Once fully faded out, the pending callback runs and the window disables itself.
    if (ShowPer == 0 && dShowPer == 0) {
        ExecuteFunc();
        Disable();
        return;
    }
    // The buttons react only when the window is fully shown, not while fading.
    if (ShowPer != 1 || !CurrMapObj)
        return;
    const bool affordable = CurrMapObj->Price <= cash;
    // The price is restyled only when affordability changes, not every frame.
    if (shownAffordable_ != static_cast<int>(affordable)) {
        shownAffordable_ = affordable;
        Price->SetClass(gui::TextClass(affordable ? 3 : 4));
        Price->SetText(std::to_string(CurrMapObj->Price));
    }
    if (affordable) {
        BuyButton->Activate();
        BuyButton->Enable();
        BuyUnactive->Disable();
    } else {
        BuyButton->Deactivate();
        BuyButton->Disable();
        BuyUnactive->Enable();
    }
    if (affordable && BuyButton->isPressed) {
        BuyButton->Clear();
        // The offering button sinks only if Buy succeeded; the window closes either way, and the
        // button's sinking waits for that close.
        if (Screen && Screen->Buy(CurrMapObj)) {
            if (TheButton)
                TheButton->Hide();
        }
        dShowPer = 0;
    } else if (CancelButton->isPressed) {
        CancelButton->Clear();
        dShowPer = 0;
    }
}

// ---- SETTING UP ----

void TMapScreen::OnSetup()
{
    SetupMap();
    SetupUI();
    SetupBuyWindow();
    SetupMapEffects();
    // The lock is drawn over the fourth button while it is locked.
    lockImage_ = platform::LoadImage(app::GameDir() + "gfx/Map/UpgradeIconLock.png");
    // Lets map code bring the interface back and ask whether this screen is current.
    MapEvents().ShowInterface = [this] { ShowUI(); };
    MapEvents().MapScreenIsCurrent = [this] { return app::Control::CurrScreen().get() == this; };
}

void TMapScreen::SetupMap()
{
    const std::string dir = app::GameDir();
    const PTxtFile texts = LoadTxtFile(app::LocalDir() + "txt/MapObjects.txt");
    MapCatalogue().Load(dir + "Data/MapScreen/MapObjects.txt", dir, texts.get(), true);
    BuildingQueue().Load(dir + "Data/MapScreen/ObjectsBuildingQue.txt");
    // Start map ids missing from the catalogue are only logged, not fatal.
    for (int id : StartMapIds())
        if (!MapCatalogue().Find(id))
            platform::Log("The start map's object " + std::to_string(id) + " is not in the map catalogue; skipped");
    StartMap() = std::make_shared<TMap>();
    StartMap()->MakeMeStartMap();
}

void TMapScreen::SetupMapEffects()
{
    const std::string dir = app::GameDir();
    EnsureParticleImages(dir + "gfx/effects/particles/ParticlesList.txt");
    LoadMapSparks(dir + "gfx/Map/Sparks.txt");
}

void TMapScreen::SetupUI()
{
    const std::string dir = app::GameDir();
    const std::string local = app::LocalDir();
    PlayPanel = gui::CreateUIImage(dir + "gfx/gui/MapScreen/Slots.png", 850, 629, this);
    PlayPanel->Name = "PlayPanel";
    ButtonPlay = gui::CreateUILightButton(local + "gfx/mainmenu/playbutton.png", 42, 48, PlayPanel.get(), 0.5f);
    ButtonPlay->Name = "Play";
    UpperPanel = app::CreateAppObj("UpperPanel", 250, 0, this);
    ProgressPanel = gui::CreateUIImage(dir + "gfx/gui/mapScreen/UpperPanel.png", 0, 0, UpperPanel.get());
    ProgressBarBack = gui::CreateUIImage(dir + "gfx/gui/mapScreen/UpperBar.png", 86, 9, UpperPanel.get());
    ProgressBar = gui::CreateUIImage(dir + "gfx/gui/mapScreen/Bar.png", 86, 9, UpperPanel.get());
    ProgressText = gui::CreateUIText(GetTxt(7), 100, 4, 310, 34, UpperPanel.get(), gui::TextClass(5));
    ProgressText->Name = "Progress";
    ProgressText->SetAlign(1);
    MoveLeft = gui::CreateUILightButton(dir + "gfx/gui/MapScreen/Left.png", -160, 340, this, 0.5f);
    MoveLeft->Name = "Left";
    MoveRight = gui::CreateUILightButton(dir + "gfx/gui/MapScreen/Right.png", 1150, 340, this, 0.5f);
    MoveRight->Name = "Right";
    // Four slots 150 apart, shown at y 650 and hidden at 810.
    const float xs[4] = {222, 372, 522, 672};
    for (int i = 0; i < 4; ++i) {
        TMapBuyButton& b = ButtonMap[static_cast<size_t>(i)];
        b.Screen = this;
        b.Index = i;
        b.SetXY(xs[i], 650);
    }
}

void TMapScreen::SetupBuyWindow()
{
    BuyWindow = std::make_shared<TMapBuyWindow>();
    BuyWindow->SetXY(171, 162);
    AddObject(BuyWindow);
    BuyWindow->Setup(*this);
}

// ---- PREPARING ----

void TMapScreen::OnPrepare()
{
    // Runs even when the screen was never set up, so the progression still records the entry.
    if (MapRoad().EnteredMap)
        MapRoad().EnteredMap();
    if (!BuyWindow)
        return; // not set up (tests that only drive the progression)
    // Without a profile map the start map is shown, but Buy refuses it because it is not
    // CurrentMap().
    Map = MapRoad().CurrentMap ? MapRoad().CurrentMap() : nullptr;
    if (!Map)
        Map = StartMap().get();
    if (Map)
        Map->Prepare();
    ThereWillBeDialog = 0;
    CheckNextChapterDialog = 0;
    CheckTimeWait = 0;
    uiHidden = 0;
    PrepareUI();
    PrepareBuyButtons();
    // The bar snaps to the current progress instead of creeping from the last value.
    if (Map)
        ProgressPer = dProgressPer = Map->CountProgress();
    UpdateMapInfo();
    sound::GlobalSnd::PlayMusicById(kMapMusic);
}

void TMapScreen::PrepareUI()
{
    PlayPanel->MoveIn(5, 0.015f, 0);
    // The window is forced closed with no pending callback on every entry.
    BuyWindow->ShowPer = BuyWindow->dShowPer = 0;
    BuyWindow->AtEndFunc = nullptr;
    BuyWindow->SetA(0);
    BuyWindow->Disable();
}

void TMapScreen::PrepareBuyButtons()
{
    for (TMapBuyButton& b : ButtonMap) {
        b.Prepare();
        // Prepare zeroed dMovePer, so every button starts slid fully in.
        b.MovePer = b.dMovePer;
    }
    BuyButtonsCheckShow();
}

// ---- GETTING ----

TMapObject* TMapScreen::QueueObject(int i) const
{
    // Without a map the id is 0, so no object.
    const int id = Map ? BuildingQueue().At(Map->Etap, i) : 0;
    // 0 is an empty slot, whatever an object without an id may be called.
    return id != 0 ? MapCatalogue().Find(id) : nullptr;
}

bool TMapScreen::isObjectDone(const TMapObject* o) const
{
    // A null object or no map counts as done, so it is neither offered nor bought.
    if (!o || !Map)
        return true;
    if (MapRoad().IsBought && MapRoad().IsBought(o->id))
        return true;
    // An ordinary object is done once it stands on the map; a removal is done once it is gone or
    // leaving.
    if (!o->isExistReversed)
        return Map->isPresent(o);
    return !Map->isPresent(o) || Map->isLeaving(o);
}

bool TMapScreen::isSomethingBuildNow() const { return Map && Map->isSomethingBuildNow(); }

bool TMapScreen::isButtonObjectDone(int i) const
{
    const TMapBuyButton& b = ButtonMap[static_cast<size_t>(i)];
    // A slot is done when it offers nothing or its button has sunk.
    return !b.MapObject || b.isHidden();
}

bool TMapScreen::isButtonLocked(const TMapBuyButton& button) const
{
    // Only the fourth button locks, while any of the first three is still offered; e.g. slots 0
    // and 2 bought, slot 1 still up gives locked.
    return button.Index == 3 && !(isButtonObjectDone(0) && isButtonObjectDone(1) && isButtonObjectDone(2));
}

bool TMapScreen::isPlayReady() const
{
    // Play waits for the panel and button to stop sliding, no pending dialog and the interface
    // being in.
    return !PlayPanel->isMoving() && !ButtonPlay->isMoving() && ThereWillBeDialog == 0 && !uiHidden;
}

// ---- COMMANDS ----

void TMapScreen::BuyButtonsCheckShow()
{
    // k counts only offered objects, so delays run 1250, 1500, 1750, 2000 without gaps for skipped
    // slots.
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        TMapBuyButton& b = ButtonMap[static_cast<size_t>(i)];
        TMapObject* o = QueueObject(i);
        if (!o) {
            // Only a nonzero id that names no object is logged; empty slots are silent.
            if (Map && BuildingQueue().At(Map->Etap, i) != 0)
                platform::Log("Building queue: chapter " + std::to_string(Map->Etap + 1) + " offers id " +
                              std::to_string(BuildingQueue().At(Map->Etap, i)) +
                              ", which names no map object; skipped");
            b.MapObject = nullptr;
            b.HideNow();
            continue;
        }
        if (o->DrawObjects.empty()) {
            platform::Log("Map object " + std::to_string(o->id) + " has nothing to draw; it is not offered");
            b.MapObject = nullptr;
            b.HideNow();
            continue;
        }
        if (isObjectDone(o)) {
            if (MapRoad().IsBought && !MapRoad().IsBought(o->id))
                platform::Log("Building queue: map object " + std::to_string(o->id) +
                              (o->isExistReversed ? " is not on the map to be bought away" : " is already on the map") +
                              "; skipped");
            // A done object keeps its pointer but is hidden at once, so it counts as hidden for
            // the chapter advance.
            b.MapObject = o;
            b.HideNow();
            continue;
        }
        ++k;
        b.Show(1000 + 250 * k, o);
    }
}

void TMapScreen::IncProgress()
{
    if (!Map)
        return;
    Map->Etap += 1;
    // Asks UpdateBuyButtons to start the chapter dialogs once the new buttons have risen.
    CheckNextChapterDialog = 1;
    BuyButtonsCheckShow();
}

void TMapScreen::HideUI()
{
    uiHidden = 1;
    PlayPanel->MoveOut(5, 0.015f, 0);
    for (TMapBuyButton& b : ButtonMap)
        b.MoveOut();
}

void TMapScreen::ShowUI()
{
    if (!uiHidden)
        return;
    uiHidden = 0;
    for (TMapBuyButton& b : ButtonMap)
        if (b.dMovePer != 0)
            b.MoveIn();
    PlayPanel->MoveIn(5, 0.015f, 0);
}

void TMapScreen::BuyWindowShow(TMapObject* o, TMapBuyButton* button)
{
    if (!o)
        return;
    // A locked fourth button shows notice text 9 instead of the window.
    if (button && isButtonLocked(*button)) {
        if (MapRoad().Notice)
            MapRoad().Notice(GetTxt(9));
        return;
    }
    BuyWindow->SetObject(o, button);
}

bool TMapScreen::Buy(TMapObject* o)
{
    // Only the profile's own map can be bought on, which rules out the start map fallback.
    if (!o || !Map || !MapRoad().CurrentMap || MapRoad().CurrentMap() != Map)
        return false;
    if (isObjectDone(o))
        return false;
    const int cash = MapRoad().Cash ? MapRoad().Cash() : 0;
    if (o->Price > cash)
        return false;
    // The map as it will be: the object, its hide and show lists.
    Map->ApplyPurchase(o);
    // The profile's side, saved with the map in one write.
    if (MapRoad().Purchase)
        MapRoad().Purchase(*o);
    platform::Log("bought map object " + std::to_string(o->id) + " \"" + o->name + "\" for " +
                  std::to_string(o->Price) + ", cash left " +
                  std::to_string(MapRoad().Cash ? MapRoad().Cash() : 0));
    // The interface returns when building and the window have finished, or through
    // MapEvents().ShowInterface.
    HideUI();
    o->CenterAtMe(*Map);
    // A due dialog blocks button clicks and Play until it is cleared.
    ThereWillBeDialog = MapRoad().DialogDueAfterBuilding && MapRoad().DialogDueAfterBuilding(o->id) ? 1 : 0;
    if (o->HasWarStory())
        BuyWindow->SetFunction([o] {
            if (MapRoad().StartWarStory && MapRoad().StartWarStory(*o))
                return;
            if (TMap* map = MapRoad().CurrentMap ? MapRoad().CurrentMap() : nullptr)
                o->AfterWarStory(*map);
        });
    sound::GlobalSnd::PlaySoundById(kPurchaseSound, 1);
    Map->AutoTime = Now() + 5000;
    return true;
}

// ---- UPDATING ----

void TMapScreen::OnUpdate()
{
    if (!Map || !BuyWindow)
        return;
    if (MapRoad().CheckMapEnterDialogs)
        MapRoad().CheckMapEnterDialogs();
    UpdateMapInfo();
    UpdateBuyButtons();
    UpdateScroll();
}

void TMapScreen::UpdateMapInfo()
{
    if (!Map)
        return;
    dProgressPer = Map->CountProgress();
    // The bar creeps at 0.001 per frame factor, so an empty-to-full move takes 1000 frames at
    // factor 1.
    ProgressPer = Toward(ProgressPer, dProgressPer, 0.001f * fx::FrameFactor());
    if (ProgressBar && ProgressBar->obj) {
        const float w = static_cast<float>(ProgressBar->obj->Width());
        const float h = static_cast<float>(ProgressBar->obj->Height());
        // The bar image is clipped to its filled width: width 300 at 0.5 shows 150.
        ProgressBar->SetRect(w * ProgressPer, h, 0, 0, w * ProgressPer, h);
    }
    // The percentage is truncated: 0.999 shows 99%.
    ShowText(*ProgressText, GetTxt(7) + std::to_string(static_cast<int>(ProgressPer * 100)) + "%");
}

void TMapScreen::UpdateBuyButtons()
{
    // While a pop-up is shown the buttons neither move nor take clicks.
    const bool popUp = !ShowedPopUps.empty();
    const bool windowClosed = BuyWindow->isClosed();
    for (TMapBuyButton& b : ButtonMap) {
        if (!popUp)
            b.Update(windowClosed);
        // Clicks wait for the chapter-check delay, any building and any due dialog.
        if (popUp || CheckTimeWait != 0 || isSomethingBuildNow() || ThereWillBeDialog)
            continue;
        if (b.isOver && gui::Mouse().leftPressed && b.MapObject) {
            gui::PlayClickSound();
            BuyWindowShow(b.MapObject, &b);
        }
    }
    // Nothing left to wait for (a fade without an event): the interface returns.
    if (uiHidden && !isSomethingBuildNow() && windowClosed)
        ShowUI();
    // Once every button is fully risen or empty, the first frame sets a 200 delay and a later
    // frame starts the chapter dialogs.
    if (CheckNextChapterDialog && !isSomethingBuildNow() && !ThereWillBeDialog) {
        const bool allShown = std::all_of(ButtonMap.begin(), ButtonMap.end(),
                                          [](const TMapBuyButton& b) { return b.isShown() || !b.MapObject; });
        if (allShown) {
            if (CheckTimeWait == 0) {
                CheckTimeWait = Now() + 200;
            } else if (Now() > CheckTimeWait) {
                CheckTimeWait = 0;
                CheckNextChapterDialog = 0;
                if (MapRoad().CheckChapterStartDialogs)
                    MapRoad().CheckChapterStartDialogs();
            }
        }
    }
    const bool allHidden =
        std::all_of(ButtonMap.begin(), ButtonMap.end(), [](const TMapBuyButton& b) { return b.isHidden(); });
    // All four hidden opens the next chapter, up to the last; a chapter whose slots are all done
    // or empty is passed on the next frame.
    if (allHidden && Map->Etap < kChapters - 1)
        IncProgress();
}

void TMapScreen::UpdateScroll()
{
    if (!Map)
        return;
    const gui::TMouse& m = gui::Mouse();
    // Hovering an arrow or moving the pointer past either side scrolls 8 per frame; left wins when
    // both hold.
    if ((MoveLeft && MoveLeft->PointerInside()) || m.x < -107)
        Map->Scroll(8);
    else if ((MoveRight && MoveRight->PointerInside()) || m.x > 1131)
        Map->Scroll(-8);
}

// ---- DRAWING ----

void TMapScreen::OnDraw()
{
    if (!BuyWindow)
        return;
    if (Map)
        Map->Draw();
    DrawBuyButtons();
}

void TMapScreen::DrawBuyButtons()
{
    for (TMapBuyButton& b : ButtonMap)
        b.Draw(lockImage_, isButtonLocked(b));
    // Button drawing leaves colour, scale and blend set, so the state is reset for later draws.
    platform::ResetDrawState();
}

// ---- INPUT ----

void TMapScreen::Interface()
{
    if (!BuyWindow)
        return;
    // Key C, with the cheats marker on, adds 10000 cash.
    if (app::Markers().cheats && platform::KeyHit(platform::key::A + ('C' - 'A')) && MapRoad().AddCash)
        MapRoad().AddCash(10000);
    // Escape first closes an open buy window; only a second press goes to the main menu, and both
    // are ignored while a pop-up is shown.
    if (platform::KeyHit(platform::key::Escape) > 0 && ShowedPopUps.empty() && MapRoad().GoMainMenu) {
        if (!BuyWindow->isClosed()) {
            BuyWindow->HideMe();
            return;
        }
        MapRoad().GoMainMenu();
        return;
    }
    if (!ButtonPlay->isPressed)
        return;
    // The press is cleared even when Play is not ready, so it is not kept for later.
    ButtonPlay->Clear();
    if (!isPlayReady() || !MapRoad().CurrentMap || !MapRoad().CurrentMap())
        return;
    BuyWindow->HideMe();
    const bool atEnd = MapRoad().IsAtEnd && MapRoad().IsAtEnd();
    const bool done = MapRoad().AllUpgradesDone && MapRoad().AllUpgradesDone();
    // At the end, Play gives notice text 8 until every upgrade is bought.
    if (atEnd && !done) {
        if (MapRoad().Notice)
            MapRoad().Notice(GetTxt(8));
        return;
    }
    // Building still in progress is finished before leaving the map.
    Map->FinishBuilding();
    if (MapRoad().PlayFromMap)
        MapRoad().PlayFromMap();
}

void TMapScreen::OnLeave()
{
    if (!Map)
        return;
    Map->OnLeave();
    // Pending fades are settled and show delays cleared, so objects do not keep waiting when the
    // map is next shown.
    Map->SettleFades();
    for (TMapObject* o : Map->Objects)
        o->WaitForShowTime = 0;
}

} // namespace citymap
