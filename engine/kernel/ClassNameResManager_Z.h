#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/HashTable_Z.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class ByteReader;
class HandleManager_Z;

/// Resource sets shared by the sound and animation managers (their base). A set is found by a
/// pair of keys (the name key of an owning object such as a skeleton or a sound bank, and a key
/// of the caller's) and maps member keys to values: the members' name keys as read, handles of
/// the resource objects once linked. The derived managers read, link, mark and look up sets.
/// Main thread only.
class ClassNameResManager_Z {
public:
    ClassNameResManager_Z();
    virtual ~ClassNameResManager_Z();
    virtual void Hook();
    /// The owning manager's stage of the handle check: marks every member of every used set.
    virtual void MarkAll(HandleManager_Z& handles);
    /// Rebuilds the hashes at their live counts and trims the set pool past the last used set.
    virtual void Minimize();

    ClassNameResManager_Z(const ClassNameResManager_Z&) = delete;
    ClassNameResManager_Z& operator=(const ClassNameResManager_Z&) = delete;

    /// Finds the used set of the key pair (true, its index in outIndex). Otherwise, with add, takes
    /// the lowest free record for the pair (false, its index), and without, writes -1 (false).
    bool FindOrAdd(int32_t& outIndex, uint32_t ownerKey, uint32_t secondKey, bool add);
    /// Reads a 32-bit count and that many {key, value} pairs into the set; a key already there
    /// keeps its value. Stored bytes that run short add nothing, log one line and answer false.
    bool ReadMembers(int32_t setIndex, ByteReader& cursor);
    /// Turns every member value from a name key into the handle of the named object (0 for none).
    void LinkMembers(int32_t setIndex, const HandleManager_Z& handles);
    /// Calls Mark on every member whose value resolves.
    void MarkMembers(int32_t setIndex, HandleManager_Z& handles);
    void RemoveSet(int32_t setIndex);
    /// The value stored under key in the set, or 0.
    uint32_t FindMember(int32_t setIndex, uint32_t key) const;
    /// The key of the member whose value is handle, when the handle resolves.
    std::optional<uint32_t> FindKeyOfMember(Handle_Z handle, int32_t setIndex, const HandleManager_Z& handles);
    /// Releases every set and the set pool.
    void ClearAll();

    uint32_t GetMemberCount(int32_t setIndex) const;
    /// Records ever used since the last trim (the extent scanned) and records in use.
    int32_t GetExtent() const { return static_cast<int32_t>(sets.size()); }
    int32_t GetUsedCount() const { return usedCount; }
    bool IsUsed(int32_t setIndex) const;

protected:
    /// The derived managers' own key lookups.
    HashTable_Z ownHash;

private:
    struct ResourceSet {
        uint32_t ownerKey = 0;
        uint32_t secondKey = 0;
        int32_t words[2] = {-1, -1};
        HashTable_Z table;
    };

    ResourceSet* UsedSet(int32_t setIndex);
    const ResourceSet* UsedSet(int32_t setIndex) const;
    int32_t TakeRecord();
    void ReleaseRecord(int32_t setIndex);
    void SetUsed(int32_t setIndex, bool used);

    /// The record pool; records never move, so a set's table stays where it is while the pool grows.
    std::deque<ResourceSet> sets;
    /// One bit per record of the pool; a set bit marks a used record.
    std::vector<uint32_t> usedBits;
    int32_t usedCount = 0;
};
