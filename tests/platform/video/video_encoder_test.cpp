#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "platform/video/VideoEncoder.h"
#include "platform/video/VideoReader.h"

namespace ty {
namespace {

constexpr int kW = 48, kH = 32, kFps = 30;

// Solid frames cycling red, green, blue, so a dropped, repeated or swapped frame
// (or channels read in the wrong order) shows in the decoded colours.
RgbaImage Solid(int k) {
    const uint8_t c[3][3] = {{220, 30, 30}, {30, 200, 40}, {30, 40, 210}};
    RgbaImage img{kW, kH, std::vector<uint8_t>(size_t(kW) * kH * 4)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c[k % 3][0];
        img.rgba[i + 1] = c[k % 3][1];
        img.rgba[i + 2] = c[k % 3][2];
        img.rgba[i + 3] = 255;
    }
    return img;
}

int Dominant(const RgbaImage& img) {
    const size_t mid = (size_t(img.height / 2) * img.width + img.width / 2) * 4;
    int best = 0;
    for (int ch = 1; ch < 3; ++ch)
        if (img.rgba[mid + ch] > img.rgba[mid + best]) best = ch;
    return best;
}

class VideoRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(VideoRoundTrip, FramesComeBackInOrderAtTheirSizeAndLength) {
    testing::TempDir dir;
    const std::string path = dir / ("clip." + GetParam());
    std::string why;
    auto enc = VideoEncoder::Open(path, {kW, kH, kFps}, &why);
    ASSERT_TRUE(enc) << why;
    constexpr int kFrames = 9;
    for (int k = 0; k < kFrames; ++k) ASSERT_TRUE(enc->AddFrame(Solid(k), &why)) << why;
    ASSERT_TRUE(enc->Finish(&why)) << why;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"clip." + GetParam()});

    std::vector<int> colours;
    auto info = ReadVideo(
        path,
        [&](int, const RgbaImage& f) {
            EXPECT_EQ(f.width, kW);
            colours.push_back(Dominant(f));
            return true;
        },
        &why);
    ASSERT_TRUE(info) << why;
    EXPECT_EQ(info->codec, enc->codec());
    EXPECT_EQ(info->width, kW);
    EXPECT_EQ(info->height, kH);
    EXPECT_EQ(info->frames, kFrames);
    EXPECT_NEAR(info->seconds, double(kFrames) / kFps, 0.5 / kFps);
    ASSERT_EQ(colours.size(), size_t(kFrames));
    for (int k = 0; k < kFrames; ++k) EXPECT_EQ(colours[k], k % 3) << "frame " << k;
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoRoundTrip, ::testing::Values("mp4", "webp", "MP4"));

TEST(VideoEncoder, MakesH264WhereTheCodecLibraryHasIt) {
    testing::TempDir dir;
    auto enc = VideoEncoder::Open(dir / "a.mp4", {kW, kH, kFps}, nullptr);
    ASSERT_TRUE(enc);
    EXPECT_TRUE(enc->codec() == "h264" || enc->codec() == "mpeg4") << enc->codec();
}

TEST(VideoEncoder, WebpKeepsTheTimeOfHeldFrames) {
    // Identical frames are stored as one longer frame; the clip's length must not shrink.
    testing::TempDir dir;
    const std::string path = dir / "held.webp";
    auto enc = VideoEncoder::Open(path, {kW, kH, kFps}, nullptr);
    ASSERT_TRUE(enc);
    for (int k : {0, 0, 0, 0, 1, 1}) ASSERT_TRUE(enc->AddFrame(Solid(k), nullptr));
    ASSERT_TRUE(enc->Finish(nullptr));
    auto info = ReadVideo(path, nullptr, nullptr);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds, 6.0 / kFps, 0.002);
    EXPECT_LE(info->frames, 6);
}

TEST(VideoEncoder, RefusesWhatItCannotWrite) {
    testing::TempDir dir;
    struct Case {
        std::string path;
        VideoSettings s;
    } cases[] = {
        {dir / "clip.avi", {kW, kH, kFps}},
        {dir / "clip", {kW, kH, kFps}},
        {dir / "odd.mp4", {kW + 1, kH, kFps}},
        {dir / "tiny.webp", {8, 8, kFps}},
        {dir / "huge.mp4", {7680, 4320, kFps}},
        {dir / "nofps.mp4", {kW, kH, 0}},
        {dir / "missing/dir/clip.mp4", {kW, kH, kFps}},
        {dir / "missing/dir/clip.webp", {kW, kH, kFps}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(VideoEncoder::Open(c.path, c.s, &why)) << c.path;
        EXPECT_FALSE(why.empty()) << c.path;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(VideoEncoder, AnAbandonedOrRefusedEncodeLeavesNothing) {
    for (const char* ext : {"mp4", "webp"}) {
        testing::TempDir dir;
        const std::string path = dir / (std::string("clip.") + ext);
        {
            auto enc = VideoEncoder::Open(path, {kW, kH, kFps}, nullptr);
            ASSERT_TRUE(enc);
            ASSERT_TRUE(enc->AddFrame(Solid(0), nullptr));
            std::string why;
            RgbaImage wrong = Solid(1);
            wrong.width = kW / 2;
            EXPECT_FALSE(enc->AddFrame(wrong, &why));
            EXPECT_FALSE(why.empty());
        }
        EXPECT_TRUE(dir.Entries().empty()) << ext;
    }
}

TEST(VideoReader, RefusesFilesThatAreNotClips) {
    testing::TempDir dir;
    const std::string text = dir / "fake.mp4", webp = dir / "fake.webp";
    ASSERT_TRUE(files::WriteText(text, "not a video"));
    ASSERT_TRUE(files::WriteText(webp, "RIFF....WEBPVP8X not really"));
    for (const std::string& p : {text, webp, dir / "absent.mp4", dir / "clip.gif"}) {
        std::string why;
        EXPECT_FALSE(ReadVideo(p, nullptr, &why)) << p;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace ty
