#pragma once
// Reader of .vox voxel-model files.
//
// A file is "VOX " + version, then a MAIN chunk whose children hold, per model,
// a SIZE and an XYZI chunk, and optionally one RGBA palette (and a PACK count).
// Every other chunk (scene graph, materials, layers, ...) is skipped. Files are
// Z-up; models come out in the game's Y-up frame: a file position (x, y, z)
// becomes (x, z, y), and so does the size.
//
// The parser trusts nothing: any size, count or length that does not fit the
// bytes, a voxel outside its model, or more voxels than kVoxMaxFileVoxels,
// refuses the whole file with a message naming what and where. It never reads
// outside the given span.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace ty {

struct VoxModel {
    // Whole numbers, Y-up.
    Vector3 size;
    struct V {
        // Whole numbers inside [0, size), Y-up.
        Vector3 position;
        // Palette bytes as stored in the file (alpha included).
        Color32 color;
    };
    std::vector<V> voxels;
};

struct VoxFile {
    int version = 0;
    std::vector<VoxModel> models;
    // RGBA entries in file order: a voxel of colour index i (1..255) has entry i - 1.
    // Holds the format's default palette when the file has none.
    std::array<Color32, 256> palette{};
    bool hasPalette = false;
};

// Largest model edge the format allows.
inline constexpr int kVoxMaxModelEdge = 256;
// Most voxels one file may hold, all its models together: one full 256^3 model.
// Each takes 17 bytes once parsed (position, colour and its colour index), so a
// parse stays under 300 MB whatever the file says.
inline constexpr uint64_t kVoxMaxFileVoxels =
    uint64_t(kVoxMaxModelEdge) * kVoxMaxModelEdge * kVoxMaxModelEdge;
// Largest file LoadVoxFile reads: a full 256^3 model takes 64 MiB, so this holds
// one with room to spare while keeping a parse well under a gigabyte.
inline constexpr size_t kVoxMaxFileBytes = size_t(128) << 20;

// The palette a file without RGBA chunk uses, in RGBA-chunk order.
const std::array<Color32, 256>& DefaultVoxPalette();

// nullopt for anything but a well-formed file with at least one model; `error`
// then says why.
std::optional<VoxFile> ParseVox(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Reads and parses a regular file of the ordinary file system: the header is
// checked before the rest is read, and files over kVoxMaxFileBytes are refused.
std::optional<VoxFile> LoadVoxFile(const std::string& path, std::string* error = nullptr);

// Reads `relativePath` inside the package data folder `dataFolder`. Absolute
// paths and paths climbing out with ".." are refused.
std::optional<VoxFile> LoadVoxFromDataFolder(const std::string& dataFolder,
                                             const std::string& relativePath,
                                             std::string* error = nullptr);

}  // namespace ty
