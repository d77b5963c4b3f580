/*
 * Keeps idle handles in chains of items, one chain per key and variant, with the groups themselves
 * chained. Put appends at the back and Take removes from the front, so the handle waiting longest
 * in a group is tried first. Index 0 ends each chain and also means that no group was found.
 */
#include "engine/scene/ObjectPool.h"

uint16_t ObjectPool::FindGroup(NameKey_Z key, bool variant) const
{
    const uint8_t wanted = variant ? 1 : 0;
    for (uint16_t index = groups.first; index != 0; index = groupStore.At(index).next) {
        const Group& group = groupStore.At(index);
        if (group.key == key && group.variant == wanted)
            return index;
    }
    return 0;
}

void ObjectPool::RemoveGroup(uint16_t index)
{
    groupStore.Unlink(groups, index);
    groupStore.Free(index);
}

Handle_Z ObjectPool::Take(NameKey_Z key, bool variant, const std::function<bool(Handle_Z)>& isLive)
{
    const uint16_t groupIndex = FindGroup(key, variant);
    if (groupIndex == 0)
        return Handle_Z();
    MemList_Z<Item>::Chain& items = groupStore.At(groupIndex).items;
    // Each pass removes one item whether or not it is live, so the loop ends. A group emptied here
    // stays chained, ready for the next Put, until ReleaseOlderThan removes it.
    while (!items.IsEmpty()) {
        const uint16_t first = items.first;
        // The handle is copied out before its slot is freed.
        const Handle_Z handle = itemStore.At(first).handle;
        itemStore.Unlink(items, first);
        itemStore.Free(first);
        if (isLive(handle))
            return handle;
    }
    return Handle_Z();
}

void ObjectPool::Put(NameKey_Z key, bool variant, Handle_Z handle, uint32_t frame)
{
    uint16_t groupIndex = FindGroup(key, variant);
    if (groupIndex == 0) {
        groupIndex = groupStore.Alloc(Group{key, static_cast<uint8_t>(variant ? 1 : 0), {}, 0, 0});
        groupStore.PushFront(groups, groupIndex);
    }
    const uint16_t itemIndex = itemStore.Alloc(Item{frame, handle, 0, 0});
    itemStore.PushBack(groupStore.At(groupIndex).items, itemIndex);
}

int32_t ObjectPool::ReleaseOlderThan(uint32_t now, uint32_t age, const std::function<void(Handle_Z)>& release)
{
    int32_t released = 0;
    uint16_t groupIndex = groups.first;
    while (groupIndex != 0) {
        // Read ahead because RemoveGroup may free this group before the loop moves on.
        const uint16_t nextGroup = groupStore.At(groupIndex).next;
        MemList_Z<Item>::Chain& items = groupStore.At(groupIndex).items;
        uint16_t itemIndex = items.first;
        while (itemIndex != 0) {
            // A copy, since the handle and the next index are still needed after the slot is
            // freed.
            const Item item = itemStore.At(itemIndex);
            // Unsigned subtraction keeps the age right when the frame counter wraps: pooled at
            // 0xFFFFFFF0 and checked at 0x10, the item is 32 frames old. An age of 0 releases
            // everything.
            if (now - item.frame >= age) {
                itemStore.Unlink(items, itemIndex);
                itemStore.Free(itemIndex);
                release(item.handle);
                ++released;
            }
            itemIndex = item.next;
        }
        if (groupStore.At(groupIndex).items.IsEmpty())
            RemoveGroup(groupIndex);
        groupIndex = nextGroup;
    }
    return released;
}

bool ObjectPool::IsEmpty() const
{
    // Items decide, not groups: a pool whose remaining groups are all drained is empty.
    return GetItemCount() == 0;
}

int32_t ObjectPool::GetItemCount() const
{
    int32_t count = 0;
    for (uint16_t group = groups.first; group != 0; group = groupStore.At(group).next)
        for (uint16_t item = groupStore.At(group).items.first; item != 0; item = itemStore.At(item).next)
            ++count;
    return count;
}
