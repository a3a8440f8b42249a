#pragma once
// What a scripted run can reach: the actions a script line may name and the fields
// of the run's report. The app owns one per run, registers its engine actions and
// lets content register the game's, so the app needs no game header. Main thread only.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ty {

class Engine;

struct ActionDef {
    std::string usage;  // e.g. "timescale SCALE"
    int minArgs = 0;
    int maxArgs = 0;  // -1 = any
    // Returns false with a message when the action cannot be carried out.
    std::function<bool(Engine&, const std::vector<std::string>&, std::string& error)> run;
};

// Adds its keys to the report of a run that has ended.
using ReportField = std::function<void(Engine&, nlohmann::ordered_json&)>;

class ScriptHooks {
public:
    // Registering a name again replaces the earlier action.
    void Register(const std::string& name, ActionDef action);
    // Fields write in the order of their first registration; registering a name again
    // replaces the earlier field in its place.
    void Register(const std::string& name, ReportField field);

    // Null for a name nobody registered.
    const ActionDef* FindAction(std::string_view name) const;
    void WriteReport(Engine& engine, nlohmann::ordered_json& report) const;

private:
    std::map<std::string, ActionDef, std::less<>> actions_;
    std::vector<std::pair<std::string, ReportField>> fields_;
};

}  // namespace ty
