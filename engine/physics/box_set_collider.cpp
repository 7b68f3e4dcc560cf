#include "engine/physics/box_set_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/check.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_math.h"

namespace hh {

namespace {

// A compound of boxes that owns them.
class OwnedBoxSet : public btCompoundShape {
public:
    // A set that enters the world as one compound (a trigger) keeps a tree over its
    // boxes; a solid one enters box by box and holds them only.
    OwnedBoxSet(size_t n, bool oneObject) : btCompoundShape(oneObject, int(n)) { boxes_.reserve(n); }
    void AddBox(const btTransform& pose, std::unique_ptr<btBoxShape> box) {
        addChildShape(pose, box.get());
        boxes_.push_back(std::move(box));
    }

private:
    std::vector<std::unique_ptr<btBoxShape>> boxes_;
};

}  // namespace

BoxSetCollider::Box BoxSetCollider::In(const glm::mat4& frame, const glm::vec3& size, const glm::vec3& centre) {
    const glm::quat q = glm::normalize(glm::quat_cast(glm::mat3(frame)));
    return Box{glm::vec3(frame * glm::vec4(centre, 1.0f)), size, q};
}

std::unique_ptr<btCollisionShape> BoxSetCollider::CreateShape(const glm::vec3& scale) const {
    if (!HH_CHECK(!boxes.empty(), "physics: box set collider of " + gameObject().name + " has no boxes"))
        return nullptr;
    auto shape = std::make_unique<OwnedBoxSet>(boxes.size(), isTrigger);
    // The object's scale stretches the boxes along its own axes: exact for boxes turned
    // only about the axis of a uniform or upright scale (the town's case).
    for (const Box& b : boxes)
        shape->AddBox(btTransform(ToBt(b.rotation), ToBt(b.centre * scale)), MakeBoxShape(b.size * scale));
    return shape;
}

}  // namespace hh
