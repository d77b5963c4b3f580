/*
 * Loads the camera records of a zone and finds those that belong to a point. Each polygon has one
 * slice, a slice is a range in the record-index list, and each index there names a record. Load
 * checks this whole chain once, which lets GetCameraAt follow it with few tests of its own.
 */
#include "engine/world/CameraZone_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/io/StoredArray.h"

#include <utility>

namespace {

// Reads the fields in stored order, 76 bytes in all. The unread arrays carry their byte offset in
// their names and must be read too, or each later field would shift.
CameraZoneRecord ReadRecord(ByteReader& r)
{
    CameraZoneRecord c;
    c.yaw = r.ReadF32();
    c.fieldOfView = r.ReadF32();
    c.height = r.ReadF32();
    r.ReadBytes(c.unread12, sizeof(c.unread12));
    c.distance = r.ReadF32();
    r.ReadBytes(c.unread24, sizeof(c.unread24));
    c.lensA = r.ReadF32();
    c.lensB = r.ReadF32();
    r.ReadBytes(c.unread36, sizeof(c.unread36));
    c.flags = r.ReadU16();
    c.railEdge = r.ReadU16();
    c.anchorPoint = r.ReadU16();
    r.ReadBytes(c.unread58, sizeof(c.unread58));
    c.railLength = r.ReadF32();
    c.railDirection.x = r.ReadF32();
    c.railDirection.y = r.ReadF32();
    c.railDirection.z = r.ReadF32();
    return c;
}

CameraZone_Z::CameraSlice ReadSlice(ByteReader& r)
{
    CameraZone_Z::CameraSlice s;
    s.count = r.ReadU16();
    s.first = r.ReadU16();
    return s;
}

} // namespace

CameraZone_Z::CameraZone_Z()
{
    type = static_cast<uint16_t>(ObjectType::CameraZone);
    flags |= kFlagNoDisplayGrid | kFlagNoCollisionGrid;
}

bool CameraZone_Z::Load(ByteReader& cursor)
{
    Payload payload;
    if (!ReadPayload(cursor, payload))
        return false;
    // Everything is read into locals and checked before Adopt, so a refused load leaves the zone's
    // records, slices and indices as they were.
    DynArray_Z<CameraZoneRecord> readRecords;
    DynArray_Z<CameraSlice> readSlices;
    DynArray_Z<uint16_t> readIndices;
    if (!ReadStreamArray(cursor, readRecords, CameraZoneRecord::kStoredBytes, ReadRecord) ||
        !ReadStreamArray(cursor, readSlices, 4, ReadSlice) ||
        !ReadStreamArray(cursor, readIndices, 2, [](ByteReader& r) { return r.ReadU16(); })) {
        LogRefused("camera record count runs past the payload", cursor);
        return false;
    }
    // The placement follows slices, record indices, rails and anchors without further checks.
    if (readSlices.GetCount() != payload.polygons.GetCount()) {
        LogRefused("camera slices do not match the polygons", cursor);
        return false;
    }
    for (const CameraSlice& slice : readSlices)
        if (uint32_t{slice.first} + slice.count > readIndices.GetCount()) {
            LogRefused("camera slice runs past the record-index list", cursor);
            return false;
        }
    for (uint16_t index : readIndices)
        if (index >= readRecords.GetCount()) {
            LogRefused("record-index list names no camera record", cursor);
            return false;
        }
    for (const CameraZoneRecord& record : readRecords)
        if (record.railEdge >= payload.edges.GetCount() || record.anchorPoint >= payload.points.GetCount()) {
            LogRefused("camera record names no edge or point", cursor);
            return false;
        }

    Adopt(payload);
    records = std::move(readRecords);
    slices = std::move(readSlices);
    recordIndices = std::move(readIndices);
    return true;
}

void CameraZone_Z::Minimize()
{
    records.Clear();
    slices.Clear();
    recordIndices.Clear();
    SplineZone_Z::Minimize();
}

void CameraZone_Z::MarkZone()
{
    // The mask clears bits 3 to 5 and keeps the rest: 0x3C becomes 0x04, so the viewpoint flag
    // survives.
    for (CameraZoneRecord& record : records)
        record.flags &= CameraZoneRecord::kResetMask;
}

uint16_t CameraZone_Z::GetRecordFlags(uint32_t record) const
{
    return record < records.GetCount() ? records[record].flags : 0;
}

void CameraZone_Z::SetRecordFlags(uint32_t record, uint16_t bits)
{
    // Bits can only be added here, and a record number out of range is ignored; MarkZone is what
    // clears bits.
    if (record < records.GetCount())
        records[record].flags |= bits;
}

bool CameraZone_Z::GetCameraAt(const Vec3f& point, CameraZoneHit& hit) const
{
    const uint32_t polygonCount = polygons.GetCount();
    int32_t polygon = -1;
    // With one or two polygons the first is taken without testing the point, so a hit does not
    // prove that the point lies inside it.
    if (polygonCount == 1 || polygonCount == 2)
        polygon = 0;
    else if (!FindPolygonAt(point, polygon))
        return false;
    if (polygon < 0 || static_cast<uint32_t>(polygon) >= slices.GetCount())
        return false;
    const CameraSlice& slice = slices[static_cast<uint32_t>(polygon)];
    // The hit has room for kMaxRecords; a longer slice is refused whole, not cut short.
    if (slice.count == 0 || slice.count > CameraZoneHit::kMaxRecords)
        return false;
    hit.polygon = polygon;
    hit.zone = GetHandle();
    hit.count = slice.count;
    for (uint32_t i = 0; i < slice.count; ++i) {
        // A slice with first 5 and count 2 reads index entries 5 and 6; if they hold 9 and 3,
        // records 9 and 3 are copied. Being copies, they do not follow later flag changes in the
        // zone.
        hit.recordIndices[i] = recordIndices[slice.first + i];
        hit.records[i] = records[hit.recordIndices[i]];
    }
    return true;
}
