#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/collision/OrientedBox.h"

#include <cstdint>
#include <vector>

class BoneNode_Z;
class Node_Z;

/// A point mass that the vehicle moves on a spring inside a box ("V:DYN:" limb option).
struct RigLimb {
    Vec3f velocity;
    Vec3f position;
    float gravity = 9.81f;
    float damping = 10.0f;
    float spring = 100.0f;
    NameKey_Z pointKey = 0;
    Vec3f restPoint;
    float restRadius = 0.0f;
    NameKey_Z boxKey = 0;
    OrientedBox box = UnitRigBox();
    /// With "DYNADOPT", the position at the moment the part was set loose.
    Vec3f adoptedPosition;

    /// Identity axes, centre at the origin, row 3 all ones.
    static OrientedBox UnitRigBox();
};

/// A part of the vehicle that swings, spins or dangles and can break off ("V:DYN:" line).
struct RigDynamicPart {
    uint8_t started = 0;
    uint8_t detached = 0;
    uint8_t autostart = 0;
    uint8_t boxLimited = 0;
    uint8_t adopt = 0;
    /// Kept for the vehicle; nothing in the rig reads it.
    float damageLimit = 20.0f;
    float detachDamage = 30.0f;
    float swingAmplitude = 0.0f;
    Vec3f swingAxis{0.0f, 0.0f, 1.0f};
    float spinRate = 0.0f;
    float spinAngle = 0.0f;
    Vec3f spinAxis{0.0f, 0.0f, 1.0f};
    float damageSinceTrigger = 0.0f;
    float totalDamage = 0.0f;
    Quat rotation;
    Vec3f axisLock;
    /// Key of "DYN:" followed by the part's name.
    NameKey_Z nameKey = 0;
    NameKey_Z nodeKey = 0;
    OrientedBox limitBox = RigLimb::UnitRigBox();
    std::vector<RigLimb> limbs;

    /// Damage since the trigger beyond this sets the part loose.
    static constexpr float kTriggerDamage = 1.6f;

    /// Back to the state of a part that nothing has touched.
    void ResetRunState();
    /// Adds damage; past the trigger the part starts (its limbs' positions adopted with
    /// "DYNADOPT") and the damage since the trigger starts again from 0.
    void AddDamage(float amount);
};

/// A headlight: the cloned light node that the headlight switch hides and shows.
struct RigHeadlight {
    /// Key of "LIGHT:" followed by the light's name.
    NameKey_Z nameKey = 0;
    NameKey_Z wordKey = 0;
    Node_Z* node = nullptr;
};

/// One end of a link: a bone of the skeleton, or a named point in the mesh of another link.
struct RigLinkEnd {
    BoneNode_Z* bone = nullptr;
    int32_t wheelIndex = -1;
    /// The mesh's object name key until the link is resolved, then that link's index in the row.
    int32_t mesh = -1;
    NameKey_Z nodeKey = 0;
};

/// A mesh hung between two ends, or a wheel mesh, placed by the rig's local links.
struct RigLink {
    BoneNode_Z* ownerBone = nullptr;
    Vec3f axis{1.0f, 0.0f, 0.0f};
    BoneNode_Z* firstExtraBone = nullptr;
    int32_t firstExtraWheel = -1;
    BoneNode_Z* secondExtraBone = nullptr;
    int32_t secondExtraWheel = -1;
    /// "V:LINKWHEEL": the wheel mesh's name key, then the index of the link that owns it.
    int32_t wheelMesh = -1;
    int32_t dynamicPart = -1;
    int32_t headlight = -1;
    RigLinkEnd endA;
    RigLinkEnd endB;
    Node_Z* linkNode = nullptr;
    Vec3f placedPosition;
    Quat placedRotation;
    /// The user-define line that made the record, for diagnostics.
    const char* lineText = nullptr;
    int32_t lineLength = 0;
};

/// A wheel of a row: the cloned wheel node and where it was last placed.
struct RigWheel {
    Node_Z* node = nullptr;
    Vec3f position;
    Quat rotation;
};

/// The wheels and links of one level of detail.
struct RigRow {
    static constexpr int32_t kWheelCount = 6;
    RigWheel wheels[kWheelCount];
    std::vector<RigLink> links;
    Handle_Z livery;
};

/// What a skeleton assembles for a vehicle from its bones' user-define lines: per level of detail
/// a row of wheel nodes and link records, and the skeleton-wide dynamic parts and lights.
struct VehicleRig {
    static constexpr int32_t kWheelCount = RigRow::kWheelCount;
    /// Bend angles stop growing at 4 degrees.
    static constexpr float kMaxWheelBend = 0.06981317f;

    uint32_t word = 0;
    /// Filled and read by the vehicle.
    std::vector<uint8_t> vehicleRecords;
    float wheelSpin[kWheelCount] = {};
    Vec3f wheelAxis[kWheelCount];
    float wheelBend[kWheelCount] = {};
    /// World position of each wheel node as last placed; the origin until then.
    Vec3f wheelAttach[kWheelCount];
    std::vector<RigRow> rows;
    std::vector<RigDynamicPart> dynamicParts;
    std::vector<RigHeadlight> headlights;
    std::vector<Handle_Z> lightMaterials;
    Node_Z* rigNode = nullptr;

    VehicleRig() { Reset(); }

    /// Wheels straight and still, every dynamic part untouched.
    void Reset();
    /// Bends wheel w by 0.2 degrees per unit of damage, times the hit's reach (distance over
    /// radius), never past kMaxWheelBend.
    void BendWheel(int32_t w, float reach, float damage);
    /// The levels of detail with a row.
    int32_t GetRowCount() const { return static_cast<int32_t>(rows.size()); }
};
