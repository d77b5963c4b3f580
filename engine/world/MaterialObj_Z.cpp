/*
 * Holds a library's groups of materials, each group owning a heap block of handles. Load fills the
 * blocks with name keys, LinkHandles turns these into handles in place, and only then can Mark and
 * the Find methods reach the materials. The searches compare the name keys of the linked objects,
 * so they rely on each group being stored in ascending key order.
 */
#include "engine/world/MaterialObj_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <cstdlib>
#include <utility>

namespace {

// An entry without an object counts as key 0, so the search can compare it without dereferencing
// null.
NameKey_Z KeyOfMaterial(Handle_Z handle)
{
    const BaseObject_Z* material = handle.Get();
    return material ? material->GetNameKey() : 0;
}

} // namespace

MaterialObj_Z::~MaterialObj_Z()
{
    FreeGroups(groups);
}

void MaterialObj_Z::FreeGroups(DynArray_Z<Group>& list)
{
    list.FreeOwned(&Group::materials);
}

bool MaterialObj_Z::Load(ByteReader& cursor)
{
    DynArray_Z<Group> read;
    const uint32_t groupCount = cursor.ReadU32();
    // A group takes at least 8 bytes, its key and count, so 20 remaining bytes allow at most 2
    // groups.
    if (cursor.Failed() || groupCount > DynArray_Z<Group>::kMaxCount || groupCount > cursor.Remaining() / 8) {
        LogF(kLogChannel, 0, ">? MaterialObj_Z %08X: group count runs past the payload at byte %zu", GetNameKey(),
             cursor.Position());
        return false;
    }
    for (uint32_t g = 0; g < groupCount; ++g) {
        // Braced initialisation evaluates left to right, which guarantees that the key is read
        // before the count.
        Group group{cursor.ReadU32(), cursor.ReadU32(), nullptr};
        if (cursor.Failed() || group.count > cursor.Remaining() / 4) {
            LogF(kLogChannel, 0, ">? MaterialObj_Z %08X: material count of group %u runs past the payload at byte %zu",
                 GetNameKey(), g, cursor.Position());
            FreeGroups(read);
            return false;
        }
        if (group.count != 0) {
            group.materials = static_cast<Handle_Z*>(std::malloc(sizeof(Handle_Z) * group.count));
            for (uint32_t i = 0; i < group.count; ++i)
                group.materials[i] = Handle_Z(cursor.ReadU32());
        }
        read.Add(group);
    }
    // The old blocks are released only once the whole payload has been read, so a failed load
    // keeps the previous groups.
    FreeGroups(groups);
    groups = std::move(read);
    return true;
}

void MaterialObj_Z::LinkHandles()
{
    const ClassManager_Z* classes = gData.classManager;
    for (Group& group : groups)
        for (uint32_t i = 0; i < group.count; ++i) {
            // Until this step the entry holds a name key, so running the method again would take
            // handles for keys.
            uint32_t word = group.materials[i].Value();
            if (classes)
                classes->KeyToHandle(word);
            else
                word = 0;
            group.materials[i] = Handle_Z(word);
        }
}

bool MaterialObj_Z::Mark()
{
    // False from the base ends the walk here, so the materials are not visited again through this
    // library.
    if (!ResourceObject_Z::Mark())
        return false;
    for (const Group& group : groups)
        for (uint32_t i = 0; i < group.count; ++i)
            if (BaseObject_Z* material = group.materials[i].Get())
                material->Mark();
    return true;
}

Handle_Z MaterialObj_Z::FindInGroup(const Group& group, NameKey_Z key) const
{
    // The range searched is lo up to but not including hi. With keys 10, 20, 30, 40, 50 and 40
    // wanted, mid is 2, then 4, then 3, which matches.
    uint32_t lo = 0;
    uint32_t hi = group.count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const NameKey_Z midKey = KeyOfMaterial(group.materials[mid]);
        if (midKey == key)
            return group.materials[mid];
        if (midKey < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return Handle_Z();
}

Handle_Z MaterialObj_Z::Find(NameKey_Z key) const
{
    for (const Group& group : groups)
        if (const Handle_Z found = FindInGroup(group, key))
            return found;
    return Handle_Z();
}

Handle_Z MaterialObj_Z::FindInGroups(uint32_t groupKey, NameKey_Z key) const
{
    // Several groups may share a key, so a miss in one goes on to the next.
    for (const Group& group : groups)
        if (group.key == groupKey)
            if (const Handle_Z found = FindInGroup(group, key))
                return found;
    return Handle_Z();
}
