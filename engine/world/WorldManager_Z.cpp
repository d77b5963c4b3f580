/*
 * Hands out world indices as slots and keeps a handle and a used bit for each. Adding a world also
 * writes its index into the world object, the NodeWorld table and the nodes of its root tree,
 * which is how GetWorldOfNode finds the way back. Slots are never shifted or dropped on removal,
 * so the indices of the other worlds stay valid. The loops walk used slots through FindSlot, whose
 * -1 ends them.
 */
#include "engine/world/WorldManager_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"

WorldManager_Z::~WorldManager_Z()
{
    for (int32_t slot = FindSlot(0, true); slot >= 0; slot = FindSlot(slot + 1, true))
        SetUsed(slot, false);
    usedBits.Realloc(0);
}

bool WorldManager_Z::IsSlotUsed(int32_t slot) const
{
    // The range test lets callers pass any index, such as a node's negative world index, and get
    // false.
    if (slot < 0 || slot >= slotCount)
        return false;
    // Slot 37 is bit 5 of word 1.
    return (usedBits[static_cast<uint32_t>(slot) / 32] >> (slot % 32)) & 1u;
}

Handle_Z WorldManager_Z::GetSlot(int32_t slot) const
{
    return IsSlotUsed(slot) ? slots[static_cast<size_t>(slot)] : Handle_Z();
}

void WorldManager_Z::SetUsed(int32_t slot, bool used)
{
    // There is no range test here: the word for the slot must already exist, which AddWorld
    // ensures by growing the set first.
    uint32_t& word = usedBits[static_cast<uint32_t>(slot) / 32];
    const uint32_t bit = 1u << (slot % 32);
    word = used ? (word | bit) : (word & ~bit);
}

int32_t WorldManager_Z::FindSlot(int32_t start, bool used) const
{
    for (int32_t slot = start; slot < slotCount; ++slot)
        if (IsSlotUsed(slot) == used)
            return slot;
    return -1;
}

int32_t WorldManager_Z::AddWorld(Handle_Z world)
{
    // A world that already has a slot returns at once, so adding it twice neither counts it twice
    // nor indexes its tree again.
    for (int32_t slot = FindSlot(0, true); slot >= 0; slot = FindSlot(slot + 1, true))
        if (slots[static_cast<size_t>(slot)] == world)
            return slot;
    int32_t slot = FindSlot(0, false);
    if (slot < 0) {
        slot = slotCount++;
        slots.push_back(Handle_Z());
        // The bit set grows by whole words.
        if (static_cast<uint32_t>(slotCount) > usedBits.GetCount() * 32) {
            // One word covers slots 0 to 31; the 33rd slot makes 33 > 32 and adds a second word,
            // initially 0, so its slots start free.
            usedBits.Add(0);
            bitsInUse = static_cast<int32_t>(usedBits.GetCount()) * 32;
        }
    }
    slots[static_cast<size_t>(slot)] = world;
    SetUsed(slot, true);
    ++liveCount;

    // A handle that does not resolve to a world still occupies its slot; only the indexing is
    // skipped.
    if (auto* object = dynamic_cast<World_Z*>(world.Get())) {
        const auto index = static_cast<int16_t>(slot);
        // A removed world still alive gives up the slot's index before its new owner takes it.
        if (auto* previous = dynamic_cast<World_Z*>(NodeWorld::Get(index)); previous && previous != object)
            previous->LeaveSlot();
        object->SetWorldIndex(index);
        NodeWorld::Set(index, object);
        if (Node_Z* root = object->GetRoot())
            root->SetWorldIndexTree(index, true);
    }
    return slot;
}

int32_t WorldManager_Z::FindWorld(NameKey_Z key) const
{
    for (int32_t slot = FindSlot(0, true); slot >= 0; slot = FindSlot(slot + 1, true))
        if (const BaseObject_Z* world = slots[static_cast<size_t>(slot)].Get(); world && world->GetNameKey() == key)
            return slot;
    return -1;
}

void WorldManager_Z::RemoveWorld(Handle_Z world, bool flush)
{
    for (int32_t slot = FindSlot(0, true); slot >= 0; slot = FindSlot(slot + 1, true)) {
        if (slots[static_cast<size_t>(slot)] != world)
            continue;
        // Only the slot is released here. The world object keeps its index until AddWorld gives
        // the slot to another world.
        slots[static_cast<size_t>(slot)] = Handle_Z();
        SetUsed(slot, false);
        --liveCount;
        break;
    }
    // The check runs with flush even when no slot held the world.
    if (flush && gData.classManager)
        gData.classManager->CheckHandles();
}

Handle_Z WorldManager_Z::GetWorldOfNode(const Node_Z& node) const
{
    return GetSlot(node.worldIndex);
}

void WorldManager_Z::Mark(HandleManager_Z& handles) const
{
    for (int32_t slot = FindSlot(0, true); slot >= 0; slot = FindSlot(slot + 1, true))
        handles.MarkObjectOfHandle(slots[static_cast<size_t>(slot)]);
}

void WorldManager_Z::SweepGenerated()
{
    // A world that the handle check has not marked is on its way out: its generation thread, which
    // reads the world's resources, stops before any of them goes.
    const HandleManager_Z* handles = gData.classManager;
    if (handles == nullptr)
        return;
    for (int32_t slot = FindSlot(0, true); slot >= 0; slot = FindSlot(slot + 1, true)) {
        const Handle_Z world = slots[static_cast<size_t>(slot)];
        const HandleManager_Z::Entry* entry = handles->FindEntry(world);
        const auto* resolved = dynamic_cast<const World_Z*>(world.Get());
        // Worlds that carry a mark are staying, so their generation goes on; a handle without an
        // entry or a world has nothing to stop.
        if (entry == nullptr || entry->mark != HandleManager_Z::kMarkNone || resolved == nullptr)
            continue;
        if (auto* generated = dynamic_cast<GenWorld_Z*>(resolved->resources.generatedWorld.Get()))
            generated->Stop();
    }
}
