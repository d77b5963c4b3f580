/*
 * Loads, lays out, fills and queries a grid that maps cells to runs of patch numbers. A grid comes
 * either from a stream or from CellGrid_Layout followed by CellGrid_SetRuns, which fills the cells
 * that the layout sized; both ways decode the same parameter block and pass the same consistency
 * check. Queries bring their shape into grid axes, gather patches cell by cell and share the mark
 * bits that keep a patch from being reported twice. Those bits must be clear again when a query
 * ends, or the next one would skip patches.
 */
#include "engine/geometry/CellGrid.h"

#include "engine/io/StoredArray.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kGridLog = 1;
constexpr float kCellMargin = 0.0001f;

// Copies the bytes out, since a cast pointer into a byte block could break alignment and aliasing
// rules.
float FloatAt(const uint8_t* block, size_t offset)
{
    float v;
    std::memcpy(&v, block + offset, sizeof(v));
    return v;
}

int32_t IntAt(const uint8_t* block, size_t offset)
{
    int32_t v;
    std::memcpy(&v, block + offset, sizeof(v));
    return v;
}

// Each group of three floats sits in a slot of four, and the fourth is skipped: frame[1][2] comes
// from byte 48 + 16 + 8 = 72. The first 48 bytes are not decoded. The integers at the end are
// packed, with nx × nz ahead of the three counts. CellGrid_Layout writes in this same order, so
// the two must change together.
void Decode(SurfaceCellGrid& g)
{
    const uint8_t* b = g.parameters;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.frame[r][c] = FloatAt(b, 48 + 16 * r + 4 * c);
    for (int a = 0; a < 3; ++a) {
        g.size[a] = FloatAt(b, 96 + 4 * a);
        g.half[a] = FloatAt(b, 112 + 4 * a);
        g.largestCell[a] = FloatAt(b, 128 + 4 * a);
        g.cellSize[a] = FloatAt(b, 160 + 4 * a);
        g.inverseCell[a] = FloatAt(b, 176 + 4 * a);
        g.n[a] = IntAt(b, 196 + 4 * a);
    }
    g.centre = Vec3f(FloatAt(b, 144), FloatAt(b, 148), FloatAt(b, 152));
    g.nxnz = IntAt(b, 192);
}

void SizeScratch(SurfaceCellGrid& g)
{
    // For 40 covered patches this makes 2 words, and patch 39 uses bit 7 of word 1.
    g.marks.assign((g.coveredFaces >> 5) + 1, 0u);
    // One entry per covered patch is enough because the marks let each patch in once.
    g.results.assign(g.coveredFaces, 0);
    g.resultCount = 0;
}

/// What a grid must hold for its queries to stay inside its lists; null when it does.
const char* Fault(const SurfaceCellGrid& g)
{
    for (int a = 0; a < 3; ++a) {
        if (g.n[a] <= 0)
            return "a cell count is not positive";
        for (const float v : {g.size[a], g.half[a], g.largestCell[a], g.cellSize[a], g.inverseCell[a]})
            if (!std::isfinite(v))
                return "a size is not finite";
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(g.frame[a][c]))
                return "a frame value is not finite";
    }
    if (!std::isfinite(g.centre.x) || !std::isfinite(g.centre.y) || !std::isfinite(g.centre.z))
        return "the centre is not finite";
    // Multiplied one count at a time, each partial product checked against the list, so that no
    // damaged count can overflow the product.
    const int64_t listed = g.cells.GetCount();
    // The counts are positive, so a partial product never shrinks: once it passes the list length,
    // the full product cannot match. For 4 × 3 × 2 the steps are 4, 12, 24.
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        cells *= g.n[a];
        if (cells > listed)
            return "nx x ny x nz is not the cell count";
    }
    // nxnz is checked as well because the queries use it as their y stride.
    if (cells != listed || int64_t{g.n[0]} * g.n[2] != g.nxnz)
        return "nx x ny x nz is not the cell count";
    // A run may end exactly at the end of the patch list, so an empty run placed there passes.
    for (const SurfaceCellGrid::Cell& cell : g.cells)
        if (uint32_t{cell.first} + cell.count > g.faces.GetCount())
            return "a cell's run passes the patch list";
    // Patch numbers index the mark words and bound the result list, both sized from the covered
    // count.
    for (const uint16_t patch : g.faces)
        if (patch >= g.coveredFaces)
            return "a patch number is past the covered count";
    return nullptr;
}

// Appends the cell's patches that this query has not met yet. Patch 70, for instance, is tracked
// by bit 6 of word 2. It resets nothing itself: the caller zeroes resultCount before the first
// cell and clears the marks after the last. An index outside the cell list adds nothing.
void CollectCell(SurfaceCellGrid& g, int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(g.cells.GetCount()))
        return;
    const SurfaceCellGrid::Cell& cell = g.cells[static_cast<uint32_t>(index)];
    for (uint32_t i = cell.first; i < uint32_t{cell.first} + cell.count; ++i) {
        const uint16_t patch = g.faces[i];
        uint32_t& word = g.marks[patch >> 5];
        const uint32_t bit = 1u << (patch & 31);
        if ((word & bit) != 0)
            continue;
        word |= bit;
        g.results[static_cast<size_t>(g.resultCount++)] = patch;
    }
}

// A mark is set only together with a result, so without results there is nothing to clear.
void ClearMarks(SurfaceCellGrid& g)
{
    if (g.resultCount != 0)
        std::fill(g.marks.begin(), g.marks.end(), 0u);
}

// Takes the dot product of v with each column of the frame. Points must have the grid's centre
// subtracted first; directions go in as they are.
void ToGridAxes(const SurfaceCellGrid& g, const Vec3f& v, float (&out)[3])
{
    for (int a = 0; a < 3; ++a)
        out[a] = v.x * g.frame[0][a] + v.y * g.frame[1][a] + v.z * g.frame[2][a];
}

} // namespace

bool CellGrid_Read(ByteReader& cursor, SurfaceCellGrid& grid)
{
    // Everything is read into a local grid and moved out at the end, which leaves the caller's
    // grid untouched on each failure.
    SurfaceCellGrid read;
    const bool lists = ReadStreamArray(cursor, read.cells, 4,
                                       [](ByteReader& c) {
                                           const uint16_t first = c.ReadU16();
                                           return SurfaceCellGrid::Cell{first, c.ReadU16()};
                                       }) &&
                       ReadStreamArray(cursor, read.faces, 2, [](ByteReader& c) { return c.ReadU16(); });
    if (!lists || !cursor.ReadBytes(read.parameters, sizeof(read.parameters))) {
        LogF(kGridLog, 0, ">? cell grid: the block runs past the payload");
        return false;
    }
    // The covered count follows the parameter block in the stream; ReadU32 returns only the value,
    // so a short read shows up through Failed.
    read.coveredFaces = cursor.ReadU32();
    if (cursor.Failed()) {
        LogF(kGridLog, 0, ">? cell grid: the block runs past the payload");
        return false;
    }
    Decode(read);
    if (const char* fault = Fault(read)) {
        LogF(kGridLog, 0, ">? cell grid refused: %s", fault);
        return false;
    }
    SizeScratch(read);
    grid = std::move(read);
    return true;
}

void CellGrid_Layout(SurfaceCellGrid& grid, const Vec3f& centre, const Vec3f& size, int32_t nx, int32_t ny, int32_t nz)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    const float s[3] = {size.x, size.y, size.z};
    const int32_t n[3] = {nx, ny, nz};
    // The three points the tool built the grid from: two corners and the centre.
    for (const Vec3f& p : {centre - size * 0.5f, centre + size * 0.5f, centre}) {
        w.WriteF32(p.x);
        w.WriteF32(p.y);
        w.WriteF32(p.z);
        w.WriteF32(1.0f);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            w.WriteF32(r == c ? 1.0f : 0.0f);
    for (int a = 0; a < 3; ++a)
        w.WriteF32(s[a]);
    w.WriteF32(1.0f);
    for (int a = 0; a < 3; ++a)
        w.WriteF32(s[a] * 0.5f);
    w.WriteF32(0.5f);
    // Just under the cell count, so a coordinate clamped to it truncates to the last cell: for 4
    // cells, 3.9999 becomes 3.
    for (int a = 0; a < 3; ++a)
        w.WriteF32(static_cast<float>(n[a]) - kCellMargin);
    w.WriteF32(0.0f);
    w.WriteF32(centre.x);
    w.WriteF32(centre.y);
    w.WriteF32(centre.z);
    w.WriteF32(1.0f);
    for (int a = 0; a < 3; ++a)
        w.WriteF32(s[a] / static_cast<float>(n[a]));
    w.WriteF32(1.0f);
    // A side of zero size gets an inverse of 0, which avoids the division and puts every
    // coordinate in cell 0.
    for (int a = 0; a < 3; ++a)
        w.WriteF32(s[a] > 0.0f ? static_cast<float>(n[a]) / s[a] : 0.0f);
    w.WriteF32(0.0f);
    w.WriteU32(static_cast<uint32_t>(nx * nz));
    for (int a = 0; a < 3; ++a)
        w.WriteU32(static_cast<uint32_t>(n[a]));
    std::memcpy(grid.parameters, bytes.data(), std::min(bytes.size(), sizeof(grid.parameters)));
    // Decoding the block just written gives the fields the same values as reading it from a stream
    // would.
    Decode(grid);
    grid.cells.SetCount(static_cast<uint32_t>(nx * ny * nz), false);
    for (SurfaceCellGrid::Cell& cell : grid.cells)
        cell = SurfaceCellGrid::Cell{0, 0};
}

// Joins the per-cell lists into one and records where each begins: {3, 5}, {} and {5} become the
// list 3, 5, 5 with runs (0, 2), (2, 0) and (2, 1). Cells beyond the end of perCell keep the run
// they had. On false, cells may already be rewritten, so the grid should be dropped, as
// CellGrid_Build does with its local one.
bool CellGrid_SetRuns(SurfaceCellGrid& grid, const std::vector<std::vector<uint16_t>>& perCell, uint32_t covered)
{
    std::vector<uint16_t> list;
    for (uint32_t i = 0; i < grid.cells.GetCount() && i < perCell.size(); ++i) {
        // Tested before the casts below, which would otherwise cut the start or length to its low
        // 16 bits.
        if (list.size() > 0xFFFF || perCell[i].size() > 0xFFFF)
            return false;
        grid.cells[i] = SurfaceCellGrid::Cell{static_cast<uint16_t>(list.size()), static_cast<uint16_t>(perCell[i].size())};
        list.insert(list.end(), perCell[i].begin(), perCell[i].end());
    }
    grid.faces.SetCount(static_cast<uint32_t>(list.size()), false);
    for (uint32_t i = 0; i < grid.faces.GetCount(); ++i)
        grid.faces[i] = list[i];
    grid.coveredFaces = covered;
    SizeScratch(grid);
    // Also refuses patch numbers that are not below covered.
    return Fault(grid) == nullptr;
}

void CellGrid_CollectSphere(const Sphere& sphere, SurfaceCellGrid& grid)
{
    grid.resultCount = 0;
    float g[3];
    ToGridAxes(grid, sphere.centre - grid.centre, g);
    int32_t lo[3];
    int32_t hi[3];
    for (int a = 0; a < 3; ++a) {
        // Gives a half-open range of cells per axis. With half size 2, unit cells, a centre at 0.2
        // and radius 0.5, low is trunc(1.7) = 1 and high is trunc(3.7) = 3, so cells 1 and 2 are
        // visited.
        const float low = std::trunc((g[a] - sphere.radius + grid.half[a]) * grid.inverseCell[a]);
        const float high = std::trunc((g[a] + sphere.radius + grid.half[a]) * grid.inverseCell[a] + 1.0f);
        // Written so that a NaN fails too.
        if (!(high >= 0.0f) || !(low < static_cast<float>(grid.n[a])))
            return;
        // Limits are applied while still in float, because converting a float outside the
        // integer's range is undefined.
        lo[a] = low > 0.0f ? static_cast<int32_t>(low) : 0;
        hi[a] = high < static_cast<float>(grid.n[a]) ? static_cast<int32_t>(high) : grid.n[a];
    }
    for (int32_t x = lo[0]; x < hi[0]; ++x)
        for (int32_t z = lo[2]; z < hi[2]; ++z)
            for (int32_t y = lo[1]; y < hi[1]; ++y)
                CollectCell(grid, x + int64_t{z} * grid.n[0] + int64_t{y} * grid.nxnz);
    ClearMarks(grid);
}

namespace {

/// The walk from the entry cell: each step crosses the face that the segment reaches first
/// among the axes that still have steps to make.
void WalkCells(SurfaceCellGrid& grid, int32_t (&cell)[3], float (&fraction)[3], int32_t (&steps)[3],
               const float (&speed)[3])
{
    const int64_t stride[3] = {1, grid.nxnz, grid.n[0]};   // x, y, z
    int64_t index = cell[0] + int64_t{cell[2]} * grid.n[0] + int64_t{cell[1]} * grid.nxnz;
    // The number of steps is fixed by the entry and exit cells, so the walk ends there however the
    // fractions round. It also means at least one axis has steps left in every pass of the loop.
    const int32_t total = std::abs(steps[0]) + std::abs(steps[1]) + std::abs(steps[2]);
    for (int32_t step = 0; step < total; ++step) {
        CollectCell(grid, index);
        float time[3] = {};
        int moving[3] = {};
        int count = 0;
        for (int a = 0; a < 3; ++a) {
            if (steps[a] == 0)
                continue;
            // Distance along the segment to the next face on this axis. At fraction 0.25, a speed
            // of 0.5 cells per unit reaches the upper face after 1.5, and a speed of -0.5 reaches
            // the lower face after 0.5.
            time[a] = speed[a] > 0.0f ? (1.0f - fraction[a]) / speed[a]
                                      : (speed[a] < 0.0f ? fraction[a] / -speed[a] : 1e30f);
            moving[count++] = a;
        }
        int axis = moving[count - 1];
        if (count == 3) {
            if (time[0] < time[1] && time[0] < time[2])
                axis = 0;
            else if (time[1] < time[0] && time[1] < time[2])
                axis = 1;
            else
                axis = 2;
        } else if (count == 2) {
            axis = time[moving[0]] < time[moving[1]] ? moving[0] : moving[1];
        }
        const float t = time[axis];
        // The other axes move on by the same distance, including those with no steps left.
        for (int a = 0; a < 3; ++a)
            if (a != axis)
                fraction[a] += speed[a] * t;
        const int32_t direction = steps[axis] > 0 ? 1 : -1;
        // The new cell is entered through its lower face when going up and its upper face when
        // going down.
        fraction[axis] = direction > 0 ? 0.0f : 1.0f;
        steps[axis] -= direction;
        cell[axis] += direction;
        // x moves the index by 1, z by nx and y by nx × nz.
        index += direction * stride[axis];
    }
    // The loop collects before it steps, so the exit cell is still due; with no steps it is the
    // only cell.
    CollectCell(grid, index);
}

} // namespace

bool CellGrid_CollectSegment(SurfaceCellGrid& grid, const Segment& segment)
{
    float o[3];
    float d[3];
    ToGridAxes(grid, segment.origin - grid.centre, o);
    ToGridAxes(grid, segment.direction, d);
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(o[a]) || !std::isfinite(d[a]) || !std::isfinite(segment.length))
            return false;
    // Clips the segment to the grid's box one axis at a time; t0 ends as the entry distance and t1
    // as the exit.
    float t0 = 0.0f;
    float t1 = segment.length;
    for (int a = 0; a < 3; ++a) {
        // A segment parallel to this pair of faces never crosses them, so it is either between
        // them or misses the box.
        if (d[a] == 0.0f) {
            if (o[a] < -grid.half[a] || o[a] > grid.half[a])
                return false;
            continue;
        }
        float ta = (-grid.half[a] - o[a]) / d[a];
        float tb = (grid.half[a] - o[a]) / d[a];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (!(t0 <= t1))
            return false;
    }
    int32_t cell[3];
    float fraction[3];
    int32_t steps[3];
    float speed[3];
    for (int a = 0; a < 3; ++a) {
        const float entry = o[a] + d[a] * t0;
        const float exit = entry + d[a] * (t1 - t0);
        // The clamp absorbs rounding at the box's faces, so the truncated cell stays between 0 and
        // n - 1.
        const float c0 = std::clamp((entry + grid.half[a]) * grid.inverseCell[a], 0.0f, grid.largestCell[a]);
        const float c1 = std::clamp((exit + grid.half[a]) * grid.inverseCell[a], 0.0f, grid.largestCell[a]);
        cell[a] = static_cast<int32_t>(std::trunc(c0));
        fraction[a] = c0 - static_cast<float>(cell[a]);
        steps[a] = static_cast<int32_t>(std::trunc(c1)) - cell[a];
        // In cells per unit of segment length, the unit WalkCells measures its fractions in.
        speed[a] = d[a] * grid.inverseCell[a];
    }
    grid.resultCount = 0;
    WalkCells(grid, cell, fraction, steps, speed);
    ClearMarks(grid);
    return true;
}
