/*
 * Validates an optional table inside a chunk and keeps it as a span of the chunk's own bytes;
 * Register later replays that span through a fresh reader into the manager's entry.
 */
#include "engine/geometry/ResourceTableChunk.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassNameResManager_Z.h"

namespace {

constexpr size_t kPairBytes = 8;

} // namespace

bool ResourceTableChunk::Read(ByteReader& cursor)
{
    *this = ResourceTableChunk{};
    const uint32_t presence = cursor.ReadU32();
    if (cursor.Failed())
        return false;
    if (presence == 0)
        return true;
    const size_t start = cursor.Position();
    const uint8_t* countBytes = cursor.ReadSpan(4);
    const uint32_t count = countBytes != nullptr ? ByteReader(countBytes, 4).ReadU32() : 0;
    // Dividing the bytes left by the pair size keeps count * 8 from overflowing: 20 bytes left
    // admit at most 2 pairs.
    if (countBytes == nullptr || count > cursor.Remaining() / kPairBytes || !cursor.Skip(count * kPairBytes)) {
        // A refused count has moved the cursor only past the count word, so skipping one byte more
        // than remains forces the failure.
        if (!cursor.Failed())
            cursor.Skip(cursor.Remaining() + 1);
        return false;
    }
    present = true;
    pairs = countBytes;
    size = cursor.Position() - start;
    return true;
}

int32_t ResourceTableChunk::Register(ClassNameResManager_Z& manager, uint32_t ownerKey, uint32_t secondKey) const
{
    if (!present)
        return -1;
    int32_t index = -1;
    manager.FindOrAdd(index, ownerKey, secondKey, true);
    if (index < 0)
        return -1;
    ByteReader table(pairs, size);
    manager.ReadMembers(index, table);
    return index;
}
