/*
 * Checks the timing, loudness and lifetime of sounds at three levels: AudioSource components run
 * by an engine, a Mixer fed with commands directly, and the choice of output backend. Test clips
 * are square waves, so a mixed peak can be compared with a simple number. The fixture's run()
 * advances time in 10 ms frames, after which tests look at isPlaying, the voice count or the
 * mixer's last peak.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vantage::test {
namespace {

// Mono, with the sign changing every 20 samples. A fractional sample count is cut off: 0.05 s at
// 22050 Hz is 1102 samples.
std::shared_ptr<AudioClip> tone(float seconds, float level = 0.5f, int rate = 22050) {
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (i / 20) % 2 ? level : -level;  // square wave: peak equals level
    return AudioClip::create("tone", 1, rate, std::move(s));
}

class AudioTest : public ::testing::Test {
protected:
    // The object stays inactive while the component is set up, because activation would start the
    // clip if playOnAwake were still on.
    AudioSource* source(const char* name, std::shared_ptr<AudioClip> clip = tone(1.0f)) {
        GameObject* g = GameObject::create(name);
        g->setActive(false);
        auto* s = g->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        g->setActive(true);
        return s;
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i)
            engine.frame(0.01f);
    }
    float peak() { return audio.mixer().lastPeak(); }

    // Declared before audio, so the engine is constructed by the time Audio::get() runs.
    Engine engine;
    Audio& audio = Audio::get();
};

// One second at pitch 2 ends after 0.5 s, so it is checked at 0.45 and 0.55. The same cases run
// with mixing off and must give the same answers. A negative stopped marks the looping case, which
// has no end to wait for.
TEST_F(AudioTest, ClipsEndAfterTheirLengthOverThePitch) {
    for (bool mixing : {true, false}) {
        SCOPED_TRACE(mixing ? "mixed" : "unmixed");
        audio.setSilentMixing(mixing);
        struct Case {
            float pitch;
            bool loop;
            float stillPlaying, stopped;
        };
        for (const Case c : {Case{1, false, 0.95f, 1.05f}, Case{2, false, 0.45f, 0.55f},
                             Case{0.5f, false, 1.9f, 2.1f}, Case{1, true, 5.0f, -1}}) {
            AudioSource* s = source("Gun");
            s->pitch = c.pitch;
            s->loop = c.loop;
            s->play();
            run(c.stillPlaying);
            EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
            if (c.stopped > 0) {
                run(c.stopped - c.stillPlaying);
                EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
            }
            s->stop();
        }
        EXPECT_EQ(audio.playingVoices(), 0);
    }
}

// The source's pitch applies to one-shots too: 0.5 s at pitch 2 lasts 0.25 s, so the sound is
// still there at 0.2 and over at 0.3.
TEST_F(AudioTest, OneShotsTimeOutAlikeAndStopEndsThem) {
    AudioSource* s = source("Shell");
    s->pitch = 2;
    s->playOneShot(tone(0.5f));
    run(0.2f);
    EXPECT_TRUE(s->isPlaying());
    run(0.1f);
    EXPECT_FALSE(s->isPlaying());
    s->playOneShot(tone(0.5f));
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayStartsFromASetTimeAndPauseHoldsIt) {
    AudioSource* s = source("Rifle");
    s->setTime(0.6f);
    s->play();
    run(0.2f);
    EXPECT_NEAR(s->time(), 0.8f, 0.02f);
    s->pause();
    // Longer than the 0.2 s left in the clip, so a pause that did not hold would show.
    run(1.0f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.8f, 0.02f);
    s->unPause();
    run(0.25f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesEverySource) {
    GameObject::create("Camera")->addComponent<AudioListener>();
    AudioListener::setVolume(0);
    AudioSource* flat = source("Music", tone(1.0f, 0.9f));
    AudioSource* spatial = source("Car", tone(1.0f, 0.9f));
    spatial->spatialBlend = 1;
    spatial->loop = flat->loop = true;
    flat->play();
    spatial->play();
    run(0.1f);
    EXPECT_EQ(peak(), 0.0f);
    AudioListener::setVolume(1);
    run(0.1f);
    EXPECT_GT(peak(), 0.5f);
    AudioListener::setVolume(0);
    run(0.05f);
    EXPECT_EQ(peak(), 0.0f);
    EXPECT_TRUE(flat->isPlaying());  // silenced, not stopped
}

// Inside minDistance the gain is full; at distance 2 it is half, which takes the peak from 0.5 to
// 0.25. A spatialBlend of 0 takes distance out again. Each change gets five frames before the peak
// is read, since the peak describes mixing already done.
TEST_F(AudioTest, SpatialSourcesFadeWithDistanceFromTheListener) {
    GameObject::create("Camera")->addComponent<AudioListener>();
    AudioSource* s = source("Car", tone(1.0f, 0.5f));
    s->loop = true;
    s->spatialBlend = 1;
    s->transform().setPosition(Vec3(0, 0, 0.5f));  // inside minDistance
    s->play();
    run(0.05f);
    EXPECT_NEAR(peak(), 0.5f, 0.01f);
    s->transform().setPosition(Vec3(0, 0, 2));
    run(0.05f);
    EXPECT_NEAR(peak(), 0.25f, 0.01f);
    s->spatialBlend = 0;
    run(0.05f);
    EXPECT_NEAR(peak(), 0.5f, 0.01f);
}

// Unlike a source's own pause, the global one leaves isPlaying true. The two paused seconds would
// have outlasted the one-second clip had its time kept running.
TEST_F(AudioTest, GlobalPauseHoldsEverySource) {
    AudioSource* s = source("Music");
    s->play();
    AudioListener::setPause(true);
    run(2.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(peak(), 0.0f);
    AudioListener::setPause(false);
    run(1.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DeactivatingOrDestroyingASourceStopsIt) {
    AudioSource* a = source("A");
    AudioSource* b = source("B");
    // Looping voices do not end by themselves, so a count of zero must come from the deactivation
    // and the destruction.
    a->loop = b->loop = true;
    a->play();
    b->play();
    a->gameObject().setActive(false);
    engine.world().destroy(&b->gameObject());
    run(0.1f);
    EXPECT_EQ(audio.playingVoices(), 0);
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioTest, PlayOnAwakeAndMissingClipsAreSafe) {
    Log::setCapture(true);
    Log::takeCaptured();
    // Built by hand because source() clears playOnAwake, and here its default has to start the
    // clip on activation.
    GameObject* g = GameObject::create("Ambience");
    g->setActive(false);
    auto* s = g->addComponent<AudioSource>();
    s->clip = tone(1.0f);
    g->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->clip.reset();
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NE(Log::takeCaptured().find("no clip"), std::string::npos);
    Log::setCapture(false);
}

// Pitches from 1.00 to 1.31 let the waves drift in and out of step, with a raw sum of up to 32
// times full scale. The output must respect kCeiling yet still exceed 0.8, so turning everything
// far down would fail too. The 50 blocks are half a second, in which even the fastest voice uses
// only about 0.66 s of its clip.
TEST(MixerTest, ThirtyTwoLoudVoicesNeverClip) {
    auto clip = tone(1.0f, 1.0f, 48000);
    Mixer mixer(48000);
    for (uint16_t v = 0; v < 32; ++v) {
        MixCommand c;
        c.type = MixCommand::Type::Play;
        c.voice = v;
        // A raw pointer, so the clip has to outlive its voices; declared before the mixer, it is
        // destroyed after it.
        c.clip = clip.get();
        c.gainLeft = c.gainRight = 1;
        c.pitch = 1.0f + 0.01f * v;
        ASSERT_TRUE(mixer.push(c));
    }
    std::vector<float> out(2 * 480);
    float top = 0;
    for (int block = 0; block < 50; ++block) {
        mixer.render(out.data(), 480);
        for (float s : out)
            top = std::max(top, std::abs(s));
    }
    EXPECT_LE(top, Mixer::kCeiling);
    EXPECT_GT(top, 0.8f);
    EXPECT_EQ(mixer.consumed(), 32u);
}

// Moving voices on without mixing (headless runs) must end each voice in the
// same block as mixing it would, looping or not, at any pitch.
TEST(MixerTest, UnmixedVoicesEndInTheBlockTheirMixWould) {
    auto clip = tone(0.3f, 0.5f, 22050);
    Mixer mixed(48000), unmixed(48000);
    const float pitches[] = {1.0f, 2.0f, 0.5f, 1.37f, 0.0f};
    uint16_t voice = 0;
    for (float pitch : pitches)
        for (bool loop : {false, true}) {
            MixCommand c;
            c.type = MixCommand::Type::Play;
            c.voice = voice++;
            c.clip = clip.get();
            c.gainLeft = c.gainRight = 0.1f;
            c.pitch = pitch;
            c.loop = loop;
            ASSERT_TRUE(mixed.push(c));
            ASSERT_TRUE(unmixed.push(c));
        }
    std::vector<float> out(2 * 367);
    // 200 blocks of 367 frames are about 1.53 s, well past the slowest voice that ends, 0.3 s at
    // pitch 0.5, or 0.6 s. At pitch 1 the end is frame 14400, inside the 40th block rather than on
    // its edge.
    for (int block = 0; block < 200; ++block) {
        mixed.render(out.data(), 367);
        unmixed.render(nullptr, 367);
        ASSERT_EQ(unmixed.activeVoices(), mixed.activeVoices()) << "block " << block;
    }
    EXPECT_EQ(mixed.activeVoices(), 6);  // the loops and the two at pitch 0
}

// Refused are three channels, a rate of zero, and five samples that do not divide into stereo
// frames. In the accepted clip NaN becomes 0 and 3.0 is held to full scale; four samples over two
// channels at 100 Hz make 0.02 s.
TEST(AudioClipTest, UnusableDataIsRefusedAndSamplesSanitised) {
    Log::setCapture(true);
    EXPECT_EQ(AudioClip::create("x", 3, 22050, std::vector<float>(6)), nullptr);
    EXPECT_EQ(AudioClip::create("x", 1, 0, std::vector<float>(6)), nullptr);
    EXPECT_EQ(AudioClip::create("x", 2, 22050, std::vector<float>(5)), nullptr);
    EXPECT_NE(Log::takeCaptured(), "");
    Log::setCapture(false);
    auto c = AudioClip::create("x", 2, 100, {NAN, 3.0f, -0.5f, 0.25f});
    ASSERT_NE(c, nullptr);
    // 16-bit, rounded to nearest; full scale stays in range rather than wrapping.
    EXPECT_EQ(c->pcm(), (std::vector<int16_t>{0, 32767, -16384, 8192}));
    EXPECT_FLOAT_EQ(c->peak(), 1.0f);
    EXPECT_FLOAT_EQ(c->length(), 0.02f);
}

TEST(AudioBackendTest, MissingSoundSystemFallsBackToSilent) {
    // SDL reads this variable when audio starts, so it is set before init, and cleared at the end
    // so later tests in the process do not inherit it.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Engine engine;
    Log::setCapture(true);
    Log::takeCaptured();
    EXPECT_EQ(Audio::init(AudioBackend::Device), AudioBackend::Silent);
    EXPECT_NE(Log::takeCaptured().find("silent mixer"), std::string::npos);
    Log::setCapture(false);
    unsetenv("SDL_AUDIODRIVER");
}

// The device path with SDL's dummy driver: a real audio thread runs the mixer
// while the main thread starts and stops voices.
TEST(AudioBackendTest, DeviceThreadMixesWhileTheGamePlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        Engine engine;
        if (Audio::init(AudioBackend::Device) != AudioBackend::Device) {
            // GTEST_SKIP returns from the test, so the variable has to be cleared here as well.
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "no dummy audio driver";
        }
        GameObject* g = GameObject::create("Gun");
        auto* s = g->addComponent<AudioSource>();
        s->playOnAwake = false;
        auto clip = tone(0.05f);
        for (int i = 0; i < 40; ++i) {
            s->clip = tone(0.05f);  // each clip freed only once the mixer is done with it
            s->play();
            s->playOneShot(clip);
            engine.frame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        // The audio thread keeps its own schedule, so poll for its first command, with a limit of
        // two seconds so the test cannot hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (Audio::get().mixer().consumed() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(Audio::get().mixer().consumed(), 0u);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vantage::test
