#include "engine/physics/box_contact_algorithm.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <cmath>
#include <new>

namespace hh {

int RestingBoxContacts(const btBoxShape& base, const btTransform& basePose, const btBoxShape& box,
                       const btTransform& boxPose, RestingContact out[4]) {
    const btVector3 h = base.getHalfExtentsWithMargin();
    const btVector3 e = box.getHalfExtentsWithMargin();
    // The box in the base's frame: r[k][i] is box axis i along base axis k.
    const btMatrix3x3 r = basePose.getBasis().transposeTimes(boxPose.getBasis());
    const btVector3 c = basePose.invXform(boxPose.getOrigin());
    btVector3 reach;  // the box's half widths along the base's axes
    for (int k = 0; k < 3; ++k)
        reach[k] = e[0] * std::abs(r[k][0]) + e[1] * std::abs(r[k][1]) + e[2] * std::abs(r[k][2]);
    const btScalar depth = h[1] - (c[1] - reach[1]);  // of the box's lowest corner
    if (depth < 0) return 0;                          // wholly above the face
    // Deep or near an edge another face or an edge of the base may be nearer: there the
    // full test chooses. Inside these bounds the top face is nearest of all.
    if (c[1] <= h[1] || depth >= h[1]) return -1;
    if (std::abs(c[0]) + reach[0] > h[0] - depth || std::abs(c[2]) + reach[2] > h[2] - depth) return -1;

    // The box's face turned most towards the base, chosen as Bullet's box-box test
    // chooses its incident face (ties included), and its corners that reach the base.
    const btVector3 down(std::abs(r[1][0]), std::abs(r[1][1]), std::abs(r[1][2]));
    int n, a1, a2;
    if (down[1] > down[0]) {
        if (down[1] > down[2]) {
            n = 1, a1 = 0, a2 = 2;
        } else {
            n = 2, a1 = 0, a2 = 1;
        }
    } else if (down[0] > down[2]) {
        n = 0, a1 = 1, a2 = 2;
    } else {
        n = 2, a1 = 0, a2 = 1;
    }
    const btVector3 un = r.getColumn(n), u1 = r.getColumn(a1), u2 = r.getColumn(a2);
    const btVector3 face = c + un * (r[1][n] > 0 ? -e[n] : e[n]);
    int count = 0;
    for (const btScalar s1 : {btScalar(1), btScalar(-1)})
        for (const btScalar s2 : {btScalar(1), btScalar(-1)}) {
            const btVector3 corner = face + u1 * (s1 * e[a1]) + u2 * (s2 * e[a2]);
            const btScalar d = h[1] - corner[1];
            if (d < 0) continue;
            out[count++] = RestingContact{basePose * corner, d};
        }
    return count;
}

// ---- the algorithm ----------------------------------------------------------------------

BoxContactAlgorithm::BoxContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1) {
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

BoxContactAlgorithm::~BoxContactAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void BoxContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

bool BoxContactAlgorithm::StandingContacts(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           btManifoldResult& result) const {
    const btCollisionObject* o0 = body0->getCollisionObject();
    const btCollisionObject* o1 = body1->getCollisionObject();
    // Triggers keep Bullet's own answer: their overlap is all that is read of them.
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return false;
    const bool baseFirst = o0->isStaticObject();
    if (!baseFirst && !o1->isStaticObject()) return false;
    const btCollisionObjectWrapper* base = baseFirst ? body0 : body1;
    const btCollisionObjectWrapper* box = baseFirst ? body1 : body0;
    RestingContact contacts[4];
    const auto& baseShape = *static_cast<const btBoxShape*>(base->getCollisionShape());
    const auto& boxShape = *static_cast<const btBoxShape*>(box->getCollisionShape());
    const int n =
        RestingBoxContacts(baseShape, base->getWorldTransform(), boxShape, box->getWorldTransform(), contacts);
    if (n < 0) return false;
    // A contact is given by its normal on the second body (pointing at the first), its
    // point on the second body and a negative depth for a penetration.
    const btVector3 up = base->getWorldTransform().getBasis().getColumn(1);
    for (int i = 0; i < n; ++i) {
        const RestingContact& c = contacts[i];
        if (baseFirst)
            result.addContactPoint(-up, c.corner, -c.depth);
        else
            result.addContactPoint(up, c.corner + up * c.depth, -c.depth);
    }
    return true;
}

void BoxContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                           btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    if (!StandingContacts(body0, body1, *result)) {
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        btBoxBoxDetector detector(static_cast<const btBoxShape*>(body0->getCollisionShape()),
                                  static_cast<const btBoxShape*>(body1->getCollisionShape()));
        detector.getClosestPoints(input, *result, info.m_debugDraw);
    }
    // Points kept from earlier steps are moved with the bodies, or dropped once apart.
    if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* BoxContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The dispatcher's pool hands out blocks the size of its largest built-in algorithm.
    static_assert(sizeof(BoxContactAlgorithm) <= sizeof(btConvexConvexAlgorithm));
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(int(sizeof(BoxContactAlgorithm)));
    return new (mem) BoxContactAlgorithm(ci, body0, body1);
}

void BoxContactAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& create) {
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &create);
}

}  // namespace hh
