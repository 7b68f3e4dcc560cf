/*
 * Turns WAV files or ready-made samples into shared clips. LoadCached falls back to LoadWav for a
 * path it has not seen; LoadWav decodes through SDL, converts to native-endian 16 bit and hands
 * the result to FromSamples, which checks rate and channel count. Failures are thrown as
 * AudioError, so a failed load leaves nothing in the cache.
 */
#include "engine/audio/audio_clip.h"

// SDL's WAV reader and converter; no audio device is needed for either.
#include <SDL.h>

#include <filesystem>
#include <map>

namespace hh {

AudioClipRef AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2))
        throw AudioError("sound \"" + name + "\": needs a positive sample rate and 1 or 2 channels");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

AudioClipRef AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length))
        throw AudioError(path + ": cannot read the sound (" + SDL_GetError() + ")");
    if (wav.channels != 1 && wav.channels != 2) {
        SDL_FreeWAV(buffer);
        throw AudioError(path + ": has " + std::to_string(wav.channels) + " channels; sounds must be mono or stereo");
    }

    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels,
                                  wav.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        throw AudioError(path + ": cannot convert the sound (" + SDL_GetError() + ")");
    }
    // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
    // input: 1000 bytes of 8-bit sound grow to 2000.
    std::vector<Uint8> work(size_t(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    SDL_memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t outBytes = length;
    // A result of 0 means the data is already in the target format; the copied bytes and outBytes
    // then stand as they are.
    if (built == 1) {
        cvt.buf = work.data();
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0) throw AudioError(path + ": cannot convert the sound (" + SDL_GetError() + ")");
        outBytes = size_t(cvt.len_cvt);
    }

    std::vector<int16_t> samples(outBytes / sizeof(int16_t));
    SDL_memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return FromSamples(std::filesystem::path(path).stem().string(), wav.freq, wav.channels, std::move(samples));
}

AudioClipRef AudioClip::LoadCached(const std::string& path) {
    // Keyed by the path as written, so two spellings of one file load twice. The map keeps its
    // clips alive until the process ends.
    static std::map<std::string, AudioClipRef> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    AudioClipRef clip = LoadWav(path);
    cache.emplace(path, clip);
    return clip;
}

}  // namespace hh
