/*
 * Polls input once per frame; a press advances the index, hides each live entry and then shows the
 * chosen one, recursively. The index starts at 0, so the first press shows entry 1 when there are
 * several.
 */
#include "game/world/change_water.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace hh {

namespace {

bool AnyPressThisFrame(const Input& input) {
    if (input.AnyKeyDown()) return true;
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (input.GetButtonDown(static_cast<GamepadButton>(b))) return true;
    for (const Finger& f : input.Fingers())
        if (f.down) return true;
    return false;
}

}  // namespace

void SetActiveWithChildren(GameObject& go, bool active) {
    go.SetActive(active);
    for (const auto& child : go.Children()) SetActiveWithChildren(*child, active);
}

void ChangeWater::Update() {
    const Input* input = engine().GetSystem<Input>();
    if (!input || !AnyPressThisFrame(*input)) return;
    if (waters.empty()) return;  // nothing to switch to
    const int32_t count = static_cast<int32_t>(waters.size());
    // With three entries, 0 goes to 1 and 2 goes to 0; >= also covers a list that has since become
    // shorter.
    currentIndex_ = currentIndex_ >= count - 1 ? 0 : currentIndex_ + 1;
    for (const Handle<GameObject>& w : waters)
        if (GameObject* go = w.get()) SetActiveWithChildren(*go, false);
    if (GameObject* shown = waters[static_cast<size_t>(currentIndex_)].get()) SetActiveWithChildren(*shown, true);
}

}  // namespace hh
