#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"

namespace ty::replay {
namespace {

Recording Sample() {
    Recording r;
    r.scene = "Playground";
    r.fixedDeltaTime = 0.01f;
    r.baseScore = 0;
    r.baseBoneCracks = 2;
    r.baseCellsRemoved = (int64_t{1} << 33) + 5;  // past 32 bits on purpose
    r.bodies = {{"Pelvis", 0}, {"Crate", 0}, {"Crate fragment", 2}};
    r.pelvisBody = 0;
    r.frames.resize(4);
    r.frames[0].poses = {{0, Quantise({0, 1, 0}, Quaternion::identity())},
                         {1, Quantise({3, 0.5f, -2}, Quaternion::identity())}};
    r.frames[1].poses = {{0, Quantise({0.5f, 1.2f, 0}, Quaternion::Euler(10, 20, 30))}};
    r.frames[2].poses = {{0, Quantise({1, 1.1f, 0}, Quaternion::Euler(20, 40, 60))},
                         {2, Quantise({3, 0.7f, -2}, Quaternion::identity())}};
    Event crack{1, EventKind::BoneCrack, 0, 3, 5, {}};
    Event score{1, EventKind::Score, kNoBody, 5, 5, {}, {ScoreKind::BoneCrack, 3, 5.75f, 5, 0}};
    Event sound{1, EventKind::Sound, kNoBody, 1, 750, {}, {}, {1500, -20, 3000}};
    Event cells{2, EventKind::CellsRemoved, 1, 0, 0, {4, 9, 10, 11}};
    Event frag{2, EventKind::FragmentSpawned, 1, 2, 0, {}};
    frag.grid.size[0] = 2;
    frag.grid.size[1] = 3;
    frag.grid.size[2] = 1;
    frag.grid.voxelSize = 0.125f;
    frag.grid.mesher = 1;
    frag.grid.centred = false;
    frag.grid.offset = {-0.5f, 0.25f, 2.0f};
    frag.grid.palette = {Color(1, 0, 0, 1), Color(0.2f, 0.4f, 0.6f, 0.8f)};
    frag.grid.cells = {0, 3, 5};
    frag.grid.colors = {1, 0, 1};
    Event bonus{3, EventKind::Score, kNoBody, 12, 17, {}, {ScoreKind::Distance, -1, 0, 12, 6}};
    r.events = {crack, score, sound, cells, frag, bonus};
    r.clips = {"thud", "bone crack"};
    return r;
}

// Rewrites the checksum so a tampered payload reaches the structural checks.
void Reseal(std::vector<uint8_t>& b) {
    const uint32_t c = Crc32({b.data() + kHeaderBytes, b.size() - kHeaderBytes});
    std::memcpy(b.data() + 16, &c, 4);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(ReplayFile, RoundTripKeepsEveryFieldAndPlaysToTheSameFigures) {
    const Recording in = Sample();
    std::string err;
    auto out = Decode(Encode(in), err);
    ASSERT_TRUE(out) << err;
    EXPECT_EQ(out->scene, in.scene);
    EXPECT_EQ(out->fixedDeltaTime, in.fixedDeltaTime);
    EXPECT_EQ(out->pelvisBody, 0u);
    EXPECT_EQ(out->baseCellsRemoved, in.baseCellsRemoved);
    EXPECT_EQ(out->baseBoneCracks, 2);
    ASSERT_EQ(out->bodies.size(), 3u);
    EXPECT_EQ(out->bodies[2].name, "Crate fragment");
    EXPECT_EQ(out->bodies[2].firstFrame, 2u);
    ASSERT_EQ(out->frames.size(), 4u);
    for (size_t f = 0; f < in.frames.size(); ++f) {
        ASSERT_EQ(out->frames[f].poses.size(), in.frames[f].poses.size());
        for (size_t i = 0; i < in.frames[f].poses.size(); ++i) {
            EXPECT_EQ(out->frames[f].poses[i].body, in.frames[f].poses[i].body);
            EXPECT_EQ(out->frames[f].poses[i].pose, in.frames[f].poses[i].pose);
        }
    }
    ASSERT_EQ(out->events.size(), in.events.size());
    EXPECT_EQ(out->events[3].cells, (std::vector<int32_t>{4, 9, 10, 11}));
    EXPECT_EQ(out->events[4].a, 2);
    EXPECT_EQ(out->events[4].grid, in.events[4].grid);
    EXPECT_EQ(out->clips, in.clips);
    for (size_t i : {size_t{1}, size_t{5}})
        EXPECT_EQ(out->events[i].score, in.events[i].score) << i;
    EXPECT_EQ(out->events[2].a, 1);
    EXPECT_EQ(out->events[2].b, 750);
    EXPECT_EQ(std::vector<int32_t>(out->events[2].position, out->events[2].position + 3),
              (std::vector<int32_t>{1500, -20, 3000}));

    Playback p(*out);
    p.Seek(p.frameCount());
    EXPECT_EQ(p.figures().score, 17);
    EXPECT_EQ(p.figures().boneCracks, 3);
    EXPECT_EQ(p.figures().cellsRemoved, in.baseCellsRemoved + 4);
    EXPECT_EQ(p.figures().fragmentsSpawned, 1);
    EXPECT_EQ(p.figures().sounds, 1);
    EXPECT_EQ(p.figures().scoreItems,
              (std::vector<ScoreItem>{in.events[1].score, in.events[5].score}));
}

TEST(ReplayFile, TruncatedFlippedAndForeignFilesAreRefusedWithOneLine) {
    const std::vector<uint8_t> good = Encode(Sample());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a replay"});
    for (size_t cut : {size_t{5}, kHeaderBytes - 1, kHeaderBytes, good.size() / 2, good.size() - 1})
        cases.push_back({"truncated", {good.begin(), good.begin() + cut}, ""});
    {
        auto b = good;
        b.push_back(0);
        cases.push_back({"padded", b, "truncated or padded"});
    }
    {
        auto b = good;
        b[0] = 'X';
        cases.push_back({"wrong magic", b, "not a replay"});
    }
    {
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png.resize(200, 0);
        cases.push_back({"a PNG", png, "not a replay"});
    }
    {
        auto b = good;
        b[8] = 9;
        cases.push_back({"newer version", b, "version 9"});
        b[8] = 1;
        cases.push_back({"older version without sounds", b, "version 1"});
        b[8] = 2;
        cases.push_back({"older version without fragment cells", b, "version 2"});
    }
    // Well-sealed files whose contents do not hold together.
    {
        Recording r = Sample();
        r.events[2].a = 2;  // past the clip table
        cases.push_back({"sound of no clip", Encode(r), "unknown clip"});
        r = Sample();
        r.clips.clear();
        cases.push_back({"no clip table", Encode(r), "unknown clip"});
        r = Sample();
        r.events[1].score.kind = ScoreKind::DoubleBonus;  // a breakdown line, never an item
        cases.push_back({"bonus line as an item", Encode(r), "score kind"});
        r = Sample();
        r.events[4].a = 3;
        cases.push_back({"fragment of no body", Encode(r), "fragment of an unknown body"});
        // A fragment's cells must fit its grid and palette, ascending, at a real size.
        const std::function<void(VoxelCells&)> bent[] = {
            [](VoxelCells& g) {
                g.cells = {0, 6};
            },  // past 2 x 3 x 1
            [](VoxelCells& g) {
                g.cells = {0, -1};
            },  // negative
            [](VoxelCells& g) {
                g.cells = {3, 3, 5};
            },  // twice
            [](VoxelCells& g) {
                g.colors = {1, 2, 0};
            },  // past the palette
            [](VoxelCells& g) { g.voxelSize = 0.0f; },
            [](VoxelCells& g) { g.mesher = 7; },
            [](VoxelCells& g) { g.size[0] = -2; },
            [](VoxelCells& g) { g.size[0] = g.size[1] = g.size[2] = 4000; },  // past 2^27 cells
            [](VoxelCells& g) { g.offset.y = std::numeric_limits<float>::infinity(); },
        };
        for (const auto& bend : bent) {
            r = Sample();
            bend(r.events[4].grid);
            cases.push_back({"bent fragment cells", Encode(r), "fragment cells"});
        }
    }
    // Every payload byte flipped in turn is caught by the checksum.
    for (size_t at = kHeaderBytes; at < good.size(); at += 7) {
        auto b = good;
        b[at] ^= 0x40;
        cases.push_back({"flipped", b, "checksum"});
    }
    // Resealed tampering must still be refused by the structure, before any allocation.
    for (size_t countAt : {size_t{20}, size_t{24}, size_t{28}}) {
        auto b = good;
        PutU32(b, countAt, 0xFFFFFFFFu);
        Reseal(b);
        cases.push_back({"huge count", b, "corrupt"});
    }
    {
        // The first pose's body index is past the body table.
        auto b = good;
        const size_t firstPose = kHeaderBytes + 2 + 10 + 4 + 4 + 4 + 4 + 4 + 4 + (2 + 6 + 4) +
                                 (2 + 5 + 4) + (2 + 14 + 4) + 4;
        PutU32(b, firstPose, 3);
        Reseal(b);
        cases.push_back({"unknown body", b, "unknown body"});
    }
    for (const Case& c : cases) {
        std::string err;
        auto r = Decode(c.bytes, err);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        EXPECT_EQ(err.find('\n'), std::string::npos) << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    }
}

TEST(ReplayFile, SaveAndLoadThroughTheFileSystem) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("ty_replay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / FileName("Street", 2026, 3, 4, 5, 6, 7)).string();
    EXPECT_EQ(std::filesystem::path(path).filename(), "Street 2026-03-04 05-06-07.replay");
    std::string err;
    ASSERT_TRUE(Save(path, Sample(), err)) << err;
    auto r = Load(path, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->events.size(), Sample().events.size());
    // Under the data directory, in its own folder, named by the local date.
    const int64_t at = 1767139200 + 13 * 3600 + 5 * 60 + 9;  // 2025-12-31 13:05:09
    auto saved = SaveInDataDir(dir.string(), Sample(), at, err);
    ASSERT_TRUE(saved) << err;
    EXPECT_EQ(*saved, (dir / "replays" / "Playground 2025-12-31 13-05-09.replay").string());
    EXPECT_TRUE(Load(*saved, err)) << err;
    EXPECT_EQ(FileNameAt("Cliffs", -1), "Cliffs 1969-12-31 23-59-59.replay");
    EXPECT_FALSE(Load((dir / "missing.replay").string(), err));
    EXPECT_NE(err.find("cannot read"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ReplayPose, QuantisingKeepsAMillimetreAndTheRotation) {
    const struct {
        Vector3 p;
        Quaternion q;
    } cases[] = {
        {{0, 0, 0}, Quaternion::identity()},
        {{-123.4567f, 0.0004f, 999.9996f}, Quaternion::Euler(33, 250, -80)},
        {{5, 5, 5}, Quaternion(-0.5f, -0.5f, -0.5f, -0.5f)},  // w < 0
    };
    for (const auto& c : cases) {
        const Pose q = Quantise(c.p, c.q);
        EXPECT_LE((PositionOf(q) - c.p).magnitude(), 0.0009f);
        const Quaternion back = RotationOf(q);
        const float dot =
            std::abs(back.x * c.q.x + back.y * c.q.y + back.z * c.q.z + back.w * c.q.w);
        EXPECT_GT(dot, 0.99999f);
        EXPECT_GE(q.rotation[3], 0);
        // The same rotation with the opposite sign quantises the same.
        EXPECT_EQ(Quantise(c.p, Quaternion(-c.q.x, -c.q.y, -c.q.z, -c.q.w)), q);
    }
}

TEST(ReplayPlayback, SeekingBackReadsAsPlayingForward) {
    const Recording r = Sample();
    Playback forward(r);
    std::vector<Figures> seen;
    std::vector<std::optional<Pose>> pelvis;
    while (forward.Step()) {
        seen.push_back(forward.figures());
        pelvis.push_back(forward.PoseOf(0));
    }
    EXPECT_FALSE(forward.PoseOf(2) == std::nullopt);
    EXPECT_EQ(seen[0].score, 0);
    EXPECT_EQ(seen[1].score, 5);
    EXPECT_EQ(seen[1].boneCracks, 3);
    Playback p(r);
    p.Seek(4);
    for (uint32_t f : {2u, 1u, 3u}) {
        p.Seek(f);
        EXPECT_EQ(p.applied(), f);
        EXPECT_EQ(p.figures().score, seen[f - 1].score) << f;
        EXPECT_EQ(p.figures().cellsRemoved, seen[f - 1].cellsRemoved) << f;
        EXPECT_EQ(p.PoseOf(0), pelvis[f - 1]) << f;
    }
    p.Seek(2);
    EXPECT_FALSE(p.PoseOf(2));  // the fragment appears on the third frame
    p.Seek(3);
    EXPECT_EQ(p.LastFrameEvents().size(), 2u);  // cells and the fragment
}

}  // namespace
}  // namespace ty::replay
