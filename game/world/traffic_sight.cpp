/*
 * Reduces cars and the rig's solid colliders to flat oriented boxes on the ground plane. The
 * collider handles are kept between searches, while the boxes are rebuilt from the world matrices
 * on each call, so they follow a moving rig even when the handle list is up to half a second old.
 */
#include "game/world/traffic_sight.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "game/world/traffic_car.h"

namespace hh {

namespace traffic {

Box CarBox(const TrafficCar& car) {
    const GameObject& go = car.gameObject();
    Box b;
    b.centre = Flat(go.Position());
    const glm::vec2 f = Flat(go.Forward());
    const float l = glm::length(f);
    // A car pointing straight up or down has no heading on the ground; +z stands in, so the
    // division cannot give NaN.
    b.axisZ = l > 1e-4f ? f / l : glm::vec2(0.0f, 1.0f);
    b.axisX = {b.axisZ.y, -b.axisZ.x};
    b.half = {0.5f * car.width, 0.5f * car.length};
    return b;
}

}  // namespace traffic

void TrafficSight::LookAtRig(Scene& scene, float dt) {
    searchIn_ -= dt;
    if (searchIn_ <= 0.0f) {
        // A scene-wide search costs: the truck and the trailers are looked up twice a
        // second, their boxes read every frame.
        searchIn_ = 0.5f;
        rigParts_.clear();
        auto collect = [&](GameObject& root) {
            std::vector<BoxCollider*> boxes;
            root.GetComponentsInChildren<BoxCollider>(boxes);
            for (BoxCollider* b : boxes)
                if (!b->isTrigger) rigParts_.emplace_back(b);
        };
        for (GameObject* t : scene.FindAllWithTag("Truck")) collect(*t);
        std::vector<GameObject*> trailers;
        rigTowing_ = false;
        for (GameObject* body : scene.FindAllWithTag("Trailer")) {
            GameObject* root = &body->Root();
            if (root->tag == "Truck") {  // a hitched trailer rides on the truck, collected with it
                rigTowing_ = true;
                continue;
            }
            // Several tagged bodies can share one root; listing it once keeps its boxes from being
            // collected twice.
            if (std::find(trailers.begin(), trailers.end(), root) == trailers.end()) trailers.push_back(root);
        }
        for (GameObject* t : trailers) collect(*t);
    }
    rig_.clear();
    for (const Handle<BoxCollider>& h : rigParts_) {
        BoxCollider* b = h.get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        const glm::mat4 m = b->gameObject().WorldMatrix();
        const glm::vec3 c = glm::vec3(m * glm::vec4(b->center, 1.0f));
        const glm::vec2 ax = traffic::Flat(glm::vec3(m[0])), az = traffic::Flat(glm::vec3(m[2]));
        // The collider's size is local, so the matrix column lengths supply the scale: a size of 2
        // under a scale of 1.5 gives a half extent of 1.5.
        const float sx = glm::length(glm::vec3(m[0])), sz = glm::length(glm::vec3(m[2]));
        const float lx = glm::length(ax), lz = glm::length(az);
        // An axis standing upright has no direction on the plane, so such a box is left out.
        if (lx < 1e-4f || lz < 1e-4f) continue;
        traffic::Box box;
        box.centre = traffic::Flat(c);
        box.axisX = ax / lx;
        box.axisZ = az / lz;
        box.half = {0.5f * b->size.x * sx, 0.5f * b->size.z * sz};
        rig_.push_back(box);
    }
}

}  // namespace hh
