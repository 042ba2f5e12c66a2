// gen_sounds: synthesises the pack's sound effects, music loops and stings and
// writes the sound catalogue that numbers them.
//
//   gen_sounds OUT_DIR [--wav WAV_DIR]
//
// Writes under OUT_DIR/sfx/: one Ogg Vorbis file per sound and "Sounds.txt", the
// catalogue (a block file: one "Sound" block per number). With --wav, also a
// WAV file of every sound under WAV_DIR (same names, ".wav"), for listening.
// From the dialog script under OUT_DIR, also the characters' voice clips, one
// per speech line, under OUT_DIR/sfx/Chats/ (voices.h).
//
// Effects are short and evened out to one moderate loudness (many play at
// once); music sits a little below them. Every sound is checked (checks.h)
// before it is written; any problem is printed and the exit status is 1.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "audiofile.h"
#include "checks.h"
#include "sounds.h"
#include "space.h"
#include "voices.h"

namespace gs {
namespace {

// Loudness and the highest peak of each kind. An effect's loudness is that of
// its loudest tenth of a second (how loud it seems when it plays); music's is
// the RMS over all of it. Peaks that would pass the ceiling are held under it
// by the limiter, which may take at most `headroomDb` off them; the ceilings
// keep every file below -3 dBFS after encoding.
struct Level {
    double rms, ceiling, headroomDb;
    float quality;  // Vorbis quality, -0.1..1
};
constexpr Level kEffectLevel = {0.13, 0.65, 3.0, 0.4f};
constexpr Level kLoopLevel = {0.085, 0.6, 4.0, 0.2f};
constexpr Level kStingLevel = {0.1, 0.63, 3.0, 0.2f};

const Level& LevelOf(Kind k) {
    return k == Kind::Effect ? kEffectLevel : k == Kind::Loop ? kLoopLevel : kStingLevel;
}

// Silence before a one-shot sound: the codec smears a sudden start a little
// backwards in time, and this lets the smear rise from nothing instead of the
// file opening on a step. 3 ms, too short to hear as a delay.
constexpr std::size_t kLeadIn = 128;

// Brings a finished sound to its kind's loudness under its ceiling.
void Finish(Buffer& b, Kind kind) {
    const Level& level = LevelOf(kind);
    const double loudness = kind == Kind::Effect ? b.LoudestRms(0.1) : b.Rms();
    const double peak = b.Peak();
    if (loudness <= 0 || peak <= 0)
        return;
    const double allowed = level.ceiling * std::pow(10.0, level.headroomDb / 20);
    b.Gain(std::min(level.rms / loudness, allowed / peak));
    Limit(b, level.ceiling, kind == Kind::Loop);
    if (kind != Kind::Loop) {
        Buffer padded;
        padded.Resize(kLeadIn);
        padded.Mix(b, kLeadIn, 1.0);
        b = std::move(padded);
    }
}

struct Item {
    int id;
    std::string file;  // below sfx/
    std::string name;
    std::function<Buffer()> make;
    Kind kind = Kind::Effect;
};

// The catalogue: every number the game plays, each with its own sound.
std::vector<Item> Catalogue() {
    return {
        {1, "ChainBreak.ogg", "Chain breaks", ChainBreak},
        {2, "ChestOpen.ogg", "Chest opens", ChestOpen},
        {3, "Land1.ogg", "Piece lands 1", [] { return Land(0); }},
        {4, "Pop1.ogg", "Piece cleared 1", [] { return Pop(0); }},
        {6, "PowerCreated.ogg", "Power piece made", PowerCreated},
        {8, "Swap.ogg", "Swap", Swap},
        {9, "Click.ogg", "Button click", Click},
        {10, "Explosion.ogg", "Bomb", Explosion},
        {11, "Lightning.ogg", "Row lightning", Lightning},
        {12, "Cross.ogg", "Cross blast", Cross},
        {13, "Hammer.ogg", "Hammer", Hammer},
        {14, "Magic.ogg", "Magic tool", Magic},
        {16, "Charged.ogg", "Power-up charged", Charged},
        {17, "Sparkle.ogg", "Sparkle", Sparkle},
        {18, "Zap.ogg", "Shield launches", ShieldLaunch},
        {19, "SoftThump.ogg", "Cell lands", CellLands},
        {20, "Go.ogg", "Go", GoCall},
        {21, "Land2.ogg", "Piece lands 2", [] { return Land(1); }},
        {22, "Land3.ogg", "Piece lands 3", [] { return Land(2); }},
        {23, "Pop2.ogg", "Piece cleared 2", [] { return Pop(1); }},
        {24, "Pop3.ogg", "Piece cleared 3", [] { return Pop(2); }},
        {26, "BlipUp.ogg", "Blip up", [] { return Blip(1); }},
        {27, "BlipDown.ogg", "Blip down", [] { return Blip(0); }},
        {28, "Crumble.ogg", "Cell layer crumbles", Crumble},
        {29, "Match.ogg", "Match", Match},
        {30, "Purchase.ogg", "Purchase", Purchase},
        {31, "Tick.ogg", "Tick", Tick},
        {32, "Win.ogg", "Level won", WinFlourish},
        {33, "TimeUp.ogg", "Time up", TimeUp},
        {34, "Coin.ogg", "Coin", Coin},
        {103, "Music/Victory.ogg", "Victory", WinSting, Kind::Sting},
        {104, "Music/Sorry.ogg", "Sorry", LoseSting, Kind::Sting},
        {105, "Music/Calm.ogg", "Calm", CalmTheme, Kind::Loop},
        {106, "Music/Story.ogg", "Story", StoryTheme, Kind::Loop},
        {107, "Music/Town.ogg", "Town", TownTheme, Kind::Loop},
        {108, "Music/MenuLoop.ogg", "Main menu", MenuTheme, Kind::Loop},
        {301, "Music/Level1.ogg", "Level 1", LevelTrack1, Kind::Loop},
        {302, "Music/Level2.ogg", "Level 2", LevelTrack2, Kind::Loop},
        {303, "Music/Level3.ogg", "Level 3", LevelTrack3, Kind::Loop},
        {304, "Music/Level4.ogg", "Level 4", LevelTrack4, Kind::Loop},
        {305, "Music/Level5.ogg", "Level 5", LevelTrack5, Kind::Loop},
    };
}

// A fingerprint of the samples, to tell two sounds apart without keeping both.
std::uint64_t Fingerprint(const Buffer& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::vector<float>* ch : {&b.left, &b.right})
        for (float x : *ch) {
            std::uint32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    return h;
}

std::string CatalogueBlock(const Item& it) {
    std::string s = "Sound {\n\tid = " + std::to_string(it.id) + "\n\tUrl = \"[BDIR]sfx/" + it.file +
                    "\"\n\tName = \"" + it.name + "\"\n\tVolume = 1\n";
    if (it.kind != Kind::Effect)
        s += std::string("\tisMusic = 1\n\tisLooped = ") + (it.kind == Kind::Loop ? "1" : "0") + "\n";
    return s + "}\n";
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
    using namespace gs;
    std::string out, wavDir;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wav" && i + 1 < argc)
            wavDir = argv[++i];
        else if (out.empty() && arg.rfind("--", 0) != 0)
            out = arg;
        else
            usage = true;
    }
    if (usage || out.empty()) {
        std::cerr << "usage: gen_sounds OUT_DIR [--wav WAV_DIR]\n";
        return 2;
    }
    int failures = 0;
    std::string catalogue =
        "Velmora sound catalogue, written by tools/gen_sounds together with the sounds it lists\n"
        "One Sound block per number the game plays\n\n";
    std::vector<std::pair<std::string, std::uint64_t>> made;
    for (const Item& it : Catalogue()) {
        const Level& level = LevelOf(it.kind);
        Buffer b = it.make();
        Finish(b, it.kind);
        for (const std::string& p : CheckSound(b, it.kind, level.ceiling)) {
            std::cerr << "gen_sounds: " << it.file << ": " << p << "\n";
            ++failures;
        }
        const std::uint64_t print = Fingerprint(b);
        for (const auto& [file, other] : made)
            if (other == print) {
                std::cerr << "gen_sounds: " << it.file << " is the same sound as " << file << "\n";
                ++failures;
            }
        const std::string path = out + "/sfx/" + it.file;
        if (!WriteOgg(path, b, level.quality, it.name)) {
            std::cerr << "gen_sounds: cannot write " << path << "\n";
            ++failures;
        }
        if (!wavDir.empty()) {
            std::filesystem::path wav = std::filesystem::path(wavDir) / it.file;
            wav.replace_extension(".wav");
            if (!WriteWav(wav.string(), b)) {
                std::cerr << "gen_sounds: cannot write " << wav.string() << "\n";
                ++failures;
            }
        }
        catalogue += CatalogueBlock(it);
        made.emplace_back(it.file, print);
    }
    std::ofstream cat(out + "/sfx/Sounds.txt", std::ios::binary);
    cat << catalogue;
    if (!cat) {
        std::cerr << "gen_sounds: cannot write " << out << "/sfx/Sounds.txt\n";
        ++failures;
    }
    failures += WriteVoices(out, wavDir);
    if (failures == 0)
        std::cout << "gen_sounds: sounds and catalogue written to " << out << "/sfx\n";
    return failures ? 1 : 0;
}
