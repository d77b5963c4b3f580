/*
 * Ties a camera agent to its engine, one object reached through two interfaces: Manipulator_Z to
 * activate, deactivate and reinitialise it, CameraEngineLink for viewport, world and followed
 * object. Init makes the engine, AddToWorld binds it and spawns the view effects, and WakeUp and
 * Sleep then switch engine, effects and agent together until RemoveFromWorld gives the effects
 * back. AddToWorld needs the engine, so Init has to come first. Calls that find no engine skip the
 * engine's part.
 */
#include "engine/agents/CameraAgent_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/AgentGameLists.h"
#include "engine/agents/CameraEngineLink.h"
#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <cmath>
#include <cstdio>

// One table for the whole class: the virtual accessors below read and write this static, so a
// table set through one camera agent serves them all.
BehaviorTable* CameraAgent_Z::behaviorTable = nullptr;

namespace {

Node_Z* EffectNode(const ABC_Agent& effect)
{
    // Null when the agent is no Agent_Z or its node handle holds no Node_Z, so callers test the
    // result before touching node flags.
    const auto* agent = dynamic_cast<const Agent_Z*>(&effect);
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

CameraAgent_Z::CameraAgent_Z()
{
    flags |= kCameraFlag;
}

CameraAgent_Z::~CameraAgent_Z()
{
    // Only the handles are dropped here. Giving the effects back to the game is the work of
    // RemoveFromWorld, which needs the world.
    viewEffects.Clear();
    viewEffects.ShrinkToFit();
}

Manipulator_Z* CameraAgent_Z::Engine() const
{
    // The cast is made anew at each call, so a handle that has no object, or one of another type,
    // gives null instead of a stale pointer.
    return dynamic_cast<Manipulator_Z*>(cameraEngine.Get());
}

CameraEngineLink* CameraAgent_Z::EngineLink() const
{
    return dynamic_cast<CameraEngineLink*>(cameraEngine.Get());
}

void CameraAgent_Z::Init()
{
    ApplyBehaviorSets(0);
    // Without the flag or the class manager the handle stays null, and GetViewport then answers
    // from the agent's own viewIndex.
    if ((flags & kCameraFlag) != 0 && gData.classManager != nullptr)
        cameraEngine = gData.classManager->NewObjectAutoName("CameraEngineZone_Z");
}

bool CameraAgent_Z::Mark()
{
    // A false from the base ends the walk here: node, effects and engine are marked only after the
    // base has accepted the mark.
    if (!Agent_Z::Mark())
        return false;
    if (BaseObject_Z* shown = GetNode().Get())
        shown->Mark();
    for (const Handle_Z& effect : viewEffects)
        if (BaseObject_Z* object = effect.Get())
            object->Mark();
    if (BaseObject_Z* engine = cameraEngine.Get())
        engine->Mark();
    return true;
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
    // The class's own table is applied before the base class's sets, with the same key.
    ApplyBehaviorSet(behaviorTable, *this, key);
    Agent_Z::ApplyBehaviorSets(key);
}

void CameraAgent_Z::Sleep()
{
    if ((flags & kAgentAwake) != 0)
        return;
    if (Manipulator_Z* engine = Engine(); engine != nullptr && engine->IsActive())
        engine->Deactivate();
    for (const Handle_Z& handle : viewEffects) {
        auto* effect = dynamic_cast<ABC_Agent*>(handle.Get());
        if (effect == nullptr)
            continue;
        // kAgentAwake makes a Sleep like this one return early, so it is cleared before the
        // effect's Sleep is called. WakeUp does the same with kAgentAsleep.
        effect->ClearFlags(kAgentAwake);
        effect->SetFlags(kAgentAsleep);
        effect->Sleep();
        if (Node_Z* node = EffectNode(*effect))
            node->Hide(false);
    }
    Park();
}

void CameraAgent_Z::WakeUp()
{
    if ((flags & kAgentAsleep) != 0)
        return;
    if (Manipulator_Z* engine = Engine(); engine != nullptr && !engine->IsActive())
        engine->Activate();
    const int32_t viewport = GetViewport();
    for (const Handle_Z& handle : viewEffects) {
        auto* effect = dynamic_cast<ABC_Agent*>(handle.Get());
        if (effect == nullptr)
            continue;
        effect->ClearFlags(kAgentAsleep);
        effect->SetFlags(kAgentAwake);
        effect->WakeUp();
        if (auto* particles = dynamic_cast<ParticlesAgent_Z*>(effect))
            particles->Replace();
        if (Node_Z* node = EffectNode(*effect)) {
            // Hidden in every viewport but this camera's.
            node->flags |= kViewportHideBits;
            if (viewport >= 0)
                node->flags &= ~(kFirstViewportHide << viewport);
            node->LinkSeads(false);
        }
    }
    Schedule();
}

void CameraAgent_Z::Reset()
{
    if (Manipulator_Z* engine = Engine())
        engine->Reinit();
}

void CameraAgent_Z::AddToWorld(Handle_Z worldHandle)
{
    // The base enters the world first; an agent without an engine stops after that and gets no
    // view effects.
    Agent_Z::AddToWorld(worldHandle);
    CameraEngineLink* link = EngineLink();
    if (link == nullptr)
        return;
    link->BindWorld(worldHandle);
    auto* game = dynamic_cast<AgentGameLists*>(worldHandle.Get());
    const SystemDatas_Z* libraries = gData.systemDatas;
    for (int32_t i = 0; i < kViewEffects; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "FX_VP_%d", static_cast<int>(i));
        const NameKey_Z key = NameKeyOf(name);
        // An effect missing from the libraries is skipped by itself, so the list can hold fewer
        // than four handles and an index in it need not match the number in the name.
        if (libraries == nullptr || game == nullptr || libraries->FindLibObject(key, kEffectKind).Get() == nullptr)
            continue;
        const Handle_Z spawned = game->SpawnLibraryAgent(key, NameKeyOf("ParticlesAgent_Z"));
        auto* effect = dynamic_cast<ABC_Agent*>(spawned.Get());
        if (effect == nullptr)
            continue;
        // Handles are appended, so RemoveFromWorld must empty the list before the agent enters a
        // world again.
        viewEffects.Add(spawned);
        effect->Sleep();
        effect->SetFlags(kAgentAwake | kAgentAsleep);
        if (Node_Z* node = EffectNode(*effect))
            node->Hide(false);
    }
}

void CameraAgent_Z::RemoveFromWorld()
{
    // The game is fetched before the base call, so the release loop does not depend on what
    // GetWorld returns once the agent has left.
    auto* game = dynamic_cast<AgentGameLists*>(GetWorld().Get());
    Agent_Z::RemoveFromWorld();
    if (game != nullptr)
        for (const Handle_Z& effect : viewEffects)
            game->ReleaseSpawnedAgent(effect);
    viewEffects.Clear();
    viewEffects.ShrinkToFit();
}

void CameraAgent_Z::SetViewport(int32_t index)
{
    // The agent keeps its own copy for when there is no engine. Hide bits of the effects are not
    // touched here; WakeUp works them out from the viewport.
    viewIndex = index;
    if (CameraEngineLink* link = EngineLink())
        link->SetViewportIndex(index);
}

void CameraAgent_Z::PassToEngine(const Vec3f& vector, float value)
{
    if (CameraEngineLink* link = EngineLink())
        link->TakeVector(vector, value);
}

int32_t CameraAgent_Z::GetViewport() const
{
    const CameraEngineLink* link = EngineLink();
    return link != nullptr ? link->GetViewportIndex() : viewIndex;
}

void CameraAgent_Z::SetEngineObject(const Handle_Z& object)
{
    // Kept even without an engine, so GetTarget answers with the last object set.
    target = object;
    if (CameraEngineLink* link = EngineLink())
        link->SetFollowedObject(object);
}

void CameraAgent_Z::AttachToTarget(Handle_Z newTarget)
{
    SetEngineObject(newTarget);
}

void CameraAgent_Z::SetViewIndex(int32_t index)
{
    SetViewport(index);
}

int32_t CameraAgent_Z::CameraEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    // The cast is unchecked: self must be a CameraAgent_Z. The call behind it is virtual, so a
    // derived camera's override runs.
    return static_cast<CameraAgent_Z&>(self).CameraBehavior(code, instance);
}

int32_t CameraAgent_Z::CameraBehavior(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgSleepViewport) ? 1 : 0;
    case BehaviorCode::StateAction0: {
        // Value and sender are read before RemoveMessage takes the message away. Truncation goes
        // toward zero, so 1.9 names viewport 1.
        const int32_t viewport = static_cast<int32_t>(std::trunc(GetMsgValue()));
        const auto* sender = dynamic_cast<const ABC_Agent*>(GetMsgSender().Get());
        const bool keeps = sender != nullptr && (sender->GetFlags() & kSenderKeepsCameras) != 0;
        // The message is used up even when it names another viewport or its sender keeps cameras
        // awake.
        RemoveMessage(kMsgSleepViewport);
        if (viewport == GetViewport() && !keeps)
            Sleep();
        return 1;
    }
    default:
        return AnswerCommonCode(kCameraBehavior, code, instance);
    }
}

void CameraAgent_Z::RegisterBehaviors()
{
    Agent_Z::RegisterBehaviors();
    // A temporary agent is enough here: Init is never called on it, so it makes no engine, and it
    // is gone when the function returns.
    CameraAgent_Z prototype;
    RegisterMsgReactions(prototype, kCameraBehavior);
}

void CameraAgent_Z::UnregisterBehaviors(ABC_ScriptManager& manager)
{
    manager.FreeBehaviorTable(behaviorTable);
}
