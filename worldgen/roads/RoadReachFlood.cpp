#include "worldgen/roads/RoadReachFlood.h"

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadEdgeCosts.h"

#include <algorithm>
#include <cmath>

namespace {

/// The step (of BuilderRoads::kGridSteps) most toward a cell, by the signs of (dz, dx) to it: [dz + 1][dx + 1].
constexpr uint32_t kFloodToward[3][3] = {{6, 7, 0}, {5, 1, 1}, {4, 3, 2}};

/// The order a cell's steps are tried in, as offsets from the step toward the end: the one
/// straight away first, the one toward it last, so that the cell it enters is the next one
/// flooded from.
constexpr uint32_t kFloodStackOrder[8] = {4, 3, 5, 2, 6, 1, 7, 0};

int32_t FloodSign(int32_t v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// Why a flood answers exactly as the search would, when it answers None. The search creates a
// node for a new cell C from an expanded node N when, in order: C is not blocked; g + h < best;
// C's sample (taken at C's world point, then influence and cost noise) is not kept out; the step
// cost c is not negative; g + c + h < best. It reaches a goal when such a step enters a cell with a
// goal mark, or when an accepted step enters the end cell's node (made beforehand with the raw end
// sample and never re-sampled, as the start cell's is). Until a goal is found best stays 1e30.
// The flood enters C when C is not blocked, its sample is not kept out and c (taken with a
// straight turn, on the raw samples) is neither negative nor NaN; every cell the search creates
// before its first goal is therefore entered by the flood, and every first goal is reached by it:
// - A family's cost refuses a step only for its slope, which the two samples' positions and
//   heights alone decide. Past that, the cost is the slope factor (1 or more) times the entered
//   sample's weight, the step's length and a turn factor from 1 to 1000. The weight the search
//   uses is the raw 1 times positive influence factors (a segment that draws roads in grows from 1
//   at the segment; one that pushes them away falls to about 1 at its radius) plus cost noise of 0
//   or more, so it is positive, infinite or NaN. Where the search's cost is 0 or more the flood's,
//   with weight 1, is too; only a NaN weight refuses a step the flood takes. So the flood leaves
//   the weights alone, and its refusals are among the search's, whatever the turn.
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
// The backward flood mirrors this. A chain of steps the forward flood takes, from the start
// through cells it enters to a first goal, ends on the end cell or on a cell whose latest mark is
// a goal's: both are where the backward flood starts (the builder lists every cell given a goal
// kind). From a cell it has reached it enters each neighbour that is not blocked or kept out and
// whose step into that cell the cost allows (the same two samples, so the same answer), and it
// meets the start when the start's own sample may step into a reached cell. So it reaches every
// cell of such a chain, back to the start: when it runs out instead, no chain exists and the
// search would find no goal either. Either flood running out answers None.
struct RoadReachFlood::Ends {
    const BuilderRoads& builder;
    const RoadSampleFunction& sample;
    const roadedgecost::Family& family;
    int32_t sx;
    int32_t sz;
    const RoadSample& startSample;
    int32_t ex;
    int32_t ez;
};

// The families' costs differ in their slope limits and their factors for steep steps alone (the turn
// is straight here). A step refused for its slope alone is taken by every family whose limit is at
// least that slope; one refused with a gentle or NaN slope is refused by every family (the factor
// and the weight are the same); one refused otherwise keeps the answer to this family's limit. A
// step taken is taken by every family with a higher limit: the sample's weight is the raw 1, so
// any factor of 1 or more gives a cost of 0 or more. So below the least slope refused for the
// limit, every family decides every step as this flood did, and floods alike.
inline bool RoadReachFlood::Allows(const Ends& ends, const RoadSample& from, const RoadSample& to)
{
    if (roadedgecost::FamilyCost(ends.family, from, to, 1.0f) >= 0.0f)
        return true;
    NoteRefusal(ends, from, to);
    return false;
}

void RoadReachFlood::NoteRefusal(const Ends& ends, const RoadSample& from, const RoadSample& to)
{
    const float slope = roadedgecost::StepSlope(from, to, roadedgecost::StepDistance(from, to));
    const float limit = ends.family.slopeLimit;
    if (limit > 0.0f && slope > limit)
        sameAnswerUpTo = std::min(sameAnswerUpTo, std::nextafter(slope, 0.0f));
    else if (slope > roadedgecost::kGentleSlope)
        sameAnswerUpTo = std::min(sameAnswerUpTo, limit > 0.0f ? limit : INFINITY);
}

RoadReachFlood::Reach RoadReachFlood::Flood(const BuilderRoads& builder, const RoadSampleFunction& sample,
                                            RoadCostFunction cost, int32_t startDir, int32_t endDir, int32_t sx,
                                            int32_t sz, const RoadSample& startSample, int32_t ex, int32_t ez,
                                            const RoadSample& endSample)
{
    const roadedgecost::Family* family = EdgeCostFamily(cost);
    keptCellsOut = false;
    sameAnswerUpTo = family != nullptr && family->slopeLimit > 0.0f ? family->slopeLimit : INFINITY;
    if (family == nullptr || startDir >= 0 || endDir >= 0)
        return Reach::Unknown;
    sameAnswerUpTo = INFINITY;

    const Ends ends{builder, sample, *family, sx, sz, startSample, ex, ez};
    ahead.Clear();
    ahead.Add(ex, ez, endSample, CellState::Goal);
    ahead.open.push_back(ahead.Add(sx, sz, startSample, CellState::Entered));
    back.Clear();
    back.open.push_back(back.Add(ex, ez, endSample, CellState::Entered));
    nextGoalMark = 0;
    // One step each in turn: the side that runs out first answers, after at most twice its own
    // work. A start side that runs out answers before the goals' side takes its turn: the goals'
    // side cannot meet a start from which no goal can be reached. Most of the region pass's chords
    // that are ruled out start walled in, often after one step, and the goals' side would only lay
    // the marks about the end.
    while (true) {
        Step step = StepAhead(ends);
        if (step == Step::Going && ahead.open.empty())
            step = Step::Done;
        if (step == Step::Going)
            step = StepBack(ends);
        if (step == Step::Done)
            return Reach::None;
        if (step == Step::Met)
            return Reach::Some;
        if (step == Step::Overgrown)
            return Reach::Unknown;
    }
}

bool RoadReachFlood::StartWalledIn(const BuilderRoads& builder, RoadCostFunction cost, int32_t startDir,
                                   int32_t endDir, int32_t sx, int32_t sz, int32_t ex, int32_t ez)
{
    if (EdgeCostFamily(cost) == nullptr || startDir >= 0 || endDir >= 0)
        return false;
    uint8_t marks[8];
    builder.NeighbourMarks(sx, sz, marks);
    for (uint32_t direction = 0; direction < 8; ++direction) {
        const int32_t x = sx + BuilderRoads::kGridSteps[direction][0];
        const int32_t z = sz + BuilderRoads::kGridSteps[direction][1];
        if (!BuilderRoads::OnGrid(x, z))
            continue;
        if ((x == ex && z == ez) || marks[direction] != BuilderRoads::MARK_BLOCKED)
            return false;
    }
    // The flood's first step would find every cell dead, trying no step and meeting no kept-out cell.
    keptCellsOut = false;
    sameAnswerUpTo = INFINITY;
    return true;
}

RoadReachFlood::Step RoadReachFlood::StepAhead(const Ends& ends)
{
    if (ahead.open.empty())
        return Step::Done;
    const int32_t fromCell = ahead.open.back();
    ahead.open.pop_back();
    // A copy: sampling a new cell may move the cells.
    const Cell from = ahead.cells[static_cast<size_t>(fromCell)];
    const uint32_t toward = kFloodToward[FloodSign(ends.ez - from.z) + 1][FloodSign(ends.ex - from.x) + 1];
    for (const uint32_t offset : kFloodStackOrder) {
        const uint32_t direction = (toward + offset) & 7;
        const int32_t x = from.x + BuilderRoads::kGridSteps[direction][0];
        const int32_t z = from.z + BuilderRoads::kGridSteps[direction][1];
        if (!BuilderRoads::OnGrid(x, z))
            continue;
        const int32_t toCell = FindOrSample(ahead, ends, x, z, false);
        if (toCell < 0)
            continue;
        Cell& to = ahead.cells[static_cast<size_t>(toCell)];
        if (to.state == CellState::Entered)
            continue;
        if (!Allows(ends, from.sample, to.sample))
            continue;
        if (to.state == CellState::Goal)
            return Step::Met;
        to.state = CellState::Entered;
        ahead.open.push_back(toCell);
    }
    return static_cast<int32_t>(ahead.cells.size()) >= BuilderRoads::kMaxSearchNodes ? Step::Overgrown : Step::Going;
}

RoadReachFlood::Step RoadReachFlood::StepBack(const Ends& ends)
{
    if (back.open.empty()) {
        // The goal-marked cells the flood has not met yet, one per step.
        const std::vector<BuilderRoads::MarkedCell>& marked = ends.builder.GoalMarkedCells();
        while (nextGoalMark < marked.size() && back.open.empty()) {
            const BuilderRoads::MarkedCell cell = marked[nextGoalMark++];
            // The start is no goal to the search, which never enters it again.
            if ((cell.x != ends.sx || cell.z != ends.sz) && back.index.Find(cell.x, cell.z) == -1)
                SampleCell(back, ends, cell.x, cell.z, true);
        }
        if (back.open.empty())
            return Step::Done;
    }
    const int32_t toCell = back.open.back();
    back.open.pop_back();
    const Cell to = back.cells[static_cast<size_t>(toCell)];
    for (uint32_t direction = 0; direction < 8; ++direction) {
        const int32_t x = to.x + BuilderRoads::kGridSteps[direction][0];
        const int32_t z = to.z + BuilderRoads::kGridSteps[direction][1];
        if (!BuilderRoads::OnGrid(x, z))
            continue;
        // The start cell keeps its own sample and needs no entering: a step from it is the first.
        if (x == ends.sx && z == ends.sz) {
            if (Allows(ends, ends.startSample, to.sample))
                return Step::Met;
            continue;
        }
        const int32_t fromCell = FindOrSample(back, ends, x, z, true);
        if (fromCell < 0)
            continue;
        Cell& from = back.cells[static_cast<size_t>(fromCell)];
        if (from.state == CellState::Entered)
            continue;
        if (!Allows(ends, from.sample, to.sample))
            continue;
        from.state = CellState::Entered;
        back.open.push_back(fromCell);
    }
    return static_cast<int32_t>(back.cells.size()) >= BuilderRoads::kMaxSearchNodes ? Step::Overgrown : Step::Going;
}

int32_t RoadReachFlood::FindOrSample(Side& side, const Ends& ends, int32_t x, int32_t z, bool goalsEntered)
{
    const int32_t found = side.index.Find(x, z);
    return found == -1 ? SampleCell(side, ends, x, z, goalsEntered) : found;
}

int32_t RoadReachFlood::SampleCell(Side& side, const Ends& ends, int32_t x, int32_t z, bool goalsEntered)
{
    const uint8_t mark = ends.builder.CellMark(x, z);
    if (mark == BuilderRoads::MARK_BLOCKED) {
        side.index.Set(x, z, kDeadCell);
        return kDeadCell;
    }
    RoadSample s;
    ends.builder.SampleCorner(ends.sample, x, z, s);
    if (ends.builder.IsKeptOut(s)) {
        keptCellsOut = true;
        side.index.Set(x, z, kDeadCell);
        return kDeadCell;
    }
    if (!BuilderRoads::IsGoalKind(mark))
        return side.Add(x, z, s, CellState::Seen);
    if (!goalsEntered)
        return side.Add(x, z, s, CellState::Goal);
    const int32_t added = side.Add(x, z, s, CellState::Entered);
    side.open.push_back(added);
    return added;
}

void RoadReachFlood::Side::Clear()
{
    cells.clear();
    open.clear();
    index.Clear();
}

int32_t RoadReachFlood::Side::Add(int32_t x, int32_t z, const RoadSample& sample, CellState state)
{
    const auto added = static_cast<int32_t>(cells.size());
    cells.push_back({sample, static_cast<int16_t>(x), static_cast<int16_t>(z), state});
    index.Set(x, z, added);
    return added;
}
