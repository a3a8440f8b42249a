#pragma once
// Bench-only baseline: a bit-mask greedy mesher written on its own, to tell how
// fast greedy meshing of these grids can be on this machine. Not used by the game.
//
// Per axis d, one 64-bit column of solid cells along d for every (u, v); the
// faces of a column come from shifting it against itself; each face bit goes
// into the 64 x 64 bit plane of its (axis, side, depth, colour); each plane is
// merged on its bits, widest run along u first, then grown along v. That is the
// rectangle rule of the game's mesher applied to one colour and side at a time,
// so the two produce the same quads, in another order.
//
// Output: the same streams as the game's meshes (positions, normals, colours,
// 32-bit indices, bounds) in buffers kept from call to call. Grids of at most 64
// cells per axis.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "voxel/data/Voxel.h"

namespace bench {

class BitmaskGreedyMesher {
public:
    // The last Mesh() call's output: quads * 4 vertices, quads * 6 indices.
    size_t quads = 0;
    std::vector<ty::Vector3> vertices, normals;
    std::vector<ty::Color> colors;
    std::vector<uint32_t> indices;
    ty::Vector3 boundsMin, boundsMax;

    void Mesh(const ty::Voxel* cells, const int size[3], const ty::Color* palette,
              int paletteLength, float scale) {
        const int X = size[0], Y = size[1], Z = size[2];
        if (X > 64 || Y > 64 || Z > 64 || paletteLength > 255) std::abort();  // bench grids only
        in_ = {cells, {X, Y, Z}, {1, X, X * Y}, palette, paletteLength, scale};
        // One slot per palette colour, one more for colours past the palette (magenta).
        Prepare(paletteLength + 1);

        // Columns: cols[d][v * 64 + u] holds the cells along d at (u, v). The x
        // columns come from the cells, the y and z columns from 64 x 64 transposes of them.
        std::memset(cols_, 0, sizeof(cols_));
        for (int z = 0; z < Z; ++z)
            for (int y = 0; y < Y; ++y) cols_[0][z * 64 + y] = SolidRun(cells + (y + z * Y) * X, X);
        uint64_t m[64];
        for (int y = 0; y < Y; ++y) {  // d = z: u = x, v = y; rows (z) of x bits turned over
            for (int z = 0; z < 64; ++z) m[z] = z < Z ? cols_[0][z * 64 + y] : 0;
            Transpose(m);
            std::memcpy(&cols_[2][y * 64], m, sizeof(m));
        }
        for (int z = 0; z < Z; ++z) {  // d = y: u = z, v = x; rows (y) of x bits turned over
            std::memcpy(m, &cols_[0][z * 64], sizeof(m));
            Transpose(m);
            for (int x = 0; x < X; ++x) cols_[1][x * 64 + z] = m[x];
        }

        const size_t faces = Faces<0>() + Faces<1>() + Faces<2>();
        if (vertices.size() < 4 * faces) {  // the face count bounds the quads
            vertices.resize(4 * faces);
            normals.resize(4 * faces);
            colors.resize(4 * faces);
            indices.resize(6 * faces);
        }
        quads = 0;
        const float far = 3.4028235e38f;
        lo_ = {far, far, far};
        hi_ = {-far, -far, -far};
        Merge<0>();
        Merge<1>();
        Merge<2>();
        boundsMin = ty::Vector3(lo_[0], lo_[1], lo_[2]);
        boundsMax = ty::Vector3(hi_[0], hi_[1], hi_[2]);
    }

private:
    struct Input {
        const ty::Voxel* cells;
        int size[3];
        int stride[3];
        const ty::Color* palette;
        int paletteLength;
        float scale;
    };

    // Faces of axis d into the per-colour planes, a row of columns at a time: first
    // every face's colour (independent loads that overlap), then the plane bits.
    template <int d>
    size_t Faces() {
        constexpr int u = (d + 1) % 3, v = (d + 2) % 3;
        size_t faces = 0;
        for (int j = 0; j < in_.size[v]; ++j) {
            int n = 0;
            for (int i = 0; i < in_.size[u]; ++i) {
                const uint64_t c = cols_[d][j * 64 + i];
                const uint64_t side[2] = {c & ~(c >> 1), c & ~(c << 1)};  // +d, -d
                const ty::Voxel* column = in_.cells + i * in_.stride[u] + j * in_.stride[v];
                for (int s = 0; s < 2; ++s)
                    for (uint64_t b = side[s]; b; b &= b - 1) {
                        const int k = std::countr_zero(b);
                        faceAt_[n] = uint16_t(k | s << 6 | i << 7);
                        faceColour_[n++] = column[k * in_.stride[d]].color;
                    }
            }
            faces += size_t(n);
            for (int f = 0; f < n; ++f) {
                const int k = faceAt_[f] & 63, s = faceAt_[f] >> 6 & 1, i = faceAt_[f] >> 7;
                const int slot =
                    faceColour_[f] < in_.paletteLength ? faceColour_[f] : in_.paletteLength;
                Plane(d, s, k, slot)[j] |= uint64_t{1} << i;
                used_[(d * 2 + s) * 64 + k][slot >> 6] |= uint64_t{1} << (slot & 63);
            }
        }
        return faces;
    }

    template <int d>
    void Merge() {
        constexpr int u = (d + 1) % 3, v = (d + 2) % 3;
        const float scale = in_.scale;
        float lo[3] = {lo_[0], lo_[1], lo_[2]}, hi[3] = {hi_[0], hi_[1], hi_[2]};
        size_t q = quads;
        ty::Vector3* positions = vertices.data();
        ty::Vector3* normalsOut = normals.data();
        ty::Color* coloursOut = colors.data();
        uint32_t* triangles = indices.data();
        for (int s = 0; s < 2; ++s) {
            // s 0: solid below the plane, face looks towards +d; s 1: towards -d.
            ty::Vector3 normal;
            normal[d] = s == 0 ? 1.0f : -1.0f;
            // Front faces wind the same way as the game's, for either side.
            const uint32_t one = s == 1 ? 1 : 3, other = s == 1 ? 3 : 1, last = s == 1 ? 2 : 0;
            for (int k = 0; k < in_.size[d]; ++k) {
                uint64_t* used = used_[(d * 2 + s) * 64 + k];
                const float plane = (s == 0 ? float(k) + 0.5f : float(k) - 0.5f) * scale;
                for (int word = 0; word < 4; ++word)
                    for (; used[word]; used[word] &= used[word] - 1) {
                        const int slot = word * 64 + std::countr_zero(used[word]);
                        const ty::Color colour =
                            slot < in_.paletteLength ? in_.palette[slot] : ty::Color(1, 0, 1, 1);
                        uint64_t* rows = Plane(d, s, k, slot);
                        for (int j = 0; j < in_.size[v]; ++j)
                            while (rows[j]) {
                                const int i = std::countr_zero(rows[j]);
                                const int w = std::countr_one(rows[j] >> i);
                                const uint64_t run =
                                    (w == 64 ? ~uint64_t{0} : (uint64_t{1} << w) - 1) << i;
                                int h = 1;
                                while (j + h < in_.size[v] && (rows[j + h] & run) == run) ++h;
                                for (int l = 0; l < h; ++l) rows[j + l] &= ~run;

                                float bl[3], tr[3];
                                bl[d] = tr[d] = plane;
                                bl[u] = (float(i) - 0.5f) * scale;
                                tr[u] = (float(i) - 0.5f + float(w)) * scale;
                                bl[v] = (float(j) - 0.5f) * scale;
                                tr[v] = (float(j) - 0.5f + float(h)) * scale;
                                float br[3] = {bl[0], bl[1], bl[2]}, tl[3] = {bl[0], bl[1], bl[2]};
                                br[v] = tr[v];
                                tl[u] = tr[u];
                                ty::Vector3* p = positions + 4 * q;
                                p[0] = ty::Vector3(bl[0], bl[1], bl[2]);
                                p[1] = ty::Vector3(br[0], br[1], br[2]);
                                p[2] = ty::Vector3(tl[0], tl[1], tl[2]);
                                p[3] = ty::Vector3(tr[0], tr[1], tr[2]);
                                for (int c = 0; c < 3; ++c) {
                                    const float a = std::min(bl[c], tr[c]);
                                    const float b = std::max(bl[c], tr[c]);
                                    lo[c] = a < lo[c] ? a : lo[c];
                                    hi[c] = b > hi[c] ? b : hi[c];
                                }
                                const uint32_t base = uint32_t(4 * q);
                                uint32_t* t = triangles + 6 * q;
                                t[0] = base, t[1] = base + one, t[2] = base + other;
                                t[3] = base + 3, t[4] = base + last, t[5] = base + (2 - last);
                                ty::Color* c = coloursOut + 4 * q;
                                ty::Vector3* n = normalsOut + 4 * q;
                                c[0] = c[1] = c[2] = c[3] = colour;
                                n[0] = n[1] = n[2] = n[3] = normal;
                                ++q;
                            }
                    }
            }
        }
        quads = q;
        lo_ = {lo[0], lo[1], lo[2]};
        hi_ = {hi[0], hi[1], hi[2]};
    }

    // Bit x: cells[x] is solid, n <= 64. Sixteen cells (48 bytes) at a time: the
    // non-zero bytes by SSE2 compares, then the `active` byte of each cell (every
    // third byte, from the second) picked out 12 bits at a time through a table.
    static uint64_t SolidRun(const ty::Voxel* cells, int n) {
        static const auto table = [] {
            std::array<uint8_t, 4096> t{};
            for (int v = 0; v < 4096; ++v)
                t[v] = uint8_t((v >> 1 & 1) | (v >> 4 & 1) << 1 | (v >> 7 & 1) << 2 |
                               (v >> 10 & 1) << 3);
            return t;
        }();
        const auto* bytes = reinterpret_cast<const uint8_t*>(cells);
        uint64_t bits = 0;
        int x = 0;
        const __m128i zero = _mm_setzero_si128();
        for (; x + 16 <= n; x += 16) {
            uint64_t nonZero = 0;
            for (int k = 0; k < 3; ++k) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 3 * x + 16 * k));
                nonZero |= uint64_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) & 0xffff)
                           << (16 * k);
            }
            uint64_t group = 0;
            for (int c = 0; c < 4; ++c)
                group |= uint64_t(table[(nonZero >> (12 * c)) & 0xfff]) << (4 * c);
            bits |= group << x;
        }
        for (; x < n; ++x) bits |= uint64_t(cells[x].active != 0) << x;
        return bits;
    }
    // Bit c of a[r] becomes bit r of a[c]: swap ever smaller off-diagonal blocks.
    static void Transpose(uint64_t a[64]) {
        int width = 32;
        uint64_t mask = 0x00000000ffffffffull;
        while (width) {
            for (int r = 0; r < 64; r = (r + width + 1) & ~width) {
                const uint64_t t = (a[r] >> width ^ a[r + width]) & mask;
                a[r] ^= t << width;
                a[r + width] ^= t;
            }
            width >>= 1;
            mask ^= mask << width;
        }
    }
    uint64_t* Plane(int d, int s, int k, int slot) {
        return planes_.data() + ((size_t((d * 2 + s) * 64 + k) * slots_ + slot) * 64);
    }
    void Prepare(int slots) {
        if (slots != slots_) {
            slots_ = slots;
            planes_.assign(size_t(6) * 64 * slots * 64, 0);  // merging leaves them empty again
        }
        std::memset(used_, 0, sizeof(used_));
    }

    Input in_{};
    std::array<float, 3> lo_{}, hi_{};
    uint64_t cols_[3][64 * 64];
    // One row of columns' faces: where (depth, side, column) and colour.
    uint16_t faceAt_[64 * 64];
    uint8_t faceColour_[64 * 64];
    // Per (axis, side, depth): which colour slots have faces, up to 256.
    uint64_t used_[6 * 64][4];
    std::vector<uint64_t> planes_;
    int slots_ = 0;
};

}  // namespace bench
