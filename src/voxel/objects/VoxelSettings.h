#pragma once
// Shared, read-only settings assets of destructible voxel objects. Radii and
// counts are in voxel units.
#include <cstdint>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ty {

// Chunks of debris grown from random removed cells.
struct SphereFragmenterData {
    int minSphereRadius = 5;
    // Exclusive.
    int maxSphereRadius = 10;
    float fragmentCover = 0.5f;
};

// Single-voxel debris.
struct VoxelFragmenterData {
    float cover = 0.5f;
};

// The settings a destruction request may hand its fragmenter; monostate = none.
using FragmenterSettings = std::variant<std::monostate, SphereFragmenterData, VoxelFragmenterData>;

struct DynSettings {
    enum class DestructionMode : int32_t {
        Remove = 0,
        SingleFragment = 1,
        SphereBasedFragments = 2,
        VoxelFragment = 3
    };

    DestructionMode destructionMode = DestructionMode::SphereBasedFragments;
    // Templates (from the template library) of a fragment and of a one-voxel piece.
    Ref<GameObject> fragmentTemplate;
    Ref<GameObject> voxelTemplate;
    SphereFragmenterData defaultSphereSettings;
    VoxelFragmenterData defaultVoxelSettings;
    int maxFragmentsPerFrame = 20;
};

struct IsoSettings {
    enum class IsolationMode : int32_t { None = 0, Remove = 1, Fragment = 2 };
    // The grid face that anchors the object; parts not connected to it break away.
    enum class IsolationOrigin : int32_t {
        XPos = 0,
        XNeg = 1,
        YPos = 2,
        YNeg = 3,
        ZPos = 4,
        ZNeg = 5,
        None = 6
    };

    IsolationMode isolationMode = IsolationMode::Fragment;
    bool runIsolationOnStart = true;
    Ref<GameObject> isolationFragmentTemplate;
    // Fragments with no more solid cells than this are dropped (0 keeps all).
    int minVoxelCount = 0;
};

}  // namespace ty
