#pragma once
// A street prop (a signal post) that stands where the town put it until a rig runs into
// it, then falls as a loose body (LooseProp) with the rig's push.
//
// Standing, it is a trigger the size of the prop, not a solid: a rig never stops
// against it, so a junction corner a trailer swings over stays drivable; the touch of a
// heavy body (the truck, a trailer) knocks it over in the step it comes. Nothing lighter
// does: people and traffic cars are moved by the game, and a loose prop rolling into it
// leaves it standing.
//
// The standing prop is drawn by its layout (several share one mesh); onKnocked tells the
// layout to leave it out from then on. The loose body is a new scene object named
// "<name>Loose" drawn with looseMesh.

#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Material;
class Mesh;

class BreakawayProp : public Component {
public:
    float knockerMass = 500.0f;       // kg: a body at least this heavy knocks it over
    float looseMass = 60.0f;          // kg of the fallen prop
    glm::vec3 size{0.2f, 3.4f, 0.2f};  // m, the prop's box (trigger and loose body)
    glm::vec3 centre{0.0f, 1.7f, 0.0f};  // m, the box's centre in this object's space
    float knockSpeed = 1.0f;          // m/s the loose body leaves with beyond the rig's own
    std::shared_ptr<Mesh> looseMesh;  // the prop at this object's origin
    std::shared_ptr<Material> looseMaterial;
    std::function<void()> onKnocked;  // the layout stops drawing the standing prop

    bool Knocked() const { return knocked_; }
    GameObject* Loose() const { return loose_.get(); }

    void Awake() override;
    // Runs after the physics step, with the poses final.
    void OnTriggerEnter(GameObject& other) override;

private:
    bool knocked_ = false;
    Handle<GameObject> loose_;
};

}  // namespace hh
