#include "vehicles/Skidmarks.h"

#include <algorithm>

namespace ty {

namespace {
constexpr float kBreakDistanceSquare = Skidmarks::MinDistanceSquare * 10.0f;
constexpr float kBoundsSize = 10000.0f;  // never culled
}  // namespace

Skidmarks::Skidmarks(const Skidmarks& o)
    : Behaviour(o),
      skidmarksMaterial(o.skidmarksMaterial),
      SkidmarkWidth(o.SkidmarkWidth),
      black(o.black) {}

void Skidmarks::Awake() {
    Transform& t = transform();
    if (t.position() != Vector3::zero()) {
        t.setPosition(Vector3::zero());
        t.setRotation(Quaternion::identity());
    }
}

void Skidmarks::Start() { Build(); }

void Skidmarks::Build() {
    if (built()) return;
    skidmarks.assign(MaxSkidMarks, SkidMarkSection{});
    vertices.assign(kVertices, Vector3{});
    normals.assign(kVertices, Vector3{});
    tangents.assign(kVertices, Vector4{});
    colors.assign(kVertices, Color32{0, 0, 0, 0});
    uvs.assign(kVertices, Vector2{});
    triangles.assign(kIndices, 0);

    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<MeshFilter>();
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    mf = filter;
    mr = renderer;
    marksMesh = std::make_shared<Mesh>();
    marksMesh->vertices.reserve(kVertices);
    marksMesh->normals.reserve(kVertices);
    marksMesh->colors.reserve(kVertices);
    marksMesh->indices.reserve(kIndices);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    renderer->material = skidmarksMaterial;
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float opacity, int lastIndex) {
    if (opacity > 1.0f) opacity = 1.0f;
    if (opacity < 0.0f) return -1;
    Color32 colour = black;
    colour.a = static_cast<uint8_t>(opacity * 255.0f * MaxOpacity);
    return AddSkidMark(pos, normal, colour, lastIndex);
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, Color32 colour, int lastIndex) {
    if (colour.a == 0) return -1;
    Build();
    const Vector3 p = pos + normal * contact_Offset;
    Vector3 d;
    SkidMarkSection* last = nullptr;
    if (lastIndex != -1) {
        last = &skidmarks[static_cast<size_t>(lastIndex)];
        d = p - last->Pos;
        const float sqr = d.sqrMagnitude();
        if (sqr < MinDistanceSquare) return lastIndex;
        if (sqr > kBreakDistanceSquare) {
            lastIndex = -1;
            last = nullptr;
        }
    }

    SkidMarkSection& cur = skidmarks[static_cast<size_t>(markIndex)];
    cur.Pos = p;
    cur.Normal = normal;
    cur.Colour = colour;
    cur.LastIndex = lastIndex;
    if (last) {
        const Vector3 x = Vector3::Cross(d, normal).normalized();
        const Vector3 half = x * (SkidmarkWidth * 0.5f);
        cur.Posl = p + half;
        cur.Posr = p - half;
        cur.Tangent = {x.x, x.y, x.z, 1.0f};
        // A streak's first section has no direction of its own: it borrows the second's edges.
        if (last->LastIndex == -1) {
            last->Tangent = cur.Tangent;
            last->Posl = cur.Posl;
            last->Posr = cur.Posr;
        }
    }
    UpdateSkidmarksMesh();
    const int written = markIndex;
    markIndex = (markIndex + 1) % MaxSkidMarks;
    return written;
}

void Skidmarks::UpdateSkidmarksMesh() {
    const SkidMarkSection& cur = skidmarks[static_cast<size_t>(markIndex)];
    if (cur.LastIndex == -1) return;
    const SkidMarkSection& last = skidmarks[static_cast<size_t>(cur.LastIndex)];
    const int v = markIndex * 4;
    const auto at = [v](int k) { return static_cast<size_t>(v + k); };
    vertices[at(0)] = last.Posl;
    vertices[at(1)] = last.Posr;
    vertices[at(2)] = cur.Posl;
    vertices[at(3)] = cur.Posr;
    normals[at(0)] = normals[at(1)] = last.Normal;
    normals[at(2)] = normals[at(3)] = cur.Normal;
    tangents[at(0)] = tangents[at(1)] = last.Tangent;
    tangents[at(2)] = tangents[at(3)] = cur.Tangent;
    colors[at(0)] = colors[at(1)] = last.Colour;
    colors[at(2)] = colors[at(3)] = cur.Colour;
    uvs[at(0)] = {0, 0};
    uvs[at(1)] = {1, 0};
    uvs[at(2)] = {0, 1};
    uvs[at(3)] = {1, 1};
    int* tri = &triangles[static_cast<size_t>(markIndex * 6)];
    tri[0] = v;
    tri[1] = v + 2;
    tri[2] = v + 1;
    tri[3] = v + 2;
    tri[4] = v + 3;
    tri[5] = v + 1;
    MarkDirty(markIndex);
    meshUpdated = true;
}

void Skidmarks::MarkDirty(int section) {
    if (dirtyCount_ == 0) {
        dirtyFirst_ = section;
        dirtyCount_ = 1;
        return;
    }
    // Sections are written in ring order, so the run only ever grows forward.
    const int reach = (section - dirtyFirst_ + MaxSkidMarks) % MaxSkidMarks + 1;
    dirtyCount_ = std::min(MaxSkidMarks, std::max(dirtyCount_, reach));
}

void Skidmarks::LateUpdate() {
    if (!meshUpdated || !marksMesh) return;
    meshUpdated = false;
    Upload();
}

void Skidmarks::Upload() {
    Mesh& m = *marksMesh;
    // The first upload sizes the mesh (its storage was reserved); after that only
    // the sections written since change, a few a frame against the whole ring.
    if (m.vertices.size() != vertices.size() || m.indices.size() != triangles.size()) {
        m.vertices.resize(vertices.size());
        m.normals.resize(normals.size());
        m.colors.resize(colors.size());
        m.indices.resize(triangles.size());
        CopySections(0, MaxSkidMarks);
    } else {
        const int head = std::min(dirtyCount_, MaxSkidMarks - dirtyFirst_);
        CopySections(dirtyFirst_, head);
        CopySections(0, dirtyCount_ - head);  // the part past the ring's end
    }
    dirtyCount_ = 0;
    m.indexFormat = IndexFormat::UInt16;
    if (!haveSetBounds) {
        m.bounds = Bounds(Vector3::zero(), Vector3::one() * kBoundsSize);
        haveSetBounds = true;
    }
    m.MarkChanged();
    if (mf) mf->mesh = marksMesh;
    ++uploads_;
}

void Skidmarks::CopySections(int first, int count) {
    if (count <= 0) return;
    Mesh& m = *marksMesh;
    const auto v0 = static_cast<std::ptrdiff_t>(first) * 4, v1 = v0 + count * 4;
    const auto i0 = static_cast<std::ptrdiff_t>(first) * 6, i1 = i0 + count * 6;
    std::copy(vertices.begin() + v0, vertices.begin() + v1, m.vertices.begin() + v0);
    std::copy(normals.begin() + v0, normals.begin() + v1, m.normals.begin() + v0);
    std::transform(colors.begin() + v0, colors.begin() + v1, m.colors.begin() + v0,
                   [](Color32 c) { return c.ToColor(); });
    std::copy(triangles.begin() + i0, triangles.begin() + i1, m.indices.begin() + i0);
}

void Skidmarks::VisitRefs(RefRemapper& r) {
    r(mr);
    r(mf);
}

}  // namespace ty
