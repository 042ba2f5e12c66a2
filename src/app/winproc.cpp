#include "app/winproc.h"

#include "app/platform/core/system.h"
#include "datafiles/numbers.h"

#include <algorithm>

namespace app {

namespace {
std::vector<TWinProcPtr> g_tree;

int ReadLe32(const std::vector<uint8_t>& b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return static_cast<int>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                            (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
} // namespace

std::vector<TWinProcPtr>& TWinProc::Tree() { return g_tree; }

TWinProc::TWinProc() = default;

void TWinProc::Free()
{
    auto& tree = Tree();
    tree.erase(std::remove_if(tree.begin(), tree.end(), [this](const TWinProcPtr& p) { return p.get() == this; }),
               tree.end());
}

// ---- Reading the processes ----

TWinProcPtr TWinProc::CreateFromBank(const std::vector<uint8_t>& buffer)
{
    auto p = std::make_shared<TWinProc>();
    int* fields[] = {&p->dwSize,       &p->cntUsage,   &p->th32ProcessID,       &p->th32DefaultHeapID,
                     &p->th32ModuleID, &p->cntThreads, &p->th32ParentProcessID, &p->pcProClassBase,
                     &p->dwFlags};
    for (size_t i = 0; i < 9; ++i)
        *fields[i] = ReadLe32(buffer, i * 4);
    // The record's own size may claim more than the buffer holds.
    const size_t end = std::min(buffer.size(), static_cast<size_t>(std::max(p->dwSize - 1, 0)));
    for (size_t at = kNameOffset; at < end && buffer[at] != 0; ++at)
        p->szExeFile.push_back(static_cast<char>(buffer[at]));
    Tree().push_back(p);
    return p;
}

int TWinProc::GetProcesses(const std::vector<platform::ProcessInfo>& list)
{
    Tree().clear();
    if (list.empty())
        return 0;
    for (const platform::ProcessInfo& info : list) {
        auto p = std::make_shared<TWinProc>();
        p->th32ProcessID = info.id;
        p->th32ParentProcessID = info.parentId;
        p->szExeFile = info.exeName;
        Tree().push_back(std::move(p));
    }
    // Every entry still at the root gathers its children; one moved into a
    // kids list is no longer at the root, so each is placed once.
    const std::vector<TWinProcPtr> roots = Tree();
    for (const TWinProcPtr& p : roots)
        if (std::find(Tree().begin(), Tree().end(), p) != Tree().end())
            ArrangeProcess(p);
    return 1;
}

int TWinProc::GetProcesses() { return GetProcesses(platform::ProcessList()); }

namespace {
// `chain` holds p and the entries being arranged above it: a parent loop
// (ids reused by the system) must not move an ancestor under its own
// descendant, which would cut the loop off the tree and never let it go.
void Arrange(const TWinProcPtr& p, std::vector<const TWinProc*>& chain)
{
    auto& tree = TWinProc::Tree();
    std::vector<TWinProcPtr> moved;
    for (auto it = tree.begin(); it != tree.end();) {
        // A process may name itself as its parent (the system's idle process).
        if ((*it)->th32ParentProcessID == p->th32ProcessID &&
            std::find(chain.begin(), chain.end(), it->get()) == chain.end() && *it != p) {
            moved.push_back(*it);
            it = tree.erase(it);
        } else {
            ++it;
        }
    }
    for (const TWinProcPtr& kid : moved) {
        p->kids.push_back(kid);
        chain.push_back(kid.get());
        Arrange(kid, chain);
        chain.pop_back();
    }
}
} // namespace

void TWinProc::ArrangeProcess(const TWinProcPtr& p)
{
    std::vector<const TWinProc*> chain{p.get()};
    Arrange(p, chain);
}

// ---- Searching ----

TWinProcPtr TWinProc::Find(const std::string& name, const std::vector<TWinProcPtr>* list)
{
    for (const TWinProcPtr& p : list ? *list : Tree()) {
        if (p->szExeFile == name)
            return p;
        if (auto found = Find(name, &p->kids))
            return found;
    }
    return nullptr;
}

int TWinProc::Count(const std::string& name, const std::vector<TWinProcPtr>* list)
{
    int n = 0;
    for (const TWinProcPtr& p : list ? *list : Tree())
        n += (p->szExeFile == name ? 1 : 0) + Count(name, &p->kids);
    return n;
}

// ---- Start-up guard ----

int InstanceLimit(const std::string& text) { return std::max(datafiles::ParseInt(datafiles::Trim(text)), 0); }

InstanceCheck CheckInstances(const std::optional<std::string>& limitText, const std::string& exeName,
                             bool haveProcessList)
{
    InstanceCheck check;
    if (!limitText)
        return check;
    const int limit = InstanceLimit(*limitText);
    if (limit == 0) {
        const std::string text = datafiles::Trim(*limitText);
        check.note = "Instances.txt holds no limit above 0 (\"" + text.substr(0, 40) + "\"); any number of copies may run";
        return check;
    }
    check.limit = limit;
    if (!haveProcessList || exeName.empty()) {
        check.note = "The list of running programs cannot be read; the limit of Instances.txt is not applied";
        return check;
    }
    check.running = TWinProc::Count(exeName);
    check.allowed = check.running <= limit;
    return check;
}

bool SingleInstanceGuard(const std::string& gameDir)
{
    const std::optional<std::string> text = platform::TryReadTextFile(gameDir + "Instances.txt");
    if (!text)
        return true;
    const bool listed = TWinProc::GetProcesses() == 1;
    // The executable's own file name, as the process list spells it.
    const std::string exeName = platform::FileNamePart(platform::ExecutablePath());
    const InstanceCheck check = CheckInstances(text, exeName, listed);
    TWinProc::Tree().clear();
    if (!check.note.empty())
        platform::Log(check.note);
    if (check.allowed)
        return true;
    platform::MessageBox("One instance of program is allready running!");
    return false;
}

} // namespace app
