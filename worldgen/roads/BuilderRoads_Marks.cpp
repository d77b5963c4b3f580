#include "worldgen/roads/BuilderRoads.h"

#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>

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

/// The rectangle held to the grid: squares off the grid mark its edge cells.
CellRect ClampToGrid(const CellRect& rect)
{
    return {ClampToGrid(rect.x0), ClampToGrid(rect.x1), ClampToGrid(rect.z0), ClampToGrid(rect.z1)};
}

/// The cells a polyline's squares of half-side r can mark, for its cells first .. last (x, z pairs).
CellRect SquaresReach(const int32_t* cells, int32_t first, int32_t last, int32_t r)
{
    CellRect box{cells[2 * first], cells[2 * first], cells[2 * first + 1], cells[2 * first + 1]};
    for (int32_t k = first + 1; k <= last; ++k) {
        box = {std::min(box.x0, cells[2 * k]), std::max(box.x1, cells[2 * k]), std::min(box.z0, cells[2 * k + 1]),
               std::max(box.z1, cells[2 * k + 1])};
    }
    return ClampToGrid(box.Grown(r));
}

/// The cells of a part of a page, a row of bits per z (bit x - x0 of row z - z0).
struct PartCells {
    static constexpr int32_t kSide = 16;
    int32_t x0 = 0;
    int32_t z0 = 0;
    uint32_t rows[kSide] = {};

    /// Adds the cells xLow .. xHigh by zLow .. zHigh within clip (a rectangle of the part).
    void AddRect(int32_t xLow, int32_t xHigh, int32_t zLow, int32_t zHigh, const CellRect& clip)
    {
        const int32_t left = std::max(xLow, clip.x0) - x0;
        const int32_t right = std::min(xHigh, clip.x1) - x0;
        const int32_t low = std::max(zLow, clip.z0) - z0;
        const int32_t high = std::min(zHigh, clip.z1) - z0;
        if (left > right || low > high)
            return;
        const uint32_t bits = ((2u << right) - 1u) & ~((1u << left) - 1u);
        for (int32_t z = low; z <= high; ++z)
            rows[z] |= bits;
    }
};

/// The steps of a marked line from (x0, z0) to (x1, z1): one cell along its longer (major) axis
/// per step, and a step along the other (minor) one whenever the error, which starts at minus half
/// the major length and gains the minor length per step, rises above 0. Each minor step marks
/// the squares before and after it, so the line has no diagonal gaps.
struct MarkLineSteps {
    bool alongX;
    int32_t major;
    int32_t minor;
    int32_t majorStep;
    int32_t minorStep;
    int32_t majorStart;
    int32_t minorStart;

    MarkLineSteps(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
    {
        const int32_t dx = std::abs(x1 - x0);
        const int32_t dz = std::abs(z1 - z0);
        const int32_t sx = x1 >= x0 ? 1 : -1;
        const int32_t sz = z1 >= z0 ? 1 : -1;
        alongX = dx >= dz;
        major = alongX ? dx : dz;
        minor = alongX ? dz : dx;
        majorStep = alongX ? sx : sz;
        minorStep = alongX ? sz : sx;
        majorStart = alongX ? x0 : z0;
        minorStart = alongX ? z0 : x0;
    }

    /// The minor position and the error before step k: by then the error has taken
    /// ceil((start + k x minor) / major) minor steps and lies in (-major, 0].
    void Before(int32_t k, int32_t& b, int32_t& error) const
    {
        const int64_t startError = -(major / 2);
        const auto taken = static_cast<int32_t>(k == 0 ? 0 : (startError + int64_t{k} * minor + major - 1) / major);
        b = minorStart + taken * minorStep;
        error = static_cast<int32_t>(startError + int64_t{k} * minor - int64_t{taken} * major);
    }

    /// The cell at major position a and minor position b.
    std::pair<int32_t, int32_t> Cell(int32_t a, int32_t b) const { return alongX ? std::pair{a, b} : std::pair{b, a}; }
};

/// Adds to part the squares of half-side r that MarkLineAfter marks within clip (a rectangle of the
/// part) for the line from (x0, z0) to (x1, z1): those of the same steps, so of the same cells.
/// Off the grid's edges a square and its cells on the grid are the same, as MarkRect clamps.
void AddLineSquares(PartCells& part, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r, const CellRect& clip)
{
    const MarkLineSteps line(x0, z0, x1, z1);
    // The steps whose squares meet the clip along the major axis.
    const int32_t low = line.alongX ? clip.x0 : clip.z0;
    const int32_t high = line.alongX ? clip.x1 : clip.z1;
    int32_t first = line.majorStep > 0 ? low - r - line.majorStart : line.majorStart - high - r;
    int32_t last = line.majorStep > 0 ? high + r - line.majorStart : line.majorStart - low + r;
    first = std::max(first, 0);
    last = std::min(last, line.major);
    if (first > last)
        return;
    int32_t b = 0;
    int32_t error = 0;
    line.Before(first, b, error);
    // The squares of the steps between two minor steps share their minor position and follow
    // one another along the major axis: their union is one rectangle, added once (the bits
    // are the same, each cell being added once or many times).
    int32_t runFirst = 0;
    int32_t runLast = 0;
    int32_t runMinor = 0;
    bool running = false;
    const auto addRun = [&] {
        const int32_t majorLow = std::min(runFirst, runLast) - r;
        const int32_t majorHigh = std::max(runFirst, runLast) + r;
        if (line.alongX)
            part.AddRect(majorLow, majorHigh, runMinor - r, runMinor + r, clip);
        else
            part.AddRect(runMinor - r, runMinor + r, majorLow, majorHigh, clip);
    };
    const auto square = [&](int32_t sa, int32_t sb) {
        if (running && sb == runMinor) {
            runLast = sa;
            return;
        }
        if (running)
            addRun();
        running = true;
        runFirst = sa;
        runLast = sa;
        runMinor = sb;
    };
    for (int32_t k = first; k <= last; ++k) {
        const int32_t a = line.majorStart + k * line.majorStep;
        square(a, b);
        if (k == line.major)
            break;
        error += line.minor;
        if (error > 0) {
            error -= line.major;
            b += line.minorStep;
            square(a, b);
        }
    }
    if (running)
        addRun();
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
    goalMarkedCells.clear();
    deferring = false;
    deferredPartLaid = false;
    deferredLines.clear();
    deferredCells.clear();
    deferredRuns.clear();
    laidParts.clear();
}

int32_t BuilderRoads::MarkCount() const
{
    // Laying the kept lines changes nothing a reader sees: they read as laid already.
    if (deferring)
        const_cast<BuilderRoads*>(this)->LayAllDeferred();
    return markCount;
}

void BuilderRoads::DeferMarks()
{
    // Lines laid on a square later must be the only marks there since they were kept.
    if (marksByCell.Empty() && deferredLines.empty()) {
        deferring = true;
        deferredPartLaid = false;
    }
}

bool BuilderRoads::MarkCell(uint8_t kind, int32_t x, int32_t z)
{
    static_assert(kLatestShift == kMarkLatestShift, "CellMark reads the latest kind where it is written");
    if (kind > kLastMarkKind)
        return false;
    if (deferring)
        LayAllDeferred();
    const bool added = AddMarkKind(marksByCell.Touch(ClampToGrid(x), ClampToGrid(z)), kind);
    if (IsGoalKind(kind))
        goalMarkedCells.push_back({static_cast<int16_t>(ClampToGrid(x)), static_cast<int16_t>(ClampToGrid(z))});
    if (added)
        ++markCount;
    return added;
}

void BuilderRoads::MarkRect(uint8_t kind, int32_t x0, int32_t x1, int32_t z0, int32_t z1)
{
    if (kind > kLastMarkKind || x0 > x1 || z0 > z1)
        return;
    // Cells beyond the grid are its edge cells, as in MarkCell: marking one again changes nothing.
    x0 = std::max(ClampToGrid(x0), markClip.x0);
    x1 = std::min(ClampToGrid(x1), markClip.x1);
    z0 = std::max(ClampToGrid(z0), markClip.z0);
    z1 = std::min(ClampToGrid(z1), markClip.z1);
    if (x0 > x1 || z0 > z1)
        return;
    if (IsGoalKind(kind) && !layingDeferred) {
        for (int32_t z = z0; z <= z1; ++z) {
            for (int32_t x = x0; x <= x1; ++x)
                goalMarkedCells.push_back({static_cast<int16_t>(x), static_cast<int16_t>(z)});
        }
    }
    if (listingGoals)
        return;
    constexpr int32_t kPageMask = RoadCellIndex::kPageSide - 1;
    int32_t added = 0;
    // Page by page: the part of the rectangle on one page is one block of rows there.
    for (int32_t pz = z0; pz <= z1; pz = (pz | kPageMask) + 1) {
        const int32_t rows = std::min(z1, pz | kPageMask) - pz + 1;
        for (int32_t px = x0; px <= x1; px = (px | kPageMask) + 1) {
            const int32_t columns = std::min(x1, px | kPageMask) - px + 1;
            int32_t* row = &marksByCell.Touch(px, pz);
            for (int32_t r = 0; r < rows; ++r, row += RoadCellIndex::kPageSide) {
                for (int32_t c = 0; c < columns; ++c)
                    added += AddMarkKind(row[c], kind) ? 1 : 0;
            }
        }
    }
    markCount += added;
}

bool BuilderRoads::HasMark(uint8_t kind, int32_t x, int32_t z) const
{
    if (kind > kLastMarkKind || !OnGrid(x, z))
        return false;
    if (deferring)
        const_cast<BuilderRoads*>(this)->LayDeferredPart(x, z);
    const int32_t held = marksByCell.Find(x, z);
    return held >= 0 && ((held >> kind) & 1) != 0;
}

void BuilderRoads::MarkSquare(uint8_t kind, int32_t x, int32_t z, int32_t r)
{
    if (deferring)
        LayAllDeferred();
    MarkRect(kind, x - r, x + r, z - r, z + r);
}

// Why laying the kept lines square by square leaves what marking them at once leaves: on each cell
// the lines' marks come in the order they were marked (every square gets every line that reaches
// it, in order), and a line clipped to a square marks there exactly the cells it marks there
// unclipped (MarkRect clips each of its squares; MarkSquareAfter only skips cells its last square
// marked, which were marked within the clip too; a run, line or square that cannot reach the clip
// marks nothing in it). Laying a line again where it was laid changes nothing either: each cell
// gets the same kinds, and the same latest one, from the same sequence.
void BuilderRoads::MarkCellPolyline(uint8_t kind, const int32_t* cells, int32_t count, int32_t r)
{
    if (kind > kLastMarkKind || count < 2)
        return;
    // A square already read has had its lines: a new one would miss it.
    if (deferring && deferredPartLaid)
        LayAllDeferred();
    // A line from a cell to itself after the first marks nothing: its square is the one the line
    // before it ended on, whose cells MarkSquareAfter skips (or, when that line met no square in
    // the clip, neither does this one).
    const auto repeated = [cells](int32_t k) {
        return k > 1 && cells[2 * k] == cells[2 * k - 2] && cells[2 * k + 1] == cells[2 * k - 1];
    };
    if (!deferring) {
        LineSquare previous;
        for (int32_t k = 1; k < count; ++k) {
            if (!repeated(k))
                MarkLineAfter(kind, cells[2 * k - 2], cells[2 * k - 1], cells[2 * k], cells[2 * k + 1], r, previous);
        }
        return;
    }
    DeferredLine line;
    line.kind = kind;
    line.r = r;
    line.clip = markClip;
    line.first = static_cast<int32_t>(deferredCells.size() / 2);
    line.firstRun = static_cast<int32_t>(deferredRuns.size());
    const size_t at = deferredCells.size();
    deferredCells.resize(at + 2 * static_cast<size_t>(count));
    int32_t* kept = deferredCells.data() + at;
    std::copy(cells, cells + 4, kept);
    int32_t held = 2;
    for (int32_t k = 2; k < count; ++k) {
        if (!repeated(k)) {
            kept[2 * held] = cells[2 * k];
            kept[2 * held + 1] = cells[2 * k + 1];
            ++held;
        }
    }
    deferredCells.resize(at + 2 * static_cast<size_t>(held));
    line.count = held;
    // A run of segments k .. last joins its cells k - 1 .. last; the line reaches what its runs do.
    line.reach = CellRect{32767, -32768, 32767, -32768};
    for (int32_t k = 1; k < line.count; k += kDeferredRunSegments) {
        const CellRect run = SquaresReach(kept, k - 1, std::min(k + kDeferredRunSegments - 1, line.count - 1), r);
        deferredRuns.push_back(run);
        line.reach = {std::min(line.reach.x0, run.x0), std::max(line.reach.x1, run.x1), std::min(line.reach.z0, run.z0),
                      std::max(line.reach.z1, run.z1)};
    }
    // The goal cells are listed now, for the reach flood to start from.
    if (IsGoalKind(kind)) {
        listingGoals = true;
        LayDeferred(line, markClip);
        listingGoals = false;
    }
    deferredLines.push_back(line);
}

// A run whose squares all lie beyond the clip is passed over as its segments would be one by one.
template <class Visit>
void BuilderRoads::VisitDeferredSegments(const DeferredLine& line, const CellRect& clip, const Visit& visit) const
{
    const int32_t* cells = deferredCells.data() + 2 * static_cast<size_t>(line.first);
    const CellRect* run = deferredRuns.data() + line.firstRun;
    for (int32_t first = 1; first < line.count; first += kDeferredRunSegments, ++run) {
        if (!run->Meets(clip))
            continue;
        const int32_t last = std::min(first + kDeferredRunSegments - 1, line.count - 1);
        for (int32_t k = first; k <= last; ++k)
            visit(cells[2 * k - 2], cells[2 * k - 1], cells[2 * k], cells[2 * k + 1]);
    }
}

void BuilderRoads::LayDeferred(const DeferredLine& line, const CellRect& clip)
{
    const CellRect kept = markClip;
    const bool laying = layingDeferred;
    markClip = clip;
    layingDeferred = !listingGoals;
    LineSquare previous;
    VisitDeferredSegments(line, clip, [&](int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
        MarkLineAfter(line.kind, x0, z0, x1, z1, line.r, previous);
    });
    markClip = kept;
    layingDeferred = laying;
}

// A line's marks on one part: the union of its squares there, as each square marks its cells with
// the line's kind (making it their latest) and marking a cell again with it changes nothing. So
// the squares are gathered as bits first and each cell is marked once, line after line in order.
void BuilderRoads::LayDeferredOnPart(const DeferredLine& line, const CellRect& clip)
{
    static_assert(PartCells::kSide == 1 << kLaidPartShift, "a part's rows hold its cells");
    constexpr int32_t kPartMask = PartCells::kSide - 1;
    PartCells part;
    part.x0 = clip.x0 & ~kPartMask;
    part.z0 = clip.z0 & ~kPartMask;
    VisitDeferredSegments(line, clip, [&](int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
        AddLineSquares(part, x0, z0, x1, z1, line.r, clip);
    });
    int32_t added = 0;
    for (int32_t z = 0; z < PartCells::kSide; ++z) {
        uint32_t bits = part.rows[z];
        if (bits == 0)
            continue;
        int32_t* row = &marksByCell.Touch(part.x0, part.z0 + z);
        for (; bits != 0; bits &= bits - 1)
            added += AddMarkKind(row[std::countr_zero(bits)], line.kind) ? 1 : 0;
    }
    markCount += added;
}

// A cell of a part not laid yet reads, once it is laid, the kind of the last kept line that marks
// it, or the mark it held before. Squares that lie off the grid are taken as MarkRect takes them
// only on the grid's edge parts: about those, the cells are read as the search reads them.
void BuilderRoads::NeighbourMarks(int32_t x, int32_t z, uint8_t (&marks)[8]) const
{
    const CellRect about{x - 1, x + 1, z - 1, z + 1};
    const bool inner = about.x0 - PartCells::kSide > -32768 && about.x1 + PartCells::kSide < 32767
                       && about.z0 - PartCells::kSide > -32768 && about.z1 + PartCells::kSide < 32767;
    if (!deferring || !inner) {
        for (int32_t d = 0; d < 8; ++d)
            marks[d] = CellMark(x + kGridSteps[d][0], z + kGridSteps[d][1]);
        return;
    }
    // The kind of the last kept line over each cell of the square about (x, z), row by row; -1 for none.
    int32_t latest[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (const DeferredLine& line : deferredLines) {
        const CellRect clip{std::max(about.x0, line.clip.x0), std::min(about.x1, line.clip.x1),
                            std::max(about.z0, line.clip.z0), std::min(about.z1, line.clip.z1)};
        if (clip.x0 > clip.x1 || clip.z0 > clip.z1 || !line.reach.Meets(clip))
            continue;
        PartCells cells;
        cells.x0 = about.x0;
        cells.z0 = about.z0;
        VisitDeferredSegments(line, clip, [&](int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
            AddLineSquares(cells, x0, z0, x1, z1, line.r, clip);
        });
        for (int32_t k = 0; k < 9; ++k) {
            if (((cells.rows[k / 3] >> (k % 3)) & 1u) != 0)
                latest[k] = line.kind;
        }
    }
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t cx = x + kGridSteps[d][0];
        const int32_t cz = z + kGridSteps[d][1];
        const int32_t kept = latest[(cz - about.z0) * 3 + cx - about.x0];
        const int32_t held = marksByCell.Find(cx, cz);
        if (kept >= 0 && !PartLaid(cx, cz))
            marks[d] = static_cast<uint8_t>(kept);
        else
            marks[d] = held < 0 ? 0 : static_cast<uint8_t>(held >> kMarkLatestShift);
    }
}

void BuilderRoads::LayAllDeferred()
{
    deferring = false;
    deferredPartLaid = false;
    for (const DeferredLine& line : deferredLines)
        LayDeferred(line, line.clip);
    deferredLines.clear();
    deferredCells.clear();
    deferredRuns.clear();
    laidParts.clear();
}

void BuilderRoads::LayDeferredPart(int32_t x, int32_t z)
{
    constexpr int32_t kPartMask = (1 << kLaidPartShift) - 1;
    if (PartLaid(x, z))
        return;
    const auto ux = static_cast<uint32_t>(x + 32768);
    const auto uz = static_cast<uint32_t>(z + 32768);
    const uint32_t bit = LaidPartBit(x, z);
    const int32_t px = static_cast<int32_t>(ux & ~static_cast<uint32_t>(kPartMask)) - 32768;
    const int32_t pz = static_cast<int32_t>(uz & ~static_cast<uint32_t>(kPartMask)) - 32768;
    const CellRect part{px, px + kPartMask, pz, pz + kPartMask};
    // A part on the grid's edge takes the squares that lie off the grid as MarkRect does.
    const bool inner = part.x0 > -32768 && part.x1 < 32767 && part.z0 > -32768 && part.z1 < 32767;
    for (const DeferredLine& line : deferredLines) {
        const CellRect clip{std::max(part.x0, line.clip.x0), std::min(part.x1, line.clip.x1),
                            std::max(part.z0, line.clip.z0), std::min(part.z1, line.clip.z1)};
        if (clip.x0 > clip.x1 || clip.z0 > clip.z1 || !line.reach.Meets(clip))
            continue;
        if (inner)
            LayDeferredOnPart(line, clip);
        else
            LayDeferred(line, clip);
    }
    // The part is laid from now on, marked or not, so that it is laid once; only laying writes
    // to the page's other parts meanwhile.
    marksByCell.Touch(x, z);
    const int32_t page = marksByCell.PageNumber(x, z);
    if (laidParts.size() <= static_cast<size_t>(page))
        laidParts.resize(static_cast<size_t>(page) + 1, 0);
    laidParts[static_cast<size_t>(page)] = static_cast<uint16_t>(laidParts[static_cast<size_t>(page)] | bit);
    deferredPartLaid = true;
}

void BuilderRoads::MarkSquareAfter(uint8_t kind, int32_t x, int32_t z, int32_t r, const LineSquare& previous)
{
    if (!previous.any) {
        MarkRect(kind, x - r, x + r, z - r, z + r);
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
}

void BuilderRoads::MarkLine(uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r)
{
    const int32_t cells[4] = {x0, z0, x1, z1};
    MarkCellPolyline(kind, cells, 2, r);
}

void BuilderRoads::MarkLineAfter(uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r,
                                 LineSquare& previous)
{
    // A line whose squares all lie beyond the clip marks nothing (squares off the grid mark its
    // edge cells, as MarkRect does). The previous square stays the last one marked, which is all
    // MarkSquareAfter needs of it.
    const int32_t ends[4] = {x0, z0, x1, z1};
    if (!SquaresReach(ends, 0, 1, r).Meets(markClip))
        return;
    const MarkLineSteps line(x0, z0, x1, z1);
    // A square beyond the clip marks nothing, whichever of its parts were left to mark (squares
    // off the grid mark its edge cells, as MarkRect does). The line runs one way along each axis,
    // so the squares that meet the clip are one stretch of it: the steps before it are skipped
    // and the walk ends after it, as most of a line laid on one part of a page lies beyond it.
    const CellRect clip = markClip;
    const auto meetsClip = [r, &clip](int32_t cx, int32_t cz) {
        return ClampToGrid(cx + r) >= clip.x0 && ClampToGrid(cx - r) <= clip.x1 && ClampToGrid(cz + r) >= clip.z0
               && ClampToGrid(cz - r) <= clip.z1;
    };
    // Whether step k's squares have come up to the clip along the major axis (false, then true).
    const int32_t low = line.alongX ? clip.x0 : clip.z0;
    const int32_t high = line.alongX ? clip.x1 : clip.z1;
    const auto reached = [r, low, high, &line](int32_t k) {
        const int32_t a = line.majorStart + k * line.majorStep;
        return line.majorStep > 0 ? ClampToGrid(a + r) >= low : ClampToGrid(a - r) <= high;
    };
    int32_t first = 0;
    int32_t last = line.major;
    while (first < last) {
        const int32_t middle = first + (last - first) / 2;
        if (reached(middle))
            last = middle;
        else
            first = middle + 1;
    }
    int32_t a = line.majorStart + first * line.majorStep;
    int32_t b = 0;
    int32_t error = 0;
    line.Before(first, b, error);
    if (first > 0) {
        // The last square of the steps skipped: step first - 1's, after its minor step if any.
        const auto [px, pz] = line.Cell(a - line.majorStep, b);
        previous = {true, px, pz};
    }
    bool met = false;
    // False once the squares have left the clip: no later one meets it.
    const auto square = [&](int32_t sa, int32_t sb) {
        const auto [cx, cz] = line.Cell(sa, sb);
        if (meetsClip(cx, cz)) {
            MarkSquareAfter(kind, cx, cz, r, previous);
            met = true;
        } else if (met) {
            return false;
        }
        previous = {true, cx, cz};
        return true;
    };
    for (int32_t k = first; k < line.major; ++k) {
        if (!square(a, b)) {
            previous = {true, x1, z1};
            return;
        }
        error += line.minor;
        if (error > 0) {
            error -= line.major;
            b += line.minorStep;
            if (!square(a, b)) {
                previous = {true, x1, z1};
                return;
            }
        }
        a += line.majorStep;
    }
    square(line.majorStart + line.major * line.majorStep, line.minorStart + line.minor * line.minorStep);
    previous = {true, x1, z1};
}

void BuilderRoads::BlockLine(float x0, float z0, float x1, float z1)
{
    MarkLine(MARK_BLOCKED, CellIndex(x0), CellIndex(z0), CellIndex(x1), CellIndex(z1), 0);
}

namespace {

/// The corners A, G, E, I of BlockCorridor's quadrilateral, in that order.
std::array<Vec2f, 4> CorridorCorners(float w0, float w1, float ext, float x0, float z0, float x1, float z1)
{
    const Vec2f p0(x0, z0);
    const Vec2f p1(x1, z1);
    Vec2f u = p1 - p0;
    if (u.LengthSq() > 1e-6f)
        u = u / u.Length();
    const Vec2f n(-u.y, u.x);
    return {p0 - u * ext + n * w0, p0 - u * ext - n * w0, p1 + u * ext + n * w1, p1 + u * ext - n * w1};
}

} // namespace

void BuilderRoads::BlockCorridor(float w0, float w1, float ext, float x0, float z0, float x1, float z1)
{
    const auto [a, g, e, i] = CorridorCorners(w0, w1, ext, x0, z0, x1, z1);
    BlockLine(a.x, a.y, e.x, e.y);
    BlockLine(g.x, g.y, i.x, i.y);
    BlockLine(a.x, a.y, g.x, g.y);
    BlockLine(e.x, e.y, i.x, i.y);
}

CellRect BuilderRoads::CorridorCells(float w0, float w1, float ext, float x0, float z0, float x1, float z1)
{
    // The outline's lines run between the corners' cells and never leave their rectangle.
    CellRect cells{32767, -32768, 32767, -32768};
    for (const Vec2f& corner : CorridorCorners(w0, w1, ext, x0, z0, x1, z1)) {
        const int32_t x = CellIndex(corner.x);
        const int32_t z = CellIndex(corner.y);
        cells = {std::min(cells.x0, x), std::max(cells.x1, x), std::min(cells.z0, z), std::max(cells.z1, z)};
    }
    return cells;
}

void BuilderRoads::MarkPolyline(const Vec2f* points, int32_t n, uint8_t kind, bool cellsOnly, int32_t r)
{
    if (n < 2)
        return;
    if (cellsOnly) {
        for (int32_t k = 0; k < n; ++k)
            MarkCell(kind, CellIndex(points[k].x), CellIndex(points[k].y));
        return;
    }
    // The lines share their squares' bookkeeping: a line's first square is the last one's.
    polylineCells.resize(2 * static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        polylineCells[2 * static_cast<size_t>(k)] = CellIndex(points[k].x);
        polylineCells[2 * static_cast<size_t>(k) + 1] = CellIndex(points[k].y);
    }
    MarkCellPolyline(kind, polylineCells.data(), n, r);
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
