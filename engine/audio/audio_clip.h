#pragma once
// A sound: 16-bit signed samples, mono or interleaved stereo, at a sample rate.
// Clips are shared, immutable resources; sources and back ends hold them through
// AudioClipRef, so a clip lives as long as anything may still play it.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace hh {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    std::string name;           // the file name without folder and extension, or as given
    int sampleRate = 22050;     // samples per second per channel
    int channels = 1;           // 1 or 2
    std::vector<int16_t> samples;  // interleaved when stereo

    // Reads a WAV file (any PCM or float WAV SDL understands; converted to 16 bit,
    // channels and rate kept). Throws AudioError naming the file.
    static AudioClipRef LoadWav(const std::string& path);
    // The same, but each file is read once per process.
    static AudioClipRef LoadCached(const std::string& path);
    static AudioClipRef FromSamples(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples);

    size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double Length() const { return sampleRate > 0 ? double(FrameCount()) / sampleRate : 0.0; }  // seconds
};

}  // namespace hh
