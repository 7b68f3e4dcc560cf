#pragma once
// The how-to-play's pictures of the driving controls in the look of the device the
// player uses: key caps for the keyboard, the pad's triggers, stick and buttons, the
// on-screen controls for a touch screen. While the panel is shown it follows
// Input::LastDevice, so a player who picks up the pad sees the pad's controls.
//
// Each face is one control's picture (the image the tutorial pulses or swings) and the
// label drawn on it. A face may name `keysArt`: a still picture shown in its place for
// the keyboard (the steering wheel swings, and swung key caps would be hard to read).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"

namespace hh {

class GameObject;
class Image;
class Text;

class ControlFaces : public Component {
public:
    struct Face {
        Handle<Image> picture;
        Handle<Text> label;
        std::string icon;  // the on-screen control's icon, shown for touch
        std::string keys;  // the label for the keyboard (ignored with keysArt)
        std::string pad;   // the label for the gamepad
        Handle<GameObject> keysArt;
    };
    std::vector<Face> faces;

    // The device the pictures show now.
    InputDevice Shown() const { return shown_; }
    // Puts every picture in the look of `device`.
    void Show(InputDevice device);

    void OnEnable() override;
    void Update() override;

private:
    InputDevice Current() const;

    InputDevice shown_ = InputDevice::Keyboard;
};

}  // namespace hh
