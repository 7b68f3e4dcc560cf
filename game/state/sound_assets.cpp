/*
 * Turns file names into paths under sounds/ and loads clips through the AudioClip cache; the voice
 * loader builds one name per shout, such as voices/male_hey.wav, and returns the clips in kShouts
 * order.
 */
#include "game/state/sound_assets.h"

#include "engine/core/asset_dir.h"

namespace hh {

namespace {
const char* const kShouts[] = {"hey", "ow", "watch_out", "whoa"};
}

std::string SoundPath(const std::string& file) { return AssetPath("sounds/" + file); }

AudioClipRef LoadSound(const std::string& file) { return AudioClip::LoadCached(SoundPath(file)); }

std::vector<AudioClipRef> LoadPedestrianVoices(const std::string& gender) {
    const std::string who = gender == "Male" ? "male" : "female";
    std::vector<AudioClipRef> clips;
    for (const char* shout : kShouts) clips.push_back(LoadSound("voices/" + who + "_" + shout + ".wav"));
    return clips;
}

}  // namespace hh
