#include "platform/physics/HullShape.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ty::physics_detail {

HullShape::HullShape(const btScalar* points, int count, int stride)
    : btConvexHullShape(points, count, stride) {
    // Off Bullet's hull fast paths, which would bypass the search below; a custom convex
    // shape still pairs with every shape as a hull does.
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
    Refresh();
}

void HullShape::Refresh() {
    count_ = getNumPoints();
    const int runs = (count_ + 3) / 4;
    soa_.assign(static_cast<size_t>(runs) * 12, 0.0f);
    const btVector3* pts = count_ > 0 ? getUnscaledPoints() : nullptr;
    for (int i = 0; i < runs * 4; ++i) {
        const btVector3& p = pts[i < count_ ? i : count_ - 1];
        float* run = &soa_[static_cast<size_t>(i / 4) * 12];
        run[i % 4] = p.x();
        run[4 + i % 4] = p.y();
        run[8 + i % 4] = p.z();
    }
}

int HullShape::FarthestPoint(const btVector3& dir) const {
#if defined(__SSE2__)
    const __m128 dx = _mm_set1_ps(dir.x()), dy = _mm_set1_ps(dir.y()), dz = _mm_set1_ps(dir.z());
    __m128 best = _mm_set1_ps(-INFINITY);
    __m128i bestIndex = _mm_set1_epi32(-1);
    __m128i index = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i four = _mm_set1_epi32(4);
    const float* run = soa_.data();
    for (int i = 0; i < count_; i += 4, run += 12) {
        // Same order as the scalar dot: (x + y) + z.
        const __m128 dot = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(run), dx), _mm_mul_ps(_mm_loadu_ps(run + 4), dy)),
            _mm_mul_ps(_mm_loadu_ps(run + 8), dz));
        const __m128 better = _mm_cmpgt_ps(dot, best);
        best = _mm_or_ps(_mm_and_ps(better, dot), _mm_andnot_ps(better, best));
        const __m128i take = _mm_castps_si128(better);
        bestIndex = _mm_or_si128(_mm_and_si128(take, index), _mm_andnot_si128(take, bestIndex));
        index = _mm_add_epi32(index, four);
    }
    // Each lane holds the first best of its own points; of the lanes at the best value the
    // lowest index is the first best of all.
    __m128 top = _mm_max_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(2, 3, 0, 1)));
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128i atTop = _mm_castps_si128(_mm_cmpeq_ps(best, top));
    __m128i pick = _mm_or_si128(_mm_and_si128(atTop, bestIndex),
                                _mm_andnot_si128(atTop, _mm_set1_epi32(0x7fffffff)));
    auto lower = [](__m128i a, __m128i b) {
        const __m128i less = _mm_cmplt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(less, a), _mm_andnot_si128(less, b));
    };
    pick = lower(pick, _mm_shuffle_epi32(pick, _MM_SHUFFLE(2, 3, 0, 1)));
    pick = lower(pick, _mm_shuffle_epi32(pick, _MM_SHUFFLE(1, 0, 3, 2)));
    const int first = _mm_cvtsi128_si32(pick);
    return first < 0 ? 0 : first;
#else
    int pick = 0;
    float top = -INFINITY;
    const btVector3* pts = getUnscaledPoints();
    for (int i = 0; i < count_; ++i) {
        const float dot = pts[i].dot(dir);
        if (dot > top) {
            top = dot;
            pick = i;
        }
    }
    return pick;
#endif
}

btVector3 HullShape::localGetSupportingVertexWithoutMargin(const btVector3& dir) const {
    if (count_ == 0) return btVector3(0, 0, 0);
    const btVector3 scaled = dir * getLocalScalingNV();
    return getUnscaledPoints()[FarthestPoint(scaled)] * getLocalScalingNV();
}

// As Bullet's own path for hulls: the direction is normalised before the search.
btVector3 HullShape::localGetSupportingVertex(const btVector3& dir) const {
    btVector3 norm = dir;
    if (norm.length2() < SIMD_EPSILON * SIMD_EPSILON) norm.setValue(-1, -1, -1);
    norm.normalize();
    return localGetSupportingVertexWithoutMargin(norm) + getMarginNV() * norm;
}

}  // namespace ty::physics_detail
