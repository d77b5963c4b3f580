/*
 * Loads a reference to a piece of world and passes the link, finalize and mark stages on to its
 * resources block. Load runs ReadPayload on a copy of the cursor and commits only when the whole
 * payload has been read. The root handle is cleared in PostLink, so GetRoot gives null and Refresh
 * does nothing until something sets it again.
 */
#include "engine/world/WorldRef_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/WorldManager_Z.h"

#include <cstring>
#include <string>
#include <utility>

WorldRef_Z::WorldRef_Z()
{
    type = static_cast<uint16_t>(ObjectType::WorldRef);
}

// Fills only the caller's outputs and is static, so it cannot touch the reference. The fields must
// be read in stored order; on false the outputs may be partly filled.
bool WorldRef_Z::ReadPayload(ByteReader& cursor, WorldResources_Z& block, DynArray_Z<Record, 8>& readRecords,
                             uint32_t (&readValues)[6], DynArray_Z<Pair, 8>& readPairs, std::string& readName,
                             DynArray_Z<NameKey_Z, 32>& readKeys)
{
    if (!block.Load(cursor))
        return false;
    const bool recordsRead = ReadStreamArray(cursor, readRecords, sizeof(Record), [](ByteReader& r) {
        Record record;
        for (uint32_t& word : record.words)
            word = r.ReadU32();
        return record;
    });
    if (!recordsRead)
        return false;
    for (uint32_t& value : readValues)
        value = cursor.ReadU32();
    const bool pairsRead = !cursor.Failed() && ReadStreamArray(cursor, readPairs, sizeof(Pair), [](ByteReader& r) {
        const uint32_t first = r.ReadU32();
        return Pair{first, r.ReadU32()};
    });
    if (!pairsRead)
        return false;
    const uint32_t nameBytes = cursor.ReadU32();
    const uint8_t* text = cursor.Failed() ? nullptr : cursor.ReadSpan(nameBytes);
    // A null span is an error only when bytes were asked for; a name of length 0 is valid and
    // becomes empty.
    if (text == nullptr && nameBytes != 0)
        return false;
    // The stored name is zero-terminated within its bytes.
    const char* chars = reinterpret_cast<const char*>(text);
    // The copy ends at the first zero byte or after nameBytes, whichever comes first, so a name
    // without a terminator does not run into the next field.
    readName.assign(chars != nullptr ? chars : "", chars != nullptr ? strnlen(chars, nameBytes) : 0);
    if (!ReadStoredWords(cursor, readKeys))
        return false;
    // The value is dropped, but the word must be present or the load fails.
    cursor.ReadU32();
    return !cursor.Failed();
}

bool WorldRef_Z::Load(ByteReader& cursor)
{
    // A first reading into a scratch block checks the whole payload, so that a short one leaves
    // the reference as it was.
    ByteReader probe = cursor;
    WorldResources_Z scratch;
    DynArray_Z<Record, 8> readRecords;
    uint32_t readValues[6] = {};
    DynArray_Z<Pair, 8> readPairs;
    std::string readName;
    DynArray_Z<NameKey_Z, 32> readKeys;
    if (!ReadPayload(probe, scratch, readRecords, readValues, readPairs, readName, readKeys)) {
        LogF(kLogChannel, 0, ">? WorldRef_Z: the payload runs short at byte %zu", probe.Position());
        return false;
    }
    // The block is read again from the untouched cursor, straight into the member. The probe has
    // already read these same bytes successfully, and its position then moves the cursor past the
    // whole payload.
    resources.Load(cursor);
    cursor = probe;
    records = std::move(readRecords);
    for (int i = 0; i < 5; ++i)
        values[i] = readValues[i];
    // The sixth word goes to its own field; the first five stay together in values.
    extraValue = readValues[5];
    pairs = std::move(readPairs);
    name = std::move(readName);
    nodeKeys = std::move(readKeys);
    return true;
}

void WorldRef_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    resources.LinkHandles();
}

void WorldRef_Z::PostLink()
{
    resources.PostLink();
    // The piece's root is looked up when the reference is inserted, not when it is loaded.
    resources.root = Handle_Z();
    // A name key of 1234 gives the name "1234".
    if (name.empty())
        name = std::to_string(GetNameKey());
}

void WorldRef_Z::Finalize()
{
    resources.Finalize();
}

bool WorldRef_Z::Mark()
{
    // When the base call returns false the resources are not walked.
    if (!Object_Z::Mark())
        return false;
    resources.Mark();
    return true;
}

Node_Z* WorldRef_Z::GetRoot() const
{
    // Null covers both an unresolved handle and an object that is not a node.
    return dynamic_cast<Node_Z*>(resources.root.Get());
}

void WorldRef_Z::Refresh()
{
    if (Node_Z* root = GetRoot())
        root->Update();
}
