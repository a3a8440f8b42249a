#pragma once
// A tumbling course laid out as a chain of legs in its own frame: +Z leads
// away from where the body starts, each leg begins where the last one ended,
// and everything stands on solid ground down to the scene's floor.
#include "content/VoxelKit.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// Slides and ramps are slick, so a tumble keeps its speed between the bumps.
void MakeSlick(GameObject* g);

struct CourseLook {
    Color slide = Color::FromHex(0x5DADE2);
    Color ramp = Color::FromHex(0xF39C4A);
    Color steps = Color::FromHex(0xA7B1B7);
    Color rail = Color::FromHex(0xC68642);
    Color ledge = Color::FromHex(0xA7B1B7);
};

class Course {
public:
    // The course turns `yawDegrees` about `origin` and starts at `start` in its frame.
    Course(Engine& e, float yawDegrees, float width, float floorY, Vector3 start,
           Vector3 origin = Vector3::zero(), CourseLook look = {});

    Vector3 end() const { return at_; }
    float padTop() const { return floor_ + 0.02f; }

    // A slick slide `length` metres long going down at `degrees` (negative: up).
    Course& Slide(float length, float degrees);
    // A slick kicker that throws the body up and over what follows.
    Course& Ramp(float length, float degrees);
    // A level ledge with grip, where props stand still.
    Course& Ledge(float length);
    // A slick slide straight down to the floor at z.
    Course& SlideToFloor(float z);
    // A cliff: the next leg starts this much lower, straight below.
    Course& Drop(float height) { return Skip(0, height); }
    // A gap to fly over: the next leg starts `ahead` further on and `down` lower.
    Course& Skip(float ahead, float down);
    Course& Steps(int steps, float rise, float tread);
    // A slick level run-out on the floor from the end of the course to z.
    Course& Pad(float z);

    void Prop(PropKind kind, Vector3 at) const;
    // Crates in a pyramid `base` wide, across the course at z, standing on `y`.
    void CratePyramid(float z, int base, float y) const;
    void CratePyramid(float z, int base) const { CratePyramid(z, base, padTop()); }
    void Wall(float z, int blocks, int courses) const;

private:
    Vector3 At(Vector3 local) const { return origin_ + rotation_ * local; }
    Course& Leg(const char* name, float length, float degrees, Color c);
    Course& To(const char* name, Vector3 to, Color c, bool rails = true, bool slick = true);
    // Low walls either side keep a tumble on the course.
    void Rails(Vector3 from, Vector3 to) const;

    Engine& e_;
    Quaternion rotation_;
    float width_;
    float floor_;
    Vector3 origin_;
    CourseLook look_;
    Vector3 at_;
};

}  // namespace ty::content
