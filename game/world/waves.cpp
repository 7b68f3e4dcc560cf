/*
 * Displaces a private mesh from stored rest positions. Awake makes the copy, the first Update has
 * Prepare store what depends on the rest shape alone, and each frame then needs one sine and
 * cosine of the time plus one noise sample per distinct position. Without a renderer or mesh at
 * Awake, mesh_ stays null and Update does nothing.
 */
#include "game/world/waves.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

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

void Waves::Prepare() {
    height_ = mesh_->vertices;
    phase_.resize(height_.size());
    noiseSlot_.resize(height_.size());
    noiseAt_.clear();
    std::unordered_map<uint64_t, uint32_t> slots;
    for (size_t i = 0; i < height_.size(); ++i) {
        const glm::vec3& r = height_[i];
        const float b = r.x + r.y + r.z;
        phase_[i] = glm::vec2(std::sin(b), std::cos(b));
        uint32_t bx, by;
        std::memcpy(&bx, &r.x, 4);
        std::memcpy(&by, &r.y, 4);
        // The key is the bit patterns of x and y, so floats share a slot only when identical; 0.0
        // and -0.0 get one each. The slot offered is the size before the append below, which is
        // the index the new entry lands at.
        const auto [it, added] = slots.try_emplace(uint64_t(bx) << 32 | by, uint32_t(noiseAt_.size()));
        if (added) noiseAt_.emplace_back(r.x, r.y);
        noiseSlot_[i] = it->second;
    }
    noise_.resize(noiseAt_.size());
}

void Waves::Update() {
    if (!mesh_) return;
    // Has to come before the first vertex is moved, since Prepare takes the current vertices as
    // the rest shape.
    if (height_.empty()) Prepare();
    if (mesh_->vertices.size() != height_.size()) return;  // someone else rebuilt the mesh
    const float t = static_cast<float>(engine().clock.time);
    const float drift = std::sin(0.1f * t);
    for (size_t k = 0; k < noiseAt_.size(); ++k) noise_[k] = PerlinNoise(noiseAt_[k].x, noiseAt_[k].y + drift);
    // sin(t·speed + x + y + z), as sin(a)·cos(b) + cos(a)·sin(b) with b fixed per vertex.
    const float a = t * speed;
    const float sa = std::sin(a), ca = std::cos(a);
    for (size_t i = 0; i < height_.size(); ++i) {
        const glm::vec3& rest = height_[i];
        // phase_ holds (sin b, cos b), so at a = 0 this leaves sin b.
        const float s = sa * phase_[i].y + ca * phase_[i].x;
        mesh_->vertices[i].y = rest.y + s * scale + noise_[noiseSlot_[i]] * power;
    }
    mesh_->RecalculateNormals();
}

}  // namespace hh
