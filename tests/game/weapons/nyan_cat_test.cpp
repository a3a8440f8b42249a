// The rainbow cat's beam: its points by hand-worked cases, and the live beam
// ending where the camera's centre line meets something (or 75 m ahead).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/weapons/NyanCat.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"

namespace ty::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPi = 3.14159265f;

void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_LT(Vector3::Distance(got, want), 1e-4f)
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST(NyanCatBeam, PointsRunFromTheStartToTheAimRaisedByTheRipple) {
    struct Case {
        const char* what;
        int count;
        float amplitude, frequency, speed;
        double time;
        std::vector<Vector3> want;
    };
    const Vector3 start{0, 0, 0}, aim{0, 0, 10};
    const Case cases[] = {
        // sin(π/2 + t·0) = 1 everywhere but at the start, which never moves.
        {"a crest along the whole beam", 3, 2, 0, 1, kPi / 2, {{0, 0, 0}, {0, 2, 5}, {0, 2, 10}}},
        // sin(t·π): up at the middle, back to the line at the end.
        {"one half wave at time 0", 3, 1, kPi, 1, 0, {{0, 0, 0}, {0, 1, 5}, {0, 0, 10}}},
        // sin(1·2 + t·π) at t = 0.5 is sin(2 + π/2) = cos 2.
        {"speed scales time",
         3,
         1,
         kPi,
         2,
         1,
         {{0, 0, 0}, {0, std::cos(2.0f), 5}, {0, -std::sin(2.0f), 10}}},
        {"a single point is the start", 1, 1, 1, 1, 0.7, {{0, 0, 0}}},
        {"no points", 0, 1, 1, 1, 0.7, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Vector3> got =
            NyanCat::BeamPoints(start, aim, c.time, c.count, c.amplitude, c.frequency, c.speed);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], c.want[i], c.what);
    }
}

// A beam on a muzzle below a camera at the origin looking down +Z; a wall 20 m ahead on
// layer 0 and a pane 10 m ahead on a layer the beam's mask leaves out.
struct Beam : ::testing::Test {
    Engine e{3};
    GameObject* camera = nullptr;
    GameObject* wall = nullptr;
    NyanCat* cat = nullptr;
    LineRenderer* line = nullptr;
    AudioSource* hum = nullptr;

    void SetUp() override {
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e).setGravity({0, 0, 0});
        e.RegisterScene("B", [](Engine&) {});
        e.LoadSceneNow("B");
        camera = e.CreateGameObject("Camera");
        wall = e.CreateGameObject("Wall");
        wall->transform().setPosition({0, 0, 20.5f});
        wall->AddComponent<BoxCollider>()->setSize({40, 40, 1});
        GameObject* pane = e.CreateGameObject("Pane");
        pane->layer = 9;
        pane->transform().setPosition({0, 0, 10});
        pane->AddComponent<BoxCollider>()->setSize({40, 40, 0.1f});

        GameObject* gun = e.CreateGameObject("Gun");
        cat = gun->AddComponent<NyanCat>();
        cat->mainCamera = Ref<Transform>(&camera->transform());
        GameObject* muzzle = e.CreateGameObject("Muzzle", &gun->transform());
        muzzle->transform().setPosition({0.4f, -0.3f, 0.5f});
        cat->spawnPoint = Ref<Transform>(&muzzle->transform());
        cat->_LayerMask = LayerMask{1u};
        line = e.CreateGameObject("Line", &gun->transform())->AddComponent<LineRenderer>();
        line->setEnabled(false);
        cat->_line = Ref<LineRenderer>(line);
        hum = gun->AddComponent<AudioSource>();
        hum->playOnAwake = false;
        hum->loop = true;
        hum->clip = AudioClip::SynthTone(440.0f, 0.2f);
        cat->_AudioSource = Ref<AudioSource>(hum);
        e.Frame(kFrame);
    }

    // The last point with the ripple taken out.
    Vector3 End() {
        const double t = e.time().time;
        return line->positions.back() -
               Vector3::up() * (cat->amplitude * std::sin(t * cat->speed + cat->frequency));
    }
};

TEST_F(Beam, OnItRunsFromTheMuzzleToTheWallOrSeventyFiveMetresAheadAndOffItIsGone) {
    cat->ActiveCat(true);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(hum->isPlaying());
    ASSERT_EQ(line->positionCount(), 50) << "drawn at once, not a frame late";
    ExpectNear(line->positions.front(), {0.4f, -0.3f, 0.5f}, "the muzzle");
    ExpectNear(End(), {0, 0, 20}, "the wall's face, through the masked-out pane");

    // Turned to the side, nothing in the way: the far end is 75 m along the centre line.
    camera->transform().setRotation(Quaternion::Euler(0, 90, 0));
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    ExpectNear(End(), {75, 0, 0}, "75 m ahead");
    EXPECT_TRUE(hum->isPlaying()) << "the hum loops while the beam is on";

    // The ripple moves with game time.
    const float mid = line->positions[25].y;
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    EXPECT_GT(std::fabs(line->positions[25].y - mid), 0.1f);

    cat->ActiveCat(false);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(hum->isPlaying());
    const std::vector<Vector3> frozen = line->positions;
    camera->transform().setRotation(Quaternion::identity());
    e.Frame(kFrame);
    EXPECT_EQ(line->positions.size(), frozen.size());
    ExpectNear(line->positions.back(), frozen.back(), "off, the line is left alone");
}

}  // namespace
}  // namespace ty::testing
