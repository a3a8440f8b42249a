#include "content/PortalReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/weapons/Portal.h"
#include "platform/core/Core.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {
namespace {

nlohmann::ordered_json Vec(Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

}  // namespace

void RegisterPortalReportField(ScriptHooks& hooks) {
    hooks.Register("portals", [](Engine& e, nlohmann::ordered_json& r) {
        std::vector<Portal*> portals = e.FindObjectsOfType<Portal>();
        std::sort(portals.begin(), portals.end(),
                  [](const Portal* a, const Portal* b) { return a->id < b->id; });
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Portal* p : portals)
            out.push_back({{"id", p->id},
                           {"position", Vec(p->transform().position())},
                           {"forward", Vec(p->transform().forward())},
                           {"linked", static_cast<bool>(p->Other)},
                           {"teleports", p->teleports},
                           {"waiting", p->Teleported.size()}});
        r["portals"] = std::move(out);
    });
}

}  // namespace ty::content
