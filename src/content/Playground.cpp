// "Playground": an open yard to learn the moves in — ramps, steps, walls and
// a long slope to tumble down.
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/VoxelKit.h"
#include "platform/core/Core.h"

namespace ty::content {
namespace {

void BuildPlayground(Engine& e) {
    MapEnvironment(e);
    const Color grass = Color::FromHex(0x7BC86C), path = Color::FromHex(0xE8D8B0);
    const Color stone = Color::FromHex(0xA7B1B7), wood = Color::FromHex(0xC68642);
    const Color brick = Color::FromHex(0xC0504D), blue = Color::FromHex(0x5DADE2);

    Block(e, "Ground", {0, -0.5f, 20}, {160, 1, 160}, grass);
    Block(e, "Path", {0, 0.01f, 10}, {4, 0.02f, 40}, path);

    // Ramps of rising steepness to the left of the spawn.
    for (int i = 0; i < 3; ++i) {
        float angle = 12.0f + 8.0f * static_cast<float>(i);
        float x = -8.0f - 5.0f * static_cast<float>(i);
        Block(e, "Ramp", {x, 0.9f, 12}, {3.5f, 0.3f, 8}, i % 2 ? wood : blue, Quaternion::Euler(-angle, 0, 0));
    }
    // Steps to the right, each 0.25 m higher.
    for (int i = 0; i < 8; ++i) {
        float h = 0.25f * static_cast<float>(i + 1);
        Block(e, "Step", {9, h * 0.5f, 4.0f + 1.0f * static_cast<float>(i)}, {4, h, 1}, stone);
    }
    Block(e, "StepTop", {9, 1.0f, 14}, {4, 2, 4}, stone);
    // Walls to run into.
    Block(e, "WallA", {4, 1.5f, 24}, {6, 3, 0.6f}, brick);
    Block(e, "WallB", {-10, 1.0f, 30}, {5, 2, 0.6f}, brick, Quaternion::Euler(0, 25, 0));
    // The long slope: up a ramp to a platform, then a long way down.
    Block(e, "TowerBase", {0, 4.0f, 48}, {10, 8, 8}, stone);
    Block(e, "ClimbRamp", {0, 4.0f, 38}, {4, 0.4f, 16.5f}, wood, Quaternion::Euler(-29, 0, 0));
    Block(e, "LongSlope", {0, 3.4f, 70}, {10, 0.5f, 37}, blue, Quaternion::Euler(12.5f, 0, 0));
    // Low walls along the slope keep a tumble on it.
    Block(e, "SlopeRailL", {-5.2f, 4.0f, 70}, {0.4f, 1.2f, 37}, wood, Quaternion::Euler(12.5f, 0, 0));
    Block(e, "SlopeRailR", {5.2f, 4.0f, 70}, {0.4f, 1.2f, 37}, wood, Quaternion::Euler(12.5f, 0, 0));
    // Fence round the yard.
    for (int s = -1; s <= 1; s += 2) {
        Block(e, "Fence", {80.0f * static_cast<float>(s), 0.5f, 20}, {0.5f, 1, 160}, wood);
        Block(e, "Fence", {0, 0.5f, 20 + 80.0f * static_cast<float>(s)}, {160, 1, 0.5f}, wood);
    }

    // Breakables. A brick wall stands in the launch path: a ragdoll sent off from the
    // spawn point crashes through it.
    for (float y : {0.0f, 1.6f})
        for (float x : {-1.2f, 1.2f}) DestructibleProp(e, PropKind::Wall, {x, y, 5.5f});
    DestructibleProp(e, PropKind::Tower, {-4.0f, 0, 9.0f});
    DestructibleProp(e, PropKind::Tower, {4.5f, 0, 18.0f});
    for (int i = 0; i < 3; ++i) {
        DestructibleProp(e, PropKind::Crate, {3.0f + 0.85f * float(i), 0, 8.0f});
        DestructibleProp(e, PropKind::Barrel, {-2.5f - 0.8f * float(i), 0, 6.0f + 0.3f * float(i)});
    }
    DestructibleProp(e, PropKind::Crate, {3.4f, 0.8f, 8.0f}, Quaternion::Euler(0, 20, 0));
    DestructibleProp(e, PropKind::Crate, {1.5f, 0, 12.0f}, Quaternion::Euler(0, 35, 0));
    DestructibleProp(e, PropKind::Wall, {-1.5f, 0, 16.0f}, Quaternion::Euler(0, -20, 0));

    MapManagers(e, {0, 0, 0}, Quaternion::identity());
}

}  // namespace

void RegisterPlayground(Engine& engine) { engine.RegisterScene("Playground", BuildPlayground); }

}  // namespace ty::content
