#pragma once

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/PackedRoadPoint.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockData.h"

#include <cstdint>
#include <mutex>
#include <vector>

/// A place on a road: the road, the segment (index of its first point) and the point in world
/// units; -1 for road and segment when nothing was found.
struct RoadPosition {
    int32_t road = -1;
    int32_t segment = -1;
    Vec2f point;
};

/// The road network: one 20-byte record per road and one shared array of 3-byte packed points,
/// with a 128 x 128 grid over the road boxes. Roads whose ends lie on one point form a junction,
/// a ring of road ends threaded through the records' link words, so the store is also the graph
/// that route search walks. World units on the ground plane (Vec2f x = world x, y = world z);
/// points are stored in quarter units, boxes in units of 2.0.
///
/// Threads: roads are added, changed and deleted by one thread at a time under Lock() (road
/// generation takes it around each addition), never while queries run. Queries may run on several
/// threads at once (the main thread and the generation thread): they write nothing shared, and
/// word C's flag bits, which other threads set, are read and written atomically.
class StockRoads : public StockData {
public:
    static constexpr uint32_t kGridExponent = 7;
    static constexpr int32_t kMaxPointIndex = (1 << 23) - 1;
    static constexpr int32_t kMaxRingEnds = 256;
    /// Widest coordinate a road may use: its box must fit the int16 box units.
    static constexpr float kMaxCoordinate = 65000.0f;

    StockRoads();

    int32_t GetNbItems() const override { return static_cast<int32_t>(roads.size()); }
    const int16_t* GetItemBox(int32_t i) const override { return roads[static_cast<size_t>(i)].Box(); }
    /// Frees the records and the points and empties the grid.
    void Clear() override;

    std::mutex& Lock() { return lock; }
    const RoadRecord& Road(int32_t road) const { return roads[static_cast<size_t>(road)]; }
    RoadRecord& Road(int32_t road) { return roads[static_cast<size_t>(road)]; }
    const std::vector<uint8_t>& PackedPoints() const { return points; }
    int32_t TotalPoints() const { return static_cast<int32_t>(points.size() / packedroadpoint::kBytes); }

    // Reading (road and point indices must be valid).
    Vec2f GetPoint(int32_t road, int32_t i) const;
    QuarterPoint GetQuarterPoint(int32_t road, int32_t i) const
    {
        // Inline: the searches decode a point per road end they reach.
        const RoadRecord& r = Road(road);
        const uint32_t v = packedroadpoint::Read(points.data() + 3 * static_cast<size_t>(r.FirstPoint() + i));
        return {packedroadpoint::OffsetX(v) + 8 * r.minX, packedroadpoint::OffsetZ(v) + 8 * r.minZ};
    }
    /// Point 0 for end 0, the last point for end 1.
    Vec2f GetEndPoint(int32_t road, int32_t end) const;
    /// n points from point first into out; reversed fills out from its last slot backwards.
    void DecodeRoadPolyline(int32_t road, int32_t first, int32_t n, bool reversed, Vec2f* out) const;
    Vec2f GetPointDelta(int32_t road, int32_t i, int32_t j) const;
    float GetSegmentLength(int32_t road, int32_t i, int32_t j) const;
    /// Length through points first .. first + n - 1, summed in quarter units.
    float GetPolylineLength(int32_t road, int32_t n, int32_t first) const;
    /// Vector from the end point toward its neighbour, made unit when its squared length exceeds 1e-6.
    Vec2f GetEndDirection(int32_t road, int32_t end) const;
    bool IsClosedLoop(int32_t road) const;

    // Junction rings.
    /// Builds every ring from the end points, then marks the highway network (bit 30).
    void LinkJunctions();
    /// The entry after (road, end) in its ring.
    void NextInRing(int32_t& road, int32_t& end) const;
    /// Whether road a is met walking the ring at road b's end (stopping when back at b).
    bool IsJoinedAtEnd(int32_t a, int32_t b) const;
    /// The roads of the ring at road's end, the road first; at most max; returns the count.
    int32_t ListRing(int32_t road, int32_t end, int32_t* out, int32_t max) const;
    /// The same with each entry's end flag; at most kMaxRingEnds entries.
    int32_t ListRingEnds(int32_t road, int32_t end, int32_t* outRoads, int32_t* outEnds) const;

    // One-way marks, on the nearest road within 20 units when within 10.
    void SetOneWay(const Vec2f& point, const Vec2f& direction);
    void ClearOneWay(const Vec2f& point);

    // Building and editing (caller holds Lock() when other threads may look; grid and rings are
    // rebuilt by the owner afterwards). Refusals answer -1 or false with one log line and change nothing.
    /// Appends a road from world points; count becomes the number kept. -1 for more than 4095
    /// points, none, a coordinate beyond kMaxCoordinate or not finite, or too wide a spread.
    int32_t AddRoad(const Vec2f* worldPoints, int32_t& count, uint8_t type);
    /// Fills record index (-1 appends one) from quarter-unit points; count becomes the number kept.
    int32_t AddRoadRecord(int32_t index, uint8_t type, const QuarterPoint* quarterPoints, int32_t& count);
    /// Appends a copy of record road of another store with its packed points: the copy reads as
    /// the original does (box, type, points, flags); its ends are rings of their own, as a new
    /// road's are. -1 (nothing added, one log line) when this store is full or there is no such road.
    int32_t AppendRecordCopy(const StockRoads& from, int32_t road);
    /// Appends copies of records first to last of another store (a road stored as consecutive
    /// records), as AppendRecordCopy does: the first copy's index, -1 (nothing added) when one of
    /// them does not fit.
    int32_t AppendRecordCopies(const StockRoads& from, int32_t first, int32_t last);
    void InsertRecord(int32_t i);
    int32_t AppendRecord();
    /// Room for n records in all, so that a loader appending a known count grows the array once.
    void ReserveRecords(int32_t n) { roads.reserve(static_cast<size_t>(n < 0 ? 0 : n)); }
    /// Drops the spare room of the record and point arrays once a load is done.
    void ShrinkToFit()
    {
        roads.shrink_to_fit();
        points.shrink_to_fit();
    }
    /// Inserts point after point i of road (i below the count), packed against the current box.
    bool InsertPoint(int32_t road, const QuarterPoint& point, int32_t i);
    bool SetPoint(int32_t road, int32_t i, const QuarterPoint& point);
    bool SetRoadPoints(int32_t road, const QuarterPoint* quarterPoints, int32_t n);
    /// Splits road after its point i (1 .. count - 2); returns the new road, or -1.
    int32_t SplitRoad(int32_t road, int32_t i);
    void DeleteRoad(int32_t road);

    // Nearest-road queries: squared distances, -1 for nothing found. Hidden roads are skipped.
    /// The nearest road within maxDistance (never a gulch), optionally only of the given types.
    float FindNearestRoad(const Vec2f& point, RoadPosition& out, float maxDistance, int32_t typeCount = 0,
                          const uint8_t* types = nullptr) const;
    /// The road the point lies on: the nearest road within 30 units when the point is within its
    /// type's core half width; else -1 (also for a road whose type has no record).
    int32_t GetNearestRoadIndex(const Vec2f& point) const;
    /// Selectors of GetRoadTypeParamAtPoint; any other value reads the core half width.
    enum RoadTypeParamSelector : int32_t {
        kParamHalfWidth = 0,
        kParamFadeInnerEdge = 1,
        kParamShoulderInnerEdge = 2,
        kParamDitchInnerEdge = 3,
        kParamZoneSum = 5,
        kParamShoulderWidth = 6,
    };
    /// One distance of the road type of the nearest road within 2 units (searched within 20); 0
    /// when there is none.
    float GetRoadTypeParamAtPoint(const Vec2f& point, int32_t selector) const;
    /// Only roads connected to the highway network; moves point onto the road when found.
    float FindNearestConnectedRoad(Vec2f& point, float maxDistance) const;
    /// -1 when point is more than maxDistance outside the road's box; else the squared distance to
    /// the polyline, or maxDistance squared (outputs untouched) when no part is nearer.
    float DistanceToRoad(int32_t road, const Vec2f& point, int32_t& segment, Vec2f& nearest, float maxDistance) const;
    /// The nearest packed point nearer than maxDistance squared plus 1, and its index; -1 when none.
    float NearestPointIndex(int32_t road, const Vec2f& point, int32_t& index, float maxDistance) const;
    /// Re-projects a moving position onto the segments around segment: -1 before the road's
    /// start or for a negative segment, -2 at its end or beyond its last point, -3 when the
    /// position left the window, else the squared distance.
    float ProjectNearSegment(int32_t road, int32_t& segment, const Vec2f& point, Vec2f& nearest) const;
    /// Distance along the nearest road to its nearer end where three or more road ends meet; 1e6
    /// when neither end is such a junction, -1 when no road is within maxDistance. Not squared.
    float DistanceToJunction(const Vec2f& point, float maxDistance) const;
    /// Roads whose boxes lie wholly inside the rectangle, each once, at most capacity of them.
    int32_t RoadsInsideBox(const Vec2f& minCorner, const Vec2f& maxCorner, int32_t* out, int32_t capacity) const;
    /// Roads whose boxes overlap the rectangle and whose flag byte shares no bit with flagMask or
    /// with hidden, each once, at most capacity of them.
    int32_t RoadsTouchingBox(const Vec2f& minCorner, const Vec2f& maxCorner, uint32_t flagMask, int32_t* out,
                             int32_t capacity) const;
    /// The nearest crossing of the segment start + direction x length with a road; squared
    /// distance from start, or -1.
    float RayCastRoads(const Vec2f& start, const Vec2f& direction, float length, RoadPosition& out) const;
    /// Slides position 10 units along the roads; false when it had to go straight at the end.
    bool FollowRoad(Vec2f& direction, Vec2f& position) const;

private:
    /// Refusal checks of a quarter-unit polyline; empty when it can be stored.
    const char* CheckPolyline(const QuarterPoint* quarterPoints, int32_t count) const;
    /// Opens n packed slots at slot index at, moving later points up and first-point indices above.
    void OpenPointSlots(int32_t at, int32_t n, int32_t owner);
    void WalkRings(int32_t road, int32_t end, int32_t max, int32_t* outRoads, int32_t* outEnds, int32_t& count) const;
    void MarkHighwayNetwork();
    int32_t QuantisedCells(const Vec2f& minCorner, const Vec2f& maxCorner, int16_t box[4], StockRect& rect) const;

    std::vector<uint8_t> points;
    /// Guards records and points while roads are generated; see the class comment.
    std::mutex lock;
    std::vector<RoadRecord> roads;
};
