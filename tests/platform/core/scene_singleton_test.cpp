#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

using namespace ty;

namespace {

// What the last SceneManager to be destroyed read as the instance in its OnDestroy.
const void* seenInOwnDestroy = nullptr;

// Lives with its scene; the last one created is the instance.
struct SceneManager : Behaviour<SceneManager> {
    static inline SceneSingleton<SceneManager> instance;
    void Awake() override { instance.Claim(*this); }
    void OnDestroy() override { seenInOwnDestroy = instance.get(); }
};

// The first one survives scene loads; later copies remove themselves.
struct Survivor : Behaviour<Survivor> {
    static inline SceneSingleton<Survivor, SingletonRule::FirstSurvives> instance;
    bool kept = false;
    void Awake() override { kept = instance.Claim(*this); }
};

// Reads the manager while its own scene is torn down around it.
struct Watcher : Behaviour<Watcher> {
    bool* sawManager = nullptr;
    void OnDestroy() override { *sawManager = static_cast<bool>(SceneManager::instance); }
};

void Step(Engine& e) { e.Frame(1.0f / 60.0f); }

}  // namespace

TEST(SceneSingleton, LastCreatedTakesOverAndIsGoneOnceDestroyed) {
    Engine e;
    auto* first = e.CreateGameObject("first")->AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::instance, first);
    auto* second = e.CreateGameObject("second")->AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::instance, second);

    // Destroying the older one leaves the newer one in place ...
    e.Destroy(&first->gameObject());
    Step(e);
    EXPECT_EQ(SceneManager::instance, second);
    // ... destroying the holder does not fall back to an older one.
    e.Destroy(second);
    Step(e);
    EXPECT_FALSE(SceneManager::instance);
}

TEST(SceneSingleton, ReadsAbsentFromItsOwnDestroyAndAfterTheSceneUnloads) {
    Engine e;
    bool watcherSawManager = true;
    SceneManager* built = nullptr;
    // Roots go last first: the manager is destroyed before the watcher.
    e.RegisterScene("A", [&](Engine& en) {
        en.CreateGameObject("watcher")->AddComponent<Watcher>()->sawManager = &watcherSawManager;
        built = en.CreateGameObject("manager")->AddComponent<SceneManager>();
    });
    e.RegisterScene("B", [](Engine& en) { en.CreateGameObject("empty"); });
    ASSERT_TRUE(e.LoadSceneNow("A"));
    ASSERT_EQ(SceneManager::instance, built);

    seenInOwnDestroy = &e;
    ASSERT_TRUE(e.LoadSceneNow("B"));
    EXPECT_FALSE(SceneManager::instance);
    EXPECT_EQ(seenInOwnDestroy, nullptr);
    EXPECT_FALSE(watcherSawManager);
}

TEST(SceneSingleton, FirstSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    Engine e;
    Survivor* first = nullptr;
    Ref<Survivor> copy;
    e.RegisterScene("A", [&](Engine& en) {
        first = en.CreateGameObject("services")->AddComponent<Survivor>();
    });
    e.RegisterScene("B", [&](Engine& en) {
        copy = Ref<Survivor>(en.CreateGameObject("services")->AddComponent<Survivor>());
    });
    ASSERT_TRUE(e.LoadSceneNow("A"));
    ASSERT_TRUE(first->kept);
    EXPECT_EQ(first->gameObject().scene(), &e.persistentScene());

    ASSERT_TRUE(e.LoadSceneNow("B"));
    EXPECT_EQ(Survivor::instance, first);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->kept);
    Step(e);
    EXPECT_FALSE(copy) << "a later copy removes its object at the end of the frame";
    EXPECT_EQ(Survivor::instance, first);

    // Once the survivor is gone, the next one created takes its place.
    e.Destroy(&first->gameObject());
    Step(e);
    EXPECT_FALSE(Survivor::instance);
    auto* next = e.CreateGameObject("services")->AddComponent<Survivor>();
    EXPECT_TRUE(next->kept);
    EXPECT_EQ(Survivor::instance, next);
}

TEST(SceneSingleton, ReleaseLetsGoBeforeDestructionButOnlyForTheHolder) {
    Engine e;
    auto* held = e.CreateGameObject("a")->AddComponent<Survivor>();
    auto* other = e.CreateGameObject("b")->AddComponent<Survivor>();
    ASSERT_FALSE(other->kept);
    Survivor::instance.Release(*other);
    EXPECT_EQ(Survivor::instance, held);
    Survivor::instance.Release(*held);
    EXPECT_FALSE(Survivor::instance);
    EXPECT_TRUE(held->alive());
}
