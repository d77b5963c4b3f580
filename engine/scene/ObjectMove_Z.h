#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/Quat.h"
#include "engine/kernel/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

struct SeadQuery;

/// The base of the movers: the manipulator that moves one scene node and that the game object
/// step drives once per frame (start, collide, move, refresh the node). The base moves its node
/// straight to the target it is given and collides with nothing; the physics movers override the
/// steps. Created by the class manager; main thread. World units, seconds.
class ObjectMove_Z : public Manipulator_Z {
public:
    /// Bits of the flag word.
    static constexpr uint32_t kFlagPlayer = 0x8;                 ///< never put to sleep by clipping
    static constexpr uint32_t kFlagCollidesWithObjects = 0x2000;
    static constexpr uint32_t kFlagNoStep = 0x10000;             ///< stepped with a step of 0
    static constexpr uint32_t kCollisionClasses = 0x7FFC00;

    ObjectMove_Z() : Manipulator_Z(kGroupMovers) {}
    /// The game object step moves it; nothing of its own each frame.
    void Update(float dt) override;
    bool Mark() override;

    /// The address of the handle of the node it moves.
    virtual Handle_Z* GetNodeHandle();
    /// The position the step starts from: the node's world position.
    virtual Vec3f GetNodeMatrix();
    /// The target and speed of this step; the base stays where it is.
    virtual void StartMove(const Vec3f& position, Vec3f& target, Vec3f& speed, float step);
    virtual void PrepareWorldStep(Handle_Z world, float step);
    virtual void CollideWithObjectsMasked(Handle_Z world, int32_t mode);
    virtual void CollideIfEnabled(SeadQuery& query, const Vec3f& position);
    virtual void MoveWithCollision(SeadQuery& query, const Vec3f& position, Vec3f& target, Vec3f& speed,
                                   Vec3f& result, float step);
    /// Puts the node at the target (the base ignores collisions).
    virtual void MoveToPos(SeadQuery& query, const Vec3f& position, Vec3f& target, Vec3f& speed, Vec3f& result,
                           float step);
    virtual void RunCollisionQuery(SeadQuery& query, float step);
    virtual void CollideLinkedObjects(SeadQuery& query);
    /// Moves the node to the position with the rotation at once.
    virtual void TeleportTo(const Vec3f& position, const Quat& rotation);
    /// The agent's node handle becomes the owner of the move.
    virtual void SetOwner(const Handle_Z* ownerNode);
    /// The camera that follows the move; nothing here.
    virtual void SetCameraAgent(const Handle_Z* cameraAgent);

    void SetNode(Handle_Z node) { nodeHandle = node; }
    Handle_Z GetOwner() const { return owner; }

    uint32_t moveFlags = 0;
    /// The viewport that shows this move's player; -1 for none.
    int32_t viewIndex = -1;

protected:
    Handle_Z nodeHandle;
    Handle_Z owner;
};
