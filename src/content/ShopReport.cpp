#include "content/ShopReport.h"

#include <nlohmann/json.hpp>

#include "game/maps/LevelModifiedList.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {

void RegisterShopReportField(ScriptHooks& hooks) {
    hooks.Register("unlocked", [](Engine&, nlohmann::ordered_json& r) {
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        if (LevelModifiedList* list = LevelModifiedList::instance.get())
            for (const std::string& k : list->UnlockedItems) keys.push_back(k);
        r["unlocked"] = std::move(keys);
    });
}

}  // namespace ty::content
