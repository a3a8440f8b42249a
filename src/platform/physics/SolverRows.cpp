#include "platform/physics/SolverRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ty::physics_detail {

#if defined(__SSE2__)
namespace {

// Every lane does the operation the scalar row does on it, in the same order, and so rounds
// the same. Bullet's vectors are not aligned in this build.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// btVector3's += leaves w alone, and so must this: w is whatever was there before.
inline void AddXyz(btVector3& v, __m128 add) {
    const __m128 old = Load(v);
    const __m128 sum = _mm_add_ps(old, add);
    const __m128 zw = _mm_shuffle_ps(sum, old, _MM_SHUFFLE(3, 3, 2, 2));  // sum.z, old.w
    _mm_storeu_ps(v.m_floats, _mm_shuffle_ps(sum, zw, _MM_SHUFFLE(2, 0, 1, 0)));
}

// How fast the two bodies already move along the row: body A in lane 0, B in lane 2. Each dot
// sums as btVector3::dot does, (x + y) + z, then linear plus angular.
inline __m128 RowVelocities(const btSolverBody& a, const btSolverBody& b,
                            const btSolverConstraint& c) {
    const __m128 la = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    const __m128 aa = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    const __m128 lb = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    const __m128 ab = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    // Transposed: the x, y and z of all four products side by side.
    const __m128 lo0 = _mm_unpacklo_ps(la, aa);
    const __m128 lo1 = _mm_unpacklo_ps(lb, ab);
    const __m128 hi0 = _mm_unpackhi_ps(la, aa);
    const __m128 hi1 = _mm_unpackhi_ps(lb, ab);
    const __m128 x = _mm_movelh_ps(lo0, lo1);
    const __m128 y = _mm_movehl_ps(lo1, lo0);
    const __m128 z = _mm_movelh_ps(hi0, hi1);
    const __m128 dots = _mm_add_ps(_mm_add_ps(x, y), z);
    return _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
}

inline void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular,
                         btScalar impulse) {
    if (!body.m_originalBody) return;
    const __m128 imp = _mm_set1_ps(impulse);
    const __m128 linear = _mm_mul_ps(Load(normal), Load(body.m_invMass));
    AddXyz(body.m_deltaLinearVelocity,
           _mm_mul_ps(_mm_mul_ps(linear, imp), Load(body.m_linearFactor)));
    AddXyz(body.m_deltaAngularVelocity,
           _mm_mul_ps(Load(angular), _mm_mul_ps(imp, Load(body.m_angularFactor))));
}

template <bool kUpperLimit>
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const __m128 velocities = RowVelocities(a, b, c);
    btScalar delta = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
    delta -= _mm_cvtss_f32(velocities) * c.m_jacDiagABInv;
    delta -= _mm_cvtss_f32(_mm_movehl_ps(velocities, velocities)) * c.m_jacDiagABInv;
    const btScalar sum = c.m_appliedImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    ApplyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    ApplyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    // The library divides in double here; so does this.
    return btScalar(delta * (1. / c.m_jacDiagABInv));
}

}  // namespace

btSingleConstraintRowSolver GenericSolverRow(btSequentialImpulseConstraintSolver&) {
    return &SolveRow<true>;
}
btSingleConstraintRowSolver LowerLimitSolverRow(btSequentialImpulseConstraintSolver&) {
    return &SolveRow<false>;
}

#else

btSingleConstraintRowSolver GenericSolverRow(btSequentialImpulseConstraintSolver& solver) {
    return solver.getScalarConstraintRowSolverGeneric();
}
btSingleConstraintRowSolver LowerLimitSolverRow(btSequentialImpulseConstraintSolver& solver) {
    return solver.getScalarConstraintRowSolverLowerLimit();
}

#endif

btScalar RowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                 btPersistentManifold** manifolds, int numManifolds,
                                                 btTypedConstraint** constraints,
                                                 int numConstraints,
                                                 const btContactSolverInfo& info,
                                                 btIDebugDraw* debugDrawer) {
    const btScalar residual = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    setConstraintRowSolverGeneric(GenericSolverRow(*this));
    setConstraintRowSolverLowerLimit(LowerLimitSolverRow(*this));
    return residual;
}

}  // namespace ty::physics_detail
