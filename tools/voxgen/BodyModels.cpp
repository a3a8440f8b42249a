#include "BodyModels.h"

#include <cmath>
#include <cstdlib>

#include "Shapes.h"
#include "content/SkinOutfits.h"

namespace ty::voxgen {
namespace {

using content::Outfit;
using content::OutfitPad;

// Keep the colours in step with content::Skins() and content::EnemyLooks().
struct LookColours {
    Color32 skin, shirt, trousers, shoes, hair;
    Outfit outfit;
};
constexpr LookColours kLooks[] = {
    {{0xF1, 0xC2, 0x7D},
     {0x2F, 0x80, 0xED},
     {0x34, 0x49, 0x5E},
     {0x1B, 0x1B, 0x1B},
     {0x5B, 0x3A, 0x1E},
     Outfit::None},
    {{0xE0, 0xAC, 0x69},
     {0xE7, 0x4C, 0x3C},
     {0xF2, 0xF2, 0xF2},
     {0x2D, 0x2D, 0x2D},
     {0xF5, 0xD1, 0x42},
     Outfit::None},
    {{0x8D, 0x55, 0x24},
     {0x7E, 0xD9, 0x57},
     {0x6C, 0x34, 0x83},
     {0xFF, 0xFF, 0xFF},
     {0x11, 0x11, 0x11},
     Outfit::None},
    {{0xE8, 0xB9, 0x8A},
     {0xA9, 0xB2, 0xBC},
     {0x5D, 0x66, 0x70},
     {0x3B, 0x41, 0x48},
     {0x6E, 0x4B, 0x2A},
     Outfit::Knight},
    {{0xF1, 0xC2, 0x7D},
     {0xF4, 0xF5, 0xF7},
     {0xE2, 0xE5, 0xEA},
     {0x7F, 0x8C, 0x8D},
     {0x3A, 0x2A, 0x1A},
     Outfit::Astronaut},
    {{0xB4, 0xBC, 0xC6},
     {0x4F, 0x7C, 0xAC},
     {0x5F, 0x6A, 0x75},
     {0x3A, 0x3F, 0x45},
     {0x2B, 0x2F, 0x33},
     Outfit::Robot},
    {{0xE0, 0xAC, 0x69},
     {0xFA, 0xFA, 0xFA},
     {0x22, 0x22, 0x22},
     {0x1B, 0x1B, 0x1B},
     {0x4A, 0x2C, 0x16},
     Outfit::Chef},
    {{0x86, 0xB0, 0x5A},
     {0x6A, 0x7D, 0x8C},
     {0x5B, 0x4A, 0x3A},
     {0x3E, 0x3E, 0x3E},
     {0x3D, 0x4A, 0x2F},
     Outfit::Zombie},
    {{0xF2, 0xC2, 0x30},
     {0xF2, 0x8C, 0x28},
     {0x3A, 0x3A, 0x44},
     {0x20, 0x20, 0x20},
     {0xF2, 0xC2, 0x30},
     Outfit::None},
    {{0x9C, 0x6B, 0x4E},
     {0x6B, 0x27, 0x37},
     {0x2E, 0x2E, 0x2E},
     {0x5A, 0x3A, 0x22},
     {0x2A, 0x2A, 0x2A},
     Outfit::None},
};

Color32 Shade(Color32 c, float k) {
    auto f = [k](uint8_t v) {
        const float x = float(v) * k;
        return uint8_t(x > 255.0f ? 255.0f : x);
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Bone sizes in voxels and which colour covers them (0 skin, 1 shirt, 2 trousers,
// 3 shoes at the bottom of trousers).
struct PartShape {
    Vector3Int size;
    int colour;
};
constexpr PartShape kParts[] = {
    {{14, 9, 8}, 2},    // pelvis
    {{15, 16, 9}, 1},   // chest
    {{10, 11, 10}, 0},  // head
    {{5, 12, 5}, 1},    // upper arm L
    {{4, 11, 4}, 0},    // lower arm L
    {{5, 12, 5}, 1},    // upper arm R
    {{4, 11, 4}, 0},    // lower arm R
    {{6, 17, 6}, 2},    // upper leg L
    {{5, 17, 6}, 3},    // lower leg L
    {{6, 17, 6}, 2},    // upper leg R
    {{5, 17, 6}, 3},    // lower leg R
};
constexpr int kPartCount = int(sizeof(kParts) / sizeof(kParts[0]));

// One part's model: the plain part sits at `o` inside the padded grid.
struct Part {
    VoxWriter& w;
    VoxModelBuilder& m;
    const LookColours& s;
    int part;
    Vector3Int o, n;  // the plain part's corner in the grid and its size

    // Fills the cells [a, b) of the grid.
    void Box(Vector3Int a, Vector3Int b, uint8_t c) const {
        for (int y = a.y; y < b.y; ++y)
            for (int z = a.z; z < b.z; ++z)
                for (int x = a.x; x < b.x; ++x) m.Set(x, y, z, c);
    }
    // Two tones of a colour, chosen per cell.
    uint8_t Tone(Color32 c, int x, int y, int z, float dark = 0.88f) const {
        return Hash(x, y, z + part * 31) % 3 == 0 ? w.Colour(Shade(c, dark)) : w.Colour(c);
    }
    bool Surface(int x, int y, int z) const {
        const Vector3Int g = m.size();
        return x == 0 || z == 0 || y == 0 || x == g.x - 1 || y == g.y - 1 || z == g.z - 1 ||
               !m.Get(x - 1, y, z) || !m.Get(x + 1, y, z) || !m.Get(x, y, z - 1) ||
               !m.Get(x, y, z + 1) || !m.Get(x, y - 1, z) || !m.Get(x, y + 1, z);
    }
};

// The base colour of a part's surface; outfits colour some parts their own way.
Color32 PartColour(const LookColours& s, int part) {
    const int kind = kParts[part].colour;
    if (s.outfit == Outfit::Knight && (part == 4 || part == 6)) return s.shoes;     // gauntlets
    if (s.outfit == Outfit::Astronaut && (part == 4 || part == 6)) return s.shoes;  // gloves
    return kind == 0 ? s.skin : kind == 1 ? s.shirt : s.trousers;
}

// A rounded box: a surface in two tones of its colour over a red core, so every
// hole shows. Cell (x, y, z) is in the plain part's own frame.
void PlainPart(const Part& p) {
    const LookColours& s = p.s;
    const Vector3Int n = p.n;
    const Color32 base = PartColour(s, p.part);
    const uint8_t core = p.w.Colour({150, 32, 38});
    const uint8_t deep = p.w.Colour({236, 226, 206});  // bone
    const uint8_t shoe = p.w.Colour(s.shoes), shoeB = p.w.Colour(Shade(s.shoes, 0.8f));
    const uint8_t skin = p.w.Colour(s.skin);
    const uint8_t belt = p.w.Colour(Shade(s.trousers, 0.6f));
    const float cx = (n.x - 1) * 0.5f, cz = (n.z - 1) * 0.5f;
    for (int y = 0; y < n.y; ++y)
        for (int z = 0; z < n.z; ++z)
            for (int x = 0; x < n.x; ++x) {
                // Knock the vertical edges off.
                const bool edgeX = x == 0 || x == n.x - 1, edgeZ = z == 0 || z == n.z - 1;
                if (edgeX && edgeZ) continue;
                // Big parts get a two-voxel skin; limbs one, so they keep a core.
                const bool thick = n.x >= 8 && n.z >= 8;
                const bool surface = edgeX || edgeZ || y == 0 || y == n.y - 1 ||
                                     (thick && (x == 1 || x == n.x - 2 || z == 1 || z == n.z - 2));
                uint8_t c;
                if (!surface) {
                    const float dx = x - cx, dz = z - cz;
                    c = dx * dx + dz * dz < 1.0f ? deep : core;
                } else {
                    c = Hash(x, y, z + p.part * 31) % 3 == 0 ? p.w.Colour(Shade(base, 0.9f))
                                                             : p.w.Colour(base);
                    if (kParts[p.part].colour == 3 && y < 5) c = y == 0 ? shoeB : shoe;
                    if (p.part == 0 && y == n.y - 2) c = belt;
                    // The neck rises in skin from the chest.
                    if (p.part == 1 && y == n.y - 1 && std::abs(x - int(cx)) <= 2 &&
                        std::abs(z - int(cz)) <= 2)
                        c = skin;
                }
                p.m.Set(p.o.x + x, p.o.y + y, p.o.z + z, c);
            }
    if (p.part == 2) {
        // A face on +Z: eyes, cheeks and a mouth.
        const uint8_t eye = p.w.Colour({24, 24, 30}), mouth = p.w.Colour({120, 40, 40});
        const int front = p.o.z + n.z - 1;
        for (int x : {2, 7}) {
            p.m.Set(p.o.x + x, p.o.y + 6, front, eye);
            p.m.Set(p.o.x + x, p.o.y + 7, front, eye);
        }
        for (int x = 3; x <= 6; ++x) p.m.Set(p.o.x + x, p.o.y + 3, front, mouth);
    }
}

// Recolours the outer cells of the plain part with what `colourAt` makes of them.
template <typename F>
void Repaint(const Part& p, F colourAt) {
    for (int y = 0; y < p.n.y; ++y)
        for (int z = 0; z < p.n.z; ++z)
            for (int x = 0; x < p.n.x; ++x) {
                const int gx = p.o.x + x, gy = p.o.y + y, gz = p.o.z + z;
                if (!p.m.Get(gx, gy, gz) || !p.Surface(gx, gy, gz)) continue;
                const uint8_t c = colourAt(x, y, z, p.m.Get(gx, gy, gz));
                p.m.Set(gx, gy, gz, c);
            }
}

// A shell of `c` over the grid cells [a, b) with its vertical edges rounded off.
void Shell(const Part& p, Vector3Int a, Vector3Int b, Color32 c, bool top) {
    for (int y = a.y; y < b.y; ++y)
        for (int z = a.z; z < b.z; ++z)
            for (int x = a.x; x < b.x; ++x) {
                const bool ex = x == a.x || x == b.x - 1, ez = z == a.z || z == b.z - 1;
                if (ex && ez) continue;
                if (ex || ez || (top && y == b.y - 1)) p.m.Set(x, y, z, p.Tone(c, x, y, z));
            }
}

void Knight(const Part& p) {
    const Color32 steel = p.s.shirt, light = Shade(p.s.shirt, 1.15f);
    const uint8_t slit = p.w.Colour({20, 22, 28}), plume = p.w.Colour({200, 30, 40});
    const Vector3Int g = p.m.size();
    if (p.part == 2) {
        // A closed helm down to the jaw, a visor slit and breathing holes, a plume.
        Shell(p, {0, 2, 0}, {g.x, p.o.y + p.n.y + 1, g.z}, steel, true);
        const int front = g.z - 1;
        for (int x = 2; x < g.x - 2; ++x) p.m.Set(x, 7, front, slit);
        for (int x = 3; x < g.x - 3; x += 2) p.m.Set(x, 4, front, slit);
        for (int y = 2; y < 11; ++y) p.m.Set(g.x / 2, y, front, p.w.Colour(light));
        for (int y = p.o.y + p.n.y + 1; y < g.y; ++y)
            for (int z = 2 + (y - 12); z < g.z - 2; ++z) {
                p.m.Set(g.x / 2 - 1, y, z, plume);
                p.m.Set(g.x / 2, y, z, plume);
            }
    } else if (p.part == 1) {
        // A breastplate with a bright ridge down the middle.
        Shell(p, {0, 2, 0}, {g.x, g.y - 1, g.z}, steel, false);
        for (int y = 2; y < g.y - 1; ++y) p.m.Set(g.x / 2, y, g.z - 1, p.w.Colour(light));
        for (int x = 1; x < g.x - 1; ++x) p.m.Set(x, 2, g.z - 1, p.w.Colour(Shade(steel, 0.6f)));
    } else if (p.part == 3 || p.part == 5) {
        // Pauldrons: a dome over the shoulder.
        Shell(p, {0, g.y - 5, 0}, g, light, true);
    } else if (p.part == 8 || p.part == 10) {
        // Greaves down the shin, a knee cop at the top.
        for (int y = 5; y < p.n.y; ++y)
            for (int x = 1; x < p.n.x - 1; ++x) p.m.Set(x, y, g.z - 1, p.Tone(steel, x, y, 0));
        p.Box({0, p.n.y - 3, g.z - 2}, {p.n.x, p.n.y, g.z}, p.w.Colour(light));
    }
}

void Astronaut(const Part& p) {
    const Color32 white = p.s.shirt;
    const Color32 orange{0xF3, 0x8B, 0x1F};
    const Vector3Int g = p.m.size();
    if (p.part == 2) {
        // A round helmet: white shell, a dark visor with a glint, a grey collar.
        const float cx = (g.x - 1) * 0.5f, cy = 7.0f, cz = (g.z - 1) * 0.5f, r = 7.6f;
        const uint8_t visor = p.w.Colour({28, 42, 70}), glint = p.w.Colour({170, 200, 235});
        const uint8_t gold = p.w.Colour({212, 160, 23}), collar = p.w.Colour({110, 118, 128});
        for (int y = 0; y < g.y; ++y)
            for (int z = 0; z < g.z; ++z)
                for (int x = 0; x < g.x; ++x) {
                    const float dx = x - cx, dy = y - cy, dz = z - cz;
                    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
                    if (d > r) {
                        p.m.Clear(x, y, z);
                        continue;
                    }
                    if (d <= r - 1.3f) continue;
                    uint8_t c = p.Tone(white, x, y, z, 0.92f);
                    if (y <= 1) c = collar;
                    const bool face = dz > 2.0f && std::fabs(dx) < 4.6f && dy > -3.0f && dy < 3.0f;
                    if (face) c = (dx > 1.0f && dx < 2.5f && dy > 0.5f) ? glint : visor;
                    if (dz > 2.0f && (std::fabs(dx) >= 4.6f && std::fabs(dx) < 5.6f) &&
                        std::fabs(dy) < 3.0f)
                        c = gold;
                    p.m.Set(x, y, z, c);
                }
    } else if (p.part == 1) {
        // A life-support pack on the back, a control box and flag stripes on the front.
        const uint8_t pack = p.w.Colour({205, 210, 218}), vent = p.w.Colour({70, 76, 86});
        p.Box({2, 2, 0}, {g.x - 2, g.y - 1, p.o.z}, pack);
        for (int y = 4; y < g.y - 3; y += 2)
            for (int x = 4; x < g.x - 4; ++x) p.m.Set(x, y, 0, vent);
        const int front = g.z - 1;
        p.Box({5, 7, front}, {g.x - 5, 11, g.z}, p.w.Colour({90, 98, 110}));
        p.m.Set(6, 9, front, p.w.Colour({230, 50, 50}));
        p.m.Set(8, 9, front, p.w.Colour({60, 200, 90}));
        p.m.Set(10, 9, front, p.w.Colour({60, 120, 230}));
        for (int x : {0, g.x - 1})
            p.Box({x, 10, p.o.z + 2}, {x + 1, 14, p.o.z + p.n.z - 2}, p.w.Colour(orange));
    } else if (p.part == 7 || p.part == 9 || p.part == 3 || p.part == 5) {
        Repaint(p, [&](int, int y, int, uint8_t c) { return y == 2 ? p.w.Colour(orange) : c; });
    }
}

void Robot(const Part& p) {
    const Color32 metal = p.s.skin;
    const Vector3Int g = p.m.size();
    const uint8_t dark = p.w.Colour({40, 44, 50});
    if (p.part == 2) {
        // A square box head with glowing eyes, a grille, bolts and an antenna.
        const int top = p.o.y + p.n.y;  // first row above the head
        for (int y = 0; y < top; ++y)
            for (int z = 0; z < g.z; ++z)
                for (int x = 0; x < g.x; ++x) {
                    const bool inner =
                        x > 1 && x < g.x - 2 && z > 1 && z < g.z - 2 && y > 1 && y < top - 2;
                    p.m.Set(x, y, z,
                            inner ? p.w.Colour({150, 32, 38}) : p.Tone(metal, x, y, z, 0.85f));
                }
        const int front = g.z - 1;
        const uint8_t glow = p.w.Colour({60, 230, 255}), grille = dark;
        for (int x0 : {2, g.x - 4}) p.Box({x0, 6, front}, {x0 + 2, 8, g.z}, glow);
        for (int x = 3; x < g.x - 3; ++x) p.m.Set(x, 3, front, x % 2 ? grille : glow);
        for (int x : {0, g.x - 1}) p.Box({x, 5, 5}, {x + 1, 7, 7}, p.w.Colour({200, 60, 40}));
        p.Box({g.x / 2 - 1, top, g.z / 2 - 1}, {g.x / 2 + 1, g.y - 1, g.z / 2 + 1}, dark);
        p.Box({g.x / 2 - 1, g.y - 1, g.z / 2 - 1}, {g.x / 2 + 1, g.y, g.z / 2 + 1},
              p.w.Colour({240, 50, 40}));
    } else if (p.part == 1) {
        // A control panel with a row of lamps.
        const int front = g.z - 1;
        p.Box({4, 5, front}, {g.x - 4, 12, g.z}, dark);
        const Color32 lamps[] = {{240, 60, 50}, {250, 200, 40}, {70, 220, 90}};
        for (int i = 0; i < 3; ++i) p.m.Set(5 + 2 * i, 9, front, p.w.Colour(lamps[i]));
        for (int x = 5; x < g.x - 5; ++x) p.m.Set(x, 7, front, p.w.Colour({60, 230, 255}));
    } else {
        // Joints banded in dark rubber, panel lines on the limbs.
        Repaint(p, [&](int, int y, int, uint8_t c) {
            return (y == 0 || y == p.n.y - 1 || y % 6 == 3) ? dark : c;
        });
    }
}

void Chef(const Part& p) {
    const Color32 white = p.s.shirt;
    const Vector3Int g = p.m.size();
    if (p.part == 2) {
        // A toque: a band around the brow, a tall pleated column and a puffed top;
        // a moustache under the nose.
        const int brow = p.o.y + 8;
        Shell(p, {0, brow, 0}, {g.x, brow + 3, g.z}, white, false);
        for (int y = brow + 3; y < g.y - 5; ++y)
            for (int z = 1; z < g.z - 1; ++z)
                for (int x = 1; x < g.x - 1; ++x) {
                    const bool ex = x == 1 || x == g.x - 2, ez = z == 1 || z == g.z - 2;
                    if (ex && ez) continue;
                    p.m.Set(x, y, z,
                            (x + z) % 3 == 0 ? p.w.Colour(Shade(white, 0.9f)) : p.w.Colour(white));
                }
        const float cx = (g.x - 1) * 0.5f, cz = (g.z - 1) * 0.5f;
        for (int y = g.y - 5; y < g.y; ++y)
            for (int z = 0; z < g.z; ++z)
                for (int x = 0; x < g.x; ++x) {
                    const float dx = x - cx, dz = z - cz, dy = float(y - (g.y - 5)) - 1.5f;
                    if (dx * dx + dz * dz + 2.2f * dy * dy > 40.0f) continue;
                    p.m.Set(x, y, z, p.Tone(white, x, y, z, 0.93f));
                }
        const uint8_t tache = p.w.Colour(p.s.hair);
        for (int x = 2; x <= 7; ++x) p.m.Set(p.o.x + x, p.o.y + 4, p.o.z + p.n.z - 1, tache);
    } else if (p.part == 0 || p.part == 1) {
        // The apron: a bib on the chest, a skirt down over the thighs.
        const uint8_t apron = p.w.Colour({236, 236, 232}), tie = p.w.Colour({180, 40, 40});
        const int front = g.z - 1;
        if (p.part == 1) {
            p.Box({4, 0, front}, {g.x - 4, 12, g.z}, apron);
            for (int y : {4, 8})
                for (int x : {2, g.x - 3})
                    p.m.Set(x, y, p.o.z + p.n.z - 1, p.w.Colour({30, 30, 30}));
        } else {
            p.Box({1, 0, front}, {g.x - 1, p.o.y + p.n.y - 1, g.z}, apron);
            p.Box({0, p.o.y + p.n.y - 2, p.o.z}, {g.x, p.o.y + p.n.y - 1, g.z}, tie);
        }
    }
    // Chequered trousers.
    if (kParts[p.part].colour == 2 || (kParts[p.part].colour == 3)) {
        const uint8_t a = p.w.Colour({30, 30, 30}), b = p.w.Colour({235, 235, 235});
        Repaint(p, [&](int x, int y, int z, uint8_t c) {
            if (kParts[p.part].colour == 3 && y < 5) return c;
            if (p.part == 0 && y >= p.n.y - 2) return c;
            return ((x + z) / 2 + y / 2) % 2 ? a : b;
        });
    }
}

void Zombie(const Part& p) {
    const uint8_t skin = p.w.Colour(p.s.skin), rot = p.w.Colour(Shade(p.s.skin, 0.7f));
    const uint8_t blood = p.w.Colour({110, 20, 24}), bone = p.w.Colour({236, 226, 206});
    const Vector3Int g = p.m.size();
    const int kind = kParts[p.part].colour;
    if (kind == 1 || kind == 2 || kind == 3) {
        // Torn clothes: rips that show the green skin, a ragged hem.
        Repaint(p, [&](int x, int y, int z, uint8_t c) {
            if (kind == 3 && y < 5) return c;
            const uint32_t h = Hash(x / 2, y / 2, z + p.part * 7);
            if (h % 6 == 0) return skin;
            if (h % 17 == 1) return blood;
            return c;
        });
        if (p.part == 1)
            for (int z = 0; z < p.n.z; ++z)
                for (int x = 0; x < p.n.x; ++x)
                    if (Hash(x, z, 99) % 3 == 0) p.m.Set(p.o.x + x, p.o.y, p.o.z + z, skin);
    }
    if (p.part == 2) {
        // One eye bulging red, the other sunk; a crooked mouth with teeth, a stitch.
        const int front = p.o.z + p.n.z - 1;
        const uint8_t red = p.w.Colour({220, 40, 30}), black = p.w.Colour({15, 15, 15});
        p.Box({p.o.x + 1, p.o.y + 6, front}, {p.o.x + 4, p.o.y + 8, front + 1}, red);
        p.m.Set(p.o.x + 7, p.o.y + 6, front, black);
        p.m.Set(p.o.x + 7, p.o.y + 7, front, rot);
        for (int x = 2; x <= 7; ++x)
            p.m.Set(p.o.x + x, p.o.y + 2 + (x > 4 ? 1 : 0), front, x % 2 ? bone : blood);
        for (int y = 4; y < 10; ++y) p.m.Set(p.o.x + 8, p.o.y + y, front, black);
    } else if (p.part == 4) {
        // The left forearm ends in a stump with the bone sticking out.
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < p.n.z; ++z)
                for (int x = 0; x < p.n.x; ++x) p.m.Clear(p.o.x + x, p.o.y + y, p.o.z + z);
        p.Box({p.o.x + 1, p.o.y, p.o.z + 1}, {p.o.x + 3, p.o.y + 3, p.o.z + 3}, bone);
        for (int z = 0; z < p.n.z; ++z)
            for (int x = 0; x < p.n.x; ++x) p.m.Set(p.o.x + x, p.o.y + 3, p.o.z + z, blood);
        p.Box({p.o.x + 1, p.o.y + 3, p.o.z + 1}, {p.o.x + 3, p.o.y + 4, p.o.z + 3}, bone);
    } else if (p.part == 6) {
        // The right forearm swollen and blotched, a big hand.
        for (int y = 0; y < g.y; ++y)
            for (int z = 0; z < g.z; ++z)
                for (int x = 0; x < g.x; ++x) {
                    const bool ex = x == 0 || x == g.x - 1, ez = z == 0 || z == g.z - 1;
                    if (ex && ez) continue;
                    if (p.m.Get(x, y, z) && !(ex || ez)) continue;
                    if (y > 8 && (ex || ez)) continue;
                    p.m.Set(x, y, z, Hash(x, y, z) % 4 == 0 ? rot : skin);
                }
    }
}

void Dress(const Part& p) {
    switch (p.s.outfit) {
        case Outfit::Knight:
            return Knight(p);
        case Outfit::Astronaut:
            return Astronaut(p);
        case Outfit::Robot:
            return Robot(p);
        case Outfit::Chef:
            return Chef(p);
        case Outfit::Zombie:
            return Zombie(p);
        case Outfit::None:
            return;
    }
}

}  // namespace

void BodyModel(VoxWriter& w, int look) {
    const LookColours& s = kLooks[look];
    for (int part = 0; part < kPartCount; ++part) {
        const OutfitPad pad = content::PadOf(s.outfit, part);
        const Vector3Int n = kParts[part].size;
        const Vector3Int grid{n.x + pad.left + pad.right, n.y + pad.down + pad.up,
                              n.z + pad.back + pad.front};
        VoxModelBuilder& m = w.AddModel(grid);
        const Part p{w, m, s, part, {pad.left, pad.down, pad.back}, n};
        PlainPart(p);
        Dress(p);
    }
}

}  // namespace ty::voxgen
