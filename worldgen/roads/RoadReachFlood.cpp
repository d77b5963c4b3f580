#include "worldgen/roads/RoadReachFlood.h"

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadEdgeCosts.h"

namespace {

/// The step (of BuilderRoads::kGridSteps) most toward a cell, by the signs of (dz, dx) to it: [dz + 1][dx + 1].
constexpr uint32_t kFloodToward[3][3] = {{6, 7, 0}, {5, 1, 1}, {4, 3, 2}};

/// The order a cell's steps are tried in, as offsets from the step toward the end: the one
/// straight away first, the one toward it last, so that the cell it enters is the next one
/// flooded from.
constexpr uint32_t kFloodStackOrder[8] = {4, 3, 5, 2, 6, 1, 7, 0};

const roadedgecost::Family* FloodFamilyOf(RoadCostFunction cost)
{
    if (cost == &EdgeCostRoute)
        return &roadedgecost::kRoute;
    if (cost == &EdgeCostForest)
        return &roadedgecost::kForest;
    if (cost == &EdgeCostPath)
        return &roadedgecost::kPath;
    if (cost == &EdgeCostTrail)
        return &roadedgecost::kTrail;
    if (cost == &EdgeCostHidden)
        return &roadedgecost::kHidden;
    return nullptr;
}

int32_t FloodSign(int32_t v)
{
    return (v > 0) - (v < 0);
}

/// Whether no step can enter the end cell (ex, ez): each cell around it is blocked or off the grid,
/// and none is the start cell, which the flood leaves whatever its mark.
bool EndClosedIn(const BuilderRoads& builder, int32_t ex, int32_t ez, int32_t sx, int32_t sz)
{
    for (uint32_t direction = 0; direction < 8; ++direction) {
        const int32_t x = ex + BuilderRoads::kGridSteps[direction][0];
        const int32_t z = ez + BuilderRoads::kGridSteps[direction][1];
        if (!BuilderRoads::OnGrid(x, z))
            continue;
        if ((x == sx && z == sz) || builder.CellMark(x, z) != BuilderRoads::MARK_BLOCKED)
            return false;
    }
    return true;
}

} // namespace

// Why a flood answers exactly as the search would, when it answers None. The search creates a
// node for a new cell C from an expanded node N when, in order: C is not blocked; g + h < best;
// C's sample (taken at C's world point, then influence and cost noise) is not kept out; the step
// cost c is not negative; g + c + h < best. It reaches a goal when such a step enters a cell with a
// goal mark, or when an accepted step enters the end cell's node (made beforehand with the raw end
// sample and never re-sampled, as the start cell's is). Until a goal is found best stays 1e30.
// The flood enters C when C is not blocked, its sample is not kept out and c (taken with a
// straight turn) is neither negative nor NaN; every cell the search creates before its first
// goal is therefore entered by the flood, and every first goal is reached by it:
// - A family's cost refuses a step only for its slope, which the two samples alone decide. Past
//   that, the cost is the straight step's times a turn factor from 1 to 1000: a positive finite
//   factor keeps a negative cost negative, a NaN a NaN and anything else at 0 or more, so the
//   flood's refusals are the search's, whatever the turn.
// - The flood also enters cells the search would refuse for a huge cost (g + c + h >= 1e30, g
//   being unknown here) or its other pruning: that can only answer Some where the search then
//   finds nothing, which costs time and never a path.
// - The search tries seven steps out of a node with a parent and eight out of one without; the
//   flood tries eight out of every cell. A source-marked cell restarts the path, which changes its
//   costs and not what it can enter. A fixed start direction limits the first step, and a fixed end
//   direction the goals, so neither is flooded. Other costs (the highway's refuses by the turn) are
//   not flooded either.
// - A step refused into a cell does not close it: another neighbour may enter it. Only blocked and
//   kept-out cells are dead for good. A cell is sampled once here; the search samples it at each
//   try and gets the same sample.
// - The search's nodes are among the entered cells and the end cell: a flood that stops with
//   fewer cells than the search's node limit shows that the search would not have given up.
// - With no cell whose latest mark is a goal, the end cell is the only goal; when every cell
//   around it is blocked (and none is the start, which is left whatever its mark) no step enters
//   it, and the answer is None before any cell is flooded. (The flood would have answered None
//   too, or given up past the node limit, where the search then gives up in its turn.)
RoadReachFlood::Reach RoadReachFlood::Flood(const BuilderRoads& builder, const RoadSampleFunction& sample,
                                            RoadCostFunction cost, int32_t startDir, int32_t endDir, int32_t sx,
                                            int32_t sz, const RoadSample& startSample, int32_t ex, int32_t ez,
                                            const RoadSample& endSample)
{
    const roadedgecost::Family* family = FloodFamilyOf(cost);
    if (family == nullptr || startDir >= 0 || endDir >= 0)
        return Reach::Unknown;
    // With no goal mark anywhere the end cell is the only goal: closed in, it is never reached, and
    // the flood would take every cell it can reach to learn as much.
    if (builder.GoalMarkedCells() == 0 && EndClosedIn(builder, ex, ez, sx, sz))
        return Reach::None;

    cells.clear();
    open.clear();
    index.Clear();
    AddCell(ex, ez, endSample, CellState::Goal);
    open.push_back(AddCell(sx, sz, startSample, CellState::Entered));
    while (!open.empty()) {
        const int32_t fromCell = open.back();
        open.pop_back();
        // A copy: sampling a new cell may move the cells.
        const Cell from = cells[static_cast<size_t>(fromCell)];
        const uint32_t toward = kFloodToward[FloodSign(ez - from.z) + 1][FloodSign(ex - from.x) + 1];
        for (const uint32_t offset : kFloodStackOrder) {
            const uint32_t direction = (toward + offset) & 7;
            const int32_t x = from.x + BuilderRoads::kGridSteps[direction][0];
            const int32_t z = from.z + BuilderRoads::kGridSteps[direction][1];
            if (!BuilderRoads::OnGrid(x, z))
                continue;
            int32_t toCell = index.Find(x, z);
            if (toCell == -1)
                toCell = SampleCell(builder, sample, x, z);
            if (toCell < 0)
                continue;
            Cell& to = cells[static_cast<size_t>(toCell)];
            if (to.state == CellState::Entered)
                continue;
            if (!(roadedgecost::FamilyCost(*family, from.sample, to.sample, 1.0f) >= 0.0f))
                continue;
            if (to.state == CellState::Goal)
                return Reach::Some;
            to.state = CellState::Entered;
            open.push_back(toCell);
        }
        if (static_cast<int32_t>(cells.size()) >= BuilderRoads::kMaxSearchNodes)
            return Reach::Unknown;
    }
    return Reach::None;
}

int32_t RoadReachFlood::SampleCell(const BuilderRoads& builder, const RoadSampleFunction& sample, int32_t x,
                                   int32_t z)
{
    const uint8_t mark = builder.CellMark(x, z);
    if (mark == BuilderRoads::MARK_BLOCKED) {
        index.Set(x, z, kDeadCell);
        return kDeadCell;
    }
    RoadSample s;
    sample(static_cast<float>(x) * BuilderRoads::kCellSize, static_cast<float>(z) * BuilderRoads::kCellSize, s);
    if (builder.IsKeptOut(s)) {
        index.Set(x, z, kDeadCell);
        return kDeadCell;
    }
    if (builder.influenceCount != 0)
        builder.ApplyInfluence(s);
    builder.AddCostNoise(s);
    const bool goal = mark != 0 && mark != BuilderRoads::MARK_NEUTRAL && mark != BuilderRoads::MARK_SOURCE;
    return AddCell(x, z, s, goal ? CellState::Goal : CellState::Seen);
}

int32_t RoadReachFlood::AddCell(int32_t x, int32_t z, const RoadSample& sample, CellState state)
{
    const auto added = static_cast<int32_t>(cells.size());
    cells.push_back({sample, static_cast<int16_t>(x), static_cast<int16_t>(z), state});
    index.Set(x, z, added);
    return added;
}
