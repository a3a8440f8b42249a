#include "content/DartsReport.h"

#include <nlohmann/json.hpp>

#include "game/weapons/Darts.h"
#include "game/weapons/DartsPart.h"
#include "platform/core/Core.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {

void RegisterDartsReportField(ScriptHooks& hooks) {
    hooks.Register("darts", [](Engine& e, nlohmann::ordered_json& r) {
        nlohmann::ordered_json boards = nlohmann::ordered_json::array();
        for (Darts* d : e.FindObjectsOfType<Darts>()) {
            int down = 0;
            for (const auto& p : d->_Parts)
                if (p && p->activated()) ++down;
            const int total = static_cast<int>(d->_Parts.size());
            boards.push_back({{"stuck", total - down}, {"down", down}});
        }
        r["darts"] = std::move(boards);
    });
}

}  // namespace ty::content
