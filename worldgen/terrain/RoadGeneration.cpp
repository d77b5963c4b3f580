#include "worldgen/terrain/RoadGeneration.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/ShuffleRandom.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadRegion.h"

#include <algorithm>
#include <deque>
#include <memory>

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

} // namespace

void RunRoadJob(void* workerParameter, void* userData)
{
    auto& builder = *static_cast<BuilderRoads*>(workerParameter);
    auto& job = *static_cast<RoadJob*>(userData);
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
    job.result = BuildRoadBetweenPoints(builder, job.type, job.sample, job.cost, job.startDirection, job.endDirection,
                                        job.startX, job.startZ, job.endX, job.endZ);
    job.resultLast = job.result >= 0 ? builder.roads->GetNbItems() - 1 : -1;
    // Lakes are kept out again only when there are lakes.
    builder.useLakes = builder.lakes != nullptr;
    builder.influenceCount = 0;
    builder.ClearMarks();
}

RoadGeneration::RoadGeneration(const RoadGenerationWorld& world) : world(world) {}

RoadGeneration::~RoadGeneration() = default;

void RoadGeneration::Begin(RoadJobQueue& queue)
{
    builder = std::make_unique<BuilderRoads>();
    builder->Bind(world.roads, world.lakes);
    workerRunning = queue.Start(builder.get());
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
    builder.reset();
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

    // Regions are cut one at a time, first children first, each newly split region before older ones.
    std::vector<std::unique_ptr<RoadRegion>> firstChildren;
    std::vector<std::unique_ptr<RoadRegion>> secondChildren;
    secondChildren.push_back(std::move(first));
    std::unique_ptr<RoadRegion> running;
    int32_t runningDepth = 0;
    while (true) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone()) {
            --running->depthBudget;
            if (running->newRoad >= 0)
                ++regionRoads;
            else
                ++regionsWithoutRoad;
            if (running->depthBudget >= 0 && running->newRoad >= 0) {
                auto a = std::make_unique<RoadRegion>();
                auto b = std::make_unique<RoadRegion>();
                const bool splitA = SplitRegion(*running, *a, true);
                const bool splitB = SplitRegion(*running, *b, false);
                if (!splitA || !splitB) {
                    LogF(kLogChannel, 0, ">? road generation: a region split past %d pieces is dropped",
                         RoadRegion::kMaxPieces);
                    ++refusedRegions;
                }
                deepestSplit = std::max(deepestSplit, runningDepth + 1);
                if (splitA)
                    firstChildren.push_back(std::move(a));
                if (splitB)
                    secondChildren.push_back(std::move(b));
            }
            queue.Recycle(slot);
            running.reset();
        }
        if (queue.AllFree()) {
            std::vector<std::unique_ptr<RoadRegion>>& list = firstChildren.empty() ? secondChildren : firstChildren;
            if (list.empty())
                break;
            running = std::move(list.back());
            list.pop_back();
            runningDepth = kDepthBudget - running->depthBudget;
            queue.Submit(&RegionRoadJob, running.get());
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
    for (int32_t side = 0; side < 4; ++side)
        BuildBorderRoad(side);
    world.roads->ComputeBounds();
    world.roads->BuildGrid(true);
}
