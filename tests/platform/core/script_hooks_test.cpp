#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/ScriptHooks.h"

namespace ty {
namespace {

ReportField Writes(const char* key, int value) {
    return [key, value](Engine&, nlohmann::ordered_json& r) { r[key] = value; };
}

TEST(ScriptHooks, FieldsWriteInFirstRegistrationOrderAndAReplacementKeepsItsPlace) {
    ScriptHooks hooks;
    hooks.Register("late", Writes("z", 1));
    hooks.Register("early", Writes("a", 2));
    hooks.Register("late", Writes("y", 3));  // replaces "late" where it stood
    Engine e;
    nlohmann::ordered_json r;
    r["head"] = 0;
    hooks.WriteReport(e, r);
    EXPECT_EQ(r.dump(), R"({"head":0,"y":3,"a":2})");
}

TEST(ScriptHooks, ActionsAreFoundByNameAndTheLastRegistrationWins) {
    ScriptHooks hooks;
    auto says = [](const char* word) {
        return [word](Engine&, const std::vector<std::string>&, std::string& out) {
            out = word;
            return true;
        };
    };
    hooks.Register("jump", ActionDef{"jump", 0, 0, says("first")});
    hooks.Register("jump", ActionDef{"jump HIGH", 1, 1, says("second")});
    EXPECT_EQ(hooks.FindAction("fly"), nullptr);
    const ActionDef* jump = hooks.FindAction("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->usage, "jump HIGH");
    Engine e;
    std::string out;
    EXPECT_TRUE(jump->run(e, {"1"}, out));
    EXPECT_EQ(out, "second");
}

TEST(ScriptHooks, AnEmptyFunctionIsRefusedAtRegistration) {
    ScriptHooks hooks;
    EXPECT_DEATH(hooks.Register("idle", ActionDef{"idle", 0, 0, nullptr}), "needs a run function");
    EXPECT_DEATH(hooks.Register("none", ReportField{}), "needs a function");
}

}  // namespace
}  // namespace ty
