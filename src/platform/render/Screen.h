#pragma once
// Size of the screen an engine's main camera draws, in pixels. Each engine has its
// own: with a windowed renderer it is the window's drawable size; headless engines
// keep 1280 x 720 unless told.
namespace ty {

class Engine;

struct Screen {
    static int width(const Engine& engine);
    static int height(const Engine& engine);
    // The size of a headless engine (a window's size wins); sides below 1 become 1.
    static void SetSize(Engine& engine, int width, int height);
};

}  // namespace ty
