#pragma once
// The animated how-to-play overlay: a little truck backs onto the trailer at the red
// point, the trailer couples, and the pair drives on to the green point, while the
// caption and the pictures of the controls pulse. It never pauses the game; every
// animation runs on the scaled clock.
//
// The tutorial starts the first time the panel is shown in its scene; Reset (the
// replay button) starts it again from the first part, GotIt (the close button) hides
// the panel. Positions of the pictures are their rectangles' anchored positions.
//
// Timeline of one run, in seconds of game time:
//   0     the truck heads for trailerPickPoint (4 s); pulses and the steering swing
//         start; tyres 0 and 1 turn
//   4.1   red marker hidden, green shown and pulsing; caption green; the trailer
//         couples (it becomes the truck's child); the truck heads for
//         trailerDropPoint (6 s); all four tyres turn the other way
//   10.1  truck and trailer arrive; tyres and pulses go on

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;
class Text;

class HowToPlay : public Component {
public:
    static constexpr float kToPickSeconds = 4.0f;
    static constexpr float kSecondPartDelay = 4.1f;
    static constexpr float kToDropSeconds = 6.0f;
    static constexpr float kTyreDegreesPerSecond = 90.0f;
    static constexpr float kSteeringAngle = 75.0f;  // degrees
    static constexpr float kSteeringLeg = 1.0f;     // seconds
    // Caption keys of the interface texts: "从红点挑选拖车" / "把送到到绿点" in Chinese.
    static constexpr const char* kFirstCaptionKey = "tutorial_pick";
    static constexpr const char* kSecondCaptionKey = "tutorial_drop";
    static constexpr glm::vec4 kFirstCaptionColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kSecondCaptionColour{0.0f, 1.0f, 0.0f, 1.0f};

    Handle<RectTransform> trailer;    // a child of this panel until the coupling
    Handle<RectTransform> truck;
    Handle<RectTransform> pickPoint;  // red marker, first part
    Handle<RectTransform> dropPoint;  // green marker, second part
    Handle<RectTransform> info;       // the caption's rectangle (pulses)
    Handle<RectTransform> race;       // accelerator picture (pulses)
    Handle<RectTransform> brake;      // brake picture (pulses)
    Handle<RectTransform> steering;   // steering-wheel picture (swings)
    Handle<RectTransform> howToPlay;  // held
    Handle<RectTransform> cameraObj;  // held
    Handle<RectTransform> detachObj;  // held
    glm::vec3 trailerPickPoint{0.0f};  // canvas units, in the truck's parent
    glm::vec3 trailerDropPoint{0.0f};
    std::vector<Handle<GameObject>> tyres;  // at least 4: 0, 1 the truck's, 2, 3 the trailer's
    Handle<Text> infoText;

    // Stops the panel's own animations and plays again from the first part.
    void Reset();
    // Hides the panel.
    void GotIt();

    bool IsFirstPart() const { return isFirstPart; }
    bool IsSecondPart() const { return isSecondPart; }

    void OnEnable() override;
    // Turns the tyres while the panel shows.
    void Update() override;

private:
    void PlayTutorial();
    void RunSecondPart();
    void SetScale();
    // Moves `child` under `parent`, keeping where it is on screen.
    void Reparent(RectTransform& child, GameObject& parent);
    void Pulse(const Handle<RectTransform>& rect, float scale, float leg);
    void MoveTruck(const glm::vec3& to, float seconds);
    void Caption(const char* key, const glm::vec4& colour);

    bool isFirstPart = true;
    bool isSecondPart = false;
    glm::vec3 defaultTruckPosition{0.0f};
    glm::vec3 defaultTrailerPosition{0.0f};
    bool played_ = false;  // the first showing in this scene has started the tutorial
};

}  // namespace hh
