// Reading the pack's data and text files for the rules that look inside them.
#include "game/contentcheck/contentcheck.h"

#include "app/platform/core/files.h"
#include "datafiles/txtfile.h"

namespace contentcheck {

// Resolves the written path first. If nothing resolves, it calls the missing callback (when one is
// given) and yields nothing. If the file resolves but cannot be read, it also yields nothing and
// reports nothing here. On success both the line map and the block tree are built from the same
// text.
std::optional<RuleFile> ReadRuleFile(Context& ctx, const std::string& written, const std::function<void()>& missing)
{
    RuleFile r;
    r.file = ctx.Resolve(written);
    if (r.file.empty()) {
        if (missing)
            missing();
        return std::nullopt;
    }
    const auto text = platform::TryReadTextFile(r.file);
    if (!text)
        return std::nullopt;
    r.lines = BlockPathLines(*text);
    r.root = ParseBlockText(*text, r.file);
    return r;
}

std::vector<std::string> ReadTextLines(Context& ctx, const std::string& written, const std::string& what,
                                       std::string& file)
{
    // file is an out-parameter that stays empty when nothing resolves, and callers test it to skip
    // their line checks. A file that resolves but cannot be read keeps its path and returns no
    // lines.
    file = ctx.Resolve(written);
    if (file.empty()) {
        ctx.Error(written, 0, "missing: " + what);
        return {};
    }
    if (const auto text = platform::TryReadTextFile(file))
        return SplitTxtLines(*text);
    return {};
}

} // namespace contentcheck
