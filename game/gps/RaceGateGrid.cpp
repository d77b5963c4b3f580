/*
 * Files the gates of races as squares in a grid and answers whether a circle on the ground keeps
 * clear of them. The grid holds record ids, and the records sit in a pool whose slots are either
 * on the used list, on the free list or not yet handed out. Public calls that touch the pool take
 * the lock once; AllocRecord, Grow and Insert rely on their caller holding it, because the mutex
 * cannot be locked twice by one thread.
 */
#include "game/gps/RaceGateGrid.h"

#include "game/items/MissionInfo.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

namespace {

float RoadHalfWidth(const StockRoads& roads, int32_t road)
{
    // A road index of -1, one past the store or a type without parameters falls back to the
    // default half width of 20.
    if (road < 0 || road >= roads.GetNbItems())
        return RaceGateGrid::kNoRoadHalfWidth;
    const RoadTypeParams* type = GetRoadType(roads.Road(road).Type());
    return type != nullptr ? type->coreHalfWidth : RaceGateGrid::kNoRoadHalfWidth;
}

} // namespace

RaceGateGrid::RaceGateGrid()
{
    // 64 / 10000 = 0.0064 cells per unit, hence cells of 156.25 units.
    const float scale = static_cast<float>(kCells) / (2.0f * kExtent);
    grid.Init({-kExtent, -kExtent}, scale, scale, {1.0f, 0.0f}, {0.0f, 1.0f}, 6, kCells - 1);
}

float RaceGateGrid::StartReach(int32_t aiCount)
{
    // The integer division puts two cars in a row: 7 drivers give (8 / 2 + 1) * 10 = 50, 6 give 40
    // and none gives 10.
    return static_cast<float>(((aiCount + 1) / 2 + 1) * 10);
}

void RaceGateGrid::Grow()
{
    // Capacity counts the empty slot 0, so the first growth must reach 2 to yield one record; from
    // there it goes 3, 4, 6, 8. The limit is applied in 32 bits, before the value is narrowed to
    // 16.
    const int32_t grown = std::max(2, capacity * 5 / 4 + 1);
    capacity = static_cast<uint16_t>(std::min<int32_t>(grown, kMaxCapacity));
    records.resize(capacity - 1u);
}

uint16_t RaceGateGrid::AllocRecord()
{
    // Returned slots are used up before a new one is opened. The result 0 means that the pool
    // stands at its limit.
    uint16_t id = freeHead;
    if (id != 0) {
        freeHead = records[id - 1u].next;
    } else {
        if (nextUnused >= capacity) {
            if (capacity >= kMaxCapacity)
                return 0;
            Grow();
        }
        id = nextUnused++;
    }
    // Taken after Grow, whose resize may move the records.
    Record& record = records[id - 1u];
    record.next = usedHead;
    record.previous = 0;
    if (usedHead != 0)
        records[usedHead - 1u].previous = id;
    else
        usedTail = id;
    usedHead = id;
    ++usedCount;
    return id;
}

void RaceGateGrid::Insert(const Record& record, float half)
{
    const uint16_t id = AllocRecord();
    if (id == 0)
        return;
    // The copy below overwrites the whole slot, so the link that AllocRecord has just set is saved
    // and put back; losing it would cut the older records off the used list.
    const uint16_t next = records[id - 1u].next;
    records[id - 1u] = record;
    records[id - 1u].next = next;
    grid.InsertRect(id, {record.x - half, record.z - half}, {record.x + half, record.z + half});
}

void RaceGateGrid::AddMissionGates(int32_t row, const MissionInfo& race, const StockRoads* roads)
{
    const float h = StartReach(race.aiCount);
    const auto make = [&](int32_t gate, const Vec3f& at, int32_t road, float reach) {
        Record record;
        record.row = row;
        record.gate = gate;
        record.x = at.x;
        record.z = at.z;
        record.reach = reach;
        record.roadsKnown = roads != nullptr ? 1 : 0;
        record.roadHalfWidth = roads != nullptr ? RoadHalfWidth(*roads, road) : kNoRoadHalfWidth;
        return record;
    };
    const std::lock_guard<std::mutex> guard(lock);
    Insert(make(0, race.startPosition, race.startRoad, h), h);
    const uint32_t n = race.checkpoints.GetCount();
    for (uint32_t k = 0; k < n; ++k) {
        // The road list may be shorter than the checkpoint list; the gates beyond it count as
        // having no road.
        const int32_t road = k < race.checkpointRoads.GetCount() ? race.checkpointRoads[k] : -1;
        Insert(make(static_cast<int32_t>(k) + 1, race.checkpoints[k], road, kCheckpointReach), kCheckpointReach);
    }
    Insert(make(static_cast<int32_t>(n) + 1, race.endPosition, race.endRoad, h), h);
}

void RaceGateGrid::Clear()
{
    const std::lock_guard<std::mutex> guard(lock);
    // The cells hold ids of records in use only: emptying the cells of each record's square
    // would need its size, so every cell is emptied at once.
    for (int32_t u = 0; u < kCells; ++u)
        for (int32_t v = 0; v < kCells; ++v) {
            CellGrid2D::Cell& cell = grid.CellAt(u, v);
            cell.count = 0;
            cell.overflow.SetCount(0, false);
        }
    while (usedHead != 0) {
        const uint16_t id = usedHead;
        // The link is read before the slot is reset. nextUnused and the capacity stay, so a refill
        // takes these slots again without growing the pool.
        usedHead = records[id - 1u].next;
        records[id - 1u] = Record();
        records[id - 1u].next = freeHead;
        freeHead = id;
    }
    usedTail = 0;
    usedCount = 0;
}

bool RaceGateGrid::IsClear(float x, float z, float r) const
{
    const std::lock_guard<std::mutex> guard(lock);
    if (usedCount == 0)
        return true;
    // The decor asks this for every plant it places: the ids go on the stack unless the pool is big.
    constexpr int32_t kStackIds = 512;
    uint16_t stackIds[kStackIds];
    std::vector<uint16_t> heapIds;
    uint16_t* ids = stackIds;
    if (capacity > kStackIds) {
        heapIds.resize(capacity);
        ids = heapIds.data();
    }
    const int32_t found = grid.QueryRect({x - r, z - r}, {x + r, z + r}, ids, capacity);
    for (int32_t i = 0; i < found; ++i) {
        const Record& record = records[ids[i] - 1u];
        if (record.roadsKnown == 0)
            return false;
        const float dx = x - record.x;
        const float dz = z - record.z;
        if (std::sqrt(dx * dx + dz * dz) < record.reach + r + record.roadHalfWidth)
            return false;
    }
    return true;
}

uint16_t RaceGateGrid::Count() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return usedCount;
}

uint16_t RaceGateGrid::Capacity() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return capacity;
}

std::vector<RaceGateGrid::Record> RaceGateGrid::UsedRecords() const
{
    const std::lock_guard<std::mutex> guard(lock);
    std::vector<Record> out;
    // Runs from the newest record to the oldest, as AllocRecord adds at the head.
    for (uint16_t id = usedHead; id != 0; id = records[id - 1u].next)
        out.push_back(records[id - 1u]);
    return out;
}
