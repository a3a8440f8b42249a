#pragma once
// The vertex streams of one face-building run: four vertices and six indices
// per quad, in emission order, with the extremes of the positions written.
//
// The buffers are kept from run to run (and traded with a finished mesh's, see
// FinishMesh), so a rebuild of about the same size allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace ty {

inline constexpr float kFarCoordinate = 3.4028235e38f;

struct MeshStreams {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    std::vector<Color> colors;
    std::vector<Vector3> normals;
    // Per-component minimum and maximum of `vertices`: whoever fills the streams
    // keeps them (the face builder does); far apart while there is no vertex.
    Vector3 min{kFarCoordinate, kFarCoordinate, kFarCoordinate};
    Vector3 max{-kFarCoordinate, -kFarCoordinate, -kFarCoordinate};

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    // Empties the four streams (keeping their buffers) and resets the extremes.
    void Clear() {
        vertices.clear();
        triangles.clear();
        colors.clear();
        normals.clear();
        min = Vector3(kFarCoordinate, kFarCoordinate, kFarCoordinate);
        max = Vector3(-kFarCoordinate, -kFarCoordinate, -kFarCoordinate);
    }
};

}  // namespace ty
