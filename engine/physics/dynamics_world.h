#pragma once
// Bullet's dynamics world as the game steps it: exact ray casts against static boxes,
// and no pose prediction that nothing reads.
//
// Bullet casts a ray at a convex shape by an iterative convex cast that lands up to
// 12 cm off a box's face (measured on a flat slab, rays of a wheel's length). The
// town's ground, kerbs and buildings are static boxes and the wheels' suspension rays
// stand on them, so rays here meet static boxes (a BoxSetCollider's too) by a slab
// test: the face and the distance are exact, as they were on triangles. A ray that
// starts inside a static box hits its far face from within, as a closed triangle
// surface did. Everything else goes through Bullet unchanged.
//
// The world also skips Bullet's guess of where each body will be at the end of the
// step: only continuous collision and swept broadphase boxes read it, and the game uses
// neither (no body has a motion threshold and the physics world turns the sweep off),
// while it cost a quaternion integration per awake body per step. Damping still
// applies there, as before.

#include <btBulletDynamicsCommon.h>

namespace hh {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void rayTest(const btVector3& rayFromWorld, const btVector3& rayToWorld,
                 RayResultCallback& resultCallback) const override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace hh
