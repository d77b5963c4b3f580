#include "engine/world/ObjectLightRecord.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/SystemDatas_Z.h"

namespace {

constexpr uint32_t kFlagDrawParam = 0x400u;
constexpr uint32_t kFlagPositioned = 0x8000000u;
const Vec3f kDown(0.0f, -1.0f, 0.0f);

// The direction a light shines on the object.
Vec3f LightDirection(const LightData_Z& light, const Vec3f& referencePosition)
{
    if ((light.lightFlags & kFlagPositioned) == 0)
        return light.direction;
    Vec3f d = light.position - referencePosition;
    return d.SetLength(1.0f) ? d : kDown;
}

void TakeValues(ObjectLightRecord& record, const LightData_Z& light)
{
    record.direction = light.direction;
    for (int i = 0; i < 3; ++i) {
        record.colour[i] = light.colour[i];
        record.parameters[i] = light.parameters[i];
    }
}

} // namespace

void SetDrawParam(Object_Z& object, ObjectLightRecord* record, Handle_Z lightData)
{
    object.flags |= kFlagDrawParam;
    if (record != nullptr && !record->IsFrozen())
        record->lightData = lightData;
}

bool SetLightPose(ObjectLightRecord* record, const Vec3f& position, const float colour[3], const Vec3f& direction)
{
    if (record == nullptr)
        return false;
    record->position = position;
    for (int i = 0; i < 3; ++i)
        record->colour[i] = colour[i];
    record->direction = direction;
    return true;
}

void CopyLightRecord(ObjectLightRecord& target, LightRecordOwner& targetOwner, const ObjectLightRecord& source,
                     const LightRecordOwner& sourceOwner)
{
    target.lightData = source.lightData;
    target.direction = source.direction;
    target.position = source.position;
    for (int i = 0; i < 3; ++i) {
        target.colour[i] = source.colour[i];
        target.parameters[i] = source.parameters[i];
    }
    targetOwner = sourceOwner;
}

void AimLightRecord(ObjectLightRecord& record, const Vec3f& nodePosition)
{
    const auto* light = dynamic_cast<LightData_Z*>(record.lightData.Get());
    if (light == nullptr || (light->lightFlags & kFlagPositioned) == 0)
        return;
    Vec3f d = nodePosition - light->position;
    record.direction = d.SetLength(1.0f) ? d : kDown;
}

void InitObjectPlacement(LightRecordOwner& owner, ObjectLightRecord& record, const Vec3f& referencePosition, float dt)
{
    if (record.IsFrozen())
        return;
    if (owner.target.Get() == nullptr && gData.systemDatas != nullptr)
        owner.target = gData.systemDatas->DefaultSunLight;
    record.holderValue = owner.passedOn;
    const auto* next = dynamic_cast<LightData_Z*>(owner.target.Get());
    const auto* current = dynamic_cast<LightData_Z*>(record.lightData.Get());
    if (current == nullptr) {
        record.lightData = owner.target;
        if (next != nullptr)
            TakeValues(record, *next);
        record.blendTime = 0.0f;
        return;
    }
    if (next == nullptr || current == next)
        return;
    if (record.blendTime == 0.0f)
        record.blendTarget = owner.target;
    record.blendTime += dt;
    if (record.blendTime >= ObjectLightRecord::kBlendSeconds) {
        record.blendTime = 0.0f;
        record.lightData = owner.target;
        TakeValues(record, *next);
        return;
    }
    const float f = record.blendTime * (1.0f / ObjectLightRecord::kBlendSeconds);
    for (int i = 0; i < 3; ++i) {
        record.colour[i] = current->colour[i] + (next->colour[i] - current->colour[i]) * f;
        record.parameters[i] = current->parameters[i] + (next->parameters[i] - current->parameters[i]) * f;
    }
    // The direction turns from the current light's to the new one's along the shorter arc, so
    // that it starts and ends on each light's own direction.
    const Vec3f from = LightDirection(*current, referencePosition);
    const Quat turn = Quat::FromTwoVectors(from, LightDirection(*next, referencePosition));
    record.direction = Quat::RotateVector(Quat::Slerp(Quat(), turn, f), from);
}
