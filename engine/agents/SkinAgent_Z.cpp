/*
 * Drives a skinned model's animations from behaviour codes. OnStart plays the start animation and
 * OnEnd plays the reaction through React, which posts message 79 to the agent itself with the
 * animation's duration as delay. StateTest0 then answers 1 once that message is there. SkinEntry
 * is the static bridge from the behaviour table to the member function.
 */
#include "engine/agents/SkinAgent_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/Animation_Z.h"

void SkinAgent_Z::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kSkinBehavior);
}

int32_t SkinAgent_Z::SkinEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<SkinAgent_Z&>(self).OnBehaviorMessage(code, instance);
}

float SkinAgent_Z::PlayBankAnim(int32_t index)
{
    const Handle_Z animation = FindAnim(index);
    if (AnimPlayerLink* target = Player())
        target->Play(animation, 0.0f, true);
    // The duration comes from the animation itself, so it is returned even when no player is there
    // to play it.
    const auto* resolved = dynamic_cast<const Animation_Z*>(animation.Get());
    return resolved ? resolved->duration : 0.0f;
}

void SkinAgent_Z::React()
{
    ABC_ScriptManager* scripts = ABC_ScriptManager::Instance();
    // The pending 79 goes first, or one left from an earlier reaction would report the end too
    // soon.
    if (scripts)
        scripts->CancelTimedMsgs(*this, kMsgReactDone);
    const float duration = PlayBankAnim(kReactAnimIndex);
    if (scripts)
        scripts->PostTimedMsg(kMsgReactDone, *this, duration, 0.0f);
}

int32_t SkinAgent_Z::OnBehaviorMessage(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::OnStart:
        PlayBankAnim(kStartAnimIndex);
        return 1;
    case BehaviorCode::CanStart:
    case BehaviorCode::Run:
        return GetMsg(kMsgReact) ? 1 : 0;
    case BehaviorCode::OnEnd:
        React();
        return 1;
    case BehaviorCode::StateTest0:
        // A fresh 78 outranks a 79 present with it.
        return GetMsg(kMsgReactDone) && !GetMsg(kMsgReact) ? 1 : 0;
    default:
        return AnswerCommonCode(kSkinBehavior, code, instance);
    }
}
