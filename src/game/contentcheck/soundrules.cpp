// The sound catalogue: every number the program plays is defined once, as
// music or as an effect the way the program plays it, with a volume the mixer
// can give and a file that decodes. (That each file exists is the block
// files' reference check.)
#include "game/contentcheck/contentcheck.h"

#include <map>
#include <set>
#include <vector>

#include "app/platform/audio.h"
#include "app/platform/core/files.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"
#include "sound/globalsnd.h"

namespace contentcheck {

namespace {

// Joined to ctx.GameDir() before it is resolved.
const char* const kSoundsFile = "sfx/Sounds.txt";

} // namespace

// Long music is only opened here: the game streams it the same way.
bool SoundFileDecodes(const std::string& path)
{
    // Reads the whole file. Fewer than four bytes cannot hold a signature, so such a file fails.
    // Only the first four bytes choose the decoder: "OggS" goes to the Ogg decoder with
    // platform::kStreamSeconds, "RIFF" goes to the WAV decoder, and anything else fails.
    std::vector<uint8_t> bytes;
    if (!platform::ReadBinaryFile(path, bytes) || bytes.size() < 4)
        return false;
    const std::string magic(bytes.begin(), bytes.begin() + 4);
    if (magic == "OggS")
        return platform::DecodeOgg(bytes, false, platform::kStreamSeconds) != nullptr;
    if (magic == "RIFF")
        return platform::DecodeWav(bytes, false) != nullptr;
    return false;
}

void CheckSoundRules(Context& ctx)
{
    const std::string file = ctx.Resolve(ctx.GameDir() + kSoundsFile);
    if (file.empty()) {
        ctx.Error(ctx.GameDir() + kSoundsFile, 0, "missing: the game would be silent");
        return;
    }
    const auto text = platform::TryReadTextFile(file);
    if (!text)
        return; // reported by the block files' check
    // Maps lower-cased block paths, such as "sound 2::id", to their line numbers. Each report
    // below looks its line up here.
    const std::map<std::string, int> lines = BlockPathLines(*text);
    const PBlockFile root = ParseBlockText(*text, "sounds");

    std::map<int, int> firstLine; // id -> line of its first definition
    std::map<int, bool> isMusic;
    // Only type-0 blocks named SOUND advance place, so the third such block is looked up as "sound
    // 3" even when other blocks come before it.
    int place = 0;
    for (const PBlockFile& block : root->SubFiles) {
        if (block->MyType != 0 || block->name != "SOUND")
            continue;
        const std::string path = "sound " + std::to_string(++place);
        const int blockLine = BlockPathLine(lines, path);
        auto line = [&](const std::string& key) { return BlockPathLine(lines, path + "::" + key); };
        // The id is read before isBlock confirms that an Id entry exists. Its value is used only
        // after that check passes.
        const int id = block->GetBlock("id")->GetInt(0);
        if (!block->isBlock("id")) {
            ctx.Error(file, blockLine, "Sound: no id; the block can never be played");
            continue;
        }
        if (firstLine.count(id)) {
            ctx.Warning(file, line("id"),
                        "id: " + std::to_string(id) + " is defined again (first at line " +
                            std::to_string(firstLine[id]) + "); the game plays only the first");
            continue;
        }
        firstLine[id] = line("id");
        // Only an isMusic value of exactly 1 makes a sound music; any other value, or no entry,
        // makes it an effect.
        isMusic[id] = block->GetBlock("isMusic")->GetInt(0) == 1;
        if (const PBlockFile v = block->isBlock("Volume")) {
            const double volume = datafiles::ParseDouble(v->GetString(0));
            // Both ends are accepted, so 0 and 1 pass and 1.01 fails.
            if (volume < 0 || volume > 1)
                ctx.Error(file, line("volume"),
                          "Volume: " + v->GetString(0) + " is out of range (0 to 1; 0 means 1)");
        }
        const std::string url = block->GetBlock("Url")->GetString(0);
        if (url.empty()) {
            ctx.Error(file, blockLine, "Url: sound " + std::to_string(id) + " names no file");
            continue;
        }
        // A url that does not resolve passes silently here; only a url that resolves is decoded.
        const std::string found = ctx.Resolve(ctx.DataPath(url));
        if (!found.empty() && !SoundFileDecodes(found))
            ctx.Error(file, line("url"), "Url: " + url + " is not an Ogg Vorbis or WAV sound that decodes");
    }

    for (int id : sound::PlayedEffectIds()) {
        if (!firstLine.count(id))
            ctx.Error(file, 0, "sound " + std::to_string(id) + " is played by the game but not defined");
        else if (isMusic[id])
            ctx.Error(file, firstLine[id],
                      "isMusic: sound " + std::to_string(id) + " is played as an effect; as music it would "
                                                               "replace the music");
    }
    // The mirror of the effect loop: here a defined id must have isMusic set.
    for (int id : sound::PlayedMusicIds()) {
        if (!firstLine.count(id))
            ctx.Error(file, 0, "music " + std::to_string(id) + " is played by the game but not defined");
        else if (!isMusic[id])
            ctx.Error(file, firstLine[id],
                      "isMusic: " + std::to_string(id) + " is played as music and needs isMusic = 1");
    }
}

} // namespace contentcheck
