#include "engine/physics/box_set_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/physics/bullet_math.h"

namespace hh {

namespace {

// A compound of boxes that owns them.
class OwnedBoxSet : public btCompoundShape {
public:
    explicit OwnedBoxSet(size_t n) : btCompoundShape(true, int(n)) { boxes_.reserve(n); }
    void AddBox(const btTransform& pose, const btVector3& half) {
        auto box = std::make_unique<btBoxShape>(half);
        // As a box collider: the default margin would eat thin boxes (kerbs).
        const btScalar thin = std::min(half.x(), std::min(half.y(), half.z()));
        box->setMargin(std::min(btScalar(0.04), thin * btScalar(0.4)));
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
    if (boxes.empty()) {
        DebugLog::Write("physics: box set collider of " + gameObject().name + " has no boxes");
        return nullptr;
    }
    auto shape = std::make_unique<OwnedBoxSet>(boxes.size());
    for (const Box& b : boxes) {
        // The object's scale stretches the boxes along its own axes: exact for boxes
        // turned only about the axis of a uniform or upright scale (the town's case).
        const glm::vec3 half = glm::max(glm::abs(b.size * 0.5f * scale), glm::vec3(1e-3f));
        shape->AddBox(btTransform(ToBt(b.rotation), ToBt(b.centre * scale)), ToBt(half));
    }
    shape->recalculateLocalAabb();
    return shape;
}

}  // namespace hh
