/*
 * Turns voxel grids and one palette into the bytes of a .vox file and puts them on disk. A caller
 * takes colour indices from Colour, sets them in the builder that AddModel returns, then calls
 * WriteFile, which gets the whole file from Bytes. The models of a writer share its palette, so an
 * index means the same colour in each of them. Bytes gathers the child chunks first, because the
 * MAIN header in front of them has to state their total size.
 */
#include "VoxWriter.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Assert.h"

namespace ty::voxgen {
namespace {

// Low byte first, whatever the host's byte order: 150 becomes 150, 0, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// `id` must have four characters. `childrenSize` only fills in the header; the caller appends that
// many bytes of child chunks itself, right after this call.
void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& content,
              uint32_t childrenSize = 0) {
    out.insert(out.end(), id, id + 4);
    PutU32(out, static_cast<uint32_t>(content.size()));
    PutU32(out, childrenSize);
    out.insert(out.end(), content.begin(), content.end());
}

}  // namespace

VoxModelBuilder::VoxModelBuilder(Vector3Int size) : size_(size) {
    TY_ASSERT(size.x >= 1 && size.y >= 1 && size.z >= 1 && size.x <= 256 && size.y <= 256 &&
                  size.z <= 256,
              "a .vox model edge must be 1..256");
    cells_.assign(size_t(size.x) * size.y * size.z, 0);
}

void VoxModelBuilder::Set(int x, int y, int z, uint8_t colour) {
    // x runs fastest, then y, then z: in a 4x3x2 model, cell (1, 2, 1) is at 1 + (2 + 1 * 3) * 4 =
    // 21. Get must use the same formula.
    if (Contains(x, y, z)) cells_[x + (y + size_t(z) * size_.y) * size_.x] = colour;
}

uint8_t VoxModelBuilder::Get(int x, int y, int z) const {
    return Contains(x, y, z) ? cells_[x + (y + size_t(z) * size_.y) * size_.x] : 0;
}

int VoxModelBuilder::SolidCount() const {
    int n = 0;
    for (uint8_t c : cells_) n += c != 0;
    return n;
}

uint8_t VoxWriter::Colour(Color32 colour) {
    // A colour seen before keeps its index, so repeats take no palette room. Indices start at 1 as
    // 0 marks an empty cell.
    for (size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i] == colour) return static_cast<uint8_t>(i + 1);
    TY_ASSERT(palette_.size() < 255, "a .vox palette holds at most 255 colours");
    palette_.push_back(colour);
    return static_cast<uint8_t>(palette_.size());
}

VoxModelBuilder& VoxWriter::AddModel(Vector3Int size) {
    models_.emplace_back(size);
    return models_.back();
}

std::vector<uint8_t> VoxWriter::Bytes() const {
    std::vector<uint8_t> children;
    // A lone model gets no PACK chunk; with more, PACK comes first and gives their number.
    if (models_.size() > 1) {
        std::vector<uint8_t> pack;
        PutU32(pack, static_cast<uint32_t>(models_.size()));
        PutChunk(children, "PACK", pack);
    }
    for (const VoxModelBuilder& m : models_) {
        const Vector3Int s = m.size_;
        std::vector<uint8_t> size, voxels;
        PutU32(size, uint32_t(s.x));
        PutU32(size, uint32_t(s.z));  // file y is our z
        PutU32(size, uint32_t(s.y));  // file z (up) is our y
        PutChunk(children, "SIZE", size);
        uint32_t count = 0;
        for (int z = 0; z < s.z; ++z)
            for (int y = 0; y < s.y; ++y)
                for (int x = 0; x < s.x; ++x) {
                    const uint8_t c = m.Get(x, y, z);
                    if (!c) continue;
                    // Coordinates fit a byte because an edge is at most 256, making 255 the
                    // highest.
                    voxels.insert(voxels.end(), {uint8_t(x), uint8_t(z), uint8_t(y), c});
                    ++count;
                }
        std::vector<uint8_t> xyzi;
        PutU32(xyzi, count);
        xyzi.insert(xyzi.end(), voxels.begin(), voxels.end());
        PutChunk(children, "XYZI", xyzi);
    }
    std::vector<uint8_t> rgba;
    // The chunk always has 256 entries, so unused ones are filled with opaque black.
    for (int k = 0; k < 256; ++k) {
        // Entry k is colour index k + 1.
        const Color32 c = k < int(palette_.size()) ? palette_[k] : Color32(0, 0, 0, 255);
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
    PutChunk(children, "RGBA", rgba);

    std::vector<uint8_t> out = {'V', 'O', 'X', ' '};
    PutU32(out, 150);
    PutChunk(out, "MAIN", {}, static_cast<uint32_t>(children.size()));
    out.insert(out.end(), children.begin(), children.end());
    return out;
}

bool VoxWriter::WriteFile(const std::string& path, std::string* error) const {
    const std::vector<uint8_t> bytes = Bytes();
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            if (error) *error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot rename " + temp + " to " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace ty::voxgen
