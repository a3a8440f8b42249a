#include "PropModels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Shapes.h"

namespace ty::voxgen {
namespace {

// Two tones of one wood, picked per board so planks read apart.
struct Wood {
    uint8_t a, b, dark;
};

Wood WoodPalette(VoxWriter& w, Color32 base) {
    auto shade = [](Color32 c, float k) {
        return Color32{uint8_t(float(c.r) * k), uint8_t(float(c.g) * k), uint8_t(float(c.b) * k)};
    };
    return {w.Colour(base), w.Colour(shade(base, 0.88f)), w.Colour(shade(base, 0.6f))};
}

void Box(VoxModelBuilder& m, Vector3Int from, Vector3Int to, uint8_t c) {
    for (int z = from.z; z < to.z; ++z)
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x) m.Set(x, y, z, c);
}

}  // namespace

// 12 x 8 x 20 kicker rising towards +Z: an orange deck with cross battens over a
// wooden frame, black and yellow chevrons on the lip.
void Ramp(VoxWriter& w) {
    const int sx = 12, sy = 8, sz = 20;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t deck = w.Colour({236, 140, 52}), batten = w.Colour({206, 112, 38});
    const uint8_t yellow = w.Colour({246, 206, 52}), black = w.Colour({40, 40, 44});
    const Wood frame = WoodPalette(w, {150, 104, 62});
    for (int z = 0; z < sz; ++z) {
        const int top = std::max(1, (z + 1) * sy / sz);
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < sx; ++x) {
                uint8_t c = (x + y) % 5 == 0 ? frame.dark : frame.a;
                if (y == top - 1) c = z % 4 == 0 ? batten : deck;
                if (z >= sz - 2 && y == top - 1) c = ((x + z) / 2) % 2 ? black : yellow;
                if (x == 0 || x == sx - 1) c = y == top - 1 ? frame.dark : frame.b;
                m.Set(x, y, z, c);
            }
    }
}

// 30 x 2 x 6 board: three planks along its length held by dark cross battens.
void Plank(VoxWriter& w) {
    const int sx = 30, sy = 2, sz = 6;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const Wood wood = WoodPalette(w, {196, 150, 96});
    const uint8_t nail = w.Colour({80, 80, 86});
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x) {
                uint8_t c = (z / 2) % 2 ? wood.b : wood.a;
                if (Hash(x / 3, z / 2, 5) % 7 == 0) c = wood.b;
                if (y == 0 && (x == 3 || x == sx - 4 || x == sx / 2)) c = wood.dark;
                if (y == sy - 1 && (x == 3 || x == sx - 4) && z % 2 == 0) c = nail;
                m.Set(x, y, z, c);
            }
}

// 12 x 9 x 12 concrete block of three steps going up towards -Z, each with a
// yellow nosing.
void StepsBlock(VoxWriter& w) {
    const int sx = 12, sy = 9, sz = 12;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t greys[3] = {w.Colour({176, 176, 170}), w.Colour({164, 164, 158}),
                              w.Colour({188, 186, 178})};
    const uint8_t nosing = w.Colour({240, 196, 48});
    for (int z = 0; z < sz; ++z) {
        const int step = 2 - z / 4;  // 2 at the back (-Z side is z = 0)
        const int top = 3 * (step + 1);
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < sx; ++x) {
                uint8_t c = greys[Hash(x / 3, y / 3, z / 3) % 3];
                if (y == top - 1 && z % 4 == 3) c = nosing;
                m.Set(x, y, z, c);
            }
    }
}

// 8 x 32 x 8 stone column: a square plinth, a round fluted shaft and a pale capital.
void Pillar(VoxWriter& w) {
    const int sx = 8, sy = 32, sz = 8;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t stone = w.Colour({222, 214, 196}), shadow = w.Colour({196, 188, 170});
    const uint8_t base = w.Colour({168, 160, 146}), capital = w.Colour({236, 230, 214});
    const float c = 3.5f;
    for (int y = 0; y < sy; ++y)
        for (int z = 0; z < sz; ++z)
            for (int x = 0; x < sx; ++x) {
                if (y < 2 || y >= sy - 2) {
                    m.Set(x, y, z, y < 2 ? base : capital);
                    continue;
                }
                const float dx = x - c, dz = z - c;
                if (dx * dx + dz * dz > 10.0f) continue;
                const bool flute = (x + z) % 2 == 0 && (dx * dx + dz * dz > 6.0f);
                m.Set(x, y, z, flute || y % 10 == 0 ? shadow : stone);
            }
}

// 7 x 8 x 7 traffic cone: a black square foot, an orange cone with a white band
// and a darker tip.
void Cone(VoxWriter& w) {
    const int s = 7, sy = 8;
    VoxModelBuilder& m = w.AddModel({s, sy, s});
    const uint8_t foot = w.Colour({36, 36, 40}), orange = w.Colour({246, 110, 34});
    const uint8_t white = w.Colour({244, 244, 240}), tip = w.Colour({214, 84, 24});
    Box(m, {0, 0, 0}, {s, 1, s}, foot);
    const float c = 3.0f;
    for (int y = 1; y < sy; ++y) {
        const float r = 3.2f - 2.6f * float(y - 1) / float(sy - 2);
        for (int z = 0; z < s; ++z)
            for (int x = 0; x < s; ++x) {
                const float dx = x - c, dz = z - c;
                if (dx * dx + dz * dz > r * r + 0.3f) continue;
                m.Set(x, y, z, y == 4 || y == 5 ? white : y == sy - 1 ? tip : orange);
            }
    }
}

// 24 x 10 x 2 picket fence section: four capped posts, two rails, pickets between.
void Fence(VoxWriter& w) {
    const int sx = 24, sy = 10, sz = 2;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t paint = w.Colour({244, 240, 228}), shade = w.Colour({214, 208, 194});
    const uint8_t post = w.Colour({140, 98, 60}), cap = w.Colour({96, 66, 40});
    for (int x = 0; x < sx; ++x) {
        const bool isPost = x % 8 == 0 || x == sx - 1;
        if (isPost) {
            Box(m, {x, 0, 0}, {x + 1, sy - 1, sz}, post);
            Box(m, {x, sy - 1, 0}, {x + 1, sy, sz}, cap);
            continue;
        }
        // Rails at knee and hip height, pickets on every other column.
        Box(m, {x, 2, 1}, {x + 1, 4, 2}, shade);
        Box(m, {x, 6, 1}, {x + 1, 8, 2}, shade);
        if (x % 2 == 0) Box(m, {x, 1, 0}, {x + 1, sy - 1 - (x % 4 == 0 ? 0 : 1), 1}, paint);
    }
}

// 12 x 8 x 8 wooden table: a top of boards on four square legs.
void Table(VoxWriter& w) {
    const int sx = 12, sy = 8, sz = 8;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const Wood wood = WoodPalette(w, {176, 112, 60});
    const uint8_t edge = w.Colour({134, 84, 44});
    for (int z = 0; z < sz; ++z)
        for (int x = 0; x < sx; ++x) {
            const bool rim = x == 0 || x == sx - 1 || z == 0 || z == sz - 1;
            m.Set(x, sy - 1, z, rim ? edge : (z / 2) % 2 ? wood.b : wood.a);
        }
    for (int x : {0, sx - 1})
        for (int z : {0, sz - 1}) Box(m, {x, 0, z}, {x + 1, sy - 1, z + 1}, wood.dark);
    // An apron under the top keeps the legs square.
    for (int x = 1; x < sx - 1; ++x)
        for (int z : {0, sz - 1}) m.Set(x, sy - 2, z, wood.dark);
}

// A 7-voxel beach ball in six coloured segments with white poles.
void Ball(VoxWriter& w) {
    const int n = 7;
    VoxModelBuilder& m = w.AddModel({n, n, n});
    const uint8_t segments[3] = {w.Colour({232, 64, 60}), w.Colour({52, 132, 228}),
                                 w.Colour({250, 206, 50})};
    const uint8_t white = w.Colour({246, 246, 246});
    const float c = 3.0f;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = x - c, dy = y - c, dz = z - c;
                if (dx * dx + dy * dy + dz * dz > 10.5f) continue;
                const float angle = std::atan2(dz, dx) + kPi;
                const int seg = int(angle / (kPi / 3)) % 6;
                uint8_t col = seg % 2 ? white : segments[(seg / 2) % 3];
                if (std::fabs(dy) >= 2.5f) col = white;
                m.Set(x, y, z, col);
            }
}

// 16 x 8 x 3 road barrier: a board in red and white stripes on two legs, with a lamp.
void Barrier(VoxWriter& w) {
    const int sx = 16, sy = 8, sz = 3;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t red = w.Colour({214, 46, 46}), white = w.Colour({240, 240, 236});
    const uint8_t leg = w.Colour({70, 72, 78}), lamp = w.Colour({255, 196, 40});
    for (int y = 4; y < sy; ++y)
        for (int x = 0; x < sx; ++x) m.Set(x, y, 1, ((x + y) / 3) % 2 ? red : white);
    for (int x : {2, sx - 3}) {
        Box(m, {x, 0, 0}, {x + 1, 1, sz}, leg);
        Box(m, {x, 1, 1}, {x + 1, 4, 2}, leg);
    }
    m.Set(2, sy - 1, 0, lamp);  // a warning lamp on the board's corner
}

}  // namespace ty::voxgen
