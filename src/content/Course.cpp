#include "content/Course.h"

#include <cmath>

#include "content/SceneKit.h"
#include "platform/core/Core.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Collider.h"

namespace ty::content {

void MakeSlick(GameObject* g) {
    auto* box = g->GetComponent<BoxCollider>();
    box->material.dynamicFriction = 0.08f;
    box->material.staticFriction = 0.08f;
    box->material.frictionCombine = PhysicMaterialCombine::Minimum;
}

Course::Course(Engine& e, float yawDegrees, float width, float floorY, Vector3 start,
               Vector3 origin, CourseLook look)
    : e_(e),
      rotation_(Quaternion::Euler(0, yawDegrees, 0)),
      width_(width),
      floor_(floorY),
      origin_(origin),
      look_(look),
      at_(start) {}

Course& Course::Slide(float length, float degrees) {
    return Leg("Slide", length, degrees, look_.slide);
}

Course& Course::Ramp(float length, float degrees) {
    return Leg("Ramp", length, degrees, look_.ramp);
}

Course& Course::Ledge(float length) {
    return To("Ledge", at_ + Vector3{0, 0, length}, look_.ledge, true, false);
}

Course& Course::SlideToFloor(float z) { return To("Slide", {0, padTop(), z}, look_.slide); }

Course& Course::Skip(float ahead, float down) {
    at_ += Vector3{0, -down, ahead};
    return *this;
}

Course& Course::Steps(int steps, float rise, float tread) {
    Stairs(e_, "Step", At(at_), rotation_ * Vector3{0, 0, 1}, steps, rise, tread, width_, floor_,
           look_.steps);
    const Vector3 bottom = at_ + Vector3{0, -rise * float(steps), tread * float(steps)};
    Rails(at_, bottom);
    at_ = bottom;
    return *this;
}

Course& Course::Pad(float z) {
    at_.y = padTop();
    return To("Pad", {0, at_.y, z}, look_.slide, false);
}

void Course::Prop(PropKind kind, Vector3 at) const {
    DestructibleProp(e_, kind, At(at), rotation_);
}

void Course::CratePyramid(float z, int base, float y) const {
    for (int row = 0; row < base; ++row)
        for (int i = 0; i < base - row; ++i) {
            const float x = (float(i) - 0.5f * float(base - row - 1)) * (1 + kPropClearance);
            const float h = y + kPropClearance + float(row) * (1 + kPropClearance);
            Prop(PropKind::Crate, {x, h, z});
        }
}

void Course::Wall(float z, int blocks, int courses) const {
    BrickWall(e_, At({0, padTop(), z}), rotation_, blocks, courses);
}

Course& Course::Leg(const char* name, float length, float degrees, Color c) {
    const float a = degrees * Mathf::Deg2Rad;
    return To(name, at_ + Vector3{0, -length * std::sin(a), length * std::cos(a)}, c);
}

Course& Course::To(const char* name, Vector3 to, Color c, bool rails, bool slick) {
    GameObject* g = Slab(e_, name, At(at_), At(to), width_, floor_, c);
    if (slick) MakeSlick(g);
    if (rails) Rails(at_, to);
    at_ = to;
    return *this;
}

void Course::Rails(Vector3 from, Vector3 to) const {
    for (float side : {-0.5f * width_ - 0.15f, 0.5f * width_ + 0.15f}) {
        const Vector3 up{side, 0.6f, 0};
        Slab(e_, "Rail", At(from + up), At(to + up), 0.3f, floor_, look_.rail);
    }
}

}  // namespace ty::content
