#include "worldgen/terrain/RoadGeneration.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/ShuffleRandom.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGenerationWorker.h"
#include "worldgen/terrain/RoadRegion.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int32_t kRandomSeed = static_cast<int32_t>(0xEDCBA988u);
constexpr int32_t kRandomDraws = 16385;
// The world's border lines as the search blocks them: just inside the road store's reach, so that
// no road is drawn to points the store cannot hold.
constexpr float kBorder = 64990.0f;

/// A shortcut job's record: the pass visits roads without building any.
struct ShortcutRecord {
    int32_t road = 0;
    int32_t value = 0;
    float reach = 1000.0f;
};

void ShortcutJob(void*, void*) {}

bool TakesShortcuts(uint8_t type)
{
    return type != 0 && type != 13 && type != 14 && type != 15 && type != 17 && type != 18;
}

/// Lookahead of the choice of a region to cut ahead of its turn: the regions it may run ahead by.
constexpr int32_t kEarlyLookahead = 256;
/// Region jobs kept queued beyond one per worker: a worker that ends a job takes the next at once
/// instead of sleeping until the driver, woken by that end, has chosen one.
constexpr int32_t kRegionJobsAhead = 3;

/// A region on the driver's lists with a store of its own that its pieces are numbered in. Its
/// job builds its road into that store and makes its children, each with a store of its own, so
/// that they can be cut before the road is stored in the world: a worker that would otherwise
/// wait for the region whose road is stored next cuts one of the regions that come after it.
struct RegionTask {
    RoadRegion region;
    std::unique_ptr<StockRoads> roads;
    std::unique_ptr<RegionTask> childA;
    std::unique_ptr<RegionTask> childB;
    /// A child could not be made (it would hold more than 64 pieces).
    bool splitRefused = false;
    bool started = false;
    /// Set by the driver when it collects the job.
    bool done = false;
};

using RegionTaskList = std::vector<std::unique_ptr<RegionTask>>;

/// Numbers the region's pieces in a store of the task's own.
void GiveOwnRoads(RegionTask& task)
{
    task.roads = std::make_unique<StockRoads>();
    ENGINE_CHECK(task.region.MovePiecesInto(*task.roads), "a region's roads do not fit an empty store");
}

/// One child of a region whose job built a road, as the driver would make it once that road is
/// stored (the child's depth budget one less); null when it would need more than 64 pieces.
std::unique_ptr<RegionTask> MakeChildTask(const RoadRegion& region, bool first)
{
    auto child = std::make_unique<RegionTask>();
    if (!SplitRegion(region, child->region, first))
        return nullptr;
    GiveOwnRoads(*child);
    return child;
}

void RegionTaskJob(void* workerParameter, void* userData)
{
    auto& worker = *static_cast<RoadGenerationWorker*>(workerParameter);
    auto& task = *static_cast<RegionTask*>(userData);
    BuildRegionRoad(*worker.builder, worker.world, task.region);
    // The driver spends one of the depth budget on every region it stores; it splits a region
    // only while some is left.
    if (task.region.newRoad < 0 || task.region.depthBudget < 1)
        return;
    RoadRegion spent = task.region;
    --spent.depthBudget;
    task.childA = MakeChildTask(spent, true);
    task.childB = MakeChildTask(spent, false);
    task.splitRefused = !task.childA || !task.childB;
}

/// The region to cut ahead of its turn: the first not yet started in the order the regions
/// would come up, as far as the jobs done so far tell it (a running job's children are not known
/// yet), within kEarlyLookahead regions.
RegionTask* NextEarlyTask(const RegionTaskList& firstChildren, const RegionTaskList& secondChildren)
{
    std::vector<RegionTask*> first;
    std::vector<RegionTask*> second;
    for (const std::unique_ptr<RegionTask>& task : firstChildren)
        first.push_back(task.get());
    for (const std::unique_ptr<RegionTask>& task : secondChildren)
        second.push_back(task.get());
    for (int32_t step = 0; step < kEarlyLookahead; ++step) {
        std::vector<RegionTask*>& list = first.empty() ? second : first;
        if (list.empty())
            return nullptr;
        RegionTask* task = list.back();
        list.pop_back();
        if (!task->started)
            return task;
        if (task->done && task->childA)
            first.push_back(task->childA.get());
        if (task->done && task->childB)
            second.push_back(task->childB.get());
    }
    return nullptr;
}

} // namespace

void RunRoadJob(void* workerParameter, void* userData)
{
    auto& worker = *static_cast<RoadGenerationWorker*>(workerParameter);
    BuilderRoads& builder = *worker.builder;
    auto& job = *static_cast<RoadJob*>(userData);
    const BuilderRoadsStoreScope store(builder, job.roads.get());
    builder.influenceCount = 0;
    if (job.guideStrength > 0.0f)
        builder.AddInfluence(job.guideX0, job.guideZ0, job.guideX1, job.guideZ1, job.guideStrength, job.guideRadius);
    builder.ClearMarks();
    if (job.corridorHalfWidth > 0.0f)
        builder.BlockCorridor(job.corridorHalfWidth, job.corridorHalfWidth, job.corridorExtension, job.startX,
                              job.startZ, job.endX, job.endZ);
    // Every road is kept inside the border: the store cannot hold a point beyond it, so a road
    // that strayed there would be lost whole.
    builder.BlockLine(-kBorder, -kBorder, kBorder, -kBorder);
    builder.BlockLine(-kBorder, -kBorder, -kBorder, kBorder);
    builder.BlockLine(kBorder, kBorder, kBorder, -kBorder);
    builder.BlockLine(kBorder, kBorder, -kBorder, kBorder);
    builder.noiseScale = 0.25f;
    builder.noiseAmplitude = job.noiseAmplitude;
    // Hidden trails may cross lakes.
    if (job.type == 0)
        builder.useLakes = false;
    job.result = BuildRoadBetweenPoints(builder, job.type, worker.world.sample, job.cost, job.startDirection,
                                        job.endDirection, job.startX, job.startZ, job.endX, job.endZ);
    job.resultLast = job.result >= 0 ? builder.roads->GetNbItems() - 1 : -1;
    // Lakes are kept out again only when there are lakes.
    builder.useLakes = builder.lakes != nullptr;
    builder.influenceCount = 0;
    builder.ClearMarks();
}

RoadGeneration::RoadGeneration(const RoadGenerationWorld& world) : world(world) {}

RoadGeneration::~RoadGeneration() = default;

int32_t RoadGeneration::DefaultWorkerCount()
{
    return static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
}

void RoadGeneration::Begin(RoadJobQueue& queue, int32_t workerCount)
{
    workers.clear();
    std::vector<void*> parameters;
    for (int32_t k = 0; k < std::clamp(workerCount, 1, RoadJobQueue::kMaxWorkers); ++k) {
        workers.push_back(std::make_unique<RoadGenerationWorker>(world, k > 0));
        parameters.push_back(workers.back().get());
    }
    builder = workers.front()->builder.get();
    workerRunning = queue.Start(parameters.data(), static_cast<int32_t>(parameters.size())) > 0;
    if (!workerRunning)
        LogF(kLogChannel, 0, ">! road generation: no worker thread; the roads are built on the calling thread");
    // The generation's draws come from a generator of its own, so the engine's shared one keeps
    // its sequence.
    ShuffleRandom random;
    random.Seed(kRandomSeed);
    for (int32_t i = 0; i < kRandomDraws; ++i)
        random.Next();
}

void RoadGeneration::End(RoadJobQueue& queue)
{
    queue.Stop();
    workerRunning = false;
    builder = nullptr;
    workers.clear();
}

void RoadGeneration::WaitTurn(RoadJobQueue& queue)
{
    if (workerRunning) {
        queue.WaitForDone();
        return;
    }
    if (!queue.RunOne())
        RoadJobQueue::Yield();
}

void RoadGeneration::RunJobs(RoadJobQueue& queue, void (*job)(void*, void*), const std::vector<void*>& records)
{
    size_t next = 0;
    while (true) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone())
            queue.Recycle(slot);
        if (next < records.size() && queue.FreeCount() > 0)
            queue.Submit(job, records[next++]);
        else if (next < records.size() || !queue.AllFree())
            WaitTurn(queue);
        else
            break;
    }
}

void RoadGeneration::GenerateRoadNetwork(RoadJobQueue& queue)
{
    GenerateCommandRoads(queue);
    GenerateRegionRoads(queue);
}

void RoadGeneration::GenerateRegionRoads(RoadJobQueue& queue)
{
    StockRoads& roads = *world.roads;
    roads.ComputeBounds();
    roads.BuildGrid(true);
    auto first = std::make_unique<RoadRegion>();
    if (!BuildFirstRegion(*first))
        return;

    // Regions are stored one at a time, first children first, each newly split region before
    // older ones: the head is the region whose road is stored next. A job reads only its own
    // ring's roads, in a store of the region's own, so that idle workers cut the regions that come
    // after the head meanwhile, children of regions not stored yet included; their roads are
    // stored when their turn comes, which numbers them as one worker would.
    RegionTaskList firstChildren;
    RegionTaskList secondChildren;
    secondChildren.push_back(std::make_unique<RegionTask>());
    secondChildren.back()->region = *first;
    GiveOwnRoads(*secondChildren.back());
    // Children of a region whose road the world's store refused, kept until their jobs end.
    RegionTaskList dropped;
    const int32_t jobsAtOnce = queue.WorkerCount() > 0 ? queue.WorkerCount() + kRegionJobsAhead : 1;
    int32_t running = 0;
    std::unique_ptr<RegionTask> head;
    while (true) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone()) {
            static_cast<RegionTask*>(queue.UserData(slot))->done = true;
            queue.Recycle(slot);
            --running;
        }
        if (!head) {
            RegionTaskList& list = firstChildren.empty() ? secondChildren : firstChildren;
            if (list.empty() && running == 0)
                break;
            if (!list.empty()) {
                head = std::move(list.back());
                list.pop_back();
            }
        }
        if (head && head->done) {
            const bool kept = StoreRegion(head->region, head->splitRefused);
            if (head->childA)
                (kept ? firstChildren : dropped).push_back(std::move(head->childA));
            if (head->childB)
                (kept ? secondChildren : dropped).push_back(std::move(head->childB));
            head.reset();
        } else if (head && !head->started) {
            head->started = true;
            queue.Submit(&RegionTaskJob, head.get());
            ++running;
        } else if (RegionTask* early = running < jobsAtOnce ? NextEarlyTask(firstChildren, secondChildren) : nullptr) {
            // Behind the regions queued before it, which come up sooner; the head, queued
            // first, is taken before all of them.
            early->started = true;
            queue.SubmitLast(&RegionTaskJob, early);
            ++running;
        } else {
            WaitTurn(queue);
        }
    }
    LogF(kLogChannel, 0, "road generation: %d region roads, %d regions left without one, deepest split %d",
         regionRoads, regionsWithoutRoad, deepestSplit);
    // Small regions are left without a road by design; the whole ring left so is a failure.
    if (regionRoads == 0)
        LogF(kLogChannel, 0, ">? road generation: no region road could be built across the first region");
}

int32_t RoadGeneration::StoreBuiltRoad(const StockRoads& from, int32_t first, int32_t last, const char* what)
{
    StockRoads& roads = *world.roads;
    std::lock_guard<std::mutex> guard(roads.Lock());
    const int32_t stored = roads.AppendRecordCopies(from, first, last);
    if (stored < 0)
        LogF(kLogChannel, 0, ">? road generation: the road store is full; %s is dropped", what);
    return stored;
}

bool RoadGeneration::StoreRegion(const RoadRegion& region, bool splitRefused)
{
    const int32_t stored = region.newRoad >= 0 ? StoreBuiltRoad(*region.ownRoads, region.newRoad,
                                                                region.newRoadLastRecord, "a region road")
                                               : -1;
    if (stored >= 0)
        ++regionRoads;
    else
        ++regionsWithoutRoad;
    if (stored < 0 || region.depthBudget < 1)
        return false;
    if (splitRefused) {
        LogF(kLogChannel, 0, ">? road generation: a region split past %d pieces is dropped", RoadRegion::kMaxPieces);
        ++refusedRegions;
    }
    deepestSplit = std::max(deepestSplit, kDepthBudget - region.depthBudget + 1);
    return true;
}

bool RoadGeneration::BuildFirstRegion(RoadRegion& region)
{
    const StockRoads& roads = *world.roads;
    if (commandList.empty()) {
        commandList.assign(std::begin(kDefaultCommandList), std::end(kDefaultCommandList));
        commandLast.clear();
    }
    region = RoadRegion{};
    region.world = &world;
    region.minChordLength = kMinChordLength;
    region.depthBudget = kDepthBudget;
    for (const int32_t position : kFirstRingCommands) {
        const int32_t road = position < static_cast<int32_t>(commandList.size()) ? commandList[static_cast<size_t>(position)] : -1;
        // A failed command road leaves a gap in the ring: the region cannot be cut.
        if (road < 0 || road >= roads.GetNbItems() || roads.Road(road).Count() < 1) {
            LogF(kLogChannel, 0, ">? road generation: command road %d failed; its region gets no roads", position);
            ++refusedRegions;
            region.pieceCount = 0;
            return false;
        }
        const int32_t last = commandLast.size() == commandList.size() ? commandLast[static_cast<size_t>(position)] : -1;
        region.AddWholeRoad(road, last);
    }
    return true;
}

void RoadGeneration::GenerateShortcuts(RoadJobQueue& queue, int32_t value)
{
    const int32_t count = world.roads->GetNbItems();
    std::deque<ShortcutRecord> records;
    int32_t road = 0;
    while (true) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone())
            queue.Recycle(slot);
        while (road < count && !TakesShortcuts(world.roads->Road(road).Type()))
            ++road;
        if (road < count && queue.FreeCount() > 0) {
            records.push_back({road, value, 1000.0f});
            queue.Submit(&ShortcutJob, &records.back());
            ++road;
        } else if (road >= count && queue.AllFree()) {
            break;
        } else {
            WaitTurn(queue);
        }
    }
}

void RoadGeneration::GenerateAll(RoadJobQueue& queue)
{
    GenerateRoadNetwork(queue);
    ConvertHiddenTrails();
    BuildBorderRoads(queue);
    world.roads->ComputeBounds();
    world.roads->BuildGrid(true);
}
