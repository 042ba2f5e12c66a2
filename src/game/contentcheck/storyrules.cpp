// The story slideshows: the intro's nine scenes and the outro's four. Each
// scene needs its time in the story data file (more than the second its
// fade to black takes), its picture and its caption line; a scene missing
// any of them is left out of the show.
//
// The stories told over the map: a war object's scene n needs its file
// "Data/WarStory-<n>.txt" (a length of more than a second, at least one
// caption whose line is in "txt/WarStory.txt", delays above 0, voice clips
// that exist) and its picture "gfx/story/Raid<n>.jpg"; without them the
// purchase goes on untold.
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

// Checks each scene look in order. Look i (counted from 0) names the block prefix plus i+1, such
// as "Intro3", and the scene's caption is line i+1 of the caption file. A missing data file gives
// one report and stops the check. A missing caption file is reported by ReadTextLines, and then
// only the caption checks are skipped.
void CheckShow(Context& ctx, const std::string& dataFile, const std::string& prefix, const std::string& captions,
               const std::vector<story::TStorySceneLook>& looks)
{
    const std::string written = ctx.GameDir() + dataFile;
    const auto data =
        ReadRuleFile(ctx, written, [&] { ctx.Error(written, 0, "missing: the " + prefix + " would show no scene"); });
    if (!data)
        return;
    const std::string& file = data->file;
    const std::map<std::string, int>& lines = data->lines;
    const PBlockFile& root = data->root;

    std::string captionsFile;
    const std::vector<std::string> captionLines = ReadTextLines(
        ctx, ctx.LanguageRoot() + "txt/" + captions, "the " + prefix + "'s scenes would have no captions", captionsFile);

    for (size_t i = 0; i < looks.size(); ++i) {
        const std::string name = prefix + std::to_string(i + 1);
        // The line map uses lower-case keys, so "Intro3" is looked up as "intro3 1::time". The
        // same line also carries the picture report.
        const int line = BlockPathLine(lines, datafiles::AsciiLower(name) + " 1::time");
        const PBlockFile block = root->isBlock(name);
        // A missing scene block and a block without Time both lead to the first branch.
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

// from and fromLine locate the place that named the scene. The picture report and the missing-file
// report point there, while problems inside the story file point into that file.
void CheckWarStory(Context& ctx, int scene, const std::string& from, int fromLine)
{
    const std::string n = std::to_string(scene);
    // The picture is required before the data file is read, so it is still checked when the story
    // file is missing.
    ctx.RequireFile(ctx.GameDir() + "gfx/story/Raid" + n + ".jpg", from, fromLine, "the picture of story " + n);
    const std::string written = ctx.GameDir() + "Data/WarStory-" + n + ".txt";
    const auto data = ReadRuleFile(ctx, written, [&] {
        ctx.Error(from, fromLine, "story " + n + " has no file " + written + ": the purchase goes on untold");
    });
    if (!data)
        return;
    const std::string& file = data->file;
    const std::map<std::string, int>& lines = data->lines;
    const PBlockFile& root = data->root;

    const std::string captionsWritten = ctx.LanguageRoot() + "txt/WarStory.txt";
    std::string captionsFile;
    const std::vector<std::string> captionLines =
        ReadTextLines(ctx, captionsWritten, "the stories over the map would have no captions", captionsFile);

    const PBlockFile life = root->isBlock("LifeTime");
    int ms = 0;
    if (!life) {
        ctx.Error(file, 0, "LifeTime is missing: the scene would last " + std::to_string(story::kShortestScene) + " ms");
    } else if (!WholeNumber(life->GetString(0), ms) || ms <= 1000) {
        ctx.Error(file, BlockPathLine(lines, "lifetime"),
                  "LifeTime: \"" + life->GetString(0) +
                      "\" must be a whole number of ms above 1000 (the scene fades out in its last second)");
    }
    int captions = 0;
    // Text blocks are matched case-insensitively and numbered in the order they appear, giving
    // "text 1", "text 2" and so on, to match the line map's keys.
    for (const PBlockFile& b : root->SubFiles) {
        if (!b || b->MyType != 0 || datafiles::AsciiLower(b->name) != "text")
            continue;
        const std::string where = "text " + std::to_string(++captions);
        const PBlockFile lineEntry = b->isBlock("Line");
        int line = 0;
        if (!lineEntry || !WholeNumber(lineEntry->GetString(0), line) || line < 1 ||
            (!captionsFile.empty() && (line > static_cast<int>(captionLines.size()) ||
                                       datafiles::Trim(captionLines[static_cast<size_t>(line - 1)]).empty())))
            ctx.Error(file, BlockPathLine(lines, where + "::line"),
                      "Text::Line: " + (lineEntry ? "\"" + lineEntry->GetString(0) + "\"" : std::string("missing")) +
                          " names no caption of " + captionsWritten + "; the caption is left out");
        const PBlockFile delay = b->isBlock("Delay");
        int d = 0;
        // The limit is strict, so 0 fails and 1 passes.
        if (!delay || !WholeNumber(delay->GetString(0), d) || d <= 0)
            ctx.Error(file, BlockPathLine(lines, where + "::delay"),
                      "Text::Delay: " + (delay ? "\"" + delay->GetString(0) + "\"" : std::string("missing")) +
                          " must be a whole number of ms above 0 (how long the caption stays)");
        // An absent or empty Chat means the caption has no voice clip, and nothing is required.
        // Any other value is looked for under sfx/Story/.
        if (const PBlockFile chat = b->isBlock("Chat"); chat && !chat->GetString(0).empty())
            ctx.RequireFile(ctx.GameDir() + "sfx/Story/" + chat->GetString(0), file,
                            BlockPathLine(lines, where + "::chat"), "voice clip");
    }
    // captions counts every Text block, valid or not, so this fires only when there is no Text
    // block at all.
    if (captions == 0)
        ctx.Error(file, 0, "no Text block: the story has nothing to tell and is skipped");
}

// The number of scenes in each show comes from its look list, not from the data file.
void CheckStoryShows(Context& ctx)
{
    CheckShow(ctx, "Data/IntroStoryData.txt", "Intro", "Intro.txt", story::IntroLooks());
    CheckShow(ctx, "Data/OutroStoryData.txt", "Outro", "Outro.txt", story::OutroLooks());
}

} // namespace contentcheck
