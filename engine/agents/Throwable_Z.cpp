/*
 * Sets up an agent whose move is an "ObjectThrow_Z" and answers its throw behaviour. Init goes
 * through RunMakeMoves, which clears the links, makes the move its flags ask for and fills
 * throwParams. At run time the behaviour codes raise and drop the thrown flag, and clear the links
 * on a drop message once the mover carries nothing.
 */
#include "engine/agents/Throwable_Z.h"

#include "engine/physics/ObjectThrow_Z.h"

Throwable_Z::Throwable_Z()
{
    // RunMakeMoves tests the two flags separately, so the object-move flag is cleared to keep both
    // moves from being made.
    flags &= ~kFlagMakesObjectMove;
    flags |= kFlagMakesThrowMove;
}

void Throwable_Z::RunMakeMoves()
{
    ApplyBehaviorSets(0);
    SetAnimLink(Handle_Z());
    if (flags & kFlagMakesObjectMove)
        MakeMove("ObjectMove_Z");
    ClearLinks();
    ApplyBehaviorSets(0);
    if (flags & kFlagMakesThrowMove) {
        MakeMove("ObjectThrow_Z");
        // The call is virtual: a derived class can put its own values in the record.
        InitThrowParams(throwParams);
    }
}

void Throwable_Z::Init()
{
    RunMakeMoves();
}

void Throwable_Z::Reset()
{
    AnimatedAgent_Z::Reset();
    ClearLinks();
}

bool Throwable_Z::GetLinkA(Handle_Z& out) const
{
    // out is written even when the answer is false, so the caller's old handle is lost either way.
    out = linkA;
    return static_cast<bool>(linkA);
}

bool Throwable_Z::GetLinkB(Handle_Z& out) const
{
    out = linkB;
    return static_cast<bool>(linkB);
}

void Throwable_Z::SetLinkA(Handle_Z handle)
{
    linkA = handle;
}

void Throwable_Z::SetLinkB(Handle_Z handle)
{
    linkB = handle;
}

void Throwable_Z::ClearLinks()
{
    SetLinkA(Handle_Z());
    SetLinkB(Handle_Z());
}

void Throwable_Z::OnThrowHook(int32_t)
{
}

void Throwable_Z::OnThrowStart()
{
}

void Throwable_Z::OnThrowEnd()
{
}

void Throwable_Z::InitThrowParams(ThrowParams& params)
{
    // This must come first because it rewrites the whole record. Of its values, words 8, 10, 11
    // and 22 and the integer survive; word 4, for example, goes from 5 to 12.
    params.InitCommon();
    params.words[0] = -9.8f;
    params.words[1] = 0.0f;
    params.words[2] = -1.0f;
    params.words[4] = 12.0f;
    params.words[5] = 12.0f;
    params.words[6] = 0.0f;
    params.words[7] = 0.0f;
}

bool Throwable_Z::MoveCarries() const
{
    auto* mover = dynamic_cast<ObjectThrow_Z*>(move.Get());
    // A move of another class, or a target 0 that resolves to nothing, counts as carrying nothing.
    return mover != nullptr && mover->GetTargetHandle(0).Get() != nullptr;
}

int32_t Throwable_Z::ThrowEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<Throwable_Z&>(self).BehaviorThrowMsgs(code, instance);
}

void Throwable_Z::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kThrowBehavior);
}

int32_t Throwable_Z::BehaviorThrowMsgs(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        DeclareKey(*instance, 1, 1);
        DeclareKey(*instance, 2, 0);
        return 1;
    case BehaviorCode::CanStart:
        return GetMsg(kMsgThrowStart) ? 1 : 0;
    case BehaviorCode::OnStart:
        OnThrowStart();
        // The flag changes after the hook, so OnThrowStart still finds the state from before the
        // throw; OnThrowEnd likewise runs with the flag still set.
        flags |= kFlagThrown;
        return 1;
    case BehaviorCode::Run:
        return GetMsg(kMsgThrowEnd) ? 1 : 0;
    case BehaviorCode::OnEnd:
        OnThrowEnd();
        flags &= ~kFlagThrown;
        return 1;
    case BehaviorCode::StateTest0:
        // A new throw start wins over a drop message, which keeps the links for the coming throw.
        if (GetMsg(kMsgThrowStart))
            return 0;
        return (GetMsg(kMsgDropA) || GetMsg(kMsgDropB)) && !MoveCarries() ? 1 : 0;
    case BehaviorCode::StateAction0:
        ClearLinks();
        return 1;
    default:
        return AnswerCommonCode(kThrowBehavior, code, instance);
    }
}
