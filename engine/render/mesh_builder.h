#pragma once
// Builds low-poly meshes in code: flat-shaded boxes, prisms, cylinders, cones, spheres
// and grids, each with a vertex colour, under a current transform. Triangles are wound
// so that cross(b - a, c - a) points out of the surface.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh.h"

namespace hh {

class MeshBuilder {
public:
    // ---- transform of the shapes that follow ------------------------------------
    void Push(const glm::vec3& offset, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
              const glm::vec3& scale = glm::vec3(1.0f));
    void Pop();

    // ---- shapes -------------------------------------------------------------------
    // The faces of a box, by the way they face in the box's own frame. A box can leave
    // out the ones nobody sees: a bottom resting on the ground, a back against a wall,
    // an end inside the next box.
    enum BoxFace : unsigned {
        kRight = 1u << 0,   // +x
        kLeft = 1u << 1,    // -x
        kTop = 1u << 2,     // +y
        kBottom = 1u << 3,  // -y
        kFront = 1u << 4,   // +z
        kBack = 1u << 5,    // -z
        kAllFaces = (1u << 6) - 1,
        kNoBottom = kAllFaces & ~kBottom,
    };
    // Which ends of a cylinder are closed: the end towards -axis is the low one.
    enum class Caps { kBoth, kNone, kLow, kHigh };

    // A box of `size` centred on `centre`, with the `faces` asked for.
    void Box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color, unsigned faces = kAllFaces);
    // A flat quad a-b-c-d (in order around it), with texture coordinates 0..uvScale.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color,
              const glm::vec2& uvScale = glm::vec2(1.0f));
    // A convex outline in the y-z plane (points as (z, y), in either order) extruded
    // from x0 to x1: cab noses, wedges, roofs.
    void Prism(const std::vector<glm::vec2>& outlineZY, float x0, float x1, const glm::vec4& color);
    // A cylinder along local `axis` (0 x, 1 y, 2 z) of `length`, centred on `centre`.
    void Cylinder(const glm::vec3& centre, float radius, float length, int axis, int segments, const glm::vec4& color,
                  Caps caps = Caps::kBoth);
    // A cone (or pyramid with few segments) standing on `base`, pointing up y.
    void Cone(const glm::vec3& base, float radius, float height, int segments, const glm::vec4& color);
    // A low-poly sphere (flat faces).
    void Sphere(const glm::vec3& centre, float radius, int rings, int segments, const glm::vec4& color);
    // A grid in the x-z plane facing up: (cells + 1)^2 vertices numbered row by row,
    // shared between faces (smooth normals), texture coordinates 0..uvScale.
    void Grid(const glm::vec2& size, int cellsX, int cellsZ, const glm::vec4& color,
              const glm::vec2& uvScale = glm::vec2(1.0f));

    size_t VertexCount() const { return mesh_.vertices.size(); }
    bool Empty() const { return mesh_.vertices.empty(); }
    // The mesh so far; the builder starts empty again.
    std::shared_ptr<Mesh> Build();

private:
    glm::vec3 P(const glm::vec3& p) const;
    glm::vec3 N(const glm::vec3& n) const;
    void Tri(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
    void FlatFace(const std::vector<glm::vec3>& pts, const glm::vec4& color);  // convex, world already

    Mesh mesh_;
    std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
};

}  // namespace hh
