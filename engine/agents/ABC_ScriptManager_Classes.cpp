/*
 * Registers the engine's agent classes with the class manager by walking one constant table at
 * start-up. For each row the class's behaviour hook runs first, when it has one, and then the
 * class itself is registered under its parent's name. The reverse pass hands this script manager
 * to the classes' own unregister functions. It is written out by hand and does not read the table,
 * so a change to the table does not reach it.
 */
#include "engine/agents/ABC_ScriptManager.h"

#include "engine/agents/Agent_Z.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/agents/AnimatedMsgAgent_Z.h"
#include "engine/agents/CameraAgent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/agents/LodDynAgent_Z.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/agents/PhysAgent_Z.h"
#include "engine/agents/RtcAgent_Z.h"
#include "engine/agents/SkinAgent_Z.h"
#include "engine/agents/SubLevelVolumeAgent_Z.h"
#include "engine/agents/VolumeAgent_Z.h"
#include "engine/agents/Throwable_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

namespace {

// Parents are given by name, so a row may refer to a class that is registered later: CameraAgent_Z
// comes first and names Agent_Z, which is the second row.
struct AgentClassLine {
    const char* parent;
    const char* name;
    // Null in the VolumeAgent_Z row, while its child SubLevelVolumeAgent_Z does have a factory.
    ClassManager_Z::Factory factory;
    // Null when there is no hook to call, as for SubLevelVolumeAgent_Z; the loop tests it before
    // the call.
    void (*registerBehaviors)();
};

// The record order is observable (record indices), so it is the start-up order. Classes whose
// own code is not built yet are registered without a factory and keep their place.
constexpr AgentClassLine kEngineAgentClasses[] = {
    {"Agent_Z", "CameraAgent_Z", &Construct<CameraAgent_Z>, &CameraAgent_Z::RegisterBehaviors},
    {"ABC_Agent", "Agent_Z", &Construct<Agent_Z>, &Agent_Z::RegisterBehaviors},
    {"Agent_Z", "AnimatedMsgAgent_Z", &Construct<AnimatedMsgAgent_Z>, &AnimatedMsgAgent_Z::RegisterBehaviors},
    {"AnimatedMsgAgent_Z", "AnimatedAgent_Z", &Construct<AnimatedAgent_Z>, &AnimatedAgent_Z::RegisterBehaviors},
    {"AnimatedAgent_Z", "LodDynAgent_Z", &Construct<LodDynAgent_Z>, &LodDynAgent_Z::RegisterBehaviors},
    {"AnimatedAgent_Z", "SkinAgent_Z", &Construct<SkinAgent_Z>, &SkinAgent_Z::RegisterBehaviors},
    {"AnimatedMsgAgent_Z", "RtcAgent_Z", &Construct<RtcAgent_Z>, &RtcAgent_Z::RegisterBehaviors},
    {"AnimatedAgent_Z", "MovingAgent_Z", &Construct<MovingAgent_Z>, &MovingAgent_Z::RegisterBehaviors},
    {"MovingAgent_Z", "Throwable_Z", &Construct<Throwable_Z>, &Throwable_Z::RegisterBehaviors},
    {"Throwable_Z", "LodAgent_Z", &Construct<LodAgent_Z>, &LodAgent_Z::RegisterBehaviors},
    {"LodAgent_Z", "PhysAgent_Z", &Construct<PhysAgent_Z>, &PhysAgent_Z::RegisterBehaviors},
    {"Agent_Z", "VolumeAgent_Z", nullptr, &VolumeAgent_Z::RegisterBehaviors},
    {"VolumeAgent_Z", "SubLevelVolumeAgent_Z", &Construct<SubLevelVolumeAgent_Z>, nullptr},
    {"Agent_Z", "ParticlesAgent_Z", &Construct<ParticlesAgent_Z>, &ParticlesAgent_Z::RegisterBehaviors},
};

} // namespace

void ABC_ScriptManager::RegisterClasses()
{
    // Without a class manager not even the behaviour hooks run, so the manager has to be in gData
    // before this call.
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    for (const AgentClassLine& line : kEngineAgentClasses) {
        if (line.registerBehaviors)
            line.registerBehaviors();
        classes->RegisterClass(line.parent, line.name, line.factory);
    }
}

void ABC_ScriptManager::UnregisterClasses()
{
    // Each class gets this manager because the manager does the freeing: Agent_Z, for one, passes
    // its static behaviour table to FreeBehaviorTable.
    CameraAgent_Z::UnregisterBehaviors(*this);
    Agent_Z::UnregisterBehaviors(*this);
    AnimatedMsgAgent_Z::UnregisterBehaviors(*this);
    AnimatedAgent_Z::UnregisterBehaviors(*this);
    LodDynAgent_Z::UnregisterBehaviors(*this);
    SkinAgent_Z::UnregisterBehaviors(*this);
    RtcAgent_Z::UnregisterBehaviors(*this);
    MovingAgent_Z::UnregisterBehaviors(*this);
    Throwable_Z::UnregisterBehaviors(*this);
    LodAgent_Z::UnregisterBehaviors(*this);
    VolumeAgent_Z::UnregisterBehaviors(*this);
    ParticlesAgent_Z::UnregisterBehaviors(*this);
}
