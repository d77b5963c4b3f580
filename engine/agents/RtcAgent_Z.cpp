/*
 * Runs one cut-scene through its player and keeps the game in step with it. Play binds the
 * objects, suspends the game or takes the viewport, starts the player and then applies the
 * behaviours of the play key. Stop undoes the game's part and posts the end message, while the
 * binding survives for another Play until Shut removes it. The world handle doubles as the link to
 * the game, so outside a game the player can still run but the game calls are skipped.
 */
#include "engine/agents/RtcAgent_Z.h"

#include "engine/agents/RtcGameLink.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/world/RtcPlayer_Z.h"

void RtcAgent_Z::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kRtcBehavior);
}

int32_t RtcAgent_Z::RtcEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcAgent_Z&>(self).OnBehaviorMessage(code, instance);
}

int32_t RtcAgent_Z::OnBehaviorMessage(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, kPlayKey, 1);
        return 1;
    case BehaviorCode::CanStart:
    case BehaviorCode::Run:
        // Starting and running share one test, the arrival of the end message; the end of the
        // behaviour then goes through Stop.
        return GetMsg(kMsgRtcEnded) ? 1 : 0;
    case BehaviorCode::OnEnd:
        Stop();
        return 1;
    default:
        return AnswerCommonCode(kRtcBehavior, code, instance);
    }
}

void RtcAgent_Z::Init()
{
    ApplyBehaviorSets(0);
    ClassManager_Z* classes = gData.classManager;
    // Without the flag or a class manager the player handle is left alone, and the methods that
    // use the player skip it.
    if ((flags & kFlagMakesPlayer) && classes)
        player = classes->NewNamedObject(NameKeyOf("RtcPlayer_Z"), NameKeyOf("RtcPlayer"));
}

bool RtcAgent_Z::Mark()
{
    if (!Agent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager) {
        classes->MarkObjectOfHandle(node);
        classes->MarkObjectOfHandle(player);
        classes->MarkObjectOfHandle(rtc);
    }
    return true;
}

RtcPlayer_Z* RtcAgent_Z::Player() const
{
    return dynamic_cast<RtcPlayer_Z*>(player.Get());
}

RtcGameLink* RtcAgent_Z::Game() const
{
    return dynamic_cast<RtcGameLink*>(world.Get());
}

NameKey_Z RtcAgent_Z::GetRtcName() const
{
    const BaseObject_Z* resource = rtc.Get();
    return resource ? resource->GetNameKey() : 0;
}

void RtcAgent_Z::Sleep()
{
    // The qualified call runs Manipulator_Z's own version and bypasses any override in the player.
    // The activity test avoids deactivating twice.
    if (RtcPlayer_Z* target = Player(); target && target->IsActive())
        target->Manipulator_Z::Deactivate();
}

void RtcAgent_Z::WakeUp()
{
    if (RtcPlayer_Z* target = Player(); target && !target->IsActive())
        target->Manipulator_Z::Activate();
}

void RtcAgent_Z::Reset()
{
    FlushMessages(true);
    ResetBehaviors(keepKeys);
    flags &= ~static_cast<uint32_t>(AgentFlags::Busy);
    ApplyBehaviorSets(0);
    RtcPlayer_Z* target = Player();
    // An active player takes the full Stop path, which also hands back the viewport or resumes the
    // game and posts the end message; an idle one only needs its state rebuilt.
    if (target && target->IsActive())
        Stop();
    else if (target)
        target->Reinit();
}

void RtcAgent_Z::AddToWorld(Handle_Z gameHandle)
{
    // Only the handle is stored here; Game() later casts it to reach the game's services.
    world = gameHandle;
}

void RtcAgent_Z::RemoveFromWorld()
{
    world = Handle_Z();
    FlushMessages(true);
}

void RtcAgent_Z::Play(int32_t viewportIndex)
{
    viewport = viewportIndex;
    RtcPlayer_Z* target = Player();
    RtcGameLink* game = Game();
    // Stop leaves kFlagBound set, so a replay reuses the existing binding. Shut clears it, and the
    // next Play binds again.
    if (!(flags & kFlagBound) && target)
        target->BindObjects(game ? game->GetRtcWorld() : Handle_Z(), rtc, GetHandle(), Handle_Z(), viewport);
    // Suspending the whole game takes precedence over taking one viewport. With kKeepGameCamera
    // and no suspension, neither happens and the viewport's players stay as they are.
    if (game && (flags & kFlagSuspendsGame))
        game->SuspendForRtc();
    else if (game && !(flags & kKeepGameCamera))
        game->SleepViewportPlayers(viewport);
    if (target)
        target->Start();
    flags |= kFlagBound;
    if (game)
        game->MarkPlayerNodes(true);
    // Applied last, once the player has started and the game has been told.
    ApplyBehaviorSets(kPlayKey);
}

void RtcAgent_Z::Stop()
{
    if (RtcPlayer_Z* target = Player()) {
        target->SkipToEnd();
        target->Manipulator_Z::Deactivate();
        target->RemoveFromViewport();
    }
    RtcGameLink* game = Game();
    // Repeats the choice made in Play from the same flags, so they must not change in between: a
    // game suspended there is resumed here only if kFlagSuspendsGame is still set.
    if (game && (flags & kFlagSuspendsGame))
        game->ResumeAfterRtc();
    else if (game && !(flags & kKeepGameCamera))
        game->GiveViewportBack(viewport);
    if (game)
        game->MarkPlayerNodes(false);
    StopBehaviorsOnKey(kPlayKey);
    // Sent after the game has its viewport back or has resumed. The viewport number travels as a
    // float, so viewport 1 arrives as 1.0.
    SendEndMessage(static_cast<float>(viewport));
}

void RtcAgent_Z::Shut()
{
    RtcPlayer_Z* target = Player();
    // A playing player would go on stepping tracks whose entries the unbind removes.
    if (target && target->IsActive()) {
        target->SkipToEnd();
        target->Manipulator_Z::Deactivate();
        target->RemoveFromViewport();
    }
    // Clearing the flag along with the unbind lets a later Play bind afresh. Unlike Stop, this
    // path neither resumes the game or returns the viewport, nor posts the end message.
    flags &= ~kFlagBound;
    if (target)
        target->Unbind();
    StopBehaviorsOnKey(kPlayKey);
}

void RtcAgent_Z::SendEndMessage(float value)
{
    if (RtcGameLink* game = Game())
        game->PostMsgToAllAgents(kMsgRtcEnded, GetHandle(), value);
}

void RtcAgent_Z::OnCommand(const FiredEventRecord&, bool)
{
}

void RtcAgent_Z::OnObjectCommand(const FiredEventRecord&, bool)
{
}

int32_t RtcAgent_Z::GetRefCount(int32_t table) const
{
    const auto* resource = dynamic_cast<const Rtc_Z*>(rtc.Get());
    if (resource == nullptr)
        return 0;
    const Rtc_Z::Payload& p = resource->GetPayload();
    return static_cast<int32_t>(table == 0 ? p.firstTable.size() : p.secondTable.size());
}

Handle_Z RtcAgent_Z::GetRef(int32_t table, int32_t index) const
{
    const auto* resource = dynamic_cast<const Rtc_Z*>(rtc.Get());
    // The count comes from the same table choice as the read below, so the index always fits: a
    // table of 3 entries accepts 0 to 2, and anything else gives an empty handle.
    if (resource == nullptr || index < 0 || index >= GetRefCount(table))
        return Handle_Z();
    const Rtc_Z::Payload& p = resource->GetPayload();
    return (table == 0 ? p.firstTable : p.secondTable)[static_cast<size_t>(index)];
}

bool RtcAgent_Z::IsMapObject(Handle_Z handle) const
{
    const auto* resource = dynamic_cast<const Rtc_Z*>(rtc.Get());
    return resource && resource->IsMapObject(handle);
}

bool RtcAgent_Z::SkipToNextSkipPoint()
{
    RtcPlayer_Z* target = Player();
    return target && target->SeekToEvent(RtcPlayer_Z::kSkipPointCode, 0);
}

void RtcAgent_Z::TakeCamera(float time)
{
    if (RtcPlayer_Z* target = Player())
        target->SetCameraAtTime(time);
    // Uses the viewport last set by Play or SetViewport, and does so whatever the suspend and
    // keep-camera flags say.
    if (RtcGameLink* game = Game())
        game->SleepViewportPlayers(viewport);
}

void RtcAgent_Z::ReleaseCamera()
{
    if (RtcPlayer_Z* target = Player())
        target->KeepCamera();
    if (RtcGameLink* game = Game())
        game->GiveViewportBack(viewport);
}
