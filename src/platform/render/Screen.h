#pragma once
// Size of the screen the main camera draws, in pixels. The renderer keeps it
// at the window's drawable size; headless runs keep 1280 x 720 unless told.
namespace ty {

struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace ty
