/*
 * Brings a game on and off screen by giving view indices to players, cameras and managers, waking
 * or sleeping them, and pointing renderer viewports at the game's cameras. Activate passes the
 * view range on first and then calls WakePlayers, which asks for it through GetViewCount and
 * GetFirstView and binds the viewports. Deactivate puts the players to sleep before their indices
 * become -1, and on request then takes the agents out through RemoveAgentHandle. Agents are
 * reached through handles that are cast at each use, so an empty slot is skipped.
 */
#include "engine/play/Game_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/CameraAgent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/play/GameWorld.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/play/ViewportScene.h"
#include "engine/render/Renderer_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/scene/WorldQueries.h"

namespace {

// The viewport of slot i among count viewports from first: players past the count share them.
int32_t ViewOfSlot(int32_t first, int32_t slot, int32_t count)
{
    // With first 2 and count 2, slots 0 to 3 get views 2, 3, 2 and 3. A remainder by zero is
    // undefined, so with no views every slot gets first.
    return count > 0 ? first + slot % count : first;
}

} // namespace

// The answer comes from the viewIndex of the object the camera follows, not from the index set on
// the camera itself. It is -1 for a handle that is no CameraAgent_Z and for a camera whose target
// is missing or is no ObjectMove_Z.
int32_t Game_Z::FollowedViewIndex(Handle_Z cameraAgent)
{
    const auto* camera = dynamic_cast<const CameraAgent_Z*>(cameraAgent.Get());
    const auto* followed = camera != nullptr ? dynamic_cast<const ObjectMove_Z*>(camera->GetTarget().Get()) : nullptr;
    return followed != nullptr ? followed->viewIndex : -1;
}

void Game_Z::SetViewsOfManagers(int32_t count, int32_t first)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->SetViews(count, first);
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle))
            manager->SetViews(count, first);
}

void Game_Z::Activate(int32_t first, int32_t count)
{
    // Read before the calls below can change the state, because the shown message and the script
    // notice belong to the change from inactive to active. A call on an active game still
    // reassigns views and wakes the players.
    const bool wasActive = IsActive();
    HandGeneratedWorld(WorldGeneratedWorld());
    for (int32_t slot = 0; slot < playerCount; ++slot) {
        const int32_t view = ViewOfSlot(first, slot, count);
        if (auto* player = dynamic_cast<LodAgent_Z*>(GetPlayer(slot).Get()))
            player->SetViewIndex(view);
        if (auto* camera = dynamic_cast<CameraAgent_Z*>(GetCameraAgent(slot).Get())) {
            // Cameras start out asleep; WakePlayers then wakes those whose followed object carries
            // the index of a bound viewport.
            camera->Sleep();
            camera->SetViewIndex(view);
        }
    }
    SetViewsOfManagers(count, first);
    GameWorld::SetViews(world, count, first);
    WakePlayers();
    // A hidden message left from an earlier Deactivate is withdrawn before the shown one goes out.
    // Deactivate does the same with the two swapped.
    RemoveMessageFromAll(kMsgHidden);
    if (!wasActive) {
        BroadcastMessage(kMsgShown, kAllLists, kBroadcastValue);
        if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance()) {
            scripts->Update(0.0f);
            scripts->OnGameActivated(GetHandle());
        }
    }
}

void Game_Z::Deactivate(bool removeAgents)
{
    // The sleep and view reset apply to an active game, while the removal further down runs in
    // either state, so an inactive game can still be emptied.
    if (IsActive()) {
        SleepPlayers();
        for (int32_t slot = 0; slot < playerCount; ++slot) {
            if (auto* player = dynamic_cast<LodAgent_Z*>(GetPlayer(slot).Get()))
                player->SetViewIndex(-1);
            if (auto* camera = dynamic_cast<CameraAgent_Z*>(GetCameraAgent(slot).Get()))
                camera->SetViewIndex(-1);
        }
        for (const Handle_Z& handle : agentsB)
            if (ABC_Agent* agent = BaseAgentOf(handle))
                agent->Sleep();
        RemoveMessageFromAll(kMsgShown);
        SetViewsOfManagers(GetViewCount(), -1);
        GameWorld::SetViews(world, 0, 0);
        BroadcastMessage(kMsgHidden, kAllLists, kBroadcastValue);
    }
    if (!removeAgents)
        return;
    // Walking from the end keeps the remaining indices valid while RemoveAgentHandle takes entries
    // out of agentsA and agentsB. In players it blanks the entry instead, so that list keeps its
    // length.
    for (uint32_t i = agentsA.GetCount(); i > 0; --i)
        RemoveAgentHandle(agentsA[i - 1], false);
    for (uint32_t i = players.GetCount(); i > 0; --i)
        RemoveAgentHandle(players[i - 1], false);
    for (uint32_t i = agentsB.GetCount(); i > 0; --i)
        RemoveAgentHandle(agentsB[i - 1], false);
}

void Game_Z::SleepPlayer(int32_t slot)
{
    if (ABC_Agent* player = BaseAgentOf(GetPlayer(slot)))
        player->Sleep();
    if (ABC_Agent* camera = BaseAgentOf(GetCameraAgent(slot)))
        camera->Sleep();
}

void Game_Z::RestartPlayer(int32_t slot)
{
    if (ABC_Agent* player = BaseAgentOf(GetPlayer(slot)))
        player->WakeUp();
    if (ABC_Agent* camera = BaseAgentOf(GetCameraAgent(slot)))
        camera->WakeUp();
}

void Game_Z::SleepPlayers()
{
    for (int32_t slot = 0; slot < playerCount; ++slot)
        SleepPlayer(slot);
    // Without a manipulator manager the work ends here: players and cameras sleep, but the
    // managers and object lists are not deactivated.
    if (gData.manipulatorManager == nullptr)
        return;
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle); manager != nullptr && manager->IsActive())
            manager->Deactivate();
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->Deactivate();
}

void Game_Z::WakePlayers()
{
    const int32_t count = GetViewCount();
    const int32_t first = GetFirstView();
    for (int32_t slot = 0; slot < playerCount; ++slot) {
        if (ABC_Agent* player = BaseAgentOf(GetPlayer(slot)))
            player->WakeUp();
        // Binding wakes every camera that follows the viewport, including that of a player who
        // shares it. Slots past the view count come later in the loop and put their own camera
        // back to sleep: with two players on one view, slot 0 can wake both cameras and slot 1
        // then sleeps its own.
        if (slot < count)
            BindViewport(ViewOfSlot(first, slot, count));
        else if (ABC_Agent* camera = BaseAgentOf(GetCameraAgent(slot)))
            camera->Sleep();
    }
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle); manager != nullptr && !manager->IsActive())
            manager->Activate();
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->Activate();
}

void Game_Z::BindViewport(int32_t viewport)
{
    Renderer_Z* renderer = gData.renderer;
    // The range check guards the renderer setup alone; the cameras that follow this index are
    // woken below even without a renderer.
    if (renderer != nullptr && viewport >= 0 && viewport < Renderer_Z::kSplitViewports) {
        Viewport_Z& target = renderer->GetViewport(viewport);
        // View nodes are counted from the game's first view: viewport 3 with first view 2 asks for
        // node 1.
        target.camera = GetViewNode(viewport - GetFirstView());
        ViewportScene::SetWorld(target, world);
    }
    for (const Handle_Z& handle : cameraAgents)
        if (ABC_Agent* camera = BaseAgentOf(handle); camera != nullptr && FollowedViewIndex(handle) == viewport)
            camera->WakeUp();
}

void Game_Z::SleepCamerasOfViewport(int32_t viewport)
{
    for (const Handle_Z& handle : cameraAgents)
        if (ABC_Agent* camera = BaseAgentOf(handle); camera != nullptr && FollowedViewIndex(handle) == viewport)
            camera->Sleep();
}

void Game_Z::SwitchCameraUser(int32_t slot)
{
    auto* player = dynamic_cast<LodAgent_Z*>(GetPlayer(slot).Get());
    if (player == nullptr)
        return;
    const int32_t view = ViewOfSlot(GetFirstView(), slot, GetViewCount());
    player->WakeUp();
    player->SetViewIndex(view);
    if (auto* camera = dynamic_cast<CameraAgent_Z*>(GetCameraAgent(slot).Get())) {
        camera->SetViewIndex(view);
        camera->WakeUp();
    }
}

// The target drops onto the ground 3 units in front of the viewport's camera: a ray 50 units
// down from 5 units above that point.
void Game_Z::PlaceCameraTarget(int32_t slot)
{
    auto* target = dynamic_cast<ObjectMove_Z*>(GetTarget(slot).Get());
    NodeWorld* grid = GameWorld::AsNodeWorld(world);
    Renderer_Z* renderer = gData.renderer;
    // Unlike ViewOfSlot this does not wrap, so a high slot can pass the last split viewport; the
    // check below has to come before GetViewport.
    const int32_t viewport = GetFirstView() + slot;
    if (target == nullptr || BaseAgentOf(GetCameraAgent(slot)) == nullptr || grid == nullptr || renderer == nullptr ||
        viewport < 0 || viewport >= Renderer_Z::kSplitViewports)
        return;
    const auto* cameraNode = dynamic_cast<const Node_Z*>(renderer->GetViewport(viewport).camera.Get());
    if (cameraNode == nullptr)
        return;
    const Vec3f ahead = Quat::RotateVector(cameraNode->worldRotation, Vec3f(0.0f, 0.0f, 3.0f)) +
                        cameraNode->GetWorldMatrix().Translation();
    // For an unrotated camera at (0, 2, 0) the point ahead is (0, 2, 3), and the ray runs from (0,
    // 7, 3) down to height -43. Ground at height 0 puts the target at (0, 0, 3), read from the
    // contact or from a ray shortened to 7.
    Segment ray;
    ray.origin = ahead + Vec3f(0.0f, 5.0f, 0.0f);
    ray.direction = Vec3f(0.0f, -1.0f, 0.0f);
    ray.length = 50.0f;
    ContactList contacts;
    SeadHitReport report;
    report.contacts = &contacts;
    const uint32_t values[4] = {2, 0x208, 0, 0};
    if (Sead_RayCast(*grid, ray, report, values) == 0)
        return;
    // The ground's test reports the hit as a contact, or shortens the ray to it.
    const Vec3f hit = contacts.count > 0 ? contacts.contacts[0].position : ray.origin + ray.direction * ray.length;
    if (auto* node = dynamic_cast<Node_Z*>(target->GetNodeHandle()->Get()))
        node->SetPosition(hit);
}
