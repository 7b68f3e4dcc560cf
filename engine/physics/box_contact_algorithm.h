#pragma once
// Contacts between two boxes, with a short cut for a box standing on a static one.
//
// Most box pairs in the town are a body's box on the top face of a static box: a crate
// or a trailer's foot on a ground tile, a crate on a kerb or a roof. Bullet's box-box
// test answers those by separating all fifteen axes, choosing a reference face and
// clipping the other box's face against it; when the standing box lies inside the
// static box's top face and its lowest corner is just below it, the answer is known
// before all that: the top face is the reference face, its normal the contact normal,
// and the contacts are the corners of the standing box's face turned most towards it
// that reach below it, each as deep as it reaches. BoxContactAlgorithm computes
// exactly that in that case and hands every other pair (near an edge, deep inside,
// two bodies, a trigger) to Bullet's own test, on the same persistent manifold.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btBoxShape;
class btCollisionDispatcher;
class btPersistentManifold;

namespace hh {

// One contact of a box standing on a static box: the corner of the standing box (world)
// and how far it reaches below the static box's top face (0 or more, metres).
struct RestingContact {
    btVector3 corner;
    btScalar depth;
};

// The contacts of `box` at `boxPose` standing on the top (+y) face of `base` at
// `basePose`: their count (0 when the box is wholly above that face), or -1 when this
// is not a plain case of standing on the face (near its edges, the box's centre at or
// below it, or the box reaching halfway into the base) and the full test must decide.
int RestingBoxContacts(const btBoxShape& base, const btTransform& basePose, const btBoxShape& box,
                       const btTransform& boxPose, RestingContact out[4]);

class BoxContactAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1);
    ~BoxContactAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Makes `dispatcher` use the algorithm (made by `create`, which must outlive it) for
    // the contacts of every box pair.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& create);

private:
    // True when the pair was the plain case and its contacts are in `result`.
    bool StandingContacts(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          btManifoldResult& result) const;

    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

}  // namespace hh
