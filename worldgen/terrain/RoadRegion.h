#pragma once

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RoadSample.h"

#include <array>
#include <cstdint>

class BuilderRoads;
class StockRoads;
struct RoadGenerationWorld;

/// A stretch of a stored road from point from to point to (from <= to); it may run either way
/// round its region's ring. A long road is stored as consecutive records road .. lastRoad, each
/// starting on the last point of the one before; point indices run over the whole chain, each
/// joining point counted once.
struct RegionPiece {
    int32_t road = -1;
    int32_t from = 0;
    int32_t to = 0;
    int32_t lastRoad = -1;   ///< -1: road alone
};

/// The record and its own point index of chain point k of a piece.
struct ChainPoint {
    int32_t road = -1;
    int32_t point = 0;
};

/// One entry of a region's boundary ring: a point of a piece (piece -1: empty).
struct RegionRingEntry {
    int32_t piece = -1;
    int32_t point = 0;
};

/// A region of the road network to fill: a closed ring of road pieces. A region job builds one
/// road across it (RegionRoadJob) and the driver cuts it along that road into two child regions.
/// Bridge pieces (type 17) give no boundary samples.
struct RoadRegion {
    static constexpr int32_t kMaxPieces = 64;
    static constexpr int32_t kRingSize = 4096;
    static constexpr uint8_t kBridgeType = 17;
    using Ring = std::array<RegionRingEntry, kRingSize>;

    int32_t pieceCount = 0;
    std::array<RegionPiece, kMaxPieces> pieces{};
    float minChordLength = 50.0f;
    int32_t depthBudget = 20;
    int32_t newRoad = -1;
    int32_t newRoadLastPoint = 0;
    /// The new road's last record (a long road is stored as consecutive records).
    int32_t newRoadLastRecord = -1;
    int32_t pieceA = -1;
    int32_t pointA = 0;
    int32_t pieceB = -1;
    int32_t pointB = 0;
    /// What the job reads: the store of the pieces' roads and the world's fields.
    const RoadGenerationWorld* world = nullptr;
    /// The store the pieces' roads (and the new road) are numbered in when it is not the world's:
    /// a store of the region's own, which the region job adds its road to.
    StockRoads* ownRoads = nullptr;

    /// The store the pieces are numbered in: the region's own, else the world's.
    StockRoads& Roads() const;
    /// Copies the records of every piece's road into store (each road once, in piece order) and
    /// numbers the pieces in it; store becomes the region's own. False (one log line) when store
    /// is full.
    bool MovePiecesInto(StockRoads& store);
    /// Appends the piece; false (nothing added) when the region holds 64 pieces already.
    bool AddPiece(const RegionPiece& piece);
    /// Appends the whole road (records road .. lastRoad, -1 for road alone) as a piece.
    bool AddWholeRoad(int32_t road, int32_t lastRoad = -1);
    /// Points of the chain of records road .. lastRoad.
    int32_t ChainCount(int32_t road, int32_t lastRoad) const;
    /// Where chain point k of piece lies.
    ChainPoint Locate(int32_t piece, int32_t k) const;
    int32_t LastRoad(int32_t piece) const;
    /// Whether piece i runs forward (from -> to) into piece j: its to end is nearer to piece j.
    bool PieceRunsForward(int32_t i, int32_t j) const;
    bool IsBridge(int32_t piece) const;
    /// The shoelace area of the boundary points, 0 for 2 points or fewer.
    float Area() const;
    float Perimeter() const;
    /// Winding test: true when the point lies inside the ring.
    bool Contains(float x, float z) const;
    /// A point that lies deep in the region, found from the inner points of its non-bridge pieces;
    /// false with 2 such points or fewer.
    bool FindCentre(Vec2f& centre) const;
    /// The boundary sampled by angle about centre (used when the centre lies inside).
    void AngularRing(const Vec2f& centre, Ring& ring) const;
    /// The boundary sampled by distance walked round it.
    void ArcRing(Ring& ring) const;
    /// Point of piece's road.
    Vec2f PointOf(int32_t piece, int32_t point) const;
};

/// The road class a region of this area gets, from its centre's altitude and density field a
/// (0 to 1); 0 when it is too small for a road.
int32_t ChooseRegionClass(float area, float altitude, float density);

/// How a region job searches with a class value: noise scale, edge cost and road type. Class
/// values without a road type of their own build type-12 roads.
struct RegionSearch {
    float noiseScale;
    RoadCostFunction cost;
    uint8_t type;
};
RegionSearch RegionSearchFor(int32_t classValue);

/// The road type stored for a new road of this type and polyline length: short roads get the
/// smaller types.
uint8_t ShortenedRoadType(uint8_t type, float length);

/// The child of a cut region: first gives the side from piece A round to piece B, otherwise the
/// other; its pieces are numbered in the region's store. False (child left empty) when the region
/// has no new road or the child would need more than 64 pieces.
bool SplitRegion(const RoadRegion& region, RoadRegion& child, bool first);

/// The region pass's job: builds the road that cuts the region (region->newRoad, -1 for none)
/// and adds it to the store the pieces are numbered in. workerParameter is the generation's
/// BuilderRoads, userData the RoadRegion.
void RegionRoadJob(void* workerParameter, void* userData);

/// The same job run with a world of the caller's (its samplers): the builder adds to the
/// region's store while the job runs and is bound to its own store again afterwards. The job
/// reads nothing of the store but its pieces' roads, and what it builds depends on those, the
/// world and the builder's settings alone.
void BuildRegionRoad(BuilderRoads& builder, const RoadGenerationWorld& world, RoadRegion& region);
