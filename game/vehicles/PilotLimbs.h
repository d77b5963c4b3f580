#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Skel_Z;

/// The bone ids of the pilot figure: fixed entries of the animation manager's bone-name list
/// (25 to 32) and the ids under which the game enters the figure's further bones at start-up
/// (50 and on, in the order of the game's bone-name table).
namespace PilotBone {
constexpr int32_t kHips = 25;
constexpr int32_t kLeftHand = 27;
constexpr int32_t kLeftLeg = 28;
constexpr int32_t kLeftFoot = 29;
constexpr int32_t kRightHand = 30;
constexpr int32_t kRightLeg = 31;
constexpr int32_t kRightFoot = 32;
constexpr int32_t kSpine = 50;
constexpr int32_t kChest = 51;
constexpr int32_t kLeftClavicle = 54;
constexpr int32_t kLeftUpperArm = 55;
constexpr int32_t kLeftForearm = 56;
constexpr int32_t kRightClavicle = 57;
constexpr int32_t kRightUpperArm = 58;
constexpr int32_t kRightForearm = 59;
constexpr int32_t kLeftThigh = 62;
constexpr int32_t kRightThigh = 64;
/// The bone table a skeleton needs for the hips step and for the limbs and the aiming.
constexpr int32_t kHipsTableSize = 26;
constexpr int32_t kFullTableSize = 65;
} // namespace PilotBone

/// The names the game enters after the animation manager's own 50 (its first 15 entries): their
/// order gives the figure's further bones ids 50 to 64.
inline constexpr const char* kPilotBoneNames[] = {
    "SPINE",         "SPINE1",   "SPINE2",       "SPINE3", "LEFTSHOULDER", "LEFTARM",     "LEFTFOREARM", "RIGHTSHOULDER",
    "RIGHTARM",      "RIGHTFOREARM", "NECK",     "HEAD",   "LEFTUPLEG",    "LEFTTOEBASE", "RIGHTUPLEG",
};
class AnimationManager_Z;
/// Enters kPilotBoneNames in order (names entered already keep their ids); false when they do
/// not land on ids 50 to 64.
bool RegisterPilotBoneNames(AnimationManager_Z& animations);

/// The four limbs in the mover's order.
enum class PilotLimb : int32_t { RightHand, LeftHand, RightFoot, LeftFoot };
constexpr int32_t kPilotLimbCount = 4;

/// What the IK of one limb keeps between frames.
struct PilotLimbState {
    /// Start the next IK frame from the animated pose.
    uint8_t firstFrame = 1;
    /// The effector bone's model position as last applied.
    Vec3f storedPosition;
    /// Applied rotations of the effector, the middle joint and the upper joint.
    Quat applied[3];
    /// The IK ran on the last frame.
    uint8_t active = 0;
    /// Seconds of blending back to the animation after a release.
    float clock = 0.0f;
};

/// The limb's bones and marker.
struct PilotLimbBones {
    const char* marker;
    int32_t effector;
    int32_t middle;
    int32_t upper;
    /// A bone that must exist for the limb to run; -1 for none.
    int32_t further;
};
const PilotLimbBones& GetPilotLimbBones(PilotLimb limb);

/// Where the vehicle rig's IK markers are: a world position and rotation by the marker's name key.
class PilotMarkerSource {
public:
    virtual ~PilotMarkerSource() = default;
    virtual bool FindMarker(NameKey_Z key, Vec3f& position, Quat& rotation) = 0;
};

/// The figure as one limb step sees it: the skeleton instance and the figure node's world pose.
struct PilotFigureFrame {
    Skel_Z* skeleton = nullptr;
    Vec3f position;
    Quat rotation;
};

/// The bone flag with which the figure's animation takes a limb back (set on the upper joint).
constexpr uint32_t kPilotLimbReleasedFlag = 0x400;
/// How long a released limb blends back from its IK pose, in seconds.
constexpr float kPilotLimbBlendBack = 0.5f;

/// One frame of a limb's IK: the feet and hands reach for their markers through a three-joint
/// chain, damped over time; a limb released by its animation blends back for at most 0.5 s. A
/// missing bone or marker skips the limb for the frame without a message. Allocates nothing.
void SolvePilotLimb(PilotLimb limb, PilotLimbState& state, const PilotFigureFrame& figure, PilotMarkerSource& markers,
                    float dt);
