/*
 * Drives one voice in the engine's AudioSystem, addressed by an id drawn once per source. Play
 * remembers the volume and pitch it sends, and LateUpdate compares against them so that only
 * changes go out. With no AudioSystem, nothing is sent.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace hh {

namespace {
AudioSystem::SourceId NextSourceId() {
    static AudioSystem::SourceId next = 0;
    return ++next;
}
}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

AudioSystem* AudioSource::System() const { return engine().GetSystem<AudioSystem>(); }

VoiceSettings AudioSource::Settings() const {
    return VoiceSettings{std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.1f, 3.0f), loop};
}

void AudioSource::Play() {
    AudioSystem* audio = System();
    if (!audio || !clip || !IsActiveAndEnabled()) return;
    VoiceSettings s = Settings();
    sentVolume_ = s.volume;
    sentPitch_ = s.pitch;
    audio->Play(id_, gameObject().name, clip, s);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = System()) audio->Stop(id_);
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = System();
    return audio && audio->IsPlaying(id_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
    VoiceSettings s = Settings();
    // Clamped values are compared, so moving volume from 1.5 to 2 sends nothing. A changed loop is
    // not noticed here; it goes out with the next Play.
    if (s.volume == sentVolume_ && s.pitch == sentPitch_) return;
    sentVolume_ = s.volume;
    sentPitch_ = s.pitch;
    if (AudioSystem* audio = System()) audio->Adjust(id_, s.volume, s.pitch);
}

}  // namespace hh
