#include "Models.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "BodyModels.h"
#include "PropModels.h"
#include "Shapes.h"
#include "TrapModels.h"

namespace ty::voxgen {
namespace {

// 10^3 wooden crate: dark frame on every edge, planks in two tones with a
// diagonal brace on each side, darker wood inside.
void Crate(VoxWriter& w) {
    const int n = 10;
    VoxModelBuilder& m = w.AddModel({n, n, n});
    const uint8_t frame = w.Colour({92, 58, 30});
    const uint8_t plankA = w.Colour({176, 124, 72});
    const uint8_t plankB = w.Colour({154, 106, 60});
    const uint8_t core = w.Colour({118, 82, 46});
    const uint8_t nail = w.Colour({70, 70, 76});
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool ex = x == 0 || x == n - 1, ey = y == 0 || y == n - 1,
                           ez = z == 0 || z == n - 1;
                const int boundary = ex + ey + ez;
                uint8_t c = core;
                if (boundary >= 2) {
                    c = frame;
                } else if (boundary == 1) {
                    // Face coordinates (a, b): planks run along a, brace corner to corner.
                    const int a = ex ? z : x, b = ey ? z : y;
                    c = (ey ? (x / 2) : (b / 2)) % 2 ? plankB : plankA;
                    if (!ey && (a == b || a == n - 1 - b)) c = frame;
                    if (!ey && (a == 1 || a == n - 2) && (b == 1 || b == n - 2)) c = nail;
                }
                m.Set(x, y, z, c);
            }
}

// 8 x 12 x 8 barrel: bulging staves in two tones, iron bands near both ends,
// lids with a darker rim.
void Barrel(VoxWriter& w) {
    const int sx = 8, sy = 12, sz = 8;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t staveA = w.Colour({150, 96, 48});
    const uint8_t staveB = w.Colour({128, 80, 40});
    const uint8_t band = w.Colour({88, 90, 98});
    const uint8_t lid = w.Colour({112, 72, 36});
    const uint8_t rim = w.Colour({84, 54, 28});
    const float cx = (sx - 1) * 0.5f, cz = (sz - 1) * 0.5f;
    for (int y = 0; y < sy; ++y) {
        const float r = 3.1f + 0.9f * std::sin(kPi * (y + 0.5f) / sy);
        for (int z = 0; z < sz; ++z)
            for (int x = 0; x < sx; ++x) {
                const float dx = x - cx, dz = z - cz;
                const float d = std::sqrt(dx * dx + dz * dz);
                if (d > r) continue;
                const bool shell = d > r - 1.2f;
                uint8_t c;
                if (y == 0 || y == sy - 1) {
                    c = shell ? rim : lid;
                } else if (shell && (y == 2 || y == 3 || y == sy - 3 || y == sy - 4)) {
                    c = band;
                } else {
                    const float angle = std::atan2(dz, dx) + kPi;
                    c = int(angle / (2 * kPi / 10)) % 2 ? staveB : staveA;
                }
                m.Set(x, y, z, c);
            }
    }
}

// Brick colours shared by the wall sections and the loose brick blocks.
struct BrickColours {
    uint8_t bricks[4];  // three reds and the odd stone
    uint8_t mortar;
};

BrickColours BrickPalette(VoxWriter& w) {
    return {{w.Colour({164, 62, 46}), w.Colour({178, 80, 58}), w.Colour({142, 52, 40}),
             w.Colour({124, 112, 100})},
            w.Colour({196, 188, 172})};
}

// Courses of 5-long, 2-high bricks over the rows below `height`, mortar recessed on
// both faces; `seed` varies which brick gets which colour.
void LayBricks(VoxModelBuilder& m, const BrickColours& c, int height, int seed) {
    const Vector3Int n = m.size();
    for (int z = 0; z < n.z; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < n.x; ++x) {
                const int course = y / 3;
                const int along = x + (course % 2) * 3;
                const bool joint = y % 3 == 2 || along % 6 == 5;
                if (joint) {
                    if (z != 0 && z != n.z - 1) m.Set(x, y, z, c.mortar);
                    continue;
                }
                const uint32_t h = Hash(along / 6, course, seed);
                m.Set(x, y, z, c.bricks[h % 16 == 0 ? 3 : h % 3]);
            }
}

// 24 x 16 x 4 wall section: brick courses under a stone coping.
void Wall(VoxWriter& w) {
    const int sx = 24, sy = 16, sz = 4;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    LayBricks(m, BrickPalette(w), sy - 1, 7);
    const uint8_t coping = w.Colour({150, 150, 146});
    for (int z = 0; z < sz; ++z)
        for (int x = 0; x < sx; ++x) m.Set(x, sy - 1, z, coping);
}

// Loose blocks a breakable wall is stacked from: model 0 is the 6 x 6 x 4 half
// block that ends every other course, models 1 to 3 are 12 x 6 x 4 blocks of two
// courses, each with its own run of colours.
void Bricks(VoxWriter& w) {
    const BrickColours c = BrickPalette(w);
    LayBricks(w.AddModel({6, 6, 4}), c, 6, 7);
    for (int seed : {13, 30, 9}) LayBricks(w.AddModel({12, 6, 4}), c, 6, seed);
}

// 10 x 40 x 10 round stone tower: hollow with a floor, stone blocks in three
// greys with darker joints, a door, windows on four sides, a lighter band and
// a wooden top floor under battlements.
void Tower(VoxWriter& w) {
    const int sx = 10, sy = 40, sz = 10;
    VoxModelBuilder& m = w.AddModel({sx, sy, sz});
    const uint8_t stones[3] = {w.Colour({134, 132, 126}), w.Colour({116, 115, 111}),
                               w.Colour({150, 146, 136})};
    const uint8_t joint = w.Colour({92, 92, 90});
    const uint8_t band = w.Colour({178, 172, 158});
    const uint8_t wood = w.Colour({112, 80, 50});
    const uint8_t door = w.Colour({86, 56, 30});
    const float c = 4.5f;
    for (int y = 0; y < sy; ++y)
        for (int z = 0; z < sz; ++z)
            for (int x = 0; x < sx; ++x) {
                const float dx = x - c, dz = z - c;
                const float d = std::sqrt(dx * dx + dz * dz);
                if (d > 5.0f) continue;
                const float angle = std::atan2(dz, dx) + kPi;  // 0..2 pi
                const bool wall = d >= 3.0f;
                if (!wall && y != 0 && y != 35) continue;  // hollow, floors at 0 and 35
                if (!wall) {
                    m.Set(x, y, z, y == 0 ? stones[1] : wood);
                    continue;
                }
                // Battlements: eight merlons on the top three layers.
                if (y >= 37 && int(angle / (2 * kPi / 8)) % 2) continue;
                // Windows on four sides at two heights; a door facing -z.
                const float side = std::fmod(angle + kPi / 4, kPi / 2) - kPi / 4;
                if ((y >= 13 && y <= 16) || (y >= 26 && y <= 29)) {
                    if (std::fabs(side) < 0.22f) continue;
                }
                if (y >= 1 && y <= 6 && z < 4 && std::fabs(dx) <= 1.0f) {
                    if (d < 4.0f) m.Set(x, y, z, door);  // recessed door leaf
                    continue;
                }
                uint8_t col;
                if (y == 10 || y == 23 || y == 36) {
                    col = band;
                } else if (y % 4 == 3) {
                    col = joint;
                } else {
                    const int course = y / 4;
                    const int block = int((angle + course * 0.35f) / (2 * kPi / 12));
                    col = stones[Hash(block, course, 3) % 3];
                }
                m.Set(x, y, z, col);
            }
}

}  // namespace

const std::vector<ModelRecipe>& Recipes() {
    static const std::vector<ModelRecipe> recipes = {{"crate", Crate},
                                                     {"barrel", Barrel},
                                                     {"wall", Wall},
                                                     {"tower", Tower},
                                                     {"bricks", Bricks},
                                                     {"body_rookie", Body<kRookie>},
                                                     {"body_tomato", Body<kTomato>},
                                                     {"body_lime", Body<kLime>},
                                                     {"ramp", Ramp},
                                                     {"plank", Plank},
                                                     {"steps", StepsBlock},
                                                     {"pillar", Pillar},
                                                     {"cone", Cone},
                                                     {"fence", Fence},
                                                     {"table", Table},
                                                     {"ball", Ball},
                                                     {"barrier", Barrier},
                                                     {"body_dummy", Body<kDummy>},
                                                     {"body_bruiser", Body<kBruiser>},
                                                     {"body_knight", Body<kKnight>},
                                                     {"body_astronaut", Body<kAstronaut>},
                                                     {"body_robot", Body<kRobot>},
                                                     {"body_chef", Body<kChef>},
                                                     {"body_zombie", Body<kZombie>},
                                                     {"mine", Mine},
                                                     {"bouncepad", BouncePad},
                                                     {"pushbelt", PushBelt},
                                                     {"gear", GearWheel},
                                                     {"webpost", WebPost},
                                                     {"gate", Gate},
                                                     {"domino", Domino},
                                                     {"dartsboard", DartsBoard},
                                                     {"glovepost", GlovePost}};
    return recipes;
}

}  // namespace ty::voxgen
