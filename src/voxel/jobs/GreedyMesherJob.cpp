#include "voxel/jobs/GreedyMesherJob.h"

#include <algorithm>
#include <bit>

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

inline bool HasBit(const uint64_t* row, int i) { return (row[i >> 6] >> (i & 63)) & 1; }

// Mask cells are never active, so colour and side decide.
inline bool SameColour(const Voxel& a, const Voxel& b) { return a.color == b.color; }

// Face building of one run. Per plane, the faces of each side are bit rows over u
// (`sideRows[2]` for faces looking towards +d, `sideRows[1]` towards -d), and the
// mask holds each face's colour and side. A quad's rectangle grows over cells whose
// bit is set in its side's rows and whose colour matches; its bits are cleared once
// it is emitted, so those rows always hold exactly the faces not yet covered, and
// mask cells are read only where a bit is set (the mask is never cleared).
class FaceBuilder {
public:
    FaceBuilder(GreedyMesherJob& job, QuadWriter& out) : job_(job), out_(out) {
        const Vector3Int s = job.inputSize;
        size_[0] = s.x, size_[1] = s.y, size_[2] = s.z;
        stride_[0] = 1, stride_[1] = s.x, stride_[2] = s.x * s.y;
        cells_ = job.inputVoxels.Data();
        mask_ = job.mask.Data();
        const int rowWords = GreedyMesherJob::FaceRowsLength(s);
        sideRows_[1] = job.faceRows.Data();
        sideRows_[2] = sideRows_[1] + rowWords;
        palette_ = job.inputPalette.Data();
        paletteLength_ = job.inputPalette.Length();
        scale_ = job.inputTargetSize;
    }

    // False once the vertex budget ran out.
    template <int d>
    bool Axis() {
        constexpr int u = (d + 1) % 3, v = (d + 2) % 3;
        const int su = size_[u], sv = size_[v], W = job_.inputRows.WordsPerRow(d);
        const int planeRows = sv * W;
        const uint64_t* rows = job_.inputRows.Rows(d);
        for (int s = -1; s < size_[d]; ++s) {
            const uint64_t* A = s >= 0 ? rows + s * planeRows : nullptr;
            const uint64_t* B = s < size_[d] - 1 ? rows + (s + 1) * planeRows : nullptr;
            // Fill: side rows and mask; note whether the plane holds one colour only.
            bool any = false, mixed = false;
            int first = -1;
            for (int j = 0; j < sv; ++j) {
                for (int w = 0; w < W; ++w) {
                    const uint64_t a = A ? A[j * W + w] : 0;
                    const uint64_t b = B ? B[j * W + w] : 0;
                    const uint64_t onA = a & ~b;  // solid below the plane: looks towards +d
                    const uint64_t onB = b & ~a;  // solid above: looks towards -d
                    sideRows_[2][j * W + w] = onA;
                    sideRows_[1][j * W + w] = onB;
                    if (!(onA | onB)) continue;
                    any = true;
                    const Voxel* row = cells_ + j * stride_[v] + w * 64 * stride_[u];
                    for (uint64_t bits = onA; bits; bits &= bits - 1) {
                        const int i = std::countr_zero(bits);
                        const uint8_t c = row[s * stride_[d] + i * stride_[u]].color;
                        mask_[w * 64 + i + j * su] = Voxel(c, 0, 2);
                        if (first < 0) first = c;
                        mixed |= c != first;
                    }
                    for (uint64_t bits = onB; bits; bits &= bits - 1) {
                        const int i = std::countr_zero(bits);
                        const uint8_t c = row[(s + 1) * stride_[d] + i * stride_[u]].color;
                        mask_[w * 64 + i + j * su] = Voxel(c, 0, 1);
                        if (first < 0) first = c;
                        mixed |= c != first;
                    }
                }
            }
            if (!any) continue;
            // The quads of this mask lie in the plane x[d] = s + 1 - 0.5.
            const float plane = float(s + 1) - 0.5f;
            const bool ok = !mixed && W == 1 ? MergeOneColour<d>(plane, uint8_t(first))
                                             : MergeByCells<d>(plane, W);
            if (!ok) return false;
        }
        return true;
    }

    Vector3 lo{kFarCoordinate, kFarCoordinate, kFarCoordinate};
    Vector3 hi{-kFarCoordinate, -kFarCoordinate, -kFarCoordinate};

private:
    // A plane of at most 64 cells along u whose faces share one colour: the two sides
    // are the only classes, and rectangles grow by bit runs.
    template <int d>
    bool MergeOneColour(float plane, uint8_t colour) {
        constexpr int v = (d + 2) % 3;
        const int sv = size_[v];
        uint64_t* A = sideRows_[2];
        uint64_t* B = sideRows_[1];
        for (int j = 0; j < sv; ++j) {
            while (A[j] | B[j]) {
                const int i = std::countr_zero(A[j] | B[j]);
                const int side = (A[j] >> i) & 1 ? 2 : 1;
                uint64_t* rows = side == 2 ? A : B;
                const int width = std::countr_one(rows[j] >> i);
                const uint64_t run = (width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1) << i;
                int height = 1;
                while (j + height < sv && (rows[j + height] & run) == run) ++height;
                for (int l = 0; l < height; ++l) rows[j + l] &= ~run;
                if (!Emit<d>(plane, i, j, width, height, side, colour)) return false;
            }
        }
        return true;
    }

    template <int d>
    bool MergeByCells(float plane, int W) {
        constexpr int u = (d + 1) % 3, v = (d + 2) % 3;
        const int su = size_[u], sv = size_[v];
        for (int j = 0; j < sv; ++j) {
            for (int w = 0; w < W; ++w) {
                const int at = j * W + w;
                while (sideRows_[1][at] | sideRows_[2][at]) {
                    const int i = w * 64 + std::countr_zero(sideRows_[1][at] | sideRows_[2][at]);
                    const int n = i + j * su;
                    const Voxel c = mask_[n];
                    uint64_t* rows = sideRows_[c.normal];
                    int width = 1;
                    while (i + width < su && HasBit(rows + j * W, i + width) &&
                           SameColour(mask_[n + width], c))
                        ++width;
                    int height = 1;
                    for (; j + height < sv; ++height) {
                        const uint64_t* below = rows + (j + height) * W;
                        const Voxel* row = mask_ + n + height * su;
                        int k = 0;
                        while (k < width && HasBit(below, i + k) && SameColour(row[k], c)) ++k;
                        if (k < width) break;
                    }
                    for (int l = 0; l < height; ++l) ClearBitRange(rows + (j + l) * W, i, width);
                    if (!Emit<d>(plane, i, j, width, height, c.normal, c.color)) return false;
                }
            }
        }
        return true;
    }

    // One quad; false, with nothing left in the streams, when it would pass the budget.
    template <int d>
    bool Emit(float plane, int i, int j, int width, int height, int faceSide, uint8_t colour) {
        constexpr int u = (d + 1) % 3, v = (d + 2) % 3;
        const int base = job_.vertIndex;
        if (base > job_.maxVertices - 4) return false;
        // Corners: x - 0.5, then + du (u), + du + dv, + dv (v). Every corner's
        // component is bl's or tr's, so those two give the extremes.
        float bl[3], tl[3], tr[3], br[3];
        bl[d] = tl[d] = tr[d] = br[d] = plane;
        bl[u] = br[u] = float(i) - 0.5f;
        tl[u] = tr[u] = bl[u] + float(width);
        bl[v] = tl[v] = float(j) - 0.5f;
        tr[v] = br[v] = bl[v] + float(height);

        out_.MakeRoomForOne();
        const int side = faceSide == 1 ? 1 : -1;
        uint32_t* t = out_.NextTriangles();
        t[0] = uint32_t(base);
        t[1] = uint32_t(base - side + 2);
        t[2] = uint32_t(base + side + 2);
        t[3] = uint32_t(base + 3);
        t[4] = uint32_t(base + side + 1);
        t[5] = uint32_t(base - side + 1);
        const float s = scale_;
        Vector3* p = out_.NextVertices();
        p[0] = Vector3(bl[0] * s, bl[1] * s, bl[2] * s);
        p[1] = Vector3(br[0] * s, br[1] * s, br[2] * s);
        p[2] = Vector3(tl[0] * s, tl[1] * s, tl[2] * s);
        p[3] = Vector3(tr[0] * s, tr[1] * s, tr[2] * s);
        const float e0[3] = {p[0].x, p[0].y, p[0].z}, e1[3] = {p[3].x, p[3].y, p[3].z};
        for (int k = 0; k < 3; ++k) {
            const float small = e1[k] < e0[k] ? e1[k] : e0[k];
            const float large = e1[k] > e0[k] ? e1[k] : e0[k];
            lo[k] = small < lo[k] ? small : lo[k];
            hi[k] = large > hi[k] ? large : hi[k];
        }
        job_.vertIndex = base + 4;
        const Color c = colour < paletteLength_ ? palette_[colour] : Color(1, 0, 1, 1);
        // Side 1 looks towards -d, side 2 towards +d: axisMask * (-s), zeros signed alike.
        const Vector3 normal = Vector3(d == 0, d == 1, d == 2) * float(-side);
        Color* col = out_.NextColors();
        Vector3* nor = out_.NextNormals();
        for (int k = 0; k < 4; ++k) {
            col[k] = c;
            nor[k] = normal;
        }
        out_.Commit();
        return true;
    }

    GreedyMesherJob& job_;
    QuadWriter& out_;
    int size_[3], stride_[3];
    const Voxel* cells_;
    Voxel* mask_;
    uint64_t* sideRows_[3] = {nullptr, nullptr, nullptr};
    const Color* palette_;
    int paletteLength_;
    float scale_;
};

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
    faceRows = NativeArray<uint64_t>(2 * FaceRowsLength(size), NativeInit::Clear);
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
    TY_ASSERT(mask.Length() >= GetMaskLength(inputSize) &&
                  faceRows.Length() >= 2 * FaceRowsLength(inputSize),
              "GreedyMesherJob: call AllocateScratch for this grid size before Execute");

    FaceBuilder faces(*this, out);
    for (int d = startD; d < endD; ++d) {
        const bool withinBudget = d == 0   ? faces.Axis<0>()
                                  : d == 1 ? faces.Axis<1>()
                                           : faces.Axis<2>();
        if (!withinBudget) {
            // Nothing half-built is left for the mesh writer.
            out.Drop();
            vertIndex = 0;
            if (overBudget.IsCreated()) overBudget[0] = 1;
            return finish();
        }
    }
    lo = faces.lo;
    hi = faces.hi;
    finish();
}

}  // namespace ty
