// "Street": a block of town around a road loop. The road is flat and wide with
// low kerbs, zebra crossings with dropped kerbs, a hump and a kicker for cars;
// the spawn point stands on a terrace in the middle of the loop, whose stairs
// and slide send a ragdoll into the barriers and crates by the south road, and
// whose back slide drops into the park.
#include <cmath>

#include "content/Course.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/VoxelKit.h"
#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ty::content {
namespace {

// The road's centre line runs round a rectangle of these half sizes.
constexpr float kLoopX = 30.0f, kLoopZ = 20.0f;
constexpr float kRoadWidth = 8.0f;
constexpr float kKerbHeight = 0.12f, kKerbWidth = 0.3f;
// Road edges: the island inside, the outer pavement outside.
constexpr float kInnerX = kLoopX - 0.5f * kRoadWidth, kInnerZ = kLoopZ - 0.5f * kRoadWidth;
constexpr float kOuterX = kLoopX + 0.5f * kRoadWidth, kOuterZ = kLoopZ + 0.5f * kRoadWidth;
constexpr float kWorld = 100.0f;
// Road markings sit this far over the asphalt.
constexpr float kPaint = 0.015f;
constexpr float kTerraceTop = 6.0f;
// The park's lawn is a step up from the island's pavement.
constexpr float kLawnTop = kKerbHeight + 0.1f;

const Color kAsphalt = Color::FromHex(0x4B4F55), kPaving = Color::FromHex(0xCFC8BA);
const Color kKerb = Color::FromHex(0xE6E6E0), kWhite = Color::FromHex(0xF4F4F0);
const Color kGrass = Color::FromHex(0x7BC86C), kHump = Color::FromHex(0xE0B040);

// A flat box from (x0, z0) to (x1, z1) with its top at `top`, reaching down into the ground.
GameObject* Area(Engine& e, const char* name, float x0, float z0, float x1, float z1, float top,
                 Color c) {
    const float bottom = -0.2f;
    return Block(e, name, {0.5f * (x0 + x1), 0.5f * (top + bottom), 0.5f * (z0 + z1)},
                 {x1 - x0, top - bottom, z1 - z0}, c);
}

// A ring of kerb stones between the rectangles of half sizes (hx, hz) and (hx + w, hz + w).
void KerbRing(Engine& e, float hx, float hz) {
    const float w = kKerbWidth;
    for (float s : {-1.0f, 1.0f}) {
        Area(e, "Kerb", -hx - w, s * hz, hx + w, s * (hz + w), kKerbHeight, kKerb);
        Area(e, "Kerb", s * hx, -hz, s * (hx + w), hz, kKerbHeight, kKerb);
    }
}

// Paint on the road: a box `size` long and wide lying on the asphalt.
void Paint(Engine& e, const char* name, float x, float z, float sx, float sz, Color c = kWhite) {
    Block(e, name, {x, kPaint - 0.01f, z}, {sx, 0.02f, sz}, c);
}

// Pavements, kerbs and the asphalt between them.
void Roads(Engine& e) {
    Block(e, "Road", {0, -0.5f, 0}, {2 * kWorld, 1, 2 * kWorld}, kAsphalt);
    const float w = kKerbWidth;
    // The island inside the loop, kerbed on its edge.
    Area(e, "Pavement", -kInnerX + w, -kInnerZ + w, kInnerX - w, kInnerZ - w, kKerbHeight, kPaving);
    KerbRing(e, kInnerX - w, kInnerZ - w);
    // The pavement outside, in four pieces that meet without overlapping.
    const float ox = kOuterX + w, oz = kOuterZ + w;
    for (float s : {-1.0f, 1.0f}) {
        Area(e, "Pavement", -kWorld, s * oz, kWorld, s * kWorld, kKerbHeight, kPaving);
        Area(e, "Pavement", s * ox, -oz, s * kWorld, oz, kKerbHeight, kPaving);
    }
    KerbRing(e, kOuterX, kOuterZ);
    // A dashed centre line, broken where crossings and ramps are.
    auto clear = [](float along, float at) { return std::abs(along - at) > 3.0f; };
    for (float x = -kLoopX + 6; x <= kLoopX - 6; x += 4)
        for (float s : {-1.0f, 1.0f})
            if (clear(x, 14 * s)) Paint(e, "Line", x, s * kLoopZ, 2, 0.15f);
    for (float z = -kLoopZ + 6; z <= kLoopZ - 6; z += 4) {
        if (clear(z, 0)) Paint(e, "Line", -kLoopX, z, 0.15f, 2);
        if (std::abs(z) > 8) Paint(e, "Line", kLoopX, z, 0.15f, 2);
    }
}

// Zebra stripes across the road at a point of its centre line, and dropped kerbs
// both sides so a walker (or a wheel) rolls up onto the pavement.
void Crossing(Engine& e, Vector3 centre, bool alongX) {
    for (int i = 0; i < 6; ++i) {
        const float across = -2.5f + float(i);
        if (alongX)
            Paint(e, "Zebra", centre.x, centre.z + across, 3, 0.5f);
        else
            Paint(e, "Zebra", centre.x + across, centre.z, 0.5f, 3);
    }
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 dir = alongX ? Vector3{0, 0, s} : Vector3{s, 0, 0};
        const Vector3 edge = centre + dir * (0.5f * kRoadWidth);
        const Vector3 foot = edge - dir * 1.2f;
        Slab(e, "KerbRamp", {foot.x, 0, foot.z}, {edge.x, kKerbHeight, edge.z}, 3, 0, kKerb);
    }
}

// A hump across the east road, and in the north road's outer lane a long kicker
// and, east of where the park meets the road, a steeper jump to drive off.
void RoadRamps(Engine& e) {
    const float w = kRoadWidth - 0.6f;
    Slab(e, "Hump", {kLoopX, 0, -7}, {kLoopX, 0.5f, -3}, w, 0, kHump);
    Block(e, "Hump", {kLoopX, 0.25f, 0}, {w, 0.5f, 6}, kHump);
    Slab(e, "Hump", {kLoopX, 0.5f, 3}, {kLoopX, 0, 7}, w, 0, kHump);
    const float lane = kLoopZ + 0.25f * kRoadWidth;
    Slab(e, "Kicker", {-12, 0, lane}, {-6, 0.8f, lane}, 3.2f, 0, kHump);
    Slab(e, "Jump", {11, 0, lane}, {16, 0.84f, lane}, 3.2f, 0, kHump);
}

// The terrace the spawn point stands on, and its stairs and slide down to the south road.
void Terrace(Engine& e) {
    Block(e, "Terrace", {0, 0.5f * kTerraceTop, 0}, {10, kTerraceTop, 8}, Color::FromHex(0xB5654A));
    Block(e, "TerraceDeck", {0, kTerraceTop + 0.01f, 0}, {9.6f, 0.02f, 7.6f},
          Color::FromHex(0xC68642));
    CourseLook look;
    look.steps = Color::FromHex(0xB8B2A6);
    look.slide = Color::FromHex(0x5DADE2);
    look.rail = Color::FromHex(0x8E969E);
    // Course frame: turned to face -Z, so its +Z runs south from the terrace's front.
    Course c(e, 180, 4, kKerbHeight, {0, kTerraceTop, 4}, Vector3::zero(), look);
    c.Steps(6, 0.5f, 0.6f).SlideToFloor(11.5f);
    // Breakables on the island's kerbside where the slide runs out.
    c.CratePyramid(13.2f, 2, kKerbHeight);
    for (float x : {-3.0f, 3.0f})
        c.Prop(PropKind::Barrier, {x, kKerbHeight + kPropClearance, 14.6f});
    // Off the back, a steep slide down into the park, among balls and a picnic table.
    Course back(e, 0, 3, kLawnTop, {0, kTerraceTop, 4}, Vector3::zero(), look);
    back.Slide(4.5f, 38).SlideToFloor(10.5f);
    const float y = kLawnTop + kPropClearance;
    for (float x : {-1.2f, 0.0f, 1.2f})
        back.Prop(PropKind::Ball, {x, y, 11.8f + 0.4f * std::abs(x)});
    back.Prop(PropKind::Table, {0, y, 13.2f});
}

// Breakables along the far pavement, where the terrace's run ends, and at the crossings.
void Breakables(Engine& e) {
    const float y = kKerbHeight + kPropClearance;
    const float kerbside = -kOuterZ - 1.2f;
    for (float x : {-4.5f, -1.5f, 1.5f, 4.5f})
        DestructibleProp(e, PropKind::Barrier, {x, y, kerbside});
    for (float x : {-7.0f, 7.0f, -13.0f, -15.0f})
        DestructibleProp(e, PropKind::Cone, {x, y, kerbside});
    BrickWall(e, {0, kKerbHeight, -kOuterZ - 4.0f}, Quaternion::identity(), 5, 3);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 2 - row; ++i)
            DestructibleProp(e, PropKind::Crate,
                             {-6.5f + 1.03f * float(i) + 0.5f * float(row),
                              y + float(row) * (1 + kPropClearance), -kOuterZ - 3.0f});
    for (float x : {5.5f, 6.3f, 7.1f})
        DestructibleProp(e, PropKind::Barrel, {x, y, -kOuterZ - 3.0f});
    // Round the island: cones by the crossings, a table and crates by the lamps.
    for (float z : {-2.0f, 2.0f}) DestructibleProp(e, PropKind::Cone, {-kInnerX + 0.8f, y, z});
    for (float x : {12.0f, 16.0f}) DestructibleProp(e, PropKind::Cone, {x, y, kInnerZ - 0.8f});
    DestructibleProp(e, PropKind::Table, {14, y, -12});
    DestructibleProp(e, PropKind::Crate, {-18, y, 12}, Quaternion::Euler(0, 20, 0));
    DestructibleProp(e, PropKind::Barrel, {-16.8f, y, 12.4f});
    DestructibleProp(e, PropKind::Fence, {-8, kKerbHeight, kInnerZ - 1.5f});
    DestructibleProp(e, PropKind::Fence, {-5.6f, kKerbHeight, kInnerZ - 1.5f});
    for (float x : {-kOuterX - 2.0f, kOuterX + 2.0f})
        for (float z : {-8.0f, 8.0f})
            DestructibleProp(e, PropKind::Barrier, {x, y, z}, Quaternion::Euler(0, 90, 0));
}

// A building with rows of windows on the face towards the road (`facing`: unit, level).
void Building(Engine& e, Vector3 foot, Vector3 size, Vector3 facing, Color c) {
    const Quaternion rot = Quaternion::LookRotation(facing);
    GameObject* b = Block(e, "Building", foot + Vector3{0, 0.5f * size.y, 0}, size, c, rot);
    const Color glass = Color::FromHex(0x8FC1E3), frame = Color::FromHex(0xF2EFE8);
    const int floors = int(size.y / 3.2f), bays = int(size.x / 3.0f);
    for (int f = 0; f < floors; ++f)
        for (int i = 0; i < bays; ++i) {
            const float x =
                -0.5f * size.x + 3.0f * (float(i) + 0.5f) + 0.5f * (size.x - 3.0f * float(bays));
            const float y = -0.5f * size.y + 3.2f * float(f) + 1.9f;
            GameObject* w = e.CreateGameObject("Window", &b->transform());
            w->transform().setLocalPosition({x, y, 0.5f * size.z + 0.03f});
            w->AddComponent<MeshFilter>(
                Primitives::Box({1.6f, 1.7f, 0.06f}, f == 0 ? frame : glass));
            w->AddComponent<MeshRenderer>();
        }
    // A flat roof edge in a darker tone.
    Block(e, "Roof", foot + Vector3{0, size.y + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f},
          Color(c.r * 0.75f, c.g * 0.75f, c.b * 0.75f), rot, &b->transform());
}

void Town(Engine& e) {
    const Color colours[] = {Color::FromHex(0xE9C46A), Color::FromHex(0xF4A261),
                             Color::FromHex(0x8AB17D), Color::FromHex(0x9DB4C0),
                             Color::FromHex(0xE76F51), Color::FromHex(0xC3B1E1)};
    int k = 0;
    const float back = 8.0f;  // of the pavement, in front of the buildings
    for (float s : {-1.0f, 1.0f}) {
        for (float x = -36; x <= 36; x += 14, ++k)
            Building(e, {x, kKerbHeight, s * (kOuterZ + back + 6)},
                     {12, 9.6f + 3.2f * float(k % 3), 12}, {0, 0, -s}, colours[k % 6]);
        for (float z = -12; z <= 12; z += 24, ++k)
            Building(e, {s * (kOuterX + back + 6), kKerbHeight, z},
                     {20, 12.8f + 3.2f * float(k % 2), 12}, {-s, 0, 0}, colours[k % 6]);
    }
    // The park on the island: a lawn with trees, lamps along both long sides.
    Block(e, "Lawn", {0, kLawnTop - 0.1f, 9.5f}, {36, 0.2f, 9}, kGrass);
    for (float x : {-15.0f, -7.5f, 7.5f, 15.0f}) {
        Block(e, "Trunk", {x, 1.2f, 9.5f}, {0.4f, 2.4f, 0.4f}, Color::FromHex(0x7A5230));
        Block(e, "Leaves", {x, 3.2f, 9.5f}, {2.6f, 2.2f, 2.6f}, Color::FromHex(0x4E9F3D));
    }
    // None at x = 0, where the terrace's run comes down.
    for (float x : {-20.0f, -10.0f, 10.0f, 20.0f})
        for (float s : {-1.0f, 1.0f}) {
            const float z = s * (kInnerZ - 0.8f);
            Block(e, "LampPost", {x, 2.2f, z}, {0.16f, 4.4f, 0.16f}, Color::FromHex(0x3A3F47));
            GameObject* lamp =
                Block(e, "Lamp", {x, 4.45f, z}, {0.5f, 0.2f, 0.5f}, Color::FromHex(0xFFF3C4));
            lamp->GetComponent<MeshRenderer>()->material.emission = 0.8f;
        }
}

void BuildStreet(Engine& e) {
    MapEnvironment(e);
    Roads(e);
    Crossing(e, {-14, 0, -kLoopZ}, true);
    Crossing(e, {14, 0, kLoopZ}, true);
    Crossing(e, {-kLoopX, 0, 0}, false);
    RoadRamps(e);
    Terrace(e);
    Town(e);
    Breakables(e);
    // A little higher than the default view, to clear the terrace's stairs.
    MapManagers(e, {0, kTerraceTop, 0}, Quaternion::Euler(0, 180, 0), {{0, 3.0f, -5.0f}, 25.0f});
}

}  // namespace

void RegisterStreet(Engine& engine) { engine.RegisterScene("Street", BuildStreet); }

}  // namespace ty::content
