#pragma once
// Linear tweens on the scaled clock: a value moves from its current value (taken
// when the tween starts, after its delay) to a target over a duration. A tween whose
// target object is destroyed ends quietly.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace hh {

class GameObject;

using TweenId = uint64_t;

class Tweens {
public:
    // Chaining settings of a tween just created.
    class Ref {
    public:
        Ref(Tweens& t, TweenId id) : tweens_(t), id_(id) {}
        Ref& Delay(float seconds);
        Ref& PingPong();  // endless back-and-forth between the start and the target
        Ref& OnComplete(std::function<void()> fn);
        // Files the tween under `owner` (a component, say), so CancelOwnedBy stops it
        // and nothing else of the game.
        Ref& Owner(const Object& owner);
        TweenId id() const { return id_; }

    private:
        Tweens& tweens_;
        TweenId id_;
    };

    // A float of any target. `get` is read when the tween starts.
    Ref Value(const Object& target, std::function<float()> get, std::function<void(float)> set,
              float to, float duration);
    Ref Vector(const Object& target, std::function<glm::vec3()> get,
               std::function<void(const glm::vec3&)> set, const glm::vec3& to, float duration);

    Ref Scale(GameObject& go, const glm::vec3& to, float duration);  // local scale
    Ref Move(GameObject& go, const glm::vec3& to, float duration);   // world position
    Ref MoveLocal(GameObject& go, const glm::vec3& to, float duration);
    Ref MoveLocalX(GameObject& go, float x, float duration);
    Ref RotateZ(GameObject& go, float degrees, float duration);  // about the screen axis

    void Cancel(TweenId id);
    void Cancel(const Object& target);  // every tween of this target
    void CancelOwnedBy(const Object& owner);  // every tween filed under this owner
    void CancelAll();
    bool IsTweening(const Object& target) const;
    size_t Count() const { return tweens_.size(); }

    // Frame step 4: advances every tween by `dt` scaled seconds.
    void Advance(double dt);

private:
    struct Tween {
        TweenId id;
        std::shared_ptr<Life> life;
        const Object* target;
        std::shared_ptr<Life> owner;  // null: nobody's in particular
        double delay = 0.0;
        double duration = 0.0;
        double elapsed = 0.0;
        bool started = false;
        bool pingPong = false;
        bool dead = false;
        glm::vec3 from{0.0f}, to{0.0f};
        std::function<glm::vec3()> get;
        std::function<void(const glm::vec3&)> set;
        std::function<void()> onComplete;
    };
    Tween* Get(TweenId id);
    Ref Add(const Object& target, std::function<glm::vec3()> get,
            std::function<void(const glm::vec3&)> set, const glm::vec3& to, float duration);

    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace hh
