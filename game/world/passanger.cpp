/*
 * Walks a character towards a target object, one step per frame. The walk command stores the
 * target and starts the animation; Update then reads the target's position afresh each frame, so a
 * target that moves is followed.
 */
#include "game/world/passanger.h"

#include <cmath>

#include "engine/core/animator.h"
#include "engine/core/engine.h"

namespace hh {

void Passanger::Start() {
    anim = Handle<Animator>(gameObject().GetComponent<Animator>());
    SetWalk(false);
    is_move = false;
}

void Passanger::RunAnimaiton(GameObject& target_position, bool is_m) {
    target = Handle<GameObject>(target_position);
    source_stop_tag.clear();
    const glm::vec3 t = target_position.Position();
    target_position.SetPosition({t.x, gameObject().Position().y, t.z});
    is_move = is_m;
    SetWalk(true);
}

void Passanger::Update() {
    if (!is_move) return;
    GameObject* goal = target.get();
    if (!goal) return;
    GameObject& self = gameObject();
    const glm::vec3 here = self.Position();
    const glm::vec3 there = goal->Position();
    const float d = glm::length(there - here);

    // Face the target about the up axis only.
    const glm::vec3 flat{there.x, here.y, there.z};
    const glm::vec3 look = flat - here;
    // Standing on the target leaves no direction to face, so the last heading is kept. With look =
    // (5, 0, 0) the angle is a quarter turn.
    if (look.x * look.x + look.z * look.z > 1e-8f)
        self.SetRotation(glm::angleAxis(std::atan2(look.x, look.z), glm::vec3(0.0f, 1.0f, 0.0f)));

    const float step = kWalkSpeed * static_cast<float>(engine().clock.deltaTime);
    auto moveTowards = [&](const glm::vec3& to) {
        const glm::vec3 rest = to - here;
        const float left = glm::length(rest);
        // Landing on the point once it is within one step prevents overshoot; at 50 frames a
        // second a step is 0.024 m.
        self.SetPosition(left <= step || left < 1e-6f ? to : here + rest / left * step);
    };
    if (is_destination && d > kStopShort) {
        moveTowards(there);  // follows the target up or down as well
    } else if (is_destination) {
        // The flag doubles as a latch, so the animator is not told again on later frames.
        if (allow_to_enter) {
            allow_to_enter = false;
            SetWalk(false);
        }
    } else {
        moveTowards(flat);
    }
}

void Passanger::SetWalk(bool on) {
    if (Animator* a = anim.get()) a->SetBool("Walk", on);
}

}  // namespace hh
