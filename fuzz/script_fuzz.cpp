// Arbitrary text as a scenario script. A refusal names its line; a script it
// accepts holds actions in time order within the run's limits, and writing
// them back out one per line parses to the same actions.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "app/Script.h"

namespace {

using ty::app::ScriptAction;

bool Same(const std::vector<ScriptAction>& a, const std::vector<ScriptAction>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].at != b[k].at || a[k].name != b[k].name || a[k].args != b[k].args) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptAction> actions;
    std::string error;
    if (!ty::app::ParseScript(text, actions, error)) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    std::string again;
    for (size_t k = 0; k < actions.size(); ++k) {
        const ScriptAction& a = actions[k];
        if (!(a.at >= 0 && a.at <= ty::app::kMaxRunSeconds) || a.line < 1 || a.name.empty())
            __builtin_trap();
        if (k > 0 && actions[k - 1].at > a.at) __builtin_trap();
        char number[64];
        auto end = std::to_chars(number, number + sizeof number, a.at).ptr;
        again += "at " + std::string(number, end) + " " + a.name;
        for (const std::string& arg : a.args) again += " " + arg;
        again += "\n";
    }
    std::vector<ScriptAction> back;
    if (!ty::app::ParseScript(again, back, error) || !Same(actions, back)) __builtin_trap();
    return 0;
}
