/*
 * Poses named child objects with sine swings applied on top of a rest rotation. Each Update picks
 * a clip from the boolean parameters and, if the choice changed, snapshots the known bones. It
 * then blends from that snapshot to the new clip's pose.
 */
#include "engine/core/animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"

namespace hh {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root itself is not tested.
GameObject* FindBelow(GameObject& root, const std::string& name) {
    for (auto& c : root.Children()) {
        if (c->name == name) return c.get();
        if (GameObject* g = FindBelow(*c, name)) return g;
    }
    return nullptr;
}

}  // namespace

void Animator::SetBool(const std::string& parameter, bool value) { parameters_[parameter] = value; }

bool Animator::GetBool(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    return it != parameters_.end() && it->second;
}

const std::string& Animator::CurrentClip() const {
    static const std::string none;
    return current_ >= 0 && size_t(current_) < clips.size() ? clips[size_t(current_)].name : none;
}

int Animator::ChooseClip() const {
    for (const AnimatorTransition& t : transitions) {
        if (GetBool(t.parameter) != t.value) continue;
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].name == t.clip) return int(i);
    }
    // Also reached when matching transitions name unknown clips. Index 0 needs a non-empty list,
    // which Update checks first.
    return 0;
}

Animator::Bone* Animator::FindBone(const std::string& name) {
    auto it = bones_.find(name);
    if (it == bones_.end()) {
        Bone b;
        if (GameObject* g = FindBelow(gameObject(), name)) {
            b.object = Handle<GameObject>(g);
            // Taken at first lookup, before Update has turned the bone.
            b.rest = g->localRotation;
        }
        // Misses are cached too, so an absent name is not searched for again.
        it = bones_.emplace(name, b).first;
    }
    return it->second.object ? &it->second : nullptr;
}

glm::quat Animator::ClipPose(const AnimationClip& clip, const AnimationClip::Swing& swing, float t) const {
    const float period = std::max(clip.period, 1e-3f);
    // With amplitude 30, period 1 and no phase or offset, t = 0.25 gives sin(pi / 2) = 1, so 30
    // degrees.
    const float angle = swing.offset + swing.amplitude * std::sin(6.2831853f * t / period + swing.phase);
    return glm::angleAxis(glm::radians(angle), glm::normalize(swing.axis));
}

void Animator::Update() {
    if (clips.empty()) return;
    const float dt = static_cast<float>(engine().clock.deltaTime);
    const int chosen = ChooseClip();
    if (chosen != current_) {
        // Remember where every animated bone is, to blend from there.
        blendFrom_.clear();
        for (auto& [name, bone] : bones_)
            if (GameObject* g = bone.object.get()) blendFrom_[name] = glm::inverse(bone.rest) * g->localRotation;
        current_ = chosen;
        time_ = 0.0f;
        sinceSwitch_ = 0.0f;
    } else {
        time_ += dt * speed;
        sinceSwitch_ += dt;
    }
    const AnimationClip& clip = clips[size_t(current_)];
    // sinceSwitch_ starts huge, so clip 0 begins unblended. A switch resets it to 0, which makes w
    // 0 and shows the old pose for that frame.
    const float w = blendTime > 0.0f ? std::clamp(sinceSwitch_ / blendTime, 0.0f, 1.0f) : 1.0f;
    for (const AnimationClip::Swing& s : clip.swings) {
        Bone* bone = FindBone(s.bone);
        if (!bone) continue;
        glm::quat pose = ClipPose(clip, s, time_);
        if (w < 1.0f) {
            // Snapshots are relative to rest, so the identity used for a bone without one means
            // blending from its rest pose.
            auto from = blendFrom_.find(s.bone);
            pose = glm::slerp(from != blendFrom_.end() ? from->second : glm::quat(1, 0, 0, 0), pose, w);
        }
        bone->object->localRotation = bone->rest * pose;
    }
}

}  // namespace hh
