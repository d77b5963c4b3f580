#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/physics/LodMove_Z.h"
#include "game/weather/TornadoManipulator_G.h"

#include <cstdint>

class IT_TornadoPath;
class Node_Z;

/// The mover of a tornado path: every frame, while player 0's vehicle is within twice the path's
/// player distance of the path's node and a live tornado within 5000 of it, it spawns a small
/// tornado ("SmallTornadoAgent_G" from the item library) once, or shows the same one again after it
/// has vanished, and hands it the path's points at the path's speed. Owned by its path agent through
/// the class manager; main thread; metres.
class IT_TornadoPathMove : public LodMove_Z {
public:
    using PathPoint = SmallTornadoManipulator_G::PathPoint;
    static constexpr float kStormReach = 5000.0f;
    /// Motion flags bits 10 to 22, cleared by Init and Reinit.
    static constexpr uint32_t kClearedMotionFlags = 0x7FFC00;
    static constexpr uint32_t kTornadoAwake = 0x20000;
    static constexpr uint32_t kTornadoAsleep = 0x40000;

    void Init() override;
    /// As every mover; a spawned tornado is given back to the item manager and forgotten.
    void Reinit() override;
    void Update(float dt) override;

    /// A "SmallTornadoAgent_G" from the item manager's pool; 0 without the manager or the object.
    virtual Handle_Z SpawnTornado();
    /// Gives the spawned tornado back to the item manager.
    virtual void ReleaseTornado();
    /// The points from the children of the path's node, in child order, once.
    void LoadPath();
    /// The point a child node of a path gives: its world position and its "SPEED" (first value,
    /// C-locale decimal), -1 without one.
    static PathPoint PointOf(const Node_Z& child);

    uint8_t pathLoaded = 0;
    DynArray_Z<PathPoint, 32> path;
    /// The spawned tornado; 0 when none.
    Handle_Z tornado;

private:
    IT_TornadoPath* PathAgent() const;
    Node_Z* PathNode() const;
    /// Wakes and shows the tornado, then puts it at the first point following the path.
    void StartTornado(const Vec3f& home, float speed);
};
