#include "TrapModels.h"

#include <cmath>
#include <cstdlib>

#include "Shapes.h"

namespace ty::voxgen {
namespace {

void Fill(VoxModelBuilder& m, Vector3Int from, Vector3Int to, uint8_t c) {
    for (int z = from.z; z < to.z; ++z)
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x) m.Set(x, y, z, c);
}

// Distance of cell (x, z)'s centre from the middle of an n x n footprint.
float Radius(int x, int z, int n) {
    const float c = 0.5f * float(n);
    const float dx = float(x) + 0.5f - c, dz = float(z) + 0.5f - c;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// 20 x 5 x 20 pressure mine: a round steel casing with bolts on its rim and a red
// fuse cap with a white light on top.
void Mine(VoxWriter& w) {
    const int n = 20;
    VoxModelBuilder& m = w.AddModel({n, 5, n});
    const uint8_t steel = w.Colour({95, 107, 115}), rim = w.Colour({66, 74, 80});
    const uint8_t bolt = w.Colour({180, 186, 190}), red = w.Colour({179, 38, 30});
    const uint8_t light = w.Colour({255, 240, 200});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float r = Radius(x, z, n);
            if (r > 10.0f) continue;
            for (int y = 0; y < 3; ++y) m.Set(x, y, z, r > 8.5f ? rim : steel);
            if (r > 8.5f && (x + 2 * z) % 7 == 0) m.Set(x, 2, z, bolt);
            if (r < 4.0f) {
                m.Set(x, 3, z, red);
                if (r < 1.5f) m.Set(x, 4, z, light);
            }
        }
}

// 40 x 7 x 40 bounce pad: a steel base with yellow and black corners under a green
// spring plate.
void BouncePad(VoxWriter& w) {
    const int n = 40;
    VoxModelBuilder& m = w.AddModel({n, 7, n});
    const uint8_t steel = w.Colour({95, 107, 115}), dark = w.Colour({60, 66, 72});
    const uint8_t yellow = w.Colour({242, 194, 48}), black = w.Colour({36, 36, 40});
    const uint8_t green = w.Colour({67, 176, 71}), light = w.Colour({120, 214, 110});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const bool edge = x < 3 || z < 3 || x >= n - 3 || z >= n - 3;
            for (int y = 0; y < 5; ++y) {
                uint8_t c = y == 0 ? dark : steel;
                if (edge && y >= 3) c = ((x + z) / 3) % 2 ? yellow : black;
                m.Set(x, y, z, c);
            }
            // The plate, with rings that show its springs under it.
            if (x >= 4 && z >= 4 && x < n - 4 && z < n - 4) {
                const float r = Radius(x, z, n);
                const bool ring = std::fabs(r - 8.0f) < 0.7f || std::fabs(r - 13.0f) < 0.7f;
                Fill(m, {x, 5, z}, {x + 1, 7, z + 1}, ring ? light : green);
            }
        }
}

// 40 x 3 x 80 push belt: a dark belt between silver rollers with yellow chevrons
// pointing forward (+Z).
void PushBelt(VoxWriter& w) {
    const int sx = 40, sz = 80;
    VoxModelBuilder& m = w.AddModel({sx, 3, sz});
    const uint8_t belt = w.Colour({58, 63, 71}), seam = w.Colour({44, 48, 54});
    const uint8_t roller = w.Colour({176, 182, 188}), arrow = w.Colour({242, 194, 48});
    for (int z = 0; z < sz; ++z)
        for (int x = 0; x < sx; ++x) {
            const bool end = z < 2 || z >= sz - 2;
            const uint8_t c = end || x < 1 || x >= sx - 1 ? roller : z % 6 == 0 ? seam : belt;
            Fill(m, {x, 0, z}, {x + 1, 2, z + 1}, c);
        }
    // Three chevrons: tips on the middle line, arms swept back at 35 degrees.
    const float slope = std::tan(35.0f * kPi / 180.0f);
    for (int i = 0; i < 3; ++i) {
        const float tip = 40.0f + 24.0f * float(i - 1) + 4.0f;
        for (int z = 0; z < sz; ++z)
            for (int x = 2; x < sx - 2; ++x) {
                const float dx = std::fabs(float(x) + 0.5f - 20.0f);
                const float d = float(z) + 0.5f - (tip - dx * slope);
                if (dx < 16.0f && d <= 0.0f && d > -3.6f) m.Set(x, 2, z, arrow);
            }
    }
}

// 60 x 12 x 60 gear: a steel hub on eight red teeth (four bars at 45 degrees).
void GearWheel(VoxWriter& w) {
    const int n = 60;
    VoxModelBuilder& m = w.AddModel({n, 12, n});
    const uint8_t steel = w.Colour({95, 107, 115}), bolt = w.Colour({190, 196, 200});
    const uint8_t red = w.Colour({179, 38, 30}), tip = w.Colour({130, 26, 20});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float dx = float(x) + 0.5f - 30.0f, dz = float(z) + 0.5f - 30.0f;
            if (std::fabs(dx) < 8.0f && std::fabs(dz) < 8.0f) {
                Fill(m, {x, 0, z}, {x + 1, 12, z + 1}, steel);
                if (dx * dx + dz * dz < 6.0f) m.Set(x, 11, z, bolt);
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                const float a = float(i) * kPi / 4;
                const float u = dx * std::cos(a) + dz * std::sin(a);
                const float v = -dx * std::sin(a) + dz * std::cos(a);
                if (std::fabs(u) >= 30.0f || std::fabs(v) >= 3.0f) continue;
                Fill(m, {x, 2, z}, {x + 1, 10, z + 1}, std::fabs(u) > 26.0f ? tip : red);
            }
        }
}

// 3 x 65 x 3 web post: a steel pole with a dark foot and a cap.
void WebPost(VoxWriter& w) {
    VoxModelBuilder& m = w.AddModel({3, 65, 3});
    const uint8_t steel = w.Colour({95, 107, 115}), dark = w.Colour({60, 66, 72});
    const uint8_t band = w.Colour({150, 158, 164});
    for (int y = 0; y < 65; ++y) {
        const uint8_t c = y < 4 || y >= 62 ? dark : y % 16 == 8 ? band : steel;
        Fill(m, {0, y, 0}, {3, y + 1, 3}, c);
    }
}

// 27 x 31 x 3 gate: two blue posts under a light lintel with "X2" on its front.
void Gate(VoxWriter& w) {
    const int sx = 27;
    VoxModelBuilder& m = w.AddModel({sx, 31, 3});
    const uint8_t blue = w.Colour({62, 124, 177}), stripe = w.Colour({44, 92, 136});
    const uint8_t top = w.Colour({127, 209, 255}), text = w.Colour({255, 255, 255});
    for (int x0 : {0, sx - 3})
        for (int y = 0; y < 28; ++y)
            Fill(m, {x0, y, 0}, {x0 + 3, y + 1, 3}, y % 7 == 6 ? stripe : blue);
    Fill(m, {0, 28, 0}, {sx, 31, 3}, top);
    // "X2" in a 3-high pixel font across the lintel's front.
    const char* glyphs[3] = {"X.X.XX.", ".X...X.", "X.X.XX."};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; glyphs[row][col]; ++col)
            if (glyphs[row][col] == 'X') m.Set(10 + col, 30 - row, 2, text);
}

// 16 x 36 x 6 domino: an ivory slab with a dividing line and pips on both faces.
void Domino(VoxWriter& w) {
    VoxModelBuilder& m = w.AddModel({16, 36, 6});
    const uint8_t ivory = w.Colour({232, 226, 208}), edge = w.Colour({206, 198, 178});
    const uint8_t pip = w.Colour({30, 30, 34});
    for (int z = 0; z < 6; ++z)
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool rim = x == 0 || x == 15 || y == 0 || y == 35;
                m.Set(x, y, z, rim ? edge : ivory);
            }
    // Three pips above the line, five below.
    const int pips[][2] = {{4, 30}, {8, 26}, {11, 22}, {4, 13}, {11, 13}, {8, 9}, {4, 5}, {11, 5}};
    for (int face : {0, 5}) {
        for (int x = 2; x < 14; ++x) m.Set(x, 18, face, pip);
        for (const auto& p : pips) Fill(m, {p[0], p[1], face}, {p[0] + 2, p[1] + 2, face + 1}, pip);
    }
}

// The darts board, 18 x 18 x 2: a black face with a green ring and a red bull,
// white wires between; and its 3 x 24 x 3 wooden post.
void DartsBoard(VoxWriter& w) {
    const int n = 18;
    VoxModelBuilder& board = w.AddModel({n, n, 2});
    const uint8_t black = w.Colour({30, 30, 30}), green = w.Colour({46, 139, 87});
    const uint8_t red = w.Colour({192, 57, 43}), wire = w.Colour({220, 220, 214});
    const uint8_t cream = w.Colour({236, 222, 186});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = Radius(x, y, n);
            board.Set(x, y, 0, black);
            uint8_t c = black;
            if (r < 1.5f)
                c = red;
            else if (r < 6.0f)
                c = (x + y) % 2 ? cream : black;
            else if (r < 6.9f)
                c = wire;
            else if (r < 8.2f)
                c = (x / 2 + y / 2) % 2 ? green : red;
            board.Set(x, y, 1, c);
        }
    VoxModelBuilder& post = w.AddModel({3, 24, 3});
    const uint8_t wood = w.Colour({110, 75, 42}), grain = w.Colour({88, 58, 32});
    for (int y = 0; y < 24; ++y)
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) post.Set(x, y, z, Hash(x, y / 3, z) % 4 ? wood : grain);
}

// 6 x 24 x 6 boxing glove post: a grey pillar on a wide foot, with a spring
// housing on top.
void GlovePost(VoxWriter& w) {
    VoxModelBuilder& m = w.AddModel({6, 24, 6});
    const uint8_t grey = w.Colour({86, 101, 115}), dark = w.Colour({52, 62, 72});
    const uint8_t yellow = w.Colour({242, 194, 48});
    Fill(m, {0, 0, 0}, {6, 2, 6}, dark);
    Fill(m, {1, 2, 1}, {5, 20, 5}, grey);
    for (int y : {8, 14}) Fill(m, {1, y, 1}, {5, y + 1, 5}, yellow);
    Fill(m, {0, 20, 0}, {6, 24, 6}, dark);
}

}  // namespace ty::voxgen
