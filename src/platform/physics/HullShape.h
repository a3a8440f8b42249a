#pragma once
// A convex hull whose support search runs four points at a time. This build of
// Bullet searches a hull one point at a time, and that search is the costliest
// part of a busy step's contacts. The answer is the same point Bullet's search
// picks (the first of equally far points, the same rounding), so a simulation
// runs exactly as it did on the plain hull. Physics internals only.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <vector>

namespace ty::physics_detail {

class HullShape : public btConvexHullShape {
public:
    HullShape(const btScalar* points, int count, int stride);

    // Call after changing the points in place (optimising, shifting).
    void Refresh();

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& dir) const override;
    btVector3 localGetSupportingVertex(const btVector3& dir) const override;
    const char* getName() const override { return "Hull"; }

private:
    // The point Bullet's hull search would return for `dir` (already scaled).
    int FarthestPoint(const btVector3& dir) const;

    // x, y and z of the points in runs of four, the last run padded with the last point.
    std::vector<float> soa_;
    int count_ = 0;
};

}  // namespace ty::physics_detail
