// Small game folders for the content check's rules: a temporary folder that
// is removed with the object, files written into it, and the report of a
// check read back as "LINE: message" per file.
#pragma once

#include "game/contentcheck/contentcheck.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace checkfixture {

class GameFolder {
public:
    GameFolder()
    {
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("velmora-checkfixture-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~GameFolder() { std::filesystem::remove_all(path_); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The folder with a trailing "/", as the check takes it.
    std::string Dir() const { return path_.generic_string() + "/"; }

    // Writes `bytes` to `rel` (relative to the folder), making its folders.
    void Write(const std::string& rel, const std::string& bytes) const
    {
        const std::filesystem::path p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void Remove(const std::string& rel) const { std::filesystem::remove(path_ / rel); }

private:
    std::filesystem::path path_;
};

// The problems reported in `file` as "LINE: message", in report order.
inline std::vector<std::string> ProblemsIn(const contentcheck::Context& ctx, const std::string& file)
{
    std::vector<std::string> out;
    for (const contentcheck::Problem& p : ctx.Problems())
        if (p.file == file)
            out.push_back(std::to_string(p.line) + ": " + p.message);
    return out;
}

// Every problem as its report line, for failure messages.
inline std::string Report(const contentcheck::Context& ctx)
{
    std::string s;
    for (const contentcheck::Problem& p : ctx.Problems())
        s += contentcheck::FormatProblem(p) + "\n";
    return s;
}

// An expected problem: its line and a part of its message.
struct Expected {
    int line;
    const char* says;
};

// True when `got` (ProblemsIn) holds exactly the expected problems, in order.
inline bool Matches(const std::vector<std::string>& got, const std::vector<Expected>& expected)
{
    if (got.size() != expected.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i) {
        const std::string at = std::to_string(expected[i].line) + ": ";
        if (got[i].rfind(at, 0) != 0 || got[i].find(expected[i].says) == std::string::npos)
            return false;
    }
    return true;
}

} // namespace checkfixture
