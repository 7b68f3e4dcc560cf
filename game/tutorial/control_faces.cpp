/*
 * Repaints the control prompts for the input device used last: key art or a key cap for the
 * keyboard, an icon for touch, a pad button otherwise. OnEnable always paints, and Update then
 * compares the device with shown_ so that Show runs only on a change.
 */
#include "game/tutorial/control_faces.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hh {

namespace {

// The on-screen controls' face, a light key cap, a dark pad button.
const glm::vec4 kTouchFace{0.1f, 0.1f, 0.12f, 0.45f};
const glm::vec4 kKeyCap{0.90f, 0.91f, 0.94f, 0.95f};
const glm::vec4 kKeyInk{0.08f, 0.10f, 0.16f, 1.0f};
const glm::vec4 kPadFace{0.16f, 0.17f, 0.22f, 0.95f};
const glm::vec4 kPadInk{1.0f, 0.85f, 0.30f, 1.0f};

}  // namespace

InputDevice ControlFaces::Current() const {
    const Input* input = engine().GetSystem<Input>();
    // Without an Input system the keyboard faces are shown.
    return input ? input->LastDevice() : InputDevice::Keyboard;
}

void ControlFaces::OnEnable() { Show(Current()); }

void ControlFaces::Update() {
    if (const InputDevice now = Current(); now != shown_) Show(now);
}

void ControlFaces::Show(InputDevice device) {
    shown_ = device;
    for (const Face& f : faces) {
        const bool art = device == InputDevice::Keyboard && f.keysArt;
        if (GameObject* a = f.keysArt.get()) a->SetActive(art);
        Image* picture = f.picture.get();
        Text* label = f.label.get();
        if (!picture) continue;
        picture->icon = device == InputDevice::Touch && !art ? f.icon : "";
        // Where key art is shown, the picture turns fully transparent and its label empty, so
        // neither draws over the art.
        picture->color = art ? glm::vec4(0.0f)
                         : device == InputDevice::Touch ? kTouchFace
                         : device == InputDevice::Keyboard ? kKeyCap
                                                            : kPadFace;
        if (label) {
            label->text = art || device == InputDevice::Touch ? "" : device == InputDevice::Keyboard ? f.keys : f.pad;
            // Touch takes the pad ink too, which has no effect because its text is empty.
            label->color = device == InputDevice::Keyboard ? kKeyInk : kPadInk;
        }
    }
}

}  // namespace hh
