/*
 * Checks sound playback without a sound card, then the sound files themselves. The playback tests
 * drive an AudioSource or an EngineSound on one object, step frames, and read what the silent back
 * end recorded: its log of plays and the settings of the sound now playing. The master volume is
 * static and shared by all tests, so the fixture resets it on both sides of each one. The file
 * tests load the shipped sounds and small WAV files written on the spot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/audio/install_audio.h"
#include "engine/core/engine.h"
#include "game/state/sound_assets.h"
#include "store/temp_dir.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

using ::testing::HasSubstr;

// At 1000 mono samples a second, the sample count equals the length in milliseconds: 0.5 s gives
// 500 samples.
AudioClipRef Tone(const std::string& name, double seconds) {
    return AudioClip::FromSamples(name, 1000, 1, std::vector<int16_t>(size_t(seconds * 1000), 1000));
}

// An engine with the silent back end and one object carrying an AudioSource.
class AudioTest : public test::SceneWithClock {
protected:
    // The engine comes from a base class, so it already exists when this reference to its audio
    // system is bound.
    AudioTest() : audio(engine.AddSystem<HeadlessAudioSystem>()) {
        AudioListener::SetVolume(1.0f);
        speaker = &engine.ActiveScene().CreateObject("Speaker");
        source = &speaker->AddComponent<AudioSource>();
        StepFrames(1);
    }
    // Keeps a volume set by one test, or left behind by a failed one, from reaching tests outside
    // this fixture.
    ~AudioTest() override { AudioListener::SetVolume(1.0f); }

    void Frames(int n, double dt = test::kFrame) { StepFrames(n, dt); }

    HeadlessAudioSystem& audio;
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, SecondPlayCutsOffTheFirst) {
    source->clip = Tone("first", 2.0);
    source->Play();
    Frames(3);
    source->clip = Tone("second", 2.0);
    source->Play();

    // The log keeps both plays, oldest first. It tells apart three endings: cutOff by a newer Play
    // on the same source, finished by reaching the end, and stopped by hiding the object.
    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_EQ(audio.Plays()[0].clipName, "first");
    EXPECT_TRUE(audio.Plays()[0].cutOff);
    EXPECT_FALSE(audio.Plays()[1].cutOff);
    EXPECT_EQ(audio.Plays()[1].sourceName, "Speaker");
    EXPECT_EQ(audio.PlayingClip(source->Id()), "second");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, MasterVolumeScalesEverySoundAndIsClamped) {
    source->clip = Tone("voice", 5.0);
    source->volume = 0.5f;
    // Muted before Play, the sound still starts and is logged, which is why raising the volume
    // later can make it heard.
    AudioListener::SetVolume(0.0f);
    source->Play();
    EXPECT_EQ(audio.Plays().back().masterVolume, 0.0f);
    EXPECT_EQ(audio.AudibleVolume(source->Id()), 0.0f);

    AudioListener::SetVolume(1.0f);  // also heard on the sound already playing
    // The source's own volume times the master volume: 0.5 × 1 = 0.5.
    EXPECT_FLOAT_EQ(audio.AudibleVolume(source->Id()), 0.5f);

    // NaN needs a case of its own because its comparisons are false, so a plain range check could
    // let it through.
    const std::pair<float, float> clamps[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.0f}};
    for (auto [set, expected] : clamps) {
        AudioListener::SetVolume(set);
        EXPECT_EQ(AudioListener::GetVolume(), expected) << set;
    }
}

// Sounds run on the device's real clock: a panel that slows the game does not
// stretch a shout.
TEST_F(AudioTest, OneShotEndsAfterItsLengthInRealTime) {
    // At this scale the 0.8 s stepped below is only 0.00008 s of game time, so a sound that
    // followed the game clock would still be playing.
    engine.clock.timeScale = 0.0001;
    source->clip = Tone("shout", 0.5);
    source->Play();
    // 0.4 s is short of the 0.5 s clip; the next two frames bring it to 0.8 s, past its end.
    Frames(2, 0.2);
    EXPECT_TRUE(source->isPlaying());
    Frames(2, 0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio.Plays().back().finished);

    source->loop = true;
    source->Play();
    // 4 s is eight lengths of the clip, so only looping can keep it playing.
    Frames(20, 0.2);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, HidingOrDestroyingTheObjectStopsItsSound) {
    source->clip = Tone("loop", 1.0);
    source->loop = true;
    source->Play();
    // The sound must stop within this call, as no frame is stepped before the check.
    speaker->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio.Plays().back().stopped);

    source->playOnAwake = true;  // shown again: starts by itself
    speaker->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Copied first, because the source goes with its object and must not be read after the
    // destruction.
    AudioSystem::SourceId id = source->Id();
    engine.Destroy(*speaker);
    Frames(1);
    EXPECT_FALSE(audio.IsPlaying(id));
}

TEST_F(AudioTest, VolumeAndPitchChangesReachThePlayingSound) {
    source->clip = Tone("loop", 1.0);
    source->loop = true;
    source->Play();
    source->volume = 0.3f;
    source->pitch = 5.0f;  // beyond the range
    // Volume and pitch are plain fields, so setting them tells the mixer nothing; a frame has to
    // pass before they reach the sound.
    Frames(1);
    ASSERT_NE(audio.Playing(source->Id()), nullptr);
    EXPECT_FLOAT_EQ(audio.Playing(source->Id())->volume, 0.3f);
    EXPECT_FLOAT_EQ(audio.Playing(source->Id())->pitch, 3.0f);
}

// No audio system was added to this engine, so Play has nothing to start and must simply do
// nothing.
TEST(AudioWithoutBackEnd, SourceStaysQuiet) {
    Engine engine;
    auto& go = engine.ActiveScene().CreateObject("Speaker");
    auto& source = go.AddComponent<AudioSource>();
    source.clip = Tone("x", 1.0);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST(InstallAudioTest, MuteGivesTheSilentBackEnd) {
    Engine engine;
    EXPECT_TRUE(InstallAudio(engine, false).IsSilent());
    EXPECT_NE(engine.GetSystem<HeadlessAudioSystem>(), nullptr);
}

// Adds an EngineSound beside the fixture's AudioSource; the motor is heard through that source, so
// its id finds the sound.
class EngineSoundTest : public AudioTest {
protected:
    EngineSoundTest() {
        sound = &speaker->AddComponent<EngineSound>([](EngineSound& s) { s.clip = Tone("motor", 1.0); });
        Frames(1);
    }
    // Dereferences the result unchecked, so call it only while the source is playing; Playing
    // gives null otherwise.
    const VoiceSettings& Heard() { return *audio.Playing(source->Id()); }
    EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, PitchAndVolumeFollowTheEngineSpeed) {
    ASSERT_NE(audio.Playing(source->Id()), nullptr);
    EXPECT_TRUE(Heard().loop);
    EXPECT_NEAR(Heard().pitch, sound->idlePitch, 1e-4);
    EXPECT_NEAR(Heard().volume, sound->idleVolume, 1e-4);

    sound->SetEngineSpeed(1.0f);
    Frames(1);
    // After one frame the pitch lies strictly between idle and maximum. The 120 frames below are
    // enough for it to settle within 0.001.
    EXPECT_GT(Heard().pitch, sound->idlePitch);  // eases, no jump
    EXPECT_LT(Heard().pitch, sound->maxPitch);
    Frames(120);
    EXPECT_NEAR(Heard().pitch, sound->maxPitch, 1e-3);
    EXPECT_NEAR(Heard().volume, sound->maxVolume, 1e-3);

    sound->SetEngineSpeed(7.0f);  // clamped
    EXPECT_EQ(sound->EngineSpeed(), 1.0f);
    sound->SetEngineSpeed(0.5f);
    Frames(120);
    // Half speed lands midway between the idle and maximum pitch, so the mapping is linear.
    EXPECT_NEAR(Heard().pitch, (sound->idlePitch + sound->maxPitch) / 2, 1e-3);
}

TEST_F(EngineSoundTest, StopsWhenHiddenAndRestartsWhenShown) {
    // Only the EngineSound is switched off, yet the source falls silent at once, with no frame in
    // between.
    sound->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    sound->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio.PlayingClip(source->Id()), "motor");
}

TEST(SoundFilesTest, ShippedSoundsLoad) {
    for (const char* gender : {"Male", "Female"}) {
        auto voices = LoadPedestrianVoices(gender);
        // Without this an empty list would pass, since the loop below would check nothing.
        EXPECT_GE(voices.size(), 3u);
        for (const auto& v : voices) {
            EXPECT_EQ(v->channels, 1) << v->name;
            EXPECT_GT(v->Length(), 0.2) << v->name;
            EXPECT_LT(v->Length(), 1.5) << v->name;
        }
    }
    for (const char* file : {"ui_click.wav", "fuel_refill.wav", "warning.wav", "hitch.wav"})
        EXPECT_GT(LoadSound(file)->Length(), 0.0) << file;
}

// The motor loop repeats with no click: its last sample runs on into its first.
TEST(SoundFilesTest, MotorLoopHasNoSeam) {
    auto loop = LoadSound("engine_loop.wav");
    const auto& s = loop->samples;
    // Guards front and back on an empty clip, and the division by the number of steps below.
    ASSERT_GT(s.size(), 1000u);
    double meanStep = 0.0;
    // The samples are promoted to int before the subtraction, so even a step from -32768 to 32767
    // does not overflow.
    for (size_t i = 1; i < s.size(); ++i) meanStep += std::abs(s[i] - s[i - 1]);
    meanStep /= double(s.size() - 1);
    // The jump from last to first sample is measured against the average step inside the clip:
    // with a mean of 50, a seam of up to 150 passes.
    EXPECT_LE(std::abs(s.front() - s.back()), 3.0 * meanStep);
    // Two zero ends would pass the check above, but the motor would then dip at each repeat.
    EXPECT_GT(std::abs(s.front()) + std::abs(s.back()), 0) << "faded to silence at the seam";
}

// A RIFF/WAVE file of PCM samples, written byte by byte.
std::string PcmWav(int channels, int rate, int bits, const std::string& data) {
    // RIFF numbers are stored low byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Format tag 1 means PCM. The derived fields are bytes per second and bytes per frame: 16-bit
    // stereo at 44100 gives 176400 and 4. The chunk comes to 16 bytes.
    std::string fmt = u16(1) + u16(uint16_t(channels)) + u32(uint32_t(rate)) +
                      u32(uint32_t(rate * channels * bits / 8)) + u16(uint16_t(channels * bits / 8)) +
                      u16(uint16_t(bits));
    std::string body = "WAVE" + std::string("fmt ") + u32(uint32_t(fmt.size())) + fmt + "data" +
                       u32(uint32_t(data.size())) + data;
    // The RIFF size counts what follows it, not its own 8-byte header: 4 data bytes make a body of
    // 40.
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

TEST(SoundFilesTest, WavFormatsAreReadAsSigned16Bit) {
    struct Case {
        const char* what;
        std::string file;
        int channels;
        std::vector<int16_t> samples;
    };
    // 8-bit samples are centred on 128 and widened by 256, so 0 gives -32768 and 255 gives 127 ×
    // 256 = 32512. The bytes 01 00 and ff ff read as 1 and -1. Initializer lists keep the zero
    // bytes that would end a C string.
    const Case cases[] = {
        {"8-bit unsigned", PcmWav(1, 8000, 8, std::string{char(0), char(128), char(255)}), 1, {-32768, 0, 32512}},
        {"16-bit stereo", PcmWav(2, 44100, 16, std::string{char(1), 0, char(0xff), char(0xff)}), 2, {1, -1}},
    };
    const testing::TempDir dir;
    const auto path = dir.path() / "hitchhaul-format.wav";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded. Opening it again replaces the previous case's content.
        std::ofstream(path, std::ios::binary) << c.file;
        auto clip = AudioClip::LoadWav(path.string());
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        // Ends the test on a wrong count, which would otherwise send the loop below past the end
        // of the samples.
        ASSERT_EQ(clip->samples.size(), c.samples.size()) << c.what;
        for (size_t i = 0; i < c.samples.size(); ++i)  // SDL widens through float: off by one at most
            EXPECT_NEAR(clip->samples[i], c.samples[i], 1) << c.what << " sample " << i;
        EXPECT_EQ(clip->name, "hitchhaul-format") << c.what;
    }
}

TEST(SoundFilesTest, BadFileIsRefusedWithItsName) {
    const testing::TempDir dir;
    const std::string path = (dir.path() / "hitchhaul-not-a-sound.wav").string();
    std::ofstream(path) << "definitely not RIFF";
    try {
        AudioClip::LoadWav(path);
        FAIL() << "a bad sound was accepted";
    } catch (const AudioError& e) {
        // The message must hold the full path, so that whoever reads it can find the file.
        EXPECT_THAT(e.what(), HasSubstr(path));
    }
    std::filesystem::remove(path);
    // A missing file raises the same error type as a malformed one, so callers need to catch just
    // one.
    EXPECT_THROW(AudioClip::LoadWav(path), AudioError);
}

}  // namespace
}  // namespace hh
