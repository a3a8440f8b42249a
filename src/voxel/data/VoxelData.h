#pragma once
// Voxel grids.
//
// A grid of size (X, Y, Z) holds X*Y*Z cells; cell (x, y, z) is centred on the
// integer point (x, y, z) of voxel space, one unit per voxel edge. Cells are
// stored flat in To1D order: x fastest, then y, then z. The palette holds 0..1
// float colours; a cell's `color` byte indexes it.
//
// A VoxelData owns its two native buffers and has one owner at a time (a voxel
// object or a job wrapper); it moves but never copies. Jobs read its buffers
// through shallow NativeArray handles, so the owner must complete them before
// Dispose(). The destructor disposes as a safety net.
//
// Bit rows: the grid owns them and changes them with its cells, on the main
// thread only; a mesher copies both into its snapshot before its job starts.
#include <memory>
#include <span>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/jobs/NativeArray.h"
#include "voxel/data/CachedVoxelData.h"
#include "voxel/data/SolidBitRows.h"
#include "voxel/data/Voxel.h"

namespace ty {

struct VoxModel;

// Largest grid built from a model; keeps every flat index in 32 bits.
inline constexpr int kMaxVoxelGridVolume = 1 << 27;

class VoxelData {
public:
    NativeArray<Voxel> voxels;
    NativeArray<Color> palette;
    Vector3Int length;

    // No buffers, size (0, 0, 0).
    VoxelData() = default;
    // Each constructor copies its inputs into new buffers; `voxels` must hold
    // exactly X*Y*Z cells of `length`.
    VoxelData(std::span<const Voxel> voxels, std::span<const Color> palette, Vector3Int length);
    VoxelData(std::span<const Voxel> voxels, const NativeArray<Color>& palette, Vector3Int length);
    explicit VoxelData(const CachedVoxelData& cached);

    // Builds the grid of a model: palette = the model's distinct colours in order
    // of first appearance, alpha forced to 1. Null, after a warning, when a voxel
    // lies outside the model's size.
    static std::unique_ptr<VoxelData> FromModel(const VoxModel& model);

    VoxelData(VoxelData&& o) noexcept;
    VoxelData& operator=(VoxelData&& o) noexcept;
    VoxelData(const VoxelData&) = delete;
    VoxelData& operator=(const VoxelData&) = delete;
    ~VoxelData() { Dispose(); }

    int Volume() const { return length.x * length.y * length.z; }
    static constexpr int To1D(int x, int y, int z, Vector3Int length) {
        return x + (y + z * length.y) * length.x;
    }
    static constexpr Vector3Int To3D(int index, Vector3Int length) {
        const int layer = length.x * length.y;
        return {(index % layer) % length.x, (index % layer) / length.x, index / layer};
    }

    // True also for a grid of no cells.
    bool IsEmpty() const;
    // Stops counting at the first solid cell past `min`.
    bool ActiveCountLarger(int min) const;
    int GetActiveVoxelCount() const;
    CachedVoxelData ToCachedVoxelData() const;

    // Cells become emptyVoxel (listing an empty cell or one cell twice is fine) and
    // the bit rows follow. Once a grid has been meshed, cut it only through these:
    // a cell written directly leaves the rows stale (debug builds assert on it).
    void EmptyCells(std::span<const int> indices);
    void EmptyCell(int index) {
        voxels[index] = emptyVoxel;
        if (solidRows_.IsCreated()) {
            const Vector3Int p = To3D(index, length);
            solidRows_.ClearCell(p.x, p.y, p.z);
        }
    }
    // The solid cells as bit rows, built from the cells on first use. Main thread only.
    const SolidBitRows& SolidRows() const;

    // Frees the buffers that exist; harmless when repeated or never allocated.
    void Dispose();

private:
    // Built lazily: most grids (fragments that are dropped, cache copies) are never meshed.
    mutable SolidBitRows solidRows_;
};

// Counts the solid cells of `voxels` into output[0]; grids from 200 cells on
// are counted this way.
struct VoxelCountJob {
    NativeArray<Voxel> voxels;
    NativeArray<int> output;
    void Execute() const;
};

}  // namespace ty
