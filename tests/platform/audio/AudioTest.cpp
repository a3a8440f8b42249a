#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/io/StderrCapture.h"

using namespace ty;

namespace {

// The length is rounded to whole frames, so 0.5 s at 44100 Hz gives 22050. A frame has one sample
// per channel, so a stereo buffer needs twice as many floats.
AudioClipRef Silence(float seconds, int channels = 1, int rate = 44100) {
    auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    return AudioClip::Create("silence",
                             std::vector<float>(frames * static_cast<size_t>(channels), 0.0f),
                             channels, rate);
}

struct AudioScene {
    Engine engine;
    SoundSystem* audio;
    explicit AudioScene(AudioBackendKind kind = AudioBackendKind::Null) {
        audio = engine.AddSystem(std::make_unique<SoundSystem>(kind));
    }
    AudioSource* Source(AudioClipRef clip, float pitch = 1.0f) {
        auto* s = engine.CreateGameObject("speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->pitch = pitch;
        return s;
    }
    // Frames of `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 0.05f) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i)
            engine.Frame(dt);
    }
};

}  // namespace

TEST(AudioNullBackend, PlaysForTheClipLengthOverPitch) {
    struct Case {
        float length, pitch, stillPlayingAt, stoppedAt;
    };
    for (Case c : {Case{0.5f, 2.0f, 0.2f, 0.25f}, Case{0.5f, 1.0f, 0.45f, 0.5f},
                   Case{0.3f, 0.5f, 0.55f, 0.6f}}) {
        AudioScene s;
        AudioSource* src = s.Source(Silence(c.length), c.pitch);
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        s.Run(c.stillPlayingAt);
        EXPECT_TRUE(src->isPlaying()) << c.length << " s at pitch " << c.pitch;
        s.Run(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(src->isPlaying()) << c.length << " s at pitch " << c.pitch;
    }
}

TEST(AudioNullBackend, FollowsTheTimeScaleUnlessTheSourceIgnoresIt) {
    AudioScene s;
    s.engine.time().timeScale = 0.25f;
    AudioSource* scaled = s.Source(Silence(0.5f));
    AudioSource* real = s.Source(Silence(0.5f));
    real->ignoreTimeScale = true;
    scaled->Play();
    real->Play();
    s.Run(1.0f);
    EXPECT_FALSE(real->isPlaying());
    EXPECT_TRUE(scaled->isPlaying());  // 0.25 s of game time so far
    // After 2 real seconds the scaled source has received 0.5 s, its full length; the other one
    // got that much within the first second.
    s.Run(1.0f);
    EXPECT_FALSE(scaled->isPlaying());
}

TEST(AudioNullBackend, LoopMuteStopAndPause) {
    AudioScene s;
    AudioSource* looped = s.Source(Silence(0.2f));
    looped->loop = true;
    AudioSource* muted = s.Source(Silence(0.5f));
    muted->mute = true;
    looped->Play();
    muted->Play();
    // 0.3 s is one and a half passes of the 0.2 s clip, so the position should be 0.3 - 0.2 = 0.1.
    s.Run(0.3f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->playbackPosition(), 0.1f, 1e-4f);  // wrapped round
    EXPECT_TRUE(muted->isPlaying());                       // silent, but playing
    // The total is now 0.6 s, past the 0.5 s of the muted clip, which shows that muting does not
    // hold back its clock.
    s.Run(0.3f);
    EXPECT_FALSE(muted->isPlaying());
    EXPECT_TRUE(looped->isPlaying());

    looped->Pause();
    EXPECT_FALSE(looped->isPlaying());
    // Read after the pause and compared ten frames later, so time counted while paused would show
    // up. UnPause then has to resume without a new Play.
    float at = looped->playbackPosition();
    s.Run(0.5f);
    EXPECT_FLOAT_EQ(looped->playbackPosition(), at);
    looped->UnPause();
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    // The muted clip ended by itself and the looped one was stopped, so both ways of ending must
    // give the voice back.
    EXPECT_EQ(s.audio->liveVoices(), 0);
}

TEST(AudioNullBackend, OneShotsAreTrackedApartFromTheMainClip) {
    AudioScene s;
    AudioSource* src = s.Source(Silence(1.0f));
    src->PlayOneShot(Silence(0.2f), 0.5f);
    src->PlayOneShot(Silence(0.4f));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 2);
    src->Play();
    src->Stop();  // leaves the one-shots alone
    EXPECT_EQ(src->oneShotCount(), 2);
    // 0.25 s is past the 0.2 s shot but short of the 0.4 s one; 0.2 s more makes 0.45 s and ends
    // that one too.
    s.Run(0.25f);
    EXPECT_EQ(src->oneShotCount(), 1);
    s.Run(0.2f);
    EXPECT_EQ(src->oneShotCount(), 0);
    EXPECT_EQ(s.audio->liveVoices(), 0);
}

TEST(AudioSource, PlayOnAwakeDisableAndCopies) {
    AudioScene s;
    GameObject* g = s.engine.CreateGameObject("radio");
    g->SetActive(false);
    auto* src = g->AddComponent<AudioSource>();
    src->clip = Silence(1.0f);
    g->SetActive(true);  // playOnAwake starts it when it comes alive
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot(Silence(1.0f));
    GameObject* copy = s.engine.Instantiate(*g);
    auto* csrc = copy->GetComponent<AudioSource>();
    EXPECT_EQ(csrc->clip, src->clip);
    EXPECT_EQ(csrc->oneShotCount(), 0);  // a copy starts its own playback only
    g->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 0);
    LogCapture cap;
    src->clip = nullptr;
    src->Play();
    src->Play();
    src->PlayOneShot(nullptr);
    EXPECT_EQ(cap.Count("Play without a clip"), 1u) << "a footstep loop must not flood the log";
    EXPECT_EQ(cap.Count("PlayOneShot without a clip"), 1u);
}

TEST(AudioListenerVolume, IsClampedAndBelongsToOneEngine) {
    AudioScene a, b;
    a.audio->SetListenerVolume(0.0f);
    EXPECT_EQ(a.audio->listenerVolume(), 0.0f);
    EXPECT_EQ(b.audio->listenerVolume(), 1.0f);  // the other engine is not muted
    a.audio->SetListenerVolume(3.0f);
    EXPECT_EQ(a.audio->listenerVolume(), 1.0f);
    a.audio->SetListenerVolume(0.25f);
    EXPECT_EQ(a.audio->listenerVolume(), 0.25f);
    a.audio->SetListenerVolume(std::nanf(""));
    EXPECT_EQ(a.audio->listenerVolume(), 1.0f);
}

TEST(AudioClip, RejectsBadBuffersAndSynthesisesAudibleEffects) {
    LogCapture cap;
    // Three samples cannot be split into stereo frames, two cannot fill a frame of three channels,
    // and a rate of 0 gives no duration. Create answers with null instead of a broken clip.
    EXPECT_EQ(AudioClip::Create("x", {0, 0, 0}, 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0, 0}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0, 0}, 1, 0), nullptr);
    EXPECT_TRUE(cap.Contains("channels"));
    auto stereo = Silence(0.25f, 2, 48000);
    ASSERT_NE(stereo, nullptr);
    EXPECT_FLOAT_EQ(stereo->length(), 0.25f);
    // Samples are counted per channel: 0.25 * 48000 = 12000, although the buffer holds 24000
    // floats.
    EXPECT_EQ(stereo->samples(), 12000);

    struct Effect {
        const char* name;
        AudioClipRef clip;
        float minLen, maxLen;
    };
    const Effect effects[] = {
        {"thump", AudioClip::SynthHitThump(1), 0.1f, 0.5f},
        {"crack", AudioClip::SynthBoneCrack(1), 0.1f, 0.5f},
        {"cry", AudioClip::SynthCry(1), 0.3f, 1.0f},
        {"click", AudioClip::SynthButtonClick(), 0.02f, 0.2f},
        {"step", AudioClip::SynthFootstep(1), 0.05f, 0.3f},
        {"shot", AudioClip::SynthShot(1), 0.1f, 0.5f},
        {"boom", AudioClip::SynthExplosion(1), 0.5f, 2.0f},
        {"engine", AudioClip::SynthEngineLoop(), 0.5f, 2.0f},
    };
    for (const Effect& e : effects) {
        ASSERT_NE(e.clip, nullptr) << e.name;
        EXPECT_GE(e.clip->length(), e.minLen) << e.name;
        EXPECT_LE(e.clip->length(), e.maxLen) << e.name;
        float peak = 0, energy = 0;
        for (float v : e.clip->data()) {
            // This has to come before the peak: std::max(peak, NaN) keeps the old peak, so a NaN
            // would go unnoticed there.
            ASSERT_TRUE(std::isfinite(v)) << e.name;
            peak = std::max(peak, std::fabs(v));
            energy += v * v;
        }
        EXPECT_GT(peak, 0.3f) << e.name;
        EXPECT_LE(peak, 0.91f) << e.name;
        // Mean energy catches what the peak cannot: a single 0.9 among 10000 zeros passes the peak
        // check but averages 0.000081, below the limit.
        EXPECT_GT(energy / static_cast<float>(e.clip->data().size()), 1e-4f) << e.name;
    }
    // Seeds give variants; the same seed the same clip.
    EXPECT_NE(AudioClip::SynthCry(1)->data(), AudioClip::SynthCry(2)->data());
    EXPECT_EQ(AudioClip::SynthCry(3)->data(), AudioClip::SynthCry(3)->data());
    // The engine hum loops without a jump at the seam.
    AudioClipRef engine = AudioClip::SynthEngineLoop();
    const auto& hum = engine->data();
    // When the loop wraps, the last sample is followed by the first, so a large difference between
    // them would be heard as a click.
    EXPECT_LT(std::fabs(hum.front() - hum.back()), 0.05f);
}

TEST(AudioOpenAl, RunsOnTheNullDriverWithTheSameClock) {
    // No sound card in the test machine: force OpenAL Soft's null driver before its first use.
    setenv("ALSOFT_DRIVERS", "null", 1);
    AudioScene s(AudioBackendKind::OpenAL);
    GameObject* ear = s.engine.CreateGameObject("ear");
    ear->AddComponent<AudioListener>();
    AudioSource* src = s.Source(AudioClip::SynthHitThump(), 2.0f);
    src->spatialBlend = 1;
    src->transform().setPosition({3, 0, 4});
    src->Play();
    src->PlayOneShot(AudioClip::SynthButtonClick());
    EXPECT_FALSE(s.audio->silent()) << s.audio->backendName();
    // The main clip and the one-shot take one voice each.
    EXPECT_EQ(s.audio->liveVoices(), 2);
    // Pitch 2 halves the playing time. The source is read about 0.05 s before that end and 0.05 s
    // after it, in 0.01 s frames. The last count of 0 also needs the click to be over by then, so
    // longer effects can upset it.
    float len = AudioClip::SynthHitThump()->length() / 2.0f;
    s.Run(len - 0.05f, 0.01f);
    EXPECT_TRUE(src->isPlaying()) << s.audio->backendName();
    s.Run(0.1f, 0.01f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(s.audio->liveVoices(), 0);
}

TEST(AudioOpenAl, WithoutADeviceTheDriversStayQuietAndOneWarningSaysSo) {
    // ALSA with an empty configuration finds no device on any machine, and says so at length.
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    LogCapture log;
    std::string printed;
    bool silent = false;
    {
        StderrCapture err;
        silent = SoundSystem(AudioBackendKind::Auto).silent();
        printed = err.Finish();
    }
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSA_CONFIG_PATH");
    // A device that opened without a word: OpenAL picked its drivers earlier in this process.
    if (!silent && printed.empty()) GTEST_SKIP() << "OpenAL's drivers were chosen before this test";
    EXPECT_EQ(printed, "[warning] no audio device: sound off\n");
    size_t warnings = 0;
    for (const LogLine& l : log.Lines()) warnings += l.level >= LogLevel::Warning;
    EXPECT_EQ(warnings, 1u);
}
