#include "worldgen/roads/BuilderRoads.h"

#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kMaxRoadMarkPoints = 10000;

} // namespace

// A cell's marks as one value of marksByCell: a bit per kind it carries (kind k is bit k) and,
// above them, its latest kind; -1 for none.
namespace {

constexpr int32_t kLatestShift = 16;

int32_t ClampToGrid(int32_t v)
{
    return std::clamp(v, -32768, 32767);
}

/// The kinds a search reaches a goal on, as bits: all but blocked, source and neutral.
constexpr int32_t kGoalKinds = 0xFFFF & ~(1 << BuilderRoads::MARK_BLOCKED | 1 << BuilderRoads::MARK_SOURCE |
                                          1 << BuilderRoads::MARK_NEUTRAL | 1);

/// 1 when a cell's value has a goal kind for its latest mark, else 0.
int32_t LatestIsGoal(int32_t held)
{
    return held < 0 ? 0 : (kGoalKinds >> ((held >> kLatestShift) & 15)) & 1;
}

/// Adds kind to a cell's value, or makes it the latest again: true when it was added.
bool AddMarkKind(int32_t& held, uint8_t kind)
{
    const int32_t kinds = held < 0 ? 0 : held & ((1 << kLatestShift) - 1);
    const int32_t bit = 1 << kind;
    // A kind is never held twice by one cell; marking again makes it the cell's latest mark,
    // so a block laid after a neutral mark blocks again.
    held = kinds | bit | (kind << kLatestShift);
    return (kinds & bit) == 0;
}

} // namespace

void BuilderRoads::ClearMarks()
{
    marksByCell.Clear();
    markCount = 0;
    goalMarkedCells = 0;
}

bool BuilderRoads::MarkCell(uint8_t kind, int32_t x, int32_t z)
{
    if (kind > kLastMarkKind)
        return false;
    int32_t& held = marksByCell.Touch(ClampToGrid(x), ClampToGrid(z));
    goalMarkedCells -= LatestIsGoal(held);
    const bool added = AddMarkKind(held, kind);
    goalMarkedCells += LatestIsGoal(held);
    if (added)
        ++markCount;
    return added;
}

void BuilderRoads::MarkRect(uint8_t kind, int32_t x0, int32_t x1, int32_t z0, int32_t z1)
{
    if (kind > kLastMarkKind || x0 > x1 || z0 > z1)
        return;
    // Cells beyond the grid are its edge cells, as in MarkCell: marking one again changes nothing.
    x0 = ClampToGrid(x0);
    x1 = ClampToGrid(x1);
    z0 = ClampToGrid(z0);
    z1 = ClampToGrid(z1);
    constexpr int32_t kPageMask = RoadCellIndex::kPageSide - 1;
    int32_t added = 0;
    int64_t goalsBefore = 0;
    // Page by page: the part of the rectangle on one page is one block of rows there.
    for (int32_t pz = z0; pz <= z1; pz = (pz | kPageMask) + 1) {
        const int32_t rows = std::min(z1, pz | kPageMask) - pz + 1;
        for (int32_t px = x0; px <= x1; px = (px | kPageMask) + 1) {
            const int32_t columns = std::min(x1, px | kPageMask) - px + 1;
            int32_t* row = &marksByCell.Touch(px, pz);
            for (int32_t r = 0; r < rows; ++r, row += RoadCellIndex::kPageSide) {
                for (int32_t c = 0; c < columns; ++c) {
                    goalsBefore += LatestIsGoal(row[c]);
                    added += AddMarkKind(row[c], kind) ? 1 : 0;
                }
            }
        }
    }
    markCount += added;
    // Every cell of the rectangle now has kind for its latest mark.
    const int64_t cells = int64_t{x1 - x0 + 1} * (z1 - z0 + 1);
    goalMarkedCells += ((kGoalKinds >> kind) & 1) * cells - goalsBefore;
}

bool BuilderRoads::HasMark(uint8_t kind, int32_t x, int32_t z) const
{
    if (kind > kLastMarkKind || !OnGrid(x, z))
        return false;
    const int32_t held = marksByCell.Find(x, z);
    return held >= 0 && ((held >> kind) & 1) != 0;
}

uint8_t BuilderRoads::CellMark(int32_t x, int32_t z) const
{
    if (!OnGrid(x, z))
        return 0;
    const int32_t held = marksByCell.Find(x, z);
    return held < 0 ? 0 : static_cast<uint8_t>(held >> kLatestShift);
}

void BuilderRoads::MarkSquare(uint8_t kind, int32_t x, int32_t z, int32_t r)
{
    MarkRect(kind, x - r, x + r, z - r, z + r);
}

void BuilderRoads::MarkSquareAfter(uint8_t kind, int32_t x, int32_t z, int32_t r, LineSquare& previous)
{
    if (!previous.any) {
        MarkSquare(kind, x, z, r);
        previous = {true, x, z};
        return;
    }
    // Marking a cell again with the kind it got from this line changes nothing a lookup sees (the
    // kind is already the cell's latest), so the cells the previous square covered are skipped:
    // a thick line then costs a strip of cells per step, not a square. What is left is the rows
    // below and above the previous square's, and in its rows the cells left and right of it.
    const int32_t overlapLow = std::max(z, previous.z) - r;
    const int32_t overlapHigh = std::min(z, previous.z) + r;
    // Most of the four parts are empty: they are not worth a call.
    const auto part = [this, kind](int32_t x0, int32_t x1, int32_t z0, int32_t z1) {
        if (x0 <= x1 && z0 <= z1)
            MarkRect(kind, x0, x1, z0, z1);
    };
    part(x - r, x + r, z - r, std::min(overlapLow - 1, z + r));
    part(x - r, x + r, std::max(overlapHigh + 1, z - r), z + r);
    part(x - r, std::min(x + r, previous.x - r - 1), overlapLow, overlapHigh);
    part(std::max(x - r, previous.x + r + 1), x + r, overlapLow, overlapHigh);
    previous = {true, x, z};
}

void BuilderRoads::MarkLine(uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r)
{
    LineSquare previous;
    MarkLineAfter(kind, x0, z0, x1, z1, r, previous);
}

void BuilderRoads::MarkLineAfter(uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r,
                                 LineSquare& previous)
{
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dz = std::abs(z1 - z0);
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t sz = z1 >= z0 ? 1 : -1;
    const bool alongX = dx >= dz;
    const int32_t major = alongX ? dx : dz;
    const int32_t minor = alongX ? dz : dx;
    int32_t x = x0;
    int32_t z = z0;
    // The error starts at minus half the major length; each minor step marks the cells before
    // and after it, so the line has no diagonal gaps.
    int32_t error = -(major / 2);
    for (int32_t k = 0; k < major; ++k) {
        MarkSquareAfter(kind, x, z, r, previous);
        error += minor;
        if (error > 0) {
            error -= major;
            if (alongX)
                z += sz;
            else
                x += sx;
            MarkSquareAfter(kind, x, z, r, previous);
        }
        if (alongX)
            x += sx;
        else
            z += sz;
    }
    MarkSquareAfter(kind, x1, z1, r, previous);
}

void BuilderRoads::BlockLine(float x0, float z0, float x1, float z1)
{
    MarkLine(MARK_BLOCKED, CellIndex(x0), CellIndex(z0), CellIndex(x1), CellIndex(z1), 0);
}

void BuilderRoads::BlockCorridor(float w0, float w1, float ext, float x0, float z0, float x1, float z1)
{
    const Vec2f p0(x0, z0);
    const Vec2f p1(x1, z1);
    Vec2f u = p1 - p0;
    if (u.LengthSq() > 1e-6f)
        u = u / u.Length();
    const Vec2f n(-u.y, u.x);
    const Vec2f a = p0 - u * ext + n * w0;
    const Vec2f g = p0 - u * ext - n * w0;
    const Vec2f e = p1 + u * ext + n * w1;
    const Vec2f i = p1 + u * ext - n * w1;
    BlockLine(a.x, a.y, e.x, e.y);
    BlockLine(g.x, g.y, i.x, i.y);
    BlockLine(a.x, a.y, g.x, g.y);
    BlockLine(e.x, e.y, i.x, i.y);
}

void BuilderRoads::MarkPolyline(const Vec2f* points, int32_t n, uint8_t kind, bool cellsOnly, int32_t r)
{
    if (n < 2)
        return;
    int32_t px = CellIndex(points[0].x);
    int32_t pz = CellIndex(points[0].y);
    if (cellsOnly)
        MarkCell(kind, px, pz);
    // The lines share their squares' bookkeeping: a line's first square is the last one's.
    LineSquare previous;
    for (int32_t k = 1; k < n; ++k) {
        const int32_t x = CellIndex(points[k].x);
        const int32_t z = CellIndex(points[k].y);
        if (cellsOnly)
            MarkCell(kind, x, z);
        else
            MarkLineAfter(kind, px, pz, x, z, r, previous);
        px = x;
        pz = z;
    }
}

void BuilderRoads::MarkRoad(int32_t road, int32_t first, int32_t count, uint8_t kind, bool cellsOnly, int32_t r)
{
    if (roads == nullptr || road < 0 || road >= roads->GetNbItems())
        return;
    const int32_t stored = roads->Road(road).Count();
    first = std::max(first, 0);
    count = std::min({count, stored - first, kMaxRoadMarkPoints});
    if (count <= 0)
        return;
    std::vector<Vec2f> points(static_cast<size_t>(count));
    roads->DecodeRoadPolyline(road, first, count, false, points.data());
    MarkPolyline(points.data(), count, kind, cellsOnly, r);
}

void BuilderRoads::FloodMarkRegion(int32_t x, int32_t z)
{
    // The fill walks the border of a kind-5 area; an explicit stack keeps a long border from
    // exhausting the thread's stack.
    std::vector<std::pair<int32_t, int32_t>> pending{{x, z}};
    while (!pending.empty()) {
        const auto [cx, cz] = pending.back();
        pending.pop_back();
        bool besideRegion = false;
        for (int32_t d = 0; d < 8; ++d)
            besideRegion = besideRegion || HasMark(MARK_REGION, cx + kGridSteps[d][0], cz + kGridSteps[d][1]);
        if (!besideRegion)
            continue;
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t nx = cx + kGridSteps[d][0];
            const int32_t nz = cz + kGridSteps[d][1];
            if (HasMark(MARK_REGION, nx, nz) || HasMark(MARK_REGION_INNER, nx, nz) || HasMark(MARK_REGION_BORDER, nx, nz))
                continue;
            MarkCell(MARK_REGION_BORDER, nx, nz);
            pending.push_back({nx, nz});
        }
    }
}
