#include "voxel/data/GreedyBoxes.h"

#include <cstdint>
#include <cstring>

#include "voxel/data/VoxelData.h"

namespace ty {

std::vector<CellBox> GreedyBoxes(std::span<const Voxel> cells, Vector3Int size) {
    std::vector<CellBox> boxes;
    const int sx = size.x, sy = size.y, sz = size.z;
    if (sx <= 0 || sy <= 0 || sz <= 0 || cells.size() != size_t(sx) * sy * sz) return boxes;
    // 1 = solid and not yet in a box.
    std::vector<uint8_t> open(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) open[i] = cells[i].IsSolid() ? 1 : 0;
    auto at = [&](int x, int y, int z) { return VoxelData::To1D(x, y, z, size); };
    // Rows are contiguous along x: a run is open when it holds no zero byte.
    auto rowOpen = [&](int x0, int x1, int y, int z) {
        return std::memchr(&open[size_t(at(x0, y, z))], 0, size_t(x1 - x0 + 1)) == nullptr;
    };
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y) {
            const uint8_t* row = &open[size_t(at(0, y, z))];
            for (int x = 0; x < sx; ++x) {
                if (!row[x]) continue;
                int x1 = x;
                while (x1 + 1 < sx && row[x1 + 1]) ++x1;
                int y1 = y;
                while (y1 + 1 < sy && rowOpen(x, x1, y1 + 1, z)) ++y1;
                int z1 = z;
                for (bool grows = true; grows && z1 + 1 < sz;) {
                    for (int yy = y; yy <= y1 && grows; ++yy) grows = rowOpen(x, x1, yy, z1 + 1);
                    if (grows) ++z1;
                }
                for (int zz = z; zz <= z1; ++zz)
                    for (int yy = y; yy <= y1; ++yy)
                        std::memset(&open[size_t(at(x, yy, zz))], 0, size_t(x1 - x + 1));
                boxes.push_back({{x, y, z}, {x1, y1, z1}});
                x = x1;
            }
        }
    return boxes;
}

std::vector<LocalBox> ToLocalBoxes(std::span<const CellBox> boxes, float voxelSize) {
    std::vector<LocalBox> out;
    out.reserve(boxes.size());
    for (const CellBox& b : boxes) {
        const Vector3 lo(float(b.min.x), float(b.min.y), float(b.min.z));
        const Vector3 hi(float(b.max.x), float(b.max.y), float(b.max.z));
        out.push_back({(lo + hi) * (0.5f * voxelSize), (hi - lo + Vector3(1, 1, 1)) * voxelSize});
    }
    return out;
}

}  // namespace ty
