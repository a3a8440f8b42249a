#include <gtest/gtest.h>

#include "game/flow/CameraListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"

using namespace ty;

// Positional sounds are placed relative to the listener, so it must stand at
// the camera the player looks through, and move to the next one when the view
// changes (ragdoll orbit, car, editor).
TEST(CameraListener, TakesThePoseOfTheDeepestActiveCamera) {
    Engine e;
    GameObject* walk = e.CreateGameObject("WalkCamera");
    walk->transform().setPosition({1, 2, 3});
    walk->AddComponent<Camera>()->depth = 0;
    GameObject* orbit = e.CreateGameObject("OrbitCamera");
    orbit->transform().setPosition({-20, 5, 40});
    orbit->transform().setRotation(Quaternion::Euler(0, 90, 0));
    orbit->AddComponent<Camera>()->depth = 1;
    orbit->SetActive(false);
    GameObject* ears = e.CreateGameObject("AudioListener");
    ears->AddComponent<CameraListener>();
    ASSERT_NE(ears->GetComponent<AudioListener>(), nullptr);

    e.Frame(1.0 / 60.0);
    EXPECT_LT(Vector3::Distance(ears->transform().position(), {1, 2, 3}), 1e-5f);

    orbit->SetActive(true);
    e.Frame(1.0 / 60.0);
    EXPECT_LT(Vector3::Distance(ears->transform().position(), {-20, 5, 40}), 1e-5f);
    const Vector3 facing = ears->transform().rotation() * Vector3::forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f);

    orbit->SetActive(false);
    walk->transform().setPosition({7, 0, 0});
    e.Frame(1.0 / 60.0);
    EXPECT_LT(Vector3::Distance(ears->transform().position(), {7, 0, 0}), 1e-5f);
}
