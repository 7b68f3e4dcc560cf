#include "engine/physics/dynamics_world.h"

#include <cmath>

namespace hh {

namespace {

// The ray from `from` to `to` against a box of half extents `half` at `pose`: the
// fraction along the ray and the world normal of the face hit (facing the ray's start).
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, d = inv.getBasis() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int enterAxis = -1, leaveAxis = -1;
    btScalar enterSide = 0, leaveSide = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        // Entering through the -half face when moving towards +, and the other way.
        btScalar side0 = -1, side1 = 1;
        if (t0 > t1) {
            std::swap(t0, t1);
            std::swap(side0, side1);
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSide = side0;
        }
        if (t1 < leave) {
            leave = t1;
            leaveAxis = i;
            leaveSide = side1;
        }
        if (enter > leave) return false;
    }
    btVector3 local(0, 0, 0);
    if (enter >= 0) {
        if (enterAxis < 0 || enter > 1) return false;
        fraction = enter;
        local[enterAxis] = enterSide;
    } else {
        // Starts inside: the far face, seen from within.
        if (leaveAxis < 0 || leave > 1) return false;
        fraction = leave;
        local[leaveAxis] = -leaveSide;
    }
    normal = pose.getBasis() * local;
    return true;
}

class ExactRayCallback : public btBroadphaseRayCallback {
public:
    ExactRayCallback(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromTrans_.setIdentity();
        fromTrans_.setOrigin(from);
        toTrans_.setIdentity();
        toTrans_.setOrigin(to);
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;  // nothing can be closer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (object->isStaticObject() && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            Report(object, object->getWorldTransform(), box->getHalfExtentsWithMargin());
        } else {
            btCollisionWorld::rayTestSingle(fromTrans_, toTrans_, object, shape, object->getWorldTransform(),
                                            result_);
        }
        return true;
    }

private:
    void Report(const btCollisionObject* object, const btTransform& pose, const btVector3& half) {
        btScalar fraction;
        btVector3 normal;
        if (!RayBox(pose, half, from_, to_, fraction, normal) || fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
        result_.addSingleResult(hit, true);
    }

    btVector3 from_, to_;
    btTransform fromTrans_, toTrans_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void DynamicsWorld::rayTest(const btVector3& rayFromWorld, const btVector3& rayToWorld,
                            RayResultCallback& resultCallback) const {
    ExactRayCallback cb(rayFromWorld, rayToWorld, resultCallback);
    m_broadphasePairCache->rayTest(rayFromWorld, rayToWorld, cb);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet's own version also integrates each body into its interpolation transform,
    // which integrateTransforms overwrites with the real end pose; without swept boxes
    // (m_useContinuous off) and without CCD nothing reads it in between.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
    }
}

}  // namespace hh
