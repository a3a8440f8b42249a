// The analytics file's flush, which rewrites the file whole: the cost of a
// flush into a file near its 1 MB cap (the first one also checks every line),
// against a plain whole-file write of the same bytes as the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io/Files.h"
#include "platform/services/JsonlAnalyticsSink.h"

namespace ty {
namespace {

namespace fs = std::filesystem;

struct File {
    std::string dir =
        (fs::temp_directory_path() / ("ty-bench-analytics-" + std::to_string(::getpid()))).string();
    std::string path = dir + "/events.jsonl";
    std::string base;
    explicit File(size_t bytes) {
        fs::create_directories(dir);
        const std::string line =
            "{\"time\":\"2024-05-01T12:00:00.125Z\",\"event\":\"activated_ragdoll\",\"parameters\":"
            "{\"scene_name\":"
            "\"Playground\"}}\n";
        while (base.size() + line.size() <= bytes) base += line;
        Reset();
    }
    ~File() { fs::remove_all(dir); }
    void Reset() const { files::WriteText(path, base); }
};

AnalyticsEvent Event() { return {"rv_started", {{"x2_score", "Playground"}}}; }

void BM_FirstFlushChecksTheFile(benchmark::State& state) {
    File f(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        JsonlSinkOptions o;
        o.maxBytes = size_t{4} << 20;
        JsonlAnalyticsSink sink(f.path, o);
        sink.LogEvent(Event());
        sink.Flush();
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_LaterFlushOf64Events(benchmark::State& state) {
    File f(static_cast<size_t>(state.range(0)));
    JsonlSinkOptions o;
    o.maxBytes = size_t{4} << 20;
    JsonlAnalyticsSink sink(f.path, o);
    sink.LogEvent(Event());
    sink.Flush();  // checked once
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        for (int i = 0; i < 64; ++i) sink.LogEvent(Event());
        sink.Flush();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The reference: one whole-file write of the same size.
void BM_PlainWholeFileWrite(benchmark::State& state) {
    File f(static_cast<size_t>(state.range(0)));
    for (auto _ : state) files::WriteText(f.path, f.base);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FirstFlushChecksTheFile)->Arg(1 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFlushOf64Events)->Arg(1 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWholeFileWrite)->Arg(1 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ty
