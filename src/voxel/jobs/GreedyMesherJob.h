#pragma once
// Face building for greedy meshing. For each axis d in [startD, endD) and each
// plane between two voxel layers, the faces between solid and empty cells form
// a 2-D mask that is merged into rectangles (widest run along u first, then
// grown along v); each rectangle becomes a quad of four vertices with one flat
// normal and one palette colour. Axes go x, y, z; u = (d + 1) % 3, v = (d + 2) % 3.
//
// Mesh space: cell (x, y, z) is centred at (x, y, z) * inputTargetSize.
//
// Execute() finds faces a word at a time from the grid's solid bit rows and
// emits exactly the streams of the plain per-cell algorithm
// (reference::GreedyMesherExecute), element by element.
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/jobs/NativeArray.h"
#include "voxel/data/SolidBitRows.h"
#include "voxel/data/Voxel.h"
#include "voxel/jobs/MeshSettings.h"
#include "voxel/jobs/MeshStreams.h"

namespace ty {

struct GreedyMesherJob {
    // Vertices emitted so far in this run.
    int vertIndex = 0;
    NativeArray<Voxel> inputVoxels;
    NativeArray<Color> inputPalette;
    Vector3Int inputSize;
    // Edge of one voxel in mesh units.
    float inputTargetSize = 1;
    // The solid bit rows of inputVoxels (the same snapshot).
    SolidBitRows inputRows;
    // Where the quads go; only this job touches it while it runs.
    MeshStreams* output = nullptr;
    // Face mask of one plane, GetMaskLength cells; needs no initialisation.
    NativeArray<Voxel> mask;
    int startD = 0;
    int endD = 3;
    // A run that would emit more vertices stops, leaves the four streams empty and
    // sets overBudget[0] to 1 (0 after a run within budget).
    int maxVertices = kMaxMeshVertices;
    NativeArray<uint8_t> overBudget;
    // Scratch of the fast path, the face rows of both sides: 2 * FaceRowsLength words.
    NativeArray<uint64_t> faceRows;

    // Replaces the output streams' contents with this run's quads.
    void Execute();

    // (largest of X, Y, Z) squared.
    static int GetMaskLength(Vector3Int size);
    static int FaceRowsLength(Vector3Int size);
    // Allocates mask, scratch and the budget flag for `size`.
    void AllocateScratch(Vector3Int size);
    void DisposeScratch();
};

// A palette colour; an index past the palette reads as magenta so that bad
// data shows instead of reading outside the buffer.
inline Color PaletteColor(const NativeArray<Color>& palette, uint8_t index) {
    return index < palette.Length() ? palette[index] : Color(1, 0, 1, 1);
}

}  // namespace ty
