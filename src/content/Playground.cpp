// "Playground": a yard with a hill in the middle. The spawn point stands on the
// hilltop facing the main course; each side of the hill is a course of its own,
// so a ragdoll sent off from the spawn, or after a few steps to any side, tumbles
// down slopes and stairs, over a ramp and through breakable stacks and walls.
#include "content/Course.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/SkinPanels.h"
#include "content/VoxelKit.h"
#include "platform/core/Core.h"

namespace ty::content {
namespace {

// The hilltop is level with the spawn point; the yard lies this far below it.
constexpr float kFloor = -9.0f;
// Half the width of the hilltop: each course starts at this distance from the spawn.
constexpr float kHillEdge = 3.5f;

const Color kGrass = Color::FromHex(0x7BC86C), kHill = Color::FromHex(0xD9C9A0);
const Color kWood = Color::FromHex(0xC68642);

// Each course starts at the hilltop's edge and stands on the yard floor.
Course HillCourse(Engine& e, float yawDegrees, float width) {
    return Course(e, yawDegrees, width, kFloor, {0, 0, kHillEdge});
}

// Ahead of the spawn: a flight of stairs, a slide with a ramp that jumps the body
// down onto a landing, a second slide, then a brick wall and a crate pyramid on
// the run-out.
void MainCourse(Engine& e) {
    Course c = HillCourse(e, 0, 5);
    c.Steps(4, 0.5f, 0.8f).Slide(4, 30).Ramp(1.5f, -15).Drop(2.5f).Slide(4, 20);
    c.Slide(1.5f, 20).Slide(2, 10).Slide(2, 5).SlideToFloor(c.end().z + 1.5f);
    const float foot = c.end().z;
    c.Pad(45);
    c.Wall(foot + 2.0f, 4, 4);
    c.CratePyramid(foot + 7.0f, 3);
}

// Behind the spawn: a long slide in two drops into barrels and a low wall.
void SlideCourse(Engine& e) {
    Course c = HillCourse(e, 180, 4);
    c.Slide(8, 25).Slide(4, 8).Slide(8, 25).Slide(3, 12).SlideToFloor(c.end().z + 4);
    const float foot = c.end().z;
    c.Pad(45);
    for (int i = 0; i < 5; ++i)
        c.Prop(PropKind::Barrel, {-1.6f + 0.8f * float(i), c.padTop() + kPropClearance,
                                  foot + 3.0f + 0.5f * float(i % 2)});
    c.Wall(foot + 8.0f, 3, 3);
}

// Left of the spawn: big stairs to a ledge, a drop onto a slide, then crates, a
// tower and barrels at its foot.
void StairsCourse(Engine& e) {
    Course c = HillCourse(e, 270, 5);
    c.Steps(5, 0.6f, 1.0f).Slide(2, 20).Drop(3.0f).Slide(3, 25).SlideToFloor(c.end().z + 3);
    const float foot = c.end().z;
    c.Pad(40);
    c.CratePyramid(foot + 2.5f, 2);
    // The tower stands at a fixed spot (-22, -9, -1.8): tests cut it there.
    c.Prop(PropKind::Tower, {-1.8f, kFloor, 22.0f});
    c.Prop(PropKind::Barrel, {1.0f, c.padTop() + kPropClearance, 22.5f});
}

// Right of the spawn: a short slide off a cliff onto a long, steep slide, then
// crates and a wall that holds.
void JumpCourse(Engine& e) {
    Course c = HillCourse(e, 90, 5);
    c.Slide(3, 30).Drop(2).Slide(10, 25).Slide(2, 12).Slide(2, 6).Slide(2, 3);
    c.SlideToFloor(c.end().z + 4);
    const float foot = c.end().z;
    c.Pad(40);
    c.CratePyramid(foot + 3.0f, 2);
    c.Prop(PropKind::Wall, {0, kFloor, foot + 10.0f});
}

void BuildPlayground(Engine& e) {
    MapEnvironment(e);
    Block(e, "Ground", {0, kFloor - 0.5f, 0}, {160, 1, 160}, kGrass);
    Block(e, "Hill", {0, 0.5f * kFloor, 0}, {2 * kHillEdge, -kFloor, 2 * kHillEdge}, kHill);
    for (int s = -1; s <= 1; s += 2) {
        Block(e, "Fence", {80.0f * float(s), kFloor + 0.5f, 0}, {0.5f, 1, 160}, kWood);
        Block(e, "Fence", {0, kFloor + 0.5f, 80.0f * float(s)}, {160, 1, 0.5f}, kWood);
    }
    // Something to kick and punch on the hilltop, off the four courses' lines.
    for (float x : {-2.4f, 2.4f}) {
        const Quaternion facing = Quaternion::Euler(0, x > 0 ? 45.0f : -45.0f, 0);
        DestructibleProp(e, PropKind::Crate, {x, kPropClearance, 2.4f}, facing);
        DestructibleProp(e, PropKind::Barrel, {x, kPropClearance, -2.4f});
    }
    // Stacked high enough for a punch.
    DestructibleProp(e, PropKind::Crate, {-2.4f, 1 + 2 * kPropClearance, 2.4f},
                     Quaternion::Euler(0, -45, 0));
    // Skin pick-ups behind the spawn, off the four first steps and the crates; the
    // one on the left always shows the zombie.
    SkinPickups(e, {{-3.0f, 0, -1.3f}, {3.0f, 0, -1.3f}, {1.6f, 0, -3.0f}}, {7, 0, 0}, {0, 0, 0});
    MainCourse(e);
    SlideCourse(e);
    StairsCourse(e);
    JumpCourse(e);
    MapManagers(e, {0, 0, 0}, Quaternion::identity());
}

}  // namespace

void RegisterPlayground(Engine& engine) { engine.RegisterScene("Playground", BuildPlayground); }

}  // namespace ty::content
