/*
 * Opens the device before adding the SDL system, which must not exist without one; a failed open
 * logs its reason and falls through to the silent back end.
 */
#include "engine/audio/install_audio.h"

#include <string>

#include "engine/audio/headless_audio_system.h"
#include "engine/audio/sdl_audio_system.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"

namespace hh {

AudioSystem& InstallAudio(Engine& engine, bool wantSound) {
    if (wantSound) {
        std::string error;
        if (SdlAudioSystem::OpenDevice(&error)) return engine.AddSystem<SdlAudioSystem>();
        DebugLog::Notice("Sound is off: " + error);
    }
    return engine.AddSystem<HeadlessAudioSystem>();
}

}  // namespace hh
