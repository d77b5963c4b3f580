#pragma once

#include "engine/world/CameraZoneRecord.h"
#include "engine/world/SplineZone_Z.h"

#include <cstdint>
#include <string>

class Bitmap_Z;

/// A zone whose polygons carry up to four camera set-ups each; the zone camera asks it for a
/// placement around a target. Created by the big-file loader; owned by the class manager; main
/// thread. Positions in world units, angles in radians.
class CameraZone_Z : public SplineZone_Z {
public:
    /// A polygon's camera records: count indices from first of the record-index list.
    struct CameraSlice {
        uint16_t count;
        uint16_t first;
    };

    /// Added to every field of view the zone proposes: 5 degrees.
    static constexpr float kFieldOfViewMargin = 0.08726647f;

    CameraZone_Z();

    /// Reads the zone payload, then the camera records, one slice per polygon and the
    /// record-index list; false, logged and unchanged when something runs past the payload or
    /// names no record, edge or point.
    bool Load(ByteReader& cursor) override;
    void Minimize() override;
    /// The zone's reset: clears bits 3 to 5 of every camera record's flag word.
    void MarkZone() override;

    /// The camera records of the polygon under the point (polygon 0, untested, for a zone of one
    /// or two polygons). False when no polygon is found or it holds 0 or more than 4 records.
    bool GetCameraAt(const Vec3f& point, CameraZoneHit& hit) const;
    /// Blended placement for a zone of three or more polygons, else the fixed one.
    bool PlaceCamera(const CameraZoneHit& hit, const Vec3f& target, const Vec3f& lookAt, CameraZonePlacement& out) const;
    /// A camera on the corner of the triangle of a two-polygon zone; false for any other zone.
    bool FixedCamera(const CameraZoneHit& hit, CameraZonePlacement& out) const;
    /// The records' proposals blended by the target's distance to each record's rail.
    bool BlendCamera(const Vec3f& target, const Vec3f& lookAt, const CameraZoneHit& hit, CameraZonePlacement& out) const;

    /// Draws the zone's edges in black into a map of the square area (centre x, y, z, half-size s):
    /// point (x, z) lands on pixel ((x + s - centre x) * scale, (z + s - centre z) * scale).
    void DrawIntoBitmap(Bitmap_Z& map, const float (&area)[4], float scale) const;

    /// The flag word of a record; 0 for an index out of range.
    uint16_t GetRecordFlags(uint32_t record) const;
    /// ORs bits into a record's flag word; nothing for an index out of range.
    void SetRecordFlags(uint32_t record, uint16_t bits);

    DynArray_Z<CameraZoneRecord> records;
    DynArray_Z<CameraSlice> slices;
    DynArray_Z<uint16_t> recordIndices;
    /// The zone's name text where one is known (tools and fixtures); objects otherwise carry only
    /// their name key.
    std::string name;
};
