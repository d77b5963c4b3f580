#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamPackTable.h"

#include <cstdlib>

// Arbitrary bytes as the sectors of a pack table. A table that is accepted must hold together:
// every pack's objects lie inside the rows, and reading the same bytes again over it (arrays
// kept in place) gives the same table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    StreamPackTable table;
    ByteReader cursor(data, size);
    if (!table.Read(cursor, "fuzz"))
        return 0;
    DynArray_Z<uint32_t, 32> bits;
    bits.SetCount(table.GetObjectCount() / 32 + 1, false, 0);
    uint32_t fresh = 0;
    uint32_t again = 0;
    uint32_t objects = 0;
    for (const StreamPack& pack : table.packs) {
        for (uint32_t i = 0; i < pack.objectCount; ++i) {
            const uint32_t object = table.ObjectOfPack(pack, i);
            if (object >= table.GetObjectCount() || table.sectorCounts[object] == 0)
                std::abort();
        }
        StreamPack_CountUse(pack, table, bits, fresh, again, objects);
    }
    if (objects > table.GetObjectCount())
        std::abort();

    const uint32_t* lists = table.objectLists.GetArray();
    ByteReader second(data, size);
    if (!table.Read(second, "fuzz") || table.objectLists.GetArray() != lists)
        std::abort();
    return 0;
}
