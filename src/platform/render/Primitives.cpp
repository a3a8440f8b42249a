#include "platform/render/Primitives.h"

#include <cmath>

#include "platform/core/math/Mathf.h"

namespace ty::Primitives {
namespace {

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    Color color;
    explicit Builder(Color c) : color(c) {}

    // Grows the three streams together, so one index addresses position, normal and colour alike.
    // Returns the new vertex's index for use in Triangle() and Quad().
    uint32_t Vertex(Vector3 p, Vector3 n) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->colors.push_back(color);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // Orders the corners so the triangle faces along its vertex normals (clockwise seen from
    // the front, in the engine's left-handed frame).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        // For a (0,0,0), b (1,0,0), c (0,0,1) the cross product is (0,-1,0). With normals pointing
        // up the dot product below is -3, so b and c are swapped and the triangle faces up.
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // The test is on the squared length, so it drops triangles whose doubled area is below
        // 1e-8.
        if (face.sqrMagnitude() < 1e-16f) return;  // degenerate (sphere poles)
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // Corners must run around the outline; the split is along the diagonal a-c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Done() {
        // With 65535 vertices the highest index is 65534, which still fits 16 bits.
        mesh->indexFormat =
            mesh->vertices.size() <= 65535 ? IndexFormat::UInt16 : IndexFormat::UInt32;
        // Reads vertex 0 to start the box, so at least one vertex must have been added.
        Vector3 mn = mesh->vertices[0], mx = mn;
        for (const Vector3& p : mesh->vertices) {
            mn = Vector3::Min(mn, p);
            mx = Vector3::Max(mx, p);
        }
        mesh->bounds.SetMinMax(mn, mx);
        mesh->subMeshes = {{0, static_cast<int>(mesh->indices.size())}};
        // The fields above were written directly, so the version moves once they are final.
        mesh->MarkChanged();
        return mesh;
    }
};

// Rings of a sphere of radius r; the upper half is lifted by `lift` and the lower
// half lowered by it (a capsule when lift > 0).
std::shared_ptr<Mesh> RoundBody(Color color, int segments, float r, float lift) {
    Builder b(color);
    segments = std::max(segments, 6);
    int rings = segments / 2;
    // 24 segments give 12 rings; 10 give 5, raised to 6. With an even count, ring rings / 2 lies
    // exactly at 90 degrees.
    if (rings % 2) ++rings;  // an equator ring splits the halves
    std::vector<std::vector<uint32_t>> grid;
    for (int i = 0; i <= rings; ++i) {
        float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        float y = std::cos(theta), s = std::sin(theta);
        // Duplicate the equator so each half has its own ring.
        int copies = (lift > 0.0f && i == rings / 2) ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            // In a capsule the first equator copy moves up and the second down, and the quads
            // between them form the straight wall. With r and lift 0.5 the wall spans y -0.5 to
            // 0.5 and the poles sit at 1 and -1.
            float off = (i < rings / 2 || (i == rings / 2 && c == 0)) ? lift : -lift;
            std::vector<uint32_t> row;
            // The inclusive bound repeats the first column at the seam, so the quads can use j + 1
            // without wrapping.
            for (int j = 0; j <= segments; ++j) {
                float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                Vector3 n(s * std::cos(phi), y, s * std::sin(phi));
                row.push_back(b.Vertex(n * r + Vector3(0, off, 0), n));
            }
            grid.push_back(row);
        }
    }
    // A pole row collapses to one point, so each quad touching it loses one triangle to the
    // degenerate test.
    for (size_t i = 0; i + 1 < grid.size(); ++i)
        for (int j = 0; j < segments; ++j)
            b.Quad(grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]);
    return b.Done();
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size, Color color) {
    Builder b(color);
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Faces share no vertices, because a box corner needs three different normals. For size
    // (2,4,6) the +X face has centre (1,0,0), du (0,2,0) and dv (0,0,3).
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            Vector3 c = Vector3::Scale(n, h);
            Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
            uint32_t i0 = b.Vertex(c - du - dv, n), i1 = b.Vertex(c + du - dv, n);
            uint32_t i2 = b.Vertex(c + du + dv, n), i3 = b.Vertex(c - du + dv, n);
            b.Quad(i0, i1, i2, i3);
        }
    }
    return b.Done();
}

std::shared_ptr<Mesh> Cube(Color color) { return Box(Vector3::one(), color); }

std::shared_ptr<Mesh> Sphere(Color color, int segments) {
    return RoundBody(color, segments, 0.5f, 0.0f);
}

std::shared_ptr<Mesh> Capsule(Color color, int segments) {
    return RoundBody(color, segments, 0.5f, 0.5f);
}

std::shared_ptr<Mesh> Cylinder(Color color, int segments) {
    Builder b(color);
    segments = std::max(segments, 6);
    // Each rim position exists twice: with a radial normal for the wall and with an up or down
    // normal for the cap.
    std::vector<uint32_t> top, bottom, capTop, capBottom;
    uint32_t ct = b.Vertex({0, 1, 0}, Vector3::up());
    uint32_t cb = b.Vertex({0, -1, 0}, Vector3::down());
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        Vector3 p = n * 0.5f;
        top.push_back(b.Vertex(p + Vector3(0, 1, 0), n));
        bottom.push_back(b.Vertex(p - Vector3(0, 1, 0), n));
        capTop.push_back(b.Vertex(p + Vector3(0, 1, 0), Vector3::up()));
        capBottom.push_back(b.Vertex(p - Vector3(0, 1, 0), Vector3::down()));
    }
    for (int j = 0; j < segments; ++j) {
        b.Quad(top[j], top[j + 1], bottom[j + 1], bottom[j]);
        b.Triangle(ct, capTop[j], capTop[j + 1]);
        b.Triangle(cb, capBottom[j], capBottom[j + 1]);
    }
    return b.Done();
}

std::shared_ptr<Mesh> Plane(Color color, int subdivisions) {
    Builder b(color);
    int n = std::max(1, subdivisions);
    std::vector<uint32_t> idx;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            idx.push_back(
                b.Vertex({-5.0f + 10.0f * x / n, 0.0f, -5.0f + 10.0f * z / n}, Vector3::up()));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 vertices. With n = 10, cell x 2, z 1 starts at 13 and its far
            // corners are 24 and 25.
            uint32_t i = static_cast<uint32_t>(z * (n + 1) + x);
            b.Quad(idx[i], idx[i + 1], idx[i + n + 2], idx[i + n + 1]);
        }
    return b.Done();
}

std::shared_ptr<Mesh> Torus(Color color, float thickness, int segments) {
    Builder b(color);
    segments = std::max(segments, 6);
    const int around = std::max(segments / 4, 6);
    const float r = std::max(thickness, 1e-3f) * 0.5f;
    std::vector<std::vector<uint32_t>> grid;
    for (int i = 0; i <= segments; ++i) {
        const float u = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 out(std::cos(u), 0, std::sin(u));
        std::vector<uint32_t> row;
        for (int j = 0; j <= around; ++j) {
            const float v = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(around);
            const Vector3 n = out * std::cos(v) + Vector3::up() * std::sin(v);
            row.push_back(b.Vertex(out * 0.5f + n * r, n));
        }
        grid.push_back(std::move(row));
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < around; ++j)
            b.Quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]);
    return b.Done();
}

}  // namespace ty::Primitives
