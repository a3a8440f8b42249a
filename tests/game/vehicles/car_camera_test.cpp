// The car camera: where it sits behind the driven car and how it catches up.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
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

// C steps chase -> far chase -> bonnet -> chase, each view taken at once; the bonnet
// view looks down the road and stays bolted to the car as it moves.
TEST_F(CarCameraTest, TheCameraKeyStepsThroughTheViewsAndTheBonnetRidesWithTheCar) {
    Input& in = *e.AddSystem(std::make_unique<Input>());
    car->transform().setRotation(Quaternion::Euler(0, 90, 0));
    cam->Follow(&point->transform());
    auto press = [&] {
        in.InjectKey(Key::C, true);
        e.Frame(1.0 / 60.0);
        in.InjectKey(Key::C, false);
        e.Frame(1.0 / 60.0);
    };
    press();
    EXPECT_EQ(cam->view, CarCamera::kFarChase);
    EXPECT_NEAR((At() - Vector3{-11.2f, 4.0f, 0}).magnitude(), 0.0f, 1e-3f);
    press();
    EXPECT_EQ(cam->view, CarCamera::kBonnet);
    EXPECT_NEAR((At() - Vector3{1.0f, 1.2f, 0}).magnitude(), 0.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(cam->transform().forward(), Vector3::right()), 0.999f);
    car->transform().setPosition({5, 0, 0});
    e.Frame(1.0 / 60.0);
    EXPECT_NEAR((At() - Vector3{6.0f, 1.2f, 0}).magnitude(), 0.0f, 1e-3f);
    press();
    EXPECT_EQ(cam->view, CarCamera::kChase);
    EXPECT_NEAR((At() - Vector3{-2.0f, 2.5f, 0}).magnitude(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace ty::testing
