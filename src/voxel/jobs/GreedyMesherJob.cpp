#include "voxel/jobs/GreedyMesherJob.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/core/Assert.h"

namespace ty {
namespace {

constexpr int Words(int bits) { return SolidBitRows::Words(bits); }

void ClearBitRange(uint64_t* row, int from, int count) {
    int w = from >> 6;
    int bit = from & 63;
    while (count > 0) {
        const int n = std::min(count, 64 - bit);
        const uint64_t m = (n == 64 ? ~0ull : ((1ull << n) - 1)) << bit;
        row[w] &= ~m;
        count -= n;
        ++w;
        bit = 0;
    }
}

// Writes quads over the elements the streams still hold from an earlier run and
// grows them only past that; Finish() cuts them to length. So a rebuild of about
// the last size neither allocates nor initialises its streams.
class QuadWriter {
public:
    explicit QuadWriter(MeshStreams& s)
        : s_(s),
          room_(std::min({s.vertices.size() / 4, s.normals.size() / 4, s.colors.size() / 4,
                          s.triangles.size() / 6})) {
        Aim();
    }
    size_t quads() const { return quads_; }
    // Pointers to the next quad's 6 indices and 4 of each vertex stream.
    uint32_t* NextTriangles() { return triangles_ + 6 * quads_; }
    Vector3* NextVertices() { return vertices_ + 4 * quads_; }
    Color* NextColors() { return colors_ + 4 * quads_; }
    Vector3* NextNormals() { return normals_ + 4 * quads_; }
    void MakeRoomForOne() {
        if (quads_ == room_) Grow();
    }
    void Commit() { ++quads_; }
    void Drop() { quads_ = 0; }
    void Finish() {
        s_.vertices.resize(4 * quads_);
        s_.normals.resize(4 * quads_);
        s_.colors.resize(4 * quads_);
        s_.triangles.resize(6 * quads_);
    }

private:
    void Aim() {
        vertices_ = s_.vertices.data();
        normals_ = s_.normals.data();
        colors_ = s_.colors.data();
        triangles_ = s_.triangles.data();
    }
    void Grow() {
        room_ = std::max<size_t>(2 * room_, 256);
        s_.vertices.resize(4 * room_);
        s_.normals.resize(4 * room_);
        s_.colors.resize(4 * room_);
        s_.triangles.resize(6 * room_);
        Aim();
    }

    MeshStreams& s_;
    size_t quads_ = 0;
    size_t room_;
    Vector3* vertices_;
    Vector3* normals_;
    Color* colors_;
    uint32_t* triangles_;
};

inline bool SameFace(const Voxel& a, const Voxel& b) {
    // Mask cells are never active, so colour and side decide.
    return a.color == b.color && a.normal == b.normal;
}

}  // namespace

int GreedyMesherJob::GetMaskLength(Vector3Int size) {
    const int m = std::max({size.x, size.y, size.z, 0});
    return m * m;
}

int GreedyMesherJob::FaceRowsLength(Vector3Int size) {
    const int m = std::max({size.x, size.y, size.z, 0});
    return m * Words(m);
}

void GreedyMesherJob::AllocateScratch(Vector3Int size) {
    mask = NativeArray<Voxel>(GetMaskLength(size), NativeInit::Uninitialized);
    faceRows = NativeArray<uint64_t>(FaceRowsLength(size), NativeInit::Clear);
    overBudget = NativeArray<uint8_t>(1);
}

void GreedyMesherJob::DisposeScratch() {
    mask.Dispose();
    faceRows.Dispose();
    overBudget.Dispose();
}

void GreedyMesherJob::Execute() {
    TY_ASSERT(output, "GreedyMesherJob needs output streams");
    QuadWriter out(*output);
    vertIndex = 0;
    if (overBudget.IsCreated()) overBudget[0] = 0;
    Vector3 lo(kFarCoordinate, kFarCoordinate, kFarCoordinate);
    Vector3 hi(-kFarCoordinate, -kFarCoordinate, -kFarCoordinate);
    auto finish = [&] {
        out.Finish();
        output->min = lo;
        output->max = hi;
    };

    const int size[3] = {inputSize.x, inputSize.y, inputSize.z};
    if (size[0] <= 0 || size[1] <= 0 || size[2] <= 0) return finish();  // no cell, no face
    TY_ASSERT(inputVoxels.Length() == size[0] * size[1] * size[2] && inputRows.IsCreated() &&
                  inputRows.Size() == inputSize,
              "GreedyMesherJob: inputVoxels and inputRows must both be of inputSize");
    TY_ASSERT(
        mask.Length() >= GetMaskLength(inputSize) && faceRows.Length() >= FaceRowsLength(inputSize),
        "GreedyMesherJob: call AllocateScratch for this grid size before Execute");

    const Voxel* cells = inputVoxels.Data();
    const int stride[3] = {1, size[0], size[0] * size[1]};
    Voxel* m = mask.Data();
    std::memset(static_cast<void*>(m), 0, sizeof(Voxel) * static_cast<size_t>(mask.Length()));
    uint64_t* faces = faceRows.Data();
    const Color* palette = inputPalette.Data();
    const int paletteLength = inputPalette.Length();
    const float scale = inputTargetSize;

    for (int d = startD; d < endD; ++d) {
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        const int su = size[u], sv = size[v], W = inputRows.WordsPerRow(d);
        const int planeRows = sv * W;
        const uint64_t* rows = inputRows.Rows(d);
        const Vector3 q(d == 0, d == 1, d == 2);
        // Side 1 looks towards -d, side 2 towards +d: axisMask * (-s).
        const Vector3 normalOf[3] = {Vector3(), q * -1.0f, q * 1.0f};

        for (int s = -1; s < size[d]; ++s) {
            const uint64_t* A = s >= 0 ? rows + s * planeRows : nullptr;
            const uint64_t* B = s < size[d] - 1 ? rows + (s + 1) * planeRows : nullptr;
            bool any = false;
            for (int j = 0; j < sv; ++j) {
                for (int w = 0; w < W; ++w) {
                    const uint64_t a = A ? A[j * W + w] : 0;
                    const uint64_t b = B ? B[j * W + w] : 0;
                    const uint64_t onA = a & ~b;  // solid below the plane: looks towards +d
                    const uint64_t onB = b & ~a;  // solid above: looks towards -d
                    faces[j * W + w] = onA | onB;
                    if (!(onA | onB)) continue;
                    any = true;
                    for (uint64_t bits = onA; bits; bits &= bits - 1) {
                        const int i = w * 64 + std::countr_zero(bits);
                        const Voxel& c = cells[s * stride[d] + j * stride[v] + i * stride[u]];
                        m[i + j * su] = Voxel(c.color, 0, 2);
                    }
                    for (uint64_t bits = onB; bits; bits &= bits - 1) {
                        const int i = w * 64 + std::countr_zero(bits);
                        const Voxel& c = cells[(s + 1) * stride[d] + j * stride[v] + i * stride[u]];
                        m[i + j * su] = Voxel(c.color, 0, 1);
                    }
                }
            }
            if (!any) continue;

            // The quads of this mask lie in the plane x[d] = s + 1 - 0.5.
            const float plane = float(s + 1) - 0.5f;
            for (int j = 0; j < sv; ++j) {
                uint64_t* rowBits = faces + j * W;
                for (int w = 0; w < W; ++w) {
                    while (rowBits[w]) {
                        const int i = w * 64 + std::countr_zero(rowBits[w]);
                        const int n = i + j * su;
                        const Voxel c = m[n];
                        int width = 1;
                        while (i + width < su && SameFace(m[n + width], c)) ++width;
                        int height = 1;
                        for (; j + height < sv; ++height) {
                            const Voxel* row = m + n + height * su;
                            int k = 0;
                            while (k < width && SameFace(row[k], c)) ++k;
                            if (k < width) break;
                        }
                        for (int l = 0; l < height; ++l) {
                            std::memset(static_cast<void*>(m + n + l * su), 0,
                                        sizeof(Voxel) * static_cast<size_t>(width));
                            ClearBitRange(faces + (j + l) * W, i, width);
                        }

                        const int base = vertIndex;
                        if (base > maxVertices - 4) {
                            // Nothing half-built is left for the mesh writer.
                            out.Drop();
                            vertIndex = 0;
                            if (overBudget.IsCreated()) overBudget[0] = 1;
                            lo = Vector3(kFarCoordinate, kFarCoordinate, kFarCoordinate);
                            hi = Vector3(-kFarCoordinate, -kFarCoordinate, -kFarCoordinate);
                            return finish();
                        }

                        // Corners: x - 0.5, then + du (u), + du + dv, + dv (v). Every
                        // corner's component is bl's or tr's, so those two give the extremes.
                        float bl[3], tl[3], tr[3], br[3];
                        bl[d] = tl[d] = tr[d] = br[d] = plane;
                        bl[u] = br[u] = float(i) - 0.5f;
                        tl[u] = tr[u] = bl[u] + float(width);
                        bl[v] = tl[v] = float(j) - 0.5f;
                        tr[v] = br[v] = bl[v] + float(height);

                        out.MakeRoomForOne();
                        const int side = c.normal == 1 ? 1 : -1;
                        uint32_t* t = out.NextTriangles();
                        t[0] = uint32_t(base);
                        t[1] = uint32_t(base - side + 2);
                        t[2] = uint32_t(base + side + 2);
                        t[3] = uint32_t(base + 3);
                        t[4] = uint32_t(base + side + 1);
                        t[5] = uint32_t(base - side + 1);
                        Vector3* p = out.NextVertices();
                        p[0] = Vector3(bl[0] * scale, bl[1] * scale, bl[2] * scale);
                        p[1] = Vector3(br[0] * scale, br[1] * scale, br[2] * scale);
                        p[2] = Vector3(tl[0] * scale, tl[1] * scale, tl[2] * scale);
                        p[3] = Vector3(tr[0] * scale, tr[1] * scale, tr[2] * scale);
                        for (int k = 0; k < 3; ++k) {
                            const float e0 = p[0][k], e1 = p[3][k];
                            const float small = e1 < e0 ? e1 : e0, large = e1 > e0 ? e1 : e0;
                            lo[k] = small < lo[k] ? small : lo[k];
                            hi[k] = large > hi[k] ? large : hi[k];
                        }
                        vertIndex = base + 4;
                        const Color colour =
                            c.color < paletteLength ? palette[c.color] : Color(1, 0, 1, 1);
                        const Vector3 normal = normalOf[c.normal];
                        Color* col = out.NextColors();
                        Vector3* nor = out.NextNormals();
                        for (int k = 0; k < 4; ++k) {
                            col[k] = colour;
                            nor[k] = normal;
                        }
                        out.Commit();
                    }
                }
            }
        }
    }
    finish();
}

}  // namespace ty
