#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/physics/ObjectMove_Z.h"

#include <cstdint>

class Node_Z;

/// The word offsets of a throw record (SetupThrow).
struct ThrowRecord {
    float words[37] = {};
    static constexpr int kGravity = 0;
    static constexpr int kFloorFactor = 1;
    static constexpr int kFlightTime = 2;
    static constexpr int kWallFactor = 10;
    static constexpr int kMinimumSpeed = 11;
    static constexpr int kStartVelocity = 23;   ///< three words
    static constexpr int kThrower = 35;         ///< the thrower's mover handle
    static constexpr int kThrowWord = 36;
};

/// One sphere's flight through a step: its offset from the position, the unit direction, the
/// length still to go, where the current leg began and where the last bounce put it.
struct ThrowFlight {
    Vec3f offset;
    Vec3f direction;
    float remaining = 0.0f;
    Vec3f legStart;
    Vec3f bouncePosition;
};

/// The mover of objects that are thrown, dropped or carried: a ballistic flight that bounces off
/// floors and walls until it comes to rest, the hit messages between the object, what it hits
/// and who threw it, a short rotation blend into its new orientation and the carry link. Base
/// of LodMove_Z. Created by the class manager; main thread; world units, seconds.
class ObjectThrow_Z : public ObjectMove_Z {
public:
    /// Low motion bits added by Init: 10, 11, 12, 13 and 23.
    static constexpr uint32_t kThrowInitFlags = 0x803c00;
    /// High bits (bit n of the set is bit n - 32 of moveFlagsHigh).
    static constexpr uint32_t kSecondThrown = kHighThrown;
    static constexpr uint32_t kHighFloor = (1u << 8) | (1u << 11);   ///< bits 40 and 43
    static constexpr uint32_t kHighCeiling = 1u << 9;                ///< bit 41
    static constexpr uint32_t kHighWall = 1u << 10;                  ///< bit 42
    static constexpr uint32_t kHighSteep = 1u << 14;                 ///< bit 46
    static constexpr uint32_t kHighPatchStored = 1u << 21;           ///< bit 53
    static constexpr uint32_t kHighPatchRefreshed = 1u << 22;        ///< bit 54
    static constexpr int32_t kMaxBouncesPerCall = 6;
    static constexpr float kBlendDone = 0.2f;

    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
    void PlaceAt(const Vec3f& position, const Vec3f& target, const Vec3f* direction, float dt, int32_t flag) override;
    void ExcludeFromCollision(float dt) override;
    /// The flight.
    void MoveWithCollision(SeadQuery& query, const Vec3f& start, Vec3f& target, Vec3f& delta, Vec3f& next,
                           float dt) override;
    void MoveStep(SeadQuery& query, const Vec3f& start, const Vec3f& previous, const Vec3f& target, float dt,
                  int32_t flag) override;
    void RestoreCollision(SeadQuery& query) override;
    bool OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag) override;
    /// The hit message exchange between the object, the agent hit and the thrower.
    void NotifyOwnerHit(Node_Z* node, const Vec3f& point, uint32_t low, uint32_t high, int32_t ignored) override;
    void SetOwner(const Handle_Z* ownerNode) override;
    void DropToRoot() override;
    void NotifyStopped() override;
    virtual float GetBounceUp();
    virtual float GetBounceFriction();
    virtual float GetBounceSide();
    virtual float GetSlopeLimit();
    /// One bounce of the flight; true when the flight ends.
    virtual bool Bounce(const MoveHit& hit, ThrowFlight& flight, float dt, int32_t flag);
    virtual void SetupThrow(const ThrowRecord& record);
    virtual void OnLanded();
    virtual bool CanBeThrown(const MoveHit& hit);
    virtual void OnThrowHit(SeadQuery& query, const Vec3f& previous, const Vec3f& target);
    /// Adds a derived mover's own displacement to the flight's move.
    virtual void AddExtraMove(Vec3f& displacement, float dt);
    /// The handle of target slot index: none here.
    virtual Handle_Z GetTargetHandle(int32_t index);

    /// Drops the old carrier (which lets go of this object) and stores the new one.
    void SetCarrier(Handle_Z carrier);
    /// Called on the carrier: lets go of what it holds and takes the object of the handle.
    void Carry(Handle_Z carried);
    /// Starts a rotation blend that turns the node's up axis onto the direction.
    void AlignUp(const Vec3f& direction);
    /// Hides and locks the named part of the skeleton instance; nothing without one.
    void HideSkeletonPart(NameKey_Z key);
    /// The object of target slot 0, kept once it resolves (asked again while it does not).
    BaseObject_Z* GetCachedTarget();

    Handle_Z nodeObject;
    Handle_Z skeletonInstance;
    float floorFactor = 0.0f;
    float flightTimer = 0.0f;
    float wallFactor = 0.0f;
    float minimumSpeed = 0.0f;
    int32_t bounceCount = 0;
    uint32_t throwWord = 0;
    Handle_Z thrower;
    Quat blendStart;
    Quat blendEnd;
    float blendTime = kBlendDone;
    Handle_Z carried;
    Handle_Z carrier;
    float carryTimer = 0.0f;
    Vec3f contactNormal;
    Vec3f slopeDirection;
    Vec3f lastPushDirection;

private:
    /// Sweeps the body sphere through the legs of one step; returns where the sphere ends.
    Vec3f Fly(NodeWorld& world, ThrowFlight& flight, float dt);
    Handle_Z cachedTarget;
};
