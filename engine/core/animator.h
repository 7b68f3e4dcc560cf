#pragma once
// A small animation controller: named boolean parameters choose which clip plays, and a
// clip swings named child "bones" of the object back and forth. A walk cycle swings
// the legs and arms; an idle clip holds them still. Switching clips blends the bones
// from where they were over `blendTime`, so a figure that stops does not snap.
//
//   Animator& a = figure.AddComponent<Animator>([](Animator& a) {
//       a.clips = {IdleClip, WalkClip};
//       a.transitions = {{"Walk", true, "Walk"}};   // else the first clip plays
//   });
//   a.SetBool("Walk", true);
//
// Runs in Update on the scaled clock.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

struct AnimationClip {
    // One bone swinging about a local axis: angle = offset + amplitude * sin(2 pi t / period + phase).
    struct Swing {
        std::string bone;                // child name, found anywhere below the animated object
        glm::vec3 axis{1.0f, 0.0f, 0.0f};
        float amplitude = 0.0f;          // degrees
        float phase = 0.0f;              // radians
        float offset = 0.0f;             // degrees
    };
    std::string name;
    float period = 1.0f;  // seconds of one cycle at speed 1
    std::vector<Swing> swings;
};

// While `parameter` reads `value`, `clip` plays. The first matching transition wins.
struct AnimatorTransition {
    std::string parameter;
    bool value = true;
    std::string clip;
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;  // the first plays when no transition matches
    std::vector<AnimatorTransition> transitions;
    float speed = 1.0f;       // playback rate
    float blendTime = 0.2f;   // seconds to blend into a new clip

    void SetBool(const std::string& parameter, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& parameter) const;
    // Name of the clip playing (empty without clips).
    const std::string& CurrentClip() const;
    // Seconds into the clip playing.
    float ClipTime() const { return time_; }

    void Update() override;

private:
    struct Bone {
        Handle<GameObject> object;
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
    };
    int ChooseClip() const;
    Bone* FindBone(const std::string& name);
    glm::quat ClipPose(const AnimationClip& clip, const AnimationClip::Swing& swing, float t) const;

    std::map<std::string, bool> parameters_;
    std::map<std::string, Bone> bones_;
    std::map<std::string, glm::quat> blendFrom_;  // bone poses when the clip last changed
    int current_ = 0;
    float time_ = 0.0f;
    float sinceSwitch_ = 1e9f;
};

}  // namespace hh
