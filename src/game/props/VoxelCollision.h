#pragma once
// The scene's link between voxel damage and the game: holds the cutting
// radius of props and plays the coloured debris effect that Remove-mode voxel
// objects ask for. One per scene that has props or body parts.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {

// The debris effect's colour keys, fixed at eight entries each: the first n = min(colours, 8)
// get a colour at time k / n, the rest stay zero (transparent black at time 0).
struct DebrisGradientKeys {
    static constexpr int kKeys = 8;
    struct ColorKey {
        Color color{0, 0, 0, 0};
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 0.0f;
        float time = 0.0f;
    };
    std::array<ColorKey, kKeys> colorKeys{};
    std::array<AlphaKey, kKeys> alphaKeys{};
    int used = 0;
};

class VoxelCollision : public Behaviour<VoxelCollision, VoxelParticleSink> {
public:
    static inline SceneSingleton<VoxelCollision> instance;

    // Voxel units.
    float propRadius = 3.0f;
    // Where the next debris effect appears (world space).
    Vector3 posParticle;
    Ref<GameObject> _ParticleEffect;
    // Particles each colour of the stepped gradient gets in one burst.
    int particlesPerColor = 6;
    float effectLifetime = 2.0f;
    // Damage props and their pieces have taken in this scene (body parts not
    // included); counted by PropVoxel for reports.
    int propDestructions = 0;
    int64_t propCellsRemoved = 0;

    static DebrisGradientKeys BuildGradientKeys(const std::vector<Color>& colors);

    // An empty `colors` plays nothing.
    void SpawnParticle(const std::vector<Color>& colors, Transform* parent) override;

    void Awake() override;
    void VisitRefs(RefRemapper& r) override { r(_ParticleEffect); }
};

}  // namespace ty
