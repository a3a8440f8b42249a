// A stack that needs every solver pass to hold up gets them: cutting the passes short (an
// early stop once an island looks settled, fewer passes for islands without joints) must
// not let it sink, slide or stay awake.
#include "PhysicsFixture.h"

namespace ty::test {
namespace {

using PhysicsSolver = PhysicsFixture;

// Each box twice as heavy as the one below it: the light boxes at the bottom carry the most
// and the stack needs many passes before their contacts push back hard enough.
TEST_F(PhysicsSolver, TopHeavyStackStandsAndSleeps) {
    Floor();
    constexpr int kBoxes = 6;
    const float edge = 0.4f;
    Rigidbody* boxes[kBoxes];
    for (int i = 0; i < kBoxes; ++i)
        boxes[i] = Box("box", {0, edge * (float(i) + 0.5f), 0}, {edge, edge, edge}, float(1 << i));
    Step(300);
    for (int i = 0; i < kBoxes; ++i) {
        const Vector3 p = boxes[i]->transform().position();
        EXPECT_NEAR(p.y, edge * (float(i) + 0.5f), 0.02f) << "box " << i << " sank or rose";
        // Such a stack creeps a centimetre or so sideways however long the solver runs.
        EXPECT_NEAR(p.x, 0.0f, 0.03f) << "box " << i << " slid";
        EXPECT_NEAR(p.z, 0.0f, 0.03f) << "box " << i << " slid";
        EXPECT_TRUE(boxes[i]->IsSleeping()) << "box " << i;
    }
}

}  // namespace
}  // namespace ty::test
