#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/MemList_Z.h"

#include <cstdint>
#include <functional>

/// A game's pool of idle copies of library objects, grouped by (library key, variant): released
/// agents wait here to be placed again instead of cloning a new copy. Each item remembers the
/// frame at which it was pooled, so that copies idle for long are released. Holds handles only:
/// a copy deleted meanwhile is skipped when taken. Owned by its game; main thread.
class ObjectPool {
public:
    /// The first item of the group whose handle passes isLive; items before it (and it) leave the
    /// pool, the dead ones discarded. The null handle when none is left.
    Handle_Z Take(NameKey_Z key, bool variant, const std::function<bool(Handle_Z)>& isLive);
    /// Appends the handle to its group, made at the front of the groups when new.
    void Put(NameKey_Z key, bool variant, Handle_Z handle, uint32_t frame);
    /// Takes out every item pooled at least age frames before now (empty groups go too) and
    /// hands each to release; answers how many were taken out.
    int32_t ReleaseOlderThan(uint32_t now, uint32_t age, const std::function<void(Handle_Z)>& release);
    bool IsEmpty() const;
    /// Items held, live or not.
    int32_t GetItemCount() const;

private:
    struct Item {
        uint32_t frame;
        Handle_Z handle;
        uint16_t prev;
        uint16_t next;
    };
    struct Group {
        NameKey_Z key;
        uint8_t variant;
        MemList_Z<Item>::Chain items;
        uint16_t prev;
        uint16_t next;
    };

    uint16_t FindGroup(NameKey_Z key, bool variant) const;
    void RemoveGroup(uint16_t index);

    MemList_Z<Group> groupStore;
    MemList_Z<Group>::Chain groups;
    MemList_Z<Item> itemStore;
};
