#pragma once
// Draws a mesh with a material at its object's world pose.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hh {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material = std::make_shared<Material>();
    bool castShadows = true;
};

}  // namespace hh
