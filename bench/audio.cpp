// Synthesised sound at start-up: each skin asks for three cries, hits and cracks.
// The cache makes the second and third skin free; the cry is the costly effect.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipCache.h"

using namespace ty;

namespace {

constexpr int kSkins = 3;

void AskForRagdollSounds(benchmark::State& state, bool cached) {
    for (auto _ : state) {
        ClipCache cache;
        for (int skin = 0; skin < kSkins; ++skin)
            for (uint32_t s = 0; s < 3; ++s)
                for (SynthEffect fx :
                     {SynthEffect::Cry, SynthEffect::HitThump, SynthEffect::BoneCrack})
                    benchmark::DoNotOptimize(cached ? cache.Get(fx, s) : AudioClip::Synth(fx, s));
    }
}

void BM_RagdollSoundsOfThreeSkinsFresh(benchmark::State& state) {
    AskForRagdollSounds(state, false);
}
BENCHMARK(BM_RagdollSoundsOfThreeSkinsFresh)->Unit(benchmark::kMillisecond);

void BM_RagdollSoundsOfThreeSkinsCached(benchmark::State& state) {
    AskForRagdollSounds(state, true);
}
BENCHMARK(BM_RagdollSoundsOfThreeSkinsCached)->Unit(benchmark::kMillisecond);

void BM_Synth(benchmark::State& state, SynthEffect fx) {
    for (auto _ : state) benchmark::DoNotOptimize(AudioClip::Synth(fx, 1));
}
BENCHMARK_CAPTURE(BM_Synth, Cry, SynthEffect::Cry)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, HitThump, SynthEffect::HitThump)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, BoneCrack, SynthEffect::BoneCrack)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, Footstep, SynthEffect::Footstep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, ButtonClick, SynthEffect::ButtonClick)->Unit(benchmark::kMicrosecond);
// The weapons' and traps' effects; the strum, the squeak and the arpeggio are the costly ones.
BENCHMARK_CAPTURE(BM_Synth, GuitarStrum, SynthEffect::GuitarStrum)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, BalloonInflate, SynthEffect::BalloonInflate)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, GearGrind, SynthEffect::GearGrind)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synth, ChipArpeggio, SynthEffect::ChipArpeggio)->Unit(benchmark::kMicrosecond);

// Every effect the weapons and traps use, each once, as a map with all of them asks.
void BM_AllToyEffects(benchmark::State& state) {
    for (auto _ : state)
        for (int fx = static_cast<int>(SynthEffect::GuitarStrum); fx < kSynthEffectCount; ++fx)
            benchmark::DoNotOptimize(AudioClip::Synth(static_cast<SynthEffect>(fx), 0));
}
BENCHMARK(BM_AllToyEffects)->Unit(benchmark::kMillisecond);

}  // namespace
