/*
 * Reads, links and marks a stored tree without interpreting its branch records. The references
 * array changes meaning on the way: Load fills it with keys, LinkHandles overwrites them in place
 * with handles, and Mark reads them as handles. Linking therefore has to come between the other
 * two, once for each load.
 */
#include "worldgen/decor/Tree_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <utility>

Tree_Z::Tree_Z()
{
    type = static_cast<uint16_t>(ObjectType::Tree);
}

Tree_Z::~Tree_Z()
{
    // A record's leaf and impostor blocks are plain bytes: freeing the array releases them.
    branches.Free();
    references.Free();
}

bool Tree_Z::Load(ByteReader& cursor)
{
    // Everything is read into locals first, so that a refused payload leaves the object as it was.
    const uint32_t referenceCount = cursor.ReadU32();
    // The count is checked before anything is sized from it. Dividing what remains, rather than
    // multiplying the count, avoids overflow: 40 bytes left allow at most 10 references.
    if (!cursor.Failed() && (referenceCount > DynArray_Z<uint32_t>::kMaxCount || referenceCount > cursor.Remaining() / 4)) {
        LogF(kLogChannel, 0, ">? Tree_Z: %u references at byte %zu pass the payload", referenceCount, cursor.Position());
        return false;
    }
    DynArray_Z<uint32_t> readReferences;
    readReferences.SetCount(cursor.Failed() ? 0 : referenceCount, false);
    for (uint32_t& key : readReferences)
        key = cursor.ReadU32();
    const uint32_t readWord = cursor.ReadU32();
    uint32_t readWords[5];
    for (uint32_t& w : readWords)
        w = cursor.ReadU32();
    const uint32_t branchCount = cursor.ReadU32();
    // Catches a failure in any read above, before branchCount is trusted for a size.
    if (cursor.Failed()) {
        LogReadFailure("Tree_Z", cursor);
        return false;
    }
    if (branchCount > DynArray_Z<TreeBranchRecord>::kMaxCount || branchCount > cursor.Remaining() / TreeBranchRecord::kBytes) {
        LogF(kLogChannel, 0, ">? Tree_Z: %u branch records at byte %zu pass the payload", branchCount, cursor.Position());
        return false;
    }
    DynArray_Z<TreeBranchRecord> readBranches;
    readBranches.SetCount(branchCount, false);
    for (TreeBranchRecord& record : readBranches)
        cursor.ReadBytes(record.bytes, TreeBranchRecord::kBytes);
    // From here on nothing can refuse the payload, so the members change together.
    references = std::move(readReferences);
    word = readWord;
    for (int i = 0; i < 5; ++i)
        words[i] = readWords[i];
    branches = std::move(readBranches);
    return true;
}

void Tree_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    const ClassManager_Z* classes = gData.classManager;
    for (uint32_t& reference : references) {
        // Without a class manager the keys cannot be resolved; 0 is stored so that no raw key is
        // later taken for a handle.
        if (classes != nullptr)
            classes->KeyToHandle(reference);
        else
            reference = 0;
    }
}

void Tree_Z::PostLink()
{
}

bool Tree_Z::Mark()
{
    // Stopping at an object already marked ends the walk when references form a cycle.
    if (!Object_Z::Mark())
        return false;
    for (const uint32_t reference : references)
        if (BaseObject_Z* object = Handle_Z(reference).Get())
            object->Mark();
    return true;
}

void RegisterTreeClasses(ClassManager_Z& classes)
{
    classes.SetClassFactory("Tree_Z", &Construct<Tree_Z>);
}
