// The story's characters: thirteen people of Velmora, each one picture with
// its handle at the middle of the bottom edge, and where it stands and where
// its speech balloon goes on either side of a dialog scene. A TChar is one
// character as placed in one scene (its lips and eyes keep time).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/image.h"
#include "app/screen.h"
#include "datafiles/blockfile.h"

namespace story {

// The design area's left edge in the 1366-wide virtual area.
constexpr int kDesignLeft = 171;

class TCharacter {
public:
    TCharacter(int id, std::string url);
    virtual ~TCharacter() = default;

    int id = 0;
    std::string url;
    platform::ImagePtr image;
    std::array<int, 2> Adx{0, 0};
    int Ady = 0;
    int CharLeftX = 0, CharRightX = 0, CharY = 0;
    int TalkLeftX = 0, TalkRightX = 0, TalkLeftY = 0, TalkRightY = 0;

    // The entries of a "Char" block; x values are given in the 1366-wide area.
    void LoadPositions(const TBlockFile& block);
    // Loads the picture (the handle at the middle of the bottom edge).
    void Setup();
    void Draw(float x, float y, int side) const;
    void UpdateEDIT(int /*side*/) {}
};
using PCharacter = std::shared_ptr<TCharacter>;

class TBill : public TCharacter { public: TBill() : TCharacter(1, "Gfx/Characters/Bill.png") {} };
class TBobby : public TCharacter { public: TBobby() : TCharacter(2, "Gfx/Characters/Bobby.png") {} };
class TCarlos : public TCharacter { public: TCarlos() : TCharacter(3, "Gfx/Characters/Carlos.png") {} };
class TChang : public TCharacter { public: TChang() : TCharacter(4, "Gfx/Characters/Chang.png") {} };
class TCostello : public TCharacter { public: TCostello() : TCharacter(5, "Gfx/Characters/Costello.png") {} };
class TDaisy : public TCharacter { public: TDaisy() : TCharacter(6, "Gfx/Characters/Daisy.png") {} };
class TFrank : public TCharacter { public: TFrank() : TCharacter(7, "Gfx/Characters/Frank.png") {} };
class THank : public TCharacter { public: THank() : TCharacter(8, "Gfx/Characters/Hank.png") {} };
class TJack : public TCharacter { public: TJack() : TCharacter(9, "Gfx/Characters/Jack.png") {} };
class TJohn : public TCharacter { public: TJohn() : TCharacter(10, "Gfx/Characters/John D.png") {} };
class TLee : public TCharacter { public: TLee() : TCharacter(11, "Gfx/Characters/Lee.png") {} };
class TPablo : public TCharacter { public: TPablo() : TCharacter(12, "Gfx/Characters/Pablo.png") {} };
class TWilly : public TCharacter { public: TWilly() : TCharacter(13, "Gfx/Characters/Willy.png") {} };

// Every character, in id order (filled by the characters loader).
std::vector<PCharacter>& Characters();
// The first character with that id, or none.
PCharacter CharacterById(int id);

class TChar {
public:
    PCharacter Character;
    int LipsFrame = 0;
    int64_t LipsTime = 0;
    int64_t EyesTime = 0;
    int EyesSwitch = 0;
    int isTalking = 0;
    int64_t TalkingTime = 0;
    float Anim = 0;

    void OnDraw() {}
    void Draw(float x, float y, int side, float scale, float alpha) const;
    void UpdateLips();
    void UpdateEyes();
    void Update();
    void Reset();
    void StopLips();
    void StartLips(int ms);
};
using PChar = std::shared_ptr<TChar>;

// A new placement of the character with that id; none for an unknown id.
PChar NewChar(int id);

// The characters and their positions ("Data/CharsPositions.txt").
class TCharactersLoader : public app::TLoader {
public:
    void OnSetup() override;
};

// Reads "Data/CharsPositions.txt" into the characters; returns the ids of
// blocks that name no character.
std::vector<int> LoadCharacterPositions(const TBlockFile& root);

} // namespace story
