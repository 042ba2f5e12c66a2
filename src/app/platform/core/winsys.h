// The Windows system calls the platform layer needs, behind plain declarations
// so that <windows.h> and its macros (DeleteFile, MessageBox...) stay inside
// winsys.cpp. Only built on Windows.
#pragma once

#ifdef _WIN32

#include "app/platform/core/files.h"

#include <string>
#include <vector>

namespace platform::winsys {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// An environment variable read through the wide call; empty when unset.
std::string Environment(const wchar_t* name);
// The full path of the running executable (GetModuleFileNameW).
std::string ModulePath();
// Every process with its parent and executable file name (a Toolhelp snapshot).
std::vector<ProcessInfo> Processes();
// Writes bytes to `temp`, flushes them to disk and moves the file over
// `target`, replacing it. On failure `error` says why and `temp` is gone.
bool WriteAndReplace(const std::string& temp, const std::string& target, const std::string& bytes,
                     std::string& error);
bool MoveOver(const std::string& from, const std::string& to);
// The command line, split as the C run-time does, in UTF-8.
std::vector<std::string> Arguments();
// A program built for the windowed subsystem has no console; started from a
// command prompt it writes to that prompt's console.
void UseParentConsole();
[[noreturn]] void TerminateNow();

} // namespace platform::winsys

#endif
