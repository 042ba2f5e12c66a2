// The process tree and the single-instance guard's decision.
#include "app/winproc.h"

#include <gtest/gtest.h>

#include <cstring>

using app::CheckInstances;
using app::TWinProc;
using platform::ProcessInfo;

namespace {

// A snapshot record: nine little-endian numbers, then the name.
std::vector<uint8_t> Record(int size, int id, int parent, const std::string& name, size_t bufferSize = 296)
{
    std::vector<uint8_t> b(bufferSize, 0);
    const int values[9] = {size, 1, id, 0, 0, 4, parent, 8, 0};
    for (size_t i = 0; i < 9 && i * 4 + 4 <= b.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            b[i * 4 + k] = static_cast<uint8_t>((static_cast<uint32_t>(values[i]) >> (8 * k)) & 0xFF);
    for (size_t i = 0; i < name.size() && 36 + i < b.size(); ++i)
        b[36 + i] = static_cast<uint8_t>(name[i]);
    return b;
}

class WinProc : public ::testing::Test {
protected:
    void TearDown() override { TWinProc::Tree().clear(); }
};

} // namespace

TEST_F(WinProc, ARecordGivesItsNumbersAndItsNameWithinTheRecordAndTheBuffer)
{
    auto p = TWinProc::CreateFromBank(Record(296, 4242, 17, "velmora.exe"));
    EXPECT_EQ(p->dwSize, 296);
    EXPECT_EQ(p->th32ProcessID, 4242);
    EXPECT_EQ(p->th32ParentProcessID, 17);
    EXPECT_EQ(p->cntThreads, 4);
    EXPECT_EQ(p->pcProClassBase, 8);
    EXPECT_EQ(p->szExeFile, "velmora.exe");
    ASSERT_EQ(TWinProc::Tree().size(), 1u);

    // A name that fills the record to its end stops at dwSize - 1...
    const std::string longName(300, 'x');
    EXPECT_EQ(TWinProc::CreateFromBank(Record(296, 1, 0, longName))->szExeFile.size(), 296u - 1 - 36);
    // ...and a record claiming more than the buffer holds is read to the buffer's end only.
    EXPECT_EQ(TWinProc::CreateFromBank(Record(100000, 1, 0, longName, 60))->szExeFile.size(), 60u - 36);
    // A record too short for its numbers reads zeros for the missing ones.
    auto cut = TWinProc::CreateFromBank(Record(296, 5, 9, "", 10));
    EXPECT_EQ(cut->th32ProcessID, 0);
    EXPECT_EQ(cut->szExeFile, "");
    p->Free();
    EXPECT_EQ(TWinProc::Tree().size(), 3u);
}

TEST_F(WinProc, ProcessesAreArrangedUnderTheirParentsAndCountedAtEveryDepth)
{
    // idle 0 (its own parent) -> init 1 -> shell 10 -> velmora 20, velmora 21
    // -> Velmora 30; velmora 40's parent has gone, so it stays at the root.
    const std::vector<ProcessInfo> list = {{30, 21, "Velmora"}, {20, 10, "velmora"}, {1, 0, "init"},
                                           {10, 1, "shell"},    {21, 10, "velmora"}, {40, 99, "velmora"},
                                           {0, 0, "idle"}};
    ASSERT_EQ(TWinProc::GetProcesses(list), 1);
    std::vector<std::string> roots;
    for (const auto& p : TWinProc::Tree())
        roots.push_back(p->szExeFile);
    EXPECT_EQ(roots, (std::vector<std::string>{"velmora", "idle"}));
    auto shell = TWinProc::Find("shell");
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->kids.size(), 2u);
    // Names are compared exactly: letter case counts.
    EXPECT_EQ(TWinProc::Count("velmora"), 3);
    EXPECT_EQ(TWinProc::Count("Velmora"), 1);
    EXPECT_EQ(TWinProc::Count("velmora", &shell->kids), 2);
    auto deep = TWinProc::Find("Velmora");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->th32ProcessID, 30);
    EXPECT_FALSE(TWinProc::Find("velmora.exe"));

    // A process pair naming each other as parents is placed once, not for ever.
    ASSERT_EQ(TWinProc::GetProcesses({{5, 6, "a"}, {6, 5, "b"}}), 1);
    EXPECT_EQ(TWinProc::Count("a") + TWinProc::Count("b"), 2);

    // No list from the system: an empty tree.
    EXPECT_EQ(TWinProc::GetProcesses(std::vector<ProcessInfo>{}), 0);
    EXPECT_TRUE(TWinProc::Tree().empty());
}

TEST_F(WinProc, TheLimitFileDecidesHowManyCopiesMayRun)
{
    // Two copies of velmora running (this one included).
    ASSERT_EQ(TWinProc::GetProcesses({{1, 0, "init"}, {2, 1, "velmora"}, {3, 1, "velmora"}, {4, 1, "other"}}), 1);
    struct Case {
        std::optional<std::string> file;
        bool listed;
        bool allowed;
        int limit;
        bool note;
    };
    const Case cases[] = {
        {std::nullopt, true, true, 0, false}, // no file, no limit
        {"1", true, false, 1, false},         // a second copy is refused
        {" 2 \r\n", true, true, 2, false},     // two may run
        {"3", true, true, 3, false},
        {"", true, true, 0, true},            // damaged files set no limit
        {"many", true, true, 0, true},
        {"0", true, true, 0, true},
        {"-4", true, true, 0, true},
        {"1", false, true, 1, true},          // no process list: the game starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? "\"" + *c.file + "\"" : "no file");
        const auto check = CheckInstances(c.file, "velmora", c.listed);
        EXPECT_EQ(check.allowed, c.allowed);
        EXPECT_EQ(check.limit, c.limit);
        EXPECT_EQ(!check.note.empty(), c.note);
    }
    EXPECT_EQ(CheckInstances(std::string("1"), "velmora", true).running, 2);
    // Another executable name does not count against this one.
    EXPECT_TRUE(CheckInstances(std::string("1"), "velmora-dev", true).allowed);
}
