#include "game/menu/camera_orbit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace hh {

float CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

glm::quat CameraOrbit::OrbitRotation(float x, float y) {
    const glm::quat yaw = glm::angleAxis(glm::radians(x), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch = glm::angleAxis(glm::radians(y), glm::vec3(1.0f, 0.0f, 0.0f));
    return yaw * pitch;
}

glm::vec3 CameraOrbit::OrbitPosition(const glm::quat& rotation, const glm::vec3& targetPosition, float distance,
                                     float xOffSet, float yOffSet) {
    return rotation * glm::vec3(xOffSet, yOffSet, -distance) + targetPosition;
}

void CameraOrbit::Awake() {
    // Yaw and pitch of the placed view direction (+z of the camera), so the first drag
    // continues from this view.
    const glm::vec3 f = gameObject().Forward();
    x = glm::degrees(std::atan2(f.x, f.z));
    y = ClampAngle(glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))), yMinLimit, yMaxLimit);
}

void CameraOrbit::OnEnable() {
    Input* input = engine().GetSystem<Input>();
    if (!input) return;
    Handle<CameraOrbit> self(this);
    downHandler_ = input->AddFingerDownHandler([self](const Finger& f) {
        if (CameraOrbit* c = self.get()) c->OnFingerDown(f);
    });
    upHandler_ = input->AddFingerUpHandler([self](const Finger& f) {
        if (CameraOrbit* c = self.get()) c->OnFingerUp(f);
    });
}

void CameraOrbit::OnDisable() {
    if (Input* input = engine().GetSystem<Input>()) {
        if (downHandler_) input->RemoveFingerHandler(downHandler_);
        if (upHandler_) input->RemoveFingerHandler(upHandler_);
    }
    downHandler_ = upHandler_ = 0;
    // The dragging finger is kept: shown again while it is still down, the camera goes
    // on following it. One lifted meanwhile is dropped at the next orbit step.
}

void CameraOrbit::OnFingerDown(const Finger& finger) {
    draggingFinger = finger.index;
    fingerStart_ = finger.startPosition;
}

void CameraOrbit::OnFingerUp(const Finger& finger) {
    if (finger.index == draggingFinger) draggingFinger = -1;
}

void CameraOrbit::LateUpdate() {
    GameObject* t = target.get();
    if (draggingFinger < 0 || !t) return;
    const Input* input = engine().GetSystem<Input>();
    const Finger* finger = input ? input->GetFinger(draggingFinger) : nullptr;
    // Finger numbers are reused: one that is gone, or a new touch under the same number
    // that went down while this was hidden, is not the dragging finger.
    if (!finger || finger->startPosition != fingerStart_) {
        draggingFinger = -1;
        return;
    }
    const float dt = static_cast<float>(engine().clock.deltaTime);
    x += finger->delta.x * dt * Sharpness;
    y -= finger->delta.y * dt * Sharpness;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    rotation = OrbitRotation(x, y);
    position = OrbitPosition(rotation, t->Position(), distance, xOffSet, yOffSet);
    gameObject().SetRotation(rotation);
    gameObject().SetPosition(position);
}

}  // namespace hh
