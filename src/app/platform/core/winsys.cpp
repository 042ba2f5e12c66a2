/*
 * Windows versions of the system calls the platform layer needs: text conversion, environment,
 * executable path, process list, file replacement, command line, console and abrupt exit. Most
 * calls go through Widen or Narrow, so strings cross into the system in UTF-16 and come back to
 * the program as UTF-8. WriteAndReplace writes a temporary file, flushes it and moves it over the
 * target with MoveOver; on failure it fills `error` through LastErrorText and deletes the
 * temporary file.
 */
#ifdef _WIN32

#include "app/platform/core/winsys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

namespace platform::winsys {

std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    // The first call, with no buffer, only measures the result in wide characters; a zero (failed
    // conversion) gives an empty string instead of a negative size.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& utf16)
{
    if (utf16.empty())
        return std::string();
    // Measures first, then converts, as Widen does; a zero length gives an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

std::string Environment(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value ? Narrow(value) : std::string();
}

std::string ModulePath()
{
    // Long paths may need more than MAX_PATH; grow until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    // Example: a 300-character path does not fit 260, comes back truncated with n == 260, and fits
    // on the second try at 520. Eight tries stop at 33280 characters.
    for (int tries = 0; tries < 8; ++tries) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return std::string();
        // n equal to the buffer size means the name was cut short, so only a smaller n is
        // complete.
        if (n < buffer.size()) {
            buffer.resize(n);
            return Narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string();
}

std::vector<ProcessInfo> Processes()
{
    std::vector<ProcessInfo> list;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return list;
    PROCESSENTRY32W entry{};
    // Toolhelp needs dwSize set before Process32FirstW, or the walk fails at once.
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snap, &entry); ok; ok = Process32NextW(snap, &entry)) {
        ProcessInfo info;
        info.id = static_cast<int>(entry.th32ProcessID);
        info.parentId = static_cast<int>(entry.th32ParentProcessID);
        info.exeName = Narrow(entry.szExeFile);
        list.push_back(std::move(info));
    }
    CloseHandle(snap);
    return list;
}

namespace {
std::string LastErrorText()
{
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // With no system text the code itself is reported; the trimming below drops the trailing line
    // break and full stop so the text fits inside a log line.
    std::string out = n && text ? Narrow(std::wstring(text, n)) : "error " + std::to_string(code);
    if (text)
        LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}
} // namespace

bool MoveOver(const std::string& from, const std::string& to)
{
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk.
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           0;
}

bool WriteAndReplace(const std::string& temp, const std::string& target, const std::string& bytes,
                     std::string& error)
{
    const std::wstring wideTemp = Widen(temp);
    // CREATE_NEW fails when `temp` already exists, so an old file of that name is never
    // overwritten. Share mode 0 keeps other openers out during the write.
    HANDLE file = CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = LastErrorText();
        return false;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // Each write is capped at 1 GiB so the count fits a DWORD; a write that reports zero bytes
        // ends the loop as a failure instead of spinning.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    // The data reach the disk before the new name replaces the old file, so a
    // power cut leaves either the old file or the whole new one.
    ok = ok && FlushFileBuffers(file);
    if (!ok)
        error = LastErrorText();
    CloseHandle(file);
    if (ok && !MoveOver(temp, target)) {
        error = LastErrorText();
        ok = false;
    }
    // Any failure, including the move, removes the temporary file, and the target keeps its old
    // contents.
    if (!ok)
        DeleteFileW(wideTemp.c_str());
    return ok;
}

std::vector<std::string> Arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return args;
    for (int i = 0; i < count; ++i)
        args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

void UseParentConsole()
{
    // Output already going somewhere (a pipe, a file, Wine's terminal) stays there.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE)
        return;
    // With no parent console, as when started from a desktop shortcut, nothing changes.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
}

void TerminateNow()
{
    TerminateProcess(GetCurrentProcess(), 137);
    // Reached only if TerminateProcess returns, so the function still never returns.
    std::abort();
}

} // namespace platform::winsys

#endif
