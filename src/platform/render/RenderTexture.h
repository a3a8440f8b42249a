#pragma once
// An offscreen colour + depth target a camera can draw into (map thumbnails).
// Share it by shared_ptr between the camera and whoever reads it.
#include <functional>
#include <memory>

#include "platform/io/Png.h"

namespace ty {

class RenderTexture {
public:
    // Both sides at least 1.
    RenderTexture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels of the last render into this texture, rows top to bottom; transparent black
    // before the first render.
    RgbaImage ReadPixels() const;

    // Renderer-side storage; the GPU copy is released when the texture or the renderer goes.
    struct Backing {
        virtual ~Backing() = default;
        virtual RgbaImage Read() const = 0;
    };
    std::shared_ptr<Backing> backing;
    // What the headless renderer last drew (the clear colour).
    RgbaImage cpuPixels;

private:
    int width_, height_;
};

}  // namespace ty
