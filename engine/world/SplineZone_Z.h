#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/ZoneGrid.h"

#include <cstdint>

/// A segment between two points of a zone, shared by the polygons on both sides.
struct ZoneEdge {
    uint16_t pointA;
    uint16_t pointB;
};

/// Where a portal edge opens: its point on the ground and the polygon beyond it.
struct ZonePortal {
    float x;
    float z;
    uint16_t neighbour;
    uint8_t unread[2];      ///< kept as loaded
};

/// One area of a zone: a closed walk over edges of the zone, with a height for stacked areas.
struct ZonePolygon {
    static constexpr uint16_t kFlagMarked = 0x1;
    static constexpr uint16_t kFlagMarkedWall = 0x2;
    static constexpr uint16_t kFlagSoundClosed = 0x4;
    /// Orientation and kind words hold the bits of at most this many edges.
    static constexpr int16_t kMaxEdges = 16;

    float height;
    int16_t edgeCount;
    uint16_t firstEdge;         ///< into the zone's edge-index list
    uint16_t firstPortal;       ///< into the zone's portal records
    uint16_t orientation;       ///< bit k set: edge k is walked from point a to point b
    uint16_t edgeKinds;         ///< bit 2k: edge k is a portal; bit 2k + 1: a wall
    uint16_t flags;
};

/// A placed resource that cuts an area of the ground into polygons with shared edges, portal
/// records and a coarse lookup grid, and answers which polygon holds a point. Camera zones and
/// occluders derive from it. Created by the big-file loader; owned by the class manager; main
/// thread. Positions in world units.
class SplineZone_Z : public Object_Z {
public:
    SplineZone_Z();

    /// Reads the zone's payload; false, with a ">?" log line and the zone unchanged, when a count
    /// runs past the payload or an index names no point, edge, polygon or portal.
    bool Load(ByteReader& cursor) override;
    /// Empties the arrays (points, edges, polygons and edge-index list keep their blocks as
    /// spare while the spare count allows) and frees the grid.
    void Minimize() override;
    /// The zone's reset: sets the marked-wall bit of every marked polygon.
    virtual void MarkZone();

    /// The polygon that contains (x, z) of the point; among stacked polygons the one whose
    /// height lies least above the point. False (index -1) when no polygon contains it.
    bool FindPolygonAt(const Vec3f& point, int32_t& polygonIndex) const;
    /// True when (x, z) lies inside the polygon by the even-odd rule.
    bool PolygonContains(uint32_t polygonIndex, float x, float z) const;
    /// Corner k of the polygon's walk (0 to edge count; the last closes on corner 0).
    const Vec3f& Corner(const ZonePolygon& polygon, int32_t k) const;

    uint32_t header[4] = {};
    DynArray_Z<Vec3f> points;
    DynArray_Z<ZoneEdge> edges;
    DynArray_Z<ZonePolygon> polygons;
    ZoneGrid grid;
    DynArray_Z<uint16_t> edgeIndices;
    DynArray_Z<ZonePortal> portals;

protected:
    /// The zone's stored arrays, read and checked aside before they replace the zone's.
    struct Payload {
        uint32_t header[4] = {};
        DynArray_Z<Vec3f> points;
        DynArray_Z<ZoneEdge> edges;
        DynArray_Z<ZonePolygon> polygons;
        ZoneGrid grid;
        DynArray_Z<uint16_t> edgeIndices;
        DynArray_Z<ZonePortal> portals;
    };

    /// Reads and checks the payload common to every zone; on failure logs what failed.
    bool ReadPayload(ByteReader& cursor, Payload& out) const;
    void Adopt(Payload& payload);
    /// Logs a refused payload: the zone, what failed and where.
    void LogRefused(const char* what, const ByteReader& cursor) const;
};
