// The car camera: where it sits behind the driven car and how it catches up.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "vehicles/CarCamera.h"

namespace ty::testing {
namespace {

struct CarCameraTest : ::testing::Test {
    Engine e;
    GameObject* car = e.CreateGameObject("Car");
    GameObject* point = e.CreateGameObject("CamPos", &car->transform());
    CarCamera* cam = e.CreateGameObject("CarCamera")->AddComponent<CarCamera>();

    CarCameraTest() { point->transform().setLocalPosition({0, 2.5f, -7}); }
    Vector3 At() const { return cam->transform().position(); }
};

// Behind and above the car by its heading alone: a car on its side or its roof does
// not swing the camera under the road, and the view always looks at the car.
TEST_F(CarCameraTest, SitsBehindTheCarsHeadingWhateverItsRoll) {
    const struct {
        const char* what;
        Vector3 euler;
        Vector3 want;  // for a car at the origin
    } cases[] = {
        {"facing +z", {0, 0, 0}, {0, 2.5f, -7}},
        {"facing +x", {0, 90, 0}, {-7, 2.5f, 0}},
        {"on its roof facing +x", {0, 90, 180}, {-7, 2.5f, 0}},
        {"nose down, facing -z", {60, 180, 0}, {0, 2.5f, 7}},
    };
    for (const auto& c : cases) {
        car->transform().SetPositionAndRotation({}, Quaternion::Euler(c.euler));
        cam->Follow(&point->transform());
        EXPECT_NEAR((At() - c.want).magnitude(), 0.0f, 1e-3f) << c.what;
        const Vector3 toCar = (Vector3{0, cam->lookHeight, 0} - At()).normalized();
        EXPECT_GT(Vector3::Dot(cam->transform().forward(), toCar), 0.999f) << c.what;
    }
}

TEST_F(CarCameraTest, EasesAfterTheCarInsteadOfJumping) {
    cam->Follow(&point->transform());
    car->transform().setPosition({0, 0, 10});
    e.Frame(1.0 / 60.0);
    const float firstStep = At().z - (-7.0f);
    EXPECT_GT(firstStep, 0.5f);
    EXPECT_LT(firstStep, 5.0f);
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60.0);
    EXPECT_NEAR((At() - Vector3{0, 2.5f, 3}).magnitude(), 0.0f, 0.1f);
}

}  // namespace
}  // namespace ty::testing
