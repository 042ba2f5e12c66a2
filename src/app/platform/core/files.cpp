/*
 * Finds, reads and writes files by path on Windows and POSIX, and adds a few operating system
 * helpers (data folder, executable, process list, arguments). Paths are written with forward
 * slashes and matched against the disk one component at a time, ignoring ASCII case (ResolvePath).
 * The checking, reading, saving, deleting and folder functions resolve their path first. Text is
 * read as bytes and turned into UTF-8 from UTF-16 with a byte order mark, UTF-8 with a mark, or
 * one character per byte. Saving goes the other way, and every save is written to a uniquely named
 * temporary file beside the target, flushed, then renamed over it.
 */
#include "app/platform/core/files.h"

#include "app/platform/core/nativepath.h"
#include "app/platform/core/system.h"
#include "app/platform/core/winsys.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

// Only A-Z are folded; bytes of multibyte UTF-8 pass unchanged, so non-ASCII letters must match
// byte for byte.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    // Byte lengths must be equal because folding never changes a byte's count.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// Whether anything (file, folder, link) exists under this exact spelling.
bool ExistsExactly(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing; any error reads
    // as not existing.
    return fs::symlink_status(NativePath(path), ec).type() != fs::file_type::not_found && !ec;
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    // Follows links; an error reads as not a folder.
    return fs::is_directory(NativePath(path), ec);
}

// The entry of `folder` whose name matches `name` ignoring ASCII case. When
// several match (a folder holding both "a.txt" and "A.TXT" but not the asked
// spelling), the smallest name wins so the choice never depends on listing order.
std::optional<std::string> FindInFolder(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    // An empty folder stands for the current directory.
    fs::directory_iterator it(NativePath(folder.empty() ? "." : folder), ec);
    // An unreadable folder yields no match, which makes ResolvePath return its input unchanged.
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const auto& entry : it) {
        std::string candidate = Utf8Path(entry.path().filename());
        // For example, asking for "readme.TXT" among "README.txt" and "readme.txt" gives
        // "README.txt", since uppercase letters sort first by byte.
        if (EqualsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
            best = std::move(candidate);
    }
    return best;
}

// Only Windows rewrites backslashes; on POSIX a backslash is an ordinary character in a file name.
std::string ToForwardSlashes(std::string path)
{
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
}

// Together with the process id, this makes temporary names distinct across concurrent saves in one
// process and across processes.
std::atomic<unsigned> g_tempCounter{0};

int CurrentProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

} // namespace

// ---- Paths ----

std::string ResolvePath(const std::string& input, bool* caseMismatch)
{
    // Cleared first so every early return reports no mismatch.
    if (caseMismatch)
        *caseMismatch = false;
    const std::string path = ToForwardSlashes(input);
    // An empty path or one whose exact spelling exists is returned as given, without listing any
    // folder.
    if (path.empty() || ExistsExactly(path))
        return path;

    // Split into components, remembering a leading "/" and a trailing "/".
    const bool absolute = path[0] == '/';
    const bool trailingSlash = path.back() == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty pieces are skipped, so "a//b/" splits into "a" and "b"; the leading and trailing
    // slashes are restored from the flags.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty())
        return path;

    std::string current = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // After the root "/" no second slash is added.
        const std::string prefix = current.empty() || current.back() == '/' ? current : current + "/";
        std::string next = prefix + part;
        // "." and ".." are kept as written and never looked up. Example: "Data/Save.txt" with
        // "data/save.txt" on disk finds "data" in ".", then "save.txt" in "data".
        if (part != "." && part != ".." && !ExistsExactly(next)) {
            auto found = IsFolder(current.empty() ? "." : current) ? FindInFolder(current, part) : std::nullopt;
            if (found) {
                next = prefix + *found;
            } else if (i + 1 == parts.size()) {
                // The last piece does not exist in any case: a path about to be
                // created, whose parent has been resolved.
            } else {
                // A missing folder before the last piece gives up and returns the original
                // spelling, not a partly resolved one.
                return path;
            }
        }
        current = std::move(next);
    }
    if (trailingSlash)
        current += '/';
    // True only when the result differs from the input in letter case alone: "a//B" resolved to
    // "a/b" differs in length, so it reports false.
    if (caseMismatch)
        *caseMismatch = current != path && EqualsIgnoringAsciiCase(current, path);
    return current;
}

// 0 for missing, empty or unreadable, 2 for a folder, 1 for anything else; fs::status follows
// links, so a dangling link gives 0.
int FileType(const std::string& path)
{
    if (path.empty())
        return 0;
    std::error_code ec;
    const auto st = fs::status(NativePath(ResolvePath(path)), ec);
    if (ec)
        return 0;
    if (st.type() == fs::file_type::directory)
        return 2;
    if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::none)
        return 0;
    return 1;
}

// Folders are not files here.
bool FileExists(const std::string& path) { return FileType(path) == 1; }

bool CreateFolder(const std::string& path)
{
    if (path.empty())
        return false;
    const std::string resolved = ResolvePath(path);
    // An existing folder counts as success.
    if (IsFolder(resolved))
        return true;
    // Default permissions of the user (the process umask applies); access is
    // never widened for other users or groups.
    std::error_code ec;
    // Only the last component is made; a missing parent fails. The result is judged by checking
    // afterwards, so a folder made meanwhile by someone else also counts as success.
    fs::create_directory(NativePath(resolved), ec);
    return IsFolder(resolved);
}

bool DeleteFile(const std::string& path)
{
    if (path.empty())
        return false;
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    // symlink_status means a link is removed itself, not its target; folders are refused.
    const auto st = fs::symlink_status(NativePath(resolved), ec);
    if (ec || st.type() == fs::file_type::directory || st.type() == fs::file_type::not_found)
        return false;
    return fs::remove(NativePath(resolved), ec) && !ec;
}

// ---- Reading ----

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& out)
{
    // Cleared up front so every failure leaves `out` empty.
    out.clear();
    const std::string resolved = ResolvePath(path);
    if (resolved.empty() || IsFolder(resolved))
        return false;
    std::ifstream in(NativePath(resolved), std::ios::binary);
    if (!in)
        return false;
    // Read in chunks rather than trusting the reported size: files under /proc
    // report a size of 0.
    char chunk[65536];
    // The short last read sets failbit and ends the loop, but gcount still reports its bytes; only
    // bad() marks a real read error.
    while (in) {
        in.read(chunk, sizeof chunk);
        const std::streamsize got = in.gcount();
        if (got > 0)
            out.insert(out.end(), chunk, chunk + got);
    }
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

std::string DecodeText(const std::string& bytes)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::string out;
    out.reserve(bytes.size());

    // A UTF-16 byte order mark in either byte order selects the UTF-16 branch.
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        const auto unit = [&](size_t i) -> char32_t {
            return little ? static_cast<char32_t>(byte(i) | (byte(i + 1) << 8))
                          : static_cast<char32_t>((byte(i) << 8) | byte(i + 1));
        };
        size_t i = 2;
        // Each unit needs two bytes; the mark's two bytes are already skipped.
        while (i + 1 < bytes.size()) {
            char32_t c = unit(i);
            i += 2;
            if (c >= 0xD800 && c <= 0xDBFF) {
                if (i + 1 < bytes.size()) {
                    const char32_t low = unit(i);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                        // 0x1F600.
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        i += 2;
                    } else {
                        // The unit that followed is not consumed, so it is decoded on its own
                        // next.
                        c = 0xFFFD; // a high half without its low half
                    }
                } else {
                    c = 0xFFFD;
                }
            } else if (c >= 0xDC00 && c <= 0xDFFF) {
                c = 0xFFFD; // a low half on its own
            }
            AppendUtf8(out, c);
        }
        // An odd last byte cannot be a character; it is left out.
        return out;
    }

    // A UTF-8 mark is dropped; invalid bytes after it become their Latin-1 characters through
    // Utf8ToU32.
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        // Re-encoding keeps the result valid UTF-8 even when the file is not.
        return U32ToUtf8(Utf8ToU32(bytes.substr(3)));
    }

    // Without a mark each byte becomes the character of the same number: byte 0xE9 becomes the two
    // bytes C3 A9.
    for (size_t i = 0; i < bytes.size(); ++i)
        AppendUtf8(out, static_cast<char32_t>(byte(i)));
    return out;
}

std::string ReadTextFile(const std::string& path)
{
    auto text = TryReadTextFile(path);
    // The throwing form of TryReadTextFile; a missing, folder or unreadable path throws FileError.
    if (!text)
        throw FileError("Cannot read file: " + path);
    return std::move(*text);
}

std::optional<std::string> TryReadTextFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes))
        return std::nullopt;
    return DecodeText(std::string(bytes.begin(), bytes.end()));
}

// ---- Saving ----

bool WriteFileAtomic(const std::string& path, const std::string& bytes)
{
    if (path.empty()) {
        Log("Cannot save file: empty path");
        return false;
    }
    const std::string target = ResolvePath(path);
    // The temporary file sits beside the target, e.g. "save.dat.tmp1234-0", so the final rename
    // stays within one folder.
    const std::string temp = target + ".tmp" + std::to_string(CurrentProcessId()) + "-" +
                             std::to_string(g_tempCounter.fetch_add(1));
#ifdef _WIN32
    if (IsFolder(target)) {
        Log("Cannot save file: " + path + " (a folder of that name exists)");
        return false;
    }
    std::string error;
    if (!winsys::WriteAndReplace(temp, target, bytes, error)) {
        Log("Cannot save file: " + path + " (" + error + ")");
        return false;
    }
    return true;
#else
    // A file that already exists keeps its permission bits.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            Log("Cannot save file: " + path + " (a folder of that name exists)");
            return false;
        }
        // An existing file's bits, including set-id and sticky bits, are carried over.
        mode = old.st_mode & 07777;
    }
    // O_EXCL fails rather than reuse a file already under the temporary name; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        Log("Cannot save file: " + path + " (" + std::strerror(errno) + ")");
        return false;
    }
    if (mode != 0666)
        (void)::fchmod(fd, mode);
    const char* data = bytes.data();
    size_t left = bytes.size();
    int error = 0;
    // write may store fewer bytes than asked or be interrupted; the loop continues until all are
    // written, retrying on EINTR.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Syncing before the rename puts the data on disk before the name points to it.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    // rename replaces the target in one step, so readers see the old or the new contents whole.
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    // On any failure the temporary file is removed and the target is left as it was.
    if (error) {
        ::unlink(temp.c_str());
        Log("Cannot save file: " + path + " (" + std::strerror(error) + ")");
        return false;
    }
    return true;
#endif
}

bool SaveText(const std::string& text, const std::string& path)
{
    try {
        const std::u32string chars = Utf8ToU32(text);
        // Text whose characters all fit in a byte is saved one byte per character: "café" becomes
        // four bytes, the last 0xE9.
        const bool narrow = std::all_of(chars.begin(), chars.end(), [](char32_t c) { return c < 256; });
        std::string bytes;
        if (narrow) {
            bytes.reserve(chars.size());
            for (char32_t c : chars)
                bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        } else {
            bytes.reserve(chars.size() * 2 + 2);
            // Otherwise UTF-16 little-endian with its mark, which DecodeText reads back to the
            // same text.
            bytes += "\xFF\xFE";
            const auto put = [&](char32_t unit) {
                bytes.push_back(static_cast<char>(unit & 0xFF));
                bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
            };
            for (char32_t c : chars) {
                if (c >= 0x10000) {
                    // Example: U+1F600 gives v = 0xF600, written as D83D then DE00.
                    const char32_t v = c - 0x10000;
                    put(0xD800 + (v >> 10));
                    put(0xDC00 + (v & 0x3FF));
                } else {
                    put(c);
                }
            }
        }
        return WriteFileAtomic(path, bytes);
    } catch (const std::exception& e) {
        Log("Cannot save file: " + path + " (" + e.what() + ")");
        return false;
    }
}

bool SaveString(const std::string& text, const std::string& path)
{
    try {
        const std::u32string chars = Utf8ToU32(text);
        std::string bytes;
        bytes.reserve(chars.size());
        for (char32_t c : chars) {
            // Refuses the whole save and writes nothing; SaveText would switch to UTF-16 instead.
            if (c >= 256) {
                Log("Cannot save file: " + path + " (a character above 255 cannot be stored one byte per character)");
                return false;
            }
            bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        }
        return WriteFileAtomic(path, bytes);
    } catch (const std::exception& e) {
        Log("Cannot save file: " + path + " (" + e.what() + ")");
        return false;
    }
}

// ---- Path pieces ----

std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    // An empty path means the current directory; on error the input comes back unchanged.
    fs::path p = fs::absolute(NativePath(path.empty() ? "." : path), ec);
    if (ec)
        return path;
    // lexically_normal removes "." and folds ".." in the text alone, without touching the disk.
    std::string out = ToForwardSlashes(Utf8Path(p.lexically_normal()));
    // Trailing slashes are dropped, but a lone "/" is kept.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

namespace {
size_t FileNameStart(const std::string& path)
{
    // Either slash kind ends a folder on every platform.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // A dot inside a folder name does not count: "dir.v2/file" has no extension.
    if (dot == std::string::npos || dot < FileNameStart(path))
        return std::string::npos;
    return dot;
}
} // namespace

// Example: "a/archive.tar.gz" gives "archive.tar.gz", extension "gz", and without extension
// "a/archive.tar"; ".bashrc" has extension "bashrc".
std::string FileNamePart(const std::string& path) { return path.substr(FileNameStart(path)); }

std::string WithoutExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string Extension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// ---- Operating system ----

namespace {
std::string WithoutTrailingSlash(std::string s)
{
    // Stops at one character, so "/" stays "/".
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}
} // namespace

std::string AppDataFolder()
{
#ifdef _WIN32
    // Order: APPDATA, then the profile's AppData/Roaming, then the current folder.
    if (const std::string appData = winsys::Environment(L"APPDATA"); !appData.empty())
        return ToForwardSlashes(WithoutTrailingSlash(appData));
    if (const std::string profile = winsys::Environment(L"USERPROFILE"); !profile.empty())
        return ToForwardSlashes(WithoutTrailingSlash(profile)) + "/AppData/Roaming";
    return AbsolutePath(".");
#else
    // A relative XDG_DATA_HOME is ignored; then HOME, then the password entry's home, then the
    // current folder, each with "/.local/share".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return WithoutTrailingSlash(xdg);
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    else
        home = AbsolutePath(".");
    return WithoutTrailingSlash(home) + "/.local/share";
#endif
}

std::string ExecutablePath()
{
#ifdef _WIN32
    return ToForwardSlashes(winsys::ModulePath());
#else
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    // Read from /proc; an empty string where that link cannot be read.
    return ec ? std::string() : p.string();
#endif
}

std::vector<ProcessInfo> ProcessList()
{
#ifdef _WIN32
    return winsys::Processes();
#else
    std::vector<ProcessInfo> list;
    std::error_code ec;
    fs::directory_iterator it("/proc", ec);
    if (ec)
        return list;
    for (const auto& entry : it) {
        const std::string name = Utf8Path(entry.path().filename());
        // Only all-digit entries of /proc are processes.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const std::string dir = "/proc/" + name;
        std::vector<uint8_t> statBytes;
        if (!ReadBinaryFile(dir + "/stat", statBytes))
            continue; // the process ended meanwhile
        const std::string stat(statBytes.begin(), statBytes.end());
        // "pid (command) state ppid ...": the command may hold blanks and
        // parentheses, so the fields after it are found from the last ")".
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        ProcessInfo info;
        info.id = std::atoi(name.c_str());
        int parent = 0;
        // %*c skips the state letter; parentId keeps its default when the field cannot be read.
        if (std::sscanf(stat.c_str() + close + 1, " %*c %d", &parent) == 1)
            info.parentId = parent;
        // The executable's own file name when we may read it; the short command
        // name (cut to 15 characters by the kernel) otherwise.
        const fs::path exe = fs::read_symlink(dir + "/exe", ec);
        if (!ec && !exe.empty()) {
            info.exeName = Utf8Path(exe.filename());
            const std::string deleted = " (deleted)";
            // A " (deleted)" suffix on the link, shown when the executable file was removed, is
            // cut off.
            if (info.exeName.size() > deleted.size() &&
                info.exeName.compare(info.exeName.size() - deleted.size(), deleted.size(), deleted) == 0)
                info.exeName.resize(info.exeName.size() - deleted.size());
        } else {
            // The command is everything between the first "(" and the last ")".
            info.exeName = stat.substr(open + 1, close - open - 1);
        }
        list.push_back(std::move(info));
    }
    return list;
#endif
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
#ifdef _WIN32
    // Widened so names outside the ANSI code page open; the path is used as given, not resolved.
    return _wfopen(winsys::Widen(path).c_str(), winsys::Widen(mode).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool RenameOver(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    return winsys::MoveOver(from, to);
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    std::vector<std::string> args;
#ifdef _WIN32
    // argv holds the ANSI code page's spelling; the wide command line has every name.
    (void)argc;
    (void)argv;
    args = winsys::Arguments();
    // The program's own name is dropped on both platforms, so args holds only the user's
    // arguments.
    if (!args.empty())
        args.erase(args.begin());
#else
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    return args;
}

void PrepareConsole()
{
#ifdef _WIN32
    winsys::UseParentConsole();
#endif
}

void KillProcessNow()
{
#ifdef _WIN32
    winsys::TerminateNow();
#else
    // SIGKILL cannot be caught; abort only runs if raise returns.
    std::raise(SIGKILL);
    std::abort();
#endif
}

long PeakMemoryKiB()
{
#ifdef _WIN32
    // Windows reports 0.
    return 0;
#else
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // ru_maxrss is the peak resident size, in kilobytes on Linux.
    return static_cast<long>(ru.ru_maxrss);
#endif
}

// ---- UTF-8 helpers ----

void AppendUtf8(std::string& out, char32_t c)
{
    // Values past U+10FFFF and surrogate halves become U+FFFD, so the output is always valid
    // UTF-8. Example: U+20AC gives E2 82 AC.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u32string Utf8ToU32(const std::string& s)
{
    std::u32string out;
    Utf8ToU32(s, out);
    return out;
}

void Utf8ToU32(const std::string& s, std::u32string& out)
{
    out.clear();
    // Each byte yields at most one character, so the input size bounds the output.
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // Bytes 0x80-0xBF and 0xF8-0xFF start no sequence and leave len at 0, which marks them
        // invalid.
        if ((b & 0xE0) == 0xC0) {
            len = 2; c = b & 0x1F; minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3; c = b & 0x0F; minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4; c = b & 0x07; minimum = 0x10000;
        }
        // A sequence cut off by the end of the string is invalid.
        bool valid = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; valid && k < len; ++k) {
            const unsigned char cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are refused: C0 80 decodes to 0,
        // below the minimum 0x80.
        if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (valid) {
            out.push_back(c);
            i += static_cast<size_t>(len);
        } else {
            // Only the lead byte is consumed, so the bytes after it are examined again as new
            // sequences.
            out.push_back(b); // not UTF-8: the byte stands for its Latin-1 character
            ++i;
        }
    }
}

std::string U32ToUtf8(const std::u32string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        AppendUtf8(out, c);
    return out;
}

} // namespace platform
