#include "voxel/jobs/GreedyMesherJob.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/core/Assert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ty {
namespace {

constexpr int Words(int bits) { return (bits + 63) / 64; }

// Per axis d, one bit row per (plane, v) over u: bit i of row (s, j) says
// whether the cell with x[d] = s, x[v] = j, x[u] = i is solid.
struct AxisRows {
    uint64_t* rows = nullptr;
    int words = 0;  // per row
};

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

// Bit c of a[r] becomes bit r of a[c].
void Transpose64(uint64_t* a) {
    uint64_t m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, m ^= (m << j)) {
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

// Rows of `dst` from the z-axis rows `src` (bits over x for each (z, y)).
// dst row (outer, inner) holds bits over `bitAxis` (the one of y, z not fixed);
// `fixed` is the coordinate held constant per 64x64 tile walk.
//   x rows: dst[(x * Z + z) * W(Y) + y / 64], bit y   (per z: tiles over y and x)
//   y rows: dst[(y * X + x) * W(Z) + z / 64], bit z   (per y: tiles over z and x)
void TransposeRows(const uint64_t* src, uint64_t* dst, const int size[3], bool toXRows) {
    const int X = size[0], Y = size[1], Z = size[2];
    const int WX = Words(X);
    const int fixedCount = toXRows ? Z : Y;
    const int rowsCount = toXRows ? Y : Z;  // source rows per tile column, becomes bits
    const int WR = Words(rowsCount);
    uint64_t tile[64];
    for (int f = 0; f < fixedCount; ++f) {
        for (int br = 0; br < WR; ++br) {
            for (int bx = 0; bx < WX; ++bx) {
                for (int r = 0; r < 64; ++r) {
                    const int row = br * 64 + r;
                    if (row >= rowsCount) {
                        tile[r] = 0;
                        continue;
                    }
                    // toXRows: source row (z = f, y = row); else (z = row, y = f).
                    const int z = toXRows ? f : row, y = toXRows ? row : f;
                    tile[r] = src[(z * Y + y) * WX + bx];
                }
                Transpose64(tile);
                const int xEnd = std::min(64, X - bx * 64);
                for (int c = 0; c < xEnd; ++c) {
                    const int x = bx * 64 + c;
                    if (toXRows)
                        dst[(x * Z + f) * WR + br] = tile[c];
                    else
                        dst[(f * X + x) * WR + br] = tile[c];
                }
            }
        }
    }
}

// Bit b of the result: cell b of `cells` is solid, for n <= 64 cells.
uint64_t SolidBits(const Voxel* cells, int n) {
    uint64_t bits = 0;
    int b = 0;
#if defined(__SSE2__)
    // 16 cells are 48 bytes: mark the non-zero bytes, then keep every third
    // mark (the `active` byte) through three byte-wide lookup tables.
    struct Tables {
        uint8_t t[3][256];
        Tables() {
            for (int v = 0; v < 256; ++v) {
                t[0][v] = uint8_t((v >> 1 & 1) | (v >> 4 & 1) << 1 | (v >> 7 & 1) << 2);
                t[1][v] = uint8_t((v >> 2 & 1) << 3 | (v >> 5 & 1) << 4);
                t[2][v] = uint8_t((v & 1) << 5 | (v >> 3 & 1) << 6 | (v >> 6 & 1) << 7);
            }
        }
    };
    static const Tables tables;
    const auto* bytes = reinterpret_cast<const uint8_t*>(cells);
    const __m128i zero = _mm_setzero_si128();
    for (; b + 16 <= n; b += 16) {
        const uint8_t* p = bytes + 3 * b;
        uint64_t nonZero = 0;
        for (int k = 0; k < 3; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const uint32_t zeros = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            nonZero |= uint64_t(~zeros & 0xffffu) << (16 * k);
        }
        uint64_t group = 0;
        for (int h = 0; h < 2; ++h) {
            const uint64_t part = nonZero >> (24 * h);
            group |= uint64_t(tables.t[0][part & 0xff] | tables.t[1][(part >> 8) & 0xff] |
                              tables.t[2][(part >> 16) & 0xff])
                     << (8 * h);
        }
        bits |= group << b;
    }
#endif
    for (; b < n; ++b) bits |= uint64_t(cells[b].active != 0) << b;
    return bits;
}

// Quads wait here and go to the output lists in batches.
struct QuadBatch {
    static constexpr int kQuads = 64;
    int count = 0;
    int triangles[6 * kQuads];
    Vector3 vertices[4 * kQuads];
    Color colors[4 * kQuads];
    Vector3 normals[4 * kQuads];

    void Flush(GreedyMesherJob& job) {
        if (count == 0) return;
        job.triangles.AddRange(std::span<const int>(triangles, 6 * count));
        job.vertices.AddRange(std::span<const Vector3>(vertices, 4 * count));
        job.colors.AddRange(std::span<const Color>(colors, 4 * count));
        job.normals.AddRange(std::span<const Vector3>(normals, 4 * count));
        count = 0;
    }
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

int GreedyMesherJob::SolidRowsLength(Vector3Int size, int startD, int endD) {
    const int s[3] = {std::max(size.x, 0), std::max(size.y, 0), std::max(size.z, 0)};
    // The z-axis rows (along x) are always built; the x and y rows are transposed from them.
    int total = s[2] * s[1] * Words(s[0]);
    for (int d = startD; d < endD && d < 2; ++d) {
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        total += s[d] * s[v] * Words(s[u]);
    }
    return total;
}

int GreedyMesherJob::FaceRowsLength(Vector3Int size) {
    const int m = std::max({size.x, size.y, size.z, 0});
    return m * Words(m);
}

void GreedyMesherJob::AllocateScratch(Vector3Int size) {
    mask = NativeArray<Voxel>(GetMaskLength(size), NativeInit::Uninitialized);
    solidRows =
        NativeArray<uint64_t>(SolidRowsLength(size, startD, endD), NativeInit::Uninitialized);
    faceRows = NativeArray<uint64_t>(FaceRowsLength(size), NativeInit::Clear);
    overBudget = NativeArray<uint8_t>(1);
}

void GreedyMesherJob::DisposeScratch() {
    mask.Dispose();
    solidRows.Dispose();
    faceRows.Dispose();
    overBudget.Dispose();
}

void GreedyMesherJob::Execute() {
    vertices.Clear();
    triangles.Clear();
    normals.Clear();
    colors.Clear();
    vertIndex = 0;
    if (overBudget.IsCreated()) overBudget[0] = 0;

    const int size[3] = {inputSize.x, inputSize.y, inputSize.z};
    if (size[0] <= 0 || size[1] <= 0 || size[2] <= 0) return;  // no cell, no face
    TY_ASSERT(inputVoxels.Length() == size[0] * size[1] * size[2],
              "GreedyMesherJob: inputVoxels must hold inputSize cells");
    TY_ASSERT(mask.Length() >= GetMaskLength(inputSize) &&
                  solidRows.Length() >= SolidRowsLength(inputSize, startD, endD) &&
                  faceRows.Length() >= FaceRowsLength(inputSize),
              "GreedyMesherJob: call AllocateScratch for this grid size before Execute");

    const Voxel* cells = inputVoxels.Data();
    const int stride[3] = {1, size[0], size[0] * size[1]};

    // Solid bit rows: along x for every (z, y), then transposed for the x and y axes.
    AxisRows axis[3];
    uint64_t* zRows = solidRows.Data();
    const int WX = Words(size[0]);
    for (int z = 0; z < size[2]; ++z) {
        for (int y = 0; y < size[1]; ++y) {
            const Voxel* row = cells + (y + z * size[1]) * size[0];
            uint64_t* out = zRows + (z * size[1] + y) * WX;
            for (int w = 0; w < WX; ++w)
                out[w] = SolidBits(row + w * 64, std::min(64, size[0] - w * 64));
        }
    }
    axis[2] = {zRows, WX};
    uint64_t* next = zRows + size[2] * size[1] * WX;
    for (int d = startD; d < endD && d < 2; ++d) {
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        axis[d] = {next, Words(size[u])};
        TransposeRows(zRows, next, size, d == 0);
        next += size[d] * size[v] * axis[d].words;
    }

    Voxel* m = mask.Data();
    std::memset(static_cast<void*>(m), 0, sizeof(Voxel) * static_cast<size_t>(mask.Length()));
    uint64_t* faces = faceRows.Data();
    const Color* palette = inputPalette.Data();
    const int paletteLength = inputPalette.Length();
    QuadBatch batch;

    for (int d = startD; d < endD; ++d) {
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        const int su = size[u], sv = size[v], W = axis[d].words;
        const int planeRows = sv * W;
        const Vector3 q(d == 0, d == 1, d == 2);
        // Side 1 looks towards -d, side 2 towards +d: axisMask * (-s).
        const Vector3 normalOf[3] = {Vector3(), q * -1.0f, q * 1.0f};

        for (int s = -1; s < size[d]; ++s) {
            const uint64_t* A = s >= 0 ? axis[d].rows + s * planeRows : nullptr;
            const uint64_t* B = s < size[d] - 1 ? axis[d].rows + (s + 1) * planeRows : nullptr;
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

                        // Corners: x - 0.5, then + du (u), + du + dv, + dv (v).
                        float bl[3], tl[3], tr[3], br[3];
                        bl[d] = tl[d] = tr[d] = br[d] = plane;
                        bl[u] = br[u] = float(i) - 0.5f;
                        tl[u] = tr[u] = bl[u] + float(width);
                        bl[v] = tl[v] = float(j) - 0.5f;
                        tr[v] = br[v] = bl[v] + float(height);

                        const int base = vertIndex;
                        if (base > maxVertices - 4) {
                            // Nothing half-built is left for the mesh writer.
                            vertices.Clear();
                            triangles.Clear();
                            normals.Clear();
                            colors.Clear();
                            vertIndex = 0;
                            if (overBudget.IsCreated()) overBudget[0] = 1;
                            return;
                        }
                        const int side = c.normal == 1 ? 1 : -1;
                        int* t = batch.triangles + 6 * batch.count;
                        t[0] = base;
                        t[1] = base - side + 2;
                        t[2] = base + side + 2;
                        t[3] = base + 3;
                        t[4] = base + side + 1;
                        t[5] = base - side + 1;
                        const float scale = inputTargetSize;
                        Vector3* p = batch.vertices + 4 * batch.count;
                        p[0] = Vector3(bl[0] * scale, bl[1] * scale, bl[2] * scale);
                        p[1] = Vector3(br[0] * scale, br[1] * scale, br[2] * scale);
                        p[2] = Vector3(tl[0] * scale, tl[1] * scale, tl[2] * scale);
                        p[3] = Vector3(tr[0] * scale, tr[1] * scale, tr[2] * scale);
                        vertIndex = base + 4;
                        const Color colour =
                            c.color < paletteLength ? palette[c.color] : Color(1, 0, 1, 1);
                        const Vector3 normal = normalOf[c.normal];
                        for (int k = 0; k < 4; ++k) {
                            batch.colors[4 * batch.count + k] = colour;
                            batch.normals[4 * batch.count + k] = normal;
                        }
                        if (++batch.count == QuadBatch::kQuads) batch.Flush(*this);
                    }
                }
            }
        }
    }
    batch.Flush(*this);
}

}  // namespace ty
