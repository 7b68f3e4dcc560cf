#pragma once
// The sound back end, plugged into the engine by the application:
//   HeadlessAudioSystem  silent; records what was played (tests, --mute, no device)
//   SdlAudioSystem       plays through SDL_mixer
// Each AudioSource owns one voice here: playing on a source that is still sounding cuts
// the old sound off. Sounds play in real time, whatever the game's time scale.

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace hh {

struct VoiceSettings {
    float volume = 1.0f;  // 0..1, before the master volume
    float pitch = 1.0f;   // playback rate; 2 plays an octave higher and twice as fast
    bool loop = false;
};

class AudioSystem : public EngineSystem {
public:
    using SourceId = uint64_t;

    // Starts `clip` on the source's voice, cutting off what it was playing.
    virtual void Play(SourceId source, const std::string& sourceName, const AudioClipRef& clip,
                      const VoiceSettings& settings) = 0;
    virtual void Stop(SourceId source) = 0;
    // Changes volume and pitch of what the source is playing (the loop flag is kept).
    virtual void Adjust(SourceId source, float volume, float pitch) = 0;
    virtual bool IsPlaying(SourceId source) const = 0;
    // True for the silent back end.
    virtual bool IsSilent() const = 0;
};

}  // namespace hh
