#include "voxel/data/VoxelData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/io/VoxReader.h"

namespace ty {
namespace {

constexpr int kCountJobThreshold = 200;

int CountSolid(std::span<const Voxel> cells) {
    int n = 0;
    for (const Voxel& v : cells) n += v.active != 0;
    return n;
}

// The product is taken in 64 bits, so a size such as 65536 x 65536 x 1 cannot wrap to 0 and match
// an empty span.
void CheckCellCount(size_t cells, Vector3Int length) {
    TY_ASSERT(
        length.x >= 0 && length.y >= 0 && length.z >= 0 &&
            static_cast<int64_t>(length.x) * length.y * length.z == static_cast<int64_t>(cells),
        "VoxelData needs exactly length.x * length.y * length.z voxels");
}

// Gives 3.7 as "3" and -0.5 as "0", the way FromModel truncates positions. Converting NaN, an
// infinity or a value beyond int is undefined, so those keep their float text; 2e9 lies just under
// the int limit of 2147483647.
std::string TruncatedText(float v) {
    if (std::isfinite(v) && std::fabs(v) < 2e9f) return std::to_string(static_cast<int>(v));
    return std::to_string(v);
}

}  // namespace

VoxelData::VoxelData(std::span<const Voxel> cells, std::span<const Color> colours, Vector3Int size)
    : length(size) {
    // Checked before either buffer is allocated.
    CheckCellCount(cells.size(), size);
    voxels = NativeArray<Voxel>::FromSpan(cells);
    palette = NativeArray<Color>::FromSpan(colours);
}

VoxelData::VoxelData(std::span<const Voxel> cells, const NativeArray<Color>& colours,
                     Vector3Int size)
    : VoxelData(cells, std::span<const Color>(colours.AsSpan()), size) {}

VoxelData::VoxelData(const CachedVoxelData& cached)
    : VoxelData(cached.voxels, cached.palette, cached.length) {}

VoxelData::VoxelData(VoxelData&& o) noexcept
    : voxels(std::move(o.voxels)),
      palette(std::move(o.palette)),
      length(o.length),
      solidRows_(std::move(o.solidRows_)) {
    o.voxels = {};
    o.palette = {};
    o.length = {};
    o.solidRows_ = {};
}

VoxelData& VoxelData::operator=(VoxelData&& o) noexcept {
    if (this != &o) {
        Dispose();
        voxels = std::move(o.voxels);
        palette = std::move(o.palette);
        length = o.length;
        solidRows_ = std::move(o.solidRows_);
        o.voxels = {};
        o.palette = {};
        o.length = {};
        o.solidRows_ = {};
    }
    return *this;
}

std::unique_ptr<VoxelData> VoxelData::FromModel(const VoxModel& model) {
    const Vector3 s = model.size;
    // Sides below 65536 keep the int casts defined and the product below 2^48, so the 64-bit
    // volume test cannot overflow.
    const bool sizeOk = s.x >= 0 && s.y >= 0 && s.z >= 0 && s.x < 65536 && s.y < 65536 &&
                        s.z < 65536;  // also false for NaN
    Vector3Int size;
    if (sizeOk) {
        size = {static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)),
                static_cast<int>(std::floor(s.z))};
    }
    // The limit itself is allowed: 512 x 512 x 512 is exactly 2^27 cells and passes, while 513 x
    // 512 x 512 is refused.
    if (!sizeOk || static_cast<int64_t>(size.x) * size.y * size.z > kMaxVoxelGridVolume) {
        Log::Warning("Voxel model size " + std::to_string(s.x) + "/" + std::to_string(s.y) + "/" +
                     std::to_string(s.z) + " is not a buildable grid");
        return nullptr;
    }

    std::vector<Color> colours;
    std::unordered_map<uint32_t, int> colourIndex;
    auto grid = std::make_unique<VoxelData>();
    grid->length = size;
    grid->voxels = NativeArray<Voxel>(grid->Volume(), NativeInit::Clear);  // emptyVoxel is zeros
    Voxel* cells = grid->voxels.Data();

    for (size_t i = 0; i < model.voxels.size(); ++i) {
        const VoxModel::V& mv = model.voxels[i];
        const Color32 c = mv.color;
        // Alpha is part of the key, so colours that differ only in alpha take separate palette
        // entries, each stored with alpha 1.
        const uint32_t key =
            uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
        // The size before the append is the slot the new colour will take; a known key keeps its
        // first index. Red, blue, red gives 0, 1, 0.
        auto [it, added] = colourIndex.try_emplace(key, static_cast<int>(colours.size()));
        if (added) colours.emplace_back(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);

        const Vector3 p = mv.position;
        // Truncation keeps (-1, 0) in cell 0; the comparisons also refuse NaN.
        const bool inside =
            p.x > -1 && p.y > -1 && p.z > -1 && p.x < size.x && p.y < size.y && p.z < size.z;
        if (!inside) {
            Log::Warning("Error sorting Voxel Array! \n Voxel: " + std::to_string(i) +
                         ", Array Position: " + TruncatedText(p.x) + "/" + TruncatedText(p.y) +
                         "/" + TruncatedText(p.z) + "\nposition outside the model size " +
                         std::to_string(size.x) + "x" + std::to_string(size.y) + "x" +
                         std::to_string(size.z));
            return nullptr;  // the grid's destructor frees what was allocated
        }
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), z = static_cast<int>(p.z);
        // In a 4 x 3 x 2 grid, (1, 2, 1) lands at 1 + (2 + 1 * 3) * 4 = 21. When two voxels share
        // a cell, the later one wins.
        cells[To1D(x, y, z, size)] = Voxel(static_cast<uint8_t>(it->second), 1);
    }
    grid->palette = NativeArray<Color>::FromSpan(colours);
    return grid;
}

bool VoxelData::IsEmpty() const { return !ActiveCountLarger(0); }

bool VoxelData::ActiveCountLarger(int min) const {
    const Voxel* cells = voxels.Data();
    const int n = voxels.Length();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        // The count rises only on solid cells, and with min = 2 the third one ends the scan.
        if (cells[i].active != 0 && ++count > min) return true;
    }
    return false;
}

int VoxelData::GetActiveVoxelCount() const {
    if (voxels.Length() < kCountJobThreshold) return CountSolid(voxels.AsSpan());
    // The job runs at once on the calling thread. Its voxel handle refers to this grid's own
    // buffer, so only the one-element output is disposed here, after its value has been read.
    VoxelCountJob job{voxels, NativeArray<int>(1)};
    job.Execute();
    const int count = job.output[0];
    job.output.Dispose();
    return count;
}

CachedVoxelData VoxelData::ToCachedVoxelData() const {
    CachedVoxelData cached;
    cached.voxels.assign(voxels.AsSpan().begin(), voxels.AsSpan().end());
    cached.palette.assign(palette.AsSpan().begin(), palette.AsSpan().end());
    cached.length = length;
    return cached;
}

void VoxelData::EmptyCells(std::span<const int> indices) {
    for (int i : indices) EmptyCell(i);
}

const SolidBitRows& VoxelData::SolidRows() const {
    if (!solidRows_.IsCreated()) {
        solidRows_ = SolidBitRows(length);
        solidRows_.Build(voxels.AsSpan());
    }
#if defined(TY_DEBUG_CHECKS)
    SolidBitRows fresh(length);
    fresh.Build(voxels.AsSpan());
    const bool same = fresh.SameBits(solidRows_);
    fresh.Dispose();
    TY_ASSERT(same, "grid cells changed behind the bit rows; cut a grid with EmptyCells");
#endif
    return solidRows_;
}

void VoxelData::Dispose() {
    voxels.Dispose();
    palette.Dispose();
    solidRows_.Dispose();
}

void VoxelCountJob::Execute() const { output[0] = CountSolid(voxels.AsSpan()); }

}  // namespace ty
