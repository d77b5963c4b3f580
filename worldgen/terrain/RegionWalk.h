#pragma once

#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadRegion.h"

#include <memory>
#include <vector>

/// A region of the region pass with a store of its own that its pieces are numbered in. Its job
/// builds its road into that store and makes its children, each with a store of its own, so that
/// they can be cut before the road is stored in the world: a worker that would otherwise wait for
/// the region whose road is stored next cuts one of the regions that come after it.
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

    /// A task for region, its pieces numbered in a store of the task's own.
    static std::unique_ptr<RegionTask> Own(const RoadRegion& region);
};

/// The job of a region task: workerParameter is the RoadGenerationWorker, userData the RegionTask.
void RegionTaskJob(void* workerParameter, void* userData);

/// The order of the region pass (driver thread only): regions are stored one at a time, first
/// children first, each newly split region before older ones; the head is the region whose road
/// is stored next. It also chooses the regions to cut ahead of their turn, in that order, through
/// the children of regions whose jobs are done, stored or not.
class RegionWalk {
public:
    /// Lookahead of the choice of a region to cut: the regions it may run ahead of the head by.
    static constexpr int32_t kLookahead = 256;

    void Start(std::unique_ptr<RegionTask> first);
    bool Started() const { return started; }
    /// No region is left to store.
    bool Ended() const { return !head && firstChildren.empty() && secondChildren.empty(); }
    /// The region whose road is stored next, null when the walk has ended.
    RegionTask* Head();
    /// Moves past the head once its road is stored (or refused): when kept, its children come up
    /// in turn; otherwise they are held only until their jobs end.
    void PassHead(bool kept);
    /// The region to cut next: the first not started in the order the regions come up, as far as
    /// the jobs done so far tell it (a running job's children are not known yet), within kLookahead
    /// regions of the head; null when none.
    RegionTask* NextToCut() const;

private:
    using TaskList = std::vector<std::unique_ptr<RegionTask>>;

    TaskList firstChildren;
    TaskList secondChildren;
    /// Children of a region whose road the world's store refused, kept until their jobs end.
    TaskList dropped;
    std::unique_ptr<RegionTask> head;
    bool started = false;
};
