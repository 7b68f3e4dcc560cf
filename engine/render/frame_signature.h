#pragma once
// Hashes of what a frame would show, to tell a frame that would look exactly like the
// one on screen: one of the 3D world, one of the interface.

#include <cstdint>
#include <vector>

#include "engine/ui/ui.h"

namespace hh {

class Camera;
class SceneCollection;

// The camera, poses, materials, mesh versions, labels, light. Each moving item's look
// was hashed when it was collected; the still ones count by `stillGeneration`.
uint64_t WorldSignature(const Camera* cam, const SceneCollection& scene, uint64_t stillGeneration);
// Every widget's look, the window's size and the textures.
uint64_t InterfaceSignature(const std::vector<ui::DrawItem>& order, int w, int h);

}  // namespace hh
