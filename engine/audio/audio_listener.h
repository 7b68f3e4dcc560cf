#pragma once
// The process-wide master volume, 0 (silent) to 1 (full). It outlives scene loads and
// engines: a volume set in one scene holds in the next. Back ends apply it to every
// sound, also to sounds already playing.

namespace hh {

class AudioListener {
public:
    static void SetVolume(float volume);  // clamped to 0..1
    static float GetVolume();
};

}  // namespace hh
