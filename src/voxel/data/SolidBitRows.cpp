#include "voxel/data/SolidBitRows.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Assert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ty {
namespace {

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

// The x- or y-axis rows from the z-axis rows `src` (bits over x for each (z, y)),
// a 64 x 64 tile at a time:
//   x rows: dst[(x * Z + z) * W(Y) + y / 64], bit y
//   y rows: dst[(y * X + x) * W(Z) + z / 64], bit z
void TransposeRows(const uint64_t* src, uint64_t* dst, const int size[3], bool toXRows) {
    const int X = size[0], Y = size[1], Z = size[2];
    const int WX = SolidBitRows::Words(X);
    const int fixedCount = toXRows ? Z : Y;
    const int rowsCount = toXRows ? Y : Z;  // source rows per tile column, becomes bits
    const int WR = SolidBitRows::Words(rowsCount);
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

}  // namespace

SolidBitRows::SolidBitRows(Vector3Int size) : size_(size) {
    TY_ASSERT(size.x >= 0 && size.y >= 0 && size.z >= 0, "SolidBitRows needs a size >= 0");
    const int s[3] = {size.x, size.y, size.z};
    int total = 0;
    for (int d = 0; d < 3; ++d) {
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        offset_[d] = total;
        words_[d] = Words(s[u]);
        total += s[d] * s[v] * words_[d];
    }
    bits = NativeArray<uint64_t>(total, NativeInit::Clear);
}

void SolidBitRows::Build(std::span<const Voxel> cells) {
    const int size[3] = {size_.x, size_.y, size_.z};
    TY_ASSERT(IsCreated() && cells.size() == size_t(size[0]) * size[1] * size[2],
              "SolidBitRows::Build needs rows made for the grid's size");
    if (cells.empty()) return;
    uint64_t* zRows = bits.Data() + offset_[2];
    const int WX = words_[2];
    for (int z = 0; z < size[2]; ++z) {
        for (int y = 0; y < size[1]; ++y) {
            const Voxel* row = cells.data() + (y + z * size[1]) * size[0];
            uint64_t* out = zRows + (z * size[1] + y) * WX;
            for (int w = 0; w < WX; ++w)
                out[w] = SolidBits(row + w * 64, std::min(64, size[0] - w * 64));
        }
    }
    TransposeRows(zRows, bits.Data() + offset_[0], size, true);
    TransposeRows(zRows, bits.Data() + offset_[1], size, false);
}

void SolidBitRows::CopyFrom(const SolidBitRows& other) const {
    TY_ASSERT(other.size_ == size_, "SolidBitRows::CopyFrom needs rows of the same size");
    bits.CopyFrom(other.bits.AsSpan());
}

bool SolidBitRows::SameBits(const SolidBitRows& other) const {
    return size_ == other.size_ && bits.Length() == other.bits.Length() &&
           (bits.Length() == 0 || std::memcmp(bits.Data(), other.bits.Data(),
                                              sizeof(uint64_t) * size_t(bits.Length())) == 0);
}

}  // namespace ty
