/*
 * Turns the stored bytes of one object into a live one: a header check, creation under its name,
 * key data, then the payload, packed or plain. RegisterLoadedObject runs the whole path and calls
 * LoadObjectPayload for the last step; the stream file calls that step alone for a placeholder
 * that already exists. The two share state through the LoaderRecord and the class manager, and
 * both check the header before they compute an address behind it.
 */
#include "engine/io/LoadedObjects.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/io/BigFileHeaders_Z.h"
#include "engine/io/MetaStreamFile_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/UnPack_Z.h"

namespace {

// The header again, checked against the record's bytes: the stream file calls in here too.
bool ReadRecordHeader(const LoaderRecord& record, BigFileObjectHeader& out)
{
    ByteReader reader(record.object, record.objectBytes);
    out = ReadBigFileObjectHeader(reader);
    if (reader.Failed() || FindBigFileObjectFault(out, record.objectBytes)) {
        LogF(kLogChannel, 0, ">? stored object refused: its header does not fit its %zu bytes", record.objectBytes);
        return false;
    }
    return true;
}

bool IsStreamable(const ClassManager_Z& classes, const HandleManager_Z::Entry& entry)
{
    const ClassManager_Z::ClassRecord* record = classes.GetClass(entry.classIndex);
    return record && (record->flags & ClassManager_Z::kClassStreamable);
}

bool LoadFrom(BaseObject_Z& object, const uint8_t* bytes, uint32_t size)
{
    ByteReader payload(bytes, size);
    return object.Load(payload);
}

bool LoadPacked(BaseObject_Z& object, const BigFileObjectHeader& header, const uint8_t* stored,
                const LoaderRecord& record)
{
    UnPack_Z unpack;
    // An area too small for the stated size is passed over, not filled in part: 5,000 bytes for a
    // 4,096-byte area go to the overload without an area.
    const bool fitsArea = record.unpackArea && record.unpackAreaBytes >= header.unpackedSize;
    const LzStatus status = fitsArea ? unpack.Unpack(stored, header.packedSize, record.unpackArea, record.unpackAreaBytes)
                                     : unpack.Unpack(stored, header.packedSize);
    if (status != LzStatus::Ok)
        return false;
    if (unpack.UnpackedSize() != header.unpackedSize) {
        LogF(kLogChannel, 0, ">? stored object refused: its payload unpacks to %u bytes, not %u", unpack.UnpackedSize(),
             header.unpackedSize);
        return false;
    }
    // unpack must outlive this call, since Buffer may lie in its own temporary storage.
    return LoadFrom(object, unpack.Buffer(), header.unpackedSize);
}

} // namespace

LoadOutcome RegisterLoadedObject(ClassManager_Z& classes, LoaderRecord& record)
{
    BigFileObjectHeader header;
    if (!ReadRecordHeader(record, header))
        return LoadOutcome::Refused;
    if (classes.FindNamedObject(header.nameKey))
        return LoadOutcome::Skipped;
    const Handle_Z handle = classes.NewNamedObject(header.classKey, header.nameKey);
    BaseObject_Z* object = classes.Resolve(handle);
    if (!object)
        return LoadOutcome::Skipped;
    DynArray_Z<Handle_Z, 32>& loaded = classes.LoadedObjects();
    // The handle must still be the last element when a refusal removes it below, so ReadKey and
    // Load must not leave further handles behind it.
    loaded.Add(handle);
    record.current = object;

    ByteReader key(record.object + BigFileObjectHeader::kBytes, header.keySize);
    // A Skipped payload still ends as Done here; a failed ReadKey or a Refused payload undoes the
    // creation.
    if (object->ReadKey(key) && LoadObjectPayload(classes, record) != LoadOutcome::Refused)
        return LoadOutcome::Done;
    // Nothing of a refused object stays behind: the caller's state is as it was before.
    loaded.RemoveAt(loaded.GetCount() - 1);
    classes.Delete(handle, false);
    record.current = nullptr;
    return LoadOutcome::Refused;
}

LoadOutcome LoadObjectPayload(ClassManager_Z& classes, LoaderRecord& record)
{
    BigFileObjectHeader header;
    if (!ReadRecordHeader(record, header))
        return LoadOutcome::Refused;
    const Handle_Z handle = classes.FindNamedObject(header.nameKey);
    const HandleManager_Z::Entry* entry = classes.FindEntry(handle);
    if (!entry)
        return LoadOutcome::Skipped;
    // A streamable object that does carry a payload goes on and is loaded at once like any other.
    if (!header.HasPayload() && IsStreamable(classes, *entry)) {
        // A streamed entry is answered by the stream file: made here when no big file was opened in
        // streamed form yet.
        MetaStreamFile_Z::Of(classes);
        classes.SetStreamFlags(handle, static_cast<uint8_t>(entry->flags | HandleManager_Z::kEntryStreamed));
        return LoadOutcome::Done;
    }
    // A streamed payload already in place is not read over a second time.
    if ((entry->flags & HandleManager_Z::kEntryStreamed) &&
        (entry->flags & (HandleManager_Z::kEntryPayloadPresent | HandleManager_Z::kEntryPayloadRead)))
        return LoadOutcome::Skipped;

    BaseObject_Z& object = *entry->object;
    record.current = &object;
    // Header, key data and payload lie back to back: with a 24-byte header and 8 bytes of key data
    // the payload starts at byte 32.
    const uint8_t* stored = record.object + BigFileObjectHeader::kBytes + header.keySize;
    const bool loaded = header.IsPacked() ? LoadPacked(object, header, stored, record)
                                          : LoadFrom(object, stored, header.unpackedSize);
    if (!loaded) {
        LogF(kLogChannel, 0, ">? stored object %08X of class %08X refused: its payload cannot be read", header.nameKey,
             header.classKey);
        return LoadOutcome::Refused;
    }
    // Looked up again because Load runs the object's own code, which can change the handle table
    // and the flags read before it.
    if (const HandleManager_Z::Entry* loadedEntry = classes.FindEntry(handle);
        loadedEntry && (loadedEntry->flags & HandleManager_Z::kEntryStreamed)) {
        const uint8_t flags = (loadedEntry->flags & ~HandleManager_Z::kEntryStreamPending) | HandleManager_Z::kEntryPayloadRead;
        classes.SetStreamFlags(handle, static_cast<uint8_t>(flags));
    }
    return LoadOutcome::Done;
}
