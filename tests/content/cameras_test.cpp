#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "FlatYard.h"
#include "game/player/CameraOrbit.h"
#include "game/player/InputSystemUI.h"
#include "platform/movement/CameraRigController.h"
#include "platform/ui/Controls.h"

using namespace ty;
using ty::testing::FlatYard;

namespace {

struct OrbitCamera : FlatYard {
    Transform* look = nullptr;

    void SetUp() override {
        FlatYard::SetUp();
        settings.SetFloat("sensivity", 100.0f);  // a look multiplier of 0.1
        InputSystemUI::instance->ChangeSensivityf();
        gm().ActiveRagdoll();
        Frames(40);  // past the 0.5 s turn to the character camera's rotation
        ASSERT_TRUE(gm().orbitRagdollCamera);
        look = gm().orbitRagdollCamera->GetComponent<CameraOrbit>()->camLook.get();
        ASSERT_NE(look, nullptr);
    }
    float Yaw() const { return look->eulerAngles().y; }
    float Pitch() const { return Mathf::DeltaAngle(0.0f, look->eulerAngles().x); }
    // A finger on the look area moved by `total` pixels over ten frames, then lifted.
    void Drag(Vector2 total) {
        const int finger = 7;
        Vector2 p{1000, 400};
        ui->InjectPointer(finger, p, true);
        ASSERT_TRUE(InputSystemUI::instance->_TouchField->pressed())
            << "the press missed the look area";
        Frames(1);
        for (int i = 0; i < 10; ++i) {
            p = p + total * 0.1f;
            ui->InjectPointer(finger, p, true);
            Frames(1);
        }
        ui->InjectPointer(finger, p, false);
        Frames(2);
    }
};

TEST_F(OrbitCamera, ALookAreaDragTurnsItByTheDragTimesTheSensitivity) {
    float yaw = Yaw(), pitch = Pitch();
    Drag({300, 0});
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, Yaw()), 30.0f, 0.05f);
    EXPECT_NEAR(Pitch(), pitch, 0.05f);
    Drag({0, 100});
    EXPECT_NEAR(Pitch(), pitch + 10.0f, 0.05f);

    // A new sensitivity reaches the orbit at once.
    settings.SetFloat("sensivity", 25.0f);  // 0.005
    InputSystemUI::instance->ChangeSensivityf();
    yaw = Yaw();
    Drag({-300, 0});
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, Yaw()), -1.5f, 0.05f);
}

TEST_F(OrbitCamera, RightMouseDragAndTheRightStickTurnItToo) {
    float yaw = Yaw();
    input->InjectMouseDelta({100, 0});  // plain mouse movement does not turn it
    Frames(1);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);

    input->InjectMouseButton(MouseButton::Right, true);
    Frames(1);
    input->InjectMouseDelta({100, 0});
    Frames(1);
    input->InjectMouseButton(MouseButton::Right, false);
    float turned = Mathf::DeltaAngle(yaw, Yaw());
    EXPECT_NEAR(turned, 100 * Input::kMouseAxisScale, 0.05f);

    yaw = Yaw();
    input->InjectGamepadAxis(GamepadAxis::RightX, 1.0f);
    Frames(30);
    input->InjectGamepadAxis(GamepadAxis::RightX, 0.0f);
    Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, Yaw()), Input::kStickLookSpeed * 0.5f, 1.0f);
}

TEST_F(OrbitCamera, PitchStaysWithinItsLimits) {
    auto* orbit = gm().orbitRagdollCamera->GetComponent<CameraOrbit>();
    Drag({0, 3000});
    EXPECT_NEAR(Pitch(), orbit->maxPitch, 0.05f);
    Drag({0, -6000});
    EXPECT_NEAR(Pitch(), orbit->minPitch, 0.05f);
}

// A wall (or another character) put between the character and its camera.
struct Obstacle {
    const char* what;
    std::function<void(FlatYard&)> place;
    Vector3 face, towardCharacter;  // a point of the near face and its normal
};

void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.what; }

class ThirdPersonCamera : public FlatYard, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(ThirdPersonCamera, StaysInFrontOfWhatIsBehindTheCharacter) {
    const Obstacle& o = GetParam();
    Frames(30);
    Transform& cam = player()->GetCamera()->transform();
    // The character's own capsule and body parts never pull the camera in.
    CameraRigController* rig = player()->GetComponentInChildren<CameraRigController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_NEAR(rig->currentDistance(), rig->distance(), 1e-4f);
    // Level, so the obstacles' near faces are what the camera's line meets.
    rig->SetRotation(rig->yaw(), 0);
    Frames(1);

    o.place(*this);
    Frames(3);
    EXPECT_GT(Vector3::Dot(cam.position() - o.face, o.towardCharacter), 0.15f) << o.what;
}

void Wall(FlatYard& y, Vector3 centre, Vector3 size) {
    content::Block(y.e, "Wall", centre, size, Color::FromHex(0xC0504D));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThirdPersonCamera,
    ::testing::Values(Obstacle{"wall behind",
                               [](FlatYard& y) {
                                   Wall(y, {0, 1.5f, -2.25f}, {10, 3, 0.5f});
                               },
                               {0, 0, -2},
                               {0, 0, 1}},
                      Obstacle{"wall at the back",
                               [](FlatYard& y) {
                                   Wall(y, {0, 1.5f, -0.6f}, {10, 3, 0.5f});
                               },
                               {0, 0, -0.35f},
                               {0, 0, 1}},
                      Obstacle{"wall along the camera's side",
                               [](FlatYard& y) {
                                   Wall(y, {0.65f, 1.5f, -3}, {0.5f, 3, 6});
                               },
                               {0.4f, 0, 0},
                               {-1, 0, 0}},
                      Obstacle{
                          "clone behind",
                          [](FlatYard& y) {
                              y.gm().CopyPlayer();
                              y.gm()._ClonedPlayers[0]->transform().setPosition({0.3f, 0, -2.0f});
                          },
                          {0, 0, -2.0f + 0.28f},
                          {0, 0, 1}}));

}  // namespace
