#pragma once
// Static batches: the still meshes of one material in one cell of the map, merged into
// one mesh in world space, so they cost one draw instead of dozens. A mesh joins once
// it has stood still for kStillFrames frames; the grouping is kept until a still mesh
// changes, starts or stops standing still, or a renderer comes or goes, and a batch is
// merged again only when its members or their looks changed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

namespace hh {

// Frames a mesh must stay unchanged before it is merged: things that move now and then
// (a parked trailer) join late, things that move all the time never do.
constexpr int kStillFrames = 30;

// A hash of a draw item's pose, mesh, mesh version and material.
uint64_t LookOf(const DrawItem& it);
// Opaque meshes that were uploaded once (not rewritten every frame) and are not too big
// to copy.
bool Batchable(const DrawItem& it);

class StaticBatches {
public:
    StaticBatches() = default;
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Groups the still meshes into batches, one per material and map cell.
    void Regroup(const std::vector<DrawItem>& still);
    // The still meshes as drawn: the batches and the still meshes that share a batch
    // with nobody. Their looks read 0.
    const std::vector<DrawItem>& Items() const { return items_; }
    // Counts regroupings.
    uint64_t Generation() const { return generation_; }

private:
    struct Batch {
        GpuMesh gpu;
        uint64_t members = 0;  // hash of the members and their looks when built
        uint64_t usedFrame = 0;
    };
    // The members' meshes in world space, one after the other. False when a member's
    // mesh is gone.
    static bool Merge(const std::vector<const DrawItem*>& members, GpuMesh& into);

    std::vector<DrawItem> items_;
    std::unordered_map<uint64_t, Batch> batches_;
    uint64_t generation_ = 0;
};

}  // namespace hh
