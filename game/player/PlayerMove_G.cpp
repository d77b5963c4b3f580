/*
 * Runs one frame of the player's movement: Update settles whether play is suspended, handles the
 * effect and impact volumes, lets CreaturesMove_G move the player, then looks for pick-ups, feeds
 * the odometer and serves a pending teleport. The order matters, because gameplaySuspended is
 * written first and decides whether volumes, pick-ups and controls work. FillControls lets a
 * running command go before the pad, and ReadControls leaves its latest record in current. A
 * teleport comes from a position requested on this mover or from the target shared through
 * PlayerServices; both end in TeleportWithVehicle.
 */
#include "game/player/PlayerClasses.h"

#include "engine/collision/ContactList.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldQueries.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/agents/VolumeAgents.h"
#include "game/agents/VolumeServices.h"
#include "game/items/ItemAgents.h"
#include "game/player/PlayerActions.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerServices.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

#include <algorithm>
#include <cmath>

namespace {

const char* SkipSpaces(const char* text)
{
    // Only the space character is skipped and the terminator ends the loop, so a text of nothing
    // but spaces becomes empty.
    while (*text == ' ')
        ++text;
    return text;
}

} // namespace

// Shared by Init and Reinit, which both call it after the base class has done its part, so a
// restart leaves the same state as a first start.
void PlayerMove_G::ClearPlayerState()
{
    gameplaySuspended = 0;
    teleportRequested = 0;
    flags3[0] = flags3[1] = flags3[2] = 0;
    countdown = 0.0f;
    StopVolumeEffect();
}

void PlayerMove_G::Init()
{
    CreaturesMove_G::Init();
    ClearPlayerState();
}

void PlayerMove_G::Reinit()
{
    CreaturesMove_G::Reinit();
    ClearPlayerState();
}

float PlayerMove_G::GetTuningValue()
{
    return CreatureParam(124);
}

void PlayerMove_G::Update(float dt)
{
    // Every creature reads this flag through player 0 before it moves: without the game's
    // services nothing suspends play.
    VolumeServices* services = VolumeServices::Current();
    gameplaySuspended = services != nullptr && services->IsGameplaySuspended() ? 1 : 0;
    // The vehicle the player was put on stays held while play stands still, and is let go with it.
    auto* driver = gameplaySuspended == 0 ? dynamic_cast<Player_G*>(owner.Get()) : nullptr;
    if (const IT_Dyn_VehicleMove_G* vehicle = driver != nullptr ? driver->GetVehicleMove() : nullptr;
        vehicle != nullptr && vehicle->held != 0)
        driver->ReleaseVehicle();
    // The old value is kept before inUse is cleared; whatever sets inUse later in the frame starts
    // from 0.
    boostGauge.inUseLastFrame = boostGauge.inUse;
    boostGauge.inUse = 0;
    // A volume that still holds the mover has its effect played, and one the mover has left has it
    // stopped by key. A handle that is set but no longer resolves to an effect volume has no
    // effectKey to read, so it only gets StopVolumeEffect.
    if (auto* volume = dynamic_cast<FXVolumeAgent_G*>(effectVolume.Get())) {
        if (volume->TestMover(*this)) {
            if (GameParticleMgr_G* particles = GameParticleMgr_G::Current())
                particles->PlayEffect({volume->effectKey, owner, -1, Handle_Z(), Handle_Z(), Vec3f()}, true);
        } else {
            LeaveFxVolume();
        }
    } else if (effectVolume.Value() != 0) {
        StopVolumeEffect();
    }
    // Volumes come before the base update so that the kFire and kImpact bits are set in moveFlags
    // when it starts.
    if (gameplaySuspended == 0)
        ActivateVolumes();
    CreaturesMove_G::Update(dt);
    // The pick-ups the player reaches: its "COLLECT" sphere's contact query.
    if (gameplaySuspended == 0)
        TestCollision(0);
    if (auto* player = dynamic_cast<Player_G*>(owner.Get()))
        player->UpdateOdometer(dt);
    countdown = std::max(countdown - dt, 0.0f);
    if (PlayerServices* players = PlayerServices::Current(); players != nullptr && players->IsTeleportOn()) {
        // The timer runs only while teleporting is switched on. Until it is used up the function
        // returns here, which also skips the viewport flags below for that frame.
        teleportTimer -= dt;
        if (teleportTimer > 0.0f)
            return;
        teleportTimer = 0.0f;
        // kNamedTarget is 0xffff, so a named target passes the test for 0 or more just as a child
        // index does.
        if (players->TeleportTarget() >= 0 || teleportRequested != 0)
            RunTeleport();
    }
    // The exposure adapts from the player's first move on; until then each frame measures anew.
    if (Renderer_Z* renderer = gData.renderer)
        for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i)
            renderer->GetViewport(i).flags &= ~Viewport_Z::kFlagFirstAdaptation;
}

// Tests a single point, the node's world position raised by a share of the agent's height. The
// loop goes on after a hit, so a player inside two overlapping volumes activates both and can
// gather both flag bits.
void PlayerMove_G::ActivateVolumes()
{
    CacheAgentAndNode();
    if (agent == nullptr || node == nullptr)
        return;
    const Vec3f probe =
        node->GetWorldMatrix().Translation() + Vec3f(0.0f, kProbeHeightShare * agent->GetHeight(), 0.0f);
    for (VolumeAgent_Z* listed : ImpactVolumeAgent_G::Instances()) {
        auto* volume = static_cast<ImpactVolumeAgent_G*>(listed);
        if (!volume->ContainsPoint(probe))
            continue;
        moveFlags |= volume->fire != 0 ? kFire : kImpact;
        volume->Activate();
    }
}

// Serves one teleport and consumes it. A position requested on this mover wins over the shared
// target, needs no dummy node and keeps the default rotation.
void PlayerMove_G::RunTeleport()
{
    PlayerServices* players = PlayerServices::Current();
    int32_t& target = players->TeleportTarget();
    // The timer is rearmed before the dummy is looked up, so a target that finds no dummy also
    // costs the full wait.
    teleportTimer = kTeleportRearm;
    const auto* dummy = dynamic_cast<const Node_Z*>(players->FindTeleportDummy().Get());
    if (dummy == nullptr && teleportRequested == 0) {
        target = PlayerServices::kNoTarget;
        return;
    }
    Vec3f position;
    Quat rotation;
    if (teleportRequested != 0) {
        position = teleportPosition;
        teleportRequested = 0;
    } else {
        const NameKey_Z wanted = NameKeyOf(SkipSpaces(players->TeleportName()));
        // An index counts down in the shared target itself: 2 becomes 1 at the first child and 0
        // at the second, and the third child is taken. A named target is left unchanged, since the
        // comparison with kNamedTarget must hold for each child.
        for (const Node_Z* child = dummy->firstChild; child != nullptr; child = child->nextSibling) {
            const bool found = target == PlayerServices::kNamedTarget ? child->GetNameKey() == wanted : target == 0;
            if (found) {
                position = child->GetWorldMatrix().Translation();
                rotation = child->worldRotation;
                break;
            }
            if (target != PlayerServices::kNamedTarget)
                --target;
        }
    }
    TeleportWithVehicle(position, rotation);
    target = PlayerServices::kNoTarget;
}

void PlayerMove_G::TeleportWithVehicle(const Vec3f& position, const Quat& rotation)
{
    PlaceAt(rotation, position, true);
    if (auto* player = dynamic_cast<Player_G*>(owner.Get()))
        player->SnapToVehicle();
}

// The effect is stopped with the same key and owner that Update played it with. StopVolumeEffect
// runs even when the particle manager or the volume is gone.
void PlayerMove_G::LeaveFxVolume()
{
    const auto* volume = dynamic_cast<const FXVolumeAgent_G*>(effectVolume.Get());
    if (GameParticleMgr_G* particles = GameParticleMgr_G::Current(); particles != nullptr && volume != nullptr)
        particles->StopEffect({volume->effectKey, owner, -1, Handle_Z(), Handle_Z(), Vec3f()});
    StopVolumeEffect();
}

// Collects the items touching a contact sphere; record is read as a Sphere, so the caller must
// pass one.
void PlayerMove_G::OnCollision(const void* record, int32_t)
{
    auto* player = dynamic_cast<Agent_Z*>(owner.Get());
    NodeWorld* world = GetQueryWorld();
    if (player == nullptr || record == nullptr || world == nullptr)
        return;
    // Boxes and spheres of the collectible masks (0xA000), none of mask 0x200.
    constexpr uint32_t kPickUpQuery[4] = {0xA000, 0xE00, 0x200, 1};
    ContactList contacts;
    SeadHitReport report;
    report.contacts = &contacts;
    Sead_QueryBox(*world, *static_cast<const Sphere*>(record), report, kPickUpQuery);
    // The count is held to the list's capacity so that the loop stays inside the contacts array.
    const int32_t count = std::min(contacts.count, ContactList::kCapacity);
    // Starting from 0 also skips leading contacts whose node key is 0.
    uint32_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A node's contacts come together: each node is asked once.
        const uint32_t nodeKey = contacts.contacts[i].extra[1];
        if (nodeKey == previous)
            continue;
        previous = nodeKey;
        const auto* node = dynamic_cast<const Node_Z*>(Handle_Z(nodeKey).Get());
        if (!IT_COLLECT_G::IsCollectibleNode(node))
            continue;
        if (auto* item = dynamic_cast<IT_COLLECT_G*>(node->ownerHandle.Get()))
            item->Collect(player);
    }
}

// When RunCommand returns true, ReadControls does not run, so it neither refreshes current nor
// counts down inputBlockCount.
void PlayerMove_G::FillControls(float dt, ControlRecord& record)
{
    if (!RunCommand(dt, record))
        record = ReadControls(dt);
}

ControlRecord PlayerMove_G::ReadControls(float)
{
    ControlRecord record;
    // While suspended the default record also replaces current, so that no earlier input lingers
    // there.
    if (gameplaySuspended != 0) {
        current = record;
        return record;
    }
    auto* player = dynamic_cast<Player_G*>(owner.Get());
    InputPlatForm_Z* input = gData.inputManager;
    if (player != nullptr && input != nullptr && player->GetPadIndex() >= 0 && player->GetViewIndex() >= 0 &&
        player->inputContextSlot >= 0 &&
        player->inputContextSlot < input->activeContexts.SlotCount()) {
        PlayerActionReader actions{*input, player->inputContextSlot};
        // The controls are filled against the forward axis of the view's camera; without a camera,
        // world +Z is used.
        Vec3f forward(0.0f, 0.0f, 1.0f);
        const auto* camera = gData.renderer != nullptr
                                 ? dynamic_cast<const Node_Z*>(gData.renderer->GetViewport(player->GetViewIndex()).camera.Get())
                                 : nullptr;
        if (camera != nullptr)
            forward = Quat::RotateVector(camera->worldRotation, forward);
        FillFromActions(actions, forward, record);
        // A command sent to the world's logic agent blocks the controls of the next records.
        const uint8_t blocked = player->inputBlockCount > 0 ? 1 : 0;
        if (blocked != 0)
            --player->inputBlockCount;
        for (ControlSlot& slot : record.slots)
            slot.latch = blocked;
    }
    record.flag = 0;
    current = record;
    return record;
}
