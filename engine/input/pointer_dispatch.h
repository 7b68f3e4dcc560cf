#pragma once
// Presses of interface buttons by fingers (and the mouse, finger 0): a finger that goes
// down on a button holds it pressed until it lifts; lifting it over the same button
// clicks it. Several fingers may hold several buttons at once (pedals and steering).
// Runs at the end of Input::BeginFrame, so clicks happen in frame step 1.

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/handle.h"

namespace hh {

class Button;
class Engine;
class Input;

class PointerDispatch {
public:
    void Dispatch(Engine& engine, const Input& input);
    // The finger holding `button`, or -1.
    int FingerOn(const Button& button) const;
    // Canvas units (origin bottom left, y up) of a screen position of `input`.
    static glm::vec2 ToCanvas(const Input& input, glm::vec2 screen);

private:
    struct Press {
        int finger;
        Handle<Button> button;
    };
    void Release(size_t pressIndex);

    std::vector<Press> presses_;
};

}  // namespace hh
