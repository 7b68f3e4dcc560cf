#include "engine/audio/sdl_audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

// A voice at the device rate, so one clip frame is one output frame at pitch 1.
std::unique_ptr<SdlAudioSystem::Voice> MakeVoice(std::vector<int16_t> samples, int channels, bool loop,
                                                 float pitch = 1.0f) {
    auto v = std::make_unique<SdlAudioSystem::Voice>();
    v->clip = AudioClip::FromSamples("v", SdlAudioSystem::kDeviceRate, channels, std::move(samples));
    v->step = 1.0;
    v->loop = loop;
    v->pitch = pitch;
    return v;
}

TEST(SdlVoiceRender, MonoIsHeardOnBothSidesAndEndsInSilence) {
    auto v = MakeVoice({100, 200, 300}, 1, false);
    std::vector<int16_t> out(2 * 5, -1);
    SdlAudioSystem::Render(*v, out.data(), 5);
    EXPECT_EQ(out, (std::vector<int16_t>{100, 100, 200, 200, 300, 300, 0, 0, 0, 0}));
    EXPECT_TRUE(v->finished);
}

TEST(SdlVoiceRender, StereoKeepsItsSides) {
    auto v = MakeVoice({1, -1, 2, -2}, 2, false);
    std::vector<int16_t> out(4);
    SdlAudioSystem::Render(*v, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{1, -1, 2, -2}));
}

TEST(SdlVoiceRender, PitchChangesRateAndInterpolates) {
    struct Case {
        float pitch;
        std::vector<int16_t> left;
    };
    const Case cases[] = {
        {2.0f, {0, 200, 400, 600, 0}},                 // twice as fast: every other sample
        {0.5f, {0, 50, 100, 150, 200}},                // half speed: in-between values
    };
    for (const auto& c : cases) {
        auto v = MakeVoice({0, 100, 200, 300, 400, 500, 600, 700}, 1, false, c.pitch);
        std::vector<int16_t> out(2 * c.left.size());
        SdlAudioSystem::Render(*v, out.data(), int(c.left.size()));
        std::vector<int16_t> left;
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        EXPECT_EQ(left, c.left) << "pitch " << c.pitch;
    }
}

// A loop wraps seamlessly, also across render calls, and never ends.
TEST(SdlVoiceRender, LoopWrapsAcrossBuffers) {
    auto v = MakeVoice({10, 20, 30}, 1, true);
    std::vector<int16_t> left;
    for (int call = 0; call < 3; ++call) {
        std::vector<int16_t> out(2 * 2);
        SdlAudioSystem::Render(*v, out.data(), 2);
        left.push_back(out[0]);
        left.push_back(out[2]);
    }
    EXPECT_EQ(left, (std::vector<int16_t>{10, 20, 30, 10, 20, 30}));
    EXPECT_FALSE(v->finished);
}

// Runs the real mixer on SDL's "dummy" driver: no sound card needed, nothing heard.
using SdlAudioSystemTest = test::SceneWithClock;

TEST_F(SdlAudioSystemTest, PlaysStopsAndCutsOffOnTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // The dummy driver needs no hardware: a device that does not open is a fault.
    ASSERT_TRUE(SdlAudioSystem::OpenDevice(&error)) << "SDL's dummy audio driver: " << error;
    auto& audio = engine.AddSystem<SdlAudioSystem>();
    auto& go = engine.ActiveScene().CreateObject("Speaker");
    auto& source = go.AddComponent<AudioSource>();
    source.clip = AudioClip::FromSamples("long", 22050, 1, std::vector<int16_t>(22050 * 30, 500));
    source.loop = true;
    source.Play();
    source.Play();  // replaces the first voice on the same source
    StepFrames(1);
    EXPECT_TRUE(source.isPlaying());
    source.pitch = 1.5f;
    StepFrames(1);
    EXPECT_TRUE(audio.IsPlaying(source.Id()));
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace hh
