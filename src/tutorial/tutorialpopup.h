// The tutorial: tips that teach the game while a level is played. A tip is a
// dark band across the screen with a text, bouncing arrows that point at
// things, and small scripted effects (a move hint, the coin cells lit up).
// Each tip has conditions (the screen, the level, a piece on the board,
// another tip done, a power-up charged) and actions run one after another.
// A tip shows at most once per player: the profile keeps the tips not yet
// done, and showing a tip takes it off that list. The TutorialOn setting
// switches the whole tutorial off.
//
// The tips come from "Data/Tutorial.txt": blocks Tip with Id, DrawY, Text
// (a line of "txt/Tutorial.txt"), Conditions { c = "..." ... } and
// Actions { a = "..." ... }. Words that cannot be used are left out with a
// console line (and reported by the content check).
//
// The level screen runs the tutorial while play is in its normal state and
// draws it over the board; the pop-up is never shown the ordinary way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"
#include "app/screen.h"
#include "datafiles/blockfile.h"
#include "gui/formattext.h"

namespace tutorial {

class TTip;

// ---- Conditions ----

class TTipC {
public:
    virtual ~TTipC() = default;
    virtual bool isChecked() const { return false; }
    virtual std::string Describe() const = 0;
};

class TCondScreen : public TTipC {
public:
    std::string Name; // upper-cased
    bool isChecked() const override;
    std::string Describe() const override { return "SCREEN " + Name; }
};

class TCondLevelAndStage : public TTipC {
public:
    int LevelId = 0, StageId = 0;
    bool isChecked() const override;
    std::string Describe() const override;
};

class TCondChipPresent : public TTipC {
public:
    int id = 0;
    bool isChecked() const override;
    std::string Describe() const override { return "CHIPPRESENT " + std::to_string(id); }
};

class TCondTipDone : public TTipC {
public:
    int id = 0;
    bool isChecked() const override;
    std::string Describe() const override { return "TIPDONE " + std::to_string(id); }
};

class TCondPowerUpCharged : public TTipC {
public:
    int n = 0; // 0 to 5
    bool isChecked() const override;
    std::string Describe() const override { return "POWERUPCHARGED " + std::to_string(n + 1); }
};

class TCondCanAffordUpgrade : public TTipC {
public:
    std::string Describe() const override { return "CANAFFORDUPGRADE"; }
};

// ---- Actions ----

class TTipA {
public:
    virtual ~TTipA() = default;
    virtual void Run(TTip& /*tip*/) {}
    virtual bool isDone() const { return true; }
};

class TActShow : public TTipA {
public:
    void Run(TTip& tip) override;
};

class TActArrow : public TTipA {
public:
    int x = 0, y = 0, rot = 0;
    void Run(TTip& tip) override;
};

class TActChipArrow : public TTipA {
public:
    int idek = 0; // the piece kind pointed at
    void Run(TTip& tip) override;
};

class TActDelay : public TTipA {
public:
    int64_t StartTime = 0;
    int MyTime = 0;
    void Run(TTip& tip) override;
    bool isDone() const override;
};

class TActShowHint : public TTipA {
public:
    void Run(TTip& tip) override;
};

class TActLightUpReds : public TTipA {
public:
    void Run(TTip& tip) override;
};

// ---- Reading the words ----

// One condition or action string read: the object, or none with the reason
// (an empty string gives none and no reason). `screenKnown` answers whether
// a screen of that (upper-cased) name exists; null takes every name.
std::unique_ptr<TTipC> ReadCondition(const std::string& text, std::string& why,
                                     const std::function<bool(const std::string&)>& screenKnown = nullptr);
std::unique_ptr<TTipA> ReadAction(const std::string& text, std::string& why);

// ---- Arrows ----

class TArrow {
public:
    int x = 0, y = 0;
    float per = 0, dPer = 1;
    float rot = 0;

    // Bounces 30 units back and forth at right angles to rot, squashing as
    // it goes; a shadow copy first.
    void draw(float alpha);
    // Where the arrow is drawn now.
    float DrawX() const;
    float DrawY() const;
};

// ---- Tips ----

class TTip {
public:
    int id = 0;
    int DrawY = 0;
    float Alpha = 0, dAlpha = 0;
    std::vector<TArrow> Arrows;
    std::vector<std::unique_ptr<TTipC>> Conditions;
    std::vector<std::unique_ptr<TTipA>> Actions;
    gui::TFormatedText Text;
    int Height = 0;
    int TextY = 0, TextX = 0;
    int CurrAction = 0;
    TTipA* Action = nullptr;
    int isHiding = 0;

    void DrawArrows();
    void DrawInfo();
    void Draw();
    void UpdateShow();
    void UpdateActions();
    // True once the tip has been dismissed and has faded out.
    bool Update();
    void GetAction();
    // Reads the tip; `warn` is told of every word left out (with the entry's
    // place, "Conditions::c 2").
    void Load(const TBlockFile& block, const PTxtFile& texts,
              const std::function<void(const std::string& where, const std::string& why)>& warn);
    void Show();
    void Hide();
    bool Check(bool debug) const;
};
using PTip = std::shared_ptr<TTip>;

// ---- The pop-up ----

class TTutorialPopUp : public app::TPopUp {
public:
    TTip* CurrTip = nullptr;

    bool LeavesDarkFadeAlone() const override { return true; }
    void OnSetup() override;
    void OnDraw() override;
    void OnUpdate() override;
    // Shows the tip when its conditions hold and takes it off the player's
    // list; true then.
    bool CheckTip(TTip& tip);
    // Loads the catalogue from a game folder (what OnSetup does).
    void LoadTips(const std::string& gameFolder);
};

// ---- Program-wide ----

// The tip catalogue, in file order.
std::vector<PTip>& Tips();
TTip* FindTip(int id);
// The tutorial pop-up of the program (none before it is made).
TTutorialPopUp* TutorialPopUp();
void SetTutorialPopUp(TTutorialPopUp* popUp);
// Run by the level screen every frame of normal play, and at the end of its
// drawing; both do nothing with the tutorial switched off.
void TutorialUpdate();
void TutorialDraw();
// Connects the tutorial to the level screen, the transitions and the
// profiles (a new game's list of tips).
void InstallTutorial();

} // namespace tutorial
