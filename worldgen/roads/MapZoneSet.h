#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

/// The named map zones of a generated world: polygons over shared corner points and edges that
/// divide the landscape into named areas. Read with the world, outlines and bounds built once,
/// cleared with it; then asked which zone holds a point. Coordinates beyond +-65000 stand for
/// the world's far edge (+-65536). Main thread.
class MapZoneSet {
public:
    static constexpr int kNameBytes = 32;
    static constexpr float kFarLimit = 65000.0f;
    static constexpr float kFarEdge = 65536.0f;

    struct Point {
        float x = 0.0f;
        float z = 0.0f;
    };
    struct Edge {
        int32_t a = 0;
        int32_t b = 0;
    };
    struct Zone {
        char name[kNameBytes] = {};
        std::vector<int32_t> edges;
        Point centre;
        Point minimum;
        Point maximum;
    };

    /// Reads the stored points, edges and zones (each a count, then its records) and builds the
    /// outlines. False, with one ">?" log line naming source and the position, when a count runs
    /// past the bytes or an edge or a zone names a point or an edge that is not there; the set is
    /// then unchanged.
    static bool Read(ByteReader& cursor, const char* source, MapZoneSet& out);
    /// Writes what Read reads.
    void Write(ByteWriter& w) const;

    /// Chains every zone's outline, clamps it to the far edge and computes the zone's bounds.
    void BuildOutlines();
    /// Joins the zone's edges into one ordered ring; edges that never join are left out.
    void ChainOutline(const Zone& zone, std::vector<Point>& outline) const;

    /// Half-open crossing test over the zone's edges inside its bounds; stored points are
    /// clamped to the far edge in a copy, never rewritten.
    bool IsPointInZone(int32_t zoneIndex, float x, float z) const;
    /// The first zone, in index order, that holds the point; -1 when none does.
    int32_t FindZoneAtPoint(float x, float z) const;
    /// Signed distance to the nearest edge of the zone that the point projects onto, with the
    /// foot point in foot; 0 (foot untouched) when the point projects onto none.
    float NearestEdge(int32_t zoneIndex, float x, float z, Point& foot) const;

    /// Coordinates within 0.01 of 0 or 1 become exactly 0 or 1.
    void SnapUnitCoordinates();
    /// Snaps, then maps every point to offset + scale x point: zones drawn in unit coordinates
    /// are placed in the world.
    void Transform(float offsetX, float offsetZ, float scale);
    void Clear();

    const std::vector<Point>& Points() const { return points; }
    const std::vector<Edge>& Edges() const { return edges; }
    const std::vector<Zone>& Zones() const { return zones; }
    const std::vector<Point>& GetOutline(int32_t zoneIndex) const { return outlines[static_cast<size_t>(zoneIndex)]; }
    const Zone& GetBounds(int32_t zoneIndex) const { return zones[static_cast<size_t>(zoneIndex)]; }
    int32_t ZoneCount() const { return static_cast<int32_t>(zones.size()); }

    /// Builders for tools and tests; Read checks the same indices.
    void AddPoint(float x, float z) { points.push_back({x, z}); }
    void AddEdge(int32_t a, int32_t b) { edges.push_back({a, b}); }
    void AddZone(const char* name, const std::vector<int32_t>& edgeIndices);

private:
    std::vector<Point> points;
    std::vector<Edge> edges;
    std::vector<Zone> zones;
    std::vector<std::vector<Point>> outlines;
};
