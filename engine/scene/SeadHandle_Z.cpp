/*
 * Keeps nodes in a grid over x and z so that a rectangle query visits only the cells it covers.
 * Init sizes the table of cell heads and the entry pool; LinkNode puts an entry of the node in
 * each cell its bounds cover, UnlinkNode takes them out, and Gather collects the nodes of a query.
 * A used entry sits in two lists at once, the doubly linked list of its cell and the single chain
 * of its node; a free entry reuses the node link for the free list. Links are pool indices, -1 for
 * none, so they stay valid when the pool moves.
 */
#include "engine/scene/SeadHandle_Z.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(log2 n) for n >= 1, as 2^k - 1.
int32_t PowerOfTwoMask(int32_t n)
{
    // For 100 the loop stops at 64 and gives 63. Comparing with n / 2 keeps the doubling from
    // overflowing for large n.
    int32_t power = 1;
    while (power <= n / 2)
        power *= 2;
    return power - 1;
}

// Cell coordinate of v, floored, held inside the 16-bit range that rectangles store.
int16_t CellCoordinate(float v, float origin, float inverseSize)
{
    const float cell = std::floor((v - origin) * inverseSize);
    // The negated test also catches NaN, which would otherwise reach the integer conversion below,
    // where it is undefined.
    if (!(cell > -32768.0f))
        return -32768;
    if (cell > 32767.0f)
        return 32767;
    return static_cast<int16_t>(cell);
}

} // namespace

SeadHandle_Z::~SeadHandle_Z() = default;

bool SeadHandle_Z::Init(float minXValue, float minZValue, int32_t capacity, float maxXValue, float maxZValue,
                        int32_t columns, int32_t rowCount, float cellW, float cellD)
{
    // Written as !(x > 0), the size tests refuse NaN as well. The cell count is multiplied in 64
    // bits so that it cannot overflow before it is compared.
    if (columns <= 0 || rowCount <= 0 || !(cellW > 0.0f) || !(cellD > 0.0f) || capacity < 0 ||
        capacity > kMaxEntries || int64_t{columns} * rowCount > int64_t{DynArray_Z<int32_t, 32>::kMaxCount} ||
        !std::isfinite(minXValue) || !std::isfinite(minZValue) || !(maxXValue > minXValue) || !(maxZValue > minZValue))
        return false;
    minX = minXValue;
    minZ = minZValue;
    cols = columns;
    rows = rowCount;
    cellWidth = cellW;
    cellDepth = cellD;
    // The far edges follow from whole cells, not from the given maximum: 10 columns of 16 units
    // from 0 end at 160 even if maxXValue is 150. The inverse spans below do use the given
    // extents.
    maxX = minX + static_cast<float>(cols) * cellWidth;
    maxZ = minZ + static_cast<float>(rows) * cellDepth;
    invSpanX = 1.0f / (maxXValue - minXValue);
    invSpanZ = 1.0f / (maxZValue - minZValue);
    invCellWidth = 1.0f / cellWidth;
    invCellDepth = 1.0f / cellDepth;
    colMask = PowerOfTwoMask(cols);
    rowMask = PowerOfTwoMask(rows);
    entries.SetCount(static_cast<uint32_t>(capacity), false);
    cellHeads.SetCount(static_cast<uint32_t>(cols * rows), false);
    Clear();
    return true;
}

void SeadHandle_Z::Clear()
{
    // Chains all entries into the free list in index order. Chain heads and rectangles kept by
    // callers are not touched, so a node linked before still holds its old index.
    const int32_t count = static_cast<int32_t>(entries.GetCount());
    for (int32_t i = 0; i < count; ++i) {
        Entry& e = entries[static_cast<uint32_t>(i)];
        e = Entry{-1, -1, i + 1 < count ? i + 1 : -1, -1, 0, 0, 0, nullptr};
    }
    freeHead = count > 0 ? 0 : -1;
    freeCount = count;
    for (int32_t& head : cellHeads)
        head = -1;
}

bool SeadHandle_Z::CellRange(float loX, float loZ, float hiX, float hiZ, SeadRect& out) const
{
    if (cols == 0)
        return false;
    int16_t x0 = CellCoordinate(loX, minX, invCellWidth);
    int16_t x1 = CellCoordinate(hiX, minX, invCellWidth);
    int16_t z0 = CellCoordinate(loZ, minZ, invCellDepth);
    int16_t z1 = CellCoordinate(hiZ, minZ, invCellDepth);
    // Ordering the corners lets a reversed rectangle work. Cells outside the grid are not clipped:
    // with cells of 10 units, a point 5 units below minX falls in column -1.
    out = SeadRect{x0 < x1 ? x0 : x1, z0 < z1 ? z0 : z1, x0 < x1 ? x1 : x0, z0 < z1 ? z1 : z0};
    return true;
}

bool SeadHandle_Z::GrowPool()
{
    const int32_t count = static_cast<int32_t>(entries.GetCount());
    if (count + kPoolStep > kMaxEntries) {
        PrintUsage("entry pool full");
        LogF(kLogChannel, 0, ">? Sead2D_Z: entry pool full (%d entries), node not registered in every cell", count);
        return false;
    }
    entries.SetCount(static_cast<uint32_t>(count + kPoolStep), true);
    // The last new entry links to the old free head, so entries that were already free are not
    // lost.
    for (int32_t i = count; i < count + kPoolStep; ++i)
        entries[static_cast<uint32_t>(i)] = Entry{-1, -1, i + 1 < count + kPoolStep ? i + 1 : freeHead, -1, 0, 0, 0, nullptr};
    freeHead = count;
    freeCount += kPoolStep;
    return true;
}

int32_t SeadHandle_Z::AllocEntry()
{
    if (freeHead == -1 && !GrowPool())
        return -1;
    // The entry comes back with cell -1 and an old free-list link in nextOfNode; PushInCell then
    // fills every field.
    const int32_t index = freeHead;
    freeHead = entries[static_cast<uint32_t>(index)].nextOfNode;
    --freeCount;
    return index;
}

void SeadHandle_Z::FreeEntry(int32_t index)
{
    // The entry must already be out of its cell list, since the links UnlinkFromCell reads are
    // cleared here. A cell of -1 is what marks an entry as free for UnlinkNode and Compact.
    Entry& e = entries[static_cast<uint32_t>(index)];
    e.cell = -1;
    e.node = nullptr;
    e.nextInCell = -1;
    e.prevInCell = -1;
    e.nextOfNode = freeHead;
    freeHead = index;
    ++freeCount;
}

void SeadHandle_Z::PushInCell(int32_t index, int32_t col, int32_t row, Node_Z& node, int32_t previousOfNode)
{
    const int32_t cell = CellIndex(col, row);
    Entry& e = entries[static_cast<uint32_t>(index)];
    int32_t& head = cellHeads[static_cast<uint32_t>(cell)];
    e.cell = cell;
    e.col = static_cast<int16_t>(col);
    e.row = static_cast<int16_t>(row);
    e.node = &node;
    e.nodeKey = 0;
    e.prevInCell = -1;
    // The entry goes to the front of both lists, so a node's chain runs from the cell linked last
    // back to the first.
    e.nextInCell = head;
    e.nextOfNode = previousOfNode;
    if (head != -1)
        entries[static_cast<uint32_t>(head)].prevInCell = index;
    head = index;
}

void SeadHandle_Z::UnlinkFromCell(const Entry& e)
{
    // Without a predecessor the entry is the head of its cell, so the cell's head must move on
    // instead.
    if (e.prevInCell != -1)
        entries[static_cast<uint32_t>(e.prevInCell)].nextInCell = e.nextInCell;
    else
        cellHeads[static_cast<uint32_t>(e.cell)] = e.nextInCell;
    if (e.nextInCell != -1)
        entries[static_cast<uint32_t>(e.nextInCell)].prevInCell = e.prevInCell;
}

void SeadHandle_Z::ReserveEntries(int64_t wanted)
{
    // The pool still grows in whole steps of 16, but all at once: a node over many cells would
    // otherwise copy the whole pool once per step. Past the cap the allocation itself reports.
    const int64_t count = entries.GetCount();
    // The wish is first cut to the room left under the cap, then reduced by the entries already
    // free. With 32 entries, 5 of them free, and 40 wanted, 35 are missing, which makes 3 steps
    // and 48 new entries.
    const int64_t missing = std::min(wanted, int64_t{kMaxEntries} - (count - freeCount)) - freeCount;
    if (missing <= 0)
        return;
    const int64_t steps = (missing + kPoolStep - 1) / kPoolStep;
    const int32_t added = static_cast<int32_t>(std::min(steps * kPoolStep, int64_t{kMaxEntries} - count));
    if (added <= 0)
        return;
    const int32_t grown = static_cast<int32_t>(count) + added;
    entries.SetCount(static_cast<uint32_t>(grown), true);
    for (int32_t i = static_cast<int32_t>(count); i < grown; ++i)
        entries[static_cast<uint32_t>(i)] = Entry{-1, -1, i + 1 < grown ? i + 1 : freeHead, -1, 0, 0, 0, nullptr};
    freeHead = static_cast<int32_t>(count);
    freeCount += added;
}

void SeadHandle_Z::LinkCells(int32_t& chainHead, Node_Z& node, const SeadRect& rect)
{
    ReserveEntries(CellArea(rect));
    for (int32_t row = rect.z0; row <= rect.z1; ++row) {
        for (int32_t col = rect.x0; col <= rect.x1; ++col) {
            // This can move the pool, so it comes before PushInCell takes references into it.
            const int32_t index = AllocEntry();
            // The cells linked so far stay linked, and chainHead already leads to them, so
            // UnlinkNode can still remove them.
            if (index == -1)
                return;
            PushInCell(index, col, row, node, chainHead);
            chainHead = index;
        }
    }
}

void SeadHandle_Z::LinkNode(int32_t& chainHead, Node_Z& node, SeadRect& nodeRect)
{
    const Sphere& b = node.bounds;
    SeadRect rect;
    if (chainHead == -1) {
        if (!CellRange(b.centre.x - b.radius, b.centre.z - b.radius, b.centre.x + b.radius, b.centre.z + b.radius, rect))
            return;
        nodeRect = rect;
        LinkCells(chainHead, node, rect);
        return;
    }
    // A node that moved without leaving its cells keeps its entries; only a changed rectangle pays
    // for unlinking and linking again.
    if (!CellRange(b.centre.x - b.radius, b.centre.z - b.radius, b.centre.x + b.radius, b.centre.z + b.radius, rect) ||
        rect == nodeRect) {
        node.seadMark = 0;
        return;
    }
    UnlinkNode(nodeRect, chainHead);
    nodeRect = rect;
    LinkCells(chainHead, node, rect);
    node.seadMark = 0;
}

void SeadHandle_Z::UnlinkNode(SeadRect& nodeRect, int32_t& chainHead)
{
    nodeRect = SeadRect{};
    // The chain is followed only through entries in range that are still in a cell and belong
    // to the same node, and never further than the pool is long.
    const Node_Z* owner = IsEntryIndex(chainHead) ? entries[static_cast<uint32_t>(chainHead)].node : nullptr;
    int32_t index = chainHead;
    for (uint32_t steps = 0; IsEntryIndex(index) && steps < entries.GetCount(); ++steps) {
        Entry& e = entries[static_cast<uint32_t>(index)];
        if (e.cell == -1 || e.node != owner)
            break;
        if (e.node != nullptr)
            e.node->seadMark = 0;
        // Read before FreeEntry, which overwrites nextOfNode with the free-list link.
        const int32_t next = e.nextOfNode;
        UnlinkFromCell(e);
        FreeEntry(index);
        index = next;
    }
    chainHead = -1;
}

void SeadHandle_Z::GatherCell(SeadQuery& query, int32_t cell, const SeadRect& rect, uint32_t required, uint32_t excluded)
{
    // Blocking the query's own mark bit reports a node once even when it lies in several visited
    // cells. The bit is still set when Gather returns, so another query with the same bit skips
    // the node until it is cleared.
    const uint32_t blocked = excluded | query.markBit;
    int32_t index = cellHeads[static_cast<uint32_t>(cell)];
    for (uint32_t steps = 0; index != -1 && steps < entries.GetCount(); ++steps) {
        const Entry& e = entries[static_cast<uint32_t>(index)];
        // Advanced before the tests, so that each continue still moves on to the next entry.
        index = e.nextInCell;
        // The table cell also holds the true cells that wrap onto it; only those of the
        // rectangle count.
        if (e.col < rect.x0 || e.col > rect.x1 || e.row < rect.z0 || e.row > rect.z1 || e.node == nullptr)
            continue;
        Node_Z& node = *e.node;
        // All required bits must be set: required 3 against flags 1 leaves 2, and the node is
        // skipped. A node refused for lack of room is not marked.
        if ((blocked & node.flags) != 0 || (required & ~node.flags) != 0 || query.count >= query.capacity)
            continue;
        node.flags |= query.markBit;
        *query.next++ = SeadResult{0, node.datas, &node, node.object};
        ++query.count;
    }
}

int32_t SeadHandle_Z::Gather(SeadQuery& query, uint32_t required, uint32_t excluded)
{
    SeadRect rect;
    if (!CellRange(query.rect[0], query.rect[1], query.rect[2], query.rect[3], rect))
        return 0;
    // A rectangle wider than the table visits each table column (or row) once; a narrower one
    // visits its own, which then map to distinct table cells.
    const bool allColumns = rect.x1 - rect.x0 > colMask;
    const bool allRows = rect.z1 - rect.z0 > rowMask;
    // With a mask of 63, columns 10 to 73 are 64 distinct table columns and are visited as they
    // are; 10 to 74 would meet one twice, so 0 to 63 are walked instead.
    const int32_t firstRow = allRows ? 0 : rect.z0;
    const int32_t lastRow = allRows ? rowMask : rect.z1;
    const int32_t firstCol = allColumns ? 0 : rect.x0;
    const int32_t lastCol = allColumns ? colMask : rect.x1;
    for (int32_t row = firstRow; row <= lastRow; ++row)
        for (int32_t col = firstCol; col <= lastCol; ++col)
            GatherCell(query, CellIndex(col, row), rect, required, excluded);

    const float centreX = (query.rect[0] + query.rect[2]) * 0.5f;
    const float centreZ = (query.rect[1] + query.rect[3]) * 0.5f;
    const float halfX = (query.rect[2] - query.rect[0]) * 0.5f;
    const float halfZ = (query.rect[3] - query.rect[1]) * 0.5f;
    // The radius of the circle around the query rectangle: a 6 by 8 rectangle gives 5. Results
    // whose bounds miss this circle stay in the list with overlap 0.
    const float radius = std::sqrt(halfX * halfX + halfZ * halfZ);
    for (int32_t i = 0; i < query.count; ++i) {
        SeadResult& result = query.results[i];
        const Sphere& b = result.node->bounds;
        const float dx = b.centre.x - centreX;
        const float dz = b.centre.z - centreZ;
        const float reach = radius + b.radius;
        result.overlap = reach * reach > dx * dx + dz * dz ? 1 : 0;
    }
    return query.count;
}

void SeadHandle_Z::Compact(int32_t spare)
{
    if (spare < 0)
        spare = 0;
    int32_t lastUsed = -1;
    for (int32_t i = static_cast<int32_t>(entries.GetCount()) - 1; i >= 0; --i) {
        if (entries[static_cast<uint32_t>(i)].cell != -1) {
            lastUsed = i;
            break;
        }
    }
    // Only the tail is trimmed; used entries are not moved, because nodes and cells refer to them
    // by index. If 0, 2 and 5 are used and spare is 4, the size becomes 10.
    int32_t size = lastUsed + 1 + spare;
    if (size > kMaxEntries)
        size = kMaxEntries;
    entries.SetCount(static_cast<uint32_t>(size), false);
    freeHead = -1;
    freeCount = 0;
    // Walking down makes the rebuilt free list start at the lowest free index: 1, 3, 4, 6 and so
    // on in that example, with freeCount 7.
    for (int32_t i = size - 1; i >= 0; --i) {
        Entry& e = entries[static_cast<uint32_t>(i)];
        if (i > lastUsed)
            e = Entry{-1, -1, -1, -1, 0, 0, 0, nullptr};
        if (e.cell != -1)
            continue;
        e.nextOfNode = freeHead;
        freeHead = i;
        ++freeCount;
    }
}

void SeadHandle_Z::CheckFreeList() const
{
    if (checkFlag == 0)
        return;
    int32_t walked = 0;
    // The walk stops one past freeCount, so a looped list ends too and fails the check below.
    for (int32_t index = freeHead; IsEntryIndex(index) && walked <= freeCount; ++walked)
        index = entries[static_cast<uint32_t>(index)].nextOfNode;
    ENGINE_CHECK(walked == freeCount, "Sead2D_Z free list disagrees with its count");
}

bool SpheresIntersect(const float a[4], const float b[4])
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    const float reach = a[3] + b[3];
    // Squared lengths avoid a square root. Spheres that only touch do not intersect: radii 2 and 3
    // at distance 5 compare 25 with 25.
    return dx * dx + dy * dy + dz * dz < reach * reach;
}
