// Encoding speed of exported clips: frames per second through the MP4 (H.264) and
// animated WebP encoders, on frames that change as a replay's do (a moving picture,
// not a still one that the encoders would skip through).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/video/VideoEncoder.h"

namespace {

ty::RgbaImage MovingFrame(int w, int h, int k) {
    ty::RgbaImage img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            const bool box = std::abs(x - (k * 7) % w) < w / 10 && std::abs(y - h / 2) < h / 8;
            p[0] = box ? 230 : uint8_t(80 + y * 100 / h);
            p[1] = box ? 60 : uint8_t(150 + (x + k) % 40);
            p[2] = box ? 40 : 220;
            p[3] = 255;
        }
    return img;
}

void Encode(benchmark::State& state, const char* ext) {
    const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
    constexpr int kFrames = 30;
    std::vector<ty::RgbaImage> frames;
    for (int k = 0; k < kFrames; ++k) frames.push_back(MovingFrame(w, h, k));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ty-bench-" + std::to_string(getpid()) + "." + ext))
                                 .string();
    for (auto _ : state) {
        auto enc = ty::VideoEncoder::Open(path, {w, h, 30}, nullptr);
        for (const auto& f : frames) enc->AddFrame(f, nullptr);
        enc->Finish(nullptr);
    }
    std::filesystem::remove(path);
    state.counters["frames/s"] =
        benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_EncodeMp4(benchmark::State& s) { Encode(s, "mp4"); }
void BM_EncodeWebp(benchmark::State& s) { Encode(s, "webp"); }

}  // namespace

BENCHMARK(BM_EncodeMp4)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeWebp)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond)->UseRealTime();
