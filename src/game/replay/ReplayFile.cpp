#include "game/replay/ReplayFile.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/io/Files.h"

namespace ty::replay {
namespace {

constexpr char kMagic[8] = {'T', 'Y', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr size_t kPoseBytes = 4 + 12 + 8;
// The smallest event; each kind adds its own fields.
constexpr size_t kEventBytes = 4 + 1 + 4 + 4 + 4;
constexpr size_t kBodyBytes = 2 + 4;
// A fragment's grid before its palette and cells.
constexpr size_t kGridBytes = 12 + 4 + 1 + 1 + 12 + 12 + 4 + 4;
// Keeps every flat cell index in 32 bits, as the voxel grids do.
constexpr int64_t kMaxGridVolume = int64_t{1} << 27;

class Writer {
public:
    std::vector<uint8_t> out;
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Text(const std::string& s) {
        const size_t n = std::min<size_t>(s.size(), UINT16_MAX);
        U16(static_cast<uint16_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void PutU32At(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    size_t left() const { return b_.size() - at_; }
    bool ok() const { return ok_; }
    bool Has(size_t n) {
        if (left() < n) ok_ = false;
        return ok_;
    }
    uint8_t U8() { return Has(1) ? b_[at_++] : 0; }
    uint16_t U16() {
        if (!Has(2)) return 0;
        uint16_t v = static_cast<uint16_t>(b_[at_] | (b_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    uint32_t U32() {
        if (!Has(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t u = U32();
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    std::string Text() {
        const uint16_t n = U16();
        if (!Has(n)) return {};
        std::string s(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return s;
    }
    // A count of items at least `itemBytes` each must fit in what is left.
    bool Count(uint32_t n, size_t itemBytes) {
        if (itemBytes > 0 && n > left() / itemBytes) ok_ = false;
        return ok_;
    }

private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> Encode(const Recording& r) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(kFileVersion);
    w.U16(static_cast<uint16_t>(kHeaderBytes));
    w.U32(0);  // payload size
    w.U32(0);  // checksum
    w.U32(static_cast<uint32_t>(r.bodies.size()));
    w.U32(static_cast<uint32_t>(r.frames.size()));
    w.U32(static_cast<uint32_t>(r.events.size()));
    w.Text(r.scene);
    w.F32(r.fixedDeltaTime);
    w.U32(r.pelvisBody);
    w.I32(r.baseScore);
    w.I32(r.baseBoneCracks);
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(r.baseCellsRemoved)));
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(r.baseCellsRemoved) >> 32));
    for (const Body& b : r.bodies) {
        w.Text(b.name);
        w.U32(b.firstFrame);
    }
    for (const Frame& f : r.frames) {
        w.U32(static_cast<uint32_t>(f.poses.size()));
        for (const BodyPose& p : f.poses) {
            w.U32(p.body);
            for (int32_t v : p.pose.position) w.I32(v);
            for (int16_t v : p.pose.rotation) w.U16(static_cast<uint16_t>(v));
        }
    }
    for (const Event& e : r.events) {
        w.U32(e.frame);
        w.U8(static_cast<uint8_t>(e.kind));
        w.U32(e.subject);
        w.I32(e.a);
        w.I32(e.b);
        switch (e.kind) {
            case EventKind::CellsRemoved:
            case EventKind::CellsIsolated:
                w.U32(static_cast<uint32_t>(e.cells.size()));
                for (int32_t c : e.cells) w.I32(c);
                break;
            case EventKind::Score:
                w.U8(static_cast<uint8_t>(e.score.kind));
                w.I32(e.score.part);
                w.F32(e.score.speed);
                w.I32(e.score.doubled);
                break;
            case EventKind::Sound:
                for (int32_t v : e.position) w.I32(v);
                break;
            case EventKind::FragmentSpawned: {
                const VoxelCells& g = e.grid;
                for (int32_t v : g.size) w.I32(v);
                w.F32(g.voxelSize);
                w.U8(g.mesher);
                w.U8(g.centred ? 1 : 0);
                for (float v :
                     {g.pivot.x, g.pivot.y, g.pivot.z, g.offset.x, g.offset.y, g.offset.z})
                    w.F32(v);
                w.U32(static_cast<uint32_t>(g.palette.size()));
                for (const Color& c : g.palette)
                    for (float v : {c.r, c.g, c.b, c.a}) w.F32(v);
                w.U32(static_cast<uint32_t>(g.cells.size()));
                for (size_t i = 0; i < g.cells.size(); ++i) {
                    w.I32(g.cells[i]);
                    w.U8(i < g.colors.size() ? g.colors[i] : 0);
                }
                break;
            }
            case EventKind::BoneCrack:
                break;
        }
    }
    w.U32(static_cast<uint32_t>(r.clips.size()));
    for (const std::string& c : r.clips) w.Text(c);
    const std::span<const uint8_t> payload(w.out.data() + kHeaderBytes,
                                           w.out.size() - kHeaderBytes);
    w.PutU32At(12, static_cast<uint32_t>(payload.size()));
    w.PutU32At(16, Crc32(payload));
    return std::move(w.out);
}

std::optional<Recording> Decode(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file";
        return std::nullopt;
    }
    Reader h(bytes.subspan(sizeof kMagic));
    const uint16_t version = h.U16();
    const uint16_t headerBytes = h.U16();
    const uint32_t payloadBytes = h.U32();
    const uint32_t checksum = h.U32();
    const uint32_t bodyCount = h.U32();
    const uint32_t frameCount = h.U32();
    const uint32_t eventCount = h.U32();
    if (version != kFileVersion) {
        error = "replay format version " + std::to_string(version) + " is not supported (this is " +
                std::to_string(kFileVersion) + ")";
        return std::nullopt;
    }
    if (headerBytes != kHeaderBytes || payloadBytes != bytes.size() - kHeaderBytes) {
        error = "the replay is truncated or padded: its header promises " +
                std::to_string(payloadBytes) + " bytes after the header, the file has " +
                std::to_string(bytes.size() - kHeaderBytes);
        return std::nullopt;
    }
    const std::span<const uint8_t> payload = bytes.subspan(kHeaderBytes);
    if (Crc32(payload) != checksum) {
        error = "the replay is corrupt (checksum mismatch)";
        return std::nullopt;
    }
    Reader in(payload);
    Recording r;
    r.scene = in.Text();
    r.fixedDeltaTime = in.F32();
    r.pelvisBody = in.U32();
    r.baseScore = in.I32();
    r.baseBoneCracks = in.I32();
    const uint64_t cellsLow = in.U32();
    r.baseCellsRemoved = static_cast<int64_t>(cellsLow | (static_cast<uint64_t>(in.U32()) << 32));
    auto bad = [&](const std::string& what) {
        error = "the replay is corrupt (" + what + ")";
        return std::nullopt;
    };
    if (!in.ok() || !(r.fixedDeltaTime > 0.0f && r.fixedDeltaTime <= 1.0f))
        return bad("bad step length");
    if (!in.Count(bodyCount, kBodyBytes)) return bad("body count");
    r.bodies.resize(bodyCount);
    for (Body& b : r.bodies) {
        b.name = in.Text();
        b.firstFrame = in.U32();
    }
    if (!in.ok()) return bad("bodies");
    if (r.pelvisBody != kNoBody && r.pelvisBody >= bodyCount) return bad("pelvis body");
    if (!in.Count(frameCount, 4)) return bad("frame count");
    r.frames.resize(frameCount);
    for (Frame& f : r.frames) {
        const uint32_t n = in.U32();
        if (!in.Count(n, kPoseBytes)) return bad("pose count");
        f.poses.resize(n);
        for (BodyPose& p : f.poses) {
            p.body = in.U32();
            if (p.body >= bodyCount) return bad("pose of an unknown body");
            for (int32_t& v : p.pose.position) v = in.I32();
            for (int16_t& v : p.pose.rotation) v = static_cast<int16_t>(in.U16());
        }
    }
    if (!in.ok()) return bad("frames");
    if (!in.Count(eventCount, kEventBytes)) return bad("event count");
    r.events.resize(eventCount);
    uint32_t lastFrame = 0;
    auto readGrid = [&](VoxelCells& g) -> bool {
        if (!in.Has(kGridBytes)) return false;
        int64_t volume = 1;
        for (int32_t& v : g.size) {
            v = in.I32();
            if (v < 0 || v > 4096) return false;
            volume *= v;
        }
        g.voxelSize = in.F32();
        g.mesher = in.U8();
        const uint8_t centred = in.U8();
        if (centred > 1) return false;
        g.centred = centred == 1;
        g.pivot = {in.F32(), in.F32(), in.F32()};
        g.offset = {in.F32(), in.F32(), in.F32()};
        if (volume > kMaxGridVolume || !(g.voxelSize > 0.0f && g.voxelSize <= 100.0f) ||
            g.mesher > 1)
            return false;
        for (float v : {g.pivot.x, g.pivot.y, g.pivot.z, g.offset.x, g.offset.y, g.offset.z})
            if (!std::isfinite(v)) return false;
        const uint32_t colors = in.U32();
        if (!in.Count(colors, 16)) return false;
        g.palette.resize(colors);
        for (Color& c : g.palette) c = {in.F32(), in.F32(), in.F32(), in.F32()};
        const uint32_t cells = in.U32();
        if (!in.Count(cells, 5)) return false;
        g.cells.resize(cells);
        g.colors.resize(cells);
        int64_t last = -1;
        for (uint32_t i = 0; i < cells; ++i) {
            g.cells[i] = in.I32();
            g.colors[i] = in.U8();
            if (g.cells[i] <= last || g.cells[i] >= volume || g.colors[i] >= colors) return false;
            last = g.cells[i];
        }
        return in.ok();
    };
    for (Event& e : r.events) {
        e.frame = in.U32();
        const uint8_t kind = in.U8();
        e.subject = in.U32();
        e.a = in.I32();
        e.b = in.I32();
        if (!in.ok()) return bad("events");
        if (kind >= kEventKinds) return bad("unknown event kind " + std::to_string(kind));
        if (e.frame >= frameCount || e.frame < lastFrame) return bad("event out of order");
        if (e.subject != kNoBody && e.subject >= bodyCount) return bad("event of an unknown body");
        e.kind = static_cast<EventKind>(kind);
        if (e.kind == EventKind::CellsRemoved || e.kind == EventKind::CellsIsolated) {
            const uint32_t cells = in.U32();
            if (!in.Count(cells, 4)) return bad("cell count");
            e.cells.resize(cells);
            for (int32_t& c : e.cells) c = in.I32();
        } else if (e.kind == EventKind::Score) {
            const uint8_t scoreKind = in.U8();
            // Only items are recorded; the bonus line is made when a breakdown is read.
            if (scoreKind >= static_cast<uint8_t>(ScoreKind::DoubleBonus))
                return bad("unknown score kind " + std::to_string(scoreKind));
            e.score = {static_cast<ScoreKind>(scoreKind), in.I32(), in.F32(), e.a, in.I32()};
        } else if (e.kind == EventKind::Sound) {
            for (int32_t& v : e.position) v = in.I32();
        } else if (e.kind == EventKind::FragmentSpawned) {
            if (e.a < 0 || static_cast<uint32_t>(e.a) >= bodyCount)
                return bad("fragment of an unknown body");
            if (!readGrid(e.grid)) return bad("fragment cells");
        }
        if (!in.ok()) return bad("events");
        lastFrame = e.frame;
    }
    const uint32_t clipCount = in.U32();
    if (!in.Count(clipCount, 2)) return bad("clip count");
    r.clips.resize(clipCount);
    for (std::string& c : r.clips) c = in.Text();
    if (!in.ok()) return bad("clips");
    for (const Event& e : r.events)
        if (e.kind == EventKind::Sound && (e.a < 0 || static_cast<uint32_t>(e.a) >= clipCount))
            return bad("sound of an unknown clip");
    if (in.left() != 0) return bad("trailing bytes");
    return r;
}

bool Save(const std::string& path, const Recording& r, std::string& error) {
    if (files::WriteBytes(path, Encode(r))) return true;
    error = "cannot write " + path;
    return false;
}

std::optional<Recording> Load(const std::string& path, std::string& error) {
    std::string why;
    auto bytes = files::ReadBytes(path, &why, kMaxFileBytes);
    if (!bytes) {
        error = "cannot read the replay: " + why;
        return std::nullopt;
    }
    return Decode(*bytes, error);
}

std::string FileName(const std::string& scene, int year, int month, int day, int hour, int minute,
                     int second) {
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d-%02d-%02d", year, month, day, hour,
                  minute, second);
    return scene + " " + date + ".replay";
}

std::string FileNameAt(const std::string& scene, int64_t localSeconds) {
    using namespace std::chrono;
    const int64_t day =
        localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
    const int64_t inDay = localSeconds - day * 86400;
    const year_month_day ymd{sys_days{days{day}}};
    return FileName(scene, static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                    static_cast<int>(unsigned(ymd.day())), static_cast<int>(inDay / 3600),
                    static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
}

std::optional<std::string> SaveInDataDir(const std::string& persistentDataDir, const Recording& r,
                                         int64_t localSeconds, std::string& error) {
    const std::string dir = persistentDataDir + "/replays";
    if (!files::CreateDirectory(dir)) {
        error = "cannot create " + dir;
        return std::nullopt;
    }
    std::string path = dir + "/" + FileNameAt(r.scene, localSeconds);
    if (!Save(path, r, error)) return std::nullopt;
    return path;
}

}  // namespace ty::replay
