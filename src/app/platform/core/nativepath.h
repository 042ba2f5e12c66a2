// Paths between the program's UTF-8 strings and the system's own form. On
// Windows a narrow std::filesystem::path is read in the ANSI code page, so a
// name such as "Zoë" would not survive the trip; these go through char8_t,
// which std::filesystem turns into the wide (UTF-16) form the system calls take.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path NativePath(const std::string& utf8)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

// UTF-8 with "/" between the parts.
inline std::string Utf8Path(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string s = path.generic_u8string();
    return std::string(s.begin(), s.end());
#else
    return path.generic_string();
#endif
}

} // namespace platform
