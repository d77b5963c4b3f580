#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/Object_Z.h"
#include "worldgen/decor/TreeBranchRecord.h"

#include <cstdint>

class ClassManager_Z;

/// A stored description of a procedural tree (object type 21): the objects it refers to and its
/// branch records, which stay the bytes that were loaded. Nothing in the game draws it; a big file
/// may carry it and the loader reads, links and marks it like any object. Owned by the class
/// manager; main thread.
class Tree_Z : public Object_Z {
public:
    Tree_Z();
    /// Frees the branch records and the references.
    ~Tree_Z() override;
    /// Reads the reference keys, the six stored words and the branch records. Counts that pass
    /// what is left of the payload are refused: false, one ">?" line, the object as it was.
    bool Load(ByteReader& cursor) override;
    /// Each stored reference key becomes the handle of the loaded object of that key, or 0.
    void LinkHandles() override;
    void PostLink() override;
    /// The Object_Z mark; when the entry was newly marked, every reference that resolves too.
    bool Mark() override;

    /// Name keys as stored; handle values once linked (0 for a key that names no object).
    DynArray_Z<uint32_t> references;
    uint32_t word = 0;
    uint32_t words[5] = {};
    DynArray_Z<TreeBranchRecord> branches;
};

/// Gives the engine's "Tree_Z" class (registered in the engine's class order) its factory.
void RegisterTreeClasses(ClassManager_Z& classes);
