#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

struct LightRecordOwner;
struct ObjectLightRecord;

/// Hands an object the environment (the light data) of the volume agent's node: the node's own
/// light data, or the world's default sun when it names none. The object's record cross-fades to
/// it over 0.2 s advanced by dt, so a dt of 0.2 or more switches at once. Nothing without a record
/// or when the agent has no node. position is the object's, for lights with a position.
void SpawnOnAgentObject(Handle_Z volumeAgent, ObjectLightRecord* record, LightRecordOwner& owner,
                        const Vec3f& position, float dt);
