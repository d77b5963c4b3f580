/*
 * Gives a game agent its starting flags and the behaviour that restarts it on a message.
 * RestartEntry is the static function held by the behaviour entry; it forwards to the virtual
 * BehaviorRestartOnMsg, so a derived class can replace the reaction.
 */
#include "game/agents/BaseAgent_G.h"

#include "engine/physics/ObjectMove_Z.h"

BaseAgent_G::BaseAgent_G()
{
    flags |= kDefaultFlags;
    kindFlags |= kGameAgentKind;
}

void BaseAgent_G::Init()
{
    LodAgent_Z::Init();
    StartBehavior(kRestartBehavior, -1);
}

int32_t BaseAgent_G::RestartEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<BaseAgent_G&>(self).BehaviorRestartOnMsg(code, instance);
}

void BaseAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kRestartBehavior);
}

int32_t BaseAgent_G::BehaviorRestartOnMsg(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgRestart) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // The message is taken off first, so that the same one does not satisfy StateTest0 again.
        RemoveMessage(kMsgRestart);
        Reset();
        // An agent may have no mover; it is then only reset.
        if (ObjectMove_Z* mover = Move())
            mover->Reinit();
        return 1;
    default:
        return AnswerCommonCode(kRestartBehavior, code, instance);
    }
}

void BaseAgent_G::FollowVehicle(const Quat&, const Vec3f&) {}
