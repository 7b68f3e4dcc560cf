#pragma once
// A picture test of the game itself: the game booted as it starts, on a progress store
// in memory and a fresh game state, and one of its scenes loaded.

#include <string>

#include "engine/store/progress_store.h"
#include "game/scenes/game_boot.h"
#include "game/state/game_manager.h"
#include "pictures/picture_fixture.h"

namespace hh {

class GamePictureFixture : public PictureFixture {
protected:
    void TearDown() override {
        PictureFixture::TearDown();
    }

    // The main menu, as the game opens on it.
    void BootIntoMenu() { Boot("MainMenu", true); }
    // The gameplay scene, mission 0, entered without the menu (no how-to-play overlay).
    void BootIntoGameplay() { Boot("GamePlay", false); }

    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_->Step(1.0 / 60.0);
    }
    void StepSeconds(double seconds) { StepFrames(int(seconds * 60.0 + 0.5)); }

private:
    void Boot(const std::string& scene, bool fromMainMenu) {
        ProgressStore::OpenInMemory();
        GameManager::Instance().isFromMainMenu = fromMainMenu;
        BootOptions boot;
        boot.openStore = false;
        BootGame(*engine_, boot);
        engine_->LoadScene(scene);
    }
};

}  // namespace hh
