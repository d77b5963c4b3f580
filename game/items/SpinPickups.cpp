/*
 * Makes pickups that spin with a shared clock and vanish once the player is close enough. The
 * agent sets its flags, creates its manipulator and activates it; the manipulator then tests the
 * distance each update and turns the node. The taken mark latches the pickup until Init or Reinit
 * clears it, which the agent's Reset does through Reinit.
 */
#include "game/items/ItemAgents.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemServices.h"

#include "engine/scene/Node_Z.h"

#include <numbers>

namespace {

constexpr uint32_t kSpinAwake = 0x20000;
constexpr uint32_t kSpinAsleep = 0x40000;
constexpr uint32_t kSpinHasMove = 0x8000000;

Node_Z* SpinNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

void IT_SPINCOLLECT::Init()
{
    // The base would make a level-of-detail mover: each class makes its own.
    const uint32_t makesMove = flags & LodAgent_Z::kFlagMakesLodMove;
    // The flag is hidden only for the duration of the base Init and then put back, so later code
    // still sees the value the item was given.
    flags &= ~LodAgent_Z::kFlagMakesLodMove;
    BaseAgent_G::Init();
    flags |= makesMove;
    MakeMove(ManipulatorClass());
    ClearFlags(kSpinAsleep);
    SetFlags(kSpinHasMove | kSpinAwake);
    WakeUp();
    if (auto* manipulator = dynamic_cast<Manipulator_Z*>(GetMove().Get()))
        manipulator->Activate();
}

void IT_SPINCOLLECT::Reset()
{
    AnimatedAgent_Z::Reset();
    SetLinkA(Handle_Z());
    SetLinkB(Handle_Z());
    ClearFlags(kSpinAsleep);
    SetFlags(kSpinAwake);
    WakeUp();
    if (auto* manipulator = dynamic_cast<IT_SPINCOLLECTManipulator_G*>(GetMove().Get())) {
        manipulator->Reinit();
        manipulator->Activate();
    }
}

void IT_SPINCOLLECTManipulator_G::Init()
{
    LodMove_Z::Init();
    taken = 0;
}

void IT_SPINCOLLECTManipulator_G::Reinit()
{
    LodMove_Z::Reinit();
    taken = 0;
}

float IT_SPINCOLLECTManipulator_G::SpinAngle(uint64_t milliseconds)
{
    // The remainder is taken on the integer, because a float cannot hold every millisecond past
    // 16,777,216, under five hours, and the spin would turn jerky. A clock of 12,250 leaves 250, a
    // quarter turn.
    const auto t = static_cast<float>(milliseconds % 1000u);
    return t * 0.001f * 2.0f * std::numbers::pi_v<float>;
}

void IT_SPINCOLLECTManipulator_G::TurnToClock(Node_Z& node)
{
    ItemServices* services = ItemServices::Current();
    const uint64_t clock = services != nullptr ? services->GetClockMilliseconds() : 0;
    // The angle is set outright from the clock, not accumulated, so the speed does not depend on
    // the frame rate and items turned this way stay in step. Any earlier rotation of the node is
    // replaced.
    node.SetRotation(node.GetWorldMatrix().Translation(), Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), SpinAngle(clock)));
    node.Update();
}

void IT_SPINCOLLECTManipulator_G::SpinStep()
{
    const auto* owner = dynamic_cast<const Agent_Z*>(GetOwner().Get());
    if (Node_Z* node = owner != nullptr ? SpinNodeOf(owner->GetNode()) : nullptr)
        TurnToClock(*node);
}

void IT_SPINCOLLECTManipulator_G::Update(float)
{
    const auto* owner = dynamic_cast<const Agent_Z*>(GetOwner().Get());
    Node_Z* node = owner != nullptr ? SpinNodeOf(owner->GetNode()) : nullptr;
    if (node == nullptr)
        return;
    node->flags &= ~kSpinHasMove;
    // Once taken, the distance is no longer tested, so the node is not hidden a second time when
    // the player lingers.
    if (taken == 0) {
        Vec3f player;
        ItemServices* services = ItemServices::Current();
        const bool near = services != nullptr && services->GetPlayerPosition(player) &&
                          (node->GetWorldMatrix().Translation() - player).Length() < kTakeDistance;
        if (near) {
            taken = 1;
            if ((node->flags & Node_Z::kHidden) == 0)
                node->Hide(false);
        }
    }
    // Runs for a taken pickup too; taking it hides the node but does not stop the turning.
    SpinStep();
}
