// The particle picture list: one picture a line, by index. The game's
// effects use the pictures up to index 13 by number, so every line must name
// a picture that exists (a missing one keeps its place and draws nothing).
#include "game/contentcheck/contentcheck.h"

#include <string>
#include <vector>

#include "app/platform/core/files.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"

namespace contentcheck {

namespace {

const char* const kParticleList = "gfx/effects/particles/ParticlesList.txt";
// The highest index an effect of the game draws (the star).
const int kHighestUsedIndex = 13;

} // namespace

void CheckParticleList(Context& ctx)
{
    const std::string written = ctx.GameDir() + kParticleList;
    const std::string file = ctx.Resolve(written);
    if (file.empty()) {
        ctx.Error(written, 0, "missing: read by the level screen for its particles");
        return;
    }
    const auto text = platform::TryReadTextFile(file);
    if (!text)
        return; // reported by the text files' check
    const std::vector<std::string> lines = SplitTxtLines(*text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const std::string picture = datafiles::Trim(lines[i]);
        const std::string index = "particle " + std::to_string(i);
        if (picture.empty()) {
            ctx.Error(file, line, index + ": the line is empty; the particle would draw nothing");
            continue;
        }
        // "atlas.png|piece" names a piece of an atlas: its picture must exist.
        const std::string path = picture.substr(0, picture.find('|'));
        ctx.RequireFile(ctx.GameDir() + path, file, line, "picture");
    }
    if (static_cast<int>(lines.size()) <= kHighestUsedIndex)
        ctx.Error(file, static_cast<int>(lines.size()),
                  "the effects draw particle pictures up to " + std::to_string(kHighestUsedIndex) +
                      "; the list has only " + std::to_string(lines.size()));
}

} // namespace contentcheck
