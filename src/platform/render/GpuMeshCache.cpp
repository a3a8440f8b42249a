#include "platform/render/GpuMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBounds.h"
#include "platform/render/Renderer.h"

namespace ty::render_detail {

// The render headers hold GL names and enums as plain integers, to stay free of GL headers.
static_assert(std::is_same_v<GLuint, unsigned> && std::is_same_v<GLenum, unsigned> &&
              std::is_same_v<GLint, int> && std::is_same_v<GLsizei, int>);

namespace {
struct MeshVertex {
    float pos[3];
    float normal[3];
    uint8_t color[4];
};

// Meshes from elsewhere may follow either winding; their normals tell which side is out.
bool WoundCounterClockwise(const Mesh& m) {
    double facing = 0.0;
    if (m.normals.size() == m.vertices.size())
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector3& a = m.vertices[m.indices[i]];
            Vector3 f =
                Vector3::Cross(m.vertices[m.indices[i + 1]] - a, m.vertices[m.indices[i + 2]] - a);
            facing += Vector3::Dot(f, m.normals[m.indices[i]]);
        }
    return facing < 0.0;
}

bool Drawable(const Mesh& m) {
    size_t n = m.vertices.size();
    bool ok = n > 0 && !m.indices.empty() && m.indices.size() % 3 == 0;
    for (uint32_t i : m.indices)
        if (i >= n) ok = false;
    if (m.indexFormat == IndexFormat::UInt16 && n > 65536) ok = false;
    return ok;
}
}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [k, m] : meshes_) Release(m);
}

void GpuMeshCache::Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
}

GpuMesh* GpuMeshCache::Acquire(const std::shared_ptr<Mesh>& mesh, RenderStats& stats) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.version == mesh->version && !g.owner.expired()) return g.valid ? &g : nullptr;
    g.owner = mesh;
    g.version = mesh->version;
    const Mesh& m = *mesh;
    g.valid = Drawable(m);
    if (!g.valid) {
        if (!m.vertices.empty())
            TY_WARN_ONCE(warnings_,
                         "renderer: a mesh with indices outside its vertices (or not in triangles) "
                         "is not drawn");
        return nullptr;
    }
    size_t n = m.vertices.size();
    std::vector<MeshVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = m.vertices[i];
        Vector3 nn = i < m.normals.size() ? m.normals[i] : Vector3::up();
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        Color32 c8 = Color32::FromColor(c);
        verts[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {c8.r, c8.g, c8.b, c8.a}};
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
                 verts.data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (m.indexFormat == IndexFormat::UInt16) {
        std::vector<uint16_t> idx(m.indices.begin(), m.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
                     GL_DYNAMIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
                     m.indices.data(), GL_DYNAMIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    glBindVertexArray(0);
    g.count = static_cast<int>(m.indices.size());
    g.counterClockwise = WoundCounterClockwise(m);
    g.localBounds = LocalBoundsOf(m);
    ++stats.meshUploads;
    return &g;
}

void GpuMeshCache::CollectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ty::render_detail
