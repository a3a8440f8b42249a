#pragma once
// CPU particles drawn as camera-facing soft round quads. Simulated in Update
// with scaled time, so effects run (and can be counted) without a renderer.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/render/Gradient.h"
#include "platform/render/RenderRegistry.h"

namespace ty {

// A value drawn uniformly from [min, max] per particle.
struct MinMax {
    float min = 0.0f, max = 0.0f;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Cone, Sphere, Hemisphere };

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::white();  // start colour; the gradient multiplies it
};

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    float duration = 5.0f;  // emission time of one cycle
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
    float drag = 0.0f;             // fraction of speed lost per second
    int maxParticles = 1000;
    float rateOverTime = 10.0f;  // particles per second while playing
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;        // cone half-angle, degrees, around the transform's forward
    float shapeRadius = 0.0f;        // particles start this far from the centre at most
    Gradient colorOverLifetime;      // no keys = constant white
    float endSizeMultiplier = 1.0f;  // size scales linearly to this at death
    uint32_t randomSeed = 1;

    ParticleSystem() = default;
    // A copy takes the settings only: it starts with no particles and not yet playing.
    ParticleSystem(const ParticleSystem& o);

    void Play();
    // Stops emitting; `clear` also removes the living particles.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits now, whether playing or not, up to maxParticles alive.
    void Emit(int count);
    // Emitting, or stopped with particles still alive.
    bool isPlaying() const { return playing_ || (!particles_.empty() && stoppedEmitting_); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour of a particle now (start colour × the gradient at its age).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the system by dt seconds (Update calls it with scaled time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    render_detail::Listing<ParticleSystem> listing_;
    std::vector<Particle> particles_;
    Random random_{1};
    bool seeded_ = false;
    bool playing_ = false;
    bool stoppedEmitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace ty
