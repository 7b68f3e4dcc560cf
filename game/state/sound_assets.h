#pragma once
// The game's sound files (assets/sounds), for scene layouts to put into components.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hh {

// assets/sounds/<file>, e.g. SoundPath("ui_click.wav").
std::string SoundPath(const std::string& file);
// A sound of assets/sounds, read once per process. Throws AudioError naming the file.
AudioClipRef LoadSound(const std::string& file);
// The pedestrian shouts: "Male" gives the male voices, anything else the female ones.
std::vector<AudioClipRef> LoadPedestrianVoices(const std::string& gender);

}  // namespace hh
