/*
 * Sets up a windowed game in two steps around the creation of the renderer. The caller boots the
 * game, adds the GlRenderer, calls PrepareWindowedGame and then loads the scene it names.
 */
#include "app/game_window.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics_quality.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/world_models.h"
#include "game/state/game_manager.h"
#include "game/state/graphics_setting.h"

namespace hh {

void BootWindowedGame(Engine& engine, const AppOptions& options) {
    BootOptions boot;
    boot.dataDir = options.dataDir;
    boot.headless = false;
    boot.mute = options.mute;
    boot.simulateAds = options.simulateAds;
    BootGame(engine, boot);
}

std::string PrepareWindowedGame(Engine& engine, GlRenderer& renderer, const AppOptions& options,
                                const std::string& driver) {
    // The stored setting comes first, so that a preset from the command line replaces it.
    graphics_setting::Restore(driver, graphics_setting::UsableCores());
    if (const auto q = ParsePreset(options.quality)) graphics_setting::Set(*q);
    renderer.SetPoseSource([](const GameObject& go, glm::vec3& p, glm::quat& r) {
        auto* rb = go.GetComponent<RigidBody>();
        // Without a moving body in the physics world there is nothing to interpolate, so p and r
        // stay untouched.
        if (!rb || rb->isKinematic || !rb->InWorld()) return false;
        p = rb->InterpolatedPosition();
        r = rb->InterpolatedRotation();
        return true;
    });
    // Registered before the lookup below, which falls back on it.
    if (!engine.HasScene(kShowcaseSceneName))
        engine.RegisterScene(kShowcaseSceneName, [](Scene& s) { BuildShowcaseScene(s); });

    std::string scene = options.scene;
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "hitchhaul: no scene \"%s\"; showing \"%s\"\n", scene.c_str(), kShowcaseSceneName);
        scene = kShowcaseSceneName;
    }
    // Set before the caller loads the scene.
    if (options.missionGiven) GameManager::Instance().mission_no = options.mission;
    // Straight into a game, not through the menu: no how-to-play overlay.
    if (scene != "MainMenu") GameManager::Instance().isFromMainMenu = false;
    return scene;
}

}  // namespace hh
