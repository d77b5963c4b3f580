/*
 * Stores zones as lists of edge indices over shared corner points and answers point queries
 * against them. Read checks counts and indices while filling a separate set, then BuildOutlines
 * chains each zone's edges into a ring and derives its bounds and centre. IsPointInZone uses those
 * bounds as an early reject but counts crossings on the stored edges, not on the outline. After
 * points, edges or zones change, BuildOutlines has to run before the next query.
 */
#include "worldgen/roads/MapZoneSet.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <list>

namespace {

constexpr float kSamePoint = 1e-6f;
constexpr float kUnitSnap = 0.01f;
constexpr float kDegenerateLength2 = 1e-6f;
constexpr float kNoEdgeDistance = 1e20f;

// The tolerance matters only for small coordinates: from magnitude 16 upward neighbouring floats
// lie more than 1e-6 apart, so corners there match only when equal.
bool SameZonePoint(const MapZoneSet::Point& a, const MapZoneSet::Point& b)
{
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.z - b.z) <= kSamePoint;
}

// Outlines clamp at the limit itself; the crossing test only strictly beyond it.
float ClampOutlineCoordinate(float v)
{
    if (v <= -MapZoneSet::kFarLimit)
        return -MapZoneSet::kFarEdge;
    if (v >= MapZoneSet::kFarLimit)
        return MapZoneSet::kFarEdge;
    return v;
}

float ClampEdgeCoordinate(float v)
{
    if (v < -MapZoneSet::kFarLimit)
        return -MapZoneSet::kFarEdge;
    if (v > MapZoneSet::kFarLimit)
        return MapZoneSet::kFarEdge;
    return v;
}

// A count that the remaining bytes can hold at recordBytes each.
bool ReadZoneCount(ByteReader& cursor, size_t recordBytes, uint32_t& count)
{
    count = cursor.ReadU32();
    // The product is taken in 64 bits: 0x20000000 records of 8 bytes would wrap to 0 in 32 bits
    // and pass.
    return !cursor.Failed() && uint64_t{count} * recordBytes <= cursor.Remaining();
}

float SnapUnit(float v)
{
    if (std::fabs(v) <= kUnitSnap)
        return 0.0f;
    if (std::fabs(v - 1.0f) <= kUnitSnap)
        return 1.0f;
    return v;
}

} // namespace

bool MapZoneSet::Read(ByteReader& cursor, const char* source, MapZoneSet& out)
{
    // Filled separately and moved to out only at the end, which is what leaves out unchanged on
    // failure.
    MapZoneSet read;
    const char* error = nullptr;
    uint32_t count = 0;
    if (!ReadZoneCount(cursor, 8, count))
        error = "point count runs past the data";
    for (uint32_t i = 0; !error && i < count; ++i) {
        // x is read in its own statement because C++ leaves the order of function arguments open;
        // two reads inside the call could swap x and z.
        const float x = cursor.ReadF32();
        read.AddPoint(x, cursor.ReadF32());
    }
    if (!error && !ReadZoneCount(cursor, 8, count))
        error = "edge count runs past the data";
    for (uint32_t i = 0; !error && i < count; ++i) {
        const Edge edge{cursor.ReadI32(), cursor.ReadI32()};
        if (edge.a < 0 || edge.b < 0 || size_t(edge.a) >= read.points.size() || size_t(edge.b) >= read.points.size())
            error = "an edge names a missing point";
        read.edges.push_back(edge);
    }
    // The smallest zone record is 36 bytes, a name and an edge count of zero; each edge list is
    // checked when its own count is read.
    if (!error && !ReadZoneCount(cursor, kNameBytes + 4, count))
        error = "zone count runs past the data";
    for (uint32_t i = 0; !error && i < count; ++i) {
        Zone zone;
        cursor.ReadBytes(zone.name, kNameBytes);
        uint32_t edgeCount = 0;
        if (!ReadZoneCount(cursor, 4, edgeCount)) {
            error = "zone edge count runs past the data";
            break;
        }
        for (uint32_t e = 0; !error && e < edgeCount; ++e) {
            const int32_t index = cursor.ReadI32();
            if (index < 0 || size_t(index) >= read.edges.size())
                error = "a zone names a missing edge";
            zone.edges.push_back(index);
        }
        read.zones.push_back(std::move(zone));
    }
    if (!error && cursor.Failed())
        error = "data ends early";
    if (error) {
        LogF(kLogChannel, 0, ">? %s: map zones: %s at byte %zu", source, error, cursor.Position());
        return false;
    }
    read.outlines.resize(read.zones.size());
    read.BuildOutlines();
    out = std::move(read);
    return true;
}

// Points come before edges and edges before zones because Read checks each index against what it
// has already loaded. Outlines and bounds are not stored, since Read derives them again.
void MapZoneSet::Write(ByteWriter& w) const
{
    w.WriteU32(static_cast<uint32_t>(points.size()));
    for (const Point& p : points) {
        w.WriteF32(p.x);
        w.WriteF32(p.z);
    }
    w.WriteU32(static_cast<uint32_t>(edges.size()));
    for (const Edge& e : edges) {
        w.WriteI32(e.a);
        w.WriteI32(e.b);
    }
    w.WriteU32(static_cast<uint32_t>(zones.size()));
    for (const Zone& zone : zones) {
        w.WriteBytes(zone.name, kNameBytes);
        w.WriteU32(static_cast<uint32_t>(zone.edges.size()));
        for (int32_t e : zone.edges)
            w.WriteI32(e);
    }
}

void MapZoneSet::AddZone(const char* name, const std::vector<int32_t>& edgeIndices)
{
    Zone zone;
    // At most 31 characters are copied, so the last byte of the zero-filled name stays the
    // terminator.
    std::strncpy(zone.name, name, kNameBytes - 1);
    zone.edges = edgeIndices;
    zones.push_back(std::move(zone));
    outlines.resize(zones.size());
}

// Grows the ring at both ends from the first edge, matching corners by position, so edges may be
// stored in either direction. For a square with edges 0-1, 2-3, 1-2, 3-0 the ring starts as 0 1;
// 2-3 waits, 1-2 gives 0 1 2, 2-3 gives 0 1 2 3, and 3-0 matches the front and gives 3 0 1 2 3.
// Dropping the last point leaves 3 0 1 2.
void MapZoneSet::ChainOutline(const Zone& zone, std::vector<Point>& outline) const
{
    outline.clear();
    if (zone.edges.empty())
        return;
    const Edge& first = edges[static_cast<size_t>(zone.edges[0])];
    std::vector<Point> ring{points[static_cast<size_t>(first.a)], points[static_cast<size_t>(first.b)]};
    std::list<Edge> work;
    for (size_t i = 1; i < zone.edges.size(); ++i)
        work.push_back(edges[static_cast<size_t>(zone.edges[i])]);
    auto it = work.begin();
    while (it != work.end()) {
        const Point& c = points[static_cast<size_t>(it->a)];
        const Point& d = points[static_cast<size_t>(it->b)];
        bool joined = true;
        if (SameZonePoint(c, ring.front()))
            ring.insert(ring.begin(), d);
        else if (SameZonePoint(d, ring.front()))
            ring.insert(ring.begin(), c);
        else if (SameZonePoint(c, ring.back()))
            ring.push_back(d);
        else if (SameZonePoint(d, ring.back()))
            ring.push_back(c);
        else
            joined = false;
        if (joined) {
            work.erase(it);
            // The search restarts because an edge passed over earlier may fit the new end; it
            // stops after a pass that joins nothing.
            it = work.begin();
        } else {
            ++it;
        }
    }
    ring.pop_back();   // the last point closes the ring onto the first
    outline = std::move(ring);
}

void MapZoneSet::BuildOutlines()
{
    outlines.resize(zones.size());
    for (size_t i = 0; i < zones.size(); ++i) {
        Zone& zone = zones[i];
        std::vector<Point>& outline = outlines[i];
        ChainOutline(zone, outline);
        // A zone without edges keeps the bounds it had; IsPointInZone still returns false for it,
        // having no edge to cross.
        if (outline.empty())
            continue;
        for (Point& p : outline) {
            p.x = ClampOutlineCoordinate(p.x);
            p.z = ClampOutlineCoordinate(p.z);
        }
        zone.minimum = zone.maximum = outline.front();
        for (const Point& p : outline) {
            zone.minimum.x = std::min(zone.minimum.x, p.x);
            zone.minimum.z = std::min(zone.minimum.z, p.z);
            zone.maximum.x = std::max(zone.maximum.x, p.x);
            zone.maximum.z = std::max(zone.maximum.z, p.z);
        }
        zone.centre = {(zone.minimum.x + zone.maximum.x) * 0.5f, (zone.minimum.z + zone.maximum.z) * 0.5f};
    }
}

bool MapZoneSet::IsPointInZone(int32_t zoneIndex, float x, float z) const
{
    const Zone& zone = zones[static_cast<size_t>(zoneIndex)];
    if (x < zone.minimum.x || x > zone.maximum.x || z < zone.minimum.z || z > zone.maximum.z)
        return false;
    bool inside = false;
    for (int32_t e : zone.edges) {
        const Edge& edge = edges[static_cast<size_t>(e)];
        const Point& storedA = points[static_cast<size_t>(edge.a)];
        const Point& storedB = points[static_cast<size_t>(edge.b)];
        const Point a{ClampEdgeCoordinate(storedA.x), ClampEdgeCoordinate(storedA.z)};
        const Point b{ClampEdgeCoordinate(storedB.x), ClampEdgeCoordinate(storedB.z)};
        // An edge counts from its lower z up to but excluding its upper z, so a corner shared by
        // edges spanning 0 to 10 and 10 to 20 is counted once at z = 10. An edge with equal z
        // never counts, which also keeps the division below from dividing by zero.
        const bool counts = (z >= a.z && b.z > z) || (z >= b.z && z < a.z);
        if (counts && x < a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z))
            inside = !inside;
    }
    return inside;
}

int32_t MapZoneSet::FindZoneAtPoint(float x, float z) const
{
    for (int32_t i = 0; i < ZoneCount(); ++i) {
        if (IsPointInZone(i, x, z))
            return i;
    }
    return -1;
}

float MapZoneSet::NearestEdge(int32_t zoneIndex, float x, float z, Point& foot) const
{
    float best = kNoEdgeDistance;
    float bestSigned = 0.0f;
    for (int32_t e : zones[static_cast<size_t>(zoneIndex)].edges) {
        const Edge& edge = edges[static_cast<size_t>(e)];
        const Point& a = points[static_cast<size_t>(edge.a)];
        const Point& b = points[static_cast<size_t>(edge.b)];
        float ux = b.x - a.x;
        float uz = b.z - a.z;
        const float length2 = ux * ux + uz * uz;
        const float length = std::sqrt(length2);
        if (length2 > kDegenerateLength2) {
            ux /= length;
            uz /= length;
        }
        const float t = (x - a.x) * ux + (z - a.z) * uz;
        if (t < 0.0f || t > length)
            continue;
        // The sign follows the edge's stored direction: for an edge from (0, 0) to (10, 0) the
        // point (3, 4) gives -4, and the reversed edge gives +4.
        const float distance = uz * (x - a.x) - ux * (z - a.z);
        if (std::fabs(distance) < best) {
            best = std::fabs(distance);
            bestSigned = distance;
            foot = {a.x + t * ux, a.z + t * uz};
        }
    }
    return bestSigned;
}

void MapZoneSet::SnapUnitCoordinates()
{
    for (Point& p : points) {
        p.x = SnapUnit(p.x);
        p.z = SnapUnit(p.z);
    }
}

void MapZoneSet::Transform(float offsetX, float offsetZ, float scale)
{
    // Snapping comes first, while 0.01 is still measured in unit coordinates: with scale 1000 a
    // corner at 0.995 lands 1000 from the offset, not 995.
    SnapUnitCoordinates();
    for (Point& p : points)
        p = {offsetX + scale * p.x, offsetZ + scale * p.z};
}

void MapZoneSet::Clear()
{
    points.clear();
    edges.clear();
    zones.clear();
    outlines.clear();
}
