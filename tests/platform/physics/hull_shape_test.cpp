// The hull's four-wide support search must pick exactly the point Bullet's own
// hull search picks, ties and rounding included, or a run would drift from
// what the same seed gave before.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/physics/HullShape.h"

using ty::physics_detail::HullShape;

namespace {

struct Lcg {
    uint32_t s;
    float Unit() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}

// Voxel pieces: corners on a grid, so many points tie along the axes and diagonals.
std::vector<btVector3> GridPoints(Lcg& rng, int count, float cell) {
    std::vector<btVector3> pts;
    for (int i = 0; i < count; ++i)
        pts.emplace_back(cell * static_cast<float>(static_cast<int>(rng.Range(0, 5))),
                         cell * static_cast<float>(static_cast<int>(rng.Range(0, 5))),
                         cell * static_cast<float>(static_cast<int>(rng.Range(0, 5))));
    return pts;
}

std::vector<btVector3> LoosePoints(Lcg& rng, int count) {
    std::vector<btVector3> pts;
    for (int i = 0; i < count; ++i)
        pts.emplace_back(rng.Range(-1, 1), rng.Range(-0.3f, 0.7f), rng.Range(-2, 2));
    return pts;
}

std::vector<btVector3> Directions(Lcg& rng) {
    std::vector<btVector3> dirs = {{1, 0, 0}, {-1, 0, 0},     {0, 1, 0},  {0, -1, 0},
                                   {0, 0, 1}, {0, 0, -1},     {1, 1, 0},  {1, -1, 1},
                                   {0, 0, 0}, {1e-30f, 0, 0}, {3, 4, 12}, {-0.0f, 0, -0.0f}};
    for (int i = 0; i < 200; ++i)
        dirs.emplace_back(rng.Range(-5, 5), rng.Range(-5, 5), rng.Range(-5, 5));
    return dirs;
}

TEST(HullShape, SupportMatchesBulletsHullBitForBit) {
    Lcg rng{7};
    for (int hull = 0; hull < 300; ++hull) {
        const int count = 1 + hull % 37;  // every remainder of four, one point to many
        const std::vector<btVector3> pts =
            hull % 2 ? GridPoints(rng, count, 0.1f) : LoosePoints(rng, count);
        btConvexHullShape plain(&pts[0].x(), count, sizeof(btVector3));
        HullShape fast(&pts[0].x(), count, sizeof(btVector3));
        const float margin = hull % 3 ? 0.02f : 0.0f;
        plain.setMargin(margin);
        fast.setMargin(margin);
        if (hull % 5 == 0) {
            plain.setLocalScaling({1.5f, 0.5f, 2.0f});
            fast.setLocalScaling({1.5f, 0.5f, 2.0f});
        }
        for (const btVector3& d : Directions(rng)) {
            EXPECT_TRUE(SameBits(plain.localGetSupportVertexWithoutMarginNonVirtual(d),
                                 fast.localGetSupportVertexWithoutMarginNonVirtual(d)))
                << "hull " << hull << " dir " << d.x() << " " << d.y() << " " << d.z();
            EXPECT_TRUE(SameBits(plain.localGetSupportVertexNonVirtual(d),
                                 fast.localGetSupportVertexNonVirtual(d)))
                << "hull " << hull << " with margin";
        }
    }
}

TEST(HullShape, FollowsPointsMovedInPlace) {
    Lcg rng{11};
    std::vector<btVector3> pts = LoosePoints(rng, 9);
    HullShape fast(&pts[0].x(), 9, sizeof(btVector3));
    for (int i = 0; i < fast.getNumPoints(); ++i) fast.getUnscaledPoints()[i] += btVector3(5, 0, 0);
    fast.Refresh();
    btConvexHullShape plain(&fast.getUnscaledPoints()[0].x(), 9, sizeof(btVector3));
    for (const btVector3& d : Directions(rng))
        EXPECT_TRUE(SameBits(plain.localGetSupportVertexWithoutMarginNonVirtual(d),
                             fast.localGetSupportVertexWithoutMarginNonVirtual(d)));
}

}  // namespace
