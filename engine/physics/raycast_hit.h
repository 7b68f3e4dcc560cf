#pragma once
// What a ray cast reports.

#include <glm/glm.hpp>

namespace hh {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    glm::vec3 point{0.0f};   // world
    glm::vec3 normal{0.0f};  // world, unit, facing the ray
    float distance = 0.0f;   // metres from the origin
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    GameObject* gameObject = nullptr;  // the collider's object
};

}  // namespace hh
