#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBounds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace ty {

using render_detail::RenderRegistry;

// ---- RenderTexture ----
RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    TY_ASSERT(width > 0 && height > 0, "a render texture needs a positive width and height");
}

RgbaImage RenderTexture::ReadPixels() const {
    // GPU storage wins over the headless fill; with neither, the image is zeros of the right size.
    if (backing) return backing->Read();
    if (!cpuPixels.rgba.empty()) return cpuPixels;
    RgbaImage img;
    img.width = width_;
    img.height = height_;
    img.rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    return img;
}

// ---- Camera ----
Matrix4x4 ViewMatrixFromPose(Vector3 p, Quaternion q) {
    Vector3 r = q * Vector3::right();
    Vector3 u = q * Vector3::up();
    Vector3 f = q * Vector3::forward();
    Matrix4x4 m;
    // Rows are the camera axes; the forward row is negated: that single sign turns the
    // left-handed engine frame into GL's right-handed eye frame looking down -Z.
    const Vector3 rows[3] = {r, u, -f};
    for (int i = 0; i < 3; ++i) {
        m.at(i, 0) = rows[i].x;
        m.at(i, 1) = rows[i].y;
        m.at(i, 2) = rows[i].z;
        // Moves the camera position to the origin. For an unrotated camera at (0,0,-10) the
        // forward row is (0,0,-1) and this entry is -10, so the world origin, 10 m ahead, gets eye
        // z -10.
        m.at(i, 3) = -Vector3::Dot(rows[i], p);
    }
    return m;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width(engine());
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height(engine());
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return ViewMatrixFromPose(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, whatever the fields hold; equal planes would
    // divide by zero in the projection.
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        // orthographicSize is half the view height; the width follows from the aspect ratio.
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Matrix4x4 vp = projectionMatrix() * worldToCameraMatrix();
    float x = vp.at(0, 0) * world.x + vp.at(0, 1) * world.y + vp.at(0, 2) * world.z + vp.at(0, 3);
    float y = vp.at(1, 0) * world.x + vp.at(1, 1) * world.y + vp.at(1, 2) * world.z + vp.at(1, 3);
    float w = vp.at(3, 0) * world.x + vp.at(3, 1) * world.y + vp.at(3, 2) * world.z + vp.at(3, 3);
    // In perspective a point level with the camera has w near 0. The substitute avoids dividing by
    // zero and yields very large coordinates.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    // z is the distance along the view rather than clip depth, which is what
    // ViewportToWorldPoint() takes back. It is negative behind the camera, where x and y are still
    // filled in, so callers have to check it.
    float dist = Vector3::Dot(world - transform().position(), transform().forward());
    return {(x / w + 1.0f) * 0.5f, (y / w + 1.0f) * 0.5f, dist};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    // Half the view height at depth v.z. With a 90 degree field of view and aspect 1, viewport (1,
    // 0.5, 10) gives halfH 10 and lands 10 m ahead and 10 m right.
    float halfH =
        orthographic ? orthographicSize : v.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float halfW = halfH * aspect();
    const Transform& t = transform();
    return t.position() + t.forward() * v.z + t.right() * (nx * halfW) + t.up() * (ny * halfH);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    // No vertical flip: y runs upwards in both screen and viewport space.
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // The ray starts on the near plane. In perspective a second point 1 m deeper gives the
    // direction; orthographic rays are parallel, so forward serves directly.
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vector3 dir =
        orthographic
            ? transform().forward()
            : (ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f}) - origin).normalized();
    return {origin, dir};
}
Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::Render() {
    Renderer* r = engine().GetSystem<Renderer>();
    if (r && r->RenderCamera(engine(), *this)) return;
    if (!targetTexture) return;
    Color c = backgroundColor;
    if (clearFlags == CameraClearFlags::Skybox) {
        c = Environment::Current(engine()).skyHorizon;
    }
    RgbaImage& img = targetTexture->cpuPixels;
    img.width = targetTexture->width();
    img.height = targetTexture->height();
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    Color32 c8 = Color32::FromColor(c);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c8.r;
        img.rgba[i + 1] = c8.g;
        img.rgba[i + 2] = c8.b;
        img.rgba[i + 3] = c8.a;
    }
}

Camera* Camera::main(const Engine& engine) {
    const RenderRegistry* registry = RenderRegistry::Find(engine);
    if (!registry) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : registry->cameras) {
        if (!c->isActiveAndEnabled() || c->targetTexture) continue;
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() { listing_.Join(RenderRegistry::Of(engine()).cameras, this); }
void Camera::OnDisable() { listing_.Leave(); }

// ---- Light ----
void Light::OnEnable() { listing_.Join(RenderRegistry::Of(engine()).lights, this); }
void Light::OnDisable() { listing_.Leave(); }

// ---- Environment ----
const RenderSettings& Environment::Current(const Engine& engine) {
    static const RenderSettings kDefaults;
    if (const RenderRegistry* registry = RenderRegistry::Find(engine))
        for (Environment* e : registry->environments)
            if (e->isActiveAndEnabled()) return e->settings;
    return kDefaults;
}
void Environment::OnEnable() { listing_.Join(RenderRegistry::Of(engine()).environments, this); }
void Environment::OnDisable() { listing_.Leave(); }

// ---- MeshRenderer ----
Bounds MeshRenderer::bounds() const {
    auto* mf = GetComponent<MeshFilter>();
    if (!mf || !mf->mesh) return Bounds(transform().position(), Vector3::zero());
    return render_detail::TransformBounds(render_detail::LocalBoundsOf(*mf->mesh),
                                          transform().localToWorldMatrix());
}
void MeshRenderer::OnEnable() { listing_.Join(RenderRegistry::Of(engine()).meshRenderers, this); }
void MeshRenderer::OnDisable() { listing_.Leave(); }

// ---- LineRenderer ----
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                     std::to_string(positionCount() - 1));
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions[static_cast<size_t>(index)];
}
std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}
void LineRenderer::OnEnable() { listing_.Join(RenderRegistry::Of(engine()).lineRenderers, this); }
void LineRenderer::OnDisable() { listing_.Leave(); }

// ---- Gradient ----
void Gradient::SetKeys(std::vector<GradientKey> keys) {
    TY_ASSERT(keys.size() <= static_cast<size_t>(kMaxKeys),
              "a gradient holds at most 8 keys; merge neighbouring keys");
    for (auto& k : keys) k.time = Mathf::Clamp01(k.time);
    // Stable, so keys with equal times keep their given order and form a hard step: red then blue
    // at 0.5 gives red at exactly 0.5 and starts from blue just after.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::white();
    // Outside the keyed range the end colours hold. Past these two tests t lies strictly between
    // the first and last key.
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const GradientKey& b = keys_[i];
        if (t <= b.time) {
            const GradientKey& a = keys_[i - 1];
            float span = b.time - a.time;
            float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.color + (b.color + a.color * -1.0f) * u;
        }
    }
    return keys_.back().color;
}

// ---- ParticleSystem ----
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour<ParticleSystem>(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      maxParticles(o.maxParticles),
      rateOverTime(o.rateOverTime),
      shape(o.shape),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      colorOverLifetime(o.colorOverLifetime),
      endSizeMultiplier(o.endSizeMultiplier),
      randomSeed(o.randomSeed) {}

void ParticleSystem::Awake() {
    if (!seeded_) {
        random_.InitState(randomSeed);
        seeded_ = true;
    }
    if (playOnAwake) Play();
}
void ParticleSystem::OnEnable() {
    listing_.Join(RenderRegistry::Of(engine()).particleSystems, this);
}
void ParticleSystem::OnDisable() { listing_.Leave(); }
void ParticleSystem::Update() { Simulate(time().deltaTime); }

void ParticleSystem::Play() {
    // Calling Play() while already playing keeps the cycle position and the fractional particle
    // carried over.
    if (!playing_) {
        cycleTime_ = 0.0f;
        emitCarry_ = 0.0f;
    }
    playing_ = true;
    stoppedEmitting_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Makes isPlaying() stay true until the remaining particles have died.
    stoppedEmitting_ = true;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        random_.InitState(randomSeed);
        seeded_ = true;
    }
    // The limit is checked per particle and the excess is dropped, not queued. A negative count
    // emits nothing.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    Vector3 dir, offset;
    switch (shape) {
        case ParticleShape::Cone: {
            float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
            // Picking the cosine uniformly spreads directions evenly over the cone's cap; picking
            // the angle would crowd the axis. At 25 degrees cosMax is about 0.906, so a draw of
            // 0.5 gives 0.953, about 17.6 degrees.
            float cosT = Mathf::LerpUnclamped(1.0f, cosMax, random_.value());
            // Rounding can push the difference slightly below zero, which would make the root NaN.
            float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            float phi = random_.value() * 2.0f * Mathf::PI;
            dir = rot * Vector3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
            // The start point lies in a disc across the cone's axis.
            Vector2 d = random_.insideUnitCircle() * shapeRadius;
            offset = rot * Vector3(d.x, d.y, 0.0f);
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 local = random_.onUnitSphere();
            // Mirrors the lower half up, so the hemisphere opens along local Y, while the cone
            // opens along local Z.
            if (shape == ParticleShape::Hemisphere) local.y = std::fabs(local.y);
            dir = rot * local;
            // Offset and velocity share a direction, so particles move straight away from the
            // centre.
            offset = dir * (shapeRadius * random_.value());
            break;
        }
    }
    Particle p;
    p.position = t.position() + offset;
    p.velocity = dir * random_.Range(startSpeed.min, startSpeed.max);
    // The floor keeps age / lifetime finite in ColorOf() and SizeOf().
    p.lifetime = std::max(1e-3f, random_.Range(startLifetime.min, startLifetime.max));
    p.size = random_.Range(startSize.min, startSize.max);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // With time paused dt is 0 and nothing ages, moves or is emitted.
    if (dt <= 0.0f) return;
    const Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f) * gravityModifier;
    // Clamped so strong drag stops a particle instead of reversing it: drag 2 at dt 0.1 keeps 0.8,
    // drag 20 keeps 0.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    // Survivors are packed towards the front in their old order. w never passes i, so no unread
    // particle is overwritten.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (!playing_) return;
    float emitTime = dt;
    if (!looping && cycleTime_ + dt >= duration) {
        // A one-shot system emits only for the rest of its duration: 4.9 s into 5 s with dt 0.25,
        // just 0.1 s counts.
        emitTime = std::max(0.0f, duration - cycleTime_);
        playing_ = false;
        stoppedEmitting_ = true;
    }
    cycleTime_ += dt;
    if (looping && duration > 0.0f) cycleTime_ = std::fmod(cycleTime_, duration);
    // Fractions carry over between steps. At 10 per second and 60 steps per second each adds about
    // 0.167, so a particle appears roughly every sixth step.
    emitCarry_ += rateOverTime * emitTime;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    // Comes after the ageing loop, so new particles keep age 0 and their start position until the
    // next step.
    Emit(n);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // The ratio stays below 1 for living particles, since Simulate() removes them once age reaches
    // lifetime.
    return p.color * colorOverLifetime.Evaluate(p.age / p.lifetime);
}
float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, p.age / p.lifetime);
}

}  // namespace ty
