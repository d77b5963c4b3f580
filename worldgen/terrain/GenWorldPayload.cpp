/*
 * Turns a generated world's payload bytes into a GenWorldPayload and back. The list readers run in
 * file order and answer null for success or an error text, so the first failure stops the chain
 * and supplies the logged reason. Counts are checked before a list is resized, which keeps a
 * damaged count from asking for a huge allocation. The result is built in a local payload and
 * moved to the caller only at the end. Write follows the same order and sizes, so the two have to
 * change together.
 */
#include "worldgen/terrain/GenWorldPayload.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Log_Z.h"

namespace {

// Stored size of one point of interest: kind, its data, three floats.
constexpr size_t kPointOfInterestBytes = 4 + PointOfInterestRecord::kDataBytes + 12;
// Stored size of one flat placement: its object key, then its fields.
constexpr size_t kFlatBytes = 4 + FlatPlacement::kStoredBytes;

// A count whose records, recordBytes each at least, fit in what is left.
bool ReadPayloadCount(ByteReader& cursor, size_t recordBytes, uint32_t& count)
{
    count = cursor.ReadU32();
    // The product is taken in 64 bits: 0x40000001 records of 4 bytes would wrap to 4 in 32 bits
    // and pass, but here give 0x100000004 and are refused. A count of 0 passes.
    return !cursor.Failed() && uint64_t{count} * recordBytes <= cursor.Remaining();
}

const char* ReadKeyList(ByteReader& cursor, size_t limit, std::vector<uint32_t>& out)
{
    uint32_t count = 0;
    if (!ReadPayloadCount(cursor, 4, count))
        return "key count runs past the payload";
    // The limit matters beyond the payload: GenWorldTerrain_Z::Load copies noise and material keys
    // into fixed slot arrays and relies on it.
    if (count > limit)
        return "more keys than the world has slots";
    out.resize(count);
    for (uint32_t& key : out)
        key = cursor.ReadU32();
    return nullptr;
}

const char* ReadLayers(ByteReader& cursor, std::vector<GenWorldLayerRecord>& out)
{
    uint32_t count = 0;
    // 12 bytes is the smallest layer: name length, value and object count, with an empty name and
    // no objects. Longer layers can still run out, so the lengths inside are checked again.
    if (!ReadPayloadCount(cursor, 12, count))
        return "layer count runs past the payload";
    out.resize(count);
    for (GenWorldLayerRecord& layer : out) {
        uint32_t length = 0;
        if (!ReadPayloadCount(cursor, 1, length))
            return "layer name runs past the payload";
        if (length > GenWorldLayerRecord::kMaxNameBytes)
            return "layer name of 256 bytes or more";
        const uint8_t* name = cursor.ReadSpan(length);
        layer.name.assign(reinterpret_cast<const char*>(name), length);
        // A short read here is caught by the object count check that follows, since that also
        // tests the cursor for failure.
        layer.value = cursor.ReadU32();
        uint32_t objects = 0;
        if (!ReadPayloadCount(cursor, 4, objects))
            return "layer object count runs past the payload";
        layer.objectKeys.resize(objects);
        for (uint32_t& key : layer.objectKeys)
            key = cursor.ReadU32();
    }
    return nullptr;
}

const char* ReadFlats(ByteReader& cursor, std::vector<FlatPlacement>& out)
{
    uint32_t count = 0;
    if (!ReadPayloadCount(cursor, kFlatBytes, count))
        return "flat placement count runs past the payload";
    out.resize(count);
    for (FlatPlacement& flat : out) {
        // The handle carries the raw key for now; GenWorldTerrain_Z::LinkHandles replaces it after
        // loading.
        flat.object = Handle_Z(cursor.ReadU32());
        FlatPlacement::ReadFields(cursor, flat);
    }
    return nullptr;
}

const char* ReadBlockers(ByteReader& cursor, std::vector<BlockerBox>& out)
{
    uint32_t count = 0;
    if (!ReadPayloadCount(cursor, BlockerBox::kStoredBytes, count))
        return "blocker box count runs past the payload";
    if (count > BlockerBoxes::kMaxBoxes)
        return "more than 65536 blocker boxes";
    out.resize(count);
    for (BlockerBox& box : out)
        box.Read(cursor);
    return nullptr;
}

const char* ReadPointsOfInterest(ByteReader& cursor, std::vector<PointOfInterestRecord>& out)
{
    uint32_t count = 0;
    if (!ReadPayloadCount(cursor, kPointOfInterestBytes, count))
        return "point-of-interest count runs past the payload";
    out.resize(count);
    for (PointOfInterestRecord& point : out) {
        point.kind = cursor.ReadU32();
        cursor.ReadBytes(point.data, sizeof point.data);
        for (float& value : point.position)
            value = cursor.ReadF32();
    }
    return nullptr;
}

} // namespace

bool GenWorldPayload::Read(ByteReader& cursor, const char* source, GenWorldPayload& out)
{
    GenWorldPayload read;
    read.parentNodeKey = cursor.ReadU32();
    read.decorParametersKey = cursor.ReadU32();
    read.roadNetworkKey = cursor.ReadU32();
    const char* error = cursor.Failed() ? "payload ends before its keys" : nullptr;
    if (!error)
        error = ReadKeyList(cursor, kNoiseSlots, read.noiseKeys);
    if (!error)
        error = ReadKeyList(cursor, kMaterialSlots, read.materialKeys);
    // Draw resources have no fixed slots, so only the bytes left bound their number.
    if (!error)
        error = ReadKeyList(cursor, UINT32_MAX, read.drawResourceKeys);
    if (!error) {
        read.seed = cursor.ReadI32();
        error = ReadLayers(cursor, read.layers);
    }
    if (!error)
        error = ReadFlats(cursor, read.flats);
    if (!error)
        error = ReadBlockers(cursor, read.blockers);
    if (!error)
        error = ReadPointsOfInterest(cursor, read.pointsOfInterest);
    // Catches a failure in the last list's fields, which no later count check would see.
    if (!error && cursor.Failed())
        error = "payload ends early";
    if (error) {
        LogF(kLogChannel, 0, ">? %s: %s at byte %zu", source, error, cursor.Position());
        return false;
    }
    // The zones get source themselves, and a failure here returns with no second log line; out is
    // still untouched.
    if (!MapZoneSet::Read(cursor, source, read.zones))
        return false;
    out = std::move(read);
    return true;
}

void GenWorldPayload::Write(ByteWriter& w) const
{
    w.WriteU32(parentNodeKey);
    w.WriteU32(decorParametersKey);
    w.WriteU32(roadNetworkKey);
    for (const std::vector<uint32_t>* keys : {&noiseKeys, &materialKeys, &drawResourceKeys}) {
        w.WriteU32(static_cast<uint32_t>(keys->size()));
        for (uint32_t key : *keys)
            w.WriteU32(key);
    }
    w.WriteI32(seed);
    w.WriteU32(static_cast<uint32_t>(layers.size()));
    for (const GenWorldLayerRecord& layer : layers) {
        // Limits are not tested while writing: a name over 255 bytes would be written whole and
        // then refused by Read.
        w.WriteU32(static_cast<uint32_t>(layer.name.size()));
        w.WriteBytes(layer.name.data(), layer.name.size());
        w.WriteU32(layer.value);
        w.WriteU32(static_cast<uint32_t>(layer.objectKeys.size()));
        for (uint32_t key : layer.objectKeys)
            w.WriteU32(key);
    }
    w.WriteU32(static_cast<uint32_t>(flats.size()));
    for (const FlatPlacement& flat : flats) {
        // Value has to be the name key that Read stored, so the payload is written with unlinked
        // objects.
        w.WriteU32(flat.object.Value());
        flat.WriteFields(w);
    }
    w.WriteU32(static_cast<uint32_t>(blockers.size()));
    for (const BlockerBox& box : blockers)
        box.Write(w);
    w.WriteU32(static_cast<uint32_t>(pointsOfInterest.size()));
    for (const PointOfInterestRecord& point : pointsOfInterest) {
        w.WriteU32(point.kind);
        w.WriteBytes(point.data, sizeof point.data);
        for (float value : point.position)
            w.WriteF32(value);
    }
    zones.Write(w);
}
