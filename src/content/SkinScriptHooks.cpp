#include "content/SkinScriptHooks.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/Humanoid.h"
#include "game/flow/StoredSettings.h"
#include "platform/core/Core.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {
namespace {

constexpr double kMaxDistance = 1e6;
constexpr float kLineupSpacing = 0.62f;  // metres between figures

}  // namespace

void RegisterSkinScriptHooks(ScriptHooks& hooks) {
    using Args = std::vector<std::string>;
    // Every skin side by side, centred on the point, all facing along YAW degrees.
    hooks.Register(
        "SkinLineup",
        {"SkinLineup X Y Z [YAW]", 3, 4, [](Engine& e, const Args& a, std::string& err) {
             float v[4] = {0, 0, 0, 0};
             if (!ParseNumbers({a.data(), a.size()}, {-kMaxDistance, kMaxDistance}, {v, a.size()},
                               err)) {
                 err = "SkinLineup " + err;
                 return false;
             }
             const auto& skins = Skins();
             const Quaternion facing = Quaternion::Euler(0, v[3], 0);
             const Vector3 along = facing * Vector3{1, 0, 0};
             const float half = 0.5f * kLineupSpacing * float(skins.size() - 1);
             GameObject* row = e.CreateGameObject("SkinLineup");
             for (size_t i = 0; i < skins.size(); ++i) {
                 GameObject* fig = SkinFigure(e, skins[i], &row->transform());
                 fig->transform().setPosition(Vector3(v[0], v[1], v[2]) +
                                              along * (kLineupSpacing * float(i) - half));
                 fig->transform().setRotation(facing);
             }
             return true;
         }});
    hooks.Register("skin", [](Engine& e, nlohmann::ordered_json& r) {
        const auto& skins = Skins();
        const int current = StoredSkin(e.settings(), static_cast<int>(skins.size()));
        r["skin"] = skins[static_cast<size_t>(current)].name;
        r["skins"] = static_cast<int>(skins.size());
    });
}

}  // namespace ty::content
