#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

class MoverAgentLink;
class Node_Z;
class NodeWorld;
struct Contact;
struct MoveHit;
struct SeadQuery;

/// The record of the surface a mover stands on, so that it rides what moves under it.
struct SurfaceContact {
    Handle_Z node;
    Vec3f point;                ///< the contact point as the hit gave it
    Vec3f holdPoint;            ///< used by hanging and climbing
    Vec3f carriedPoint;         ///< the contact point in the surface node's space at contact time
    Vec3f offsetPoint;          ///< the contact point plus the caller's offset, in the same space
    Vec3f forward;              ///< the surface node's forward axis at contact time
    int32_t faceIndex = -1;
    float patchU = 0.0f;
    float patchV = 0.0f;
    uint32_t surfaceLow = 0;
    uint32_t surfaceHigh = 0;
    uint32_t extraWord = 0;
    uint32_t object = 0;
    uint32_t extraWord2 = 0;
    float heldTime = 0.0f;
};

/// The base of the movers: the manipulator that moves one scene node for the agent that owns
/// it. The agent or a derived mover asks StartMove for the next position, runs MoveWithCollision
/// (which ends in MoveStep) and writes the result through the node setters; hits and stops reach
/// the owner agent as messages through agentLink. It keeps a velocity and an acceleration, its
/// probe spheres, the ground under it and the surface it rides. Created by the class manager;
/// main thread. World units, seconds.
class ObjectMove_Z : public Manipulator_Z {
public:
    /// Bits of the low motion flag word.
    static constexpr uint32_t kFlagPlayer = 0x8;                 ///< never put to sleep by clipping
    static constexpr uint32_t kFlagSurfaceMoved = 0x80;          ///< bit 7: the surface under it moved it
    static constexpr uint32_t kFlagCollidesWithObjects = 0x2000; ///< bit 13
    static constexpr uint32_t kFlagProbeWanted = 0x4000;         ///< bit 14
    static constexpr uint32_t kFlagPushDynamics = 0x8000;        ///< bit 15
    static constexpr uint32_t kFlagGroundMarks = 0x10000;        ///< bit 16: ground marks to the display
    static constexpr uint32_t kFlagGroundEffect = 0x20000;       ///< bit 17: ground surface to the mesh
    static constexpr uint32_t kFlagProbeGround = 0x40000;        ///< bit 18
    static constexpr uint32_t kFlagTestCollision = 0x80000;      ///< bit 19
    static constexpr uint32_t kFlagSnapToGround = 0x1000000;     ///< bit 24
    static constexpr uint32_t kCollisionClasses = 0x7FFC00;
    static constexpr uint32_t kInitFlags = 0x3c000;
    static constexpr uint32_t kStepResults = 0x383;
    /// Bits of the high word (bit n of the set is bit n - 32 here).
    static constexpr uint32_t kHighHanging = 1u << 1;            ///< bit 33
    static constexpr uint32_t kHighThrown = 1u << 3;             ///< bit 35: a stop posts 69
    static constexpr uint32_t kHighCheckFreeSpace = 1u << 5;     ///< bit 37
    static constexpr uint32_t kHighFollowRotation = 1u << 12;    ///< bit 44
    static constexpr uint32_t kHighGroundFound = 1u << 19;       ///< bit 51

    /// Probe sphere kinds and their names.
    static constexpr int32_t kSphereBody = 0;       ///< "DURL"
    static constexpr int32_t kSphereBodyPart = 1;   ///< "DUR_ADD"
    static constexpr int32_t kSphereCollect = 2;    ///< "COLLECT"
    static constexpr int32_t kSphereStrength = 4;   ///< "STRENGTH"

    static constexpr float kNoValue = -1612.0f;     ///< the value of a message that carries none
    static constexpr float kMaxSpeed = 100.0f;
    static constexpr int32_t kTouchCapacity = 8;

    /// The agents' side of the messages; set once at start-up, null in a bare scene.
    static MoverAgentLink* agentLink;

    ObjectMove_Z() : Manipulator_Z(kGroupMovers) {}
    void Init() override;
    void Reinit() override;
    /// Zeroes the velocity: the derived movers integrate instead.
    void Update(float dt) override;
    bool Mark() override;

    virtual void MoveToPos(SeadQuery& query, const Vec3f& position, Vec3f& target, Vec3f& speed, Vec3f& result,
                           float step);
    /// Places the node: SetPosition (target, flag). The direction (may be null) is for the
    /// movers that turn toward it.
    virtual void PlaceAt(const Vec3f& position, const Vec3f& target, const Vec3f* direction, float dt, int32_t flag);
    /// Puts the node at the position (the flag is for the movers that override it).
    virtual void SetPosition(const Vec3f& position, int32_t flag);
    /// Puts the node at the position with the world rotation.
    virtual void SetPositionRotation(const Vec3f& position, const Quat& rotation);
    /// Clears the per-step bits; target = position + velocity × dt; facing = the node's forward axis.
    virtual void StartMove(const Vec3f& position, Vec3f& target, Vec3f& facing, float dt);
    /// Moves the node to the position with the rotation and refreshes its world matrix at once.
    virtual void TeleportTo(const Vec3f& position, const Quat& rotation);
    /// Takes its node, the stood-on node and the partner's node out of collision queries.
    virtual void ExcludeFromCollision(float dt);
    virtual void CollideIfEnabled(SeadQuery& query, const Vec3f& position);
    /// The collision-aware move: snaps to the ground with bit 24, then MoveStep.
    virtual void MoveWithCollision(SeadQuery& query, const Vec3f& start, Vec3f& target, Vec3f& delta, Vec3f& next,
                                   float dt);
    virtual void MoveStep(SeadQuery& query, const Vec3f& start, const Vec3f& previous, const Vec3f& target,
                          float dt, int32_t flag);
    virtual void RestoreCollision(SeadQuery& query);
    virtual void TestCollision(int32_t a);
    virtual void OnCollision(const void* record, int32_t b);
    virtual int32_t SetCollisionParams(const uint32_t (&block)[8]);
    /// The downward ground search under the "DURL"-less probe sphere.
    virtual void RunCollisionQuery(SeadQuery& query, float dt);
    virtual void CollideWithWorld(Handle_Z world, float dt);
    virtual bool CanCollide(const MoveHit& hit, const Vec3f& position);
    virtual bool OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag);
    /// A touch of a sphere test (one contact of the list); true accepts it.
    virtual bool OnTouch(const Contact& touch, const Vec3f& position);
    virtual void NotifyOwnerHit(Node_Z* node, const Vec3f& point, uint32_t low, uint32_t high, int32_t ignored);
    /// The ground-height probe under the position.
    virtual void ProbeGround(SeadQuery& query, const Vec3f& position);
    virtual float GetProbeDistance();
    virtual float GetLimitValue();
    virtual void SetSecondaryLimit(float value);
    virtual void SetLimitValue(float value);
    virtual void ClearLimitValue();
    /// Stores the node and, when it resolves, its owning agent; saves the node's state.
    virtual void SetOwner(const Handle_Z* ownerNode);
    /// The probe sphere of the kind in world space; false when the node's object has none.
    virtual bool QueryContacts(Sphere& out, int32_t kind, int32_t ignored);
    /// The address of the handle of the node it moves.
    virtual Handle_Z* GetNodeHandle();
    virtual Vec3f GetWorldPosition();
    virtual bool RelinkParent();
    virtual void RestoreNodeState();
    virtual void SaveNodeState();
    /// Unless the node is locked (flag bit 19), re-parents it keeping its world transform.
    virtual void AttachNodeTo(Handle_Z node, Node_Z& parent, bool refresh);
    /// Under the root of its tree, falling with (0, -9.8, 0).
    virtual void DropToRoot();
    /// Ends a throw (message 69 with high bit 35) and stops.
    virtual void NotifyStopped();
    /// Bit 15: the "STRENGTH" sphere pushes the secondary dynamics of the animated agents it
    /// brushes past, with the strength 20 x max(|start - target|, radius); moves nothing.
    virtual void PushNearbyDynamics(SeadQuery& query, const Vec3f& start, const Vec3f& target, int32_t flag);
    virtual void CollideWithObjectsMasked(Handle_Z world, int32_t repeat);
    /// The touch list of the collision volumes the "COLLECT" sphere overlaps: enters, stays and
    /// leaves reach the volumes' agents and this mover's owner. Eight entries; a volume beyond
    /// them waits for a free entry, so that every enter is matched by one leave.
    virtual void CollideWithObjects(NodeWorld& world, int32_t repeat);
    /// Records the surface under a position, or follows it with useSurface.
    virtual void ApplyHit(Vec3f& out, SeadQuery& query, const Vec3f& position, const Vec3f& delta, Vec3f& a,
                          Vec3f& b, int32_t flag, bool useSurface);
    /// The moving-platform follow.
    virtual void ApplyHitImpulse(Vec3f& displacement, const Vec3f& position, Vec3f& correction, Vec3f& target);
    virtual void SetSurfaceContact(const MoveHit& hit, const Vec3f& offset);
    virtual bool ClearSurfaceContact(bool a);
    virtual Node_Z* GetSurfaceContact(Vec3f& point, Vec3f& carried, Vec3f& offset, Vec3f& forward);

    /// Play's object step: the node's world position, world preparation and linked collisions.
    virtual Vec3f GetNodeMatrix();
    virtual void PrepareWorldStep(Handle_Z world, float step);
    virtual void CollideLinkedObjects(SeadQuery& query);
    virtual void SetCameraAgent(const Handle_Z* cameraAgent);

    /// Puts the mover on the ground under position (a start point).
    void PlaceOnGround(NodeWorld& world, const Vec3f& position, const Quat& rotation);
    /// True on the frames where the work of the period and phase pair runs.
    static bool RunsThisFrame(uint32_t period, uint32_t phase, uint32_t frame);

    void SetNode(Handle_Z node) { nodeHandle = node; }
    Handle_Z GetOwner() const { return owner; }
    /// The agent that owns this mover, given by the agent itself when it takes the mover (before any
    /// node is bound, so SetOwner cannot find it through the node yet).
    void SetOwnerAgent(Handle_Z agent) { owner = agent; }
    Node_Z* GetNode() const;
    NodeWorld* GetQueryWorld() const;

    Quat surfaceRotationDelta;
    Quat savedRotation;
    uint32_t ownCategories[2] = {};
    uint32_t moveFlags = 0;          ///< low word of the motion flags
    uint32_t moveFlagsHigh = 0;      ///< high word
    Vec3f velocity;
    Vec3f acceleration;
    Vec3f savedPosition;
    Handle_Z partner;
    Handle_Z touchList[kTouchCapacity];
    int32_t touchCount = 0;
    uint32_t periods[2] = {};        ///< object collision, ground probe
    uint32_t phases[2] = {};
    float savedScale = 1.0f;
    float heightAboveGround = -1.0f;
    Handle_Z savedParent;
    Handle_Z stoodOn;
    uint32_t collisionParams[8] = {};
    SurfaceContact surface;
    /// The viewport that shows this move's player; -1 for none.
    int32_t viewIndex = -1;

protected:
    /// Posts a message to an agent through agentLink (nothing without one or for a null key).
    void PostTo(Handle_Z agent, int32_t key, Handle_Z sender, float value) const;
    bool AgentExists(Handle_Z agent) const;

    Handle_Z nodeHandle;
    Handle_Z owner;
};
