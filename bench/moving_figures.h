#pragma once
// Moving figures for the benchmarks: people and small cars walking and driving round
// circles in the gameplay scene, each with a kinematic body and a box collider, as the
// town's living traffic has. People come in the game's looks; cars are one shared
// mesh in a few shared colours.

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/world_models.h"

namespace hh::bench {

class Circler : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 10.0f;
    float speed = 1.4f;  // m/s
    float angle = 0.0f;
    void Update() override {
        GameObject& go = gameObject();
        angle += speed / radius * float(go.GetEngine().clock.deltaTime);
        go.localPosition = centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
        go.localRotation = glm::angleAxis(-angle, glm::vec3(0, 1, 0));
    }
};

inline void BuildCar(GameObject& root, int colour) {
    static std::shared_ptr<Mesh> mesh;
    static std::map<int, std::shared_ptr<Material>> paints;
    if (!mesh) {
        MeshBuilder b;
        b.Box({0, 0.55f, 0}, {1.8f, 0.7f, 4.2f}, glm::vec4(1.0f));
        b.Box({0, 1.15f, -0.2f}, {1.6f, 0.55f, 2.2f}, glm::vec4(0.8f, 0.85f, 0.9f, 1.0f));
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.4f, 1.4f}) b.Box({x, 0.32f, z}, {0.3f, 0.64f, 0.64f}, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
        mesh = b.Build();
    }
    static const int kPaints[] = {0xD03030, 0x3060C0, 0xE0E0E0, 0x303030, 0xE0B020};
    std::shared_ptr<Material>& paint = paints[colour % 5];
    if (!paint) {
        paint = std::make_shared<Material>();
        paint->baseColor = Rgb(kPaints[colour % 5]);
        paint->specular = 0.4f;
    }
    GameObject& body = root.CreateChild("Body");
    body.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = mesh;
        r.material = paint;
    });
}

// `n` figures around (0, 0, 0) of the gameplay scene: two people to each car.
inline void AddMovingFigures(Engine& engine, int n) {
    engine.Batch([&] {
        for (int i = 0; i < n; ++i) {
            const bool car = i % 3 == 2;
            GameObject& go = engine.ActiveScene().CreateObject(car ? "TrafficCar" : "Walker");
            const float ring = 12.0f + float(i % 12) * 9.0f;
            go.AddComponent<Circler>([&](Circler& c) {
                c.centre = glm::vec3(0.0f, 0.05f, 0.0f);
                c.radius = ring;
                c.speed = car ? 9.0f : 1.4f;
                c.angle = float(i) * 2.399f;  // spread round the ring
            });
            if (car) BuildCar(go, i);
            else BuildPerson(go, i % 2 == 1, i);
            go.AddComponent<RigidBody>([](RigidBody& rb) { rb.isKinematic = true; });
            go.AddComponent<BoxCollider>([&](BoxCollider& b) {
                b.size = car ? glm::vec3(1.8f, 1.4f, 4.2f) : glm::vec3(0.5f, 1.8f, 0.4f);
                b.center = glm::vec3(0.0f, b.size.y * 0.5f, 0.0f);
            });
        }
    });
}

}  // namespace hh::bench
