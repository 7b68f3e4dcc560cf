/*
 * Merges still meshes that look alike and stand close together into shared world-space meshes.
 * Regroup hashes each item's material values and map cell into a group key, passes lone items
 * through, and has Merge build a batch for each larger group. batches_ outlives a call, so a batch
 * whose signature is unchanged keeps its geometry, and those no group used are freed at the end.
 * Items in items_ point into batches_, so they hold only until the next Regroup.
 */
#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/frame_hash.h"
#include "engine/render/gpu_resources.h"

namespace hh {
namespace {

constexpr float kBatchCell = 80.0f;  // metres: batches small enough to cull

uint64_t MaterialLook(const Material& m, bool castShadows) {
    FrameHash f;
    f.Add(m.baseColor);
    f.Add(m.texture);
    f.Add(m.mainTextureOffset);
    f.Add(m.mainTextureScale);
    // One merged draw has a single shadow flag, so casters and non-casters must not share a group.
    const bool flags[] = {m.transparent, m.unlit, m.fog, m.sky, m.doubleSided, castShadows};
    f.Add(flags);
    f.Add(m.specular);
    return f.h;
}

}  // namespace

uint64_t LookOf(const DrawItem& it) {
    FrameHash f;
    f.Add(it.model);
    f.Add(it.gpu);
    f.Add(it.gpu->version);
    f.Add(it.material);
    // The material's values are hashed as well as its address, so a material edited in place also
    // changes the look.
    f.Add(MaterialLook(*it.material, it.castShadows));
    return f.h;
}

bool Batchable(const DrawItem& it) {
    const Material& m = *it.material;
    return !m.sky && !m.transparent && m.baseColor.a >= 0.999f && it.gpu->uploads == 1 &&
           it.gpu->radius < kBatchCell;
}

StaticBatches::~StaticBatches() {
    for (auto& [k, b] : batches_) FreeMesh(b.gpu);
}

void StaticBatches::Regroup(const std::vector<DrawItem>& still) {
    std::unordered_map<uint64_t, std::vector<const DrawItem*>> groups;
    std::vector<DrawItem>& out = items_;
    // `still` must not be the list returned by Items(), which is emptied here.
    out.clear();
    for (const DrawItem& it : still) {
        FrameHash g;
        g.Add(MaterialLook(*it.material, it.castShadows));
        // floor keeps cells even across zero: x = -10 falls in cell -1 and x = 10 in cell 0, where
        // a plain cast would put both in 0.
        g.Add(static_cast<int>(std::floor(it.centre.x / kBatchCell)));
        g.Add(static_cast<int>(std::floor(it.centre.z / kBatchCell)));
        groups[g.h].push_back(&it);
    }
    for (auto& [key, members] : groups) {
        if (members.size() < 2) {
            out.push_back(*members.front());
            continue;
        }
        // The signature depends on order, so sorting by key keeps it the same however `still` is
        // ordered.
        std::sort(members.begin(), members.end(), [](const DrawItem* a, const DrawItem* b) { return a->key < b->key; });
        FrameHash sig;
        for (const DrawItem* m : members) {
            sig.Add(m->key);
            sig.Add(m->look);
        }
        Batch& b = batches_[key];
        // Marks the batch with the number generation_ gets at the end of this call; the sweep
        // below frees those without it.
        b.usedFrame = generation_ + 1;
        if (b.gpu.vao == 0) CreateVao(b.gpu);
        if (b.members != sig.h || b.gpu.indexCount == 0) {
            if (!Merge(members, b.gpu)) {
                // A failed merge leaves the batch's old geometry and signature alone, and the
                // members are drawn singly this time.
                for (const DrawItem* m : members) out.push_back(*m);
                continue;
            }
            b.members = sig.h;
        }
        // The vertices are already in world space, hence the identity matrix. Any member's
        // material would do, as the group shares its values.
        DrawItem merged{&b.gpu, members.front()->material, glm::mat4(1.0f), b.gpu.centre, b.gpu.radius,
                        members.front()->castShadows};
        out.push_back(merged);
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->second.usedFrame != generation_ + 1) {  // no longer needed
            FreeMesh(it->second.gpu);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
    // ShadowPass::Draw also takes 0 as the mark of a still caster.
    for (DrawItem& it : out) it.look = 0;  // the frame's signature counts the grouping instead
    ++generation_;
}

bool StaticBatches::Merge(const std::vector<const DrawItem*>& members, GpuMesh& into) {
    std::vector<GpuVertex> v;
    std::vector<uint32_t> idx;
    for (const DrawItem* it : members) {
        std::shared_ptr<Mesh> mesh = it->gpu->source.lock();
        // Returns before `into` is touched.
        if (!mesh) return false;
        const Mesh& m = *mesh;
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) gives normals (0.5, 1, 1).
        const glm::mat3 nm = glm::mat3(glm::transpose(glm::inverse(it->model)));
        const auto base = static_cast<uint32_t>(v.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            GpuVertex x = GpuVertexOf(m, i);
            x.pos = glm::vec3(it->model * glm::vec4(x.pos, 1.0f));
            const glm::vec3 nn = nm * x.normal;
            const float len = glm::length(nn);
            // A zero normal would divide by zero, so it becomes straight up.
            x.normal = len > 1e-12f ? nn / len : glm::vec3(0.0f, 1.0f, 0.0f);
            v.push_back(x);
        }
        AppendTriangles(m, base, idx);
    }
    Fill(into, v, idx);
    return true;
}

}  // namespace hh
