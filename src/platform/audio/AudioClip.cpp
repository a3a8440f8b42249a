#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/SynthKit.h"
#include "platform/audio/SynthToys.h"
#include "platform/core/Log.h"

namespace ty {

namespace {

std::atomic<uint64_t> g_nextClipId{1};
using synth::Buffer;
using synth::Finish;
using synth::kTau;
using synth::Make;
using synth::Noise;
using synth::T;

// The bell exp(-x²) of a formant at `centre` Hz, `width` wide, that the cry adds to a
// floor of 0.08. Beyond 9.35 widths it is below 2^-126 (expf underflows there, slowly)
// and cannot change that sum: it is not computed, nor is the division.
float FormantBell(float hz, float centre, float width) {
    float offset = hz - centre;
    if (std::fabs(offset) > 9.35f * width) return 0.0f;
    // pow, not x * x: unoptimised builds call powf, and the clip stays what it was there too.
    return std::exp(-std::pow(offset / width, 2.0f));
}

}  // namespace

AudioClipRef AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                               int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip \"" + name + "\": " + std::to_string(channels) +
                   " channels; only mono and stereo play");
        return nullptr;
    }
    if (frequency < 1) {
        Log::Error("Audio clip \"" + name + "\": sample rate " + std::to_string(frequency));
        return nullptr;
    }
    // Five samples on two channels fail here; mono cannot. An empty buffer passes and makes a clip
    // of length 0.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("Audio clip \"" + name + "\": " + std::to_string(samples.size()) +
                   " samples do not make whole stereo frames");
        return nullptr;
    }
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->data_ = std::move(samples);
    // NaN would pass through clamp unchanged, so non-finite samples are turned into silence
    // instead.
    for (float& v : c->data_) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    c->channels_ = channels;
    c->frequency_ = frequency;
    c->id_ = g_nextClipId.fetch_add(1);
    return c;
}

AudioClipRef AudioClip::Synth(SynthEffect effect, uint32_t seed) {
    switch (effect) {
        case SynthEffect::HitThump:
            return SynthHitThump(seed);
        case SynthEffect::BoneCrack:
            return SynthBoneCrack(seed);
        case SynthEffect::Cry:
            return SynthCry(seed);
        case SynthEffect::ButtonClick:
            return SynthButtonClick();
        case SynthEffect::Footstep:
            return SynthFootstep(seed);
        case SynthEffect::Shot:
            return SynthShot(seed);
        case SynthEffect::Explosion:
            return SynthExplosion(seed);
        case SynthEffect::GuitarStrum:
            return SynthGuitarStrum(seed);
        case SynthEffect::PortalWhoosh:
            return SynthPortalWhoosh(seed);
        case SynthEffect::PlungerThwop:
            return SynthPlungerThwop(seed);
        case SynthEffect::BalloonInflate:
            return SynthBalloonInflate(seed);
        case SynthEffect::BalloonPop:
            return SynthBalloonPop(seed);
        case SynthEffect::DuckQuack:
            return SynthDuckQuack(seed);
        case SynthEffect::BombBeep:
            return SynthBombBeep(seed);
        case SynthEffect::RubberBoing:
            return SynthRubberBoing(seed);
        case SynthEffect::GearGrind:
            return SynthGearGrind(seed);
        case SynthEffect::GlovePunch:
            return SynthGlovePunch(seed);
        case SynthEffect::DartThunk:
            return SynthDartThunk(seed);
        case SynthEffect::ChipArpeggio:
            return SynthChipArpeggio(seed);
        case SynthEffect::WebStretch:
            return SynthWebStretch(seed);
        case SynthEffect::SlideWhoosh:
            return SynthSlideWhoosh(seed);
        case SynthEffect::GateChime:
            return SynthGateChime(seed);
    }
    return nullptr;
}

AudioClipRef AudioClip::SynthHitThump(uint32_t seed) {
    Noise n(seed + 11);
    float base = 55.0f * (0.85f + 0.3f * n.Uniform());
    auto d = Buffer(0.22f);
    float phase = 0, lp = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        float f = base + 100.0f * std::exp(-t * 25.0f);
        // The pitch changes with each sample, so the phase is summed step by step; sin(kTau * f *
        // t) with a moving f would bend the pitch further than f says.
        phase += kTau * f / kSynthRate;
        lp += 0.15f * (n.Signed() - lp);
        d[i] = std::sin(phase) * std::exp(-t * 18.0f) + 0.6f * lp * std::exp(-t * 60.0f);
    }
    Finish(d);
    return Make("hit_thump_" + std::to_string(seed), std::move(d));
}

AudioClipRef AudioClip::SynthBoneCrack(uint32_t seed) {
    Noise n(seed + 23);
    auto d = Buffer(0.2f);
    // Uniform stays below 1, so this gives 4 to 7 cracks.
    int cracks = 4 + static_cast<int>(n.Uniform() * 4);
    for (int k = 0; k < cracks; ++k) {
        // Cracks start in the first 0.08 s and last about 0.012 s, so they end well inside the 0.2
        // s buffer. Overlapping ones add up.
        size_t start = static_cast<size_t>(n.Uniform() * 0.08f * kSynthRate);
        float amp = 0.5f + 0.5f * n.Uniform();
        float decay = 600.0f + 900.0f * n.Uniform();
        float prev = 0;
        for (size_t i = start; i < d.size(); ++i) {
            float t = T(i - start);
            if (t > 0.012f) break;
            float x = n.Signed();
            d[i] += amp * (x - prev) * std::exp(-t * decay);  // differenced noise: bright snap
            prev = x;
        }
    }
    float knock = 160.0f + 60.0f * n.Uniform();
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        d[i] += 0.45f * std::sin(kTau * knock * t) * std::exp(-t * 40.0f);
    }
    Finish(d);
    return Make("bone_crack_" + std::to_string(seed), std::move(d));
}

AudioClipRef AudioClip::SynthCry(uint32_t seed) {
    Noise n(seed + 37);
    float f0 = 380.0f * (0.85f + 0.3f * n.Uniform());
    float length = 0.4f + 0.15f * n.Uniform();
    auto d = Buffer(length);
    const float f1 = 800.0f, f2 = 1200.0f;  // formants of an open "ah"
    float phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        float u = t / length;
        float contour = u < 0.25f ? 1.0f + 0.6f * (u / 0.25f) : 1.6f - 0.9f * ((u - 0.25f) / 0.75f);
        float f = f0 * contour * (1.0f + 0.03f * std::sin(kTau * 6.0f * t));
        phase += kTau * f / kSynthRate;
        float s = 0;
        for (int k = 1; k <= 14; ++k) {
            float fk = f * static_cast<float>(k);
            if (fk > 8000.0f) break;
            float a = FormantBell(fk, f1, 220.0f) + 0.7f * FormantBell(fk, f2, 260.0f) + 0.08f;
            s += a * std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
        }
        float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (length - t) / 0.12f);
        d[i] = s * env;
    }
    Finish(d, 0.8f);
    return Make("cry_" + std::to_string(seed), std::move(d));
}

AudioClipRef AudioClip::SynthButtonClick() {
    Noise n(5);
    auto d = Buffer(0.05f);
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        d[i] = std::sin(kTau * 1800.0f * t) * std::exp(-t * 120.0f) +
               0.5f * std::sin(kTau * 900.0f * t) * std::exp(-t * 80.0f) +
               0.3f * n.Signed() * std::exp(-t * 400.0f);
    }
    Finish(d, 0.6f);
    return Make("button_click", std::move(d));
}

AudioClipRef AudioClip::SynthFootstep(uint32_t seed) {
    Noise n(seed + 53);
    auto d = Buffer(0.12f);
    float lp = 0;
    float tone = 80.0f + 30.0f * n.Uniform();
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        lp += 0.08f * (n.Signed() - lp);
        float env = std::min(1.0f, t / 0.003f) * std::exp(-t * 45.0f);
        d[i] = (lp * 3.0f + 0.4f * std::sin(kTau * tone * t)) * env;
    }
    Finish(d, 0.5f);
    return Make("footstep_" + std::to_string(seed), std::move(d));
}

AudioClipRef AudioClip::SynthShot(uint32_t seed) {
    Noise n(seed + 71);
    auto d = Buffer(0.2f);
    float start = 1400.0f * (0.85f + 0.3f * n.Uniform());
    float phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        // Falls from start towards 200 Hz: with start at 1400, the pitch is about 640 Hz after
        // 1/18 s.
        float f = 200.0f + (start - 200.0f) * std::exp(-t * 18.0f);
        phase += kTau * f / kSynthRate;
        float sq = std::sin(phase) + 0.3f * std::sin(3.0f * phase);
        d[i] = sq * std::exp(-t * 14.0f);
    }
    Finish(d, 0.7f);
    return Make("shot_" + std::to_string(seed), std::move(d));
}

AudioClipRef AudioClip::SynthExplosion(uint32_t seed) {
    Noise n(seed + 89);
    auto d = Buffer(1.2f);
    float lp = 0, lp2 = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        float k = 0.02f + 0.2f * std::exp(-t * 6.0f);  // darkens as it fades
        lp += k * (n.Signed() - lp);
        // A second pass with the same k makes the cut of high frequencies steeper.
        lp2 += k * (lp - lp2);
        d[i] = lp2 * std::min(1.0f, t / 0.005f) * std::exp(-t * 3.5f) +
               0.5f * std::sin(kTau * 45.0f * t) * std::exp(-t * 6.0f);
    }
    Finish(d);
    return Make("explosion_" + std::to_string(seed), std::move(d));
}

AudioClipRef AudioClip::SynthEngineLoop(float baseHz) {
    // Written as a negated test so that NaN also falls back to 55.
    if (!(baseHz > 1.0f)) baseHz = 55.0f;
    // One second holds a whole number of cycles of every partial: a seamless loop.
    float f = std::round(baseHz);
    std::vector<float> d(kSynthRate, 0.0f);
    for (size_t i = 0; i < d.size(); ++i) {
        float t = T(i);
        float s = std::sin(kTau * f * t) + 0.5f * std::sin(kTau * 2 * f * t) +
                  0.3f * std::sin(kTau * 3 * f * t) + 0.15f * std::sin(kTau * 5 * f * t);
        float throb = 0.8f + 0.2f * std::sin(kTau * (f / 2) * t);
        d[i] = s * throb;
    }
    // Scaled here and not through Finish, whose fades would make a dip at each repeat.
    float m = 0;
    for (float v : d) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : d) v *= 0.6f / m;
    return Make("engine_loop", std::move(d));
}

AudioClipRef AudioClip::SynthTone(float hz, float seconds, float amplitude) {
    if (!(seconds > 0)) seconds = 0.1f;
    auto d = Buffer(seconds);
    // The amplitude is used as given, with no peak scaling; above 1 the tops are cut flat by the
    // clamp in Create.
    for (size_t i = 0; i < d.size(); ++i) d[i] = amplitude * std::sin(kTau * hz * T(i));
    size_t fade = std::min(d.size() / 2, static_cast<size_t>(0.005f * kSynthRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        d[i] *= g;
        d[d.size() - 1 - i] *= g;
    }
    return Make("tone", std::move(d));
}

}  // namespace ty
