#pragma once
// Plays clips from a scene object, one at a time: Play while a sound is still going
// cuts it off. The object being hidden or destroyed stops it. Volume and pitch may be
// changed while it plays; the change is heard from the end of the frame.
// Without an AudioSystem in the engine, a source stays quiet and reports not playing.

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace hh {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;  // start `clip` whenever the source is shown
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // playback rate, 0.1..3

    AudioSource();

    void Play();
    void Stop();
    bool isPlaying() const;
    AudioSystem::SourceId Id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    AudioSystem* System() const;
    VoiceSettings Settings() const;

    AudioSystem::SourceId id_;
    float sentVolume_ = 1.0f;
    float sentPitch_ = 1.0f;
};

}  // namespace hh
