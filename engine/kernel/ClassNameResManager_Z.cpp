/*
 * Keeps a pool of resource sets addressed by index, each mapping member keys to values. FindOrAdd
 * picks or creates the record for a key pair, ReadMembers fills its table, LinkMembers then swaps
 * the stored name keys for handles, and only after that do MarkMembers and FindKeyOfMember find
 * meaningful values. A bit per record in usedBits tells used records from free ones, and usedCount
 * must change together with those bits. Calls that take a set index accept a stale or negative one
 * and do nothing or answer an empty result, because they go through UsedSet or IsUsed.
 */
#include "engine/kernel/ClassNameResManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/HandleManager_Z.h"
#include "engine/kernel/Log_Z.h"

namespace {

constexpr uint32_t kOwnHashEntries = 64;
constexpr size_t kMemberBytes = 8;

} // namespace

ClassNameResManager_Z::ClassNameResManager_Z()
{
    ownHash.Rebuild(kOwnHashEntries);
}

ClassNameResManager_Z::~ClassNameResManager_Z()
{
    ClearAll();
}

void ClassNameResManager_Z::Hook()
{
}

void ClassNameResManager_Z::MarkAll(HandleManager_Z& handles)
{
    for (int32_t index = 0; index < GetExtent(); ++index) {
        if (IsUsed(index))
            MarkMembers(index, handles);
    }
}

// Only free records at the end of the pool are dropped, because callers hold set indexes and a
// used record may not change its place. With records 0 and 3 used out of 6, the extent becomes 4
// and the free records 1 and 2 stay for reuse.
void ClassNameResManager_Z::Minimize()
{
    ownHash.Rebuild(ownHash.GetCount());
    int32_t extent = GetExtent();
    while (extent > 0 && !IsUsed(extent - 1))
        --extent;
    sets.resize(static_cast<size_t>(extent));
    // Same size rule as in TakeRecord: an extent of 32 gives two words, an empty pool none. IsUsed
    // relies on every index below the extent having its bit here.
    usedBits.resize(extent == 0 ? 0 : static_cast<size_t>(extent) / 32 + 1);
    usedBits.shrink_to_fit();
    for (ResourceSet& set : sets)
        set.table.Rebuild(set.table.GetCount());
}

bool ClassNameResManager_Z::FindOrAdd(int32_t& outIndex, uint32_t ownerKey, uint32_t secondKey, bool add)
{
    for (int32_t index = 0; index < GetExtent(); ++index) {
        const ResourceSet& set = sets[static_cast<size_t>(index)];
        // The used bit has to be tested as well as the keys, since a released record keeps its old
        // keys until it is taken again.
        if (IsUsed(index) && set.ownerKey == ownerKey && set.secondKey == secondKey) {
            outIndex = index;
            return true;
        }
    }
    if (!add) {
        outIndex = -1;
        return false;
    }
    // False here means the set is new and empty, so the caller can tell that its members still
    // have to be read.
    outIndex = TakeRecord();
    sets[static_cast<size_t>(outIndex)].ownerKey = ownerKey;
    sets[static_cast<size_t>(outIndex)].secondKey = secondKey;
    return false;
}

bool ClassNameResManager_Z::ReadMembers(int32_t setIndex, ByteReader& cursor)
{
    ResourceSet* set = UsedSet(setIndex);
    if (!set)
        return false;
    const size_t start = cursor.Position();
    const uint32_t count = cursor.ReadU32();
    if (cursor.Failed()) {
        LogF(kLogChannel, 0, ">? resource set: member count missing at byte %zu", start);
        return false;
    }
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count by 8 could
    // cause. With 20 bytes left, at most 2 members pass. Checking before the loop keeps a short
    // block from leaving a half-filled set.
    if (count > cursor.Remaining() / kMemberBytes) {
        LogF(kLogChannel, 0, ">? resource set: %u members do not fit the stored data at byte %zu", count, start);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key = cursor.ReadU32();
        const uint32_t value = cursor.ReadU32();
        bool inserted = false;
        set->table.Insert(key, value, inserted);
    }
    return true;
}

// Run this once after the members are read: a second run would take the handles already stored for
// name keys and look those up. Members read into the set later still hold name keys and do not
// resolve properly until linked.
void ClassNameResManager_Z::LinkMembers(int32_t setIndex, const HandleManager_Z& handles)
{
    ResourceSet* set = UsedSet(setIndex);
    if (!set)
        return;
    for (HashTable_Z::Entry* member = set->table.First(); member; member = set->table.Next())
        member->value = handles.FindNamedObject(member->value).Value();
}

void ClassNameResManager_Z::MarkMembers(int32_t setIndex, HandleManager_Z& handles)
{
    ResourceSet* set = UsedSet(setIndex);
    if (!set)
        return;
    for (HashTable_Z::Entry* member = set->table.First(); member; member = set->table.Next()) {
        // A member that was not found when linking, or whose object is gone since, is passed over.
        if (BaseObject_Z* object = handles.Resolve(Handle_Z(member->value)))
            object->Mark();
    }
}

void ClassNameResManager_Z::RemoveSet(int32_t setIndex)
{
    if (UsedSet(setIndex))
        ReleaseRecord(setIndex);
}

uint32_t ClassNameResManager_Z::FindMember(int32_t setIndex, uint32_t key) const
{
    const ResourceSet* set = UsedSet(setIndex);
    const HashTable_Z::Entry* member = set ? set->table.Find(key) : nullptr;
    return member ? member->value : 0;
}

std::optional<uint32_t> ClassNameResManager_Z::FindKeyOfMember(Handle_Z handle, int32_t setIndex,
                                                               const HandleManager_Z& handles)
{
    ResourceSet* set = UsedSet(setIndex);
    // An unresolvable handle is refused first, so a null or outdated handle cannot match a member
    // that holds the same dead value.
    if (!set || !handles.Resolve(handle))
        return std::nullopt;
    for (const HashTable_Z::Entry* member = set->table.First(); member; member = set->table.Next()) {
        if (member->value == handle.Value())
            return member->key;
    }
    return std::nullopt;
}

// Indexes handed out earlier become invalid, and numbering starts again at 0. The derived
// managers' ownHash is left as it is.
void ClassNameResManager_Z::ClearAll()
{
    sets.clear();
    usedBits.clear();
    usedCount = 0;
}

uint32_t ClassNameResManager_Z::GetMemberCount(int32_t setIndex) const
{
    const ResourceSet* set = UsedSet(setIndex);
    return set ? set->table.GetCount() : 0;
}

bool ClassNameResManager_Z::IsUsed(int32_t setIndex) const
{
    if (setIndex < 0 || setIndex >= GetExtent())
        return false;
    const size_t index = static_cast<size_t>(setIndex);
    // The upper bits of the index choose the word and the lower five the bit: index 37 is bit 5 of
    // word 1.
    return (usedBits[index >> 5] >> (index & 31)) & 1u;
}

ClassNameResManager_Z::ResourceSet* ClassNameResManager_Z::UsedSet(int32_t setIndex)
{
    return IsUsed(setIndex) ? &sets[static_cast<size_t>(setIndex)] : nullptr;
}

const ClassNameResManager_Z::ResourceSet* ClassNameResManager_Z::UsedSet(int32_t setIndex) const
{
    return IsUsed(setIndex) ? &sets[static_cast<size_t>(setIndex)] : nullptr;
}

// Takes the lowest free index by a linear scan and grows the pool by one record only when there is
// no gap. The record comes back marked used, with an empty table and zero keys that FindOrAdd then
// fills in.
int32_t ClassNameResManager_Z::TakeRecord()
{
    int32_t index = 0;
    while (index < GetExtent() && IsUsed(index))
        ++index;
    if (index == GetExtent()) {
        sets.emplace_back();
        usedBits.resize(sets.size() / 32 + 1, 0u);
    } else {
        // A reused record still carries the keys and words of its last owner, so it is set back to
        // the state of a new one.
        ResourceSet& set = sets[static_cast<size_t>(index)];
        set.ownerKey = 0;
        set.secondKey = 0;
        set.words[0] = -1;
        set.words[1] = -1;
        set.table.Clear();
    }
    SetUsed(index, true);
    ++usedCount;
    return index;
}

// The caller must have checked that the record is used; otherwise usedCount would drop twice for
// one set. RemoveSet does this through UsedSet.
void ClassNameResManager_Z::ReleaseRecord(int32_t setIndex)
{
    sets[static_cast<size_t>(setIndex)].table.Clear();
    SetUsed(setIndex, false);
    --usedCount;
}

void ClassNameResManager_Z::SetUsed(int32_t setIndex, bool used)
{
    const size_t index = static_cast<size_t>(setIndex);
    const uint32_t bit = 1u << (index & 31);
    if (used)
        usedBits[index >> 5] |= bit;
    else
        usedBits[index >> 5] &= ~bit;
}
