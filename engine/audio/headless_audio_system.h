#pragma once
// The silent back end. It keeps time like a real device (a sound ends after its length
// in real seconds, divided by its pitch) and records every play for tests: which clip,
// on which source, at what volume, and whether it was cut off or stopped.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

namespace hh {

class HeadlessAudioSystem : public AudioSystem {
public:
    struct PlayRecord {
        SourceId source = 0;
        std::string sourceName;
        std::string clipName;
        VoiceSettings settings;
        float masterVolume = 1.0f;  // master volume when it started
        bool cutOff = false;        // a later Play on the same source ended it early
        bool stopped = false;       // Stop ended it early
        bool finished = false;      // played to its end
    };

    void Play(SourceId source, const std::string& sourceName, const AudioClipRef& clip,
              const VoiceSettings& settings) override;
    void Stop(SourceId source) override;
    void Adjust(SourceId source, float volume, float pitch) override;
    bool IsPlaying(SourceId source) const override;
    bool IsSilent() const override { return true; }

    void BeginFrame(Engine& engine) override;

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    // Volume the player would hear now from the source (its volume times the master
    // volume), 0 when it plays nothing.
    float AudibleVolume(SourceId source) const;
    // The clip name the source is playing, or empty.
    std::string PlayingClip(SourceId source) const;
    // Volume, pitch and loop of what the source is playing now; null when silent.
    const VoiceSettings* Playing(SourceId source) const;
    void ClearRecords() { plays_.clear(); }

private:
    struct Voice {
        AudioClipRef clip;
        VoiceSettings settings;
        double position = 0.0;  // seconds into the clip
        size_t record = 0;      // index into plays_
        bool fresh = true;      // started this frame: it has not played yet
    };
    std::map<SourceId, Voice> voices_;
    std::vector<PlayRecord> plays_;
};

}  // namespace hh
