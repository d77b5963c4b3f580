/*
 * Takes a world from its payload to a registered, running state and back out again. Load reads
 * everything into staging objects and moves it over at the end, LinkHandles and PostLink resolve
 * the handles and start the node animations, and Finalize registers the world and prepares its
 * root. The world index ties the world, its slot in NodeWorld and its nodes together, and
 * LeaveSlot undoes that tie before the grids are freed.
 */
#include "engine/world/World_Z.h"

#include "engine/world/AnimFrame_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/WorldManager_Z.h"

#include <utility>

namespace {

// Everything a world stores, read aside and checked before it replaces the world's.
struct StoredWorld {
    // Both grids exist from the start because Load calls straight into them.
    std::unique_ptr<OccludedSeadHandle_Z> objectGrid = std::make_unique<OccludedSeadHandle_Z>();
    std::unique_ptr<SeadHandle_Z> collisionGrid = std::make_unique<SeadHandle_Z>();
    HandleList lists[6];    // objects, zoneNodes, graphs, zoneObjects, list6, list7
    HandleList list9;
};

// Returns false so that Load can log and leave in one statement; the position tells how far
// reading got.
bool Refuse(NameKey_Z world, const char* what, const ByteReader& cursor)
{
    LogF(kLogChannel, 0, ">? World_Z %08X: %s at byte %zu, world not loaded", world, what, cursor.Position());
    return false;
}

} // namespace

// Empty grids are made here so that LinkHandles and the grid getters have an object even before a
// load.
World_Z::World_Z() : objectGrid(std::make_unique<OccludedSeadHandle_Z>()), collisionGrid(std::make_unique<SeadHandle_Z>())
{
}

World_Z::~World_Z()
{
    // Runs in the destructor's body, while the root handle and both grids are still members that
    // LeaveGrids can work with.
    LeaveSlot();
    if (gData.renderer != nullptr)
        drawState.omniQuad.Release(*gData.renderer);
}

void World_Z::LeaveSlot()
{
    // LeaveGrids has to come first: it does nothing once the slot no longer holds this world.
    LeaveGrids();
    if (worldIndex >= 0 && NodeWorld::Get(worldIndex) == this)
        NodeWorld::Set(worldIndex, nullptr);
    // With the index gone, a second call finds nothing to do.
    worldIndex = kNoWorldIndex;
}

// Nodes still alive must not keep entries of grids that die with the world, nor an index that a
// later world may take.
void World_Z::LeaveGrids()
{
    Node_Z* root = GetRoot();
    if (root == nullptr || worldIndex < 0 || NodeWorld::Get(worldIndex) != this)
        return;
    HandleList nodes;
    root->CollectHandles(nodes, true);
    for (const Handle_Z handle : nodes) {
        // A handle may be empty or name something other than a node, and a node that carries
        // another world's index is left to that world.
        auto* node = dynamic_cast<Node_Z*>(handle.Get());
        if (node == nullptr || node->worldIndex != worldIndex)
            continue;
        node->UnlinkSeads();
        node->worldIndex = Node_Z::kNoWorld;
    }
}

bool World_Z::Load(ByteReader& cursor)
{
    // The resources block keeps its own staging: it is only replaced once everything else read.
    WorldResources_Z readResources;
    if (!readResources.Load(cursor))
        return Refuse(GetNameKey(), "resources block refused", cursor);
    StoredWorld stored;
    if (!stored.objectGrid->Load(cursor))
        return Refuse(GetNameKey(), "display grid refused", cursor);
    if (!stored.collisionGrid->Load(cursor))
        return Refuse(GetNameKey(), "collision grid refused", cursor);
    for (HandleList& list : stored.lists)
        if (!ReadStoredWords(cursor, list))
            return Refuse(GetNameKey(), "list count runs past the payload", cursor);
    // The word is read and dropped so that the cursor stands at the count of list9.
    cursor.ReadU32();
    if (cursor.Failed() || !ReadStoredWords(cursor, stored.list9))
        return Refuse(GetNameKey(), "last list runs past the payload", cursor);

    // No step from here on can refuse the payload. The fields are moved one by one because the
    // block cannot be copied, and its record of having joined the system data has to stay with
    // this world.
    resources.root = readResources.root;
    resources.warp = readResources.warp;
    resources.resource3 = readResources.resource3;
    resources.generatedWorld = readResources.generatedWorld;
    resources.library = readResources.library;
    resources.resources = std::move(readResources.resources);
    resources.text = std::move(readResources.text);
    resources.rootKey = readResources.rootKey;
    objectGrid = std::move(stored.objectGrid);
    collisionGrid = std::move(stored.collisionGrid);
    objects = std::move(stored.lists[0]);
    zoneNodes = std::move(stored.lists[1]);
    graphs = std::move(stored.lists[2]);
    zoneObjects = std::move(stored.lists[3]);
    list6 = std::move(stored.lists[4]);
    list7 = std::move(stored.lists[5]);
    list9 = std::move(stored.list9);
    return true;
}

void World_Z::LinkHandles()
{
    resources.LinkHandles();
    objectGrid->Resolve();
    collisionGrid->Resolve();
    // The lists left out, such as cameraNodes and trackedNodes, are not read by Load and so hold
    // no stored keys.
    for (HandleList* list : {&objects, &zoneNodes, &graphs, &zoneObjects, &list6, &list7, &list9})
        LinkHandleList(*list);
}

void World_Z::PostLink()
{
    resources.PostLink();
    // The node animations among the world's resources play with the world.
    for (const Handle_Z handle : resources.resources)
        if (dynamic_cast<AnimFrame_Z*>(handle.Get()))
            World_AddNodeAnim(*this, handle);
}

void World_Z::Finalize()
{
    if (gData.worldManager)
        gData.worldManager->AddWorld(GetHandle());
    if (Node_Z* root = GetRoot()) {
        // The nodes are gathered first and tracked afterwards, so the tree walk is over before
        // AddTrackedNode changes anything.
        HandleList tracked;
        root->CollectByFlags(tracked, Node_Z::kTracked, 0, true);
        for (const Handle_Z node : tracked)
            AddTrackedNode(node);
        // 0x120 contains 0x20, the flag without which RefreshNodeLights does nothing, so this line
        // has to precede that call.
        root->flags |= kRootFinalizeFlags;
    }
    RefreshNodeLights(true);
    resources.Finalize();
}

bool World_Z::Mark()
{
    // When the base class answers false, nothing the world holds is marked by this call.
    if (!ResourceObject_Z::Mark())
        return false;
    resources.Mark();
    for (const HandleList* list : {&objects, &zoneNodes, &graphs, &zoneObjects, &list6, &list7, &cameraNodes, &list9, &nodeAnims})
        MarkHandleList(*list);
    for (const Handle_Z manipulator : manipulators)
        if (BaseObject_Z* object = manipulator.Get())
            object->Mark();
    return true;
}

Node_Z* World_Z::GetRoot() const
{
    // Null when the handle is empty or its object is not a Node_Z, so callers have to test the
    // result.
    return dynamic_cast<Node_Z*>(resources.root.Get());
}
