#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/FailSoft.h"

using namespace ty;

namespace {

int ReadCell(WarnOnce& once, const std::vector<int>& cells, int i) {
    TY_FAIL_INDEX_V(once, i, cells.size(), -1, "reading a cell");
    return cells[static_cast<size_t>(i)];
}

const char* NameOf(WarnOnce& once, const char* name) {
    TY_FAIL_NULL_V(once, name, "unnamed", "a part without a name");
    return name;
}

// A component that reports through its engine's record.
struct Aimer : Behaviour<Aimer> {
    Ref<Transform> target;
    int aimed = 0;
    void Aim() {
        TY_FAIL_NULL(this, target, "the aimer was built without a target");
        ++aimed;
    }
    void Shout(const std::string& word) { TY_WARN_ONCE_PER(this, word, "no sound for " + word); }
};

std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
}

}  // namespace

TEST(FailSoft, AnIndexOutsideItsListGivesTheSafeValueAndOneLine) {
    const std::vector<int> cells{10, 20, 30};
    struct Case {
        int index;
        int expected;
    };
    WarnOnce once;
    LogCapture log;
    for (Case c : {Case{0, 10}, Case{2, 30}, Case{-1, -1}, Case{3, -1}, Case{1 << 30, -1}})
        EXPECT_EQ(ReadCell(once, cells, c.index), c.expected) << c.index;

    const auto lines = Warnings(log);
    ASSERT_EQ(lines.size(), 1u) << "three bad reads at one place log once";
    const std::string& line = lines[0];
    // What was wrong, where, and what was done instead.
    EXPECT_NE(line.find("reading a cell (i = -1, not in 0..2)"), std::string::npos) << line;
    EXPECT_NE(line.find("ReadCell returned -1"), std::string::npos) << line;
    EXPECT_NE(line.find("[tests/platform/core/fail_soft_test.cpp:"), std::string::npos) << line;

    // An empty list has no valid index; a fresh record warns again.
    WarnOnce other;
    EXPECT_EQ(ReadCell(other, {}, 0), -1);
    ASSERT_EQ(Warnings(log).size(), 2u);
    EXPECT_NE(Warnings(log)[1].find("i = 0, but there is nothing to index"), std::string::npos);
}

TEST(FailSoft, AnAbsentValueGivesTheSafeValueOncePerCallSite) {
    WarnOnce once;
    LogCapture log;
    EXPECT_STREQ(NameOf(once, "arm"), "arm");
    EXPECT_STREQ(NameOf(once, nullptr), "unnamed");
    EXPECT_STREQ(NameOf(once, nullptr), "unnamed");
    // Another site on the same record has its own once.
    EXPECT_EQ(ReadCell(once, {1}, 4), -1);
    const auto lines = Warnings(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("a part without a name (name is absent); NameOf returned \"unnamed\""),
              std::string::npos)
        << lines[0];
}

TEST(FailSoft, AComponentNamesItsObjectAndEachEngineKeepsItsOwnRecord) {
    LogCapture log;
    for (int run = 0; run < 2; ++run) {
        Engine e;
        auto* aimer = e.CreateGameObject("Turret")->AddComponent<Aimer>();
        for (int i = 0; i < 5; ++i) aimer->Aim();
        EXPECT_EQ(aimer->aimed, 0);
        aimer->target = Ref<Transform>(&e.CreateGameObject("Dummy")->transform());
        aimer->Aim();
        EXPECT_EQ(aimer->aimed, 1);

        aimer->Shout("boom");
        aimer->Shout("boom");
        aimer->Shout("clang");
    }
    const auto lines = Warnings(log);
    // Per engine: one for the missing target, one per distinct word.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find("(target is absent); Aim did nothing"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(", on 'Turret']"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "no sound for boom");
    EXPECT_EQ(lines[2], "no sound for clang");
    EXPECT_EQ(lines[3], lines[0]);
}
