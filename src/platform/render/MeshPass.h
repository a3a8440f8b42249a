#pragma once
// The lit meshes: opaque ones front to back, then (after the sky) blended ones back to
// front, with the sun, hemispheric ambient, the shadow map and fog. The lit shader comes
// in variants (no shadows, hard, soft, unlit), picked per material.
#include <vector>

#include "platform/core/math/Color.h"

namespace ty {
struct RenderSettings;
struct RenderStats;
}  // namespace ty

namespace ty::render_detail {

struct CameraView;
struct DrawItem;
struct SceneLighting;
struct ShadowMap;
class ShadowPass;

class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Sets the camera, light, shadow and fog of every variant and the mesh state for the
    // draws that follow. `shadowMode`: 0 none, 1 hard, 2 soft.
    void Begin(const CameraView& view, const RenderSettings& settings,
               const SceneLighting& lighting, const ShadowPass& shadows, const ShadowMap& map,
               int shadowMode);
    // The items whose material is opaque, nearest first so depth rejects hidden pixels early.
    void DrawOpaque(const std::vector<DrawItem>& items, RenderStats& stats);
    // The items whose material is translucent, farthest first, blended without depth writes.
    void DrawBlended(const std::vector<DrawItem>& items, RenderStats& stats);

private:
    struct LitProgram {
        unsigned id = 0;
        int model, viewProj, normalMat, lightViewProj, normalOffset, camPos, camFwd, tint, lightDir,
            lightColor, ambSky, ambGround, shadowMap, shadowStrength, shadowTexel, fogColor, fog,
            emission;
    };
    // What the previous draw left set, so a draw changes only what differs.
    struct DrawState {
        const LitProgram* program = nullptr;
        Color tint{-1, -1, -1, -1};
        float emission = -1.0f;
        unsigned front = 0;
    };
    void DrawSorted(std::vector<const DrawItem*>& items, RenderStats& stats);
    void Draw(const DrawItem& item, DrawState& last, RenderStats& stats);

    // Indexed by kind: 0 no shadows, 1 hard, 2 soft, 3 unlit.
    LitProgram lit_[4];
    int shadowMode_ = 0;
};

}  // namespace ty::render_detail
