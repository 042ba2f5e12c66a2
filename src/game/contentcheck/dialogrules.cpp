// The writers' dialog script ("Local/<language>/Txt/DialogsInput.txt"): the
// lines the conversion into the dialog data would skip, the scenes whose
// condition can never be met or that have nothing to read, and the voice
// clips of the speech lines. Reports carry the script's line numbers.
#include "game/contentcheck/contentcheck.h"

#include "app/platform/audio.h"
#include "app/platform/core/files.h"
#include "app/platform/core/nativepath.h"
#include "app/platform/core/system.h"
#include "citymap/mapobjects.h"
#include "datafiles/blockfile.h"
#include "datafiles/dialogsource.h"
#include "datafiles/numbers.h"
#include "match3/m3read.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

namespace {

const char* const kScriptFile = "Txt/DialogsInput.txt"; // under the language folder
const char* const kCharsFile = "Data/DialogChars.txt";
const char* const kDataFile = "Data/Dialogs.Dat";
const char* const kQueueFile = "Data/MapScreen/ObjectsBuildingQue.txt";
const char* const kCatalogueFile = "Data/MapScreen/MapObjects.txt";
const char* const kClipFolder = "sfx/Chats/";

// The events a scene's condition can name, with the numbers each takes.
struct ConditionKind {
    const char* word;
    std::vector<const char*> numbers; // what each number is, for the message
    bool plays;                        // false: accepted, but no scene of it is ever played
};

const ConditionKind kConditions[] = {
    {"LEVELBEGIN", {"a level", "a stage"}, true},
    {"BUILD", {"a map object id"}, true},
    {"LEVELFINISHED", {"a level", "a stage"}, false},
    {"CHAPTERSTART", {"a chapter"}, true},
    {"BACKGROUNDSHOWED", {"a background index"}, true},
    {"MAPENTER", {}, true},
    {"ENTERSCREEN", {}, false},
};

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (datafiles::IsBlank(c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// What the other content files say about the events, each read once and
// only when a condition asks (none: the file is missing, and its own check
// reports that).
class Events {
public:
    explicit Events(const Context& ctx) : ctx_(ctx) {}

    // The number of level files "Level-<n>.txt" of a stage; none without its folder.
    std::optional<int> LevelsOfStage(int stage)
    {
        if (auto it = stages_.find(stage); it != stages_.end())
            return it->second;
        namespace fs = std::filesystem;
        std::optional<int> levels;
        const std::string dir =
            platform::ResolvePath(ctx_.GameDir() + "Data/levels/stage-" + std::to_string(stage));
        if (platform::FileType(dir) == 2) {
            levels = 0;
            std::error_code ec;
            for (fs::directory_iterator it(platform::NativePath(dir), ec), end; !ec && it != end; it.increment(ec)) {
                // "Level-<n>.txt", letter case ignored.
                const std::string name = datafiles::AsciiLower(platform::Utf8Path(it->path().filename()));
                if (!it->is_regular_file(ec) || name.size() <= 10 || name.rfind("level-", 0) != 0 ||
                    name.compare(name.size() - 4, 4, ".txt") != 0)
                    continue;
                const std::string n = name.substr(6, name.size() - 10);
                if (n.find_first_not_of("0123456789") == std::string::npos)
                    ++*levels;
            }
        }
        stages_[stage] = levels;
        return levels;
    }

    // The ids of the building queue, as the map screen reads it.
    const std::optional<std::set<int>>& QueuedIds()
    {
        if (!queueRead_) {
            queueRead_ = true;
            if (const auto text = ReadGameFile(kQueueFile)) {
                citymap::TBuildingQueue queue;
                platform::SetLogSink([](const std::string&) {});
                queue.LoadBlocks(ParseBlockText(*text, "ObjectsBuildingQue"), ctx_.GameDir() + kQueueFile);
                platform::SetLogSink({});
                queued_.emplace();
                for (int c = 0; c < citymap::TBuildingQueue::kChapters; ++c)
                    for (int s = 0; s < citymap::TBuildingQueue::kSlots; ++s)
                        if (queue.At(c, s) != 0)
                            queued_->insert(queue.At(c, s));
            }
        }
        return queued_;
    }

    // Every BackgroundIndex a map object of the catalogue gives.
    const std::optional<std::set<int>>& BackgroundIndices()
    {
        if (!catalogueRead_) {
            catalogueRead_ = true;
            if (const auto text = ReadGameFile(kCatalogueFile)) {
                platform::SetLogSink([](const std::string&) {});
                const PBlockFile root = ParseBlockText(*text, "MapObjects");
                platform::SetLogSink({});
                backgrounds_.emplace();
                for (const PBlockFile& b : GetSubBlocks(*root, "MapObject"))
                    if (const PBlockFile e = b->isBlock("BackgroundIndex"); e && e->MyType == 1)
                        backgrounds_->insert(e->GetInt(0));
            }
        }
        return backgrounds_;
    }

private:
    std::optional<std::string> ReadGameFile(const char* rel) const
    {
        const std::string found = ctx_.Resolve(ctx_.GameDir() + rel);
        return found.empty() ? std::nullopt : platform::TryReadTextFile(found);
    }

    const Context& ctx_;
    std::map<int, std::optional<int>> stages_;
    bool queueRead_ = false, catalogueRead_ = false;
    std::optional<std::set<int>> queued_, backgrounds_;
};

// The scene's condition as the game reads it (story/dialog.cpp): the first
// word, any letter case, names the event; its numbers follow and missing ones
// read as 0; words after them are ignored.
void CheckCondition(Context& ctx, const std::string& file, const datafiles::TTransDialog& d, Events& events)
{
    const std::vector<std::string> words = Words(d.Condition);
    if (words.empty())
        return; // the conversion reports a scene without a condition
    const std::string field = "SHOWCONDITION \"" + d.Condition + "\": ";
    const std::string word = datafiles::AsciiUpper(words[0]);
    const ConditionKind* kind = nullptr;
    for (const ConditionKind& k : kConditions)
        if (word == k.word)
            kind = &k;
    auto never = [&](const std::string& why) { ctx.Error(file, d.Line, field + why + "; the scene never plays"); };
    if (!kind) {
        never("\"" + words[0] + "\" is no event the game knows (LEVELBEGIN, BUILD, CHAPTERSTART, BACKGROUNDSHOWED, "
                                "MAPENTER)");
        return;
    }
    if (!kind->plays) {
        ctx.Warning(file, d.Line, field + "the game accepts " + word + " but never plays such a scene");
        return;
    }

    const size_t wanted = kind->numbers.size();
    if (words.size() - 1 < wanted) {
        never(word + " needs " + kind->numbers[words.size() - 1] + " after " +
              (words.size() == 1 ? word : "\"" + words.back() + "\""));
        return;
    }
    if (words.size() - 1 > wanted)
        ctx.Warning(file, d.Line,
                    field + "the game ignores \"" + words[wanted + 1] + "\" and what follows (" + word + " takes " +
                        (wanted == 0 ? std::string("no number") : std::to_string(wanted) + " number" +
                                                                      (wanted == 1 ? "" : "s")) +
                        ")");
    std::vector<int> n(wanted);
    for (size_t i = 0; i < wanted; ++i)
        if (!WholeNumber(words[i + 1], n[i])) {
            never("\"" + words[i + 1] + "\" is not a whole number (" + kind->numbers[i] + ")");
            return;
        }

    if (word == "LEVELBEGIN") {
        const int level = n[0], stage = n[1];
        const std::optional<int> levels = stage >= 1 ? events.LevelsOfStage(stage) : std::nullopt;
        if (!levels)
            never("stage " + std::to_string(stage) + " has no folder Data/levels/stage-" + std::to_string(stage));
        else if (level < 1 || level > *levels)
            never("stage " + std::to_string(stage) + " has levels 1 to " + std::to_string(*levels) + ", no level " +
                  std::to_string(level));
    } else if (word == "BUILD") {
        const auto& queued = events.QueuedIds();
        if (queued && !queued->count(n[0]))
            never("map object " + std::to_string(n[0]) + " is not in the building queue (" + kQueueFile + ")");
    } else if (word == "CHAPTERSTART") {
        if (n[0] < 1 || n[0] > citymap::TBuildingQueue::kChapters)
            never("chapter " + std::to_string(n[0]) + " is not 1 to " +
                  std::to_string(citymap::TBuildingQueue::kChapters));
    } else if (word == "BACKGROUNDSHOWED") {
        const auto& indices = events.BackgroundIndices();
        if (indices && !indices->count(n[0]))
            never("no map object of " + std::string(kCatalogueFile) + " shows background " + std::to_string(n[0]) +
                  " (BackgroundIndex)");
    }
}

} // namespace

void CheckDialogRules(Context& ctx)
{
    if (ctx.Language().empty())
        return; // the start-up check reports the language
    const std::string written = ctx.LanguageRoot() + kScriptFile;
    const std::string script = ctx.Resolve(written);
    if (script.empty()) {
        // Without the script the game plays the data generated from it before.
        if (ctx.Resolve(ctx.GameDir() + kDataFile).empty())
            ctx.Error(written, 0,
                      std::string("missing, and there is no ") + kDataFile + " made from it: the game has no dialogs");
        return;
    }
    const auto source = platform::TryReadTextFile(script);
    if (!source) {
        ctx.Error(script, 0, "cannot be read");
        return;
    }
    const std::string charsFile = ctx.Resolve(ctx.GameDir() + kCharsFile);
    const auto charsText = charsFile.empty() ? std::nullopt : platform::TryReadTextFile(charsFile);
    if (!charsText)
        ctx.Error(ctx.GameDir() + kCharsFile, 0,
                  std::string(charsFile.empty() ? "missing" : "cannot be read") +
                      ": the dialog script's characters cannot be shown and their speech is skipped");

    const datafiles::DialogConversion c =
        datafiles::ConvertDialogSource(*source, datafiles::ParseDialogChars(charsText ? *charsText : ""));

    // Without the character table every name is unknown: that one error says it.
    if (charsText)
        for (const datafiles::DialogSourceProblem& p : c.problems)
            ctx.Error(script, p.line, p.message + "; the game skips the line");

    Events events(ctx);
    for (const datafiles::TTransDialog& d : c.dialogs) {
        CheckCondition(ctx, script, d, events);
        bool speaks = false;
        for (const datafiles::TTransDialogLine& l : d.Lines) {
            if (l.Side.empty())
                continue; // a show or hide line
            speaks = true;
            const std::string clip = ctx.Resolve(ctx.GameDir() + kClipFolder + datafiles::DialogClipName(l.Line));
            if (!clip.empty() && !SoundFileDecodes(clip))
                ctx.Error(script, l.Line,
                          "the voice clip " + clip + " of this speech is not an Ogg Vorbis or WAV sound that decodes");
        }
        if (!speaks && charsText)
            ctx.Error(script, d.Line,
                      "SHOWCONDITION \"" + d.Condition +
                          "\": the scene has no speech line: nothing to read, it opens and closes at once");
    }
}

} // namespace contentcheck
