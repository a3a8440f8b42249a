#pragma once
// The actions a scenario script may use. Each checks its own arguments.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ty {
class Engine;
}

namespace ty::app {

struct ActionSpec {
    std::string usage;  // e.g. "timescale SCALE"
    int minArgs = 0;
    int maxArgs = 0;  // -1 = any
    // Returns false with a message when the action cannot be carried out.
    std::function<bool(Engine&, const std::vector<std::string>&, std::string& error)> run;
};

class ScriptActions {
public:
    ScriptActions();
    void Add(const std::string& name, ActionSpec action) { actions_[name] = std::move(action); }
    const ActionSpec* Find(const std::string& name) const;
    const std::map<std::string, ActionSpec>& all() const { return actions_; }

private:
    std::map<std::string, ActionSpec> actions_;
};

// Script time scales above this are clamped to it, with a warning.
inline constexpr float kMaxScriptTimeScale = 100.0f;

}  // namespace ty::app
