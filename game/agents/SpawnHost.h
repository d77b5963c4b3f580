#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

/// The camera of the current viewport as the spawn rules see it.
struct SpawnCamera {
    Vec3f position;
    Vec3f direction;        ///< unit viewing direction
    float farDistance = 0.0f;
};

/// What the enemy generator needs of the world around it: whether it may run, the camera, the
/// visibility test, the object pool and the creatures' state. The game provides one over its
/// game, renderer and libraries; tests provide their own. Main thread.
class SpawnHost {
public:
    virtual ~SpawnHost() = default;
    /// The generator's world is present and fully loaded, and the current camera is known.
    virtual bool GetCamera(SpawnCamera& camera) = 0;
    /// The sphere passes the current viewport's frustum (and occluder) test.
    virtual bool SphereSeen(const Vec3f& centre, float radius) = 0;
    /// The library object of a name key (a node), or null.
    virtual Handle_Z FindTemplate(NameKey_Z key) = 0;
    /// An object of the key from the object pool placed under the spawn node and shown; null on failure.
    virtual Handle_Z Place(NameKey_Z key, Handle_Z spawnNode) = 0;
    /// Returns a spawned object to the object pool.
    virtual void Release(Handle_Z spawned) = 0;
    /// The spawned creature says it is dead.
    virtual bool IsDead(Handle_Z spawned) = 0;
    /// The spawned creature asks to stay a candidate whatever its distance.
    virtual bool IsAlwaysCandidate(Handle_Z spawned) = 0;
    /// Puts a spawned creature at the placement (teleport) and settles it on the ground.
    virtual void Settle(Handle_Z spawned, const Vec3f& position, const Quat& rotation, float nearSound, float farSound) = 0;
    /// The spawned object's current world position.
    virtual Vec3f PositionOf(Handle_Z spawned) = 0;
    /// The current level still holds that collectible agent (it was not picked up).
    virtual bool IsCollectiblePresent(Handle_Z agent) = 0;
};
