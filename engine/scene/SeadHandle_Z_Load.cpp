#include "engine/scene/SeadHandle_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>

#include <cmath>
#include <vector>

// The stored grid, read and checked aside so that a bad payload leaves the grid as it was.
struct SeadHandle_Z::StoredGrid {
    float floats[6] = {};       // minX, minZ, maxX, maxZ, invSpanX, invSpanZ
    int32_t cols = 0;
    int32_t rows = 0;
    float cell[4] = {};         // cellWidth, cellDepth, invCellWidth, invCellDepth
    int32_t colMask = 0;
    int32_t rowMask = 0;
    int32_t freeHead = -1;
    int32_t freeCount = 0;
    DynArray_Z<int32_t, 32> cellHeads;
    DynArray_Z<Entry, 32> entries;
};

namespace {

constexpr size_t kStoredEntryBytes = 24;

int32_t MaskOf(int32_t n)
{
    int32_t power = 1;
    while (power <= n / 2)
        power *= 2;
    return power - 1;
}

bool Fail(const char* what, size_t position)
{
    LogF(kLogChannel, 0, ">? Sead2D_Z payload: %s at byte %zu", what, position);
    return false;
}

// Caps that real worlds stay well inside. Cells are laid out in whole units, and a cell under
// one unit makes an ordinary node cover thousands of cells; past 2^24 a float no longer holds
// whole units, so cell edges there would not be exact. A table side never passes what the
// 16-bit true cell coordinates of the entries can name.
constexpr float kMinCellSize = 1.0f;
constexpr float kMaxCoordinate = 16777216.0f;
constexpr int32_t kMaxTableSide = 32767;
// Stored reciprocals and extents were computed in single precision from the sizes.
constexpr float kRelativeSlack = 1.0e-4f;

bool Near(float stored, double expected, double absoluteSlack = 0.0)
{
    return std::fabs(double{stored} - expected) <= kRelativeSlack * std::fabs(expected) + absoluteSlack;
}

// A float edge far from the origin is only as exact as its last bits: a few units in the last place.
double EdgeSlack(float a, float b) { return 4.0 * std::max(std::fabs(double{a}), std::fabs(double{b})) * 0x1p-23; }

bool InWorld(float v) { return std::fabs(v) <= kMaxCoordinate; }

// Every field the queries and links compute with must agree with the cell counts and sizes it
// was made from: a reciprocal or an extent that disagrees maps ordinary positions to cells far
// outside the table, and one node then asks for millions of entries.
bool HeaderIsUsable(const SeadHandle_Z::StoredGrid& g, uint32_t cellCount)
{
    for (float f : g.floats)
        if (!std::isfinite(f))
            return false;
    for (float f : g.cell)
        if (!std::isfinite(f))
            return false;
    if (g.cols == 0)
        return g.rows >= 0 && cellCount == 0;
    if (g.cols < 0 || g.rows <= 0 || g.cols > kMaxTableSide || g.rows > kMaxTableSide ||
        int64_t{g.cols} * g.rows != int64_t{cellCount} || g.colMask != MaskOf(g.cols) || g.rowMask != MaskOf(g.rows))
        return false;
    const float width = g.cell[0];
    const float depth = g.cell[1];
    if (!(width >= kMinCellSize && depth >= kMinCellSize && width <= kMaxCoordinate && depth <= kMaxCoordinate))
        return false;
    if (!Near(g.cell[2], 1.0 / width) || !Near(g.cell[3], 1.0 / depth))
        return false;
    const float minX = g.floats[0];
    const float minZ = g.floats[1];
    const double spanX = static_cast<double>(g.cols) * width;
    const double spanZ = static_cast<double>(g.rows) * depth;
    if (!InWorld(minX) || !InWorld(minZ) || !InWorld(g.floats[2]) || !InWorld(g.floats[3]))
        return false;
    if (!Near(g.floats[2] - minX, spanX, EdgeSlack(minX, g.floats[2])) ||
        !Near(g.floats[3] - minZ, spanZ, EdgeSlack(minZ, g.floats[3])))
        return false;
    // The spans the grid was asked for are free, but never empty, negative or past the world.
    return g.floats[4] > 0.0f && g.floats[5] > 0.0f && 1.0 / g.floats[4] <= 2.0 * kMaxCoordinate && 1.0 / g.floats[5] <= 2.0 * kMaxCoordinate;
}

bool InRange(int32_t index, uint32_t count) { return index == -1 || (index >= 0 && static_cast<uint32_t>(index) < count); }

// Every cell list and the free list must be well linked, without loops or shared entries, so
// that walks over them end and unlinking keeps them whole.
bool ListsAreSound(SeadHandle_Z::StoredGrid& g)
{
    const uint32_t entryCount = g.entries.GetCount();
    const uint32_t cellCount = g.cellHeads.GetCount();
    std::vector<uint8_t> seen(entryCount, 0);
    for (const SeadHandle_Z::Entry& e : g.entries) {
        if (!InRange(e.nextInCell, entryCount) || !InRange(e.prevInCell, entryCount) ||
            !InRange(e.nextOfNode, entryCount) || !InRange(e.cell, cellCount))
            return false;
    }
    uint32_t linked = 0;
    for (uint32_t c = 0; c < cellCount; ++c) {
        int32_t previous = -1;
        for (int32_t i = g.cellHeads[c]; i != -1; i = g.entries[static_cast<uint32_t>(i)].nextInCell) {
            if (!InRange(i, entryCount) || seen[static_cast<uint32_t>(i)] != 0)
                return false;
            const SeadHandle_Z::Entry& e = g.entries[static_cast<uint32_t>(i)];
            const int32_t cell = (e.row & g.rowMask) * g.cols + (e.col & g.colMask);
            if (e.cell != static_cast<int32_t>(c) || e.prevInCell != previous || cell != e.cell)
                return false;
            seen[static_cast<uint32_t>(i)] = 1;
            previous = i;
            ++linked;
        }
    }
    for (const SeadHandle_Z::Entry& e : g.entries)
        if (e.cell != -1 && linked-- == 0)
            return false;
    if (linked != 0)
        return false;
    int32_t walked = 0;
    for (int32_t i = g.freeHead; i != -1; i = g.entries[static_cast<uint32_t>(i)].nextOfNode) {
        if (!InRange(i, entryCount) || seen[static_cast<uint32_t>(i)] != 0 || g.entries[static_cast<uint32_t>(i)].cell != -1)
            return false;
        seen[static_cast<uint32_t>(i)] = 1;
        ++walked;
    }
    return walked == g.freeCount;
}

} // namespace

bool SeadHandle_Z::Load(ByteReader& reader)
{
    StoredGrid g;
    for (float& f : g.floats)
        f = reader.ReadF32();
    g.cols = reader.ReadI32();
    g.rows = reader.ReadI32();
    for (float& f : g.cell)
        f = reader.ReadF32();
    g.colMask = reader.ReadI32();
    g.rowMask = reader.ReadI32();
    g.freeHead = reader.ReadI32();
    g.freeCount = reader.ReadI32();
    if (reader.Failed())
        return Fail("header cut short", reader.Position());

    const uint32_t cellCount = reader.ReadU32();
    if (reader.Failed() || cellCount > DynArray_Z<int32_t, 32>::kMaxCount || cellCount > reader.Remaining() / 4)
        return Fail("cell count larger than the payload", reader.Position());
    if (!HeaderIsUsable(g, cellCount))
        return Fail("grid header not usable", reader.Position());
    g.cellHeads.SetCount(cellCount, false);
    for (int32_t& head : g.cellHeads)
        head = reader.ReadI32();

    const uint32_t entryCount = reader.ReadU32();
    if (reader.Failed() || entryCount > static_cast<uint32_t>(kMaxEntries) || entryCount > reader.Remaining() / kStoredEntryBytes)
        return Fail("entry count larger than the payload", reader.Position());
    g.entries.SetCount(entryCount, false);
    for (Entry& e : g.entries) {
        e.nextInCell = reader.ReadI32();
        e.prevInCell = reader.ReadI32();
        e.nextOfNode = reader.ReadI32();
        e.cell = reader.ReadI32();
        e.col = static_cast<int16_t>(reader.ReadU16());
        e.row = static_cast<int16_t>(reader.ReadU16());
        e.nodeKey = reader.ReadU32();
        e.node = nullptr;
    }
    if (reader.Failed())
        return Fail("entries cut short", reader.Position());
    if (!ListsAreSound(g))
        return Fail("cell or free lists broken", reader.Position());
    AdoptStored(g);
    return true;
}

void SeadHandle_Z::AdoptStored(StoredGrid& g)
{
    minX = g.floats[0];
    minZ = g.floats[1];
    maxX = g.floats[2];
    maxZ = g.floats[3];
    invSpanX = g.floats[4];
    invSpanZ = g.floats[5];
    cols = g.cols;
    rows = g.rows;
    cellWidth = g.cell[0];
    cellDepth = g.cell[1];
    invCellWidth = g.cell[2];
    invCellDepth = g.cell[3];
    colMask = g.colMask;
    rowMask = g.rowMask;
    freeHead = g.freeHead;
    freeCount = g.freeCount;
    cellHeads = std::move(g.cellHeads);
    entries = std::move(g.entries);
}

void SeadHandle_Z::ResolveWith(const std::function<Node_Z*(uint32_t key)>& keyToNode)
{
    const int32_t count = static_cast<int32_t>(entries.GetCount());
    for (int32_t i = 0; i < count; ++i) {
        Entry& e = entries[static_cast<uint32_t>(i)];
        if (e.cell == -1)
            continue;
        e.node = e.nodeKey != 0 ? keyToNode(e.nodeKey) : nullptr;
        if (e.node == nullptr) {
            UnlinkFromCell(e);
            FreeEntry(i);
            continue;
        }
        NodeHead(*e.node) = -1;
        NodeRect(*e.node) = SeadRect{0x7fff, 0x7fff, -0x8000, -0x8000};
    }
    for (int32_t i = 0; i < count; ++i) {
        Entry& e = entries[static_cast<uint32_t>(i)];
        if (e.cell == -1)
            continue;
        int32_t& head = NodeHead(*e.node);
        SeadRect& rect = NodeRect(*e.node);
        e.nextOfNode = head;
        head = i;
        rect.x0 = std::min(rect.x0, e.col);
        rect.z0 = std::min(rect.z0, e.row);
        rect.x1 = std::max(rect.x1, e.col);
        rect.z1 = std::max(rect.z1, e.row);
    }
}

int32_t& SeadHandle_Z::NodeHead(Node_Z& node) const
{
    return role == SeadRole::Display ? node.displaySeadEntry : node.collisionSeadEntry;
}

SeadRect& SeadHandle_Z::NodeRect(Node_Z& node) const
{
    return role == SeadRole::Display ? node.displaySeadRect : node.collisionSeadRect;
}
