#pragma once
// The title card of a cold start: the game's name on the loading screen's dark blue,
// over the whole window for the program's very first menu frame. That frame shows at
// once (it needs only the interface's drawing programs, which a software renderer
// builds in a few tens of milliseconds); the 3D showroom and the menu, whose programs
// take it a few hundred more, appear behind it on the next frame. Later visits to the
// menu never show it, nor do runs without a window.

#include "engine/core/component.h"

namespace hh {

class GameObject;

class TitleCard : public Component {
public:
    static constexpr const char* kObjectName = "TitleCard";

    // The windowed game asks for the card once, before its first menu.
    static void ShowBeforeTheFirstMenu();
    // Adds the card on top of `canvas` when one was asked for and not yet shown.
    static void AddTo(GameObject& canvas);

    void Update() override;

private:
    int updates_ = 0;
};

}  // namespace hh
