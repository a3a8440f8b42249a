// The solver's rows are swapped for vector ones; a simulation must not notice. Each row is
// run by the library's scalar code and by ours on copies of the same bodies, and every bit of
// the outcome must agree.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "platform/physics/SolverRows.h"

namespace ty::test {
namespace {

using SolverRow = btSingleConstraintRowSolver;

// Magnitudes from 1e-6 to 1e6 with either sign, and now and then an exact zero: rounding
// differences show in the low bits at every scale.
struct Numbers {
    std::mt19937 rng;
    explicit Numbers(uint32_t seed) : rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    float Any() {
        if (Chance(0.05f)) return Chance(0.5f) ? 0.0f : -0.0f;
        const float mag = std::ldexp(Uniform(1, 2), int(Uniform(-20, 20)));
        return Chance(0.5f) ? mag : -mag;
    }
    // The w lanes the solver never uses hold junk, a NaN now and then; it must stay put.
    void Fill(btVector3& v) {
        for (float& f : v.m_floats) f = Any();
        if (Chance(0.1f)) v.m_floats[3] = std::numeric_limits<float>::quiet_NaN();
    }
};

struct Body {
    alignas(16) unsigned char bytes[sizeof(btSolverBody)];
    btSolverBody& get() { return *reinterpret_cast<btSolverBody*>(bytes); }
};

int dummyRigidBody;

void FillBody(btSolverBody& b, Numbers& n) {
    for (btVector3* v : {&b.m_deltaLinearVelocity, &b.m_deltaAngularVelocity, &b.m_angularFactor,
                         &b.m_linearFactor, &b.m_invMass, &b.m_pushVelocity, &b.m_turnVelocity})
        n.Fill(*v);
    if (n.Chance(0.15f)) b.m_invMass.setValue(0, 0, 0);  // a static or kinematic body
    if (n.Chance(0.2f)) b.m_linearFactor.setValue(1, 1, 1);
    // The world's fixed body has none, and takes no impulse; the row only tests the pointer.
    b.m_originalBody = n.Chance(0.2f) ? nullptr : reinterpret_cast<btRigidBody*>(&dummyRigidBody);
}

enum Clamp { kNone, kLower, kUpper };

// A row whose limits catch the new impulse about a third of the time at each end.
Clamp FillRow(btSolverConstraint& c, Numbers& n, const btSolverBody& a, const btSolverBody& b,
              bool upper) {
    for (btVector3* v : {&c.m_relpos1CrossNormal, &c.m_contactNormal1, &c.m_relpos2CrossNormal,
                         &c.m_contactNormal2, &c.m_angularComponentA, &c.m_angularComponentB})
        n.Fill(*v);
    if (n.Chance(0.3f)) c.m_contactNormal2 = -c.m_contactNormal1;
    c.m_appliedImpulse = n.Any();
    c.m_jacDiagABInv = std::abs(n.Any()) + 1e-3f;
    c.m_rhs = n.Any();
    c.m_cfm = n.Chance(0.3f) ? 0.0f : n.Any();
    // Where the unclamped sum lands, worked out the scalar way, to place the limits around it.
    const float d1 = c.m_contactNormal1.dot(a.m_deltaLinearVelocity) +
                     c.m_relpos1CrossNormal.dot(a.m_deltaAngularVelocity);
    const float d2 = c.m_contactNormal2.dot(b.m_deltaLinearVelocity) +
                     c.m_relpos2CrossNormal.dot(b.m_deltaAngularVelocity);
    const float sum = c.m_appliedImpulse + c.m_rhs - c.m_appliedImpulse * c.m_cfm -
                      d1 * c.m_jacDiagABInv - d2 * c.m_jacDiagABInv;
    const float spread = std::abs(sum) * n.Uniform(0.01f, 2.0f) + 1e-3f;
    const float pick = n.Uniform(0, 3);
    Clamp clamp = kNone;
    c.m_lowerLimit = sum - spread;
    c.m_upperLimit = sum + spread;
    if (pick < 1) {
        c.m_lowerLimit = sum + spread;
        clamp = kLower;
    } else if (pick < 2) {
        c.m_upperLimit = sum - spread;
        if (upper) clamp = kUpper;
    }
    return std::isfinite(sum) ? clamp : kNone;
}

::testing::AssertionResult SameBytes(const void* want, const void* got, size_t size) {
    if (std::memcmp(want, got, size) == 0) return ::testing::AssertionSuccess();
    const auto* w = static_cast<const uint32_t*>(want);
    const auto* g = static_cast<const uint32_t*>(got);
    for (size_t i = 0; i < size / 4; ++i) {
        if (w[i] == g[i]) continue;
        std::ostringstream why;
        why << "word " << i << ": want " << std::bit_cast<float>(w[i]) << " (0x" << std::hex << w[i]
            << "), got " << std::dec << std::bit_cast<float>(g[i]) << " (0x" << std::hex << g[i]
            << ")";
        return ::testing::AssertionFailure() << why.str();
    }
    return ::testing::AssertionFailure() << "trailing bytes differ";
}

struct RowCase {
    const char* name;
    bool upper;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class SolverRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(SolverRows, MatchTheLibraryBitForBit) {
    btSequentialImpulseConstraintSolver solver;
    const bool upper = GetParam().upper;
    const SolverRow library = upper ? solver.getScalarConstraintRowSolverGeneric()
                                    : solver.getScalarConstraintRowSolverLowerLimit();
    const SolverRow ours = upper ? physics_detail::GenericSolverRow(solver)
                                 : physics_detail::LowerLimitSolverRow(solver);
    Numbers n(upper ? 7 : 11);
    int clamps[3] = {};
    for (int i = 0; i < 20000; ++i) {
        Body a, b, a2, b2;
        std::memset(a.bytes, 0, sizeof a.bytes);
        std::memset(b.bytes, 0, sizeof b.bytes);
        FillBody(a.get(), n);
        FillBody(b.get(), n);
        alignas(16) unsigned char rowBytes[sizeof(btSolverConstraint)] = {};
        auto& row = *reinterpret_cast<btSolverConstraint*>(rowBytes);
        ++clamps[FillRow(row, n, a.get(), b.get(), upper)];
        alignas(16) unsigned char row2Bytes[sizeof rowBytes];
        std::memcpy(a2.bytes, a.bytes, sizeof a.bytes);
        std::memcpy(b2.bytes, b.bytes, sizeof b.bytes);
        std::memcpy(row2Bytes, rowBytes, sizeof rowBytes);
        auto& row2 = *reinterpret_cast<btSolverConstraint*>(row2Bytes);

        const float want = library(a.get(), b.get(), row);
        const float got = ours(a2.get(), b2.get(), row2);
        SCOPED_TRACE(::testing::Message() << "row " << i);
        ASSERT_TRUE(SameBytes(&want, &got, sizeof want)) << "returned impulse";
        ASSERT_TRUE(SameBytes(a.bytes, a2.bytes, sizeof a.bytes)) << "body A";
        ASSERT_TRUE(SameBytes(b.bytes, b2.bytes, sizeof b.bytes)) << "body B";
        ASSERT_TRUE(SameBytes(rowBytes, row2Bytes, sizeof rowBytes)) << "row";
    }
    // The table above only proves something if it reached every branch of the clamp.
    EXPECT_GT(clamps[kNone], 1000);
    EXPECT_GT(clamps[kLower], 1000);
    if (upper) {
        EXPECT_GT(clamps[kUpper], 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SolverRows,
                         ::testing::Values(RowCase{"Generic", true}, RowCase{"LowerLimit", false}),
                         [](const auto& info) { return info.param.name; });

// A small pile and a jointed pair, in a world of its own, stepped with a given solver.
struct Pile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape ground{btVector3(10, 0.5f, 10)};
    btBoxShape box{btVector3(0.2f, 0.2f, 0.2f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btVector3> starts;
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;

    explicit Pile(btSequentialImpulseConstraintSolver* s) : solver(s) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(),
                                                          &config);
        world->getSolverInfo().m_numIterations = 15;
        Add(&ground, 0, btVector3(0, -0.5f, 0));
        for (int i = 0; i < 8; ++i)
            Add(&box, 1 + i % 3, btVector3(0.05f * i, 0.2f + 0.41f * i, 0.03f * (i % 2)));
        btRigidBody& a = *bodies[bodies.size() - 2];
        btRigidBody& b = *bodies.back();
        joint = std::make_unique<btGeneric6DofSpring2Constraint>(
            a, b, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.2f, 0)));
        joint->setAngularLowerLimit(btVector3(-0.3f, -0.3f, -0.3f));
        joint->setAngularUpperLimit(btVector3(0.3f, 0.3f, 0.3f));
        world->addConstraint(joint.get(), true);
        bodies.back()->setAngularVelocity(btVector3(3, 1, -2));
    }
    ~Pile() {
        world->removeConstraint(joint.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    void Add(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        starts.push_back(at);
        world->addRigidBody(bodies.back().get());
    }
};

// The library chooses its rows again on the first step; ours must be the ones the passes run,
// and a whole simulation with them must end where the library's own ends, to the bit.
TEST(SolverRowsInAWorld, RunThePassesAndChangeNothing) {
    Pile library(new btSequentialImpulseConstraintSolver());
    auto* rows = new physics_detail::RowSolver();
    Pile ours(rows);
    for (int step = 0; step < 300; ++step) {
        library.world->stepSimulation(0.01f, 0);
        ours.world->stepSimulation(0.01f, 0);
    }
    EXPECT_EQ(rows->getActiveConstraintRowSolverGeneric(), physics_detail::GenericSolverRow(*rows));
    EXPECT_EQ(rows->getActiveConstraintRowSolverLowerLimit(),
              physics_detail::LowerLimitSolverRow(*rows));
    for (size_t i = 1; i < library.bodies.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "body " << i);
        const btTransform& want = library.bodies[i]->getWorldTransform();
        const btTransform& got = ours.bodies[i]->getWorldTransform();
        // Every box must have fallen and hit something, or there was nothing to compare.
        EXPECT_GT(want.getOrigin().distance(library.starts[i]), 0.01f);
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(SameBytes(want.getBasis()[r].m_floats, got.getBasis()[r].m_floats, 12));
        EXPECT_TRUE(SameBytes(want.getOrigin().m_floats, got.getOrigin().m_floats, 12));
    }
}

}  // namespace
}  // namespace ty::test
