#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/IAPathBlock.h"
#include "game/ai/PathCursor.h"

#include <cstdint>
#include <vector>

/// One chain of path blocks, shared by the cursors of equal options: the GPS request slot its road
/// blocks use, the options, the cursors standing on it (null slots free) and the head block of the
/// doubly linked blocks it owns. A record of count 0 is free.
struct PathChain {
    int32_t routeRequest = -1;
    PathChainOptions options;
    int32_t cursorCount = 0;
    DynArray_Z<PathCursor*, 8> cursors;
    IAPathBlock* head = nullptr;
    /// What its blocks were built with and move cursors with.
    PathServices services;
    /// The spline network whose lanes the chain's gates are joined along; none when the race has
    /// none or its lanes were not found at the start.
    Handle_Z splineNetwork;
};

/// The owner of every race's path chains (at most 256, a cursor id keeps the chain in 8 bits):
/// cursors are added for a racer's course and options, and a chain is built once for the first
/// cursor of its options and freed with its last. The cursor moves and the course queries work on
/// a cursor by its id, chain index + 256 x slot. Its frame does nothing. Created by the class
/// manager with the game's managers; main thread.
class IAPathBlockManager : public ObjectGame_Z {
public:
    static constexpr int32_t kMaxChains = 256;
    /// Blocks behind the start gate, each up to kRunUpStep long.
    static constexpr int32_t kRunUpBlocks = 10;
    static constexpr float kRunUpStep = 10.0f;
    static constexpr float kFinishLength = 100.0f;
    /// Points of the course ahead that ProbePathAhead gives.
    static constexpr int32_t kProbePoints = 100;

    ~IAPathBlockManager() override;

    /// The id of a cursor on the chain of its options (built when none has them); -1, with a log
    /// line, when all 256 chains are in use.
    int32_t AddCursor(PathCursor& cursor);
    /// Takes the cursor off its chain; the chain's last cursor frees it (blocks and GPS request).
    void RemoveCursor(int32_t id);
    /// Lays out the blocks of a chain from the gates of its first cursor.
    void BuildChain(PathChain& chain);
    /// The nearest road point within 10 of point; false when none.
    bool FindNearestRoadPoint(const Vec2f& point, Vec2f& out);

    /// Moves the cursor along its chain toward the racer point; travel is the distance the racer
    /// covered since the last move.
    void MoveCursor(int32_t id, const Vec2f& point, float travel);
    /// The distance still to drive: from the cursor's position (track false), or from point
    /// (track true), to the end of the chain; never below the straight distance to its end.
    float GetRemainingDistance(int32_t id, const Vec2f* point, bool track);
    /// Up to max points (and width pairs) of the course ahead of the cursor over distance, step
    /// apart, smoothed; with stopAtCheckpoint the list ends at the next gate. The count.
    int32_t GetPathAhead(int32_t id, float distance, float step, Vec2f* points, float (*widths)[2], int32_t max,
                         bool stopAtCheckpoint);
    /// The course point about 30 ahead of the cursor; false when there is none.
    bool GetPointAhead(int32_t id, Vec2f& out);
    /// The course ahead (kProbePoints at most) as seen from point, the cursor left as it was.
    int32_t ProbePathAhead(int32_t id, const Vec2f& point, float distance, Vec2f* points, float (*widths)[2]);
    /// The guide line of a spline course for the map: a point every kSplinePolylineStep along the
    /// spline blocks' guide line, at most kMostSplinePolyline, ending where a closed course meets
    /// its first segment again. The count; 0 without a spline network.
    int32_t GetSplinePolyline(int32_t id, Vec2f* points);
    static constexpr int32_t kMostSplinePolyline = 1000;
    static constexpr float kSplinePolylineStep = 10.0f;

    /// The services of a tool or test; in the game they come from BindGameManagers.
    void SetServices(const PathServices& given) { services = given; }
    /// The game's GPS manager and grid path manager; the road graph is the GPS's.
    void BindGameManagers(Handle_Z gps, Handle_Z grid);

    const std::vector<PathChain>& Chains() const { return chains; }
    /// The cursor of an id, or null (logged once per manager).
    PathCursor* CursorOf(int32_t id);

private:
    PathServices CurrentServices();
    void FreeChain(PathChain& chain);
    static void PlaceOnNearestBlock(const PathChain& chain, PathCursor& cursor, const Vec2f& point);
    void InsertAfter(PathChain& chain, IAPathBlock* after, IAPathBlock* block);
    void InsertFirst(PathChain& chain, IAPathBlock* block);
    void BuildRunUp(PathChain& chain, const PathGate& gate, IAPathBlock& startBlock);
    /// Marks the lanes of the first cursor's spline network at the start; the chain's network
    /// stays empty when the lanes are not found there.
    void PrepareSplineLanes(PathChain& chain, const PathCursor& first, const PathGate& gate,
                            const IAPathBlock& startBlock);
    IAPathBlock* BuildGap(PathChain& chain, const Vec2f& from, const Vec2f& to, float width);
    IAPathBlock* BuildLink(PathChain& chain, const Vec2f& from, const Vec2f& to, float width);
    void BuildGate(PathChain& chain, const PathCursor& first, IAPathBlockCheckpoint*& prev, int32_t gate);
    void Reacquire(PathCursor& cursor, const Vec2f& point);

    std::vector<PathChain> chains;
    PathServices services;
    Handle_Z gpsManager;
    Handle_Z gridManager;
    bool loggedBadId = false;
};
