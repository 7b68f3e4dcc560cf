#include "engine/input/pointer_dispatch.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace hh {

glm::vec2 PointerDispatch::ToCanvas(const Input& input, glm::vec2 screen) {
    // Every canvas scales by the same rule: the shorter fit of the reference size.
    static const Canvas reference;
    return screen / reference.ScaleFactor(input.ScreenSize());
}

int PointerDispatch::FingerOn(const Button& button) const {
    for (const Press& p : presses_)
        if (p.button.get() == &button) return p.finger;
    return -1;
}

void PointerDispatch::Release(size_t pressIndex) {
    Button* b = presses_[pressIndex].button.get();
    presses_.erase(presses_.begin() + long(pressIndex));
    if (b && FingerOn(*b) < 0) b->SetPressed(false);
}

void PointerDispatch::Dispatch(Engine& engine, const Input& input) {
    const glm::vec2 layout = Canvas::ScreenPixels();
    for (const Finger& f : input.Fingers()) {
        if (f.down) {
            if (Button* hit = ui::HitTest(engine, ToCanvas(input, f.startPosition), layout)) {
                presses_.push_back({f.index, Handle<Button>(hit)});
                hit->SetPressed(true);
            }
        }
        if (!f.up) continue;
        for (size_t i = 0; i < presses_.size(); ++i) {
            if (presses_[i].finger != f.index) continue;
            Handle<Button> pressed = presses_[i].button;
            Release(i);
            // Sliding off a button before lifting cancels the click.
            if (pressed && ui::HitTest(engine, ToCanvas(input, f.position), layout) == pressed.get())
                pressed->Click();
            break;
        }
    }
    // A destroyed button's press ends with it.
    std::erase_if(presses_, [](const Press& p) { return !p.button; });
}

}  // namespace hh
