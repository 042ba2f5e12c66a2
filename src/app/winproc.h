// The running processes as a tree, and the start-up guard that limits how
// many copies of the game may run at once.
//
// The limit is the number in the game folder's "Instances.txt"; without the
// file there is no limit. The guard counts the processes whose executable
// file name is the game's own, the running copy included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/core/files.h"

namespace app {

class TWinProc;
using TWinProcPtr = std::shared_ptr<TWinProc>;

// One process, its fields laid out as the system's process snapshot record.
class TWinProc {
public:
    // The record's size in bytes, and where its name starts.
    static constexpr int kRecordSize = 296;
    static constexpr int kNameOffset = 36;

    int dwSize = kRecordSize;
    int cntUsage = 0;
    int th32ProcessID = 0;
    int th32DefaultHeapID = 0;
    int th32ModuleID = 0;
    int cntThreads = 0;
    int th32ParentProcessID = 0;
    int pcProClassBase = 0;
    int dwFlags = 0;
    std::string szExeFile; // the executable's file name, without its folder
    std::vector<TWinProcPtr> kids;

    // GetProcesses and CreateFromBank append the entries they make to the
    // tree's root list.
    TWinProc();
    // Removes this entry from the root list (its kids go with it).
    void Free();

    // Empties the tree and reads every process of the system into it, each
    // under its parent. 1, or 0 when the system gives no process list (the
    // tree then stays empty).
    static int GetProcesses();
    // The same from a given list (tests, and the system's list above).
    static int GetProcesses(const std::vector<platform::ProcessInfo>& list);
    // An entry from a snapshot record: nine 32-bit little-endian numbers,
    // then the zero-terminated name. The name is read no further than the
    // record's size and the buffer's end, whichever comes first.
    static TWinProcPtr CreateFromBank(const std::vector<uint8_t>& buffer);
    // Moves every other root entry whose parent is p into p's kids, and
    // arranges those in turn.
    static void ArrangeProcess(const TWinProcPtr& p);
    // Depth first, the first entry named exactly `name` (the root list when
    // `list` is null); null when there is none.
    static TWinProcPtr Find(const std::string& name, const std::vector<TWinProcPtr>* list = nullptr);
    // Entries named exactly `name` in the list and all their kids.
    static int Count(const std::string& name, const std::vector<TWinProcPtr>* list = nullptr);

    static std::vector<TWinProcPtr>& Tree();
};

// ---- Start-up guard ----

struct InstanceCheck {
    bool allowed = true;
    int limit = 0;   // 0: no limit
    int running = 0; // copies counted, this one included
    std::string note; // a console line when the check could not be made as asked
};

// The number of copies the limit file's text allows: its leading whole
// number after blanks; 0 (no limit) when that is empty, a word, or 0 or less.
int InstanceLimit(const std::string& text);

// The limit file's text (nullopt: no file) and the copies running decide.
// A file that is empty, not a number, or 0 or less sets no limit: a damaged
// file never keeps the game from starting.
InstanceCheck CheckInstances(const std::optional<std::string>& limitText, const std::string& exeName,
                             bool haveProcessList);
// Reads game folder + "Instances.txt" and the process list; on a refusal shows
// "One instance of program is allready running!" and returns false.
bool SingleInstanceGuard(const std::string& gameDir);

} // namespace app
