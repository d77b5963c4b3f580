/*
 * Adds, copies, changes, splits and deletes roads. A record names a run of slots in the shared
 * point array, and its points are stored as offsets from its box minimum, so the box must be set
 * before points are packed. Opening or removing slots shifts the first-point indices of later
 * runs. Neighbouring records may share one slot, the last of one road being the first of the next,
 * which SetRoadPoints and DeleteRoad take into account. Apart from the self-links given to added
 * and copied roads, nothing here updates rings or the grid.
 */
#include "worldgen/roads/StockRoads.h"

#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A quarter-unit coordinate whose box value (floor(q / 8), or (q + 4) >> 3 for a maximum) fits int16.
constexpr int32_t kLowestQuarter = -32768 * 8;
// The highest accepted value is 262132: adding 4 and shifting by 3 gives 32767, the int16 limit.
// The lowest, -262144, gives -32768.
constexpr int32_t kHighestQuarter = 32767 * 8 - 4;

struct QuarterBox {
    int32_t minX, minZ, maxX, maxZ;
};

// Needs at least one point. The minimum is floored so that no offset from it is negative, also
// below zero: -5 >> 3 is -1. The maximum is rounded to the nearest unit: 13 gives 17 >> 3 = 2, but
// 11 gives 15 >> 3 = 1.
QuarterBox BoxOf(const QuarterPoint* p, int32_t count)
{
    int32_t x0 = p[0].x, z0 = p[0].z, x1 = p[0].x, z1 = p[0].z;
    for (int32_t i = 1; i < count; ++i) {
        x0 = std::min(x0, p[i].x);
        z0 = std::min(z0, p[i].z);
        x1 = std::max(x1, p[i].x);
        z1 = std::max(z1, p[i].z);
    }
    // Box units of 2.0 are 8 quarter units: an arithmetic shift floors the minimum.
    return {x0 >> 3, z0 >> 3, (x1 + 4) >> 3, (z1 + 4) >> 3};
}

// Measures from the box minimum, because that is what the packed form stores; the box maximum
// plays no part.
bool FitsBox(const RoadRecord& r, const QuarterPoint& p)
{
    const int32_t dx = p.x - 8 * r.minX;
    const int32_t dz = p.z - 8 * r.minZ;
    return dx >= 0 && dx <= packedroadpoint::kMaxOffset && dz >= 0 && dz <= packedroadpoint::kMaxOffset;
}

void PackInto(uint8_t* slot, const RoadRecord& r, const QuarterPoint& p)
{
    packedroadpoint::Write(slot, p.x - 8 * r.minX, p.z - 8 * r.minZ);
}

} // namespace

const char* StockRoads::CheckPolyline(const QuarterPoint* quarterPoints, int32_t count) const
{
    // The count is tested first because BoxOf reads point 0 without asking.
    if (count < 1 || count > static_cast<int32_t>(RoadRecord::kMaxPoints))
        return "a road holds 1 to 4095 points";
    for (int32_t i = 0; i < count; ++i) {
        const QuarterPoint& p = quarterPoints[i];
        if (p.x < kLowestQuarter || p.x > kHighestQuarter || p.z < kLowestQuarter || p.z > kHighestQuarter)
            return "a point lies outside the stored range";
    }
    const QuarterBox box = BoxOf(quarterPoints, count);
    // Offsets count from the floored minimum, not from the lowest point, so up to 7 quarter units
    // of the range are lost. Points at x = 7 and x = 4099 lie 4092 apart, yet the minimum is 0 and
    // the offset 4099 is refused.
    for (int32_t i = 0; i < count; ++i) {
        if (quarterPoints[i].x - 8 * box.minX > packedroadpoint::kMaxOffset
            || quarterPoints[i].z - 8 * box.minZ > packedroadpoint::kMaxOffset)
            return "points spread more than 4095 quarter units from the box minimum";
    }
    if (TotalPoints() + count > kMaxPointIndex)
        return "the point array is full";
    return nullptr;
}

int32_t StockRoads::AddRoad(const Vec2f* worldPoints, int32_t& count, uint8_t type)
{
    // Checked before the vector is sized, since a negative count would turn into a huge size.
    if (count < 1 || count > static_cast<int32_t>(RoadRecord::kMaxPoints)) {
        LogF(kLogChannel, 0, ">? StockRoads::AddRoad: %d points (a road holds 1 to 4095)", count);
        return -1;
    }
    std::vector<QuarterPoint> quarter(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const Vec2f& p = worldPoints[i];
        // The negated comparison refuses NaN as well as values out of range.
        if (!(std::fabs(p.x) <= kMaxCoordinate) || !(std::fabs(p.y) <= kMaxCoordinate)) {
            LogF(kLogChannel, 0, ">? StockRoads::AddRoad: point %d (%g, %g) is not within %g units", i,
                 static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(kMaxCoordinate));
            return -1;
        }
        quarter[static_cast<size_t>(i)] = {ToQuarterUnits(p.x), ToQuarterUnits(p.y)};
    }
    return AddRoadRecord(-1, type, quarter.data(), count);
}

// The points go to the end of the array even when an existing record is refilled, so no other
// record's first-point index has to change.
int32_t StockRoads::AddRoadRecord(int32_t index, uint8_t type, const QuarterPoint* quarterPoints, int32_t& count)
{
    const char* problem = CheckPolyline(quarterPoints, count);
    if (!problem && index < -1)
        problem = "no such record";
    if (!problem && index >= GetNbItems())
        problem = "no such record";
    if (!problem && index == -1 && GetNbItems() >= RoadRecord::kMaxRoads)
        problem = "the store holds 2^20 roads";
    if (problem) {
        LogF(kLogChannel, 0, ">? StockRoads::AddRoadRecord: %s (record %d, %d points)", problem, index, count);
        return -1;
    }
    // Appending can move the record array, so the reference is taken afterwards.
    if (index == -1)
        index = AppendRecord();
    RoadRecord& r = Road(index);
    r.SetType(type);

    const QuarterBox box = BoxOf(quarterPoints, count);
    r.minX = static_cast<int16_t>(box.minX);
    r.minZ = static_cast<int16_t>(box.minZ);
    r.maxX = static_cast<int16_t>(box.maxX);
    r.maxZ = static_cast<int16_t>(box.maxZ);

    const int32_t first = TotalPoints();
    // Room is added in steps of 300000 bytes, which is 100000 points, so that adding many roads
    // seldom reallocates.
    if (points.capacity() - points.size() < 64)
        points.reserve(points.size() + 300000);
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A point equal to the next one adds nothing to the polyline; the last is always kept.
        if (i + 1 < count && quarterPoints[i] == quarterPoints[i + 1])
            continue;
        uint8_t slot[3];
        PackInto(slot, r, quarterPoints[i]);
        points.insert(points.end(), slot, slot + 3);
        ++written;
    }
    // Points A, A, B are stored as A, B and the caller sees 2. As the last point is kept, at least
    // one is written.
    count = written;
    r.SetFirstPoint(first);
    r.SetCount(written);
    // A ring of its own at both ends; the flag byte starts clear.
    r.SetStartLink(index);
    // The start link names this road's start and the end link its end, which is why one end bit is
    // cleared and the other set.
    r.UpdateC(roadflags::kLinkMask | roadflags::kStartLinkEnd | roadflags::kEndLinkEnd | roadflags::kFlagByte,
              static_cast<uint32_t>(index) | roadflags::kEndLinkEnd);
    return index;
}

int32_t StockRoads::AppendRecordCopy(const StockRoads& from, int32_t road)
{
    if (road < 0 || road >= from.GetNbItems() || GetNbItems() >= RoadRecord::kMaxRoads
        || TotalPoints() + from.Road(road).Count() > kMaxPointIndex) {
        LogF(kLogChannel, 0, ">? StockRoads::AppendRecordCopy: record %d of %d cannot be copied into a store of %d",
             road, from.GetNbItems(), GetNbItems());
        return -1;
    }
    RoadRecord copy = from.Road(road);
    const auto begin = from.points.begin() + 3 * static_cast<ptrdiff_t>(copy.FirstPoint());
    const int32_t first = TotalPoints();
    // The source must be another store, since inserting a vector's own range into itself is
    // undefined. The packed bytes can be copied as they are because the box they are relative to
    // is copied too.
    points.insert(points.end(), begin, begin + 3 * static_cast<ptrdiff_t>(copy.Count()));
    const int32_t index = AppendRecord();
    RoadRecord& r = Road(index);
    r = copy;
    r.SetFirstPoint(first);
    r.SetStartLink(index);
    // The flag byte is left out of the mask, so the copy keeps the flags of the original, unlike a
    // road from AddRoadRecord.
    r.UpdateC(roadflags::kLinkMask | roadflags::kStartLinkEnd | roadflags::kEndLinkEnd,
              static_cast<uint32_t>(index) | roadflags::kEndLinkEnd);
    return index;
}

// Either the whole range is copied or nothing stays. An empty range, with last below first, adds
// nothing and returns the current record count.
int32_t StockRoads::AppendRecordCopies(const StockRoads& from, int32_t first, int32_t last)
{
    const int32_t at = GetNbItems();
    for (int32_t r = first; r <= last; ++r) {
        if (AppendRecordCopy(from, r) < 0) {
            // Deleting from the back keeps the indices of the copies still to be removed
            // unchanged.
            for (int32_t added = GetNbItems() - 1; added >= at; --added)
                DeleteRoad(added);
            return -1;
        }
    }
    return at;
}

// An index equal to the record count appends. Records from i on move up by one, while link words
// keep the old numbers until the rings are rebuilt.
void StockRoads::InsertRecord(int32_t i)
{
    if (i < 0 || i > GetNbItems() || GetNbItems() >= RoadRecord::kMaxRoads) {
        LogF(kLogChannel, 0, ">? StockRoads::InsertRecord: no place %d among %d records", i, GetNbItems());
        return;
    }
    if (roads.size() == roads.capacity())
        roads.reserve(roads.size() + 512);
    roads.insert(roads.begin() + i, RoadRecord{});
}

int32_t StockRoads::AppendRecord()
{
    if (roads.size() == roads.capacity())
        roads.reserve(roads.size() + 512);
    roads.push_back(RoadRecord{});
    return GetNbItems() - 1;
}

// Expects a slot index above the owner's first point. Runs that start after the owner's start move
// up by n: with the owner at 10 and n = 2, a record starting at 14 goes to 16 and one at 3 stays.
// The owner's count is left to the caller, as are the contents of the zeroed slots.
void StockRoads::OpenPointSlots(int32_t at, int32_t n, int32_t owner)
{
    const int32_t ownerFirst = Road(owner).FirstPoint();
    points.insert(points.begin() + 3 * static_cast<ptrdiff_t>(at), 3 * static_cast<size_t>(n), uint8_t{0});
    for (RoadRecord& r : roads) {
        if (r.Count() > 0 && r.FirstPoint() > ownerFirst)
            r.SetFirstPoint(r.FirstPoint() + n);
    }
}

bool StockRoads::InsertPoint(int32_t road, const QuarterPoint& point, int32_t i)
{
    if (road < 0 || road >= GetNbItems() || i < 0 || i >= Road(road).Count())
        return false;
    RoadRecord& r = Road(road);
    if (!FitsBox(r, point) || r.Count() >= static_cast<int32_t>(RoadRecord::kMaxPoints)
        || TotalPoints() >= kMaxPointIndex) {
        LogF(kLogChannel, 0, ">? StockRoads::InsertPoint: (%d, %d) does not fit road %d of %d points", point.x,
             point.z, road, r.Count());
        return false;
    }
    // For a road starting at slot 10, inserting after point 2 opens slot 13.
    const int32_t at = r.FirstPoint() + i + 1;
    OpenPointSlots(at, 1, road);
    // The array's address is read after the slot is opened, because the insertion may reallocate
    // it.
    PackInto(points.data() + 3 * static_cast<size_t>(at), r, point);
    r.SetCount(r.Count() + 1);
    return true;
}

bool StockRoads::SetPoint(int32_t road, int32_t i, const QuarterPoint& point)
{
    if (road < 0 || road >= GetNbItems() || i < 0 || i >= Road(road).Count() || !FitsBox(Road(road), point)) {
        LogF(kLogChannel, 0, ">? StockRoads::SetPoint: (%d, %d) does not fit point %d of road %d", point.x, point.z,
             i, road);
        return false;
    }
    const RoadRecord& r = Road(road);
    // Overwrites the slot in place; the road's box and count stay as they were.
    PackInto(points.data() + 3 * static_cast<size_t>(r.FirstPoint() + i), r, point);
    return true;
}

bool StockRoads::SetRoadPoints(int32_t road, const QuarterPoint* quarterPoints, int32_t n)
{
    const char* problem = road < 0 || road >= GetNbItems() ? "no such road" : CheckPolyline(quarterPoints, n);
    // The two extra slots cover the unsharing below, which may open one at each end.
    if (!problem && TotalPoints() + n + 2 > kMaxPointIndex)
        problem = "the point array is full";
    if (problem) {
        LogF(kLogChannel, 0, ">? StockRoads::SetRoadPoints: %s (road %d, %d points)", problem, road, n);
        return false;
    }
    RoadRecord& r = Road(road);
    const int32_t first = r.FirstPoint();
    // Unshare the first point from the previous road and the last from the next one, so the new
    // points overwrite only slots that this road owns alone.
    if (road > 0 && Road(road - 1).Count() > 0
        && Road(road - 1).FirstPoint() + Road(road - 1).Count() - 1 == first) {
        // If the previous road ends in slot 9 and this one holds 9 .. 12, slot 10 is opened, the
        // shared point copied into it and this road becomes 10 .. 13. The previous road keeps slot
        // 9.
        OpenPointSlots(first + 1, 1, road);
        std::memcpy(&points[3 * static_cast<size_t>(first + 1)], &points[3 * static_cast<size_t>(first)], 3);
        r.SetFirstPoint(first + 1);
    }
    if (road + 1 < GetNbItems() && Road(road + 1).Count() > 0
        && Road(road + 1).FirstPoint() == r.FirstPoint() + r.Count() - 1) {
        // The shared point moves up one slot together with the next road's first index, while this
        // road's count stays the same. A run 10 .. 13 then ends just before the next road, which
        // now starts at 14. The old points are out of order after this, which does no harm as they
        // are overwritten below.
        OpenPointSlots(r.FirstPoint() + 1, 1, road);
    }
    if (r.Count() < n) {
        OpenPointSlots(r.FirstPoint() + 1, n - r.Count(), road);
        r.SetCount(n);
    }
    // Computed before packing, since the new offsets are relative to the new minimum.
    const QuarterBox box = BoxOf(quarterPoints, n);
    r.minX = static_cast<int16_t>(box.minX);
    r.minZ = static_cast<int16_t>(box.minZ);
    r.maxX = static_cast<int16_t>(box.maxX);
    r.maxZ = static_cast<int16_t>(box.maxZ);
    int32_t written = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i + 1 < n && quarterPoints[i] == quarterPoints[i + 1])
            continue;
        PackInto(points.data() + 3 * static_cast<size_t>(r.FirstPoint() + written), r, quarterPoints[i]);
        ++written;
    }
    r.SetCount(written);
    return true;
}

// Both halves contain point i: six points split at 2 give three to road and four to the new
// record. The limits on i leave each half at least two points.
int32_t StockRoads::SplitRoad(int32_t road, int32_t i)
{
    if (road < 0 || road >= GetNbItems() || i < 1 || i > Road(road).Count() - 2)
        return -1;
    if (GetNbItems() >= RoadRecord::kMaxRoads || TotalPoints() >= kMaxPointIndex) {
        LogF(kLogChannel, 0, ">? StockRoads::SplitRoad: the store is full (road %d)", road);
        return -1;
    }
    const int32_t added = road + 1;
    InsertRecord(added);
    // Copied after the insertion, which may move the records, and by value because the count of
    // road is changed below.
    const RoadRecord old = Road(road);
    RoadRecord& r = Road(road);
    RoadRecord& split = Road(added);
    // Both halves keep the whole road's box. The packed offsets are relative to its minimum, so
    // tightening it would mean repacking the points.
    split.minX = old.minX;
    split.minZ = old.minZ;
    split.maxX = old.maxX;
    split.maxZ = old.maxZ;
    split.SetType(old.Type());
    split.UpdateC(roadflags::kFlagByte, old.LoadC());
    split.SetFirstPoint(old.FirstPoint() + i);
    split.SetCount(old.Count() - i);
    r.SetCount(i + 1);
    // Each road owns its copy of the split point.
    const int32_t at = split.FirstPoint();
    // With the old run at 10 .. 15 and i = 2, both halves meet in slot 12. Slot 13 is opened and
    // given a copy, so road holds 10 .. 12 and the new record 13 .. 16.
    OpenPointSlots(at + 1, 1, added);
    std::memcpy(&points[3 * static_cast<size_t>(at + 1)], &points[3 * static_cast<size_t>(at)], 3);
    split.SetFirstPoint(at + 1);
    return added;
}

// Slots shared with a neighbour survive: for a run 9 .. 12 shared at both ends, slots 10 and 11
// are removed. Later records drop by one index, and link words are not renumbered.
void StockRoads::DeleteRoad(int32_t road)
{
    if (road < 0 || road >= GetNbItems())
        return;
    const RoadRecord& r = Road(road);
    int32_t runStart = r.FirstPoint();
    int32_t runEnd = r.FirstPoint() + r.Count() - 1;
    if (road > 0 && Road(road - 1).Count() > 0 && Road(road - 1).FirstPoint() + Road(road - 1).Count() - 1 == runStart)
        ++runStart;
    if (road + 1 < GetNbItems() && Road(road + 1).Count() > 0 && Road(road + 1).FirstPoint() == runEnd)
        --runEnd;
    // An empty road, or a single point shared with both neighbours, would give zero or less, so
    // nothing is erased.
    const int32_t removed = std::max(runEnd - runStart + 1, 0);
    if (removed > 0) {
        points.erase(points.begin() + 3 * static_cast<ptrdiff_t>(runStart),
                     points.begin() + 3 * static_cast<ptrdiff_t>(runEnd + 1));
        for (RoadRecord& other : roads) {
            if (other.Count() > 0 && other.FirstPoint() > runEnd)
                other.SetFirstPoint(other.FirstPoint() - removed);
        }
    }
    // Erased last, because the neighbour tests and the index shift above rely on the records still
    // being in place.
    roads.erase(roads.begin() + road);
}
