#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "game/vehicles/PilotLimbs.h"

#include <cstdint>

class BoneNode_Z;
class IT_DynPilotMove_G;
class IT_Pilot;
class Node_Z;
class Skel_Z;

/// The kinds of link between two ragdoll bodies.
enum class PilotRagdollLinkKind { Leg, Spine, Arm, Hinge };
/// One of the thirteen links: bodies by slot (a owns the link), anchors in each body's frame.
struct PilotRagdollLink {
    int32_t a;
    int32_t b;
    PilotRagdollLinkKind kind;
    Vec3f anchorA;
    Vec3f anchorB;
};
/// The ragdoll's links in the order they are made.
const PilotRagdollLink (&GetPilotRagdollLinks())[13];

/// The ragdoll bodies as the figure follows them, by slot: where each is and whether the physics
/// world has placed it (a body that is missing counts as not placed).
struct PilotRagdollBodies {
    Vec3f positions[10];
    uint8_t placed[10] = {};
};
/// The figure's rotation on a ragdoll frame: the hips body's at once on the first frame, then
/// lagging behind it.
Quat FollowRagdollRotation(bool firstFrame, const Quat& hips, const Quat& figure, float dt);
/// Lays a skeleton of at least 65 bone slots over the bodies, the figure turned by figureRotation:
/// while settling the free bones go from the rest pose toward the identity (boneList gathers
/// every bone once), the hips go to the origin and nine bones are aimed from body to body.
void PoseFigureOnRagdoll(Skel_Z& skeleton, DynArray_Z<BoneNode_Z*, 8>& boneList, const Quat& figureRotation,
                         const PilotRagdollBodies& bodies, bool settling, float dt);

/// What one frame of the figure does: its animation interval and whether the limb IK runs.
struct PilotFrameChoice {
    float interval;
    bool runIk;
};
/// At 25 units (squared 625) or more the figure animates at 10 Hz without IK; nearer at 60 Hz,
/// with the IK while it rides and no "VI_BIKE" cut-scene is loaded in a state but finished
/// (bikeRtcState < 0: none loaded).
PilotFrameChoice ChoosePilotFrame(float distanceSq, bool ejected, int32_t bikeRtcState);

/// The pilot figure's mover. While the figure rides it bends both legs and both arms each frame
/// so that feet and hands land on the vehicle rig's IK markers, and throttles the figure's
/// animation rate by its distance to the local player's camera; while the pilot is ejected it
/// lays the figure over the ten ragdoll bodies instead. Created by IT_Pilot; update group 17;
/// main thread; seconds.
class IT_PilotMove : public LodMove_Z {
public:
    static constexpr int32_t kRagdollBodies = 10;
    static constexpr int32_t kRagdollLinks = 13;
    /// Mover flag bits 10 to 22: the inherited collision and motion options, all off.
    static constexpr uint32_t kClearedMoveFlags = 0x007FFC00;
    /// The IK runs within 25 units of the local player's camera; farther figures animate at 10 Hz.
    static constexpr float kIkRangeSq = 625.0f;
    static constexpr float kFarInterval = 0.1f;
    static constexpr float kNearInterval = 0.016666668f;
    /// The loaded cut-scene that stops the IK while it plays, and its finished state.
    static constexpr const char* kBikeRtc = "VI_BIKE";
    static constexpr int32_t kRtcFinished = 5;
    /// The resource node of a ragdoll body.
    static constexpr const char* kRagdollResource = "IT_DYN_PILOT";
    /// The free bones go back toward the identity for this long after ejection.
    static constexpr float kRagdollSettleTime = 0.33f;

    void Init() override;
    void Reinit() override;
    /// The distance throttle and, while riding and within range, the limb IK.
    void Update(float dt) override;
    /// Called by the game's object lists every frame: follows the ragdoll (only the frame time is used).
    void MoveToPos(SeadQuery& query, const Vec3f& position, Vec3f& target, Vec3f& speed, Vec3f& result,
                   float step) override;

    /// Feet, right then left, and hands, right then left, onto the rig's markers.
    void SolveFeet(const PilotFigureFrame& figure, PilotMarkerSource& markers, float dt);
    void SolveHands(const PilotFigureFrame& figure, PilotMarkerSource& markers, float dt);

    // The ragdoll (IT_PilotMove_Ragdoll.cpp).
    /// Spawns the ten bodies at the figure's bones and links them; nothing when ejected already.
    void Eject();
    void SetRagdollVelocity(const Vec3f& velocity);
    /// Freezes and hides the bodies and gives the figure back to its animation; nothing unless ejected.
    void Restore();
    /// Lays the figure over the bodies: its root on the hips body, nine bones aimed from body to body.
    void FollowRagdoll(float dt);
    /// A body of "IT_DYN_PILOT" at the bone with that mass; handle 0 when the bone is missing.
    Handle_Z SpawnRagdollBody(int32_t boneId, float mass);
    /// The four kinds of link between two bodies (slots), anchors in each body's own frame.
    void LinkLeg(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB);
    void LinkSpine(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB);
    void LinkArm(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB);
    void LinkHinge(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB);
    /// The mover of a ragdoll body slot; null when it does not resolve.
    IT_DynPilotMove_G* RagdollBody(int32_t slot) const;

    /// The figure's skeleton instance: the skinned node's, else the one its player drives.
    Skel_Z* GetFigureSkeleton() const;
    IT_Pilot* GetPilot() const;

    uint8_t ejected = 0;
    uint8_t firstRagdollFrame = 0;
    float ragdollClock = 0.0f;
    /// Every bone of the figure, gathered on the first ragdoll steps.
    DynArray_Z<BoneNode_Z*, 8> boneList;
    /// The vehicle agent (set by IT_Pilot::SetVehicle) and the object carrying its rig.
    Handle_Z vehicle;
    Handle_Z rig;
    PilotLimbState limbs[kPilotLimbCount];
    Handle_Z ragdollBodies[kRagdollBodies];
    /// A skeleton too short for the ragdoll or the IK is reported once.
    uint8_t shortSkeletonLogged = 0;

private:
    void AddRagdollLink(int32_t a, int32_t b, Vec3f anchorA, Vec3f anchorB, bool rescale);
    void RunLimbIk(float dt);
    void ClearMoveOptions();
};
