/*
 * Bakes the object's scale into a copy of the mesh and hands Bullet a static triangle shape that
 * keeps that copy alive, or null when the indices are unusable.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/check.h"

namespace hh {

namespace {

// A triangle mesh shape that owns the vertex and index arrays it points into.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is built first and walks the triangles for its tree, so the arrays must already be
    // filled; `array` is moved from only afterwards.
    OwnedMeshShape(std::unique_ptr<btTriangleIndexVertexArray> array, std::vector<btScalar> verts,
                   std::vector<int> tris)
        : btBvhTriangleMeshShape(array.get(), true, true),
          array_(std::move(array)),
          verts_(std::move(verts)),
          tris_(std::move(tris)) {}

    // Counts are elements, strides bytes: 12 scalars and 6 indices make 4 vertices and 2
    // triangles.
    static std::unique_ptr<OwnedMeshShape> Make(std::vector<btScalar> verts, std::vector<int> tris) {
        // The arrays' heap storage does not move when the vectors are moved below.
        auto array = std::make_unique<btTriangleIndexVertexArray>(
            int(tris.size() / 3), tris.data(), int(3 * sizeof(int)), int(verts.size() / 3), verts.data(),
            int(3 * sizeof(btScalar)));
        return std::make_unique<OwnedMeshShape>(std::move(array), std::move(verts), std::move(tris));
    }

private:
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::vector<btScalar> verts_;
    std::vector<int> tris_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    // Seven indices fail here, as does an empty mesh.
    const bool whole = indices.size() >= 3 && indices.size() % 3 == 0 && vertices.size() >= 3;
    if (!HH_CHECK(whole, "physics: mesh collider of " + gameObject().name + " has no whole triangles")) return nullptr;
    std::vector<btScalar> verts;
    verts.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        verts.push_back(v.x * scale.x);
        verts.push_back(v.y * scale.y);
        verts.push_back(v.z * scale.z);
    }
    std::vector<int> tris;
    tris.reserve(indices.size());
    // Bullet looks vertices up by these unchecked, so one bad index refuses the whole mesh; with 4
    // vertices, 3 is the last accepted.
    for (uint32_t i : indices) {
        if (!HH_CHECK(i < vertices.size(),
                      "physics: mesh collider of " + gameObject().name + " indexes past its vertices"))
            return nullptr;
        tris.push_back(int(i));
    }
    return OwnedMeshShape::Make(std::move(verts), std::move(tris));
}

}  // namespace hh
