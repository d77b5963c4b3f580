/*
 * Moves the fixed block of placement fields between a byte stream and the struct; reader and
 * writer walk the fields in the same order, so a change to one needs the same change in the other
 * and in kStoredBytes.
 */
#include "engine/world/FlatPlacement.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

bool FlatPlacement::ReadFields(ByteReader& cursor, FlatPlacement& out)
{
    for (auto& row : out.transform.m) {
        for (float& value : row)
            value = cursor.ReadF32();
    }
    for (float& value : out.pair)
        value = cursor.ReadF32();
    out.radius = cursor.ReadF32();
    for (float& value : out.values)
        value = cursor.ReadF32();
    cursor.ReadBytes(out.unread, sizeof out.unread);
    out.word = cursor.ReadU16();
    cursor.ReadBytes(out.unreadPair, sizeof out.unreadPair);
    out.shape = cursor.ReadU8();
    cursor.ReadBytes(out.bytes, sizeof out.bytes);
    // One check covers all the reads above, which is why out may already be partly filled on
    // failure.
    return !cursor.Failed();
}

void FlatPlacement::WriteFields(ByteWriter& w) const
{
    for (const auto& row : transform.m) {
        for (float value : row)
            w.WriteF32(value);
    }
    for (float value : pair)
        w.WriteF32(value);
    w.WriteF32(radius);
    for (float value : values)
        w.WriteF32(value);
    // Written back as read, so the block keeps its length and content.
    w.WriteBytes(unread, sizeof unread);
    w.WriteU16(word);
    w.WriteBytes(unreadPair, sizeof unreadPair);
    w.WriteU8(shape);
    w.WriteBytes(bytes, sizeof bytes);
}
