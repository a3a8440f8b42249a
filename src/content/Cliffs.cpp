// "Cliffs": a rock table high over a valley, made for long falls. Ahead of the
// spawn a tall staircase leads to a cliff ledge and a snowy ski jump that
// throws the body out over the landing slope and into a brick wall and
// crates; to the left ledges drop one below the other; to the right a short
// run-in goes off the edge onto crates on a ledge far below; behind, a long
// scree slope runs into barrels.
#include <cmath>

#include "content/Course.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/VoxelKit.h"
#include "platform/core/Core.h"

namespace ty::content {
namespace {

// The rock table is level with the spawn point; the valley floor lies this far below.
constexpr float kFloor = -30.0f;
constexpr float kTableEdge = 3.5f;

const Color kValley = Color::FromHex(0x86C77A), kRock = Color::FromHex(0x9A8877);
const Color kRockDark = Color::FromHex(0x7D6E62), kSnow = Color::FromHex(0xEEF4F8);
const Color kWood = Color::FromHex(0x9C6B3F);

CourseLook SnowLook() {
    CourseLook l;
    l.slide = kSnow;
    l.ramp = Color::FromHex(0xE8553D);
    l.steps = Color::FromHex(0xB9B3AA);
    l.rail = Color::FromHex(0x3C6E9E);
    l.ledge = kRock;
    return l;
}

Course CliffCourse(Engine& e, float yawDegrees, float width) {
    return Course(e, yawDegrees, width, kFloor, {0, 0, kTableEdge}, Vector3::zero(), SnowLook());
}

// Ahead: a staircase of twelve steep steps, a ledge, a cliff, the ski jump and its landing.
void JumpCourse(Engine& e) {
    Course c = CliffCourse(e, 0, 5);
    c.Steps(12, 0.7f, 0.7f).Slide(3, 5).Drop(4).Slide(3, 25);
    c.Slide(10, 38).Slide(3, 15).Ramp(2.5f, -25);
    c.Drop(3).Slide(10, 32).Slide(4, 15).SlideToFloor(c.end().z + 4);
    const float foot = c.end().z;
    c.Pad(foot + 40);
    c.Wall(foot + 4.0f, 4, 4);
    c.CratePyramid(foot + 9.0f, 3);
    c.Prop(PropKind::Tower, {-2.5f, kFloor, foot + 14.0f});
    c.Prop(PropKind::Pillar, {2.0f, kFloor, foot + 14.0f});
}

// Left: five ledges, each a few metres below the last, tilted so a body rolls off.
void LedgeCourse(Engine& e) {
    Course c = CliffCourse(e, 270, 5);
    c.Slide(2, 12);
    for (int i = 0; i < 4; ++i) c.Drop(4.5f).Slide(3, 14);
    c.Drop(3).Slide(4, 25).SlideToFloor(c.end().z + 3);
    const float foot = c.end().z;
    c.Pad(foot + 30);
    for (int i = 0; i < 4; ++i)
        c.Prop(PropKind::Barrel, {-1.2f + 0.8f * float(i), c.padTop() + kPropClearance,
                                  foot + 3.0f + 0.4f * float(i % 2)});
    c.Wall(foot + 7.0f, 3, 3);
}

// Right: off the edge after a short run-in, twelve metres down onto a ledge of crates.
void DropCourse(Engine& e) {
    Course c = CliffCourse(e, 90, 6);
    c.Slide(4, 20).Drop(12);
    const float ledgeY = c.end().y;
    const float ledgeZ = c.end().z;
    // A body thrown off the edge lands some ten metres out, at the ledge's lip: it
    // bursts through the crates and barrels there and goes on down the slope.
    c.Ledge(11);
    c.CratePyramid(ledgeZ + 8.8f, 3, ledgeY);
    for (float x : {-2.0f, 0.0f, 2.0f})
        c.Prop(PropKind::Barrel, {x, ledgeY + kPropClearance, ledgeZ + 10.3f});
    c.Slide(6, 30).Slide(4, 15).SlideToFloor(c.end().z + 4);
    const float foot = c.end().z;
    c.Pad(foot + 25);
    c.CratePyramid(foot + 4.0f, 2);
}

// Behind: a long scree slope in three pitches.
void ScreeCourse(Engine& e) {
    Course c = CliffCourse(e, 180, 5);
    c.Slide(10, 32).Slide(4, 12).Slide(12, 35).Slide(4, 10).Slide(10, 30);
    c.SlideToFloor(c.end().z + 5);
    const float foot = c.end().z;
    c.Pad(foot + 30);
    for (int i = 0; i < 5; ++i)
        c.Prop(PropKind::Barrel, {-1.6f + 0.8f * float(i), c.padTop() + kPropClearance,
                                  foot + 4.0f + 0.5f * float(i % 2)});
    c.Prop(PropKind::Wall, {0, kFloor, foot + 10.0f});
}

// Far rock faces and boulders around the valley, so the horizon is not empty.
void Scenery(Engine& e) {
    struct Rock {
        Vector3 at, size;
        float yaw;
    };
    const Rock rocks[] = {
        {{-55, kFloor + 14, 60}, {30, 28, 18}, 20}, {{50, kFloor + 20, 55}, {26, 40, 22}, -15},
        {{70, kFloor + 10, -10}, {18, 20, 40}, 5},  {{-70, kFloor + 16, -20}, {20, 32, 36}, -8},
        {{-20, kFloor + 9, -75}, {40, 18, 16}, 12}, {{35, kFloor + 12, -70}, {28, 24, 18}, -25},
        {{-14, kFloor + 1, 30}, {3, 2, 2.5f}, 30},  {{16, kFloor + 1.2f, -26}, {2.6f, 2.4f, 3}, 10},
    };
    for (const Rock& r : rocks) {
        const Quaternion yaw = Quaternion::Euler(0, r.yaw, 0);
        GameObject* b = Block(e, "Rock", r.at, r.size, kRockDark, yaw);
        // Snow caps on the big faces.
        if (r.size.y > 10)
            Block(e, "Snow", r.at + Vector3{0, 0.5f * r.size.y + 0.25f, 0},
                  {r.size.x * 0.8f, 0.5f, r.size.z * 0.8f}, kSnow, yaw, &b->transform());
    }
}

// Pines dotted over the valley between the four courses' lines.
void Pines(Engine& e) {
    const Color trunk = Color::FromHex(0x6B4A2B), needles = Color::FromHex(0x2F7A4A);
    for (int i = 0; i < 28; ++i) {
        // A fixed scatter: the golden angle round the rock table, farther out each time.
        const float a = 2.39996f * float(i), r = 14.0f + 2.2f * float(i);
        const float x = r * std::cos(a), z = r * std::sin(a);
        if (std::abs(x) < 9 || std::abs(z) < 9) continue;
        const float h = 3.0f + float(i % 3);
        Block(e, "Trunk", {x, kFloor + 0.5f * h, z}, {0.5f, h, 0.5f}, trunk);
        for (int k = 0; k < 3; ++k) {
            const float w = 3.0f - 0.9f * float(k);
            Block(e, "Pine", {x, kFloor + h + 0.9f * float(k), z}, {w, 1.0f, w}, needles,
                  Quaternion::Euler(0, 45.0f * float(k + i), 0));
        }
    }
}

void BuildCliffs(Engine& e) {
    MapEnvironment(e);
    Block(e, "Ground", {0, kFloor - 0.5f, 0}, {200, 1, 200}, kValley);
    Block(e, "Table", {0, 0.5f * kFloor, 0}, {2 * kTableEdge, -kFloor, 2 * kTableEdge}, kRock);
    // A wooden deck on the table top, and something to kick off its corners.
    Block(e, "Deck", {0, 0.01f, 0}, {2 * kTableEdge - 0.4f, 0.02f, 2 * kTableEdge - 0.4f}, kWood);
    DestructibleProp(e, PropKind::Crate, {-2.4f, 0.02f + kPropClearance, 2.4f},
                     Quaternion::Euler(0, 30, 0));
    DestructibleProp(e, PropKind::Cone, {2.4f, 0.02f + kPropClearance, -2.4f});
    JumpCourse(e);
    LedgeCourse(e);
    DropCourse(e);
    ScreeCourse(e);
    Scenery(e);
    Pines(e);
    // High over the body: the slopes here are steeper than the default view clears.
    MapManagers(e, {0, 0, 0}, Quaternion::identity(), {{0, 5.0f, -4.0f}, 45.0f});
}

}  // namespace

void RegisterCliffs(Engine& engine) { engine.RegisterScene("Cliffs", BuildCliffs); }

}  // namespace ty::content
