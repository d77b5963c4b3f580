/*
 * Turns a fixed table of command roads into stored roads and search jobs, and tracks both in one
 * list. QueueCommandRoads stores the straight rows at once and makes a job for each other row; the
 * list then holds a record number for the former and a marked job index for the latter. When the
 * jobs are done, FinishCommandRoads copies their roads into the world's store and replaces the
 * markers with record numbers. StageFirstRegion can run before that, since it takes the ring's
 * roads straight from the jobs' stores.
 */
#include "worldgen/terrain/RoadGeneration.h"

#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/RoadPieces.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <mutex>

namespace {

enum class CommandKind : uint8_t { Guided, Highway, Straight };

// Guide edges of the guided rows.
constexpr int32_t kNoEdge = -1;
// The edges are numbered as the sides of BuildBorderRoad are: 0 and 2 are the low and high z
// edges, 1 and 3 the low and high x edges.
constexpr int32_t kEdgeLowZ = 0;
constexpr int32_t kEdgeLowX = 1;
constexpr int32_t kEdgeHighZ = 2;
constexpr int32_t kEdgeHighX = 3;

// The helpers below fill the fields a kind does not use with fixed values. borderOrStart means
// different things by kind, so it is to be read only after checking kind.
struct CommandRow {
    CommandKind kind;
    uint8_t type;
    float x0, z0, x1, z1;
    float halfWidth, extension;   // guided rows
    int32_t edge;                 // guided rows
    int32_t borderOrStart;        // guided: border flag; highway: start direction
    int32_t endDirection;         // highway
};

constexpr CommandRow Guided(uint8_t type, float x0, float z0, float x1, float z1, float w, float e, int32_t edge, int32_t border)
{
    return {CommandKind::Guided, type, x0, z0, x1, z1, w, e, edge, border, -1};
}
// The corridor and guide stay empty in the row because QueueHighway sets the same ones for every
// highway.
constexpr CommandRow Highway(float x0, float z0, float x1, float z1, int32_t s, int32_t e)
{
    return {CommandKind::Highway, 18, x0, z0, x1, z1, 0.0f, 0.0f, kNoEdge, s, e};
}
constexpr CommandRow Straight(uint8_t type, float x0, float z0, float x1, float z1)
{
    return {CommandKind::Straight, type, x0, z0, x1, z1, 0.0f, 0.0f, kNoEdge, 0, -1};
}

// The world's command roads: hidden trails along the edges, double roads joined by short bridges,
// and the highways across it.
constexpr CommandRow kCommandRows[RoadGeneration::kCommandRoadCount] = {
    Guided(0, -53101, -55449, -18738, -65470, 40000, 5000, kEdgeLowZ, 1),
    Guided(0, -18738, -65470, 14432, -63176, 40000, 5000, kEdgeLowZ, 1),
    Guided(0, 14432, -63176, 65500, -65500, 40000, 5000, kEdgeLowZ, 1),
    Guided(0, -53101, -55449, -65462, 18244, 40000, 5000, kEdgeLowX, 1),
    Guided(0, -65462, 18244, -64500, 64500, 40000, 5000, kEdgeLowX, 1),
    Guided(0, -64500, 64500, 1445, 65104, 40000, 5000, kEdgeHighZ, 1),
    Guided(12, 1445, 65104, 22341, 62870, 40000, 5000, kEdgeHighZ, 1),
    Straight(17, 22341, 62870, 23848, 61686),
    Guided(12, 23848, 61686, 59490, 59750, 40000, 5000, kEdgeHighZ, 1),
    Guided(0, 65500, -65500, 65341, 19880, 40000, 5000, kEdgeHighX, 1),
    Guided(0, 65341, 19880, 64917, 32706, 40000, 5000, kEdgeHighX, 1),
    Guided(12, 64917, 32706, 59490, 59750, 40000, 5000, kEdgeHighX, 1),
    Highway(-65462, 18244, -42379, 20129, -1, -1),
    Highway(-42379, 20129, 15690, 24270, -1, 2),
    Highway(15690, 24270, 38717, 35027, 2, 4),
    Highway(38717, 35027, 64917, 32706, 4, -1),
    Guided(12, 38717, 35027, 41218, 30093, 30000, 500, kNoEdge, 0),
    Straight(17, 41218, 30093, 40955, 29396),
    Guided(12, 40955, 29396, 58019, 22691, 30000, 500, kNoEdge, 0),
    Guided(12, 58019, 22691, 65341, 19880, 30000, 500, kNoEdge, 0),
    Highway(15690, 24270, 30450, -8130, 2, -1),
    Highway(30450, -8130, 30979, -24565, -1, -1),
    Highway(30979, -24565, 31500, -25110, -1, -1),
    Highway(31500, -25110, 65500, -65500, -1, -1),
    Guided(12, -42379, 20129, -41489, 26416, 30000, 500, kNoEdge, 0),
    Straight(17, -41489, 26416, -40805, 28026),
    Guided(12, -40805, 28026, -29557, 48119, 30000, 500, kNoEdge, 0),
    Straight(17, -29557, 48119, -29147, 49090),
    Guided(12, -29147, 49090, 1445, 65104, 30000, 500, kNoEdge, 0),
    Guided(12, 31500, -25110, 49319, -5203, 50000, 5000, kNoEdge, 0),
    Guided(12, 49319, -5203, 49899, 7613, 50000, 5000, kNoEdge, 0),
    Straight(17, 49899, 7613, 49486, 11549),
    Guided(12, 49486, 11549, 58019, 22691, 50000, 5000, kNoEdge, 0),
    Guided(12, 311, -13873, 5202, -19499, 30000, 500, kNoEdge, 0),
    Straight(17, 5202, -19499, 5299, -19977),
    Guided(12, 5299, -19977, 6424, -20498, 30000, 500, kNoEdge, 0),
    Straight(17, 6424, -20498, 6551, -20789),
    Guided(12, 6551, -20789, 6535, -21077, 30000, 500, kNoEdge, 0),
    Straight(17, 6535, -21077, 6670, -21347),
    Guided(12, 6670, -21347, 14432, -63176, 30000, 500, kNoEdge, 0),
    Guided(12, -53101, -55449, -21709, -37168, 30000, 500, kNoEdge, 0),
    Straight(17, -21711, -36731, -21709, -37168),
    Guided(12, -21755, -36483, -21711, -36731, 30000, 500, kNoEdge, 0),
    Straight(17, -21926, -36218, -21755, -36483),
    Guided(12, -22086, -36049, -21926, -36218, 30000, 500, kNoEdge, 0),
    Straight(17, -22462, -35720, -22086, -36049),
    Guided(12, -22462, -35720, 311, -13873, 30000, 500, kNoEdge, 0),
    Guided(12, 311, -13873, 5511, -13638, 30000, 500, kNoEdge, 0),
    Straight(17, 5511, -13638, 5689, -13186),
    Guided(12, 5689, -13186, 30450, -8130, 30000, 500, kNoEdge, 0),
    Guided(12, -18738, -65470, 3492, -21983, 30000, 500, kNoEdge, 0),
    Straight(17, 3492, -21983, 2979, -21330),
    Guided(12, 2979, -21330, 5299, -19977, 30000, 500, kNoEdge, 0),
    Straight(18, 17945, 1168, 17574, 766),
    Straight(18, 17763, 1194, 17897, 799),
    Straight(18, 50583, -55776, 50469, -55100),
    Straight(17, -65534, -951, -65534, -2003),
    Straight(17, -4998, 43962, -4998, 42700),
};

constexpr float kEdge = 65500.0f;

// The segment runs the full length of the chosen edge, at 65500 and so outside the reach of the
// roads themselves: it only attracts the search. Without an edge it collapses to the origin, which
// has no effect because the strength is then 0.
void GuideSegment(int32_t edge, float& x0, float& z0, float& x1, float& z1)
{
    switch (edge) {
    case kEdgeLowZ: x0 = -kEdge, z0 = -kEdge, x1 = kEdge, z1 = -kEdge; break;
    case kEdgeLowX: x0 = -kEdge, z0 = -kEdge, x1 = -kEdge, z1 = kEdge; break;
    case kEdgeHighZ: x0 = -kEdge, z0 = kEdge, x1 = kEdge, z1 = kEdge; break;
    case kEdgeHighX: x0 = kEdge, z0 = -kEdge, x1 = kEdge, z1 = kEdge; break;
    default: x0 = z0 = x1 = z1 = 0.0f; break;
    }
}

/// The road store keeps its points within +-65000 units and the jobs block the border just inside
/// it: the command points on the world's edge are drawn in to a cell inside that border.
constexpr float kCommandReach = 64950.0f;

// 65500 becomes 64950, while 64500 is left as it is. Start and end points all pass through here,
// so two rows that share a point in the table still meet after the clamp.
float InStore(float v)
{
    return std::clamp(v, -kCommandReach, kCommandReach);
}

// Sets the top bit of a list entry that names a job: job 3 is listed as 0x80000003, which is
// negative as an int32_t and so cannot be mistaken for a record number.
constexpr uint32_t kJobMarker = 0x80000000u;

} // namespace

// Gives the record number for each table position, counting one record per road. The 18 straight
// rows hold records 0 to 17 in table order, so position 7 maps to 0 and position 57 to 17; the
// searched roads hold 18 to 57. The list fits only a store numbered this way.
const int32_t RoadGeneration::kDefaultCommandList[RoadGeneration::kCommandRoadCount] = {
    57, 18, 56, 55, 54, 53, 52, 0,  51, 50, 49, 48, 47, 46, 45, 44, 43, 1,  42, 41, 40, 39, 38, 37, 36, 2,  35, 3,  34,
    33, 32, 4,  31, 30, 5,  29, 6,  28, 7,  27, 26, 8,  25, 9,  24, 10, 23, 22, 11, 21, 20, 12, 19, 13, 14, 15, 16, 17,
};

void RoadGeneration::QueueGuidedRoad(uint8_t type, float x0, float z0, float x1, float z1, int32_t guideEdge,
                                     float halfWidth, float extension, bool border)
{
    RoadJob job;
    job.startX = InStore(x0);
    job.startZ = InStore(z0);
    job.endX = InStore(x1);
    job.endZ = InStore(z1);
    job.type = type;
    job.cost = type != 0 ? &EdgeCostRoute : &EdgeCostHidden;
    job.roads = std::make_unique<StockRoads>();
    GuideSegment(guideEdge, job.guideX0, job.guideZ0, job.guideX1, job.guideZ1);
    // A strength of 0 makes RunRoadJob skip the guide altogether.
    job.guideStrength = guideEdge != kNoEdge ? 2000.0f : 0.0f;
    job.guideRadius = guideEdge != kNoEdge ? 60000.0f : 0.0f;
    job.corridorHalfWidth = halfWidth;
    job.corridorExtension = extension;
    job.noiseAmplitude = 5.0f;
    job.border = border;
    // The marker takes the size of jobs before the push below, which is the index this job is
    // about to get. List, last records and jobs have to be extended together in this order.
    commandList.push_back(static_cast<int32_t>(kJobMarker | static_cast<uint32_t>(jobs.size())));
    commandLast.push_back(-1);
    jobs.push_back(std::move(job));
}

void RoadGeneration::QueueHighway(float x0, float z0, float x1, float z1, int32_t startDirection, int32_t endDirection)
{
    RoadJob job;
    job.startX = InStore(x0);
    job.startZ = InStore(z0);
    job.endX = InStore(x1);
    job.endZ = InStore(z1);
    job.type = 18;
    job.cost = &EdgeCostHighway;
    job.roads = std::make_unique<StockRoads>();
    // A highway is guided along the straight line between its own ends, taken after the clamp, and
    // not along a world edge.
    job.guideX0 = job.startX;
    job.guideZ0 = job.startZ;
    job.guideX1 = job.endX;
    job.guideZ1 = job.endZ;
    job.guideStrength = 100.0f;
    job.guideRadius = 40000.0f;
    job.corridorHalfWidth = 30000.0f;
    job.corridorExtension = 500.0f;
    job.noiseAmplitude = 0.0f;
    job.startDirection = startDirection;
    job.endDirection = endDirection;
    commandList.push_back(static_cast<int32_t>(kJobMarker | static_cast<uint32_t>(jobs.size())));
    commandLast.push_back(-1);
    jobs.push_back(std::move(job));
}

// Needs no search, so the road goes into the world's store while the table is still being read,
// ahead of all the job roads. That is why straight roads get the lowest numbers when the store
// starts empty.
void RoadGeneration::AddStraightRoad(float x0, float z0, float x1, float z1, uint8_t type)
{
    // Points every 500 units at most, so that a piece longer than one record packs as a chain.
    const Vec2f a(InStore(x0), InStore(z0));
    const Vec2f b(InStore(x1), InStore(z1));
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // At least one step, so that two equal points do not divide by zero below. A piece 1052 units
    // long needs ceil(2.1) = 3 steps, which gives four points about 351 units apart.
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(length / 500.0f)));
    std::vector<Vec2f> points;
    for (int32_t i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    // Held until the last record is read below: if another thread appended in between,
    // GetNbItems() - 1 would no longer be the end of this road's chain.
    std::lock_guard<std::mutex> guard(world.roads->Lock());
    const int32_t road = AddRoadInPieces(*world.roads, points.data(), static_cast<int32_t>(points.size()), type);
    // A failed road is listed as -1 and not left out, because the ring and the default list find
    // roads by their position in the table.
    commandList.push_back(road);
    commandLast.push_back(road >= 0 ? world.roads->GetNbItems() - 1 : -1);
}

// Must run after all the jobs are done, since it reads their results and then frees their stores.
// The order of the jobs decides the numbers the roads get.
void RoadGeneration::StoreJobRoads()
{
    for (RoadJob& job : jobs) {
        if (job.result >= 0) {
            const int32_t first = StoreBuiltRoad(*job.roads, job.result, job.resultLast, "a command road");
            // The chain keeps its length and only moves: result 0 and resultLast 2 stored at 100
            // become 100 and 102. This line has to come before result is overwritten, as it still
            // needs the old number.
            job.resultLast = first >= 0 ? first + job.resultLast - job.result : -1;
            job.result = first;
        }
        job.roads.reset();
    }
}

// Each row adds exactly one list entry, so an entry's position is its row's position in the table.
// Clearing jobs also destroys the stores of earlier jobs, so none of them may still be running.
void RoadGeneration::QueueCommandRoads()
{
    commandList.clear();
    commandLast.clear();
    commandList.reserve(100);
    jobs.clear();
    for (const CommandRow& row : kCommandRows) {
        switch (row.kind) {
        case CommandKind::Guided:
            QueueGuidedRoad(row.type, row.x0, row.z0, row.x1, row.z1, row.edge, row.halfWidth, row.extension,
                            row.borderOrStart != 0);
            break;
        case CommandKind::Highway:
            QueueHighway(row.x0, row.z0, row.x1, row.z1, row.borderOrStart, row.endDirection);
            break;
        case CommandKind::Straight:
            AddStraightRoad(row.x0, row.z0, row.x1, row.z1, row.type);
            break;
        }
    }
}

// 0x80000003 gives 3 when there are at least four jobs, while a plain record number such as 12
// lacks the marker and gives -1. Once jobs is cleared, no entry names a job any more.
int32_t RoadGeneration::CommandJob(size_t position) const
{
    const auto entry = static_cast<uint32_t>(commandList[position]);
    // A failed straight piece is -1 too: only a job's own marker names a job.
    const size_t index = entry & ~kJobMarker;
    if ((entry & kJobMarker) == 0 || entry == 0xFFFFFFFFu || index >= jobs.size())
        return -1;
    return static_cast<int32_t>(index);
}

// Afterwards the list holds only record numbers, or -1 for roads that failed, and the region pass
// can use it with the world's store.
void RoadGeneration::FinishCommandRoads()
{
    StoreJobRoads();
    for (size_t k = 0; k < commandList.size(); ++k) {
        const int32_t index = CommandJob(k);
        if (index < 0)
            continue;
        const RoadJob& job = jobs[static_cast<size_t>(index)];
        commandList[k] = job.result;
        commandLast[k] = job.resultLast;
    }
    // Only now, because CommandJob checks each marker against the size of jobs.
    jobs.clear();
    jobs.shrink_to_fit();
}

void RoadGeneration::GenerateCommandRoads(RoadJobQueue& queue)
{
    QueueCommandRoads();
    // A job reads no roads: every job builds its road in a store of its own, the workers run them
    // all at once, and the roads are copied into the world's store in the order of the jobs,
    // which numbers them as building them one after the other would.
    std::vector<void*> records;
    // The queue gets pointers into the vector, so nothing may be added to jobs until RunJobs
    // returns.
    for (RoadJob& job : jobs)
        records.push_back(&job);
    RunJobs(queue, &RunRoadJob, records);
    FinishCommandRoads();
}

// The jobs of the ring's roads must be done before this is called; the other command jobs are not
// looked at. The region refers to staging afterwards, so staging has to outlive that use.
bool RoadGeneration::StageFirstRegion(StockRoads& staging, RoadRegion& region)
{
    // The ring's roads are copied into staging as they will be numbered in the world's store, each
    // chain record by record: a copy of a copy is the same record, so that the region's own store,
    // which copies them again, holds what it would hold had they been stored in the world first.
    std::vector<int32_t> list(commandList.size(), -1);
    // Both lists have the size of the command list, so FillFirstRegion accepts the last records;
    // positions outside the ring stay -1 and are not read.
    std::vector<int32_t> lastRecords(commandList.size(), -1);
    for (const int32_t position : kFirstRingCommands) {
        const auto at = static_cast<size_t>(position);
        if (at >= commandList.size())
            return false;
        const int32_t index = CommandJob(at);
        // A straight road has no job and is already in the world's store, so it is copied from
        // there.
        const StockRoads* from = world.roads;
        int32_t first = commandList[at];
        int32_t last = commandLast.size() == commandList.size() ? commandLast[at] : -1;
        if (index >= 0) {
            const RoadJob& job = jobs[static_cast<size_t>(index)];
            from = job.roads.get();
            first = job.result;
            last = job.resultLast;
        }
        if (first < 0)
            return false;
        // A last record of -1 means a road without a chain; the maximum then makes the range the
        // single record first.
        const int32_t copy = staging.AppendRecordCopies(*from, first, std::max(first, last));
        if (copy < 0)
            return false;
        list[at] = copy;
        // The end of the chain shifts with its start: records 5 to 7 copied to 20 end at 22.
        lastRecords[at] = last >= first ? copy + (last - first) : -1;
    }
    return FillFirstRegion(region, &staging, list, lastRecords, true);
}
