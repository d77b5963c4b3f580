#include "engine/agents/CameraAgent_Z.h"

#include "engine/agents/ABC_ScriptManager.h"

BehaviorTable* CameraAgent_Z::behaviorTable = nullptr;

CameraAgent_Z::CameraAgent_Z()
{
    flags |= kCameraFlag;
}

BehaviorTable* CameraAgent_Z::GetBehaviorTable() const
{
    return behaviorTable;
}

void CameraAgent_Z::SetBehaviorTable(BehaviorTable* table)
{
    behaviorTable = table;
}

void CameraAgent_Z::ApplyBehaviorSets(int32_t key)
{
    ApplyBehaviorSet(behaviorTable, *this, key);
    Agent_Z::ApplyBehaviorSets(key);
}

void CameraAgent_Z::Sleep()
{
    Park();
}

void CameraAgent_Z::WakeUp()
{
    Schedule();
}

void CameraAgent_Z::AttachToTarget(Handle_Z newTarget)
{
    target = newTarget;
}

void CameraAgent_Z::SetViewIndex(int32_t index)
{
    viewIndex = index;
}

void CameraAgent_Z::RegisterBehaviors()
{
    Agent_Z::RegisterBehaviors();
}

void CameraAgent_Z::UnregisterBehaviors(ABC_ScriptManager& manager)
{
    manager.FreeBehaviorTable(behaviorTable);
}
