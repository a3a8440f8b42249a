#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace ty;

namespace {
struct Linker : Behaviour<Linker> {
    Ref<GameObject> object;
    Ref<Transform> bone;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> list;
    Event<int> onHit;
    int hits = 0;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Hit(int n) { hits += n; }
    // A reference left out here never reaches the remapper, so a new Ref or Event member needs its
    // own line. Plain values such as hits need none.
    void VisitRefs(RefRemapper& r) override {
        r(object);
        r(bone);
        r(peer);
        r(list);
        onHit.VisitRefs(r);
    }
};
}  // namespace

TEST(Instantiate, RemapsRefsInsideTheCopyAndKeepsOutsideOnes) {
    Engine e;
    GameObject* outside = e.CreateGameObject("outside");
    GameObject* root = e.templates().Create("Thing");
    GameObject* arm = e.CreateGameObject("arm", &root->transform());
    arm->transform().setLocalPosition({1, 2, 3});
    auto* a = root->AddComponent<Linker>();
    auto* b = arm->AddComponent<Linker>();
    a->object = Ref<GameObject>(arm);
    a->bone = Ref<Transform>(&arm->transform());
    a->peer = Ref<Linker>(b);
    a->list = {Ref<Transform>(&arm->transform()), Ref<Transform>(&outside->transform())};
    a->onHit.AddListener(b, &Linker::Hit);
    b->object = Ref<GameObject>(outside);
    EXPECT_EQ(a->awakeCount, 0);  // templates run no hooks

    GameObject* copy = e.Instantiate(*root, Vector3{10, 0, 0}, Quaternion::identity());
    auto* ca = copy->GetComponent<Linker>();
    GameObject* carm =
        copy->transform().Find("arm") ? &copy->transform().Find("arm")->gameObject() : nullptr;
    ASSERT_NE(carm, nullptr);
    auto* cb = carm->GetComponent<Linker>();
    EXPECT_EQ(ca->object.get(), carm);
    EXPECT_EQ(ca->bone.get(), &carm->transform());
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(ca->list[0].get(), &carm->transform());
    EXPECT_EQ(ca->list[1].get(), &outside->transform());
    EXPECT_EQ(cb->object.get(), outside);
    EXPECT_EQ(ca->awakeCount, 1);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_NEAR(carm->transform().position().x, 11.0f, 1e-5f);

    ca->onHit.Invoke(2);
    EXPECT_EQ(cb->hits, 2);
    EXPECT_EQ(b->hits, 0);

    // A copy of a live object copies its current state.
    ca->hits = 7;
    GameObject* second = e.Instantiate(*copy);
    EXPECT_EQ(second->GetComponent<Linker>()->hits, 7);
    EXPECT_NE(second->GetComponent<Linker>()->peer.get(), cb);
    // The component overload hands back the matching component of the copy.
    Linker* third = e.Instantiate(*ca, Vector3{}, Quaternion::identity());
    EXPECT_EQ(&third->gameObject().transform().Find("arm")->gameObject(), third->object.get());
}

TEST(Instantiate, EventListenersSkipDestroyedTargets) {
    Engine e;
    auto* a = e.CreateGameObject("a")->AddComponent<Linker>();
    auto* b = e.CreateGameObject("b")->AddComponent<Linker>();
    int plain = 0;
    a->onHit.AddListener(b, &Linker::Hit);
    a->onHit.AddListener([&](int n) { plain += n; });
    e.Destroy(&b->gameObject());
    // Destroy takes effect at the end of a frame, so one must pass before the target is really
    // gone. The lambda has no target object and still has to run.
    e.Frame(0.016f);
    a->onHit.Invoke(3);
    EXPECT_EQ(plain, 3);
}
