#include "worldgen/terrain/RoadGeneration.h"

#include "engine/kernel/EngineCheck.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RegionWalk.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

/// Region jobs kept queued beyond one per worker: a worker that ends a job takes the next at once
/// instead of sleeping until the driver, woken by that end, has chosen one. Most region jobs take
/// a few milliseconds, and on a busy machine the driver can wait that long for its turn on a core:
/// a short queue then runs dry while it waits.
constexpr int32_t kRegionJobsAhead = 12;

enum class PassJobKind : uint8_t { Command, Region, Border, Trails };

/// What the driver queued in a slot.
struct PassJob {
    PassJobKind kind = PassJobKind::Command;
    void* record = nullptr;
};

/// The jobs a pass has queued, done and still to queue, in the order they are queued.
struct JobList {
    std::vector<void*> records;
    size_t queued = 0;
    size_t done = 0;

    bool AllQueued() const { return queued == records.size(); }
    bool AllDone() const { return done == records.size(); }
};

} // namespace

void RoadGeneration::RunPasses(RoadJobQueue& queue, bool finish)
{
    // The command jobs of the first region's ring come first: the region pass starts when they
    // are done, its first region staged from their stores. The other command jobs, then the
    // border jobs, run one at a time beside it, and on any worker it leaves free. The roads are
    // stored in the world as the passes one by one would store them: the command roads when all
    // are done, then the region roads in their walk's order, then, after the trails, the border
    // roads. Every job builds in a store of its own, so none of this depends on timing.
    JobList ringJobs;
    JobList otherJobs;
    std::vector<bool> inRing(jobs.size(), false);
    for (const int32_t position : kFirstRingCommands) {
        const int32_t index = static_cast<size_t>(position) < commandList.size() ? CommandJob(static_cast<size_t>(position)) : -1;
        if (index >= 0 && !inRing[static_cast<size_t>(index)]) {
            inRing[static_cast<size_t>(index)] = true;
            ringJobs.records.push_back(&jobs[static_cast<size_t>(index)]);
        }
    }
    for (size_t k = 0; k < jobs.size(); ++k) {
        if (!inRing[k])
            otherJobs.records.push_back(&jobs[k]);
    }
    std::vector<BorderJob> borders(finish ? 4 : 0);
    JobList borderJobs;
    for (size_t side = 0; side < borders.size(); ++side) {
        borders[side].side = static_cast<int32_t>(side);
        borderJobs.records.push_back(&borders[side]);
    }

    RegionWalk walk;
    StockRoads staging;
    bool ringStaged = false;
    bool commandsStored = false;
    // Whether the first region could be made from the world's store: false, the regions the
    // walk cut ahead from the staged one are dropped unstored.
    bool regionPass = false;
    bool regionPassLogged = false;
    bool trailsQueued = false;
    bool trailsDone = !finish;
    std::array<PassJob, RoadJobQueue::kSlotCount> slotJobs{};
    const int32_t workerCount = queue.WorkerCount();
    const int32_t regionJobsAtOnce = workerCount > 0 ? workerCount + kRegionJobsAhead : 1;
    const int32_t otherJobsAtOnce = std::max(workerCount, 1);
    int32_t running = 0;
    const auto submit = [&](PassJobKind kind, RoadJobQueue::Callback callback, void* record, bool first) {
        const int32_t slot = first ? queue.Submit(callback, record) : queue.SubmitLast(callback, record);
        ENGINE_CHECK(slot >= 0, "the road generation's queue has no free slot");
        slotJobs[static_cast<size_t>(slot)] = {kind, record};
        ++running;
    };
    // Command and border jobs in flight. One is taken before every region job while none runs,
    // so that they are spread over the region pass and the regions' small jobs come last.
    int32_t otherRunning = 0;
    const auto submitOther = [&] {
        JobList& commands = ringJobs.AllQueued() ? otherJobs : ringJobs;
        JobList& list = commands.AllQueued() ? borderJobs : commands;
        if (list.AllQueued())
            return false;
        if (&list == &borderJobs)
            submit(PassJobKind::Border, &RunBorderJob, list.records[list.queued++], otherRunning == 0);
        else
            submit(PassJobKind::Command, &RunRoadJob, list.records[list.queued++], otherRunning == 0);
        ++otherRunning;
        return true;
    };
    while (true) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone()) {
            const PassJob& job = slotJobs[static_cast<size_t>(slot)];
            switch (job.kind) {
            case PassJobKind::Command:
                ++(inRing[static_cast<size_t>(static_cast<RoadJob*>(job.record) - jobs.data())] ? ringJobs : otherJobs).done;
                --otherRunning;
                break;
            case PassJobKind::Region:
                static_cast<RegionTask*>(job.record)->done = true;
                break;
            case PassJobKind::Border:
                ++borderJobs.done;
                --otherRunning;
                break;
            case PassJobKind::Trails:
                trailsDone = true;
                break;
            }
            queue.Recycle(slot);
            --running;
        }
        if (!ringStaged && ringJobs.AllDone() && !otherJobs.AllDone()) {
            ringStaged = true;
            RoadRegion first;
            if (StageFirstRegion(staging, first))
                walk.Start(RegionTask::Own(first));
        }
        if (!commandsStored && ringJobs.AllDone() && otherJobs.AllDone()) {
            FinishCommandRoads();
            commandsStored = true;
            world.roads->ComputeBounds();
            world.roads->BuildGrid(true);
            RoadRegion first;
            regionPass = BuildFirstRegion(first);
            if (regionPass && !walk.Started())
                walk.Start(RegionTask::Own(first));
        }
        RegionTask* head = commandsStored && !regionPass ? nullptr : walk.Head();
        if (commandsStored) {
            for (; head && head->done; head = walk.Head())
                walk.PassHead(StoreRegion(head->region, head->splitRefused));
        }
        const bool regionsStored = commandsStored && head == nullptr;
        if (regionsStored && regionPass && !regionPassLogged) {
            regionPassLogged = true;
            LogRegionPass();
        }
        // The trails are cut on a worker, with its samplers, once every road they may cut is stored.
        if (regionsStored && !trailsQueued && finish) {
            trailsQueued = true;
            submit(PassJobKind::Trails, &RoadGeneration::RunTrailsJob, this, true);
            continue;
        }
        if (otherRunning == 0 && submitOther())
            continue;
        RegionTask* region = head != nullptr && running < regionJobsAtOnce ? walk.NextToCut() : nullptr;
        if (region) {
            // The head is taken before every job queued; a region cut ahead of its turn goes
            // behind the regions queued before it, which come up sooner.
            region->started = true;
            submit(PassJobKind::Region, &RegionTaskJob, region, region == head);
            continue;
        }
        if (running < otherJobsAtOnce && submitOther())
            continue;
        if (regionsStored && trailsDone && borderJobs.AllDone() && running == 0)
            break;
        WaitTurn(queue);
    }
    StoreBorderRoads(borders);
}
