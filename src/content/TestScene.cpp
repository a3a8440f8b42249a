#include "content/Scenes.h"
#include "platform/core/Core.h"

namespace ty::content {
namespace {

// Turns its object at a steady rate and logs once a second, so a run shows life.
class Spinner : public Behaviour<Spinner> {
public:
    float degreesPerSecond = 90.0f;
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    // Scaling by frame time keeps the speed independent of frame rate: at 90 degrees per second, a
    // 0.02 s frame turns 1.8 degrees.
    void Update() override { transform().Rotate({0, degreesPerSecond * time().deltaTime, 0}); }

private:
    Routine Tick() {
        for (;;) {
            // Waiting comes first, so tick 1 is logged after a second, not at start.
            co_await WaitSeconds{1.0f};
            ++ticks;
            Log::Info(gameObject().name + " tick " + std::to_string(ticks));
        }
    }
};

void BuildTestScene(Engine& e) {
    GameObject* tmpl = e.templates().Create("Spinner");
    tmpl->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) {
        GameObject* g = e.Instantiate(*tmpl, Vector3{static_cast<float>(i) * 2.0f, 0, 0},
                                      Quaternion::identity());
        g->name = "Spinner" + std::to_string(i);
        g->GetComponent<Spinner>()->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
    }
}

}  // namespace

void RegisterTestScene(Engine& engine) { engine.RegisterScene(kTestScene, BuildTestScene); }

}  // namespace ty::content
