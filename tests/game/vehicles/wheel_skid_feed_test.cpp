// The controller's side of the skid effects: at creation one skid component
// under each wheel mesh sharing one mark mesh, and every step the wheel's
// skid intensity and ground contact handed to it.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "vehicles/GearSystem.h"
#include "vehicles/Skidmarks.h"
#include "vehicles/WheelSkid.h"

namespace ty::testing {
namespace {

struct SkidFeed : CarFixture {
    GameObject* WithSkids() {
        GameObject* tmpl = Template();
        auto* c = tmpl->GetComponent<RoadgripVehicleController>();
        GameObject* marks = e.templates().Create("TestMarks");
        marks->AddComponent<Skidmarks>();
        GameObject* skid = e.templates().Create("TestWheelSkid");
        skid->AddComponent<WheelSkid>();
        c->SkidMarkController = Ref<GameObject>(marks);
        c->WheelSkidTemplate = Ref<GameObject>(skid);
        c->skidmarkWidth = 0.3f;
        tmpl->AddComponent<GearSystem>();
        return tmpl;
    }
};

TEST_F(SkidFeed, EachWheelGetsASkidComponentOnItsMeshSharingOneMarkMesh) {
    Floor();
    Spawn(WithSkids(), {0, kRideHeight, 0});
    ASSERT_TRUE(car->skidMarks);
    auto* marks = car->skidMarks->GetComponent<Skidmarks>();
    ASSERT_NE(marks, nullptr);
    EXPECT_FLOAT_EQ(marks->SkidmarkWidth, 0.3f);
    EXPECT_EQ(car->skidMarks->transform().parent(), nullptr) << "marks live at the scene root";
    EXPECT_EQ(car->gearSystem.get(), car->GetComponent<GearSystem>());
    for (int i = 0; i < RoadgripVehicleController::kWheels; ++i) {
        SCOPED_TRACE(i);
        WheelSkid* skid = car->wheelSkids[i].get();
        ASSERT_NE(skid, nullptr);
        EXPECT_EQ(skid->transform().parent(), car->Wheels[i]->GetChild(0));
        EXPECT_EQ(skid->skidmarks.get(), marks);
        EXPECT_FLOAT_EQ(skid->radius, kRadius);
        for (int j = 0; j < i; ++j) EXPECT_NE(car->wheelSkids[j].get(), skid);
    }

    // The marks go with the car.
    // The token outlives the object; asking the freed object itself would read freed memory.
    const std::shared_ptr<LifeToken> marksLife = car->skidMarks->lifeToken();
    e.Destroy(&car->gameObject());
    e.Frame(kDt);
    e.Frame(kDt);
    EXPECT_FALSE(marksLife->alive);
}

TEST_F(SkidFeed, ASlidingCarHandsEachWheelItsSkidAndContactAndLeavesMarks) {
    Floor();
    Spawn(WithSkids(), {0, kRideHeight, 0});
    Settle(0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_LT(car->wheelSkids[i]->skidTotal, 0.01f) << "parked";

    // Thrown sideways on the handbrake: every tyre scrubs across the floor.
    rb->setVelocity({8, 0, 6});
    float peak[4] = {};
    for (int step = 0; step < 30; ++step) {
        StepWith(0, 0, 1);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const WheelSkid& skid = *car->wheelSkids[i];
            EXPECT_FLOAT_EQ(skid.skidTotal, car->skidTotal[i]);
            EXPECT_EQ(skid.skidPoint, car->wheelHits[i].point);
            EXPECT_EQ(skid.normal, car->wheelHits[i].normal);
            peak[i] = std::max(peak[i], skid.skidTotal);
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(peak[i], 0.3f) << i;
        EXPECT_NEAR(car->wheelSkids[i]->skidPoint.y, 0.0f, 0.05f) << "on the floor";
        EXPECT_NEAR(car->wheelSkids[i]->normal.y, 1.0f, 1e-3f);
    }
    EXPECT_GT(car->skidMarks->GetComponent<Skidmarks>()->markIndex, 8);

    // In the air the wheels report no skid at once.
    car->transform().setPosition({0, 20, 0});
    StepWith(0, 0, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car->wheelSkids[i]->skidTotal, 0.0f) << i;
}

}  // namespace
}  // namespace ty::testing
