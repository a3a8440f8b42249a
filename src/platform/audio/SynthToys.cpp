#include "platform/audio/SynthToys.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/SynthKit.h"

namespace ty {

using synth::Buffer;
using synth::Envelope;
using synth::Finish;
using synth::kRate;
using synth::kTau;
using synth::Noise;
using synth::Partials;
using synth::Svf;
using synth::T;

namespace {

constexpr float kPi = 3.14159265f;

// The phase in radians of `cycles` whole and part turns, kept small for precision.
float Cycle(float cycles) { return kTau * (cycles - std::floor(cycles)); }

// 2 / pi sin(k pi / 4), the harmonics' weights of a quarter-duty pulse before the 1 / k.
constexpr float kPulse[8] = {0.450158f,  0.636620f,  0.450158f,  0.0f,
                             -0.450158f, -0.636620f, -0.450158f, 0.0f};

AudioClipRef Named(const char* base, uint32_t seed, std::vector<float> d) {
    return synth::Make(std::string(base) + "_" + std::to_string(seed), std::move(d));
}

// One plucked string (Karplus-Strong) added into `out` from sample `start`: a
// soft noise burst circulating in a delay line one period long, averaged at
// every pass so the highs die first.
void Pluck(std::vector<float>& out, size_t start, float hz, float amplitude, Noise& n) {
    // The averaging delays the loop by half a sample more.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / hz - 0.5f)));
    std::vector<float> line(period);
    float lp = 0, mean = 0;
    for (float& v : line) {
        lp += 0.3f * (n.Signed() - lp);  // a soft pick, not a sharp one
        v = lp;
        mean += lp;
    }
    mean /= static_cast<float>(period);
    for (float& v : line) v -= mean;  // no offset left to ring on
    // Every string falls to about a third in 0.8 s, whatever its pitch.
    const float loss = std::exp(std::log(0.3f) / (hz * 0.8f));
    size_t at = 0;
    for (size_t i = start; i < out.size(); ++i) {
        const size_t next = at + 1 == period ? 0 : at + 1;
        out[i] += amplitude * line[at];
        line[at] = loss * 0.5f * (line[at] + line[next]);
        at = next;
    }
}

}  // namespace

bool SynthEffectLoops(SynthEffect effect) {
    return effect == SynthEffect::GearGrind || effect == SynthEffect::ChipArpeggio;
}

AudioClipRef SynthGuitarStrum(uint32_t seed) {
    Noise n(seed + 101);
    constexpr float kLength = 1.1f;
    auto d = Buffer(kLength);
    // An open G major, the low string first.
    const float strings[] = {98.0f, 146.83f, 196.0f, 246.94f, 293.66f, 392.0f};
    const float gap = n.Range(0.012f, 0.02f);
    for (int k = 0; k < 6; ++k) {
        const float hz = strings[k] * (1.0f + 0.003f * n.Signed());  // not quite in tune
        const size_t start = static_cast<size_t>(static_cast<float>(k) * gap * kRate);
        Pluck(d, start, hz, 1.0f - 0.06f * static_cast<float>(k), n);
    }
    for (size_t i = 0; i < d.size(); ++i) d[i] *= Envelope(T(i), kLength, 0.0f, 0.2f);
    Finish(d, 0.9f, 0.003f);
    return Named("guitar_strum", seed, std::move(d));
}

AudioClipRef SynthPortalWhoosh(uint32_t seed) {
    Noise n(seed + 113);
    constexpr float kLength = 0.6f;
    auto d = Buffer(kLength);
    const float lo = n.Range(350.0f, 450.0f), hi = n.Range(2600.0f, 3400.0f);
    Svf band;
    float phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i), u = t / kLength;
        band.Step(n.Signed(), lo * std::pow(hi / lo, u), 0.25f);
        const float glide = 300.0f * std::pow(4.0f, u) * (1.0f + 0.02f * std::sin(kTau * 9.0f * t));
        phase += kTau * glide / kRate;
        const float shimmer = std::sin(phase) * (0.6f + 0.4f * std::sin(kTau * 23.0f * t));
        const float env = std::pow(std::sin(kPi * u), 1.5f);
        d[i] = env * (band.band + 0.25f * shimmer);
    }
    Finish(d);
    return Named("portal_whoosh", seed, std::move(d));
}

AudioClipRef SynthPlungerThwop(uint32_t seed) {
    Noise n(seed + 127);
    constexpr float kLength = 0.28f, kRise = 0.025f;
    auto d = Buffer(kLength);
    const float base = n.Range(110.0f, 135.0f), top = n.Range(480.0f, 560.0f);
    Svf vowel;
    float phase = 0, lp = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        const float f = t < kRise ? base + (top - base) * (t / kRise)
                                  : base + (top - base) * std::exp(-(t - kRise) * 30.0f);
        phase += kTau * f / kRate;
        const float tone = Partials(phase, 1.0f, 0.45f, 0.2f);
        vowel.Step(tone, 500.0f, 0.5f);  // "o"
        lp += 0.2f * (n.Signed() - lp);
        const float puff = lp * std::exp(-t * 120.0f);
        d[i] =
            std::min(1.0f, t / 0.003f) * std::exp(-t * 13.0f) * (tone + vowel.band) + 0.8f * puff;
    }
    Finish(d, 0.9f, 0.004f);
    return Named("plunger_thwop", seed, std::move(d));
}

AudioClipRef SynthBalloonInflate(uint32_t seed) {
    Noise n(seed + 131);
    constexpr float kLength = 0.7f;
    auto d = Buffer(kLength);
    const float f0 = n.Range(300.0f, 340.0f), f1 = f0 * n.Range(2.6f, 3.0f);
    const float chirps = n.Range(14.0f, 20.0f);
    Svf body;
    float phase = 0, chirp = 0, hissLp = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i), u = t / kLength;
        const float f = f0 * std::pow(f1 / f0, u) + 15.0f * std::sin(kTau * 6.0f * t);
        phase += kTau * f / kRate;
        if (phase > kTau) phase -= kTau;
        const float saw = synth::SineSeries(phase, static_cast<int>(7000.0f / f),
                                            [](int k) { return 1.0f / static_cast<float>(k); });
        // The rubber sticks and slips, faster as it stretches.
        chirp += chirps * (1.0f + u) / kRate;
        const float squeak = 0.35f + 0.65f * std::pow(std::fabs(std::sin(kPi * chirp)), 4.0f);
        body.Step(saw, 1600.0f, 0.3f);
        const float x = n.Signed();
        hissLp += 0.3f * (x - hissLp);
        d[i] = Envelope(t, kLength, 0.03f, 0.08f) *
               (squeak * (0.5f * saw + body.band) + 0.08f * (x - hissLp));
    }
    Finish(d);
    return Named("balloon_inflate", seed, std::move(d));
}

AudioClipRef SynthBalloonPop(uint32_t seed) {
    Noise n(seed + 137);
    auto d = Buffer(0.2f);
    const float thud = n.Range(80.0f, 100.0f);
    float prev = 0, lp = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        const float x = n.Signed();
        lp += 0.45f * ((x - prev) - lp);  // differenced noise, its very top taken off: a crack
        prev = x;
        d[i] = lp * std::exp(-t * 70.0f) + 0.35f * std::sin(kTau * thud * t) * std::exp(-t * 35.0f);
    }
    Finish(d, 0.9f, 0.0015f);
    return Named("balloon_pop", seed, std::move(d));
}

AudioClipRef SynthDuckQuack(uint32_t seed) {
    Noise n(seed + 139);
    const float length = n.Range(0.26f, 0.32f);
    auto d = Buffer(length);
    const float f0 = n.Range(380.0f, 440.0f);
    Svf low, high;
    float cycle = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i), u = t / length;
        const float f = f0 * (1.15f - 0.4f * u) * (1.0f + 0.01f * n.Signed());
        cycle += f / kRate;
        if (cycle >= 1.0f) cycle -= 1.0f;
        const float saw = 2.0f * cycle - 1.0f;  // raw and buzzy on purpose
        low.Step(saw, 950.0f + 200.0f * (1.0f - u), 0.18f);
        high.Step(saw, 2300.0f, 0.15f);  // the nasal formant
        const float swell = 0.6f + 0.4f * std::sin(kPi * std::min(1.0f, u * 1.6f));
        d[i] = Envelope(t, length, 0.012f, 0.06f) * swell *
               (low.band + 0.6f * high.band + 0.05f * saw);
    }
    Finish(d);
    return Named("duck_quack", seed, std::move(d));
}

AudioClipRef SynthBombBeep(uint32_t seed) {
    Noise n(seed + 149);
    constexpr float kLength = 0.1f;
    auto d = Buffer(kLength);
    const float f = 2000.0f * (1.0f + 0.01f * n.Signed());
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        d[i] = Envelope(t, kLength, 0.003f, 0.012f) * Partials(kTau * f * t, 1.0f, 0.0f, 0.3f);
    }
    Finish(d, 0.8f);
    return Named("bomb_beep", seed, std::move(d));
}

AudioClipRef SynthRubberBoing(uint32_t seed) {
    Noise n(seed + 151);
    constexpr float kLength = 0.65f;
    auto d = Buffer(kLength);
    const float f0 = n.Range(190.0f, 230.0f), wobble = n.Range(11.0f, 14.0f);
    float phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i), u = t / kLength;
        const float f = f0 * (1.0f - 0.25f * u) *
                        (1.0f + 0.3f * std::sin(kTau * wobble * t) * std::exp(-t * 4.0f));
        phase += kTau * f / kRate;
        d[i] = Envelope(t, kLength, 0.004f, 0.1f) * std::exp(-t * 3.5f) *
               Partials(phase, 1.0f, 0.5f, 0.25f);
    }
    Finish(d);
    return Named("rubber_boing", seed, std::move(d));
}

AudioClipRef SynthGearGrind(uint32_t seed) {
    Noise n(seed + 157);
    // One second: eight teeth, and every periodic part a whole number of cycles.
    constexpr float kLoop = 1.0f, kOverlap = 0.05f, kTooth = 1.0f / 8.0f;
    auto d = Buffer(kLoop + kOverlap);
    Svf grind;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        grind.Step(n.Signed(), 600.0f, 0.7f);
        const float teeth = 0.6f + 0.4f * std::sin(kTau * t / kTooth);
        d[i] = 0.5f * grind.band * teeth + 0.25f * std::sin(kTau * 60.0f * t);
    }
    const float modes[] = {1230.0f, 1870.0f, 2790.0f, 3560.0f};
    const float decays[] = {45.0f, 60.0f, 80.0f, 100.0f};
    // The ninth clank falls in the overlap and is folded onto the first.
    for (int k = 0; k <= 8; ++k) {
        const size_t start = static_cast<size_t>((0.02f + kTooth * static_cast<float>(k)) * kRate);
        const float amp = n.Range(0.7f, 1.0f);
        for (size_t i = start; i < d.size() && i < start + static_cast<size_t>(0.12f * kRate);
             ++i) {
            const float t = T(i - start);
            float clank = 0;
            for (int m = 0; m < 4; ++m)
                clank += std::sin(kTau * modes[m] * t) * std::exp(-t * decays[m]) /
                         static_cast<float>(m + 1);
            d[i] += 0.5f * amp * std::min(1.0f, t / 0.0008f) * clank;
        }
    }
    synth::CloseLoop(d, static_cast<size_t>(kOverlap * kRate));
    synth::Normalise(d, 0.9f);
    return Named("gear_grind", seed, std::move(d));
}

AudioClipRef SynthGlovePunch(uint32_t seed) {
    Noise n(seed + 163);
    auto d = Buffer(0.3f);
    const float drop = n.Range(170.0f, 200.0f);
    Svf leather;
    float prev = 0, phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        const float x = n.Signed();
        const float slap = std::min(1.0f, t / 0.0015f) * (x - prev) * std::exp(-t * 350.0f);
        prev = x;
        leather.Step(x, 900.0f, 0.5f);
        phase += kTau * (85.0f + (drop - 85.0f) * std::exp(-t * 30.0f)) / kRate;
        d[i] = 0.7f * slap + 0.8f * leather.band * std::exp(-t * 50.0f) +
               std::sin(phase) * std::exp(-t * 20.0f);
    }
    Finish(d);
    return Named("glove_punch", seed, std::move(d));
}

AudioClipRef SynthDartThunk(uint32_t seed) {
    Noise n(seed + 167);
    constexpr float kLength = 0.35f;
    auto d = Buffer(kLength);
    const float tune = 1.0f + 0.03f * n.Signed();
    const float modes[] = {480.0f * tune, 1130.0f * tune, 1920.0f * tune};
    const float decays[] = {35.0f, 60.0f, 90.0f}, amps[] = {1.0f, 0.6f, 0.35f};
    const float quiverHz = n.Range(280.0f, 340.0f);
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        float wood = 0;
        for (int m = 0; m < 3; ++m)
            wood += amps[m] * std::sin(kTau * modes[m] * t) * std::exp(-t * decays[m]);
        const float quiver = 0.3f * std::sin(kTau * quiverHz * t) *
                             (0.5f + 0.5f * std::sin(kTau * 26.0f * t)) * std::exp(-t * 9.0f) *
                             std::min(1.0f, t / 0.01f);
        d[i] = Envelope(t, kLength, 0.001f, 0.05f) *
               (wood + 0.4f * n.Signed() * std::exp(-t * 900.0f) + quiver);
    }
    Finish(d, 0.9f, 0.003f);
    return Named("dart_thunk", seed, std::move(d));
}

AudioClipRef SynthChipArpeggio(uint32_t seed) {
    Noise n(seed + 173);
    const int transposes[] = {0, 2, 3, 5};
    // A key for the seed, a shade off concert pitch so no two seeds sound alike.
    const float key = std::pow(2.0f, static_cast<float>(transposes[n.Next() % 4]) / 12.0f) *
                      (1.0f + 0.004f * n.Signed());
    // Sixteen notes, C major then A minor, each fading to nothing at its end: the
    // loop's ends are silent and meet without a seam.
    const int lead[16] = {0, 4, 7, 12, 16, 12, 7, 4, -3, 0, 4, 9, 12, 9, 4, 0};
    const int bass[2] = {-24, -27};
    constexpr size_t kNote = 3308;  // 75 ms
    constexpr size_t kHalf = 8 * kNote;
    constexpr float kNoteSeconds = static_cast<float>(kNote) / kRate;
    constexpr float kHalfSeconds = static_cast<float>(kHalf) / kRate;
    std::vector<float> d(16 * kNote, 0.0f);
    auto hz = [key](int semitones) {
        return 523.25f * key * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
    };
    float leadHz[16], bassHz[2];
    for (int k = 0; k < 16; ++k) leadHz[k] = hz(lead[k]);
    for (int k = 0; k < 2; ++k) bassHz[k] = hz(bass[k]);
    for (size_t i = 0; i < d.size(); ++i) {
        const float tn = T(i % kNote), tb = T(i % kHalf);
        const float fl = leadHz[i / kNote], fb = bassHz[i / kHalf];
        // A quarter-duty pulse, its partials stopped short of aliasing, and a triangle.
        const float pulse = synth::SineSeries(Cycle(fl * tn), static_cast<int>(7000.0f / fl),
                                              [](int k) { return kPulse[(k - 1) % 8] / k; });
        const float tri = synth::SineSeries(Cycle(fb * tb), 7, [](int k) {
            return k % 2 == 0 ? 0.0f : (k % 4 == 1 ? 1.0f : -1.0f) / static_cast<float>(k * k);
        });
        const float envLead =
            Envelope(tn, kNoteSeconds, 0.002f, 0.01f) * (1.0f - 0.3f * tn / kNoteSeconds);
        const float envBass = Envelope(tb, kHalfSeconds, 0.005f, 0.02f);
        d[i] = 0.6f * envLead * pulse + 0.3f * envBass * tri;
    }
    synth::Normalise(d, 0.9f);
    return Named("chip_arpeggio", seed, std::move(d));
}

AudioClipRef SynthWebStretch(uint32_t seed) {
    Noise n(seed + 179);
    constexpr float kLength = 0.55f;
    auto d = Buffer(kLength);
    const float f0 = n.Range(130.0f, 150.0f), f1 = f0 * n.Range(2.2f, 2.5f);
    Svf creak;
    float phase = 0, tick = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i), u = t / kLength;
        // Stick-slip ticks, 40 a second quickening to 120, each ringing the strand.
        tick += 40.0f * std::pow(3.0f, u) / kRate;
        float pulse = 0;
        if (tick >= 1.0f) {
            tick -= 1.0f;
            pulse = 1.0f + 0.5f * n.Signed();
        }
        const float centre = 1100.0f * (1.0f + 0.3f * u);
        creak.Step(pulse, centre, 0.12f);
        const float gain = 0.5f / std::sin(kPi * centre / kRate);  // the ring's peak near 1
        phase +=
            kTau * f0 * std::pow(f1 / f0, u) * (1.0f + 0.02f * std::sin(kTau * 5.0f * t)) / kRate;
        d[i] = Envelope(t, kLength, 0.04f, 0.1f) *
               (0.7f * gain * creak.band + 0.5f * Partials(phase, 1.0f, 0.3f, 0.1f));
    }
    Finish(d);
    return Named("web_stretch", seed, std::move(d));
}

AudioClipRef SynthSlideWhoosh(uint32_t seed) {
    Noise n(seed + 181);
    constexpr float kLength = 0.7f;
    auto d = Buffer(kLength);
    const float from = n.Range(1600.0f, 2000.0f), to = n.Range(260.0f, 340.0f);
    Svf filter;
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i), u = t / kLength;
        filter.Step(n.Signed(), from * std::pow(to / from, u), 0.9f);
        // Swells to its loudest a third of the way, gone at the end.
        const float s = std::sin(kPi * std::pow(u, 0.6f));
        const float env = s * s;
        d[i] = env * (filter.low + 0.3f * filter.band + 0.3f * std::sin(kTau * 70.0f * t));
    }
    Finish(d, 0.9f, 0.005f);
    return Named("slide_whoosh", seed, std::move(d));
}

AudioClipRef SynthGateChime(uint32_t seed) {
    Noise n(seed + 191);
    constexpr float kLength = 0.8f;
    auto d = Buffer(kLength);
    const float tune = 1.0f + 0.005f * n.Signed();
    const float notes[] = {1318.5f * tune, 1760.0f * tune}, starts[] = {0.0f, 0.09f};
    // Bell partials: not harmonic, the high ones fading first.
    const float ratios[] = {1.0f, 2.76f, 5.4f}, amps[] = {1.0f, 0.4f, 0.15f};
    const float decays[] = {6.0f, 12.0f, 20.0f};
    for (size_t i = 0; i < d.size(); ++i) {
        const float t = T(i);
        float s = 0;
        for (int k = 0; k < 2; ++k) {
            const float tk = t - starts[k];
            if (tk < 0) continue;
            for (int p = 0; p < 3; ++p)
                s += amps[p] * std::sin(kTau * notes[k] * ratios[p] * tk) *
                     std::exp(-tk * decays[p]) * std::min(1.0f, tk / 0.002f);
        }
        d[i] = Envelope(t, kLength, 0.0f, 0.15f) * s;
    }
    Finish(d);
    return Named("gate_chime", seed, std::move(d));
}

}  // namespace ty
