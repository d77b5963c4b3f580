/*
 * Reads a length-prefixed block and keeps its own copy of the bytes.
 */
#include "engine/scene/Binary_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"

#include <cstring>

bool Binary_Z::Load(ByteReader& cursor)
{
    const uint32_t readSize = cursor.ReadU32();
    const uint8_t* bytes = cursor.Failed() ? nullptr : cursor.ReadSpan(readSize);
    if (cursor.Failed()) {
        LogF(kLogChannel, 0, ">? Binary_Z %08X: block size runs past the payload at byte %zu", GetNameKey(),
             cursor.Position());
        return false;
    }
    // Both reads have succeeded by now, so a failed Load keeps the old block; size 0 leaves data
    // null.
    data.reset();
    if (readSize != 0) {
        data = std::make_unique<uint8_t[]>(readSize);
        std::memcpy(data.get(), bytes, readSize);
    }
    size = readSize;
    return true;
}
