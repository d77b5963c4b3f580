#pragma once

#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec2f.h"
#include "game/ai/PathCursor.h"
#include "worldgen/roads/RoadRoute.h"

#include <cstdint>

class GPSMgr_G;
class PATH_ATV_FINDER;
class PATH_ATV_MANAGER;
class RoadGraph;
class StockRoads;
struct PathChain;
struct PathCursor;

/// What the blocks of a chain use of the rest of the game: the road store and its bound graph
/// (the GPS costs registered on it), the GPS that computes road routes and the grid path manager
/// of the cross-country searches. Any may be null: blocks that need one then fail to build.
struct PathServices {
    PathServices() = default;
    PathServices(const StockRoads* roads, RoadGraph* graph, GPSMgr_G* gps, PATH_ATV_MANAGER* grid)
        : roads(roads), graph(graph), gps(gps), grid(grid)
    {
    }

    const StockRoads* roads = nullptr;
    RoadGraph* graph = nullptr;
    GPSMgr_G* gps = nullptr;
    PATH_ATV_MANAGER* grid = nullptr;
    /// In the game the two managers are kept by handle, so that a block freed after either
    /// manager went finds it gone (null) rather than dangling.
    Handle_Z gpsHandle;
    Handle_Z gridHandle;

    GPSMgr_G* Gps() const;
    PATH_ATV_MANAGER* Grid() const;
};

/// One link of a race's path chain, from start to end on the ground plane (x = world x, y = world
/// z): it lays out its own path and moves a cursor over it. This form is the straight block; the
/// kinds below change what differs. The per-racer state lives in the cursors' block positions, so
/// one block serves every cursor of its chain. Owned by its chain; main thread.
class IAPathBlock {
public:
    enum Kind : uint8_t { kStraight = 0, kCheckpoint = 1, kRoad = 2, kCrossCountry = 3, kSpline = 5, kFinish = 6 };

    IAPathBlock() = default;
    explicit IAPathBlock(Kind kind) : kind(kind) {}
    IAPathBlock(const IAPathBlock&) = delete;
    IAPathBlock& operator=(const IAPathBlock&) = delete;
    virtual ~IAPathBlock() = default;

    /// Same kind, and both starts and both ends less than 1 apart.
    virtual bool IsSameAs(const IAPathBlock& other) const;
    virtual void ReleasePath() {}
    /// Lays out the path; false when this kind cannot serve the stretch.
    virtual bool BuildPath(PathChain& chain);
    /// Moves the position toward point: 1 go on to the next block, -1 back to the previous one,
    /// 0 stay. travel, the distance the racer covered, is used up along the way.
    virtual int32_t Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel);
    /// Appends points spacing apart from the position (at most room, each with its two widths),
    /// lowering budget by the distance they cover; the number written.
    virtual int32_t Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                            float (*widths)[2], int32_t room);
    virtual float DistanceToEnd(const PathBlockPosition& at) const;

    float Length() const { return (end - start).Length(); }
    const char* KindName() const;

    Kind kind = kStraight;
    Vec2f start;
    Vec2f end;
    float width = 30.0f;
    IAPathBlock* previous = nullptr;
    IAPathBlock* next = nullptr;

protected:
    /// The straight Track and Advance along start to target.
    int32_t TrackSegment(PathBlockPosition& at, const Vec2f& point, float& travel) const;
    int32_t AdvanceSegment(PathBlockPosition& at, const Vec2f& target, float& budget, float spacing, Vec2f* points,
                           float (*widths)[2], int32_t room, bool writeEnd) const;
};

/// A gate of the course: the straight block through it, with its gate point and index.
class IAPathBlockCheckpoint final : public IAPathBlock {
public:
    IAPathBlockCheckpoint() : IAPathBlock(kCheckpoint) {}
    /// The straight answer, but a cursor held at this gate stays on its gate point, and one that
    /// moves on past a gate of another index than its last notes it passed.
    int32_t Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel) override;

    Vec2f gatePoint;
    int32_t checkpointIndex = 0;
};

/// Beyond the last gate: the cursor aims at its finish target, finishRunOut along the block and
/// 6 to the side of its lane, and never leaves the block.
class IAPathBlockFinish final : public IAPathBlock {
public:
    IAPathBlockFinish() : IAPathBlock(kFinish) {}
    int32_t Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel) override;
    int32_t Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                    float (*widths)[2], int32_t room) override;
    float DistanceToEnd(const PathBlockPosition&) const override { return 0.0f; }
    Vec2f Target(const PathCursor& cursor) const;
};

/// A stretch along a road route of the GPS, kept as the block's own copy.
class IAPathBlockRoad final : public IAPathBlock {
public:
    IAPathBlockRoad() : IAPathBlock(kRoad) {}
    ~IAPathBlockRoad() override { ReleasePath(); }
    void ReleasePath() override;
    /// The chain's GPS request from start to end, computed at once; false without a route.
    bool BuildPath(PathChain& chain) override;
    int32_t Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel) override;
    int32_t Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                    float (*widths)[2], int32_t room) override;
    float DistanceToEnd(const PathBlockPosition& at) const override;

    const RoadRoute* Route() const { return route; }

    float routeLength = 0.0f;

private:
    float HalfWidthOf(int32_t road) const;
    void PlaceAtStart(PathBlockPosition& at) const;

    RoadRoute* route = nullptr;
    PathServices services;
};

/// A stretch across country along a terrain grid search; 700 or longer it is a straight block.
class IAPathBlockBrindel final : public IAPathBlock {
public:
    static constexpr float kLongest = 700.0f;

    IAPathBlockBrindel() : IAPathBlock(kCrossCountry) {}
    ~IAPathBlockBrindel() override { ReleasePath(); }
    void ReleasePath() override;
    bool BuildPath(PathChain& chain) override;
    int32_t Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                    float (*widths)[2], int32_t room) override;

    int32_t finderId = -1;

private:
    PATH_ATV_FINDER* Finder() const;

    PathServices services;
};

/// A stretch of a hand-made course between two gates: it follows the guide line (lane 32) of the
/// race's spline network and gives the cursor the middle between the two edge lines (lanes 16 and
/// 8) and half their distance as widths. Lane slots 0, 1, 2 hold lanes 32, 16, 8 throughout.
class IAPathBlockSpline final : public IAPathBlock {
public:
    static constexpr int32_t kMaxListSegments = 32;
    static constexpr uint16_t kBackward = 0x8000;
    static constexpr uint32_t kLaneMarks[3] = {32, 16, 8};

    IAPathBlockSpline() : IAPathBlock(kSpline) {}
    /// The network resolves and the lanes are found at both ends: the three segment lists.
    bool BuildPath(PathChain& chain) override;
    int32_t Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel) override;
    int32_t Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                    float (*widths)[2], int32_t room) override;
    float DistanceToEnd(const PathBlockPosition& at) const override;

    /// Crosses the course at point across heading, width + 5 to each side from the side of the
    /// heading turned by +90 degrees: lane 16 first, then 32, then 8 (only segments carrying each
    /// lane's mark when useMarks). True with lanes 32, 16, 8 in out.
    static bool ProbeLanes(const Spline_Z& network, const Vec2f& point, const Vec2f& heading, float width,
                           bool useMarks, SplineLanePlace (&out)[3]);
    /// Clears every lane mark, probes without marks and spreads each found lane's mark over the
    /// segments joined to its segment end to end; false when the probe fails.
    static bool MarkLanes(Spline_Z& network, const Vec2f& point, const Vec2f& heading, float width);
    const Spline_Z* Network() const;

    /// -1 until DistanceToEnd first measures the whole block.
    mutable float cachedLength = -1.0f;
    Vec2f startHeading;
    Vec2f endHeading;
    Handle_Z network;
    uint8_t counts[3] = {};
    uint16_t lists[3][kMaxListSegments] = {};
    SplineLanePlace startPlaces[3];
    SplineLanePlace endPlaces[3];

private:
    /// Follows one lane to q from place: -1 before the lane's start (place put there), 1 past its
    /// end (place put there), else 0 with the nearest place along its list.
    int32_t TrackLane(const Spline_Z& network, int32_t lane, SplineLanePlace& place, const Vec2f& q) const;
    /// The guide line from place to the block's end as straight pieces, at most room points; the
    /// count.
    int32_t GuidePoints(const Spline_Z& network, const SplineLanePlace& place, Vec2f* out, int32_t room) const;
    void BuildList(const Spline_Z& network, int32_t lane);
};

/// A road block that hands over to a cross-country block where the road makes too long a detour
/// (mode 1 road, 2 cross-country). The chain builder does not place it.
class IAPathBlockHybrid final : public IAPathBlock {
public:
    IAPathBlockHybrid() : IAPathBlock(kRoad) {}
    void ReleasePath() override;
    bool BuildPath(PathChain& chain) override;
    int32_t Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel) override;
    int32_t Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                    float (*widths)[2], int32_t room) override;
    float DistanceToEnd(const PathBlockPosition& at) const override;

    uint8_t mode = 0;
    IAPathBlockRoad road;
    IAPathBlockBrindel crossCountry;

private:
    IAPathBlock* Active();
    const IAPathBlock* Active() const;
};
