/*
 * Builds a game on one world and fills, places, empties and resets its player slots. Init makes
 * the object lists and managers; SetWorld has to come before Start, which looks up nodes in the
 * world and names the camera nodes after it; AddPlayer then fills a slot that Start sized. One
 * slot index serves cameraAgents, targets, players and viewNodes alike. Agents, movers and nodes
 * are held by handle and cast again at use, so one that is missing is passed over.
 */
#include "engine/play/Game_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/CameraAgent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/ObjectsGameClip_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// out stays an empty handle when there is no script manager, so callers test the handle for an
// object.
Handle_Z NewAgent(NameKey_Z classKey, const char* agentName)
{
    Handle_Z out;
    if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
        scripts->NewAgent(classKey, agentName, out);
    return out;
}

// The class manager has no renaming and the name key is the object's own field, set through the
// base's protected setter: the game names the clone of a player's library object after its slot.
struct NameKeyWriter : BaseObject_Z {
    static void Write(BaseObject_Z& object, NameKey_Z key)
    {
        // Naming the setter through the derived struct is what gives access to the protected
        // member; the pointer's type still belongs to BaseObject_Z, so it works on an object of
        // any derived class. A direct object.SetNameKey(key) would not compile here.
        void (BaseObject_Z::*setter)(NameKey_Z) = &NameKeyWriter::SetNameKey;
        (object.*setter)(key);
    }
};

// The pointer belongs to the manager's string and goes stale when SetStartSuffix replaces it: use
// it at once.
const char* StartSuffix()
{
    return gData.gameManager != nullptr ? gData.gameManager->GetStartSuffix() : "";
}

// Player numbers run from 1 to 99 in the names the game builds.
void FormatNumbered(char (&out)[64], const char* prefix, int32_t number, const char* suffix)
{
    // "Plot", 3 and "_b" give "Plot3_b". Text beyond 63 characters is cut, and the key made from
    // it would then name another node.
    std::snprintf(out, sizeof(out), "%s%d%s", prefix, number, suffix);
}

} // namespace

void Game_Z::Init()
{
    BaseObject_Z::Init();
    playerCount = 0;
    spawning = 0;
    spawnDepth = 0;
    poolTimer = 0.0f;
    poolStage = -1;
    ClassManager_Z* classes = gData.classManager;
    // Without a class manager objectsGame stays empty, GetFirstView answers -1 and the game counts
    // as inactive.
    if (classes == nullptr)
        return;
    // Made first because the clipping manager is handed its handle. It is not added to managers,
    // which is why SetWorld, Mark, Reset and NotifyManagers deal with it separately.
    objectsGame = classes->NewObjectAutoName("ObjectsGame_Z");
    const Handle_Z clip = classes->NewObjectAutoName("ObjectsGameClip_Z");
    if (auto* clipping = dynamic_cast<ObjectsGameClip_Z*>(clip.Get()))
        clipping->SetObjectsGame(objectsGame);
    AddManager(clip);
    physicWorld = classes->NewObjectAutoName("PhysicWorld_Z");
    AddManager(physicWorld);
}

Game_Z::~Game_Z() = default;

bool Game_Z::Mark()
{
    if (!BaseObject_Z::Mark())
        return false;
    // physicWorld has no line of its own because Init adds it to managers.
    for (const auto* list : {&targets, &cameraAgents, &players, &viewNodes, &agentsA, &agentsB, &managers, &rtcAgents})
        for (const Handle_Z& handle : *list)
            if (BaseObject_Z* object = handle.Get())
                object->Mark();
    if (BaseObject_Z* lists = objectsGame.Get())
        lists->Mark();
    return true;
}

// Takes any slot number: outside the list, or before Start has sized it, the answer is an empty
// handle, so GetPlayer and its like need no range check.
Handle_Z Game_Z::SlotOf(const DynArray_Z<Handle_Z, 32>& list, int32_t slot)
{
    if (slot < 0 || static_cast<uint32_t>(slot) >= list.GetCount())
        return Handle_Z();
    return list[static_cast<uint32_t>(slot)];
}

ObjectsGame_Z* Game_Z::GetObjectsGame() const
{
    return dynamic_cast<ObjectsGame_Z*>(objectsGame.Get());
}

int32_t Game_Z::GetViewCount() const
{
    const ObjectsGame_Z* lists = GetObjectsGame();
    return lists != nullptr ? lists->GetViewCount() : 0;
}

int32_t Game_Z::GetFirstView() const
{
    const ObjectsGame_Z* lists = GetObjectsGame();
    // -1 and not 0, since IsActive takes a first view of 0 or more as shown.
    return lists != nullptr ? lists->GetFirstView() : -1;
}

bool Game_Z::GetFirstPlayerPosition(Vec3f& out) const
{
    const auto* agent = dynamic_cast<const Agent_Z*>(GetPlayer(0).Get());
    const Node_Z* node = agent != nullptr ? NodeOf(agent->GetNode()) : nullptr;
    if (node == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation();
    return true;
}

void Game_Z::AddManager(Handle_Z manipulator)
{
    ObjectGame_Z* manager = ManagerOf(manipulator);
    if (manager == nullptr)
        return;
    // A manager listed twice would get its placement and reset calls twice.
    for (const Handle_Z& handle : managers)
        if (handle == manipulator)
            return;
    managers.Add(manipulator);
    // The pointer is to a local handle, good only during the call. Managers added by Init get here
    // before the game has a world, so SetWorld calls SetGame on them again.
    const Handle_Z own = GetHandle();
    manager->SetGame(&own);
}

BodyRegistry* Game_Z::GetBodyRegistry()
{
    return dynamic_cast<PhysicWorld_Z*>(physicWorld.Get());
}

void Game_Z::SetWorld(Handle_Z worldHandle, const char* worldName)
{
    // World and name are set before the SetGame calls, so a manager that asks the game for its
    // world from there gets the new one.
    world = worldHandle;
    std::snprintf(name, sizeof(name), "%s", worldName != nullptr ? worldName : "");
    const Handle_Z own = GetHandle();
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->SetGame(&own);
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle))
            manager->SetGame(&own);
    subRoot = GameWorld::FindObjectByKey(world, NameKeyOf("SUB_ROOT"));
    // Null is passed on too, so a generated world from an earlier SetWorld does not stay with the
    // physics world.
    HandGeneratedWorld(WorldGeneratedWorld());
}

void Game_Z::ReleaseGeneratedWorld()
{
    HandGeneratedWorld(nullptr);
}

GenWorld_Z* Game_Z::WorldGeneratedWorld() const
{
    return GenWorld_Z::Of(dynamic_cast<World_Z*>(world.Get()));
}

void Game_Z::HandGeneratedWorld(GenWorld_Z* generated)
{
    if (auto* physics = dynamic_cast<PhysicWorld_Z*>(physicWorld.Get()))
        physics->SetGeneratedWorld(generated);
}

void Game_Z::Start(int32_t count, bool mono, NameKey_Z cameraAgentClass)
{
    // A non-zero playerCount marks the slots as sized, so a second Start changes nothing.
    if (playerCount != 0 || count < 1 || count > kMaxPlayers)
        return;
    playerCount = count;
    const auto n = static_cast<uint32_t>(count);
    // Equal lengths let one checked slot index all four lists; BuildCameraSlot and AddPlayer write
    // to them directly.
    for (auto* list : {&cameraAgents, &targets, &players, &viewNodes})
        list->SetCount(n, true, Handle_Z());
    // Mono changes the views, not the slots: 3 players in mono get 1 view but still 3 camera
    // agents and nodes. The first view is kept, so Start does not show a hidden game.
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->SetViews(mono ? 1 : count, lists->GetFirstView());
    Vec3f start;
    const Node_Z* base = NodeOf(GameWorld::FindObjectByKey(world, NameKeyOf("Start_Base")));
    if (base != nullptr)
        start = base->GetWorldMatrix().Translation();
    else
        GameWorld::GetGridCentre(world, start);
    for (int32_t slot = 0; slot < count; ++slot)
        BuildCameraSlot(slot, start, cameraAgentClass);
}

void Game_Z::BuildCameraSlot(int32_t slot, const Vec3f& start, NameKey_Z cameraAgentClass)
{
    ClassManager_Z* classes = gData.classManager;
    Handle_Z agentHandle = NewAgent(cameraAgentClass, "CameraAgent");
    // A camera class that cannot be made falls back to the plain camera agent.
    if (agentHandle.Get() == nullptr)
        agentHandle = NewAgent(NameKeyOf("CameraAgent_Z"), "CameraAgent");
    const auto index = static_cast<uint32_t>(slot);
    cameraAgents[index] = agentHandle;

    // Fits without cutting: at most 255 characters of name, 11 of "_CAMERA_VP_", one digit and the
    // terminator make 268. World name "Town" and slot 2 give "Town_CAMERA_VP_2".
    char nodeName[300];
    std::snprintf(nodeName, sizeof(nodeName), "%s_CAMERA_VP_%d", name, slot);
    const NameKey_Z nodeKey = NameKeyOf(nodeName);
    viewNodes[index] = classes != nullptr ? classes->NewObject(NameKeyOf("Node_Z"), nodeKey) : Handle_Z();
    Node_Z* node = NodeOf(viewNodes[index]);
    if (node != nullptr) {
        node->SetLocalPosition(start);
        node->lightData = GameWorld::GetDefaultSunLight().Get();
        node->Invalidate();
        // classes needs no null test here: without it the view node is an empty handle and this
        // branch is not entered. The camera shares the node's name key.
        auto* camera = dynamic_cast<Camera_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("Camera_Z"), nodeKey)));
        if (camera != nullptr)
            node->SetObject(camera);
        node->Update();
        if (camera != nullptr) {
            camera->ApplyToNode(*node, 0);
            camera->ApplyToNode(*node, 1);
        }
        if (Node_Z* root = GameWorld::GetRoot(world))
            Node_Z::AttachTo(viewNodes[index], *root, true);
    }
    if (auto* agent = dynamic_cast<Agent_Z*>(agentHandle.Get())) {
        agent->SetNode(viewNodes[index]);
        // Despite its name, AddToWorld is given the game's handle, not the world's. The agent
        // already has its node by then.
        agent->AddToWorld(GetHandle());
    }
}

bool Game_Z::AddPlayer(int32_t number, NameKey_Z classKey, int32_t value)
{
    const int32_t slot = number - 1;
    // The slot counts as used by its target, not by its player agent, so clearing the target in
    // RemovePlayer frees it. Number 1 is slot 0.
    if (slot < 0 || slot >= playerCount || GetTarget(slot).Get() != nullptr)
        return false;
    const Handle_Z node = ClonePlayerNode(number, classKey);
    const Handle_Z agentHandle = MakePlayerAgent(slot, classKey, value, node);
    // Stored before the placement, because PlacePlayerAtStart finds the agent through this list.
    // Its result is ignored: without a plot node the player stays where it was made.
    players[static_cast<uint32_t>(slot)] = agentHandle;
    PlacePlayerAtStart(slot);
    auto* agent = dynamic_cast<Agent_Z*>(agentHandle.Get());
    if (agent != nullptr)
        agent->AddToWorld(GetHandle());
    // The target is read again because it was empty at the check above and may have been set
    // since, as on MakePlayerAgent's fallback path.
    if (auto* move = dynamic_cast<ObjectMove_Z*>(GetTarget(slot).Get())) {
        const Handle_Z agentNode = agent != nullptr ? agent->GetNode() : Handle_Z();
        move->SetOwner(&agentNode);
        move->SetCameraAgent(&cameraAgents[static_cast<uint32_t>(slot)]);
    }
    if (auto* camera = dynamic_cast<CameraAgent_Z*>(GetCameraAgent(slot).Get()))
        camera->AttachToTarget(GetTarget(slot));
    // True means that the number was valid and the slot free; a missing node or agent does not
    // change the answer.
    return true;
}

// classKey does double duty: it picks the library object copied here and the agent class that
// MakePlayerAgent tries first. Player 1's copy is named "PLAYER01". If the world has no root, the
// copy is returned unattached.
Handle_Z Game_Z::ClonePlayerNode(int32_t number, NameKey_Z classKey)
{
    Node_Z* library = NodeOf(GameWorld::FindLibraryObject(classKey));
    if (library == nullptr)
        return Handle_Z();
    Handle_Z clone;
    library->Clone(clone, true, true);
    Node_Z* node = NodeOf(clone);
    if (node == nullptr)
        return Handle_Z();
    char cloneName[64];
    std::snprintf(cloneName, sizeof(cloneName), "PLAYER%02d", number);
    NameKeyWriter::Write(*node, NameKeyOf(cloneName));
    if (Node_Z* root = GameWorld::GetRoot(world)) {
        Node_Z::AttachTo(clone, *root, false);
        root->Update();
    }
    return clone;
}

// Tries the asked class first and keeps whatever agent it yields, even one that is no LodAgent_Z
// and so gets only its node. Otherwise a plain LodAgent_Z is made, and only on that path is the
// target set here, from the agent's own mover.
Handle_Z Game_Z::MakePlayerAgent(int32_t slot, NameKey_Z classKey, int32_t value, Handle_Z node)
{
    Handle_Z agentHandle = NewAgent(classKey, nullptr);
    if (auto* agent = dynamic_cast<Agent_Z*>(agentHandle.Get())) {
        agent->SetNode(node);
        if (auto* player = dynamic_cast<LodAgent_Z*>(agent)) {
            player->SetPlayerIndex(slot);
            // The option is stored from zero: value 1 becomes 0.
            player->SetPlayerOption(value - 1);
            player->SetPlayerIndexB(slot);
        }
        return agentHandle;
    }
    agentHandle = NewAgent(NameKeyOf("LodAgent_Z"), nullptr);
    auto* player = dynamic_cast<LodAgent_Z*>(agentHandle.Get());
    if (player == nullptr)
        return agentHandle;
    player->ClearFlags(LodAgent_Z::kFlagsClearedForPlayer);
    player->SetNode(node);
    SetPlayerTarget(player->GetMove(), slot, agentHandle);
    return agentHandle;
}

// False only when the plot node is missing. A slot without an agent or agent node answers true,
// with nothing moved and no manager told.
bool Game_Z::PlacePlayerAtStart(int32_t slot)
{
    const char* suffix = StartSuffix();
    char plotName[64];
    char baseName[64];
    FormatNumbered(plotName, "Plot", slot + 1, suffix);
    std::snprintf(baseName, sizeof(baseName), "Start_Base%s", suffix);
    const Node_Z* plot = NodeOf(GameWorld::FindObjectByKey(world, NameKeyOf(plotName)));
    const Node_Z* base = NodeOf(GameWorld::FindObjectByKey(world, NameKeyOf(baseName)));
    if (plot == nullptr)
        return false;
    const auto* agent = dynamic_cast<const Agent_Z*>(GetPlayer(slot).Get());
    if (agent == nullptr || NodeOf(agent->GetNode()) == nullptr)
        return true;
    const Vec3f plotPosition = plot->GetWorldMatrix().Translation();
    PlayerPlacement placement;
    // Set 0.05 above the plot: a plot at height 2 places the player at 2.05.
    placement.position = plotPosition + Vec3f(0.0f, 0.05f, 0.0f);
    placement.rotation = plot->worldRotation;
    if (base != nullptr) {
        const Vec3f basePosition = base->GetWorldMatrix().Translation();
        // Heading about the vertical axis, measured from +Z towards +X, with height ignored: plot
        // (2, 0, 3) and base (5, 0, 3) give atan2(3, 0), a quarter turn. Without a base the plot's
        // own rotation stands.
        const float angle = std::atan2(basePosition.x - plotPosition.x, basePosition.z - plotPosition.z);
        placement.rotation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), angle);
    }
    // The mover takes precedence; the agent's node is set directly only when the slot has no
    // mover.
    if (auto* move = dynamic_cast<ObjectMove_Z*>(GetTarget(slot).Get())) {
        move->TeleportTo(placement.position, placement.rotation);
        if (Node_Z* moved = NodeOf(*move->GetNodeHandle()))
            moved->Update();
    } else if (Node_Z* node = NodeOf(agent->GetNode())) {
        node->SetRotation(placement.position, placement.rotation);
        node->Update();
    }
    // Told after the move, so a manager that reads the player's position from here finds the new
    // one.
    NotifyManagers(placement);
    return true;
}

void Game_Z::RemovePlayer(int32_t slot, bool flush)
{
    SleepPlayer(slot);
    const Handle_Z player = GetPlayer(slot);
    if (player.Get() != nullptr) {
        // A live player proves the slot is in range, so the index needs no check. The target is
        // cleared and the camera let go before the agent is released, so neither still refers to
        // the mover afterwards.
        targets[static_cast<uint32_t>(slot)] = Handle_Z();
        if (auto* camera = dynamic_cast<CameraAgent_Z*>(GetCameraAgent(slot).Get()))
            camera->AttachToTarget(Handle_Z());
        ReleaseObject(player, false);
    }
    // Runs even when the slot was empty.
    if (flush && gData.classManager != nullptr)
        gData.classManager->CheckHandles();
}

void Game_Z::NotifyManagers(const PlayerPlacement& placement)
{
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle))
            manager->OnPlayerPlaced(placement);
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->OnPlayerPlaced(placement);
}

void Game_Z::Update(float dt)
{
    // A hidden game does not advance its world.
    if (IsActive())
        GameWorld::Update(world, dt);
}

// The order matters to whoever adds a step: world, agentsA, object lists, managers, then the
// remaining agents. The broadcast is last, so it goes out once all of these have been reset.
void Game_Z::Reset()
{
    GameWorld::Reset(world);
    for (const Handle_Z& handle : agentsA)
        if (auto* agent = dynamic_cast<Agent_Z*>(handle.Get()))
            agent->Reset();
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->Reinit();
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle))
            manager->Reinit();
    for (const auto* list : {&players, &cameraAgents, &agentsB})
        for (const Handle_Z& handle : *list)
            if (auto* agent = dynamic_cast<Agent_Z*>(handle.Get()))
                agent->Reset();
    BroadcastMessage(kMsgReset, kAllLists, kBroadcastValue);
}
