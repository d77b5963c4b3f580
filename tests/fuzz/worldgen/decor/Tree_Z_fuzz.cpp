// Arbitrary bytes as a Tree_Z payload: a refused payload leaves the tree as it was; an accepted one
// holds no more branch records than the bytes could carry, links every reference to no handle
// without a class manager, and its leaf blocks read inside their records.

#include "engine/kernel/ByteReader.h"
#include "worldgen/decor/Tree_Leaf.h"
#include "worldgen/decor/Tree_Z.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One tree for every input, as a reloaded big file reads into the object it has.
    static Tree_Z* const tree = new Tree_Z();
    const uint32_t references = tree->references.GetCount();
    const uint32_t branches = tree->branches.GetCount();
    const uint32_t word = tree->word;
    ByteReader cursor(data, size);
    if (!tree->Load(cursor)) {
        if (tree->references.GetCount() != references || tree->branches.GetCount() != branches || tree->word != word)
            std::abort();
        return 0;
    }
    if (static_cast<uint64_t>(tree->branches.GetCount()) * TreeBranchRecord::kBytes +
            static_cast<uint64_t>(tree->references.GetCount()) * 4 > size)
        std::abort();
    tree->LinkHandles();
    for (const uint32_t reference : tree->references)
        if (reference != 0)
            std::abort();
    uint32_t sum = 0;
    for (const TreeBranchRecord& record : tree->branches) {
        const Tree_Leaf leaf(record);
        const Tree_Impostor impostor(record);
        for (uint32_t entry = 0; entry < 20; ++entry)
            sum += leaf.First(entry) + leaf.Second(entry) + impostor.Third(entry);
    }
    return static_cast<int>(sum & 0);
}
