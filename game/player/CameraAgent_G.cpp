/*
 * Gives the game camera its mover and keeps it asleep until there is something to follow. Init
 * creates a CameraMove_G and stores it as the agent's target; WakeUp and SendManipulatorMessage
 * then reach the mover through that target handle, so both do nothing if Init found no class
 * manager. The behaviour itself has a single state.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "game/player/CameraMove_G.h"
#include "game/player/PlayerAgents.h"

void CameraAgent_G::Init()
{
    CameraAgent_Z::Init();
    if (gData.classManager == nullptr)
        return;
    cameraMove = gData.classManager->NewObjectAutoName("CameraMove_G");
    GetTargetHandleRef() = cameraMove;
}

void CameraAgent_G::WakeUp()
{
    // A camera with nothing to follow stays asleep: the game wakes it again once its player's
    // mover is attached.
    const auto* move = dynamic_cast<const CameraEngine_Z*>(GetTargetHandleRef().Get());
    if (move == nullptr || move->targetHandle.Get() == nullptr)
        return;
    CameraAgent_Z::WakeUp();
}

void CameraAgent_G::SendManipulatorMessage(int32_t code, float value)
{
    if (auto* move = dynamic_cast<CameraEngine_Z*>(GetTargetHandleRef().Get()))
        move->OnMessage(code, value);
}

int32_t CameraAgent_G::GameCameraEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    // The cast is unchecked: this entry may only be registered for agents that are CameraAgent_G.
    return static_cast<CameraAgent_G&>(self).GameCameraBehavior(code, instance);
}

void CameraAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kGameCameraBehavior);
}

int32_t CameraAgent_G::GameCameraBehavior(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        // Started by event 0, which Init applies.
        if (instance != nullptr)
            DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::StateTest0:
        // The state's test passes only when the wait message is there.
        return GetMsg(kMsgWait) ? 1 : 0;
    case BehaviorCode::StateAction0:
        return 1;
    default:
        return AnswerCommonCode(kGameCameraBehavior, code, instance);
    }
}
