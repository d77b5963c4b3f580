#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/WorldResources_Z.h"

#include <cstdint>
#include <string>

class Node_Z;

/// A placed stand-in for another piece of world loaded under its own name: inserting it hangs
/// the piece's root tree under a node of a running world, puts the tree into that world and
/// spawns its game objects in the world's game; removing it undoes that. It carries the piece's
/// world resources; the root resolves only while the reference is inserted. Loaded from big files
/// (object type 26); owned by the class manager; main thread.
class WorldRef_Z : public Object_Z {
public:
    /// Stored setting of the Object_Z flags: without it the reference is never removed.
    static constexpr uint32_t kFlagRemovable = 0x400000u;

    /// A stored 64-byte record, sixteen words kept as read.
    struct Record {
        uint32_t words[16];
    };
    /// A stored 8-byte record, two words kept as read.
    struct Pair {
        uint32_t first;
        uint32_t second;
    };

    WorldRef_Z();

    /// Reads the resources block, the records, six words, the pairs, the name text and the node
    /// keys of the piece, then a skipped word. False, logged and unchanged when anything runs past
    /// the payload.
    bool Load(ByteReader& cursor) override;
    /// The Object_Z part's data key, then the resources' keys.
    void LinkHandles() override;
    /// The resources' second pass (the root stays unresolved until an insertion); an empty name
    /// becomes the decimal name key.
    void PostLink() override;
    void Finalize() override;
    /// Marks the object and, when that marked it, the resources' members.
    bool Mark() override;

    /// Hangs the piece's root under the attach node, puts its tree into the attach node's world
    /// and spawns its game objects in that world's game. True.
    bool Insert(Handle_Z attachNode);
    /// Takes the piece's nodes out of their world (and, while big files are read, out of the tree
    /// and the game) and unhangs the root. True when the reference was inserted; false, doing
    /// nothing, when it was not or is not removable.
    bool Remove();
    /// The root's node when its handle resolves, else null.
    Node_Z* GetRoot() const;
    /// Rebuilds the matrices of the root's tree when the root resolves.
    void Refresh();

    WorldResources_Z resources;
    DynArray_Z<Record, 8> records;
    uint32_t values[5] = {};
    uint32_t extraValue = 0;
    DynArray_Z<Pair, 8> pairs;
    /// Name keys of the nodes that belong to the piece.
    DynArray_Z<NameKey_Z, 32> nodeKeys;
    std::string name;

private:
    static bool ReadPayload(ByteReader& cursor, WorldResources_Z& block, DynArray_Z<Record, 8>& readRecords,
                            uint32_t (&readValues)[6], DynArray_Z<Pair, 8>& readPairs, std::string& readName,
                            DynArray_Z<NameKey_Z, 32>& readKeys);
};
