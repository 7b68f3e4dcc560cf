#pragma once
// Sound through SDL_mixer. Each playing source holds one mixer channel; the channel
// plays a silent loop and a channel effect writes the source's clip into it,
// resampled at the source's pitch, so a motor loop can change pitch while it plays
// (SDL_mixer itself only plays chunks at their own rate).
//
// The effect runs on SDL's audio thread. It reads only its Voice: the clip (fixed for
// the voice's life), the position (audio thread only) and the pitch (atomic). A voice
// is freed only after Mix_HaltChannel has returned, which waits for the mixer.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

struct Mix_Chunk;

namespace hh {

class SdlAudioSystem : public AudioSystem {
public:
    static constexpr int kDeviceRate = 44100;  // frames per second, stereo, signed 16 bit

    // Opens the sound device; false (and *error says why) when there is none. The
    // system is made only after the device opened, and closes it when destroyed.
    static bool OpenDevice(std::string* error);

    SdlAudioSystem();
    ~SdlAudioSystem() override;

    void Play(SourceId source, const std::string& sourceName, const AudioClipRef& clip,
              const VoiceSettings& settings) override;
    void Stop(SourceId source) override;
    void Adjust(SourceId source, float volume, float pitch) override;
    bool IsPlaying(SourceId source) const override;
    bool IsSilent() const override { return false; }

    void EndFrame(Engine& engine) override;

    struct Voice {
        AudioClipRef clip;
        double step = 1.0;           // clip frames per device frame at pitch 1
        double position = 0.0;       // in clip frames; audio thread only
        std::atomic<float> pitch{1.0f};
        bool loop = false;
        std::atomic<bool> finished{false};
        int channel = -1;
    };

    // Writes `frames` stereo frames of the voice into `out` (signed 16 bit, interleaved),
    // resampled by linear interpolation, and advances it; silence once it has ended.
    static void Render(Voice& voice, int16_t* out, int frames);

private:
    void ApplyMasterVolume();
    void Halt(SourceId source);

    std::vector<uint8_t> silence_;
    ::Mix_Chunk* silentChunk_ = nullptr;
    std::map<SourceId, std::unique_ptr<Voice>> voices_;
    float appliedMaster_ = -1.0f;
    bool warnedNoChannel_ = false;
};

}  // namespace hh
