// Steady fire from a pool makes no heap allocations once every copy exists:
// a re-fired plunger gets back its physics body and shape, and parks them
// again when it sticks or runs out. Its own program, because it replaces the
// global operator new to count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/GameLayers.h"
#include "content/Weapons.h"
#include "game/weapons/PlungerBullet.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The replacements pair with the news above; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace ty::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kVolley = 8;

// Allocations made by `f`.
template <class F>
long Counted(F&& f) {
    gAllocations = 0;
    gCounting = true;
    f();
    gCounting = false;
    return gAllocations.load();
}

struct PooledShots : ::testing::Test {
    Engine e{5};
    ProjectilePool* pool = nullptr;
    GameObject* wall = nullptr;

    void SetUp() override {
        content::RegisterGameLayers(e.layers());
        e.RegisterScene("P", [](Engine&) {});
        e.LoadSceneNow("P");
        GameObject* floor = e.CreateGameObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({100, 1, 100});
        wall = e.CreateGameObject("Wall");
        wall->transform().setPosition({0, 1, 3});
        wall->AddComponent<BoxCollider>()->setSize({20, 4, 1});
        GameObject* gun = e.Instantiate(*content::WeaponTemplates(e)[content::kPlungerGunId],
                                        {0, 1, 0}, Quaternion::identity());
        pool = gun->GetComponent<ProjectilePool>();
        ASSERT_NE(pool, nullptr);
        e.Frame(kFrame);
    }

    // Fires a volley at the wall: every copy taken, its body rebuilt and pushed.
    void Fire() {
        for (int i = 0; i < kVolley; ++i) {
            GameObject* p =
                pool->Take({-4.0f + static_cast<float>(i), 1.0f, 0}, Quaternion::identity());
            p->GetComponent<Rigidbody>()->AddForce({0, 0, 6.0f}, ForceMode::Impulse);
        }
    }
    void ReturnAll() {
        for (auto& c : pool->copies)
            if (c->activeSelf()) c->GetComponent<PooledProjectile>()->Release();
    }
    int Stuck() const {
        int n = 0;
        for (auto& c : pool->copies) n += c->GetComponent<PlungerBullet>()->stuck() ? 1 : 0;
        return n;
    }
};

TEST_F(PooledShots, RefiringParkedPlungersAllocatesNothing) {
    // Warm-up: the copies exist and the world's lists have grown to hold them.
    for (int round = 0; round < 3; ++round) {
        Fire();
        for (int f = 0; f < 30; ++f) e.Frame(kFrame);
        ReturnAll();
        e.Frame(kFrame);
    }
    ASSERT_EQ(pool->copies.size(), static_cast<size_t>(kVolley));

    for (int round = 0; round < 10; ++round) {
        EXPECT_EQ(Counted([&] { Fire(); }), 0) << "re-fire, round " << round;
        for (int f = 0; f < 30; ++f) e.Frame(kFrame);
        // They flew and stuck: the parked bodies came back working.
        EXPECT_EQ(Stuck(), kVolley) << "round " << round;
        EXPECT_EQ(Counted([&] { ReturnAll(); }), 0) << "return, round " << round;
        e.Frame(kFrame);
    }
}

TEST_F(PooledShots, AParkedBodyComesBackWithTheShapeAndMassItHasNow) {
    // Changed while parked, a copy flies as it is now, not as it was.
    Fire();
    for (int f = 0; f < 30; ++f) e.Frame(kFrame);
    ReturnAll();
    e.Frame(kFrame);
    GameObject* copy = pool->copies.front().get();
    copy->GetComponent<CapsuleCollider>()->setRadius(0.5f);
    copy->GetComponent<Rigidbody>()->setMass(4.0f);
    GameObject* p = pool->Take({0, 1.0f, 0}, Quaternion::identity());
    ASSERT_EQ(p, copy);
    auto* rb = p->GetComponent<Rigidbody>();
    rb->AddForce({0, 0, 4.0f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f) << "the impulse moves the new mass";
    EXPECT_NEAR(p->GetComponent<CapsuleCollider>()->bounds().size.x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace ty::testing
