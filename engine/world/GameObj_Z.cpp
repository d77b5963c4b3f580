/*
 * Reads a library of named object lists, turns their name keys into handles and searches them by
 * key. Load leaves name keys in the handle slots, so LinkHandles has to run before Mark, Find or
 * FindVariant can reach an object. Each entry owns a malloc block, which is released through
 * FreeOwned on reload, on failure and on destruction.
 */
#include "engine/world/GameObj_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A node is judged by the object it carries, so a node that carries none matches only type 0, as
// does an object that is neither a Node_Z nor an Object_Z.
bool TypeMatches(const BaseObject_Z* object, uint16_t type)
{
    if (type == 0)
        return true;
    if (const auto* node = dynamic_cast<const Node_Z*>(object))
        return node->object != nullptr && node->object->type == type;
    const auto* placed = dynamic_cast<const Object_Z*>(object);
    return placed != nullptr && placed->type == type;
}

bool ReadEntry(ByteReader& cursor, GameObj_Z::Entry& entry)
{
    const uint32_t length = cursor.ReadU32();
    // Refusing 256 and more leaves at least one zero of the cleared buffer behind the longest
    // name, so the name stays terminated.
    if (cursor.Failed() || length >= GameObj_Z::kNameBytes)
        return false;
    std::memset(entry.name, 0, sizeof(entry.name));
    if (!cursor.ReadBytes(entry.name, length))
        return false;
    entry.key = cursor.ReadU32();
    entry.count = cursor.ReadU32();
    entry.objects = nullptr;
    // The bytes left bound the allocation: with 40 left, at most 10 handles are accepted. The
    // block is allocated after this last check, so a failed entry owns nothing.
    if (cursor.Failed() || entry.count > cursor.Remaining() / 4)
        return false;
    if (entry.count != 0) {
        entry.objects = static_cast<Handle_Z*>(std::malloc(sizeof(Handle_Z) * entry.count));
        for (uint32_t i = 0; i < entry.count; ++i)
            entry.objects[i] = Handle_Z(cursor.ReadU32());
    }
    return true;
}

} // namespace

GameObj_Z::~GameObj_Z()
{
    entries.FreeOwned(&Entry::objects);
}

bool GameObj_Z::Load(ByteReader& cursor)
{
    const uint32_t count = cursor.ReadU32();
    // Each entry takes at least its three count words.
    bool ok = !cursor.Failed() && count <= DynArray_Z<Entry>::kMaxCount && count <= cursor.Remaining() / 12;
    // Entries gather in a separate array, so a failure frees only their blocks and the entries
    // loaded earlier stay usable.
    DynArray_Z<Entry> read;
    for (uint32_t i = 0; ok && i < count; ++i) {
        Entry entry;
        ok = ReadEntry(cursor, entry);
        if (ok)
            read.Add(entry);
    }
    if (!ok) {
        LogF(kLogChannel, 0, ">? GameObj_Z %08X: an entry runs past the payload at byte %zu", GetNameKey(),
             cursor.Position());
        read.FreeOwned(&Entry::objects);
        return false;
    }
    entries.FreeOwned(&Entry::objects);
    entries = std::move(read);
    return true;
}

void GameObj_Z::LinkHandles()
{
    const ClassManager_Z* classes = gData.classManager;
    for (Entry& entry : entries)
        for (uint32_t i = 0; i < entry.count; ++i) {
            // Each slot is taken as a name key here, so this runs once for each load. Without a
            // class manager the slot becomes zero.
            uint32_t word = entry.objects[i].Value();
            if (classes)
                classes->KeyToHandle(word);
            else
                word = 0;
            entry.objects[i] = Handle_Z(word);
        }
}

bool GameObj_Z::Mark()
{
    // Stopping at an already marked library also ends the walk when its objects lead back to it.
    if (!ResourceObject_Z::Mark())
        return false;
    for (const Entry& entry : entries)
        for (uint32_t i = 0; i < entry.count; ++i)
            if (BaseObject_Z* object = entry.objects[i].Get())
                object->Mark();
    return true;
}

Handle_Z GameObj_Z::Find(NameKey_Z key, uint16_t type) const
{
    for (const Entry& entry : entries)
        for (uint32_t i = 0; i < entry.count; ++i)
            if (const BaseObject_Z* object = entry.objects[i].Get();
                object && object->GetNameKey() == key && TypeMatches(object, type))
                return entry.objects[i];
    return Handle_Z();
}

Handle_Z GameObj_Z::FindVariant(NameKey_Z key, uint32_t variant) const
{
    uint32_t seen = 0;
    for (const Entry& entry : entries)
        for (uint32_t i = 0; i < entry.count; ++i)
            if (const BaseObject_Z* object = entry.objects[i].Get(); object && object->GetNameKey() == key)
                if (seen++ == variant)
                    return entry.objects[i];
    return Handle_Z();
}
