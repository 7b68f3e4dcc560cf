/*
 * Walks a beat centred on the starting place, working out each position from the distance walked
 * so far.
 */
#include "game/world/pavement_stroll.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace hh {

void PavementStroll::Start() {
    home_ = gameObject().Position();
    facing_ = gameObject().Rotation();
    walked_ = 0.5f * length;  // start mid-beat, where the layout put it
}

void PavementStroll::Update() {
    GameObject& go = gameObject();
    const glm::vec3 along = facing_ * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 expected = home_ + along * offset_;
    if (glm::length(go.Position() - expected) > 0.5f) return;  // moved out of play
    walked_ += speed * static_cast<float>(engine().clock.deltaTime);
    // With a 4 m beat walked_ starts at 2, giving offset 0; at 4 the offset is 2, the far end, and
    // at 5 it is back to 1.
    const float next = PingPong(walked_, length) - 0.5f * length;
    const bool forwards = next >= offset_;
    offset_ = next;
    const glm::quat turned = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    go.SetPositionAndRotation(home_ + along * offset_, forwards ? facing_ : facing_ * turned);
}

}  // namespace hh
