#pragma once
// Writes .vox files from models built in the game's Y-up frame. The file is
// Z-up: a cell (x, y, z) here is stored at (x, z, y), and the size likewise,
// so the reader hands back exactly what was built.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace ty::voxgen {

// A dense model; colour index 0 is an empty cell, 1..255 a palette colour.
class VoxModelBuilder {
public:
    // Each edge 1..256.
    explicit VoxModelBuilder(Vector3Int size);

    Vector3Int size() const { return size_; }
    bool Contains(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < size_.x && y < size_.y && z < size_.z;
    }
    // Cells outside the model are ignored, so shapes may overhang.
    void Set(int x, int y, int z, uint8_t colour);
    void Clear(int x, int y, int z) { Set(x, y, z, 0); }
    uint8_t Get(int x, int y, int z) const;
    int SolidCount() const;

private:
    friend class VoxWriter;
    Vector3Int size_;
    std::vector<uint8_t> cells_;
};

class VoxWriter {
public:
    // The palette index (1..255) of `colour`, added when new.
    uint8_t Colour(Color32 colour);
    // Valid until the next AddModel.
    VoxModelBuilder& AddModel(Vector3Int size);
    const std::vector<VoxModelBuilder>& models() const { return models_; }

    std::vector<uint8_t> Bytes() const;
    // Replaces `path` whole (written beside it, then renamed).
    bool WriteFile(const std::string& path, std::string* error = nullptr) const;

private:
    std::vector<Color32> palette_;
    std::vector<VoxModelBuilder> models_;
};

}  // namespace ty::voxgen
