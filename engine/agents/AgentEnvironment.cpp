/*
 * Follows a volume agent to its node, picks the light that node stands for and starts the object's
 * light placement with it. A link that is missing or of another type turns into a null pointer,
 * which is tested before use.
 */
#include "engine/agents/AgentEnvironment.h"

#include "engine/agents/Agent_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/ObjectLightRecord.h"
#include "engine/world/World_Z.h"

void SpawnOnAgentObject(Handle_Z volumeAgent, ObjectLightRecord* record, LightRecordOwner& owner,
                        const Vec3f& position, float dt)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(volumeAgent.Get());
    const auto* node = agent != nullptr ? dynamic_cast<const Node_Z*>(agent->GetNode().Get()) : nullptr;
    if (record == nullptr || node == nullptr)
        return;
    // Light data of another type also gives null here, so such a node falls back to the world's
    // sun.
    const auto* light = dynamic_cast<const LightData_Z*>(node->lightData);
    owner.target = light != nullptr ? light->GetHandle() : World_Z::GetWorldSunLight(dynamic_cast<const World_Z*>(NodeWorld::Get(node->worldIndex)));
    InitObjectPlacement(owner, *record, position, dt);
}
