#include "platform/io/VoxReader.h"

#include <cstring>
#include <utility>

#include "platform/core/QuoteText.h"
#include "platform/io/Files.h"

namespace ty {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// For messages only: bytes outside printable ASCII become '?', so 'A', 0, 'B', 0x80 reads "A?B?".
// Comparisons go through IdIs on the raw bytes instead.
std::string ChunkName(const uint8_t* id) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(id[i]);
        name += (c >= 32 && c < 127) ? c : '?';
    }
    return name;
}

// Assembles a little-endian value byte by byte, so neither the alignment of p nor the host's byte
// order matters: 00 01 00 00 gives 256. The caller must already have checked that four bytes are
// there.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IdIs(const uint8_t* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

std::array<Color32, 256> BuildDefaultPalette() {
    // Colour index 0 means "no voxel"; the table the format documents is by
    // colour index, so RGBA entry k is index k + 1 and the last entry is index 0.
    std::array<Color32, 256> byIndex{};
    byIndex[0] = Color32(0, 0, 0, 0);
    int n = 1;
    // A 6-step colour cube from white down, blue fastest, then green, then red,
    // without black...
    static constexpr uint8_t cube[6] = {0xff, 0xcc, 0x99, 0x66, 0x33, 0x00};
    // The cube has 6 * 6 * 6 = 216 colours; leaving out black gives 215, which fill indices 1 to
    // 215.
    for (uint8_t r : cube)
        for (uint8_t g : cube)
            for (uint8_t b : cube)
                if (r || g || b) byIndex[n++] = Color32(r, g, b, 255);
    // ...then ramps of the in-between steps: red, green, blue, grey.
    static constexpr uint8_t ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88,
                                         0x77, 0x55, 0x44, 0x22, 0x11};
    // Four ramps of ten fill indices 216 to 255, so n ends at exactly 256. Changing the length of
    // either table would leave gaps or write past the array.
    for (uint8_t v : ramp) byIndex[n++] = Color32(v, 0, 0, 255);
    for (uint8_t v : ramp) byIndex[n++] = Color32(0, v, 0, 255);
    for (uint8_t v : ramp) byIndex[n++] = Color32(0, 0, v, 255);
    for (uint8_t v : ramp) byIndex[n++] = Color32(v, v, v, 255);
    std::array<Color32, 256> entries{};
    // Shifts from colour index to file order: entry 0 takes index 1 (white), and entry 255 wraps
    // round to index 0, the transparent one.
    for (int k = 0; k < 256; ++k) entries[k] = byIndex[(k + 1) & 0xff];
    return entries;
}

// The 8 header bytes: "VOX " and a version.
bool CheckHeader(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 8) {
        SetError(error, "truncated: " + std::to_string(bytes.size()) +
                            " bytes, a .vox file starts with 8 header bytes");
        return false;
    }
    if (std::memcmp(bytes.data(), "VOX ", 4) != 0) {
        SetError(error, "not a .vox file: no 'VOX ' magic");
        return false;
    }
    return true;
}

// A view into the parsed bytes that owns nothing, so it is valid only while the span's memory is.
// contentSize leaves out the 12 header bytes and the children.
struct Chunk {
    const uint8_t* id;
    const uint8_t* content;
    uint32_t contentSize;
    size_t offset;  // of the chunk header, for messages
};

class Parser {
public:
    Parser(std::span<const uint8_t> bytes, std::string* error) : bytes_(bytes), error_(error) {}

    std::optional<VoxFile> Run() {
        std::string why;
        if (!CheckHeader(bytes_, &why)) return Fail(std::move(why));
        VoxFile file;
        file.version = static_cast<int>(ReadU32(bytes_.data() + 4));
        file.palette = DefaultVoxPalette();

        size_t pos = 8;
        if (bytes_.size() - pos < 12) return Fail("truncated: no MAIN chunk after the header");
        if (!IdIs(bytes_.data() + pos, "MAIN"))
            return Fail("first chunk is '" + ChunkName(bytes_.data() + pos) + "', expected MAIN");
        uint64_t mainContent = ReadU32(bytes_.data() + pos + 4);
        uint64_t mainChildren = ReadU32(bytes_.data() + pos + 8);
        size_t childStart = pos + 12;
        if (mainContent > bytes_.size() - childStart)
            return Fail("MAIN content of " + std::to_string(mainContent) +
                        " bytes runs past the end of the file");
        childStart += static_cast<size_t>(mainContent);
        if (mainChildren > bytes_.size() - childStart)
            return Fail("MAIN children of " + std::to_string(mainChildren) +
                        " bytes run past the end of the file (" +
                        std::to_string(bytes_.size() - childStart) + " remain)");
        const size_t end = childStart + static_cast<size_t>(mainChildren);

        // Counted before any model is read, so a file over the cap allocates nothing.
        const uint64_t voxels = CountVoxels(childStart, end);
        if (voxels > kVoxMaxFileVoxels)
            return Fail("the models hold " + std::to_string(voxels) + " voxels in all, a file " +
                        "may hold at most " + std::to_string(kVoxMaxFileVoxels));

        bool haveSize = false;
        int sizeX = 0, sizeY = 0, sizeZ = 0;
        int64_t packCount = -1;
        std::vector<std::vector<uint8_t>> modelIndices;  // colour index per voxel

        for (pos = childStart; pos < end;) {
            Chunk c;
            if (!NextChunk(pos, end, c)) return std::nullopt;
            const std::string name = ChunkName(c.id);
            if (IdIs(c.id, "PACK")) {
                if (c.contentSize < 4) return Fail("PACK chunk too short" + At(c));
                if (packCount >= 0 || !file.models.empty() || haveSize)
                    return Fail("PACK chunk must come once, before the models" + At(c));
                packCount = ReadU32(c.content);
            } else if (IdIs(c.id, "SIZE")) {
                if (haveSize) return Fail("SIZE chunk without its XYZI chunk" + At(c));
                if (c.contentSize < 12) return Fail("SIZE chunk too short" + At(c));
                int64_t sx = static_cast<int32_t>(ReadU32(c.content));
                int64_t sy = static_cast<int32_t>(ReadU32(c.content + 4));
                int64_t sz = static_cast<int32_t>(ReadU32(c.content + 8));
                if (sx < 1 || sy < 1 || sz < 1 || sx > kVoxMaxModelEdge || sy > kVoxMaxModelEdge ||
                    sz > kVoxMaxModelEdge)
                    return Fail("model " + std::to_string(file.models.size()) + " has size " +
                                std::to_string(sx) + "x" + std::to_string(sy) + "x" +
                                std::to_string(sz) + ", each edge must be 1.." +
                                std::to_string(kVoxMaxModelEdge) + At(c));
                sizeX = static_cast<int>(sx);
                sizeY = static_cast<int>(sy);
                sizeZ = static_cast<int>(sz);
                haveSize = true;
            } else if (IdIs(c.id, "XYZI")) {
                if (!haveSize) return Fail("XYZI chunk without a SIZE chunk before it" + At(c));
                if (c.contentSize < 4) return Fail("XYZI chunk too short" + At(c));
                uint64_t count = ReadU32(c.content);
                if (count > (c.contentSize - 4) / 4)
                    return Fail("XYZI chunk claims " + std::to_string(count) +
                                " voxels but holds room for " +
                                std::to_string((c.contentSize - 4) / 4) + At(c));
                const uint64_t cells = uint64_t(sizeX) * uint64_t(sizeY) * uint64_t(sizeZ);
                if (count > cells)
                    return Fail("XYZI chunk claims " + std::to_string(count) +
                                " voxels for a model of " + std::to_string(cells) + " cells" +
                                At(c));
                const size_t modelIndex = file.models.size();
                VoxModel model;
                model.size = Vector3(float(sizeX), float(sizeZ), float(sizeY));
                model.voxels.resize(static_cast<size_t>(count));
                std::vector<uint8_t> indices(static_cast<size_t>(count));
                const uint8_t* p = c.content + 4;
                for (size_t i = 0; i < count; ++i, p += 4) {
                    int x = p[0], y = p[1], z = p[2];
                    if (x >= sizeX || y >= sizeY || z >= sizeZ)
                        return Fail("model " + std::to_string(modelIndex) + " voxel " +
                                    std::to_string(i) + " at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ", " + std::to_string(z) +
                                    ") lies outside its size " + std::to_string(sizeX) + "x" +
                                    std::to_string(sizeY) + "x" + std::to_string(sizeZ) + At(c));
                    model.voxels[i].position = Vector3(float(x), float(z), float(y));
                    indices[i] = p[3];
                }
                file.models.push_back(std::move(model));
                modelIndices.push_back(std::move(indices));
                haveSize = false;
            } else if (IdIs(c.id, "RGBA")) {
                if (c.contentSize < 1024)
                    return Fail("RGBA chunk of " + std::to_string(c.contentSize) +
                                " bytes, a palette needs 1024" + At(c));
                for (int k = 0; k < 256; ++k) {
                    const uint8_t* e = c.content + 4 * k;
                    file.palette[k] = Color32(e[0], e[1], e[2], e[3]);
                }
                file.hasPalette = true;
            }
            // Anything else (scene graph, materials, layers, notes...) is not ours.
        }
        if (haveSize) return Fail("last SIZE chunk has no XYZI chunk");
        if (file.models.empty()) return Fail("file holds no model");
        if (packCount >= 0 && static_cast<uint64_t>(packCount) != file.models.size())
            return Fail("PACK announces " + std::to_string(packCount) + " models, the file holds " +
                        std::to_string(file.models.size()));

        // The palette may follow the models, so colours are resolved last.
        for (size_t m = 0; m < file.models.size(); ++m) {
            auto& voxels = file.models[m].voxels;
            for (size_t i = 0; i < voxels.size(); ++i)
                voxels[i].color = file.palette[(modelIndices[m][i] + 255) & 0xff];
        }
        return file;
    }

private:
    // Returning nullopt_t lets Run report and leave in one statement, since it converts to the
    // optional result.
    std::nullopt_t Fail(std::string text) {
        SetError(error_, std::move(text));
        return std::nullopt;
    }

    static std::string At(const Chunk& c) {
        return " (chunk at byte " + std::to_string(c.offset) + ")";
    }

    // The voxels the XYZI chunks claim where their chunk has room for them. Stops at
    // the first broken chunk, which the full read then reports.
    uint64_t CountVoxels(size_t pos, size_t end) {
        uint64_t total = 0;
        std::string* error = std::exchange(error_, nullptr);
        for (Chunk c; pos < end && NextChunk(pos, end, c);) {
            if (!IdIs(c.id, "XYZI") || c.contentSize < 4) continue;
            const uint64_t count = ReadU32(c.content);
            if (count <= (c.contentSize - 4) / 4) total += count;
        }
        error_ = error;
        return total;
    }

    // Needs pos <= end, which holds because a successful call advances to end at most. On failure
    // pos stays put and the message is already set.
    bool NextChunk(size_t& pos, size_t end, Chunk& c) {
        if (end - pos < 12) {
            Fail("truncated chunk header at byte " + std::to_string(pos));
            return false;
        }
        c.id = bytes_.data() + pos;
        c.offset = pos;
        c.contentSize = ReadU32(bytes_.data() + pos + 4);
        uint64_t children = ReadU32(bytes_.data() + pos + 8);
        c.content = bytes_.data() + pos + 12;
        uint64_t remain = end - pos - 12;
        // The order matters: the first test keeps remain - contentSize from wrapping. With 100
        // bytes left, content of 40 and children of 70 are refused because 70 > 60.
        if (c.contentSize > remain || children > remain - c.contentSize) {
            Fail("chunk '" + ChunkName(c.id) + "' at byte " + std::to_string(pos) + " claims " +
                 std::to_string(uint64_t(c.contentSize) + children) + " bytes, only " +
                 std::to_string(remain) + " remain in its parent");
            return false;
        }
        // Moves at least 12 bytes even for an empty chunk, so the caller's loop always ends.
        pos += 12 + static_cast<size_t>(c.contentSize) + static_cast<size_t>(children);
        return true;
    }

    std::span<const uint8_t> bytes_;
    std::string* error_;
};

}  // namespace

const std::array<Color32, 256>& DefaultVoxPalette() {
    // Built on the first call and shared afterwards; initialisation of a local static is
    // thread-safe.
    static const std::array<Color32, 256> palette = BuildDefaultPalette();
    return palette;
}

std::optional<VoxFile> ParseVox(std::span<const uint8_t> bytes, std::string* error) {
    return Parser(bytes, error).Run();
}

std::optional<VoxFile> LoadVoxFile(const std::string& path, std::string* error) {
    const std::string where = QuoteText(path) + ": ";
    // The header first, so that a huge file that is no model costs 8 bytes.
    std::string why;
    auto head = files::ReadHead(path, 8, &why);
    if (!head) {
        SetError(error, where + "cannot open file (" + why + ")");
        return std::nullopt;
    }
    if (!CheckHeader(*head, &why)) {
        SetError(error, where + why);
        return std::nullopt;
    }
    auto bytes = files::ReadBytes(path, &why, kVoxMaxFileBytes);
    if (!bytes) {
        SetError(error, where + "cannot read file (" + why + "; .vox files are limited to " +
                            std::to_string(kVoxMaxFileBytes >> 20) + " MiB)");
        return std::nullopt;
    }
    auto file = ParseVox(*bytes, &why);
    if (!file) SetError(error, where + why);
    return file;
}

std::optional<VoxFile> LoadVoxFromDataFolder(const std::string& dataFolder,
                                             const std::string& relativePath, std::string* error) {
    bool climbs = false;
    size_t start = 0;
    while (start <= relativePath.size()) {
        size_t slash = relativePath.find_first_of("/\\", start);
        if (slash == std::string::npos) slash = relativePath.size();
        if (relativePath.compare(start, slash - start, "..") == 0 && slash - start == 2)
            climbs = true;
        start = slash + 1;
    }
    if (relativePath.empty() || relativePath[0] == '/' || relativePath[0] == '\\' || climbs) {
        SetError(error, QuoteText(relativePath) + " is not a path inside the data folder");
        return std::nullopt;
    }
    std::string full = dataFolder;
    if (!full.empty() && full.back() != '/') full += '/';
    return LoadVoxFile(full + relativePath, error);
}

}  // namespace ty
