#pragma once
// Tyre marks on the ground: one dynamic mesh per car holding a ring of 2048
// sections, each drawn as a quad back to the previous section of its streak.
// All storage is allocated once; a new mark overwrites the oldest in place and
// the mesh is uploaded at most once a frame, only the sections written since
// the last upload once it holds the whole ring. Main thread only.
#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace ty {

struct SkidMarkSection {
    Vector3 Pos;
    Vector3 Normal;
    Vector4 Tangent;
    Vector3 Posl;  // left edge
    Vector3 Posr;  // right edge
    Color32 Colour;
    int LastIndex = -1;  // previous section of the streak; -1 starts one
};

class Skidmarks : public Behaviour<Skidmarks> {
public:
    static constexpr int MaxSkidMarks = 2048;
    static constexpr float contact_Offset = 0.02f;  // lift off the ground against z-fighting
    static constexpr float MinDistance = 0.25f;
    static constexpr float MinDistanceSquare = MinDistance * MinDistance;
    static constexpr float MaxOpacity = 1.0f;
    static constexpr int kVertices = MaxSkidMarks * 4;
    static constexpr int kIndices = MaxSkidMarks * 6;

    Material skidmarksMaterial{Color(0.08f, 0.08f, 0.08f, 0.85f)};
    float SkidmarkWidth = 0.5f;
    int markIndex = 0;
    std::vector<SkidMarkSection> skidmarks;
    std::shared_ptr<Mesh> marksMesh;
    Ref<MeshRenderer> mr;
    Ref<MeshFilter> mf;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    bool meshUpdated = false;
    bool haveSetBounds = false;
    Color32 black{0, 0, 0, 255};

    Skidmarks() = default;
    // A copy builds its own storage and mesh.
    Skidmarks(const Skidmarks& o);

    // Returns the section written, or what to pass back next time (-1 for no mark).
    int AddSkidMark(Vector3 pos, Vector3 normal, float opacity, int lastIndex);
    int AddSkidMark(Vector3 pos, Vector3 normal, Color32 colour, int lastIndex);
    void UpdateSkidmarksMesh();

    bool built() const { return !skidmarks.empty(); }
    // Times the streams went to the mesh.
    int uploadCount() const { return uploads_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void VisitRefs(RefRemapper& r) override;

private:
    void Build();
    void Upload();
    void MarkDirty(int section);
    // Copies sections [first, first + count) of the streams to the mesh.
    void CopySections(int first, int count);
    int uploads_ = 0;
    // Sections written since the last upload: a run along the ring from dirtyFirst_.
    int dirtyFirst_ = 0, dirtyCount_ = 0;
};

}  // namespace ty
