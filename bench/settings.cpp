// Settings files with many keys: loading and saving the store, and our JSON
// parser against the library's own ordered parser (which inserts each key
// after comparing it with all earlier ones) on the same text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/SettingsStore.h"

using namespace ty;
namespace fs = std::filesystem;

namespace {

// A store file of `keys` int entries, written once per size.
std::string SettingsFileWith(int keys) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("ty-bench-settings-" + std::to_string(::getpid()) + "-" + std::to_string(keys));
    const std::string path = (dir / "settings.json").string();
    if (!files::Exists(path)) {
        fs::create_directories(dir);
        SettingsStore store(path);
        for (int i = 0; i < keys; ++i) store.SetInt("WinIDtimeCollected-" + std::to_string(i), i);
        store.Save();
    }
    return path;
}

std::string ObjectText(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i) text += ',';
        text += "\"key" + std::to_string(i) +
                "\":{\"type\":\"int\",\"value\":" + std::to_string(i) + "}";
    }
    return text + "}";
}

void BM_SettingsLoad(benchmark::State& state) {
    const std::string path = SettingsFileWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SettingsStore store(path);
        benchmark::DoNotOptimize(store.Entries().size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SettingsSave(benchmark::State& state) {
    SettingsStore store(SettingsFileWith(static_cast<int>(state.range(0))));
    int i = 0;
    for (auto _ : state) {
        store.SetInt("HighScore", ++i);  // a change, so there is something to write
        benchmark::DoNotOptimize(store.Save());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ParseJsonObject(benchmark::State& state) {
    const std::string text = ObjectText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ParseJson(text));
    state.SetComplexityN(state.range(0));
}

void BM_LibraryOrderedParse(benchmark::State& state) {
    const std::string text = ObjectText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_SettingsLoad)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SettingsSave)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ParseJsonObject)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// The reference stops at 10 000 keys: at 100 000 one parse takes tens of seconds.
BENCHMARK(BM_LibraryOrderedParse)
    ->RangeMultiplier(10)
    ->Range(1000, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
