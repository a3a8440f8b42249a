/*
 * Labels connected solid cells by scanning in flat order and looking back at the neighbours in y,
 * x and z. A cell with no labelled neighbour takes a new number; otherwise it takes the smallest
 * one around it, and the others are rewritten to match. A last pass turns each component touching
 * the anchor face into label 1.
 */
#include "voxel/jobs/CCLReference.h"

#include <algorithm>

namespace ty::reference {

void LabelComponents(const CCL_Job& job) {
    using Origin = IsoSettings::IsolationOrigin;
    const int X = job.length.x, Y = job.length.y, Z = job.length.z;
    const int layer = X * Y, n = layer * Z;
    const Voxel* in = job.inputVoxels.Data();
    uint16_t* label = job.labeling.Data();
    // With an anchor face, 1 is reserved for the components attached to it, so numbering starts at
    // 2.
    uint16_t next = job.originType != Origin::None ? 2 : 1;

    // The labels come in by value, which the face pass relies on: label[i] itself changes during
    // the rewrite.
    auto relabel = [&](int below, uint16_t from, uint16_t to) {
        for (int j = 0; j < below; ++j)
            if (label[j] == from) label[j] = to;
    };

    for (int i = 0; i < n; ++i) {
        if (!in[i].IsSolid()) {
            label[i] = 0;
            continue;
        }
        const int x = i % X, y = (i % layer) / X, z = i / layer;
        const uint16_t around[3] = {
            y >= 1 ? label[i - X] : uint16_t(0),
            x >= 1 ? label[i - 1] : uint16_t(0),
            z >= 1 ? label[i - layer] : uint16_t(0),
        };
        if (around[0] == 0 && around[1] == 0 && around[2] == 0) {
            label[i] = next++;
            continue;
        }
        uint16_t m = 0xFFFF;
        for (uint16_t l : around)
            if (l != 0) m = std::min(m, l);
        label[i] = m;
        // In a grid 3 wide without an anchor, a row solid, empty, solid gets 1, 0, 2. If the next
        // row is fully solid, its last cell sees 2 and 1, takes 1 and rewrites the earlier 2.
        for (uint16_t l : around)
            if (l != 0 && l != m) relabel(i, l, m);
    }

    if (job.originType == Origin::None) return;
    for (int i = 0; i < n; ++i) {
        const int x = i % X, y = (i % layer) / X, z = i / layer;
        bool face = false;
        switch (job.originType) {
            case Origin::XPos:
                face = x == X - 1;
                break;
            case Origin::XNeg:
                face = x == 0;
                break;
            case Origin::YPos:
                face = y == Y - 1;
                break;
            case Origin::YNeg:
                face = y == 0;
                break;
            case Origin::ZPos:
                face = z == Z - 1;
                break;
            case Origin::ZNeg:
                face = z == 0;
                break;
            default:
                break;
        }
        if (face && in[i].IsSolid() && label[i] != 1) relabel(n, label[i], 1);
    }
}

}  // namespace ty::reference
