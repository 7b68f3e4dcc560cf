/*
 * Keeps a list of running interpolations and steps them all once per Advance call. The typed
 * starters wrap a getter and a setter in lambdas and pass them to Add, which stores a new entry
 * and returns a Ref that finds it again by id for further settings. Cancelling only marks entries
 * dead; Advance skips those and removes them at its end. Getter and setter run only from Advance,
 * after the target's life has been checked.
 */
#include "engine/core/tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace hh {

// Looks the tween up by id on each call, so a Ref kept after its tween was removed changes
// nothing. A delay set once the tween has started has no effect.
Tweens::Ref& Tweens::Ref::Delay(float seconds) {
    if (auto* t = tweens_.Get(id_)) t->delay = seconds;
    return *this;
}

Tweens::Ref& Tweens::Ref::PingPong() {
    if (auto* t = tweens_.Get(id_)) t->pingPong = true;
    return *this;
}

Tweens::Ref& Tweens::Ref::OnComplete(std::function<void()> fn) {
    if (auto* t = tweens_.Get(id_)) t->onComplete = std::move(fn);
    return *this;
}

Tweens::Ref& Tweens::Ref::Owner(const Object& owner) {
    if (auto* t = tweens_.Get(id_)) t->owner = owner.life();
    return *this;
}

Tweens::Tween* Tweens::Get(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) return t.get();
    return nullptr;
}

// Reads no start value yet: `get` is first called in Advance, after the delay. A negative duration
// becomes 0, which reaches the target in the first step.
Tweens::Ref Tweens::Add(const Object& target, std::function<glm::vec3()> get,
                        std::function<void(const glm::vec3&)> set, const glm::vec3& to, float duration) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->life = target.life();
    t->target = &target;
    t->duration = std::max(0.0f, duration);
    t->to = to;
    t->get = std::move(get);
    t->set = std::move(set);
    const TweenId id = t->id;
    tweens_.push_back(std::move(t));
    return Ref(*this, id);
}

// Carries the float in the x of a vector, with y and z at zero, so a single Tween type serves both
// kinds.
Tweens::Ref Tweens::Value(const Object& target, std::function<float()> get, std::function<void(float)> set,
                          float to, float duration) {
    return Add(
        target, [get] { return glm::vec3(get(), 0, 0); }, [set](const glm::vec3& v) { set(v.x); },
        glm::vec3(to, 0, 0), duration);
}

Tweens::Ref Tweens::Vector(const Object& target, std::function<glm::vec3()> get,
                           std::function<void(const glm::vec3&)> set, const glm::vec3& to, float duration) {
    return Add(target, std::move(get), std::move(set), to, duration);
}

Tweens::Ref Tweens::Scale(GameObject& go, const glm::vec3& to, float duration) {
    return Add(
        go, [&go] { return go.localScale; }, [&go](const glm::vec3& v) { go.localScale = v; }, to, duration);
}

Tweens::Ref Tweens::Move(GameObject& go, const glm::vec3& to, float duration) {
    return Add(
        go, [&go] { return go.Position(); }, [&go](const glm::vec3& v) { go.SetPosition(v); }, to, duration);
}

Tweens::Ref Tweens::MoveLocal(GameObject& go, const glm::vec3& to, float duration) {
    return Add(
        go, [&go] { return go.localPosition; }, [&go](const glm::vec3& v) { go.localPosition = v; }, to,
        duration);
}

// Writes x alone, so y and z remain free for other code to change meanwhile.
Tweens::Ref Tweens::MoveLocalX(GameObject& go, float x, float duration) {
    return Value(
        go, [&go] { return go.localPosition.x; }, [&go](float v) { go.localPosition.x = v; }, x, duration);
}

// Interpolates the plain number of degrees, not the shortest arc: from 10 to 350 it sweeps 340
// degrees.
Tweens::Ref Tweens::RotateZ(GameObject& go, float degrees, float duration) {
    // The angle about the screen axis, taken from the local rotation's z euler angle.
    return Value(
        go, [&go] { return glm::degrees(glm::eulerAngles(go.localRotation).z); },
        [&go](float deg) {
            glm::vec3 e = glm::eulerAngles(go.localRotation);
            e.z = glm::radians(deg);
            go.localRotation = glm::quat(e);
        },
        degrees, duration);
}

// The value stays where the last step left it, and onComplete does not run.
void Tweens::Cancel(TweenId id) {
    if (auto* t = Get(id)) t->dead = true;
}

void Tweens::Cancel(const Object& target) {
    for (auto& t : tweens_)
        if (t->target == &target) t->dead = true;
}

void Tweens::CancelOwnedBy(const Object& owner) {
    // Compared by life, not address: a new object at a gone owner's address owns nothing.
    for (auto& t : tweens_)
        if (t->owner && t->owner == owner.life()) t->dead = true;
}

void Tweens::CancelAll() {
    for (auto& t : tweens_) t->dead = true;
}

// Dead entries may still be listed until Advance ends, hence the check of the flag.
bool Tweens::IsTweening(const Object& target) const {
    for (auto& t : tweens_)
        if (t->target == &target && !t->dead && t->life->alive) return true;
    return false;
}

void Tweens::Advance(double dt) {
    // Index loop: a completion callback may start new tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The reference outlasts growth of the vector during a callback, because each Tween is its
        // own heap object.
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        if (!t.life->alive) {
            t.dead = true;  // the target is gone: end quietly
            continue;
        }
        double step = dt;
        if (!t.started) {
            if (t.delay > step) {
                t.delay -= step;
                continue;
            }
            // Time left over from the delay counts as progress: with a delay of 0.3 and steps of
            // 0.2, the second step starts the tween with 0.1 elapsed.
            step -= t.delay;
            t.delay = 0;
            t.started = true;
            t.from = t.get();
        }
        t.elapsed += step;
        double f;
        // Tested first, as both branches below divide by the duration.
        if (t.duration <= 0.0) {
            f = 1.0;
        } else if (t.pingPong) {
            // Endless: 0→1 then 1→0, and again.
            const double phase = std::fmod(t.elapsed / t.duration, 2.0);
            // With a duration of 2 and 3 elapsed, the phase is 1.5 and f is 0.5, on the way back.
            f = phase <= 1.0 ? phase : 2.0 - phase;
        } else {
            f = std::min(1.0, t.elapsed / t.duration);
        }
        t.set(t.from + (t.to - t.from) * static_cast<float>(f));
        if (!t.pingPong && f >= 1.0) {
            // Set before the callback, so IsTweening called from there no longer counts this
            // tween.
            t.dead = true;
            if (t.onComplete) {
                auto done = std::move(t.onComplete);
                done();
            }
        }
    }
    // Removal waits until the loop is over so indices hold; until then Count includes dead tweens.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead; }), tweens_.end());
}

}  // namespace hh
