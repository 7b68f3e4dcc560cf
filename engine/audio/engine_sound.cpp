/*
 * Turns an engine speed into pitch and volume for a looping AudioSource. SetEngineSpeed stores a
 * target, Update moves current_ toward it, and Apply writes the interpolated values into the
 * source's fields.
 */
#include "engine/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace hh {

void EngineSound::SetEngineSpeed(float speed01) {
    target_ = std::isnan(speed01) ? 0.0f : std::clamp(speed01, 0.0f, 1.0f);
}

void EngineSound::Awake() {
    AudioSource* source = gameObject().GetComponent<AudioSource>();
    if (!source) source = &gameObject().AddComponent<AudioSource>();
    source_ = source;
}

void EngineSound::OnEnable() {
    AudioSource* source = source_.get();
    if (!source || !clip) return;
    // Jump to the target, so a reshown motor does not sweep up from the speed it was hidden at.
    current_ = target_;
    Apply();
    source->clip = clip;
    source->loop = true;
    source->Play();
}

void EngineSound::OnDisable() {
    if (AudioSource* source = source_.get()) source->Stop();
}

// Eases on the scaled clock, like every game timer: under a pause the revs hold.
void EngineSound::Update() {
    const float dt = float(engine().clock.deltaTime);
    // Independent of frame rate: response 6 and dt 1/60 close 1 - exp(-0.1), about 9.5%, of the
    // gap. A negative response counts as 0.
    const float blend = 1.0f - std::exp(-std::max(0.0f, response) * dt);
    current_ += (target_ - current_) * blend;
    Apply();
}

void EngineSound::Apply() {
    AudioSource* source = source_.get();
    if (!source) return;
    source->pitch = idlePitch + (maxPitch - idlePitch) * current_;
    source->volume = idleVolume + (maxVolume - idleVolume) * current_;
}

}  // namespace hh
