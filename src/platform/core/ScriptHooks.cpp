#include "platform/core/ScriptHooks.h"

#include "platform/core/Assert.h"

namespace ty {

void ScriptHooks::Register(const std::string& name, ActionDef action) {
    TY_ASSERT(action.run, "an action needs a run function");
    actions_[name] = std::move(action);
}

void ScriptHooks::Register(const std::string& name, ReportField field) {
    TY_ASSERT(field, "a report field needs a function");
    for (auto& [n, f] : fields_)
        if (n == name) {
            f = std::move(field);
            return;
        }
    fields_.emplace_back(name, std::move(field));
}

const ActionDef* ScriptHooks::FindAction(std::string_view name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

void ScriptHooks::WriteReport(Engine& engine, nlohmann::ordered_json& report) const {
    for (const auto& [name, field] : fields_) field(engine, report);
}

}  // namespace ty
