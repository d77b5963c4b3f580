/*
 * Reads a mesh's tree nodes, two word lists and named channels from one payload. Read fills local
 * lists first and moves them into the object only after every part has been read, so a failed read
 * leaves the object as it was. Fail logs the reason with the byte position and returns the false
 * that Read passes on.
 */
#include "engine/geometry/MeshChannels.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/scene/AnimNameTable.h"

#include <string_view>
#include <utility>

namespace {

// Each channel takes at least its name length, flags, value and two counts.
constexpr size_t kSmallestChannelBytes = 4 + 4 + 2 + 4 + 4;

bool Fail(const char* what, const ByteReader& cursor)
{
    LogF(kLogChannel, 0, ">? mesh channels: %s at byte %zu", what, cursor.Position());
    return false;
}

/// The key of a stored name: n bytes that end with the zero byte n counts; n = 0 is the empty
/// name.
bool ReadName(ByteReader& cursor, NameKey_Z& key)
{
    const uint32_t length = cursor.ReadU32();
    if (cursor.Failed() || length > MeshChannels::kMaxNameBytes)
        return false;
    if (length == 0) {
        key = NameKeyOf("");
        return true;
    }
    const uint8_t* bytes = cursor.ReadSpan(length);
    // The length counts the closing zero: the name abc is stored with length 4, and its key is
    // taken from the first 3 bytes.
    if (!bytes || bytes[length - 1] != 0)
        return false;
    key = ComputeNameKey(0, std::string_view(reinterpret_cast<const char*>(bytes), length - 1));
    return true;
}

bool ReadChannel(ByteReader& cursor, MeshChannel& channel)
{
    if (!ReadName(cursor, channel.key))
        return false;
    channel.flags = cursor.ReadU32();
    channel.value = cursor.ReadU16();
    return !cursor.Failed() &&
           ReadStreamArray(cursor, channel.words, 2, [](ByteReader& r) { return r.ReadU16(); }) &&
           ReadStreamArray(cursor, channel.records, sizeof(MeshChannelRecord), [](ByteReader& r) {
               const uint32_t first = r.ReadU32();
               return MeshChannelRecord{{first, r.ReadU32()}};
           });
}

} // namespace

bool MeshChannels::Read(ByteReader& cursor, AnimNameTable* names)
{
    CollisionNodes readNodes;
    DynArray_Z<uint32_t, 32> readWords32;
    DynArray_Z<uint16_t, 32> readWords16;
    if (!CollisionTree_ReadNodes(cursor, readNodes))
        return Fail("tree nodes run past the payload or name no node", cursor);
    if (!ReadStreamArray(cursor, readWords32, 4, [](ByteReader& r) { return r.ReadU32(); }) ||
        !ReadStreamArray(cursor, readWords16, 2, [](ByteReader& r) { return r.ReadU16(); }))
        return Fail("word lists run past the payload", cursor);
    const uint32_t count = cursor.ReadU32();
    // Checked before the vector is allocated, so a bad count cannot ask for more channels than the
    // bytes could hold: with 100 bytes left and at least 18 per channel, 5 is the limit.
    if (cursor.Failed() || count > cursor.Remaining() / kSmallestChannelBytes)
        return Fail("channel count runs past the payload", cursor);
    std::vector<MeshChannel> readChannels(count);
    for (MeshChannel& channel : readChannels)
        if (!ReadChannel(cursor, channel))
            return Fail("a channel runs past the payload or its name is not ended", cursor);

    // Names are looked up only after the whole payload has been read, so a failing read does not
    // touch the table. Without a table each index is -1.
    for (MeshChannel& channel : readChannels)
        channel.nameIndex = names ? names->IndexOf(channel.key) : -1;
    nodes = std::move(readNodes);
    words32 = std::move(readWords32);
    words16 = std::move(readWords16);
    channels = std::move(readChannels);
    return true;
}

void MeshChannels::Resize(uint32_t count)
{
    // Shrinking drops channels from the end; the nodes and word lists stay as they are.
    channels.resize(count);
}
