#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Object_Z;

/// The light an object is drawn with: it follows the light data (a LightData_Z) that applies to
/// the object and blends to a new one over 0.2 s. Held next to the object by its owner. Main
/// thread; seconds.
struct ObjectLightRecord {
    static constexpr uint32_t kFlagFrozen = 0x1000000u;
    static constexpr float kBlendSeconds = 0.2f;

    uint32_t flags = 0;
    float blendTime = 0.0f;
    Vec3f direction;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    Vec3f position;
    float parameters[3] = {0.0f, 0.0f, 0.0f};
    /// The light data the record follows.
    Handle_Z lightData;
    /// The light data being blended in.
    Handle_Z blendTarget;
    /// The owner's passed-on value, as last copied.
    uint32_t holderValue = 0;

    bool IsFrozen() const { return (flags & kFlagFrozen) != 0; }
};

/// What the owner of a light record keeps: the light data that should apply and a value passed
/// on to the record.
struct LightRecordOwner {
    Handle_Z target;
    uint32_t passedOn = 0;
};

/// Object_Z::SetDrawParam: marks the object as drawn with a parameter (flag 0x400) and, unless the
/// record is frozen, makes the record follow the light data.
void SetDrawParam(Object_Z& object, ObjectLightRecord* record, Handle_Z lightData);
/// Object_Z::SetLightPose: false when there is no record.
bool SetLightPose(ObjectLightRecord* record, const Vec3f& position, const float colour[3], const Vec3f& direction);
/// Object_Z::CopyLightRecord: the source's light data, direction, colour, position, parameters
/// and owner fields.
void CopyLightRecord(ObjectLightRecord& target, LightRecordOwner& targetOwner, const ObjectLightRecord& source,
                     const LightRecordOwner& sourceOwner);
/// Object_Z::AimLightRecord: for a light with a position (flag 0x8000000), the record points from
/// the light to the object's node, or straight down when they coincide.
void AimLightRecord(ObjectLightRecord& record, const Vec3f& nodePosition);
/// The blend step: the record follows the owner's target light data (the system's default sun
/// when the owner has none), blending colour, parameters and direction over 0.2 s of dt.
/// referencePosition is the object's position, for lights with a position.
void InitObjectPlacement(LightRecordOwner& owner, ObjectLightRecord& record, const Vec3f& referencePosition, float dt);
