#pragma once
// A view into the world from its object's pose (looking along +z of the object).

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/roster.h"

namespace hh {

enum class CameraClear { Sky, SolidColor };

class Camera : public Component {
public:
    glm::vec4 backgroundColor{0.45f, 0.7f, 0.95f, 1.0f};
    CameraClear clearMode = CameraClear::Sky;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // metres
    float farClip = 1000.0f;    // metres
    int depth = 0;              // higher draws later
    bool isMain = true;         // the main camera of the scene
    bool mirrored = false;      // left and right swapped, as a reversing camera shows them

    // In the cameras' roster while shown, in the order they were shown.
    void OnEnable() override { Roster<Camera>::Join(*this); }
    void OnDisable() override { Roster<Camera>::Leave(*this, true); }
    ~Camera() override { Roster<Camera>::Leave(*this, true); }

private:
    friend class Roster<Camera>;
    int rosterSlot_ = -1;
};

// The scene's main camera: the first enabled main camera on an active object, or null.
inline Camera* FindMainCamera(Engine& engine) {
    for (Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (Camera* c : s->FindObjectsOfType<Camera>())
            if (c->isMain && c->enabled()) return c;
    return nullptr;
}

}  // namespace hh
