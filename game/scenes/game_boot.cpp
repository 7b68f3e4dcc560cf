#include "game/scenes/game_boot.h"

#include "engine/audio/install_audio.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/input/headless_input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "game/scenes/rig_templates.h"
#include "game/state/game_texts.h"

namespace hh {

void BootGame(Engine& engine, const BootOptions& options) {
    if (options.openStore) ProgressStore::Open(options.dataDir);
    LoadGameTexts(Localization::Instance());

    // Frame order of the systems: input, then host messages, then physics and sound.
    if (options.headless)
        engine.AddSystem<HeadlessInput>();
    else
        engine.AddSystem<SdlInput>();  // the window loop feeds it SDL's events
    engine.AddSystem<DesktopHost>(options.simulateAds);
    engine.AddSystem<PhysicsWorld>();
    InstallAudio(engine, !options.headless && !options.mute);

    RegisterRigTemplates(engine.templates);
}

}  // namespace hh
