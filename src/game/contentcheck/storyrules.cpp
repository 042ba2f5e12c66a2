// The story slideshows: the intro's nine scenes and the outro's four. Each
// scene needs its time in the story data file (more than the second its
// fade to black takes), its picture and its caption line; a scene missing
// any of them is left out of the show.
#include "game/contentcheck/contentcheck.h"

#include <map>
#include <string>
#include <vector>

#include "app/platform/core/files.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"
#include "story/story.h"

namespace contentcheck {

namespace {

void CheckShow(Context& ctx, const std::string& dataFile, const std::string& prefix, const std::string& captions,
               const std::vector<story::TStorySceneLook>& looks)
{
    const std::string written = ctx.GameDir() + dataFile;
    const std::string file = ctx.Resolve(written);
    if (file.empty()) {
        ctx.Error(written, 0, "missing: the " + prefix + " would show no scene");
        return;
    }
    const auto text = platform::TryReadTextFile(file);
    if (!text)
        return; // reported by the text files' check
    const std::map<std::string, int> lines = BlockPathLines(*text);
    const PBlockFile root = ParseBlockText(*text, file);

    const std::string captionsWritten = ctx.LanguageRoot() + "txt/" + captions;
    const std::string captionsFile = ctx.Resolve(captionsWritten);
    std::vector<std::string> captionLines;
    if (captionsFile.empty())
        ctx.Error(captionsWritten, 0, "missing: the " + prefix + "'s scenes would have no captions");
    else if (const auto c = platform::TryReadTextFile(captionsFile))
        captionLines = SplitTxtLines(*c);

    for (size_t i = 0; i < looks.size(); ++i) {
        const std::string name = prefix + std::to_string(i + 1);
        const int line = BlockPathLine(lines, datafiles::AsciiLower(name) + " 1::time");
        const PBlockFile block = root->isBlock(name);
        const PBlockFile time = block ? block->isBlock("Time") : nullptr;
        if (!time) {
            ctx.Error(file, line, name + "::Time is missing: the scene is left out");
        } else if (time->GetInt(0) <= 1000) {
            ctx.Error(file, line,
                      name + "::Time is " + std::to_string(time->GetInt(0)) +
                          " ms: a scene fades to black in its last second, so it must last longer (it is stretched to " +
                          std::to_string(story::kShortestScene) + " ms)");
        }
        ctx.RequireFile(ctx.GameDir() + looks[i].picture, file, line, name + "'s picture");
        if (!captionsFile.empty() && (i >= captionLines.size() || datafiles::Trim(captionLines[i]).empty()))
            ctx.Error(captionsFile, static_cast<int>(i) + 1, "no caption for the scene " + name);
    }
}

} // namespace

void CheckStoryShows(Context& ctx)
{
    CheckShow(ctx, "Data/IntroStoryData.txt", "Intro", "Intro.txt", story::IntroLooks());
    CheckShow(ctx, "Data/OutroStoryData.txt", "Outro", "Outro.txt", story::OutroLooks());
}

} // namespace contentcheck
