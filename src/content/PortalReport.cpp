#include "content/PortalReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/ScriptValues.h"
#include "game/weapons/Portal.h"
#include "platform/core/Core.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {

void RegisterPortalReportField(ScriptHooks& hooks) {
    hooks.Register("portals", [](Engine& e, nlohmann::ordered_json& r) {
        std::vector<Portal*> portals = e.FindObjectsOfType<Portal>();
        std::sort(portals.begin(), portals.end(),
                  [](const Portal* a, const Portal* b) { return a->id < b->id; });
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Portal* p : portals)
            out.push_back({{"id", p->id},
                           {"position", JsonVec(p->transform().position())},
                           {"forward", JsonVec(p->transform().forward())},
                           {"linked", static_cast<bool>(p->Other)},
                           {"teleports", p->teleports},
                           {"waiting", p->Teleported.size()}});
        r["portals"] = std::move(out);
    });
}

}  // namespace ty::content
