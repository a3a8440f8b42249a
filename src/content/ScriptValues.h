#pragma once
// Pieces the script actions and report fields share: a vector as report JSON,
// and the "ID X Y Z [YAW]" arguments of the actions that place an object.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math/Vector.h"

namespace ty::content {

// {"x":…,"y":…,"z":…}
nlohmann::ordered_json JsonVec(Vector3 v);

struct Placement {
    int id = 0;
    Vector3 position;
    float yaw = 0.0f;  // degrees
};

// nullopt with the reason, prefixed with `action`, in `error`.
std::optional<Placement> ParsePlacement(const std::vector<std::string>& args, const char* action,
                                        std::string& error);

}  // namespace ty::content
