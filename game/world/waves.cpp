#include "game/world/waves.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace hh {

void Waves::Awake() {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh) return;
    // A private copy: a mesh shared with another surface would move there too.
    renderer->mesh = std::make_shared<Mesh>(*renderer->mesh);
    renderer->mesh->MarkChanged();
    mesh_ = renderer->mesh;
}

void Waves::Update() {
    if (!mesh_) return;
    if (height_.empty()) height_ = mesh_->vertices;
    if (mesh_->vertices.size() != height_.size()) return;  // someone else rebuilt the mesh
    const float t = static_cast<float>(engine().clock.time);
    const float drift = std::sin(0.1f * t);
    for (size_t i = 0; i < height_.size(); ++i) {
        const glm::vec3& rest = height_[i];
        const float s = std::sin(t * speed + rest.x + rest.y + rest.z);
        const float n = PerlinNoise(rest.x, rest.y + drift);
        mesh_->vertices[i] = glm::vec3(rest.x, rest.y + s * scale + n * power, rest.z);
    }
    mesh_->RecalculateNormals();
}

}  // namespace hh
