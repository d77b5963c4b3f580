#pragma once

#include <btBulletDynamicsCommon.h>

/// The comparison scene of the physics benchmarks on Bullet: a discrete dynamics world under
/// gravity (9.81 down y) with a static floor plane at y = 0. The benchmark removes its own bodies
/// before this goes; the floor is removed here.
struct BulletFloorWorld {
    BulletFloorWorld()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.addRigidBody(&floor);
    }
    ~BulletFloorWorld() { world.removeRigidBody(&floor); }
    BulletFloorWorld(const BulletFloorWorld&) = delete;
    BulletFloorWorld& operator=(const BulletFloorWorld&) = delete;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btStaticPlaneShape floorShape{btVector3(0, 1, 0), 0};
    btRigidBody floor{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape)};
};
