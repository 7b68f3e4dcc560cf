#pragma once
// The garage camera: while one finger drags anywhere on the screen the camera circles
// the target at a fixed distance, its vertical angle held between two limits, looking
// along its orbit. The finger that went down last drives it; lifting that finger ends
// the drag. Angles carry over from one drag to the next.
//
// Hiding the camera keeps the dragging finger: shown again while that finger is still
// down, the orbit goes on following it.
//
// The angles start from the camera's placed orientation, so the first drag turns the
// camera from where the scene put it instead of jumping.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

struct Finger;

class CameraOrbit : public Component {
public:
    Handle<GameObject> target;  // the point orbited
    float distance = 12.0f;     // metres from the target, along the camera's back axis
    float yMinLimit = -20.0f;   // degrees
    float yMaxLimit = 80.0f;    // degrees
    float xOffSet = 1.0f;       // metres to the right in the orbit frame
    float yOffSet = -0.5f;      // metres up in the orbit frame (negative: down)
    float Sharpness = 10.0f;    // degrees per pixel per second of frame time

    // Wraps once into -360..360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The orientation for a yaw `x` and a pitch `y` (degrees): pitch about the right
    // axis first, then yaw about the vertical axis; no roll.
    static glm::quat OrbitRotation(float x, float y);
    // Where the camera stands for those angles around `targetPosition`.
    static glm::vec3 OrbitPosition(const glm::quat& rotation, const glm::vec3& targetPosition, float distance,
                                   float xOffSet, float yOffSet);

    float X() const { return x; }
    float Y() const { return y; }
    bool IsDragging() const { return draggingFinger >= 0; }

    void Awake() override;
    virtual void OnEnable() override;
    virtual void OnDisable() override;
    void LateUpdate() override;

    void OnFingerDown(const Finger& finger);
    void OnFingerUp(const Finger& finger);

private:
    float x = 0.0f;  // yaw, degrees, unbounded
    float y = 0.0f;  // pitch, degrees, within the limits
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    int draggingFinger = -1;  // the input's finger index, or -1
    glm::vec2 fingerStart_{0.0f};  // where it went down: tells it from a later touch of that index
    int downHandler_ = 0;
    int upHandler_ = 0;
};

}  // namespace hh
