// The gearbox's speed display, gear choice and shift behaviour, and the engine
// note that follows them.
#include <cmath>
#include <vector>

#include "CarStateFixture.h"
#include "vehicles/AudioSystem.h"
#include "vehicles/GearSystem.h"

namespace ty::testing {
namespace {

struct Gears : CarStateFixture {
    GearSystem* gears = nullptr;
    AudioSystem* sounds = nullptr;
    AudioSource* engineSource = nullptr;
    AudioSource* gearSource = nullptr;
    int gearChanges = 0;

    Gears() {
        engineSource = car->AddComponent<AudioSource>();
        engineSource->clip = AudioClip::SynthEngineLoop();
        engineSource->loop = true;
        gearSource = car->AddComponent<AudioSource>();
        gearSource->playOnAwake = false;
        gearSource->clip = AudioClip::SynthTone(600.0f, 0.2f);
        sounds = car->AddComponent<AudioSystem>();
        sounds->engineSound = engineSource;
        sounds->GearSound = gearSource;
        sounds->minPitch = 0.5f;
        sounds->maxPitch = 2.0f;
        gears = car->AddComponent<GearSystem>();
        gears->AudioSystem = sounds;
        controller->VehicleEvents.OnGearChange.AddListener([this] { ++gearChanges; });
        Frames(1);
    }

    // A forward speed that reads `kmh`, exactly where a float allows it.
    static float ForwardSpeedFor(float kmh) {
        float v = kmh / 3.6f;
        for (int i = 0; i < 64 && v * 3.6f != kmh; ++i)
            v = std::nextafter(v, v * 3.6f < kmh ? INFINITY : 0.0f);
        return v * 3.6f == kmh ? v : kmh / 3.6f;
    }

    void DriveAt(float kmh) {
        controller->localVehicleVelocity = {0, 0, ForwardSpeedFor(kmh)};
        Frames(1);
    }
};

TEST_F(Gears, TheGearFollowsTheSpeedHistory) {
    struct Case {
        const char* what;
        std::vector<float> kmh;
        int gear;
    };
    const Case cases[] = {
        {"40 exactly from the start stays in first", {40}, 1},
        {"41 passes the first threshold", {41}, 1},
        {"81 is second", {81}, 2},
        {"40 exactly keeps second", {90, 40}, 2},
        {"41 drops back to first", {90, 41}, 1},
        {"the top gear is fifth", {300}, 5},
        {"220 exactly is fourth", {220}, 4},
        {"slowing through 80 and 40 to a stop ends in first", {130, 100, 70, 30, 0}, 1},
        {"a jump from above 120 straight to 0 keeps third", {130, 0}, 3},
    };
    for (const Case& c : cases) {
        gears->currentGear = 1;
        gears->currentGearTemp = 1;
        for (float s : c.kmh) DriveAt(s);
        EXPECT_EQ(gears->currentGear, c.gear) << c.what;
        EXPECT_EQ(gears->CurrentGearProperty(), c.gear) << c.what;
    }
}

TEST_F(Gears, TheSpeedIsWholeKmhWithHalvesToEven) {
    const float cases[][2] = {{40.5f, 40}, {41.5f, 42}, {0.5f, 0}, {12.4f, 12}, {12.6f, 13}};
    for (const auto& c : cases) {
        ASSERT_EQ(ForwardSpeedFor(c[0]) * 3.6f, c[0]) << "the half must be exact";
        DriveAt(c[0]);
        EXPECT_EQ(gears->VehicleSpeed, c[1]) << c[0] << " km/h";
    }
    // 40.5 shows as 40, which does not pass the first threshold.
    gears->currentGear = 3;
    DriveAt(40.5f);
    EXPECT_EQ(gears->currentGear, 3);
}

TEST_F(Gears, AnAirborneCarIgnoresItsClimbAndFall) {
    controller->localVehicleVelocity = {0, 20, 10};
    Frames(1);
    EXPECT_FLOAT_EQ(gears->VehicleSpeed, std::nearbyint(std::sqrt(500.0f) * 3.6f));
    controller->vehicleIsGrounded = false;
    Frames(1);
    EXPECT_FLOAT_EQ(gears->VehicleSpeed, 36.0f);
}

TEST_F(Gears, AnUpShiftUnderPowerCutsTheThrottleForAMoment) {
    controller->accelerationInput = 1.0f;
    DriveAt(90);
    EXPECT_EQ(gears->currentGear, 2);
    EXPECT_EQ(gearChanges, 1);
    EXPECT_TRUE(gearSource->isPlaying());
    EXPECT_FALSE(controller->CanAccelerate);
    EXPECT_FLOAT_EQ(engineSource->volume, GearSystem::kShiftEngineVolume);
    Seconds(0.25);
    EXPECT_FALSE(controller->CanAccelerate) << "still inside the 0.3 s cut";
    Seconds(0.1);
    EXPECT_TRUE(controller->CanAccelerate);
    EXPECT_EQ(gearChanges, 1) << "no shift while the gear holds";
}

TEST_F(Gears, ShiftsWithoutPowerOnTheGroundAreSilent) {
    struct Case {
        const char* what;
        float throttle;
        float forward;  // m/s
        bool grounded;
        bool gearSoundBusy;
    };
    const Case cases[] = {
        {"braking", -1.0f, 25.0f, true, false},
        {"coasting", 0.0f, 25.0f, true, false},
        {"reversing", 1.0f, -25.0f, true, false},
        {"airborne", 1.0f, 25.0f, false, false},
        {"the last shift still sounding", 1.0f, 25.0f, true, true},
    };
    for (const Case& c : cases) {
        gearChanges = 0;
        gearSource->Stop();
        if (c.gearSoundBusy) gearSource->Play();
        engineSource->volume = 1.0f;
        controller->CanAccelerate = true;
        controller->accelerationInput = c.throttle;
        controller->vehicleIsGrounded = c.grounded;
        controller->localVehicleVelocity = {0, 0, c.forward};  // 90 km/h
        gears->currentGear = 1;
        gears->currentGearTemp = 1;
        Frames(1);
        EXPECT_EQ(gears->CurrentGearProperty(), 2) << c.what;
        EXPECT_EQ(gearChanges, 0) << c.what;
        EXPECT_TRUE(controller->CanAccelerate) << c.what;
        EXPECT_EQ(gearSource->isPlaying(), c.gearSoundBusy) << c.what;
        EXPECT_LT(engineSource->volume, 0.51f) << c.what << ": every change sets the engine volume";
    }
}

TEST_F(Gears, TheEngineNoteFollowsSpeedWithinTheGear) {
    // First gear's note spans the second threshold, so 40 km/h is half way up.
    DriveAt(40);
    Seconds(2);
    EXPECT_NEAR(engineSource->pitch, 0.5f + 1.5f * 0.5f, 1e-4f);
    EXPECT_NEAR(engineSource->volume, 0.5f, 1e-4f) << "no throttle: half volume";
    controller->accelerationInput = 1.0f;
    Seconds(1);
    EXPECT_NEAR(engineSource->volume, 1.0f, 1e-4f);
}

TEST_F(Gears, RevvingHitsTheLimiterOnTheSpotAndInTheAirInFirstOnly) {
    struct Case {
        const char* what;
        bool grounded;
        float handbrake;
        int gear;
        bool bounces;
    };
    const Case cases[] = {
        {"on the spot with the handbrake", true, 1.0f, 1, true},
        {"airborne in first", false, 0.0f, 1, true},
        {"airborne in third", false, 0.0f, 3, false},
    };
    for (const Case& c : cases) {
        engineSource->pitch = sounds->minPitch;
        controller->vehicleIsGrounded = c.grounded;
        controller->handbrakeInput = c.handbrake;
        controller->accelerationInput = 1.0f;
        controller->localVehicleVelocity = {};
        gears->currentGear = c.gear;
        gears->currentGearTemp = c.gear;
        float highest = 0.0f;
        bool dropped = false;
        float previous = engineSource->pitch;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            highest = std::max(highest, engineSource->pitch);
            dropped = dropped || engineSource->pitch < previous - 0.1f;
            previous = engineSource->pitch;
        }
        EXPECT_EQ(dropped, c.bounces) << c.what;
        if (c.bounces)
            EXPECT_LE(highest, sounds->maxPitch - 0.05f) << c.what;
        else
            EXPECT_FLOAT_EQ(engineSource->pitch, sounds->maxPitch) << c.what;
    }
}

}  // namespace
}  // namespace ty::testing
