#pragma once
// Draws a shared mesh with the object's transform. Meshes upload to the GPU on
// first use and again whenever their version changes. Triangles are front-facing
// when their corners run clockwise as seen from outside (the engine's frame is
// left-handed); back faces are culled. A mesh wound the other way is recognised
// from its normals at upload and drawn the right way out.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"

namespace ty {

class MeshFilter : public Behaviour<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
    std::shared_ptr<Mesh> mesh;
};

struct Material {
    Color color = Color::white();  // multiplies the vertex colours; alpha < 1 draws blended
    bool unlit = false;
    float emission = 0.0f;  // 0..1 of the colour added regardless of light
};

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Color color) { material.color = color; }
    Material material;
    // Every caster is drawn into the shadow map each frame; ground (planes, and slabs under
    // 2 m thick and over 20 m wide) never casts. Turn off for other large receivers.
    bool castShadows = true;
    bool receiveShadows = true;

    // World-space box of the mesh's vertices; empty at the object's position without a mesh.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    render_detail::Listing<MeshRenderer> listing_;
};

}  // namespace ty
