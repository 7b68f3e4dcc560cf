/*
 * Rebuilds the frame's draw lists from the component rosters. Collect clears the previous frame's
 * lists and matrix cache, picks the sun, environment and cameras, then measures labels and meshes
 * through WorldOf. Meshes whose look has stayed unchanged long enough go to the static batches,
 * which are regrouped only when their membership may have changed; the others are listed singly,
 * ahead of the batches.
 */
#include "engine/render/scene_collection.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/roster.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batches.h"
#include "engine/ui/text_mesh.h"

namespace hh {

const glm::mat4& SceneCollection::WorldOf(const GameObject& go) {
    if (auto it = worlds_.find(&go); it != worlds_.end()) return it->second;
    glm::mat4 world;
    glm::vec3 p;
    glm::quat r;
    // A pose from the source replaces the whole parent chain, so only the object's own localScale
    // applies. The first test skips an empty std::function, which would throw if called.
    if (*poses_ && (*poses_)(go, p, r)) world = PoseMatrix(p, r, go.localScale);
    else if (const GameObject* parent = go.Parent()) world = WorldOf(*parent) * go.LocalMatrix();
    else world = go.LocalMatrix();
    // The map's references survive rehashing, so callers may hold one while further objects are
    // added, until Collect clears the map.
    return worlds_.emplace(&go, world).first->second;
}

void SceneCollection::Collect(Engine& engine, const ScenePoseSource& poses) {
    poses_ = &poses;
    items.clear();
    stillItems_.clear();
    labels.clear();
    worlds_.clear();
    cameras.clear();
    const Scene* active = &engine.ActiveScene();
    const Scene* persistent = &engine.PersistentScene();
    auto drawn = [&](const Component& c) {
        const Scene* s = c.gameObject().GetScene();
        return s == active || s == persistent;
    };
    // Stays null when no light qualifies; ScenePass then uses its default sunlight.
    sun = nullptr;
    for (const Light* l : Roster<Light>::Members())
        if (l->gameObject().ActiveInHierarchy() && drawn(*l)) {
            sun = l;
            break;
        }
    environment = nullptr;
    for (const Environment* e : Roster<Environment>::Members())
        if (e->gameObject().ActiveInHierarchy() && drawn(*e)) {
            environment = e;
            break;
        }
    for (Camera* cam : Roster<Camera>::Members())
        if (cam->isMain && drawn(*cam)) cameras.push_back(cam);
    // Cameras of equal depth keep their roster order.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (const TextMesh* tm : Roster<TextMesh>::Members()) {
        if (tm->text.empty() || !drawn(*tm)) continue;
        const glm::mat4& world = WorldOf(tm->gameObject());
        labels.push_back(LabelItem{tm, glm::vec3(world[3]), glm::quat_cast(world), MaxScale(world)});
    }

    // A renderer that has left the roster never comes up in the loop below, so only the change
    // count reveals that a batch may still hold it.
    bool regroup = Roster<MeshRenderer>::Changes() != rosterSeen_;
    rosterSeen_ = Roster<MeshRenderer>::Changes();
    for (MeshRenderer* mr : Roster<MeshRenderer>::Members()) {
        const bool drawable = mr->mesh && !mr->mesh->vertices.empty() && mr->material && drawn(*mr);
        GpuMesh* g = drawable ? gpu_.Upload(mr->mesh) : nullptr;
        if (!g || g->indexCount == 0) {
            // Not drawn this frame: a batch holding it is made again without it.
            if (mr->seen.batched) regroup = true;
            mr->seen.batched = false;
            continue;
        }
        const glm::mat4& world = WorldOf(mr->gameObject());
        const glm::vec3 centre = glm::vec3(world * glm::vec4(g->centre, 1.0f));
        DrawItem item{g, mr->material.get(), world, centre, g->radius * MaxScale(world), mr->castShadows};
        item.key = mr;
        item.look = LookOf(item);
        MeshRenderer::Seen& seen = mr->seen;
        if (seen.look != item.look) {
            seen.look = item.look;
            seen.stillFrames = 0;
        } else if (seen.stillFrames <= kStillFrames) {
            // Stops at kStillFrames + 1, so it cannot overflow. Were the limit 3, the count would
            // reach 4 on the fourth unchanged frame, and the mesh could be batched from then on.
            ++seen.stillFrames;
        }
        const bool still = seen.stillFrames > kStillFrames && Batchable(item);
        if (still != seen.batched) regroup = true;  // it starts or stops standing still
        seen.batched = still;
        // A batched mesh that changes has its count reset above, so it is drawn singly in this
        // same frame and the regrouping drops it.
        if (still) stillItems_.push_back(item);
        else items.push_back(item);
    }
    if (regroup) batches_.Regroup(stillItems_);
    items.insert(items.end(), batches_.Items().begin(), batches_.Items().end());
}

}  // namespace hh
