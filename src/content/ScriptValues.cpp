#include "content/ScriptValues.h"

#include <nlohmann/json.hpp>

#include "platform/core/NumberArgument.h"

namespace ty::content {

nlohmann::ordered_json JsonVec(Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

std::optional<Placement> ParsePlacement(const std::vector<std::string>& a, const char* action,
                                        std::string& err) {
    constexpr double kMaxDistance = 1e6;
    auto id = ParseNumber(a[0], {1, 1e6, true}, err);
    float xyz[3], yaw = 0.0f;
    if (!id || !ParseNumbers({a.data() + 1, 3}, {-kMaxDistance, kMaxDistance}, xyz, err) ||
        (a.size() == 5 && !ParseNumbers({a.data() + 4, 1}, {-360, 360}, {&yaw, 1}, err))) {
        err = std::string(action) + " " + err;
        return std::nullopt;
    }
    return Placement{static_cast<int>(*id), {xyz[0], xyz[1], xyz[2]}, yaw};
}

}  // namespace ty::content
