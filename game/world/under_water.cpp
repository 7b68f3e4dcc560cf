/*
 * Compares the object's height with the water level each frame and, when it has changed side,
 * switches scenery, clear mode and far clip together. One of two flags is set at a time and names
 * the switch that is due, so the frames between crossings change nothing.
 */
#include "game/world/under_water.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace hh {

// Searches only while no camera is held, so a search that finds none is repeated on the next call;
// callers check for null.
Camera* UnderWater::MainCamera() {
    if (!camera_) camera_ = Handle<Camera>(FindMainCamera(engine()));
    return camera_.get();
}

void UnderWater::Start() {
    // Set once and left alone: Update changes only the clear mode, and the colour shows while that
    // is SolidColor.
    if (Camera* cam = MainCamera()) cam->backgroundColor = glm::vec4(0.0f, 0.4f, 0.7f, 1.0f);
}

void UnderWater::Update() {
    const float y = gameObject().Position().y;
    const float level = static_cast<float>(underwaterLevel);
    if (y < level && justOnce_) {
        if (GameObject* out = outWaterEnvoirnment.get()) out->SetActive(false);
        if (GameObject* under = underWaterEnvoirnment.get()) under->SetActive(true);
        if (Camera* cam = MainCamera()) {
            cam->clearMode = CameraClear::SolidColor;
            cam->farClip = kBelowFarClip;
        }
        justOnce_ = false;
        justOnce2_ = true;
        underwaterView_ = true;
    } else if (y >= level && justOnce2_) {
        if (GameObject* out = outWaterEnvoirnment.get()) out->SetActive(true);
        if (GameObject* under = underWaterEnvoirnment.get()) under->SetActive(false);
        justOnce_ = true;
        justOnce2_ = false;
        underwaterView_ = false;
        if (Camera* cam = MainCamera()) {
            cam->clearMode = CameraClear::Sky;
            cam->farClip = kAboveFarClip;
        }
    }
}

}  // namespace hh
