#pragma once
// Draws a mesh with a material at its object's world pose.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/roster.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hh {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material = std::make_shared<Material>();
    bool castShadows = true;

    // In the renderers' roster while shown.
    void OnEnable() override { Roster<MeshRenderer>::Join(*this); }
    void OnDisable() override { Roster<MeshRenderer>::Leave(*this); }
    ~MeshRenderer() override { Roster<MeshRenderer>::Leave(*this); }

    // The renderer's notes on how it has looked over the last frames (not settings).
    struct Seen {
        uint64_t look = 0;      // pose, mesh and material, as a hash
        int stillFrames = 0;    // frames in a row with that look
        bool batched = false;   // merged into a static batch
    } seen;

private:
    friend class Roster<MeshRenderer>;
    int rosterSlot_ = -1;
};

}  // namespace hh
