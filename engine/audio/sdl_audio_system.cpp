/*
 * Resamples clips itself inside SDL_mixer channels. Play starts an endless silent chunk and
 * attaches RenderEffect, through which Render overwrites the channel's buffer on the audio thread.
 * Adjust reaches a sounding voice through its atomic pitch, and Render reports the end through the
 * atomic finished flag, which EndFrame collects to free the channel. OpenDevice must succeed
 * before the constructor runs; the destructor closes the device.
 */
#include "engine/audio/sdl_audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/debug_log.h"

namespace hh {

namespace {

constexpr int kMixChannels = 32;

// The channel effect: writes the voice over the (silent) channel buffer.
void RenderEffect(int /*channel*/, void* stream, int len, void* udata) {
    // len is in bytes and a stereo frame takes 4, so 4096 bytes are 1024 frames.
    SdlAudioSystem::Render(*static_cast<SdlAudioSystem::Voice*>(udata), static_cast<int16_t*>(stream),
                           len / int(sizeof(int16_t) * 2));
}

// 0.5 becomes 64 of 128. The clamp also matters because SDL_mixer takes a negative volume as a
// query and changes nothing.
int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Both calls return only once the mixer is done with the channel, so its voice may go.
void ReleaseChannel(int channel) {
    Mix_UnregisterAllEffects(channel);
    Mix_HaltChannel(channel);
}

}  // namespace

bool SdlAudioSystem::OpenDevice(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    // No allowed changes: SDL converts to the device, so effects always see S16 stereo.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        *error = std::string("cannot open the sound device: ") + Mix_GetError();
        // The audio system stays up until SDL_Quit: SDL's ALSA back end watches for
        // new devices on a thread that wakes every tenth of a second, and quitting
        // here would wait for it, on the way to the first frame. Left idle it costs
        // next to nothing.
        return false;
    }
    return true;
}

void SdlAudioSystem::Render(Voice& voice, int16_t* out, int frames) {
    const AudioClip& clip = *voice.clip;
    const size_t clipFrames = clip.FrameCount();
    // Pitch is read once per buffer, so a change is heard from the next buffer on.
    const double step = voice.step * double(voice.pitch.load(std::memory_order_relaxed));
    double pos = voice.position;

    for (int f = 0; f < frames; ++f) {
        if (clipFrames == 0 || voice.finished.load(std::memory_order_relaxed)) {
            out[f * 2] = out[f * 2 + 1] = 0;
            continue;
        }
        // Tested before the samples are read, which keeps i0 inside the clip. In a loop of 100
        // frames, position 100.5 wraps to 0.5, so no fraction is lost at the seam.
        if (pos >= double(clipFrames)) {
            if (voice.loop) {
                pos = std::fmod(pos, double(clipFrames));
            } else {
                voice.finished.store(true, std::memory_order_relaxed);
                out[f * 2] = out[f * 2 + 1] = 0;
                continue;
            }
        }
        const size_t i0 = size_t(pos);
        // The last frame of a loop blends into the first; a one-shot has no next frame and holds
        // its last.
        const size_t i1 = (i0 + 1 < clipFrames) ? i0 + 1 : (voice.loop ? 0 : i0);
        const float t = float(pos - double(i0));
        for (int c = 0; c < 2; ++c) {
            // A mono clip feeds its one channel to both outputs.
            const int src = clip.channels == 2 ? c : 0;
            const float a = clip.samples[i0 * clip.channels + src];
            const float b = clip.samples[i1 * clip.channels + src];
            out[f * 2 + c] = int16_t(std::lround(a + (b - a) * t));
        }
        pos += step;
    }
    voice.position = pos;
}

SdlAudioSystem::SdlAudioSystem() {
    Mix_AllocateChannels(kMixChannels);
    silence_.assign(4096, 0);
    // The chunk points at silence_ without copying it, so that buffer must keep its size and
    // outlive the chunk.
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), Uint32(silence_.size()));
    ApplyMasterVolume();
}

SdlAudioSystem::~SdlAudioSystem() {
    // Channels stop first, because their effects hold raw pointers to the voices cleared next.
    Mix_HaltChannel(-1);
    voices_.clear();
    Mix_FreeChunk(silentChunk_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSystem::Halt(SourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    ReleaseChannel(it->second->channel);
    voices_.erase(it);
}

void SdlAudioSystem::Play(SourceId source, const std::string& /*sourceName*/, const AudioClipRef& clip,
                          const VoiceSettings& settings) {
    if (!clip) return;
    Halt(source);
    ApplyMasterVolume();

    auto voice = std::make_unique<Voice>();
    voice->clip = clip;
    // A 22050 Hz clip gives 0.5: each of its frames spans two device frames at pitch 1.
    voice->step = double(clip->sampleRate) / kDeviceRate;
    voice->pitch = settings.pitch;
    voice->loop = settings.loop;

    // The first -1 picks a free channel and the last loops the chunk forever, so the effect keeps
    // being called until the channel is halted.
    int channel = Mix_PlayChannel(-1, silentChunk_, -1);
    if (channel < 0) {
        if (!warnedNoChannel_) DebugLog::Write("Sound dropped: all " + std::to_string(kMixChannels) + " channels busy");
        warnedNoChannel_ = true;
        return;
    }
    Mix_Volume(channel, MixVolume(settings.volume));
    // The effect keeps this raw pointer. Moving the unique_ptr into voices_ leaves the Voice at
    // the same address, so the pointer stays good.
    if (!Mix_RegisterEffect(channel, RenderEffect, nullptr, voice.get())) {
        Mix_HaltChannel(channel);
        return;
    }
    voice->channel = channel;
    voices_[source] = std::move(voice);
}

void SdlAudioSystem::Stop(SourceId source) { Halt(source); }

void SdlAudioSystem::Adjust(SourceId source, float volume, float pitch) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Mix_Volume(it->second->channel, MixVolume(volume));
    it->second->pitch.store(pitch, std::memory_order_relaxed);
}

bool SdlAudioSystem::IsPlaying(SourceId source) const {
    auto it = voices_.find(source);
    // An ended voice stays in the map until EndFrame, so being present is not enough.
    return it != voices_.end() && !it->second->finished.load(std::memory_order_relaxed);
}

void SdlAudioSystem::EndFrame(Engine&) {
    ApplyMasterVolume();
    std::erase_if(voices_, [](const auto& entry) {
        if (!entry.second->finished.load(std::memory_order_relaxed)) return false;
        // Must come before returning true, as erase_if then destroys the voice the effect reads.
        ReleaseChannel(entry.second->channel);
        return true;
    });
}

void SdlAudioSystem::ApplyMasterVolume() {
    const float master = AudioListener::GetVolume();
    // appliedMaster_ starts at -1, so even a first volume of 0 is sent.
    if (master == appliedMaster_) return;
    appliedMaster_ = master;
    Mix_MasterVolume(MixVolume(master));
}

}  // namespace hh
