/*
 * Ties the pilot to the vehicle: finding it, hiding its skin, throwing it off, putting it back and
 * placing it on the seat. The handle pilotNode may hold an IT_Pilot or something simpler; for the
 * latter, pilotEjected alone records the ejection.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/anim/Skel_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_Pilot.h"

IT_Pilot* MVehicle_G::GetPilot() const
{
    return dynamic_cast<IT_Pilot*>(pilotNode.Get());
}

void MVehicle_G::SetViewFlag(bool on)
{
    const IT_Pilot* pilot = GetPilot();
    // Body and pilot are flagged together, and a missing skeleton is skipped.
    for (Skel_Z* skeleton : {GetBodySkeleton(), pilot != nullptr ? pilot->GetFigureSkeleton() : nullptr}) {
        if (skeleton == nullptr)
            continue;
        if (on)
            skeleton->AddFlags(Skel_Z::kFlagHidesSkins);
        else
            skeleton->RemoveFlags(Skel_Z::kFlagHidesSkins);
    }
}

bool MVehicle_G::IsPilotEjected() const
{
    // A real pilot answers for itself; the vehicle's flag counts just for other objects.
    if (const IT_Pilot* pilot = GetPilot())
        return pilot->IsEjected();
    return pilotNode.Get() != nullptr && pilotEjected != 0;
}

bool MVehicle_G::EjectPilot()
{
    if (pilotNode.Get() == nullptr)
        return false;
    if (IT_Pilot* pilot = GetPilot()) {
        if (!pilot->IsEjected())
            pilot->Eject();
        const IT_Dyn_VehicleMove_G* mover = GetDynMove();
        // Set on each call, even for a pilot already thrown off, so the ragdoll takes the
        // vehicle's present speed. The mover's velocity is preferred over the vehicle's copy.
        pilot->SetRagdollVelocity(mover != nullptr ? mover->state.velocity.Xyz() : velocity);
    }
    pilotEjected = 1;
    return true;
}

void MVehicle_G::ResetPilot()
{
    if (pilotNode.Get() == nullptr)
        return;
    if (IT_Pilot* pilot = GetPilot())
        pilot->Restore();
    pilotEjected = 0;
}

void MVehicle_G::PlacePilot(const Vec3f& at, const Quat& rotation)
{
    IT_Pilot* pilot = GetPilot();
    if (pilot == nullptr)
        return;
    // Done before the ejection test, so a thrown pilot still knows its vehicle.
    pilot->SetVehicle(GetHandle());
    // Thrown off, the figure follows its ragdoll instead.
    if (pilot->IsEjected())
        return;
    // Acts only when the pilot's looks changed.
    ApplyPilotLivery(false);
    if (auto* node = dynamic_cast<Node_Z*>(pilot->GetNode().Get())) {
        node->SetRotation(at, rotation);
        node->Update();
    }
}
