/*
 * Builds the thirteen dialog characters, gives them their stage and balloon positions, and
 * animates a character placed in a scene. TCharactersLoader::OnSetup fills the shared list
 * returned by Characters() and loads each picture, then reads the positions file. CharacterById
 * and NewChar look characters up in that list, so they find nothing until OnSetup has run. A TChar
 * shares its TCharacter (and so its picture) with every other placement of the same character.
 * Only its own lip and eye timers, driven by AppClock, are separate.
 */
#include "story/characters.h"

#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "fx/timing.h"

namespace story {

// ---- TCharacter ----

TCharacter::TCharacter(int id_, std::string url_) : id(id_), url(std::move(url_)) {}

// A missing key reads as 0, so an x key left out becomes -171. For example, CharLeftX 400 in the
// 1366-wide area is stored as 229.
void TCharacter::LoadPositions(const TBlockFile& block)
{
    auto read = [&](const char* key) {
        const PBlockFile e = block.isBlock(key);
        return e ? e->GetInt(0) : 0;
    };
    CharLeftX = read("CharLeftX") - kDesignLeft;
    CharRightX = read("CharRightX") - kDesignLeft;
    CharY = read("CharY");
    TalkLeftX = read("TalkLeftX") - kDesignLeft;
    TalkRightX = read("TalkRightX") - kDesignLeft;
    TalkLeftY = read("TalkLeftY");
    TalkRightY = read("TalkRightY");
}

void TCharacter::Setup()
{
    // If the picture fails to load, image stays empty and Draw draws nothing.
    image = platform::LoadImage(app::GameDir() + url);
    if (image)
        image->SetHandle(static_cast<float>(image->Width()) / 2, static_cast<float>(image->Height() - 1));
}

void TCharacter::Draw(float x, float y, int side) const
{
    if (image)
        platform::DrawImage(image, x + static_cast<float>(Adx[side ? 1 : 0]), y + static_cast<float>(Ady));
}

std::vector<PCharacter>& Characters()
{
    // A function-local static, so the list exists on first use. It stays empty until the loader
    // fills it.
    static std::vector<PCharacter> list;
    return list;
}

PCharacter CharacterById(int id)
{
    // A linear scan that skips empty entries; with duplicate ids, the first one wins.
    for (const PCharacter& c : Characters())
        if (c && c->id == id)
            return c;
    return nullptr;
}

// ---- TChar ----

void TChar::Draw(float x, float y, int side, float scale, float alpha) const
{
    platform::SetScale(scale, scale);
    platform::SetRotation(0);
    platform::SetAlpha(alpha);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
    if (Character)
        Character->Draw(x, y, side);
    platform::SetScale(1, 1);
}

void TChar::Reset()
{
    EyesSwitch = 0;
    // The first blink comes 3 seconds after the reset.
    EyesTime = fx::AppClock() + 3000;
    LipsFrame = 0;
    isTalking = 0;
}

void TChar::StartLips(int ms)
{
    TalkingTime = fx::AppClock() + ms;
    isTalking = 1;
}

void TChar::StopLips()
{
    isTalking = 0;
    LipsFrame = 0;
}

void TChar::UpdateLips()
{
    const int64_t now = fx::AppClock();
    // When not talking, the mouth closes only once the current 250 ms frame has run out.
    if (!isTalking) {
        if (now >= LipsTime)
            LipsFrame = 0;
        return;
    }
    if (now >= TalkingTime) {
        StopLips();
        return;
    }
    if (now >= LipsTime) {
        LipsTime = now + 250;
        // While talking, the mouth cycles through frames 0, 1, 2, 3 and back to 0, one step every
        // 250 ms.
        LipsFrame = (LipsFrame + 1) % 4;
    }
}

void TChar::UpdateEyes()
{
    const int64_t now = fx::AppClock();
    if (now < EyesTime)
        return;
    EyesSwitch = EyesSwitch ? 0 : 1;
    // Eyes stay closed for 250 ms, then open for 2500 ms plus a random Rng().Int(500, 1000) ms.
    EyesTime = now + (EyesSwitch ? 250 : 2500 + platform::Rng().Int(500, 1000));
}

void TChar::Update()
{
    UpdateLips();
    UpdateEyes();
}

PChar NewChar(int id)
{
    PCharacter c = CharacterById(id);
    if (!c)
        return nullptr;
    // Each call makes a new placement, and its timers stay 0 until Reset.
    auto placed = std::make_shared<TChar>();
    placed->Character = std::move(c);
    return placed;
}

// ---- Loader ----

std::vector<int> LoadCharacterPositions(const TBlockFile& root)
{
    std::vector<int> unknown;
    for (const PBlockFile& block : GetSubBlocks(root, "Char")) {
        const PBlockFile idEntry = block->isBlock("id");
        // A block without an id is looked up as id 0, which no character has, so it is reported as
        // unknown.
        const int id = idEntry ? idEntry->GetInt(0) : 0;
        if (PCharacter c = CharacterById(id))
            c->LoadPositions(*block);
        else
            unknown.push_back(id);
    }
    return unknown;
}

void TCharactersLoader::OnSetup()
{
    auto& list = Characters();
    // Clearing first means that running setup again replaces every character, picture and
    // position.
    list.clear();
    const PCharacter all[] = {
        std::make_shared<TBill>(),  std::make_shared<TBobby>(), std::make_shared<TCarlos>(),
        std::make_shared<TChang>(), std::make_shared<TCostello>(), std::make_shared<TDaisy>(),
        std::make_shared<TFrank>(), std::make_shared<THank>(),  std::make_shared<TJack>(),
        std::make_shared<TJohn>(),  std::make_shared<TLee>(),   std::make_shared<TPablo>(),
        std::make_shared<TWilly>(),
    };
    for (const PCharacter& c : all) {
        c->Setup();
        list.push_back(c);
    }
    const std::string path = app::GameDir() + "Data/CharsPositions.txt";
    // Without the file, every position stays 0.
    if (!platform::FileExists(platform::ResolvePath(path))) {
        platform::Log("No character positions: " + path);
        return;
    }
    for (int id : LoadCharacterPositions(*LoadBlockFile(platform::ResolvePath(path))))
        platform::Log(path + ": positions for character " + std::to_string(id) + ", which does not exist");
}

} // namespace story
