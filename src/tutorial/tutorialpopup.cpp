/*
 * Runs the tutorial during a level. A catalogue in this file holds every tip read from
 * Data/Tutorial.txt, the arrow picture and the one pop-up. ReadCondition and ReadAction turn each
 * tip's words into conditions and actions. TutorialUpdate runs each frame of normal play: it shows
 * the first tip on the profile's pending list whose conditions all hold, then updates that tip
 * until it has faded out. A shown tip runs its actions one at a time, moving on when each reports
 * done. A click once the tip is fully visible hides it, and TutorialDraw fades it out by itself
 * when play leaves its normal state.
 */
#include "tutorial/tutorialpopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/control.h"
#include "app/crosser.h"
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "app/settings.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"
#include "fx/timing.h"
#include "gui/mouse.h"
#include "gui/textclasses.h"
#include "level/maingame.h"
#include "progress/profile.h"

namespace tutorial {

namespace {

constexpr int kTextWidth = 800;
constexpr int kTextClass = 26;

// Cat() builds the catalogue on first use, so every function here sees the same tips, arrow and
// pop-up.
struct Catalogue {
    std::vector<PTip> tips;
    platform::ImagePtr arrow;
    TTutorialPopUp* popUp = nullptr;
};

Catalogue& Cat()
{
    static Catalogue c;
    return c;
}

level::TMainGame* Game() { return level::MainGameScreen(); }

// Upper-cases the text and splits it on whitespace: "arrow 10 20 90" gives ARROW, 10, 20, 90.
// Keywords below are matched in upper case.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(datafiles::AsciiUpper(text));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The whole-number arguments after the first word; false (with the reason)
// when there are fewer than `count` or one is no whole number.
bool Args(const std::vector<std::string>& words, size_t count, std::vector<int>& out, std::string& why)
{
    out.clear();
    // words[0] is used in the message, so the list must not be empty. ARROW 10 20 has 3 words,
    // fewer than the 4 that three numbers need.
    if (words.size() < count + 1) {
        why = words[0] + " needs " + std::to_string(count) + (count == 1 ? " number" : " numbers");
        return false;
    }
    for (size_t i = 1; i <= count; ++i) {
        int v = 0;
        const auto [p, ec] = std::from_chars(words[i].data(), words[i].data() + words[i].size(), v);
        // from_chars must use up the whole word, so "12x" is rejected. A leading plus sign and a
        // value too big for int are rejected too.
        if (ec != std::errc() || p != words[i].data() + words[i].size()) {
            why = words[0] + ": \"" + words[i] + "\" is no whole number";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// The entries named `key` of a sub-block, in order.
std::vector<std::string> Entries(const TBlockFile& block, const char* sub, const char* key)
{
    std::vector<std::string> out;
    // Looks for sub-blocks (type 0) named sub and, inside them, entries (type 1) named key,
    // ignoring case. Several matching sub-blocks add their entries in file order.
    for (const PBlockFile& b : block.SubFiles)
        if (b && b->MyType == 0 && datafiles::AsciiUpper(b->name) == datafiles::AsciiUpper(sub))
            for (const PBlockFile& e : b->SubFiles)
                if (e && e->MyType == 1 && datafiles::AsciiUpper(e->name) == datafiles::AsciiUpper(key))
                    out.push_back(e->GetString(0));
    return out;
}

int EntryInt(const TBlockFile& block, const char* key)
{
    const PBlockFile e = block.isBlock(key);
    // A missing key reads as 0.
    return e ? e->GetInt(0) : 0;
}

} // namespace

// ---- Conditions ----

bool TCondScreen::isChecked() const
{
    const auto& screen = app::Control::CurrScreen();
    // ReadCondition stores Name upper-cased, so only the screen's name is upper-cased here.
    return screen && datafiles::AsciiUpper(screen->Name) == Name;
}

std::string TCondLevelAndStage::Describe() const
{
    return "LEVELSTAGE " + std::to_string(LevelId) + " " + std::to_string(StageId);
}

bool TCondLevelAndStage::isChecked() const
{
    const progress::PProfile& p = progress::CurrProfile();
    return p && p->CurrLevelId == LevelId && p->CurrStageID == StageId;
}

bool TCondChipPresent::isChecked() const
{
    level::TMainGame* g = Game();
    return g && g->Game && g->Game->isChipOnBoard(id) != nullptr;
}

bool TCondTipDone::isChecked() const
{
    const progress::PProfile& p = progress::CurrProfile();
    return p && p->isTipDone(id);
}

bool TCondPowerUpCharged::isChecked() const
{
    level::TMainGame* g = Game();
    // n starts at 0 here; ReadCondition converts the file's 1-based number.
    if (!g || n < 0 || n >= level::TMainGame::kPowerUps)
        return false;
    const auto& p = g->PowerUp[static_cast<size_t>(n)];
    return p && p->isAvailable() && p->isFull();
}

// ---- Actions ----

void TActShow::Run(TTip& tip) { tip.dAlpha = 1; }

void TActArrow::Run(TTip& tip)
{
    TArrow a;
    a.x = x;
    a.y = y;
    a.rot = static_cast<float>(rot);
    tip.Arrows.push_back(a);
}

void TActChipArrow::Run(TTip& tip)
{
    level::TMainGame* g = Game();
    match3::TM3Tile* t = g && g->Game ? g->Game->isChipOnBoard(idek) : nullptr;
    // No piece of that kind: no arrow, and the tip goes on.
    if (!t)
        return;
    // The cell's place on the screen (its draw position is within the board).
    t->CountDrawPosition();
    TArrow a;
    a.x = static_cast<int>(t->ActDrawX);
    // The arrow is placed 64 units above the piece's drawn position.
    a.y = static_cast<int>(t->actDrawY) - 64;
    tip.Arrows.push_back(a);
}

// The wait starts when the action runs. StartTime holds when the wait ends, and isDone compares
// the clock with it.
void TActDelay::Run(TTip& /*tip*/) { StartTime = fx::AppClock() + MyTime; }

bool TActDelay::isDone() const { return fx::AppClock() >= StartTime; }

void TActShowHint::Run(TTip& /*tip*/)
{
    if (level::TMainGame* g = Game())
        g->ShowHint();
}

void TActLightUpReds::Run(TTip& /*tip*/)
{
    if (level::TMainGame* g = Game())
        g->ShowReds(3000);
}

// ---- Reading the words ----

std::unique_ptr<TTipC> ReadCondition(const std::string& text, std::string& why,
                                     const std::function<bool(const std::string&)>& screenKnown)
{
    why.clear();
    const std::vector<std::string> w = Words(text);
    if (w.empty())
        return nullptr;
    std::vector<int> a;
    if (w[0] == "SCREEN") {
        if (w.size() < 2) {
            why = "SCREEN needs a screen name";
            return nullptr;
        }
        // With no screenKnown callback, any name is accepted; TTip::Load passes none.
        if (screenKnown && !screenKnown(w[1])) {
            why = "SCREEN " + w[1] + ": no screen of that name";
            return nullptr;
        }
        auto c = std::make_unique<TCondScreen>();
        c->Name = w[1];
        return c;
    }
    if (w[0] == "LEVELSTAGE") {
        if (!Args(w, 2, a, why))
            return nullptr;
        auto c = std::make_unique<TCondLevelAndStage>();
        c->LevelId = a[0];
        c->StageId = a[1];
        return c;
    }
    if (w[0] == "CHIPPRESENT" || w[0] == "TIPDONE") {
        if (!Args(w, 1, a, why))
            return nullptr;
        if (w[0] == "CHIPPRESENT") {
            auto c = std::make_unique<TCondChipPresent>();
            c->id = a[0];
            return c;
        }
        auto c = std::make_unique<TCondTipDone>();
        c->id = a[0];
        return c;
    }
    if (w[0] == "POWERUPCHARGED") {
        if (!Args(w, 1, a, why))
            return nullptr;
        // Numbers in the file run from 1 to kPowerUps and are stored starting at 0, so
        // POWERUPCHARGED 1 sets n to 0.
        if (a[0] < 1 || a[0] > level::TMainGame::kPowerUps) {
            why = "POWERUPCHARGED " + std::to_string(a[0]) + ": the power-ups are 1 to " +
                  std::to_string(level::TMainGame::kPowerUps);
            return nullptr;
        }
        auto c = std::make_unique<TCondPowerUpCharged>();
        c->n = a[0] - 1;
        return c;
    }
    if (w[0] == "CANAFFORDUPGRADE")
        return std::make_unique<TCondCanAffordUpgrade>();
    why = "unknown condition " + w[0];
    return nullptr;
}

std::unique_ptr<TTipA> ReadAction(const std::string& text, std::string& why)
{
    why.clear();
    const std::vector<std::string> w = Words(text);
    if (w.empty())
        return nullptr;
    std::vector<int> a;
    if (w[0] == "SHOW")
        return std::make_unique<TActShow>();
    if (w[0] == "SHOWHINT")
        return std::make_unique<TActShowHint>();
    if (w[0] == "LIGHTUPREDS")
        return std::make_unique<TActLightUpReds>();
    if (w[0] == "ARROW") {
        if (!Args(w, 3, a, why))
            return nullptr;
        auto act = std::make_unique<TActArrow>();
        act->x = a[0];
        act->y = a[1];
        act->rot = a[2];
        return act;
    }
    if (w[0] == "CHIPARROW") {
        if (!Args(w, 1, a, why))
            return nullptr;
        auto act = std::make_unique<TActChipArrow>();
        act->idek = a[0];
        return act;
    }
    if (w[0] == "DELAY") {
        if (!Args(w, 1, a, why))
            return nullptr;
        // A delay of 0 is allowed and is done at the next check.
        if (a[0] < 0) {
            why = "DELAY " + std::to_string(a[0]) + ": a time cannot be negative";
            return nullptr;
        }
        auto act = std::make_unique<TActDelay>();
        act->MyTime = a[0];
        return act;
    }
    why = "unknown action " + w[0];
    return nullptr;
}

// ---- Arrows ----

float TArrow::DrawX() const
{
    // sin(90*per) turns per (0 to 1) into an offset of 0 to 30 along rot + 90 degrees. At per 0.5
    // the arrow is about 21 units out.
    const float s = platform::SinD(90.0f * per);
    return static_cast<float>(x) + 30.0f * platform::CosD(rot + 90.0f) * s;
}

float TArrow::DrawY() const
{
    const float s = platform::SinD(90.0f * per);
    return static_cast<float>(y) + 30.0f * platform::SinD(rot + 90.0f) * s;
}

void TArrow::draw(float alpha)
{
    const float step = 0.05f * fx::FrameFactor();
    // per moves toward dPer by 0.05 times the frame factor, and dPer flips between 0 and 1 when
    // reached, so the arrow swings out and back in about 20 steps each way at factor 1.
    per = per < dPer ? std::min(dPer, per + step) : std::max(dPer, per - step);
    if (per == dPer)
        dPer = dPer > 0 ? 0.0f : 1.0f;
    const platform::ImagePtr& pic = Cat().arrow;
    if (!pic)
        return;
    const float px = DrawX(), py = DrawY();
    platform::SetBlend(platform::kBlendAlpha);
    // Width and height trade off: at per 0 the scale is 0.75 by 1, at per 1 it is 1 by 0.75, which
    // gives the squash.
    platform::SetScale(0.75f + 0.25f * platform::SinD(90.0f * per), 0.75f + 0.25f * platform::CosD(90.0f * per));
    platform::SetRotation(rot);
    platform::SetColor(30, 22, 40);
    platform::SetAlpha(0.5f * alpha);
    platform::DrawImage(pic, px + 2, py + 2);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(alpha);
    platform::DrawImage(pic, px, py);
    platform::SetRotation(0);
    platform::SetScale(1, 1);
}

// ---- Tips ----

void TTip::DrawArrows()
{
    for (TArrow& a : Arrows)
        a.draw(Alpha);
}

void TTip::DrawInfo()
{
    platform::ResetDrawState();
    platform::SetColor(0, 0, 0);
    platform::SetAlpha(0.5f * Alpha);
    // The band runs from x -171 to 1195 at half the tip's alpha.
    platform::DrawRect(-171, static_cast<float>(DrawY), 1366, static_cast<float>(Height));
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(Alpha);
    Text.DrawWithTextClass(static_cast<float>(TextX), static_cast<float>(TextY), gui::TextClass(kTextClass), 1);
    platform::ResetDrawState();
}

void TTip::Draw()
{
    if (Alpha <= 0)
        return;
    DrawArrows();
    DrawInfo();
}

void TTip::UpdateShow()
{
    const float step = 0.05f * fx::FrameFactor();
    // Alpha moves toward dAlpha by 0.05 times the frame factor and stops at it without
    // overshooting.
    Alpha = Alpha < dAlpha ? std::min(dAlpha, Alpha + step) : std::max(dAlpha, Alpha - step);
}

void TTip::GetAction()
{
    const int n = static_cast<int>(Actions.size());
    // CurrAction is capped at the action count, so after the last action Action stays null and the
    // tip simply remains.
    CurrAction = std::min(CurrAction + 1, n);
    Action = nullptr;
    if (CurrAction < n) {
        Action = Actions[static_cast<size_t>(CurrAction)].get();
        Action->Run(*this);
    }
}

void TTip::UpdateActions()
{
    // Actions whose isDone is true, which is the default, advance one per frame: Show runs the
    // first, and each update runs the next.
    if (!Action) {
        GetAction();
    } else if (Action->isDone()) {
        Action = nullptr;
        GetAction();
    }
}

bool TTip::Update()
{
    UpdateShow();
    UpdateActions();
    // Only a hidden tip that has faded to zero is finished; a tip that is invisible but not hidden
    // keeps running.
    return Alpha <= 0 && dAlpha <= 0 && isHiding;
}

void TTip::Load(const TBlockFile& block, const PTxtFile& texts,
                const std::function<void(const std::string& where, const std::string& why)>& warn)
{
    id = EntryInt(block, "Id");
    DrawY = EntryInt(block, "DrawY");
    const gui::PTextClass& cls = gui::TextClass(kTextClass);
    Text = gui::FormatText(GetTxtLine(texts, EntryInt(block, "Text")), cls ? cls->Font : nullptr, kTextWidth);
    // The band is 20 units taller than the text, and the text is centred in it. With 60-unit text
    // at DrawY 100, the band is 80 high and the text starts at y 110.
    Height = Text.Height + 20;
    // The text is 800 wide and centred on x 512, so it starts at x 112.
    TextX = 512 - kTextWidth / 2;
    TextY = DrawY + Height / 2 - Text.Height / 2;
    Conditions.clear();
    Actions.clear();
    int i = 0;
    // Each Read call clears why first, so an empty entry, which gives no reason, is skipped
    // without a warning.
    std::string why;
    for (const std::string& c : Entries(block, "Conditions", "c")) {
        ++i;
        if (auto cond = ReadCondition(c, why))
            Conditions.push_back(std::move(cond));
        else if (!why.empty() && warn)
            warn("Conditions::c " + std::to_string(i), why);
    }
    i = 0;
    for (const std::string& a : Entries(block, "Actions", "a")) {
        ++i;
        if (auto act = ReadAction(a, why))
            Actions.push_back(std::move(act));
        else if (!why.empty() && warn)
            warn("Actions::a " + std::to_string(i), why);
    }
}

void TTip::Show()
{
    // Showing resets the run: the arrows are cleared, and the tip stays invisible until a SHOW
    // action sets dAlpha. The first action runs now rather than on the next update.
    Arrows.clear();
    Alpha = dAlpha = 0;
    isHiding = 0;
    CurrAction = 0;
    Action = nullptr;
    if (!Actions.empty()) {
        Action = Actions.front().get();
        Action->Run(*this);
    }
    // CurrTip is also set here, so a tip shown directly still becomes the current one.
    if (Cat().popUp)
        Cat().popUp->CurrTip = this;
}

void TTip::Hide()
{
    dAlpha = 0;
    isHiding = 1;
}

bool TTip::Check(bool debug) const
{
    // Every condition must hold, and a tip with no conditions passes. Without debug the loop stops
    // at the first failure; with debug it checks and logs each one.
    bool all = true;
    for (const auto& c : Conditions) {
        const bool ok = c->isChecked();
        if (debug)
            platform::Log("tip " + std::to_string(id) + ": " + c->Describe() + (ok ? " holds" : " does not hold"));
        all = all && ok;
        if (!all && !debug)
            return false;
    }
    return all;
}

// ---- The pop-up ----

void TTutorialPopUp::LoadTips(const std::string& gameFolder)
{
    CurrTip = nullptr;
    // The current tip is dropped first, because CurrTip points into the tips being cleared.
    Cat().tips.clear();
    const std::string written = gameFolder + "Data/Tutorial.txt";
    const std::string path = platform::ResolvePath(written);
    if (!platform::FileExists(path)) {
        platform::Log("No tutorial file " + written + "; the game gives no tips");
        return;
    }
    const PBlockFile root = LoadBlockFile(path);
    if (!root)
        return;
    int index = 0;
    for (const PBlockFile& b : root->SubFiles) {
        if (!b || b->MyType != 0 || datafiles::AsciiUpper(b->name) != "TIP")
            continue;
        ++index;
        auto tip = std::make_shared<TTip>();
        // index counts only Tip blocks. A tip with words left out is still kept.
        tip->Load(*b, TxtFile, [&](const std::string& where, const std::string& why) {
            platform::Log(written + ": Tip " + std::to_string(index) + "::" + where + ": " + why + "; left out");
        });
        Cat().tips.push_back(std::move(tip));
    }
}

void TTutorialPopUp::OnSetup()
{
    SetTutorialPopUp(this);
    LoadTips(app::GameDir());
    Cat().arrow = platform::LoadImage(app::GameDir() + "gfx/Gui/MapScreen/arrow.png");
    if (Cat().arrow)
        platform::MidHandle(Cat().arrow);
}

void TTutorialPopUp::OnDraw()
{
    if (CurrTip)
        CurrTip->Draw();
}

void TTutorialPopUp::OnUpdate()
{
    if (!CurrTip)
        return;
    if (CurrTip->Update()) {
        CurrTip = nullptr;
        return;
    }
    // A click once the tip is fully shown sends it away; the click still
    // does what it does on the board.
    if (CurrTip->Alpha >= 1 && CurrTip->dAlpha >= 1 && gui::Mouse().leftPressed)
        CurrTip->Hide();
}

bool TTutorialPopUp::CheckTip(TTip& tip)
{
    if (!tip.Check(false))
        return false;
    tip.Show();
    CurrTip = &tip;
    // Every copy of the tip's id is removed from the profile's pending list, so the tip is not
    // offered again.
    if (const progress::PProfile& p = progress::CurrProfile()) {
        auto& pending = p->Tips;
        pending.erase(std::remove(pending.begin(), pending.end(), tip.id), pending.end());
    }
    platform::Log("tutorial tip " + std::to_string(tip.id) + " shown");
    return true;
}

// ---- Program-wide ----

std::vector<PTip>& Tips() { return Cat().tips; }

TTip* FindTip(int id)
{
    for (const PTip& t : Cat().tips)
        if (t->id == id)
            return t.get();
    return nullptr;
}

TTutorialPopUp* TutorialPopUp() { return Cat().popUp; }

void SetTutorialPopUp(TTutorialPopUp* popUp) { Cat().popUp = popUp; }

void TutorialUpdate()
{
    TTutorialPopUp* popUp = Cat().popUp;
    if (!popUp || !app::Settings::TutorialOn)
        return;
    // While a tip is current, no new tip is looked for; the pop-up's update runs instead.
    if (popUp->CurrTip) {
        popUp->OnUpdate();
        return;
    }
    const progress::PProfile& p = progress::CurrProfile();
    if (!p)
        return;
    // Every frame of play: find the first tip due without copying the list,
    // then show it (which takes it off the list).
    for (int id : p->Tips)
        if (TTip* tip = FindTip(id); tip && tip->Check(false)) {
            // The function must return right after CheckTip, because CheckTip erases from p->Tips,
            // the list this loop is going through.
            popUp->CheckTip(*tip);
            return;
        }
}

void TutorialDraw()
{
    TTutorialPopUp* popUp = Cat().popUp;
    if (!popUp || !app::Settings::TutorialOn || !popUp->CurrTip)
        return;
    // Play is over (won, lost, reshuffling): the tip fades away on its own,
    // since no click is taken now and no update comes.
    if (level::TMainGame* g = Game(); g && !g->isStateGameNormal()) {
        TTip* tip = popUp->CurrTip;
        tip->Hide();
        tip->UpdateShow();
        // Hide and UpdateShow on each draw fade the tip by 0.05 times the frame factor; at zero
        // the tip is dropped.
        if (tip->Alpha <= 0) {
            popUp->CurrTip = nullptr;
            return;
        }
    }
    popUp->OnDraw();
}

void InstallTutorial()
{
    if (level::TMainGame* g = Game()) {
        // The hooks are set only if the level screen already exists.
        g->OnNormalPlay = TutorialUpdate;
        g->OnDrawOver = TutorialDraw;
    }
    // A screen switch drops the current tip at once, without a fade.
    app::TCrosser::AtSwitchHook() = [] {
        if (Cat().popUp)
            Cat().popUp->CurrTip = nullptr;
    };
    // Gives every catalogue id, in file order, to the profile that asks for them.
    progress::TutorialTipIds() = [] {
        std::vector<int> ids;
        for (const PTip& t : Cat().tips)
            ids.push_back(t->id);
        return ids;
    };
}

} // namespace tutorial
