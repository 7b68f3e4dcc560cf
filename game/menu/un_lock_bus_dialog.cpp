/*
 * Builds a yes/no dialog in code and sends both buttons through one handler that goes by name. Yes
 * leaves a flag in GameManager and loads the menu scene; No only deactivates the dialog.
 */
#include "game/menu/un_lock_bus_dialog.h"

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/widgets/menu_widgets.h"
#include "game/state/game_manager.h"

namespace hh {

void UnLockBusDialog::Buttons(const std::string& name) {
    if (name == "UnLockBus") {
        // Set before the load is requested, so the flag is in place when the menu starts. It stays
        // set even if the scene is missing.
        GameManager::Instance().isToBusUnLock = true;
        if (engine().HasScene("MainMenu"))
            engine().LoadScene("MainMenu");
        else
            DebugLog::Write("UnLockBusDialog: no scene \"MainMenu\" to load");
    } else if (name == "Close") {
        gameObject().SetActive(false);
    }
}

GameObject& BuildUnLockBusDialog(GameObject& canvas) {
    using namespace menu_widgets;
    using namespace menu_widgets::palette;
    GameObject& dialog = Fill(canvas, "UnLockBusDialog");
    dialog.AddComponent<Image>([](Image& i) { i.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f); });
    UnLockBusDialog& handler = dialog.AddComponent<UnLockBusDialog>();
    // The callbacks capture this handle and test it, so a press without a live component does
    // nothing.
    Handle<UnLockBusDialog> h(handler);
    GameObject& panel = Panel(dialog, "BackGround", {0.5f, 0.5f}, {560, 300}, {0, 0}, kPanelColor, 24.0f);
    Label(panel, "Question", {0.5f, 1.0f}, {500, 90}, {0, -80}, "", 36.0f, "unlock_vehicle");
    ButtonBox(panel, "UnLockBus", {0.5f, 0.0f}, {220, 76}, {-125, 70}, kGreen, "yes",
              [h] { if (h) h->Buttons("UnLockBus"); });
    ButtonBox(panel, "Close", {0.5f, 0.0f}, {220, 76}, {125, 70}, kRed, "no",
              [h] { if (h) h->Buttons("Close"); });
    dialog.SetActive(false);
    return dialog;
}

}  // namespace hh
