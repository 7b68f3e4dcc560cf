#pragma once
// Chooses the sound back end for an engine: SDL_mixer when sound is wanted and a
// device opens, otherwise the silent one (with one log line saying why).

namespace hh {

class AudioSystem;
class Engine;

AudioSystem& InstallAudio(Engine& engine, bool wantSound);

}  // namespace hh
