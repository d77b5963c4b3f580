#include "game/vehicles/IT_PilotMove.h"

#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Pilot.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleServices.h"

namespace {

/// The vehicle rig's markers: named points of the rig's link meshes, turned with their link node.
class PilotRigMarkers : public PilotMarkerSource {
public:
    explicit PilotRigMarkers(Skel_Z& rigSkeleton) : rigSkeleton(rigSkeleton) {}
    bool FindMarker(NameKey_Z key, Vec3f& position, Quat& rotation) override
    {
        Node_Z* link = nullptr;
        if (!rigSkeleton.FindLinkPoint(key, position, &link))
            return false;
        rotation = link != nullptr ? link->worldRotation : Quat();
        return true;
    }

private:
    Skel_Z& rigSkeleton;
};

} // namespace

void IT_PilotMove::ClearMoveOptions()
{
    moveFlags &= ~kClearedMoveFlags;
}

void IT_PilotMove::Init()
{
    LodMove_Z::Init();
    ClearMoveOptions();
    ejected = 0;
    if (GetGroup() != kGroupSecondaryDynamics)
        SetGroup(kGroupSecondaryDynamics);
    for (PilotLimbState& limb : limbs) {
        limb.clock = 0.0f;
        limb.active = 0;
        limb.firstFrame = 1;
    }
}

void IT_PilotMove::Reinit()
{
    LodMove_Z::Reinit();
    ClearMoveOptions();
}

IT_Pilot* IT_PilotMove::GetPilot() const
{
    return dynamic_cast<IT_Pilot*>(GetOwner().Get());
}

Skel_Z* IT_PilotMove::GetFigureSkeleton() const
{
    if (auto* own = dynamic_cast<Skel_Z*>(skeletonInstance.Get()))
        return own;
    const IT_Pilot* pilot = GetPilot();
    const BasePlayAnim_Z* player = pilot != nullptr ? pilot->GetFigurePlayer() : nullptr;
    return player != nullptr ? player->GetSkeleton() : nullptr;
}

PilotFrameChoice ChoosePilotFrame(float distanceSq, bool ejected, int32_t bikeRtcState)
{
    if (distanceSq >= IT_PilotMove::kIkRangeSq)
        return {IT_PilotMove::kFarInterval, false};
    const bool bikeRtcHolds = bikeRtcState >= 0 && bikeRtcState != IT_PilotMove::kRtcFinished;
    return {IT_PilotMove::kNearInterval, !ejected && !bikeRtcHolds};
}

void IT_PilotMove::Update(float dt)
{
    Vec3f camera;
    const Node_Z* node = GetNode();
    if (!GetLocalPlayerCameraPosition(camera) || node == nullptr)
        return;
    const IT_Pilot* pilot = GetPilot();
    BasePlayAnim_Z* player = pilot != nullptr ? pilot->GetFigurePlayer() : nullptr;
    VehicleServices* services = VehicleServices::Current();
    const int32_t rtc = services != nullptr && ejected == 0 ? services->GetLoadedRtcState(NameKeyOf(kBikeRtc)) : -1;
    const PilotFrameChoice choice =
        ChoosePilotFrame((node->GetWorldMatrix().Translation() - camera).LengthSq(), ejected != 0, rtc);
    if (choice.runIk) {
        const auto* carrier = dynamic_cast<const MVehicle_G*>(vehicle.Get());
        rig = carrier != nullptr ? carrier->bodyNode : Handle_Z();
        // Without its rig the frame ends here, the interval as it was.
        if (rig.Get() == nullptr)
            return;
        RunLimbIk(dt);
    }
    if (player != nullptr)
        player->updatePeriod = choice.interval;
}

void IT_PilotMove::RunLimbIk(float dt)
{
    auto* carrier = dynamic_cast<MVehicle_G*>(vehicle.Get());
    Skel_Z* rigSkeleton = carrier != nullptr ? carrier->GetBodySkeleton() : nullptr;
    Skel_Z* figureSkeleton = GetFigureSkeleton();
    const Node_Z* node = GetNode();
    if (rigSkeleton == nullptr || figureSkeleton == nullptr || node == nullptr)
        return;
    if (figureSkeleton->GetSlotCount() < static_cast<uint32_t>(PilotBone::kFullTableSize)) {
        if (shortSkeletonLogged == 0)
            LogF(kLogChannel, 0, ">? pilot: a skeleton of %u bone slots has no limbs for the IK (65 needed)",
                 figureSkeleton->GetSlotCount());
        shortSkeletonLogged = 1;
        return;
    }
    rigSkeleton->RefreshLocalLinks();
    PilotRigMarkers markers(*rigSkeleton);
    PilotFigureFrame figure;
    figure.skeleton = figureSkeleton;
    figure.position = node->GetWorldMatrix().Translation();
    figure.rotation = node->worldRotation;
    SolveFeet(figure, markers, dt);
    SolveHands(figure, markers, dt);
}

void IT_PilotMove::SolveFeet(const PilotFigureFrame& figure, PilotMarkerSource& markers, float dt)
{
    for (PilotLimb limb : {PilotLimb::RightFoot, PilotLimb::LeftFoot})
        SolvePilotLimb(limb, limbs[static_cast<int32_t>(limb)], figure, markers, dt);
}

void IT_PilotMove::SolveHands(const PilotFigureFrame& figure, PilotMarkerSource& markers, float dt)
{
    for (PilotLimb limb : {PilotLimb::RightHand, PilotLimb::LeftHand})
        SolvePilotLimb(limb, limbs[static_cast<int32_t>(limb)], figure, markers, dt);
}

void IT_PilotMove::MoveToPos(SeadQuery&, const Vec3f&, Vec3f&, Vec3f&, Vec3f&, float step)
{
    FollowRagdoll(step);
}
