/*
 * Acts as the agent of a pilot figure and passes ejecting, ragdoll and vehicle calls on to its
 * IT_PilotMove, which Init creates. The mover is looked up on each call, and without one these
 * calls do nothing.
 */
#include "game/vehicles/IT_Pilot.h"

#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "game/vehicles/IT_PilotMove.h"

IT_Pilot::IT_Pilot()
{
    // No default mover: Init makes the figure's own. The blend player is asked for here since
    // the node, and with it the player, may come before Init.
    flags &= ~BaseAgent_G::kMakesMover;
    flags |= kFlagBlendPlayer;
}

void IT_Pilot::Init()
{
    BaseAgent_G::Init();
    MakeMove("IT_PilotMove");
    flags &= ~kAsleepFlag;
    flags |= kPilotFlags;
    WakeUp();
    activationDistanceSq = kPilotActivationDistanceSq;
}

void IT_Pilot::Reset()
{
    AnimatedAgent_Z::Reset();
    Throwable_Z::ClearLinks();
}

// Null when there is no mover or it is of another class, so callers must test the result.
IT_PilotMove* IT_Pilot::GetPilotMove() const
{
    return dynamic_cast<IT_PilotMove*>(GetMove().Get());
}

BasePlayAnim_Z* IT_Pilot::GetFigurePlayer() const
{
    return dynamic_cast<BasePlayAnim_Z*>(Player());
}

// The mover's skeleton comes first; the animation player's is used when the mover has none.
Skel_Z* IT_Pilot::GetFigureSkeleton() const
{
    if (IT_PilotMove* mover = GetPilotMove())
        if (Skel_Z* skeleton = mover->GetFigureSkeleton())
            return skeleton;
    const BasePlayAnim_Z* player = GetFigurePlayer();
    return player != nullptr ? player->GetSkeleton() : nullptr;
}

void IT_Pilot::Eject()
{
    IT_PilotMove* mover = GetPilotMove();
    // A second call is ignored while the mover is still marked as ejected.
    if (mover != nullptr && mover->ejected == 0)
        mover->Eject();
}

void IT_Pilot::SetRagdollVelocity(const Vec3f& velocity)
{
    if (IT_PilotMove* mover = GetPilotMove())
        mover->SetRagdollVelocity(velocity);
}

void IT_Pilot::Restore()
{
    if (IT_PilotMove* mover = GetPilotMove())
        mover->Restore();
}

bool IT_Pilot::IsEjected() const
{
    const IT_PilotMove* mover = GetPilotMove();
    return mover != nullptr && mover->ejected != 0;
}

void IT_Pilot::SetVehicle(Handle_Z vehicle)
{
    // The handle is stored in the mover alone, so a call made before Init has created it is lost.
    if (IT_PilotMove* mover = GetPilotMove())
        mover->vehicle = vehicle;
}
