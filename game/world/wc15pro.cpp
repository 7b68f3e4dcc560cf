/*
 * Adds to each inner vertex only the difference between this frame's wave offset and the last one.
 * Start clears the phase and the stored offsets, and Update advances both, so the rest heights
 * need not be kept.
 */
#include "game/world/wc15pro.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace hh {

// Column 0 fails the first test and column 10 the second: 21 gives (120 - 21) % 11 = 0. The range
// drops the first and last rows.
bool WC15PRO::IsInner(int i) { return i % 11 != 0 && (120 - i) % 11 != 0 && i >= 11 && i <= 109; }

void WC15PRO::Start() {
    iterator_ = 0.0f;
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    lastDy_.assign(renderer && renderer->mesh ? renderer->mesh->vertices.size() : 0, glm::vec3(0.0f));
}

void WC15PRO::Update() {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh) return;
    Mesh& mesh = *renderer->mesh;
    std::vector<glm::vec3>& vertices = mesh.vertices;
    // A mesh that changed size since Start would otherwise be indexed past the stored offsets.
    if (lastDy_.size() != vertices.size()) lastDy_.resize(vertices.size(), glm::vec3(0.0f));
    iterator_ += speed * static_cast<float>(engine().clock.deltaTime);
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (IsInner(static_cast<int>(i))) {
            const float a = static_cast<float>(i) + iterator_;
            const glm::vec3 dy(0.0f, wavesHeight * std::sin(a) * std::cos(a * wavesMode), 0.0f);
            vertices[i] += dy - lastDy_[i];
            lastDy_[i] = dy;
        } else {
            lastDy_[i] = glm::vec3(0.0f);
        }
    }
    mesh.RecalculateBounds();
}

}  // namespace hh
