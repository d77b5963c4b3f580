/*
 * Drives road building over a job queue: it sets up the workers, feeds them jobs and copies
 * finished roads into the world's store from the calling thread. Begin comes before the passes and
 * End after them, since the jobs run with the workers that Begin creates. A road job searches with
 * its worker's builder and records where the road lies in the job's store; StoreBuiltRoad later
 * copies those records and answers their new place. The region helpers assemble the first ring
 * from the command list and keep the counters that LogRegionPass reports.
 */
#include "worldgen/terrain/RoadGeneration.h"

#include "engine/kernel/Log_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/RoadSampleMemo.h"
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

// Types 0, 13, 14, 15, 17 and 18 are passed over; type 12, for example, is visited.
bool TakesShortcuts(uint8_t type)
{
    return type != 0 && type != 13 && type != 14 && type != 15 && type != 17 && type != 18;
}

} // namespace

void RunRoadJob(void* workerParameter, void* userData)
{
    auto& worker = *static_cast<RoadGenerationWorker*>(workerParameter);
    BuilderRoads& builder = *worker.builder;
    auto& job = *static_cast<RoadJob*>(userData);
    // While this scope lives, builder.roads is the job's store, so the record numbers taken below
    // count within that store and not within the world's.
    const BuilderRoadsStoreScope store(builder, job.roads.get());
    // One builder serves many jobs in turn, so the guides and marks of an earlier job have to go
    // before this one adds its own.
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
    // The new road is the last thing in the store, so its chain runs to the final record: in an
    // empty store, a road of three records gives result 0 and resultLast 2. This has to be read
    // before the store scope ends.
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
    // hardware_concurrency may answer 0 when the count is unknown, which the clamp turns into 1; a
    // machine with 8 threads gives 2.
    return static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
}

void RoadGeneration::Begin(RoadJobQueue& queue, int32_t workerCount)
{
    workers.clear();
    std::vector<void*> parameters;
    // One memo of terrain samples for all the workers: their searches cross each other's cells.
    const auto keptSamples = std::make_shared<RoadSampleMemo>();
    // A count of 0 or less still makes one worker, so workers.front() below exists. The first
    // worker keeps the world's own samplers, and each later one asks for a fork.
    for (int32_t k = 0; k < std::clamp(workerCount, 1, RoadJobQueue::kMaxWorkers); ++k) {
        // Every builder's cost-noise table is the same: the others share the first's.
        workers.push_back(std::make_unique<RoadGenerationWorker>(
            world, k > 0, k > 0 ? workers.front()->builder.get() : nullptr, keptSamples));
        // This points at the worker itself and not at its slot in the vector, so it stays valid
        // when the vector grows.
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
    // The queue's threads work with pointers to the workers, so they have to stop before the
    // workers are destroyed. builder points into the first worker and is dropped with it.
    queue.Stop();
    workerRunning = false;
    builder = nullptr;
    workers.clear();
}

// With no worker thread the calling thread has to run the jobs itself, or the loops that wait here
// would not see one finish. It yields only when RunOne finds nothing to run.
void RoadGeneration::WaitTurn(RoadJobQueue& queue)
{
    if (workerRunning) {
        queue.WaitForDone();
        return;
    }
    if (!queue.RunOne())
        RoadJobQueue::Yield();
}

// Each turn recycles the finished slots, then submits one record if a slot is free, and waits only
// when it can do neither. With five records and two slots, two go in at once and the third follows
// when a slot comes back. The loop ends when every record is submitted and every slot is free, so
// the results can be read on return; the records must stay in place until then.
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
    QueueCommandRoads();
    RunPasses(queue, false);
}

void RoadGeneration::GenerateRegionRoads(RoadJobQueue& queue)
{
    RunPasses(queue, false);
}

void RoadGeneration::LogRegionPass() const
{
    LogF(kLogChannel, 0, "road generation: %d region roads, %d regions left without one, deepest split %d",
         regionRoads, regionsWithoutRoad, deepestSplit);
    // Small regions are left without a road by design; the whole ring left so is a failure.
    if (regionRoads == 0)
        LogF(kLogChannel, 0, ">? road generation: no region road could be built across the first region");
}

int32_t RoadGeneration::StoreBuiltRoad(const StockRoads& from, int32_t first, int32_t last, const char* what)
{
    StockRoads& roads = *world.roads;
    // The lock is held over the whole copy, so the records of one chain stay consecutive among
    // threads that append under the same lock.
    std::lock_guard<std::mutex> guard(roads.Lock());
    const int32_t stored = roads.AppendRecordCopies(from, first, last);
    if (stored < 0)
        LogF(kLogChannel, 0, ">? road generation: the road store is full; %s is dropped", what);
    return stored;
}

// Each region is counted once, either with a road or without one, and a road lost to a full store
// counts as none. Children are kept only when the road was stored and some depth budget is left.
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
    // A region with the full budget of 20 counts as depth 1, and one with a budget of 1 as depth
    // 20.
    deepestSplit = std::max(deepestSplit, kDepthBudget - region.depthBudget + 1);
    return true;
}

bool RoadGeneration::BuildFirstRegion(RoadRegion& region)
{
    if (commandList.empty()) {
        commandList.assign(std::begin(kDefaultCommandList), std::end(kDefaultCommandList));
        // An empty commandLast differs in size from the list, which FillFirstRegion takes to mean
        // that no chains are known: each ring road then gets -1 as its last record.
        commandLast.clear();
    }
    return FillFirstRegion(region, nullptr, commandList, commandLast, false);
}

bool RoadGeneration::FillFirstRegion(RoadRegion& region, StockRoads* store, const std::vector<int32_t>& list,
                                     const std::vector<int32_t>& lastRecords, bool quiet)
{
    region = RoadRegion{};
    region.world = &world;
    region.ownRoads = store;
    region.minChordLength = kMinChordLength;
    region.depthBudget = kDepthBudget;
    const StockRoads& roads = region.Roads();
    // The positions follow the ring from road to road, whichever way a road itself runs: command
    // road 2 ends at (65500, -65500), where road 23 also ends, and road 22 ends where road 23
    // starts.
    for (const int32_t position : kFirstRingCommands) {
        const int32_t road = position < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(position)] : -1;
        // A failed command road leaves a gap in the ring: the region cannot be cut.
        if (road < 0 || road >= roads.GetNbItems() || roads.Road(road).Count() < 1) {
            if (!quiet) {
                LogF(kLogChannel, 0, ">? road generation: command road %d failed; its region gets no roads", position);
                ++refusedRegions;
            }
            // Roads added before the gap are discarded too, so a failed call leaves no partial
            // ring.
            region.pieceCount = 0;
            return false;
        }
        const int32_t last = lastRecords.size() == list.size() ? lastRecords[static_cast<size_t>(position)] : -1;
        region.AddWholeRoad(road, last);
    }
    return true;
}

void RoadGeneration::GenerateShortcuts(RoadJobQueue& queue, int32_t value)
{
    const int32_t count = world.roads->GetNbItems();
    // A deque keeps its elements in place on push_back; the queued jobs hold pointers to these
    // records, which a growing vector would move.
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
    QueueCommandRoads();
    RunPasses(queue, true);
    // Bounds and grid are computed over the stored roads, so they wait until the last pass has
    // stored its own.
    world.roads->ComputeBounds();
    world.roads->BuildGrid(true);
}
