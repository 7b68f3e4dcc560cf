/*
 * Holds the volume in one file-local variable that starts at full.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {
float g_volume = 1.0f;
}

void AudioListener::SetVolume(float volume) {
    // std::clamp would pass NaN through.
    g_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::GetVolume() { return g_volume; }

}  // namespace hh
