/*
 * Builds and takes down the parts that make up one vehicle: a body instance, an optional pilot and
 * an optional physics node, each held by handle and resolved again at each use. Setup turns a
 * catalogue index into loaded libraries, resources, parameters and display instances;
 * AttachPhysics then spawns the physics node from the resource Setup found and lends the
 * parameters to its mover. Most lookups answer null when a link is missing, and callers skip that
 * step. Vehicles in the world stand in one shared list, which AddToWorld, RemoveFromWorld and the
 * destructor maintain. ResetDisplayState clears the model index, so the next Setup builds again.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/anim/Skel_Z.h"
#include "engine/io/UnPack_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGameClip_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/items/ItemMgr_G.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_Dyn_Vehicle_G.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A function-local static is constructed at the first call, so the list exists whenever a vehicle
// first needs it, whatever the order of static initialisation.
DynArray_Z<MVehicle_G*, 8>& VehicleList()
{
    static DynArray_Z<MVehicle_G*, 8> list;
    return list;
}

// Does nothing for a vehicle that is not listed, so the callers need not check. One match is
// enough, because AddToWorld removes a vehicle before adding it and so never lists it twice.
void RemoveFromList(MVehicle_G* vehicle)
{
    DynArray_Z<MVehicle_G*, 8>& list = VehicleList();
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        if (list[i] == vehicle) {
            list.RemoveAt(i);
            break;
        }
    }
    // The list is freed with its last vehicle.
    if (list.GetCount() == 0)
        list.Free();
}

ItemMgr_G* ItemManager()
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr ? services->GetItemManager() : nullptr;
}

// An instance handle names an agent, not a node: the node is one step further. The casts pass null
// through, so an empty handle or another kind of object gives null.
Node_Z* NodeOfAgent(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

Handle_Z NodeHandleOfAgent(Handle_Z instance)
{
    const Node_Z* node = NodeOfAgent(instance);
    return node != nullptr ? node->GetHandle() : Handle_Z();
}

Handle_Z ResolveResource(NameKey_Z key)
{
    // Key 0 means that the model names no such resource and is not looked up.
    const ClassManager_Z* classes = gData.classManager;
    return key != 0 && classes != nullptr ? classes->FindObjectByName(key) : Handle_Z();
}

} // namespace

MVehicle_G::MVehicle_G()
{
    flags |= kVehicleAgentFlag;
    ResetDisplayState();
}

MVehicle_G::~MVehicle_G()
{
    // A vehicle destroyed without leaving the world first would otherwise stay in the list as a
    // dangling pointer.
    RemoveFromList(this);
    // The manager owns the emitters: stopped, they end once their particles are gone.
    for (auto& e : wheelEmitters)
        e.Stop();
    for (ContactEffect& c : contactEffects)
        c.emitter.Stop();
    for (int32_t k = 0; k < kMaxExhausts; ++k) {
        exhaustSmoke[k].Stop();
        exhaustFlame[k].Stop();
    }
}

void MVehicle_G::Init()
{
    flags &= ~0x11u;
    BaseAgent_G::Init();
    ResetDisplayState();
    // These fields are outside ResetDisplayState, so Reset keeps their values and only Init clears
    // them.
    lastGear = 0;
    flameLevel = 0.0f;
    damageEffectActive = 0;
    damageLevel = 0;
    hasExhaustMounts = hasFireMount = 0;
}

void MVehicle_G::Reset()
{
    BaseAgent_G::Reset();
    ResetDisplayState();
}

bool MVehicle_G::Mark()
{
    const bool result = BaseAgent_G::Mark();
    // The three instances are held by handle only, and marking passes them on to the collector; an
    // empty handle is skipped.
    for (Handle_Z handle : {bodyNode, pilotNode, physicsNode})
        if (BaseObject_Z* object = handle.Get())
            object->Mark();
    // The rig's wheel and link nodes stand outside every node tree: marked with what they carry.
    if (Skel_Z* skeleton = GetBodySkeleton()) {
        skeleton->Mark();
        for (RigRow& row : skeleton->GetRig().rows) {
            for (RigWheel& wheel : row.wheels)
                if (wheel.node != nullptr)
                    wheel.node->Mark();
            for (RigLink& link : row.links)
                if (link.linkNode != nullptr)
                    link.linkNode->Mark();
        }
        skeleton->MarkRig();
    }
    return result;
}

void MVehicle_G::AddToWorld(Handle_Z worldHandle)
{
    BaseAgent_G::AddToWorld(worldHandle);
    // Entering again moves the vehicle to the end of the list instead of listing it twice.
    RemoveFromList(this);
    VehicleList().Add(this);
}

void MVehicle_G::RemoveFromWorld()
{
    // Voices left playing would outlive the vehicle that feeds them.
    ReleaseSounds();
    BaseAgent_G::RemoveFromWorld();
    RemoveFromList(this);
}

const DynArray_Z<MVehicle_G*, 8>& MVehicle_G::List()
{
    return VehicleList();
}

void MVehicle_G::ResetDisplayState()
{
    // With -1 here the next Setup of a catalogue index, even the previous one, gets past its early
    // return and rebuilds. The instances themselves stay until that Setup removes them.
    modelIndex = -1;
    appliedColour = -1;
    requestedColour = 0;
    effectsReady = isRemote = hasPilot = isPlayerVehicle = physicsOnDemand = visibleToCamera = 0;
    engineLoad = 0.0f;
    slowTimer = kFarAway;
    wheelCount = kWheelSlots;
    groundShade = dirtShade = -1.0f;
    moverStepped = wheelsPlaced = moverEngineSpeed = surfaceSampleValid = placed = physicsPresent = 0;
    engineSpeed = 1000.0f;
    enginePhase = 0.0f;
    pilotEjected = 0;
    reactions.Reset();
    airborneClock = 0.0f;
    capture.Stop();
    InitLiveries();
    ResetSwayAndShadows();
    ResetWheelGround();
    for (int32_t w = 0; w < kWheelSlots; ++w) {
        wheelRest[w] = Vec3f();
        wheelContactFlags[w] = 0;
        wheelSideOffset[w] = 0.0f;
    }
}

void MVehicle_G::SetSolid(bool value)
{
    solid = value ? 1 : 0;
    UpdateSolidFlag();
}

// With reset the applied colour becomes -1, which differs from every index from 0 up, so even the
// colour already on counts as not applied.
void MVehicle_G::SetColour(int32_t index, bool reset)
{
    requestedColour = index;
    if (reset)
        appliedColour = -1;
}

void MVehicle_G::SetEngineSpeed(float speed)
{
    engineSpeed = speed;
    moverEngineSpeed = 1;
}

Vec3f MVehicle_G::GetPointVelocity(const Vec3f& p) const
{
    // Rigid-body velocity at a world point. With velocity (0, 0, 10), angular velocity (0, 1, 0)
    // and p 2 units along z from position, the cross product is (2, 0, 0) and the result (2, 0,
    // 10).
    return velocity + Vec3f::Cross(angularVelocity, p - position);
}

// Resolved through the handle at every call and not cached, so the answer becomes null as soon as
// the physics node is gone.
IT_Dyn_VehicleMove_G* MVehicle_G::GetDynMove() const
{
    const auto* agent = dynamic_cast<const MovingAgent_Z*>(physicsNode.Get());
    return agent != nullptr ? dynamic_cast<IT_Dyn_VehicleMove_G*>(agent->GetMove().Get()) : nullptr;
}

bool MVehicle_G::OwnsNode(const Node_Z& node) const
{
    // GetNode gives a node handle directly, while the other three name agents and are converted
    // first. Empty handles are skipped so that they match nothing.
    for (Handle_Z own : {GetNode(), NodeHandleOfAgent(bodyNode), NodeHandleOfAgent(pilotNode),
                         NodeHandleOfAgent(physicsNode)})
        if (own.Get() != nullptr && (node.GetHandle() == own || node.HasAncestor(own)))
            return true;
    return false;
}

Skel_Z* MVehicle_G::GetBodySkeleton() const
{
    const Node_Z* node = NodeOfAgent(bodyNode);
    if (node == nullptr)
        return nullptr;
    // The node's own data comes first: that is where GiveBodyItsOwnSkeleton puts this vehicle's
    // copy. The object's data is the fallback.
    if (auto* own = dynamic_cast<Skel_Z*>(node->datas))
        return own;
    const auto* object = dynamic_cast<const Object_Z*>(node->object);
    return object != nullptr ? dynamic_cast<Skel_Z*>(object->datas.Get()) : nullptr;
}

// The body object answers collision queries only while the vehicle is solid and has no physics
// node; the pilot object never does. The result depends on physicsNode as well as solid, so it has
// to be worked out again when either changes.
void MVehicle_G::UpdateSolidFlag()
{
    Node_Z* body = NodeOfAgent(bodyNode);
    if (auto* object = body != nullptr ? dynamic_cast<Object_Z*>(body->object) : nullptr) {
        if (solid != 0 && physicsNode.Get() == nullptr)
            object->flags |= kSolidObjectFlag;
        else
            object->flags &= ~kSolidObjectFlag;
    }
    Node_Z* pilot = NodeOfAgent(pilotNode);
    if (auto* object = pilot != nullptr ? dynamic_cast<Object_Z*>(pilot->object) : nullptr)
        object->flags &= ~kSolidObjectFlag;
}

void MVehicle_G::RemoveInstances()
{
    RemoveShadowLight();
    ItemMgr_G* items = ItemManager();
    // The handles are emptied even when no item manager is there to take the instances back.
    for (Handle_Z* instance : {&bodyNode, &pilotNode}) {
        if (items != nullptr && instance->Get() != nullptr)
            items->RemoveNodeInstance(*instance);
        *instance = Handle_Z();
    }
    // The livery states hold copies of these handles, which must not go on naming removed
    // instances.
    bodyLivery.bodyNode = pilotLivery.pilotNode = Handle_Z();
}

Handle_Z MVehicle_G::SpawnInstance(Handle_Z resource)
{
    ItemMgr_G* items = ItemManager();
    const BaseObject_Z* object = resource.Get();
    if (items == nullptr || object == nullptr)
        return Handle_Z();
    const Handle_Z instance = items->SpawnNodeUnderObject(object->GetNameKey());
    // Into the display grid. The body draws itself (its skeleton draws the rig's meshes), so the
    // node is not hidden: here the flag 0x40000 hides a node from every draw.
    if (Node_Z* node = NodeOfAgent(instance))
        node->flags &= ~(Node_Z::kNoDisplayGrid | Node_Z::kHidden);
    return instance;
}

// Reads the member modelIndex, so Setup stores the new index before calling. The name is checked
// before anything is executed, as it becomes part of console lines; a refused name or a missing
// console runs none of them.
bool MVehicle_G::RunLibraryLines(const VehiclesDataMgr_G& catalogue)
{
    const VehicleInfo* info = catalogue.At(modelIndex);
    std::string library;
    if (info == nullptr || !MakeLibraryName(info->Name(), library)) {
        LogF(kLogChannel, 0, ">? vehicle: model %d has no name that a library line can carry", modelIndex);
        return false;
    }
    Console_Z* console = gData.console;
    if (console == nullptr)
        return false;
    char lines[3][128];
    std::snprintf(lines[0], sizeof(lines[0]), "LoadObjectLib GAMEOBJ\\%s", library.c_str());
    std::snprintf(lines[1], sizeof(lines[1]), "LoadObjectLib GAMEOBJ\\IT_PILOT_SKIN");
    std::snprintf(lines[2], sizeof(lines[2]), "LoadMaterialLib CHARACTERS\\LIVERY_LIBS\\%s", library.c_str());
    // Logged, so that what a vehicle loads can be followed from outside.
    for (const char* line : lines) {
        LogF(kLogChannel, 0, "%s", line);
        console->ExecLine(line);
    }
    // The body's liveries are looked up in the library the third line listed.
    const std::string liveries = "DB:>CHARACTERS\\LIVERY_LIBS\\" + library + ".TOTEMBITMAP";
    // Without a class manager the livery library is left empty, and the call still succeeds.
    liveryLibrary = gData.classManager != nullptr
                        ? ResourcePath::HandleOfPath(*gData.classManager, liveries, gData.paths[kPathDbRoot])
                        : Handle_Z();
    return true;
}

// Order matters here: the old model's effects and sounds go before its instances, since the body's
// object is the sound bank. The libraries load before SetupModel resolves resources from them, and
// the instances exist before the rig is bound.
void MVehicle_G::Setup(int32_t index)
{
    if (index == modelIndex)
        return;
    VehicleServices* services = VehicleServices::Current();
    const VehiclesDataMgr_G* catalogue = services != nullptr ? services->GetCatalogue() : nullptr;
    ReleaseEffects();
    StopSounds();
    ReleaseSounds();
    RemoveInstances();
    // The index stays set even when a step below fails, so asking for the same model again returns
    // at once.
    modelIndex = index;
    if (catalogue == nullptr || !RunLibraryLines(*catalogue) || !SetupModel(*catalogue, index))
        return;
    for (int32_t set = 0; set < 3; ++set) {
        damage[set] = ZoneValueSet{};
        appliedDamage[set] = ZoneValueSet{};
        // The applied values start at 1, away from an undamaged zone's 0. That difference exceeds
        // the 0.01 threshold of UpdateDamageZones, so its first run treats every zone as changed.
        std::fill(std::begin(appliedDamage[set].zones), std::end(appliedDamage[set].zones), 1.0f);
    }
    bodyNode = SpawnInstance(bodyNodeResource);
    bodyLivery.bodyNode = bodyNode;
    // Must come before BindRig, which builds the rig with this vehicle's nodes on whatever
    // skeleton the body has by then.
    GiveBodyItsOwnSkeleton();
    PlaceShadowLight();
    SetupReactionAnimations(GetVehiclePilotAnimKind(*catalogue, index));
    // ResetDisplayState clears hasPilot, so the owner has to set it between a reset and Setup for
    // a pilot to appear.
    if (hasPilot != 0 && pilotNodeResource.Get() != nullptr) {
        pilotNode = SpawnInstance(pilotNodeResource);
        pilotLivery.pilotNode = pilotNode;
        // The variant lists hold objects of a particular figure's skeleton and have to be gathered
        // again for the new one.
        pilotLivery.variantsDirty = 1;
    }
    BindRig();
}

void MVehicle_G::GiveBodyItsOwnSkeleton()
{
    Node_Z* node = NodeOfAgent(bodyNode);
    const auto* resource = dynamic_cast<const Node_Z*>(bodyNodeResource.Get());
    auto* shared = node != nullptr ? dynamic_cast<Skel_Z*>(node->datas) : nullptr;
    // The rig built on the skeleton holds this vehicle's wheel and link nodes: a body fresh from
    // the library still shares the library's skeleton and gets a copy of its own.
    if (shared == nullptr || resource == nullptr || resource->datas != shared)
        return;
    Handle_Z copy;
    shared->CopyTo(copy);
    if (auto* own = dynamic_cast<Skel_Z*>(copy.Get()))
        node->datas = own;
}

// The block is unpacked into a temporary buffer before any member is written, so a failure leaves
// the former resources and parameters whole.
bool MVehicle_G::SetupModel(const VehiclesDataMgr_G& catalogue, int32_t index)
{
    const VehicleInfo* info = catalogue.At(index);
    if (info == nullptr)
        return false;
    // Room for 677 floats, 2708 bytes, plus the unpacker's spare bytes. The vector starts zeroed,
    // so entries the unpacker does not reach read as 0.
    std::vector<uint8_t> block(kParamCount * sizeof(float) + UnPack_Z::kSpareBytes);
    UnPack_Z unpack;
    if (!info->packedParams.empty() &&
        unpack.Unpack(info->packedParams.data(), info->packedParams.size(), block.data(), block.size()) !=
            LzStatus::Ok) {
        LogF(kLogChannel, 0, ">? vehicle: the parameter block of model %d does not unpack", index);
        return false;
    }
    physicsNodeResource = ResolveResource(info->PhysicsNodeKey());
    bodyNodeResource = ResolveResource(info->BodyNodeKey());
    pilotNodeResource = ResolveResource(info->PilotNodeKey());
    for (int32_t i = 0; i < 3; ++i)
        extraResources[i] = ResolveResource(info->paramKeys[3 + i]);
    // A model without a block is accepted: all its parameters are 0, and so is the wheel count
    // derived below.
    if (info->packedParams.empty())
        std::fill(std::begin(params), std::end(params), 0.0f);
    else
        std::memcpy(params, block.data(), sizeof(params));
    // Rounds to the nearest whole number, since the block stores the count as a float: 3.6 gives
    // floor(4.1) = 4 and 5.4 gives floor(5.9) = 5.
    wheelCount = static_cast<int32_t>(std::floor(params[44] + 0.5f));
    category = info->Category();
    return true;
}

bool MVehicle_G::AttachPhysics(Handle_Z playerMove)
{
    // Attaching again replaces the former node, which is unbound and handed back first.
    DetachPhysics();
    ItemMgr_G* items = ItemManager();
    const BaseObject_Z* resource = physicsNodeResource.Get();
    if (items == nullptr || resource == nullptr)
        return false;
    physicsNode = items->SpawnNodeUnderObject(resource->GetNameKey());
    if (auto* item = dynamic_cast<IT_Dyn_Vehicle_G*>(physicsNode.Get()))
        item->RemakeBody();
    IT_Dyn_VehicleMove_G* mover = GetDynMove();
    if (mover == nullptr) {
        // A node without a body would leave the vehicle neither driven nor placed.
        DetachPhysics();
        return false;
    }
    // A body that the vehicle's owner steers runs whether a camera sees it or not: the clipping
    // would put it to sleep out of view.
    if (physicsOnDemand != 0)
        if (auto* agent = dynamic_cast<Agent_Z*>(physicsNode.Get()))
            agent->SetFlags(ObjectsGameClip_Z::kAgentNotClipped);
    // The mover gets a pointer to this agent's own parameter array, so the agent must outlive the
    // binding; DetachPhysics ends it with Unbind.
    mover->Bind(GetHandle(), this, params);
    // The reset reads whether a local player drives; the body then falls onto its wheels.
    mover->SetPlayerMove(playerMove);
    mover->Wake();
    physicsPresent = 1;
    // The physics node now exists, so this takes the solid flag off the body object.
    UpdateSolidFlag();
    return true;
}

// Can be called without a physics node, as AttachPhysics does on a first attach: the pilot is
// still reset and the fields are cleared.
void MVehicle_G::DetachPhysics()
{
    ResetPilot();
    if (physicsNode.Get() != nullptr) {
        // The node goes back to the game's pool: another vehicle may get it.
        MarkBody(kTrafficBodyMarker | kLocalPlayerBodyMarker | kAiCarBodyMarker, false);
        if (physicsOnDemand != 0)
            if (auto* agent = dynamic_cast<Agent_Z*>(physicsNode.Get()))
                agent->ClearFlags(ObjectsGameClip_Z::kAgentNotClipped);
        if (IT_Dyn_VehicleMove_G* mover = GetDynMove())
            mover->Unbind();
        if (ItemMgr_G* items = ItemManager())
            items->RemoveNodeInstance(physicsNode);
    }
    physicsNode = Handle_Z();
    physicsPresent = 0;
}

void MVehicle_G::BindRider(Handle_Z playerMove)
{
    if (IT_Dyn_VehicleMove_G* mover = GetDynMove())
        mover->SetPlayerMove(playerMove);
}

// Only the given bits change. The three body markers together are 0x2 | 0x4 | 0x8 = 0xE, and
// clearing them leaves every other bit as it was.
void MVehicle_G::MarkBody(uint32_t markers, bool on)
{
    const IT_Dyn_VehicleMove_G* mover = GetDynMove();
    Node_Z* node = mover != nullptr ? mover->GetNode() : nullptr;
    if (node == nullptr)
        return;
    // The body's own contact hook reads the same bits from its physics agent's kind word.
    auto* physics = dynamic_cast<Agent_Z*>(physicsNode.Get());
    if (on) {
        node->markerFlags |= markers;
        if (physics != nullptr)
            physics->kindFlags |= markers;
    } else {
        node->markerFlags &= ~markers;
        if (physics != nullptr)
            physics->kindFlags &= ~markers;
    }
}

void MVehicle_G::SetPose(const Vec3f& at, const Quat& rotation)
{
    // The pose is stored even without a physics node, so a vehicle that is only displayed is
    // placed too.
    position = at;
    orientation = rotation;
    placed = 1;
    IT_Dyn_VehicleMove_G* mover = GetDynMove();
    Node_Z* node = mover != nullptr ? mover->GetNode() : NodeOfAgent(physicsNode);
    if (node == nullptr)
        return;
    node->SetRotation(at, rotation);
    node->Update();
    // The physics world takes the body's pose from its node again at its next step.
    node->flags |= PhysicWorld_Z::kNodeMovedByOthers;
}

World_Z* MVehicle_G::GetVehicleWorld() const
{
    // The world handle may name either a world or a game that holds one, so both kinds are tried.
    BaseObject_Z* holder = GetWorld().Get();
    if (auto* world = dynamic_cast<World_Z*>(holder))
        return world;
    const auto* game = dynamic_cast<const Game_Z*>(holder);
    return game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
}
