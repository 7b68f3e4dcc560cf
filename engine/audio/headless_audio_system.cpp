/*
 * Simulates playback by moving one voice per source through its clip. Play opens a voice and a
 * record, and BeginFrame advances the voices by unscaled time. A voice that is replaced, stopped
 * or run out leaves voices_, with the matching flag set on its record.
 */
#include "engine/audio/headless_audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"

namespace hh {

void HeadlessAudioSystem::Play(SourceId source, const std::string& sourceName, const AudioClipRef& clip,
                               const VoiceSettings& settings) {
    if (!clip) return;
    auto old = voices_.find(source);
    if (old != voices_.end()) {
        plays_[old->second.record].cutOff = true;
        voices_.erase(old);
    }
    PlayRecord rec;
    rec.source = source;
    rec.sourceName = sourceName;
    rec.clipName = clip->name;
    rec.settings = settings;
    rec.masterVolume = AudioListener::GetVolume();
    plays_.push_back(rec);
    // The record is pushed first, so its index is plays_.size() - 1.
    voices_[source] = Voice{clip, settings, 0.0, plays_.size() - 1, true};
}

void HeadlessAudioSystem::Stop(SourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    plays_[it->second.record].stopped = true;
    voices_.erase(it);
}

void HeadlessAudioSystem::Adjust(SourceId source, float volume, float pitch) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    it->second.settings.volume = volume;
    it->second.settings.pitch = pitch;
}

bool HeadlessAudioSystem::IsPlaying(SourceId source) const { return voices_.count(source) != 0; }

// The time since the last frame began is what the device played meanwhile.
void HeadlessAudioSystem::BeginFrame(Engine& engine) {
    const double dt = engine.clock.unscaledDeltaTime;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.fresh) {
            // The first step after Play only clears the flag, so a sound started mid-frame is not
            // charged that whole frame.
            v.fresh = false;
            ++it;
            continue;
        }
        // At pitch 2, a step of 0.5 s moves 1 s through the clip; a negative pitch holds it still.
        v.position += dt * std::max(0.0f, v.settings.pitch);
        const double length = v.clip->Length();
        if (v.settings.loop && length > 0.0) {
            // Keeps the overshoot: 1.2 s into a 1 s loop goes on at 0.2 s. A loop of zero length
            // ends below instead, since fmod by 0 gives NaN.
            v.position = std::fmod(v.position, length);
        } else if (v.position >= length) {
            plays_[v.record].finished = true;
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

float HeadlessAudioSystem::AudibleVolume(SourceId source) const {
    auto it = voices_.find(source);
    if (it == voices_.end()) return 0.0f;
    return it->second.settings.volume * AudioListener::GetVolume();
}

std::string HeadlessAudioSystem::PlayingClip(SourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? std::string() : it->second.clip->name;
}

// The pointer leads into the map's own voice, so it is valid only until that voice ends or is
// replaced.
const VoiceSettings* HeadlessAudioSystem::Playing(SourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

}  // namespace hh
