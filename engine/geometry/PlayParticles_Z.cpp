/*
 * Ties a player to one target node, whose emitter instances Reinit refreshes against the shared
 * particle pool; the per-frame Update does nothing here.
 */
#include "engine/geometry/PlayParticles_Z.h"

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"

void PlayParticles_Z::Init()
{
    Manipulator_Z::Init();
    SetGroup(kGroupParticlePlayers);
}

void PlayParticles_Z::Reinit()
{
    // Runs before the node test, so the reset flag is set even when there is no target.
    Reset();
    Node_Z* node = GetTargetNode();
    if (!node)
        return;
    if (auto* data = dynamic_cast<ParticlesData_Z*>(node->datas))
        for (EmitterInstance& instance : data->instances)
            instance.Refresh(gData.particlesManager);
}

void PlayParticles_Z::Update(float)
{
}

bool PlayParticles_Z::Mark()
{
    if (!Manipulator_Z::Mark())
        return false;
    if (BaseObject_Z* node = target.Get())
        node->Mark();
    return true;
}

void PlayParticles_Z::SetTarget(Handle_Z node)
{
    target = node;
}

void PlayParticles_Z::Reset()
{
    resetFlag = 1;
    if (Node_Z* node = GetTargetNode())
        node->LinkSeads(false);
}

void PlayParticles_Z::Stop()
{
    resetFlag = 0;
}

float PlayParticles_Z::GetValueA()
{
    return 0.0f;
}

float PlayParticles_Z::GetValueB()
{
    return 0.0f;
}

Node_Z* PlayParticles_Z::GetTargetNode() const
{
    // Gives null when the handle resolves to nothing or to an object that is not a node, so
    // callers test the result.
    return dynamic_cast<Node_Z*>(target.Get());
}
