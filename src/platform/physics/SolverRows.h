#pragma once
// Constraint rows for Bullet's sequential impulse solver, vectorised where the build allows.
// Each gives the library's own scalar row bit for bit: a replay recorded with one must play
// back the same with the other.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace ty::physics_detail {

// The rows this build uses: the vector ones on x86-64, the solver's scalar ones elsewhere.
btSingleConstraintRowSolver GenericSolverRow(btSequentialImpulseConstraintSolver& solver);
btSingleConstraintRowSolver LowerLimitSolverRow(btSequentialImpulseConstraintSolver& solver);

// The library picks its rows again whenever it sees a solver mode it has not cached (the
// first step among them), so they are put back after every setup, just before the passes.
class RowSolver final : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
};

}  // namespace ty::physics_detail
