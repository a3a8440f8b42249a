// One solver pass over a ragdoll-pile's worth of rows: the library's scalar rows against the
// vector ones the world installs. Both start each pass from the same bodies and impulses.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/physics/SolverRows.h"

namespace {

constexpr int kBodies = 300;
constexpr int kRows = 3000;

int dummyRigidBody;

struct Rows {
    std::vector<btSolverBody> pristine, bodies;
    btConstraintArray rows, work;
    std::vector<int> a, b;

    Rows() : pristine(kBodies), a(kRows), b(kRows) {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> u(-1, 1);
        auto vec = [&] { return btVector3(u(rng), u(rng), u(rng)); };
        for (int i = 0; i < kBodies; ++i) {
            btSolverBody& s = pristine[size_t(i)];
            std::memset(static_cast<void*>(&s), 0, sizeof s);
            s.m_deltaLinearVelocity = vec() * 0.1f;
            s.m_deltaAngularVelocity = vec() * 0.1f;
            s.m_linearFactor.setValue(1, 1, 1);
            s.m_angularFactor.setValue(1, 1, 1);
            const float invMass = i < 30 ? 0.0f : 0.5f + 0.5f * u(rng);
            s.m_invMass.setValue(invMass, invMass, invMass);
            s.m_originalBody = i < 30 ? nullptr : reinterpret_cast<btRigidBody*>(&dummyRigidBody);
        }
        rows.resize(kRows);
        for (int i = 0; i < kRows; ++i) {
            btSolverConstraint& c = rows[i];
            std::memset(static_cast<void*>(&c), 0, sizeof c);
            c.m_contactNormal1 = vec().normalized();
            c.m_contactNormal2 = -c.m_contactNormal1;
            c.m_relpos1CrossNormal = vec() * 0.2f;
            c.m_relpos2CrossNormal = vec() * 0.2f;
            c.m_angularComponentA = c.m_relpos1CrossNormal * 0.5f;
            c.m_angularComponentB = c.m_relpos2CrossNormal * 0.5f;
            c.m_jacDiagABInv = 0.3f + 0.2f * u(rng);
            c.m_rhs = u(rng);
            c.m_cfm = i % 4 ? 0.0f : 0.01f;
            c.m_appliedImpulse = 0.1f * u(rng);
            c.m_lowerLimit = -0.3f;
            c.m_upperLimit = 0.3f;
            a[size_t(i)] = int(rng() % kBodies);
            b[size_t(i)] = int(rng() % kBodies);
        }
    }
    void Reset() {
        bodies = pristine;
        work = rows;
    }
};

void Pass(benchmark::State& state, bool ours, bool generic) {
    Rows r;
    btSequentialImpulseConstraintSolver solver;
    const btSingleConstraintRowSolver row =
        ours ? (generic ? ty::physics_detail::GenericSolverRow(solver)
                        : ty::physics_detail::LowerLimitSolverRow(solver))
             : (generic ? solver.getScalarConstraintRowSolverGeneric()
                        : solver.getScalarConstraintRowSolverLowerLimit());
    for (auto _ : state) {
        state.PauseTiming();
        r.Reset();
        state.ResumeTiming();
        btScalar residual = 0;
        for (int i = 0; i < kRows; ++i)
            residual +=
                row(r.bodies[size_t(r.a[size_t(i)])], r.bodies[size_t(r.b[size_t(i)])], r.work[i]);
        benchmark::DoNotOptimize(residual);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RowsGenericLibrary(benchmark::State& s) { Pass(s, false, true); }
void BM_RowsGenericOurs(benchmark::State& s) { Pass(s, true, true); }
void BM_RowsLowerLimitLibrary(benchmark::State& s) { Pass(s, false, false); }
void BM_RowsLowerLimitOurs(benchmark::State& s) { Pass(s, true, false); }
BENCHMARK(BM_RowsGenericLibrary);
BENCHMARK(BM_RowsGenericOurs);
BENCHMARK(BM_RowsLowerLimitLibrary);
BENCHMARK(BM_RowsLowerLimitOurs);

}  // namespace
