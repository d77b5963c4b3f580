#pragma once

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGenerationWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

class BuilderRoads;
class RoadJobQueue;
struct RoadGenerationWorker;
struct RoadRegion;

/// One road for the generation's worker to build by least-cost search.
struct RoadJob {
    float startX = 0.0f;
    float startZ = 0.0f;
    float endX = 0.0f;
    float endZ = 0.0f;
    uint8_t type = 0;
    RoadCostFunction cost = nullptr;
    /// The guide segment; no guide when strength is 0 or less.
    float guideX0 = 0.0f;
    float guideZ0 = 0.0f;
    float guideX1 = 0.0f;
    float guideZ1 = 0.0f;
    float guideStrength = 0.0f;
    float guideRadius = 0.0f;
    /// The search corridor about start-end; none when the half-width is 0 or less.
    float corridorHalfWidth = 0.0f;
    float corridorExtension = 0.0f;
    float noiseAmplitude = 0.0f;
    /// The four world borders are blocked.
    bool border = false;
    int32_t startDirection = -1;
    int32_t endDirection = -1;
    /// The new road, -1 when the search found none, and its last record (a long road is stored
    /// as consecutive records).
    int32_t result = -1;
    int32_t resultLast = -1;
    /// The store the road is built in, the builder's when null. A job reads no roads, so the
    /// command pass gives each job a store of its own, runs them all at once and copies their
    /// roads into the world's store in the order of the jobs.
    std::unique_ptr<StockRoads> roads;
};

/// The job callback of a road job: workerParameter is the RoadGenerationWorker, userData the RoadJob.
void RunRoadJob(void* workerParameter, void* userData);

/// One of the four border roads, built by a worker in a store of its own: it reads no road.
struct BorderJob {
    int32_t side = 0;
    StockRoads roads;
    int32_t road = -1;
};

/// The job callback of a border road: workerParameter is the RoadGenerationWorker, userData the BorderJob.
void RunBorderJob(void* workerParameter, void* userData);

/// Generates the road network of a world into its road store: the command roads (a fixed list of
/// 58 along the edges and across the world), the region roads that fill the land between them,
/// the conversion of hidden trails into paths, and the four border roads. Roads are built on the
/// queue's workers, each with a RoadGenerationWorker of its own; the calling thread queues,
/// collects, stores the roads and yields. Every job builds its road in a store of its own and
/// reads no road another job builds, so that the jobs of a pass run on all the workers at once;
/// the calling thread stores their roads in the order one worker would build them, so that the
/// network is the same whatever the number of workers. One generation at a time per world;
/// nothing in the game starts one.
class RoadGeneration {
public:
    static constexpr int32_t kCommandRoadCount = 58;
    static constexpr int32_t kDepthBudget = 20;
    static constexpr float kMinChordLength = 50.0f;
    /// The command roads whose ring encloses the first region, by position in the command list.
    static constexpr int32_t kFirstRingCommands[14] = {2, 23, 22, 21, 49, 48, 47, 33, 34, 35, 36, 37, 38, 39};
    /// The command list the region pass uses when the command pass did not run.
    static const int32_t kDefaultCommandList[kCommandRoadCount];

    /// Binds the world only (BindRoadGeneration).
    explicit RoadGeneration(const RoadGenerationWorld& world);
    ~RoadGeneration();
    RoadGeneration(const RoadGeneration&) = delete;
    RoadGeneration& operator=(const RoadGeneration&) = delete;

    /// Creates workerCount workers (at least one; their builders bound to the world's roads and
    /// lakes, each after the first with samplers of its own) and starts the queue's threads with
    /// them. The builders' own generator is reseeded; the engine's shared one is left alone.
    void Begin(RoadJobQueue& queue, int32_t workerCount = DefaultWorkerCount());
    /// Stops the queue's workers and destroys them.
    void End(RoadJobQueue& queue);
    /// The machine's cores, at most two.
    static int32_t DefaultWorkerCount();

    /// The command roads, then the region roads. The region pass starts as soon as the command
    /// roads of the first region's ring are built, while the workers build the others.
    void GenerateRoadNetwork(RoadJobQueue& queue);
    void GenerateCommandRoads(RoadJobQueue& queue);
    void GenerateRegionRoads(RoadJobQueue& queue);
    /// Visits every road of a type that may take shortcuts; the job adds nothing.
    void GenerateShortcuts(RoadJobQueue& queue, int32_t value);
    /// Turns every hidden trail (type 0) into a path (type 6), cutting away what cannot be walked,
    /// and deletes paths left with no end on another road.
    void ConvertHiddenTrails();
    /// The road along one world edge (side 0: z = -65500, 1: x = -65500, 2: z = 65500,
    /// 3: x = 65500); its index, -1 when none.
    int32_t BuildBorderRoad(int32_t side);
    /// Everything worldtool generate runs: network, hidden trails, the four border roads. The
    /// border roads read no road: the workers build them beside the region pass, after the command
    /// roads, and they are stored after the trails.
    void GenerateAll(RoadJobQueue& queue);

    /// The first region: the ring of the command roads of kFirstRingCommands (the default command
    /// list when none was made). False, with a ">?" line, when one of them failed.
    bool BuildFirstRegion(RoadRegion& region);

    const std::vector<int32_t>& CommandList() const { return commandList; }
    /// Sets the command list and, when given, the last record of each entry's chain.
    void SetCommandList(std::vector<int32_t> list, std::vector<int32_t> lastRecords = {})
    {
        commandList = std::move(list);
        commandLast = std::move(lastRecords);
    }
    /// The first worker's builder, which the calling thread uses between passes.
    BuilderRoads* Builder() { return builder; }
    /// Regions whose ring held a failed command road, or whose child outgrew 64 pieces.
    int32_t RefusedRegions() const { return refusedRegions; }
    /// The deepest split the region pass made.
    int32_t DeepestSplit() const { return deepestSplit; }
    /// The roads the region pass built, and the regions whose job built none.
    int32_t RegionRoads() const { return regionRoads; }
    int32_t RegionsWithoutRoad() const { return regionsWithoutRoad; }

private:
    /// Runs the passes queued: the command jobs (QueueCommandRoads, none when none is queued),
    /// the region pass, and with finish the hidden trails and the border roads, each job as soon
    /// as what it reads is ready. The roads are stored in the order of the passes one by one.
    void RunPasses(RoadJobQueue& queue, bool finish);
    /// Adds the straight command roads to the world's store and queues a job for each other one.
    void QueueCommandRoads();
    /// Stores the command jobs' roads and puts them in the command list.
    void FinishCommandRoads();
    /// The job of command list entry position, -1 when the entry names no job.
    int32_t CommandJob(size_t position) const;
    /// The first region from the roads of its ring's command jobs before they are stored: its
    /// ring is numbered in staging. False, quietly, when one of them failed.
    bool StageFirstRegion(StockRoads& staging, RoadRegion& region);
    /// The first region's ring from the chains list and lastRecords name, numbered in store (the
    /// world's when null); quiet: a failure is neither logged nor counted.
    bool FillFirstRegion(RoadRegion& region, StockRoads* store, const std::vector<int32_t>& list,
                         const std::vector<int32_t>& lastRecords, bool quiet);
    void LogRegionPass() const;
    /// Stores the border jobs' roads in the order of their sides.
    void StoreBorderRoads(const std::vector<BorderJob>& borders);
    /// ConvertHiddenTrails as a job: reads the ground through the worker's samplers.
    static void RunTrailsJob(void* workerParameter, void* userData);
    void ConvertHiddenTrailsWith(const RoadGenerationWorld& sampling);
    void QueueGuidedRoad(uint8_t type, float x0, float z0, float x1, float z1, int32_t guideEdge, float halfWidth,
                         float extension, bool border);
    void QueueHighway(float x0, float z0, float x1, float z1, int32_t startDirection, int32_t endDirection);
    void AddStraightRoad(float x0, float z0, float x1, float z1, uint8_t type);
    /// Copies the roads the jobs built in their own stores into the world's store, in the order
    /// of the jobs, and renumbers their results.
    void StoreJobRoads();
    /// Runs one job per record on the queue's workers, all at once, and waits until every one is done.
    void RunJobs(RoadJobQueue& queue, void (*job)(void*, void*), const std::vector<void*>& records);
    /// Stores the road a region's job built in the region's own store (none when newRoad is -1)
    /// and counts the region: whether its children are kept.
    bool StoreRegion(const RoadRegion& region, bool splitRefused);
    /// Copies records first to last of a job's own store to the end of the world's store: the
    /// first copy, -1 (nothing added, a ">?" line naming what is dropped) when it is full.
    int32_t StoreBuiltRoad(const StockRoads& from, int32_t first, int32_t last, const char* what);
    /// Sleeps until a worker has a job done; runs a queued job itself when the queue has no worker.
    void WaitTurn(RoadJobQueue& queue);
    bool ConvertHiddenTrail(const RoadGenerationWorld& sampling, int32_t road, int32_t& kept);
    static bool Walkable(const RoadGenerationWorld& sampling, const Vec2f& from, const Vec2f& to);
    static bool InLake(const RoadGenerationWorld& sampling, const Vec2f& p);

    RoadGenerationWorld world;
    std::vector<std::unique_ptr<RoadGenerationWorker>> workers;
    /// The first worker's builder.
    BuilderRoads* builder = nullptr;
    std::vector<int32_t> commandList;
    /// The last record of each command road's chain (-1: the road alone).
    std::vector<int32_t> commandLast;
    std::vector<RoadJob> jobs;
    bool workerRunning = false;
    int32_t refusedRegions = 0;
    int32_t deepestSplit = 0;
    int32_t regionRoads = 0;
    int32_t regionsWithoutRoad = 0;
};
