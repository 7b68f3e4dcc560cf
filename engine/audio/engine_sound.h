#pragma once
// A motor's running sound: a looping clip on the object's AudioSource whose pitch and
// volume follow an engine speed of 0 (idle) to 1 (full revs). The driving code sets
// the speed every frame; the sound eases toward it so gear changes do not click.
// The loop starts when the component is shown and stops when it is hidden.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class AudioSource;

class EngineSound : public Component {
public:
    AudioClipRef clip;            // the loop; assets/sounds/engine_loop.wav in the game
    float idlePitch = 0.7f;       // playback rate at speed 0
    float maxPitch = 1.9f;        // playback rate at speed 1
    float idleVolume = 0.35f;     // 0..1 at speed 0
    float maxVolume = 0.9f;       // 0..1 at speed 1
    float response = 6.0f;        // 1/seconds: how fast the sound follows the speed

    void SetEngineSpeed(float speed01);  // clamped to 0..1
    float EngineSpeed() const { return target_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();

    Handle<AudioSource> source_;
    float target_ = 0.0f;
    float current_ = 0.0f;
};

}  // namespace hh
