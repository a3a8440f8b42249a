#pragma once
// The scene's directional light and its look: sky, ambient and fog.
#include "platform/core/Component.h"
#include "platform/core/math/Color.h"
#include "platform/render/RenderRegistry.h"

namespace ty {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

// Shines along its transform's forward. The brightest active one lights the scene.
class Light : public Behaviour<Light> {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.65f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.85f;  // 0 = no darkening, 1 = only ambient in shadow

    void OnEnable() override;
    void OnDisable() override;

private:
    render_detail::Listing<Light> listing_;
};

struct RenderSettings {
    Color skyTop{0.30f, 0.53f, 0.86f, 1.0f};
    Color skyHorizon{0.78f, 0.87f, 0.95f, 1.0f};
    Color skyGround{0.60f, 0.66f, 0.70f, 1.0f};
    // Hemispheric ambient: surfaces facing up get the sky colour, down the ground colour.
    Color ambientSky{0.48f, 0.52f, 0.60f, 1.0f};
    Color ambientGround{0.42f, 0.40f, 0.37f, 1.0f};
    bool fog = true;
    Color fogColor{0.78f, 0.87f, 0.95f, 1.0f};
    float fogStart = 40.0f;  // linear fog, metres from the camera
    float fogEnd = 250.0f;
    float shadowDistance = 30.0f;  // shadows are drawn this far from the camera
};

// Scene-wide look; the first active one wins, defaults apply without one.
class Environment : public Behaviour<Environment> {
public:
    RenderSettings settings;

    // The settings of the engine's active Environment, or the defaults.
    static const RenderSettings& Current(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    render_detail::Listing<Environment> listing_;
};

}  // namespace ty
