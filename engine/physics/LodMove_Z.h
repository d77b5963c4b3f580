#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/physics/ObjectThrow_Z.h"

#include <cstdint>

struct Contact;
struct MoverProbeList;

/// The pick-up curve of a carried object: a cubic from where it was taken to the hand bone.
struct CarryCurve {
    Vec3f start;
    Vec3f end;
    Vec3f a;
    Vec3f b;
    Vec3f c;
    Vec3f d;
    Quat startRotation;
    Quat endRotation;
};

/// The mover of everything that walks, drives, hangs or is carried. On top of the thrown-object
/// mover it cuts a requested move into sub-steps of half a probe radius, lands each on the
/// ground, pushes its probe spheres out of the world in up to 21 rounds and snaps back onto the
/// ground; positions can be forwarded to a proxy mover. The creature, player, tornado, item and
/// vehicle movers derive from it and override the empty hooks. Created by the class manager;
/// main thread; world units, seconds.
class LodMove_Z : public ObjectThrow_Z {
public:
    /// Low motion bits added by Init: 2, 22, 25 and 26.
    static constexpr uint32_t kLodInitFlags = 0x6400004;
    static constexpr uint32_t kFlagPickWhileHeld = 1u << 2;
    static constexpr uint32_t kFlagSolidSteps = 1u << 10;
    static constexpr uint32_t kFlagFreeMove = 1u << 11;
    static constexpr uint32_t kFlagWideSphereTests = 1u << 12;
    static constexpr uint32_t kFlagCarriedTouches = 1u << 6;
    static constexpr uint32_t kFlagSeekHold = 1u << 21;
    static constexpr uint32_t kFlagBoneRotation = 1u << 23;
    static constexpr uint32_t kFlagConfirmHold = 1u << 22;
    static constexpr uint32_t kFlagBodyPartProbe = 1u << 25;
    static constexpr uint32_t kFlagCarriedProbe = 1u << 26;
    /// Node flag bits: 13 without 28 hands the move to the base mover.
    static constexpr uint32_t kNodeBaseMove = 0x2000;
    static constexpr uint32_t kNodeBaseMoveMask = 0x10002000;
    /// High bits (bit n of the set is bit n - 32 of moveFlagsHigh).
    static constexpr uint32_t kHighHeldLong = 1u << 2;           ///< 34
    static constexpr uint32_t kHighRidden = 1u << 4;             ///< 36
    static constexpr uint32_t kHighKeepGroundHit = 1u << 6;      ///< 38
    static constexpr uint32_t kHighRiddenLanded = 1u << 7;       ///< 39
    static constexpr uint32_t kHighNoSideways = 1u << 12;        ///< 44
    static constexpr uint32_t kHighTooSteep = 1u << 13;          ///< 45
    static constexpr uint32_t kHighRoundsOut = 1u << 18;         ///< 50
    static constexpr uint32_t kHighLandedHard = 1u << 20;        ///< 52
    static constexpr int32_t kMaxSubSteps = 20;
    static constexpr int32_t kHandBone = 17;
    static constexpr float kPickUpTime = 0.2f;
    static constexpr int32_t kMaxPushRounds = 20;

    void Init() override;
    void Reinit() override;
    void ExcludeFromCollision(float dt) override;
    void MoveWithCollision(SeadQuery& query, const Vec3f& start, Vec3f& target, Vec3f& delta, Vec3f& next,
                           float dt) override;
    void RestoreCollision(SeadQuery& query) override;
    /// The carried object's and the proxy's ground probes, else the base ground probe.
    void RunCollisionQuery(SeadQuery& query, float dt) override;
    /// A hard landing (hit flag bit 3) sets high bit 52, takes (0, 1, 0) as the contact normal
    /// and posts 80 to the owner from the hit node's agent; a hit with flag bit 5 starts the hit
    /// node's animation.
    bool OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag) override;
    /// Queries the "COLLECT" sphere and hands it to OnCollision.
    void TestCollision(int32_t a) override;
    Vec3f GetWorldPosition() override;
    void SetPosition(const Vec3f& position, int32_t flag) override;
    void SetPositionRotation(const Vec3f& position, const Quat& rotation) override;
    /// Thrown: the thrown-object placing; carried: at position; a base-move node: at target;
    /// otherwise at target, turned about the up axis to face away from the direction.
    void PlaceAt(const Vec3f& position, const Vec3f& target, const Vec3f* direction, float dt, int32_t flag) override;
    /// With true: lets go of a hold. Otherwise, while hanging: the climb onto the hold; false
    /// (still hanging) when the way up is blocked.
    bool ClearSurfaceContact(bool release) override;
    /// The pick-up of the nearest carryable object under the "COLLECT" sphere.
    void OnThrowHit(SeadQuery& query, const Vec3f& previous, const Vec3f& target) override;
    virtual int32_t GetLodIndex();
    /// Empty hooks for the creature, player, tornado and item movers.
    virtual void LodHookA();
    virtual void LodHookB();
    virtual void LodHookC();
    virtual void GetGroundVelocity(Vec3f& out);
    virtual void GetPlatformVelocity(Vec3f& out);
    virtual uint32_t& GetStateRef();
    virtual void SetState(uint32_t value);
    /// One sub-step of the free move: landing, push-out rounds, blocking, ground snap. offset and
    /// sphereRadius describe the body sphere relative to the position.
    virtual void StepWithCollision(SeadQuery& query, const Vec3f& start, const Vec3f& step, float radius,
                                   const MoverProbeList& probes, const Vec3f& offset, float sphereRadius, Vec3f& end);
    /// The hanging step; true when it handled the move. None here yet.
    virtual bool StepCarried(SeadQuery& query, const Vec3f& start, Vec3f& move, const Vec3f& delta, Vec3f& next,
                             float dt);
    virtual float GetHangOffset();
    virtual float GetHangDrop();
    virtual float GetHangReach();
    virtual float GetHangSpare();
    virtual float GetHangCheckDistance();
    /// The respawn path: Reinit, then the teleport, then the owner agent's reset.
    virtual void ReinitAndPlace(const Vec3f& position);

    /// The carried object follows the hand bone (bone 17) of the node's skeleton instance: a
    /// 0.2 s curve after the pick-up, then it sits at the bone. position and rotation are the
    /// carrier's new ones.
    void UpdateCarried(const Vec3f& position, const Quat& rotation);
    /// Forwards position reads and writes to the mover of the handle (none clears it).
    void SetProxy(Handle_Z mover);
    /// The down direction's rotation from (0, -1, 0).
    Quat DownRotation() const;

    CarryCurve carryCurve;
    Vec3f corrections[5];
    Vec3f downDirection{0.0f, -1.0f, 0.0f};
    float pickNearest = 0.0f;
    uint8_t pickFound = 0;
    Node_Z* pickNode = nullptr;
    uint32_t pickWords[2] = {};
    Handle_Z proxy;
    Vec3f proxyOffset;
    uint32_t state = 0;
    float timeConstant = 0.1f;
    uint32_t clearedWords[2] = {};
    uint32_t clearedBlock[4] = {};
    int32_t carryBones[3] = {17, 5, 6};
    uint8_t lodBytes[2] = {1, 1};

protected:
    ObjectMove_Z* ProxyMover() const;

private:
    bool HandBone(Vec3f& position, Quat& rotation, const Vec3f& carrierPosition, const Quat& carrierRotation);
    void StartPickUpCurve(ObjectThrow_Z& held, const Vec3f& bone, const Quat& boneRotation);
    bool CanPickUp(Node_Z& other);
    bool HangingBones(Vec3f& first, Vec3f& second);
    bool SeekHold(const Vec3f& start, Vec3f& move, const Vec3f& first, const Vec3f& second);
    bool Climb();
    bool ClimbPoint(NodeWorld& world, Node_Z& hold);
    void FreeMove(SeadQuery& query, const Vec3f& start, Vec3f& target, const Vec3f& delta, Vec3f& next, Vec3f v,
                  float dt);
    void StepValues(uint32_t (&spheres)[4], uint32_t (&rays)[4]) const;
    void LandStep(NodeWorld& world, const Vec3f& start, const Vec3f& step, const Vec3f& across, float reach,
                  const uint32_t (&rays)[4], Vec3f& end);
    bool PushOutRound(NodeWorld& world, const MoverProbeList& probes, const Quat& turn, const Vec3f& step,
                      const uint32_t (&spheres)[4], Vec3f& end, bool& touched);
    void SnapToGround(NodeWorld& world, const Vec3f& start, const Vec3f& offset, const Vec3f& across, float reach,
                      const uint32_t (&rays)[4], Vec3f& end);
};
