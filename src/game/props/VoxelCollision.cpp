#include "game/props/VoxelCollision.h"

#include <algorithm>

#include "platform/core/FailSoft.h"
#include "platform/render/ParticleSystem.h"
#include "voxel/modifications/VoxelWorldStats.h"

namespace ty {

void VoxelCollision::Awake() {
    instance.Claim(*this);
    VoxelWorldStats::Ensure(engine());
}

DebrisGradientKeys VoxelCollision::BuildGradientKeys(const std::vector<Color>& colors) {
    DebrisGradientKeys g;
    const int n = std::min(static_cast<int>(colors.size()), DebrisGradientKeys::kKeys);
    g.used = n;
    if (n < 1) return g;
    // Accumulated in steps, as the stepped gradient is authored.
    const float step = 1.0f / static_cast<float>(n);
    float t = 0.0f;
    for (int k = 0; k < n; ++k) {
        g.colorKeys[size_t(k)] = {colors[size_t(k)], t};
        g.alphaKeys[size_t(k)] = {1.0f, t};
        t += step;
    }
    return g;
}

void VoxelCollision::SpawnParticle(const std::vector<Color>& colors, Transform* parent) {
    Log::Info("Particle");
    const DebrisGradientKeys keys = BuildGradientKeys(colors);
    GameObject* tmpl = _ParticleEffect.get();
    if (keys.used == 0) return;
    TY_FAIL_NULL(this, tmpl, "no template for the debris particles");
    GameObject* fx = engine().Instantiate(*tmpl, posParticle, Quaternion::identity());
    if (parent) fx->transform().SetParent(parent, true);
    if (auto* ps = fx->GetComponent<ParticleSystem>()) {
        // Our particle system takes one start colour at a time: a burst per step of the
        // gradient gives each colour the same share, as a random pick along it would.
        for (int k = 0; k < keys.used; ++k) {
            const auto& key = keys.colorKeys[size_t(k)];
            ps->startColor =
                Color(key.color.r, key.color.g, key.color.b, keys.alphaKeys[size_t(k)].alpha);
            ps->Emit(particlesPerColor);
        }
    }
    engine().Destroy(fx, effectLifetime);
}

}  // namespace ty
