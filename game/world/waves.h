#pragma once
// Moves the vertices of its object's water mesh up and down every frame: a travelling
// sine wave plus slowly drifting noise, on top of the mesh's rest shape.
//
// Created: takes its object's own copy of the mesh (the renderer's mesh is copied, so
// other surfaces sharing it stay still). First frame: keeps the rest positions. Every
// frame, from the rest positions, with t the game time in seconds and (x, y, z) a rest
// vertex in mesh coordinates:
//   y' = y + sin(t·speed + x + y + z)·scale + noise(x, y + sin(0.1·t))·power
// then the normals are recomputed. Only the up coordinate ever changes, so the offsets
// never add up and the first and third coordinates stay as built.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class Mesh;

class Waves : public Component {
public:
    float scale = 10.0f;  // height of the sine wave, mesh units
    float speed = 1.0f;   // rate of the sine wave, radians per second of game time
    float power = 0.3f;   // height of the noise term, mesh units

    void Awake() override;
    void Update() override;

    const std::shared_ptr<Mesh>& WaterMesh() const { return mesh_; }

private:
    void Prepare();

    std::shared_ptr<Mesh> mesh_;   // the object's own copy
    std::vector<glm::vec3> height_;  // rest positions, copied on the first frame
    // Taken from the rest positions once: sin and cos of each vertex's phase x + y + z,
    // and which of the distinct (x, y) noise positions it reads. A water grid has a few
    // dozen of those for hundreds of vertices, so the noise is worked out per position.
    std::vector<glm::vec2> phase_;
    std::vector<uint32_t> noiseSlot_;
    std::vector<glm::vec2> noiseAt_;
    std::vector<float> noise_;
};

}  // namespace hh
