#pragma once
// The engine clock. Scaled time drives Update and game waits; unscaled time
// follows the real frame delta. Set timeScale and fixedDeltaTime freely; the
// engine reads them at the start of each frame.
namespace ty {

struct Time {
    float deltaTime = 0.0f;  // scaled; equals fixedDeltaTime inside FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.01f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // caps a frame's scaled delta, and so its fixed steps
    double time = 0.0;                     // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;  // scaled time of the last fixed step
    double realtimeSinceStartup = 0.0;
    int frameCount = 0;
    int targetFrameRate = -1;  // -1 = as fast as the backend allows
    bool inFixedTimeStep = false;
};

}  // namespace ty
