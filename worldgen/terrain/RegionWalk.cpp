#include "worldgen/terrain/RegionWalk.h"

#include "engine/kernel/EngineCheck.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/terrain/RoadGenerationWorker.h"

std::unique_ptr<RegionTask> RegionTask::Own(const RoadRegion& region)
{
    auto task = std::make_unique<RegionTask>();
    task->region = region;
    task->roads = std::make_unique<StockRoads>();
    ENGINE_CHECK(task->region.MovePiecesInto(*task->roads), "a region's roads do not fit an empty store");
    return task;
}

namespace {

/// One child of a region whose job built a road, as the driver would make it once that road is
/// stored (the child's depth budget one less); null when it would need more than 64 pieces.
std::unique_ptr<RegionTask> MakeChildTask(const RoadRegion& region, bool first)
{
    RoadRegion child;
    if (!SplitRegion(region, child, first))
        return nullptr;
    return RegionTask::Own(child);
}

} // namespace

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

void RegionWalk::Start(std::unique_ptr<RegionTask> first)
{
    secondChildren.push_back(std::move(first));
    started = true;
}

RegionTask* RegionWalk::Head()
{
    if (!head) {
        TaskList& list = firstChildren.empty() ? secondChildren : firstChildren;
        if (list.empty())
            return nullptr;
        head = std::move(list.back());
        list.pop_back();
    }
    return head.get();
}

void RegionWalk::PassHead(bool kept)
{
    if (head->childA)
        (kept ? firstChildren : dropped).push_back(std::move(head->childA));
    if (head->childB)
        (kept ? secondChildren : dropped).push_back(std::move(head->childB));
    head.reset();
}

RegionTask* RegionWalk::NextToCut() const
{
    std::vector<RegionTask*> first;
    std::vector<RegionTask*> second;
    for (const std::unique_ptr<RegionTask>& task : firstChildren)
        first.push_back(task.get());
    for (const std::unique_ptr<RegionTask>& task : secondChildren)
        second.push_back(task.get());
    // The head comes up next whichever list it left.
    if (head)
        first.push_back(head.get());
    for (int32_t step = 0; step <= kLookahead; ++step) {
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
