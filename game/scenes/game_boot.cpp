#include "game/scenes/game_boot.h"

#include <filesystem>

#include "engine/audio/install_audio.h"
#include "engine/core/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/input/headless_input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "game/gameplay/gameplay_hooks.h"
#include "game/menu/truck_catalog.h"
#include "game/notices/desktop_notice_answers.h"
#include "game/scenes/ambience_layout.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/main_menu_scene.h"
#include "game/scenes/mission_layout.h"
#include "game/scenes/rig_templates.h"
#include "game/scenes/traffic_layout.h"
#include "game/gameplay/game_kit_behaviours.h"
#include "game/state/game_texts.h"
#include "game/state/progress_check.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

void BootGame(Engine& engine, const BootOptions& options) {
    if (options.openStore) {
        CheckStoredProgress(ProgressStore::Open(options.dataDir));
        const std::string dir = UserSettings::FolderFor(options.dataDir);
        // A window run opened them already, to place its window.
        if (dir.empty() || UserSettings::Current().Path() != (std::filesystem::path(dir) / UserSettings::kFileName).string())
            UserSettings::Open(dir);
    }
    LoadGameTexts(Localization::Of(engine));

    // Frame order of the systems: input, then host messages, then physics and sound.
    // A window loop adds its own SDL input first, to feed it events.
    if (!engine.GetSystem<Input>()) {
        if (options.headless)
            engine.AddSystem<HeadlessInput>();
        else
            engine.AddSystem<SdlInput>();
    }
    InstallDesktopNoticeAnswers(engine.AddSystem<DesktopHost>(options.simulateAds));
    engine.AddSystem<PhysicsWorld>();
    InstallAudio(engine, !options.headless && !options.mute);

    // Bad data files stop here, before any window opens, with a message naming the
    // file, the entry and the field.
    ShippedMissionLayouts();
    ShippedTruckCatalog();

    InstallGameKitBehaviours(engine);
    RegisterRigTemplates(engine.templates, FitTrailerConnector);  // every truck gets its hitch
    RegisterTrafficTemplates(engine.templates);
    RegisterGamePlayScene(engine);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene(kWaterShowcaseSceneName, BuildWaterShowcaseScene);
}


}  // namespace hh
