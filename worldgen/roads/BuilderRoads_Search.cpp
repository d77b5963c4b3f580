#include "worldgen/roads/BuilderRoads.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadStepCosts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <type_traits>
#include <utility>

namespace {

constexpr double kNoBest = 1e30;
/// A diagonal step between cell corners, rounded up.
constexpr double kLongestStep = 42.5;
/// An open-list key is the node's total rounded to float: the total is at least key x this.
constexpr double kKeyRounding = 1.0 - 1e-6;

/// Cosine of a turn by -3 .. +3 eighths of a full turn against the previous step.
constexpr float kTurnFactors[7] = {-0.70710677f, 0.0f, 0.70710677f, 1.0f, 0.70710677f, 0.0f, -0.70710677f};

float PointDistance(float x0, float z0, float x1, float z1)
{
    const float dx = x1 - x0;
    const float dz = z1 - z0;
    return std::sqrt(dx * dx + dz * dz);
}

/// The open list orders entries by their key's image: an unsigned integer in the float's own
/// order (both zeros give the same image, as they compare equal).
[[gnu::always_inline]] inline uint32_t SearchKeyImage(float key)
{
    const uint32_t bits = std::bit_cast<uint32_t>(key + 0.0f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

float SearchKeyOfImage(uint32_t image)
{
    return std::bit_cast<float>((image & 0x80000000u) != 0 ? image & 0x7FFFFFFFu : ~image);
}

/// The distances of a diagonal and a straight grid step between cell corners, by bit 1 of the
/// step's direction code.
constexpr float kCornerStepDistances[2] = {roadedgecost::CornerStepDistance(true),
                                           roadedgecost::CornerStepDistance(false)};

/// No entry stands for the node: the image of no key a search makes (a NaN).
constexpr uint32_t kNotListed = 0xFFFFFFFFu;

/// The row of kGridSteps for a step's direction code (0 .. 20): half the code, which the compiler
/// would otherwise find by a division, as it does not know the code is not negative.
size_t GridStepOf(int32_t code)
{
    return static_cast<uint32_t>(code) >> 1;
}

/// A row of kGridSteps as ExpandTurns reads it: the step's code, its cell offsets and its offset
/// in an index page. Written three times over, so that the seven turns from any step in read
/// consecutive rows without a modulo.
struct TurnRow {
    int32_t code;
    int32_t dx;
    int32_t dz;
    int32_t offset;
};
constexpr std::array<TurnRow, 24> MakeTurnRows()
{
    std::array<TurnRow, 24> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<int32_t>(i % 8);
        const int32_t dx = BuilderRoads::kGridSteps[row][0];
        const int32_t dz = BuilderRoads::kGridSteps[row][1];
        rows[i] = {2 * row, dx, dz, dx + dz * RoadCellIndex::kPageSide};
    }
    return rows;
}
constexpr std::array<TurnRow, 24> kTurnRows = MakeTurnRows();

bool FiniteCoordinates(float x0, float z0, float x1, float z1)
{
    return std::isfinite(x0) && std::isfinite(z0) && std::isfinite(x1) && std::isfinite(z1);
}

} // namespace

struct BuilderRoads::SearchEnds {
    const RoadSampleFunction& sample;
    int32_t startDir;
    int32_t endDir;
    float x1;
    float z1;

    /// Whether a step in this direction may not end the path: the last step's direction is fixed.
    bool WrongEndDirection(uint8_t direction) const { return endDir >= 0 && direction != endDir; }
};

int32_t BuilderRoads::FindNode(int32_t x, int32_t z) const
{
    return nodeIndex.Find(x, z);
}

// Inlined by force into the search's steps, which create about one node a cell: only the growth
// of the arrays and the index's new pages stay out of line.
[[gnu::always_inline]] inline int32_t BuilderRoads::NewNode(int32_t x, int32_t z, const RoadSample& sample)
{
    const auto created = static_cast<int32_t>(nodes.size());
    if (nodes.size() == nodes.capacity() && nodes.size() >= kNodesBeforeFullRoom)
        MakeFullSearchRoom();
    // Made in place: a node put together on the side and copied in would be read whole just after
    // its fields were written one by one, and wait for those writes to land.
    Node& node = nodes.emplace_back();
    node.x = static_cast<int16_t>(x);
    node.z = static_cast<int16_t>(z);
    node.height = sample.height;
    node.weight = sample.weight;
    listedKeys.push_back(kNotListed);
    nodeIndex.Set(x, z, created);
    return created;
}

void BuilderRoads::MakeFullSearchRoom()
{
    // Doubling would copy the nodes written so far and touch twice the memory of the largest
    // search; room for the most a search may open is only address space until it is written.
    // It lies on ordinary pages: a virtual machine that hands its free memory back to its host
    // gets each fresh large page back only by the host's faulting it in whole, which cost more
    // than large pages save the search's scattered reads.
    nodes.reserve(static_cast<size_t>(kMaxSearchNodes) + kMostNodesPerExpansion);
    listedKeys.reserve(static_cast<size_t>(kMaxSearchNodes) + kMostNodesPerExpansion);
}

RoadSample BuilderRoads::NodeSample(int32_t id, const Node& node, int32_t x, int32_t z) const
{
    if (id <= kStartNode)
        return pointSamples[id];
    // The very products the sample function was asked at, so the same floats.
    return {static_cast<float>(x) * kCellSize, node.height, static_cast<float>(z) * kCellSize, node.weight};
}

// The open list keeps superseded entries, which are dropped when they surface: an entry counts
// only while it carries its node's current key and the node is still listed. Inlined into the
// search's steps, which push about two entries a cell.
[[gnu::always_inline]] inline void BuilderRoads::PushOpen(double f, int32_t node)
{
    const uint32_t image = SearchKeyImage(static_cast<float>(f));
    listedKeys[static_cast<size_t>(node)] = image;
    open.Push((static_cast<uint64_t>(image) << 32) | static_cast<uint32_t>(node));
}

// Inlined into the search loops, which pop once per cell: the bucket refills stay out of line.
[[gnu::always_inline]] inline bool BuilderRoads::PopOpen(int32_t& node, uint32_t& keyImage)
{
    uint64_t entry = 0;
    const uint32_t* listedKey = listedKeys.data();
    const auto live = [listedKey](uint64_t e) { return listedKey[static_cast<uint32_t>(e)] == static_cast<uint32_t>(e >> 32); };
    while (open.Pop(entry, live)) {
        const auto index = static_cast<uint32_t>(entry);
        const auto image = static_cast<uint32_t>(entry >> 32);
        uint32_t& listed = listedKeys[index];
        if (listed != image)
            continue;
        listed = kNotListed;
        node = static_cast<int32_t>(index);
        keyImage = image;
        return true;
    }
    return false;
}

template <class Cost>
bool BuilderRoads::RunSearch(const SearchEnds& ends, const Cost& cost)
{
    int32_t n = -1;
    // The key as its image: the key itself is read only for a node out of reach.
    uint32_t keyImage = 0;
    while (PopOpen(n, keyImage)) {
        // One copy for all the steps: creating a node may move the node array, and no step
        // changes the node it starts from (a step always enters another cell). It is taken before
        // the node is closed: read whole just after that byte is written, it would wait for the
        // write to land.
        const Node popped = nodes[static_cast<size_t>(n)];
        nodes[static_cast<size_t>(n)].closed = 1;
        // What the node the next pop likely takes will read is fetched while this one is
        // expanded: its key, and about its cell the node index, the marks and the cost noise. Its
        // cell is read now, as it mostly lies in a line a recent step wrote.
        // The node after that is fetched too, so that its cell is at hand when it comes next.
        uint64_t next = 0;
        if (open.SecondGuess(next))
            __builtin_prefetch(&nodes[static_cast<uint32_t>(next)]);
        if (open.NextGuess(next)) {
            __builtin_prefetch(&listedKeys[static_cast<uint32_t>(next)]);
            const Node& guess = nodes[static_cast<uint32_t>(next)];
            PrefetchNeighbours(guess.x, guess.z);
        }
        // No step out of a node this far above the best goal can come in below it: a step costs
        // 0 or more and brings its cell at most one diagonal step nearer the end point. Such a
        // node, and every entry after it, would only try steps that are all refused.
        const double reach = best + kLongestStep;
        if (popped.f >= reach) {
            if (static_cast<double>(SearchKeyOfImage(keyImage)) * kKeyRounding > reach)
                break;
            continue;
        }
        ExpandNode(n, popped, ends, cost);
        if (static_cast<int32_t>(nodes.size()) >= kMaxSearchNodes)
            return false;
    }
    return true;
}

template <class Cost>
void BuilderRoads::ExpandNode(int32_t n, const Node& from, const SearchEnds& ends, const Cost& cost)
{
    if (from.parent >= 0 && n > kStartNode) {
        ExpandTurns(n, from, ends, cost);
        return;
    }
    SearchStep steps[8];
    int32_t count = 0;
    const auto add = [&steps, &count](int32_t code, float turn) {
        steps[count].code = code;
        steps[count].turn = turn;
        steps[count].cornerDistance = kCornerStepDistances[(code >> 1) & 1];
        ++count;
    };
    if (from.parent < 0) {
        if (ends.startDir >= 0) {
            add(ends.startDir & 15, 1.0f);
        } else {
            for (int32_t code = 0; code < 16; code += 2)
                add(code, 1.0f);
        }
    } else {
        const int32_t d = from.direction;
        // Every direction but straight back, from a sharp turn one way to a sharp turn the other.
        // A turn the cost refuses whatever the samples is no step at all: trying it would only
        // sample its cell for nothing.
        for (int32_t k = 0; k < 7; ++k) {
            if (kTurnFactors[k] < Cost::kLeastTurn)
                continue;
            int32_t code = d - 6 + 2 * k;
            if (code < 0)
                code += 16;
            add(code, kTurnFactors[k]);
        }
    }
    // Every step's cell is looked up first, and the nodes it will read fetched ahead. A step creates
    // at most its own cell's node, and the cells differ, so no step changes what another finds.
    // Most cells lie inside their index page, and their neighbours' nodes are read beside theirs.
    if (RoadCellIndex::NeighboursOnPage(from.x, from.z)) {
        const int32_t* centre = nodeIndex.ValueOfSetCell(from.x, from.z);
        for (int32_t k = 0; k < count; ++k) {
            SearchStep& step = steps[k];
            const int32_t dx = kGridSteps[GridStepOf(step.code)][0];
            const int32_t dz = kGridSteps[GridStepOf(step.code)][1];
            step.x = from.x + dx;
            step.z = from.z + dz;
            step.inGrid = true;
            step.node = centre[dx + dz * RoadCellIndex::kPageSide];
            PrefetchNode(step.node);
        }
    } else {
        for (int32_t k = 0; k < count; ++k)
            LocateStep(from, steps[k]);
    }
    const StepOrigin origin{n, NodeSample(n, from, from.x, from.z), from.f - static_cast<double>(from.h),
                            n > kStartNode};
    // The new cells are all read before any step is tried, as ExpandTurns reads them. A step
    // changes no other step's cell, and what a try learns later is only a lower best, which
    // TryStep asks again.
    for (int32_t k = 0; k < count; ++k) {
        if (steps[k].inGrid && steps[k].node < 0)
            ReadNewCell(origin, steps[k].x, steps[k].z, steps[k], ends);
    }
    for (int32_t k = 0; k < count; ++k) {
        if (steps[k].inGrid)
            TryStep(origin, steps[k], ends, cost);
    }
}

template <class Cost>
void BuilderRoads::ExpandTurns(int32_t n, const Node& from, const SearchEnds& ends, const Cost& cost)
{
    // The same steps in the same order as ExpandNode's loops: turn k goes from a sharp turn one
    // way (k = 0) to a sharp turn the other (k = 6), its row of kGridSteps three rows round from
    // the step in, diagonal when k is odd after a diagonal step in and even after a straight one.
    // Only the turns' nodes are kept by turn, in registers; a new cell's reading lies apart.
    constexpr int32_t kTurns = 7;
    const int32_t in = from.direction >> 1;
    // A turn's node, -1 for a new cell, kOffGrid for a cell off the int16 grid (no step).
    constexpr int32_t kOffGrid = -2;
    int32_t node[kTurns];
    // A new cell's reading writes all of it before a step reads it: the samples' defaults would
    // be seven stores an expansion for nothing.
    union NewCells {
        NewCells() {}
        NewCell at[kTurns];
    } newCells;
    NewCell* cells = newCells.at;
    // Each visit is inlined: a call per turn would cost more than the turn.
    const auto each = [](auto&& visit) __attribute__((always_inline)) {
        [&visit]<int32_t... k>(std::integer_sequence<int32_t, k...>) __attribute__((always_inline)) {
            (visit(std::integral_constant<int32_t, k>{}), ...);
        }(std::make_integer_sequence<int32_t, kTurns>{});
    };
    const auto tried = []<int32_t k>(std::integral_constant<int32_t, k>) { return kTurnFactors[k] >= Cost::kLeastTurn; };
    const TurnRow* rows = &kTurnRows[in + 5];
    // The step lengths of the even turns and of the odd ones.
    const bool diagonalIn = (in & 1) == 0;
    const float evenDistance = kCornerStepDistances[diagonalIn ? 1 : 0];
    const float oddDistance = kCornerStepDistances[diagonalIn ? 0 : 1];
    // The node's cell in locals: the node is the caller's, and a step's stores through byte fields
    // could reach it as far as the compiler knows, which would read it again for every turn.
    const int32_t fromX = from.x;
    const int32_t fromZ = from.z;
    const auto stepTo = [&](auto k) __attribute__((always_inline)) {
        const TurnRow& r = rows[k];
        return StepTo{r.code, kTurnFactors[k], (k & 1) != 0 ? oddDistance : evenDistance, fromX + r.dx, fromZ + r.dz};
    };
    // Most cells lie inside their index page, and their neighbours' nodes are read beside theirs.
    if (RoadCellIndex::NeighboursOnPage(from.x, from.z)) {
        const int32_t* centre = nodeIndex.ValueOfSetCell(from.x, from.z);
        each([&](auto k) __attribute__((always_inline)) {
            if constexpr (tried(k))
                node[k] = centre[rows[k].offset];
        });
    } else {
        each([&](auto k) __attribute__((always_inline)) {
            if constexpr (tried(k)) {
                const int32_t x = from.x + rows[k].dx;
                const int32_t z = from.z + rows[k].dz;
                node[k] = OnGrid(x, z) ? FindNode(x, z) : kOffGrid;
            }
        });
    }
    const StepOrigin origin{n, NodeSample(n, from, from.x, from.z), from.f - static_cast<double>(from.h), true};
    // A turn mostly finds a node; the new cells' code is called rather than written out for each.
    each([&](auto k) __attribute__((always_inline)) {
        if constexpr (tried(k)) {
            if (node[k] == -1)
                ReadNewCellCalled(origin, fromX + rows[k].dx, fromZ + rows[k].dz, cells[k], ends);
        }
    });
    each([&](auto k) __attribute__((always_inline)) {
        if constexpr (tried(k)) {
            if (node[k] >= 0) {
                TryNodeStep(origin, [&]() __attribute__((always_inline)) { return stepTo(k); }, node[k], ends, cost);
            } else if (node[k] == -1 && cells[k].enterable) {
                const StepTo to = stepTo(k);
                TryNewCellStepCalled(origin, to.code, to.turn, to.cornerDistance, to.x, to.z, cells[k], ends, cost);
            }
        }
    });
}

[[gnu::always_inline]] inline void BuilderRoads::ReadNewCell(const StepOrigin& from, int32_t x, int32_t z,
                                                             NewCell& cell, const SearchEnds& ends)
{
    cell.enterable = false;
    uint8_t mark = CellMark(x, z);
    if (mark == MARK_BLOCKED)
        return;
    if (mark == MARK_NEUTRAL)
        mark = 0;
    const float wx = static_cast<float>(x) * kCellSize;
    const float wz = static_cast<float>(z) * kCellSize;
    const float h = PointDistance(wx, wz, ends.x1, ends.z1);
    // A step costs 0 or more: a cell already out of reach is not worth sampling.
    if (!(from.g + static_cast<double>(h) < best))
        return;
    SampleCorner(ends.sample, x, z, cell.sample);
    if (IsKeptOut(cell.sample))
        return;
    cell.enterable = true;
    cell.mark = mark;
    cell.h = h;
}

void BuilderRoads::ReadNewCellCalled(const StepOrigin& from, int32_t x, int32_t z, NewCell& cell,
                                     const SearchEnds& ends)
{
    ReadNewCell(from, x, z, cell, ends);
}

template <class Cost>
void BuilderRoads::TryNewCellStepCalled(const StepOrigin& from, int32_t code, float turn, float cornerDistance,
                                        int32_t x, int32_t z, const NewCell& cell, const SearchEnds& ends,
                                        const Cost& cost)
{
    TryNewCellStep(from, StepTo{code, turn, cornerDistance, x, z}, cell, ends, cost);
}

// Inlined by force: the steps of a node on its index page's edge come this way, one call each.
[[gnu::always_inline]] inline void BuilderRoads::LocateStep(const Node& from, SearchStep& step) const
{
    step.x = from.x + kGridSteps[GridStepOf(step.code)][0];
    step.z = from.z + kGridSteps[GridStepOf(step.code)][1];
    step.inGrid = OnGrid(step.x, step.z);
    if (!step.inGrid)
        return;
    step.node = FindNode(step.x, step.z);
    PrefetchNode(step.node);
}

[[gnu::always_inline]] inline void BuilderRoads::PrefetchNode(int32_t node) const
{
    if (node >= 0)
        __builtin_prefetch(&nodes[static_cast<size_t>(node)]);
}

[[gnu::always_inline]] inline void BuilderRoads::PrefetchNeighbours(int32_t x, int32_t z) const
{
    // The rows of the node index, the marks and the kept samples about the cell: its node's cell
    // was set, and the marks of a page not written yet are none.
    if (RoadCellIndex::NeighboursOnPage(x, z)) {
        const int32_t* centre = nodeIndex.ValueOfSetCell(x, z);
        __builtin_prefetch(centre - RoadCellIndex::kPageSide);
        __builtin_prefetch(centre);
        __builtin_prefetch(centre + RoadCellIndex::kPageSide);
        if (const int32_t* marks = marksByCell.ValueOfCellOrNull(x, z)) {
            __builtin_prefetch(marks - RoadCellIndex::kPageSide);
            __builtin_prefetch(marks);
            __builtin_prefetch(marks + RoadCellIndex::kPageSide);
        }
        if (keptSamples != nullptr)
            keptSamples->Prefetch(x, z);
    }
    PrefetchNeighbourNoise(x, z);
}

[[gnu::always_inline]] inline void BuilderRoads::PrefetchNeighbourNoise(int32_t x, int32_t z) const
{
    // The rows AddCostNoise reads for the eight cells around (x, z), from the column of the left
    // ones to the column after that of the right ones: a hint only, so the start and end nodes,
    // whose samples lie off their cells' corners, need no care, and the table coordinates need
    // not round as AddCostNoise's do. Whether they are in range was settled as the search started.
    if (!fetchesNoise)
        return;
    constexpr int32_t kMask = kNoiseSide - 1;
    const int32_t il = static_cast<int32_t>(static_cast<float>(x - 1) * noiseCellStep) & kMask;
    const int32_t ir = (static_cast<int32_t>(static_cast<float>(x + 1) * noiseCellStep) + 1) & kMask;
    const int32_t rows[3] = {static_cast<int32_t>(static_cast<float>(z - 1) * noiseCellStep),
                             static_cast<int32_t>(static_cast<float>(z) * noiseCellStep),
                             static_cast<int32_t>(static_cast<float>(z + 1) * noiseCellStep)};
    for (const int32_t j : rows) {
        for (const int32_t row : {j & kMask, (j + 1) & kMask}) {
            const float* line = &noise[static_cast<size_t>(row * kNoiseSide)];
            __builtin_prefetch(line + il);
            __builtin_prefetch(line + ir);
        }
    }
}

// Inlined into each search loop by force: the compiler's own choice differs from one step cost
// to another, and a call per step costs more than the code it saves.
template <class Cost>
[[gnu::always_inline]] inline void BuilderRoads::TryStep(const StepOrigin& from, const SearchStep& step,
                                                         const SearchEnds& ends, const Cost& cost)
{
    const StepTo to{step.code, step.turn, step.cornerDistance, step.x, step.z};
    if (step.node >= 0)
        TryNodeStep(from, [&to]() { return to; }, step.node, ends, cost);
    else if (step.enterable)
        TryNewCellStep(from, to, step, ends, cost);
}

template <class Cost, class MakeStep>
[[gnu::always_inline]] inline void BuilderRoads::TryNodeStep(const StepOrigin& from, const MakeStep& makeStep,
                                                             int32_t m, const SearchEnds& ends, const Cost& cost)
{
    const int32_t n = from.node;
    const double g = from.g;
    Node& to = nodes[static_cast<size_t>(m)];
    // A step costs 0 or more, so the total through it is at least this: when that would not
    // lower the cell's total or beat the best goal, the step's cost need not be asked. Half the
    // steps end here, before their cell, code and lengths are put together.
    const double least = static_cast<double>(to.h) + g;
    if (!(least < to.f) || !(least < best))
        return;
    const StepTo step = makeStep();
    const auto direction = static_cast<uint8_t>(step.code & 15);
    if (to.h == 0.0f && ends.WrongEndDirection(direction))
        return;
    // Every sample but the end and start nodes' lies on its cell's corner: a step between two
    // of them is one of the two grid steps.
    const RoadSample toSample = NodeSample(m, to, step.x, step.z);
    const float distance = from.corner && m > kStartNode ? step.cornerDistance
                                                         : roadedgecost::StepDistance(from.sample, toSample);
    // A grade only adds to a step's cost, and about half the steps that get this far would not pay
    // even on level ground: those need no slope, which takes a division and unpredictable branches.
    if constexpr (Cost::kKnowsLevelCost) {
        const double leastLevel =
            static_cast<double>(to.h) + static_cast<double>(cost.LevelCost(toSample, step.turn, distance)) + g;
        if (!(leastLevel < to.f) || !(leastLevel < best))
            return;
    }
    const float c = cost(from.sample, toSample, step.turn, distance);
    if (c < 0.0f)
        return;
    const double f = static_cast<double>(to.h) + static_cast<double>(c) + g;
    if (!(f < to.f) || !(f < best))
        return;
    to.f = f;
    to.parent = n;
    to.direction = direction;
    if (to.closed == 0) {
        PushOpen(f, m);
    } else if (to.h == 0.0f) {
        best = f;
        foundGoal = m;
    } else {
        to.closed = 0;
        PushOpen(f, m);
    }
}

template <class Cost>
[[gnu::always_inline]] inline void BuilderRoads::TryNewCellStep(const StepOrigin& from, const StepTo& step,
                                                                const NewCell& cell, const SearchEnds& ends,
                                                                const Cost& cost)
{
    const int32_t n = from.node;
    const double g = from.g;
    const auto direction = static_cast<uint8_t>(step.code & 15);
    const uint8_t mark = cell.mark;
    const float h = cell.h;
    // An earlier step of the same expansion may have found a goal since the cell was read.
    if (!(g + static_cast<double>(h) < best))
        return;
    RoadSample sample = cell.sample;
    if (influenceCount != 0)
        ApplyInfluence(sample);
    AddCostNoise(sample);
    const float c = cost(from.sample, sample, step.turn,
                         from.corner ? step.cornerDistance : roadedgecost::StepDistance(from.sample, sample));
    if (c < 0.0f)
        return;
    const double f = g + static_cast<double>(c) + static_cast<double>(h);
    if (!(f < best))
        return;
    const bool goalMark = mark != 0 && mark != MARK_SOURCE;
    if (goalMark && ends.WrongEndDirection(direction))
        return;

    const int32_t created = NewNode(step.x, step.z, sample);
    Node& node = nodes[static_cast<size_t>(created)];
    if (mark == 0) {
        node.f = f;
        node.parent = n;
        node.direction = direction;
        node.h = h;
    } else if (mark == MARK_SOURCE) {
        // The path starts afresh here.
        node.f = h;
        node.h = h;
    } else {
        best = f;
        node.f = f;
        node.parent = n;
        node.direction = direction;
        node.h = 0.0f;
        foundGoal = created;
    }
    PushOpen(node.f, created);
}

int32_t BuilderRoads::FindPath(Vec2f* out, int32_t capacity, const RoadSampleFunction& sample, RoadCostFunction cost,
                               int32_t startDir, int32_t endDir, float x0, float z0, float x1, float z1)
{
    if (!FiniteCoordinates(x0, z0, x1, z1))
        return 0;
    const int32_t sx = CellIndex(x0);
    const int32_t sz = CellIndex(z0);
    const int32_t ex = CellIndex(x1);
    const int32_t ez = CellIndex(z1);
    if (sx == ex && sz == ez)
        return 0;
    // Most of the region pass's searches that are ruled out start walled in by blocked cells: they
    // are answered before the search's set-up, the two end samples and the flood's, and before the
    // marks of the squares about the start are laid, which cost more than the answer.
    if (reachFlood.StartWalledIn(*this, cost, startDir, endDir, sx, sz, ex, ez)) {
        nodes.clear();
        ++ruledOutSearches;
        return 0;
    }

    nodes.clear();
    listedKeys.clear();
    open.Clear();
    nodeIndex.Clear();
    best = kNoBest;
    foundGoal = -1;
    // Every cell of the grid lies within 32,768 cells of the origin: its table coordinates stay
    // far inside the integers when this holds.
    noiseCellStep = kCellSize * noiseScale;
    fetchesNoise = noiseAmplitude > 0.0f && std::fabs(noiseCellStep) * 32768.0f < 1e9f;
    const SearchEnds ends{sample, startDir, endDir, x1, z1};

    RoadSample& endSample = pointSamples[kEndNode];
    sample(x1, z1, endSample);
    const int32_t goal = NewNode(ex, ez, endSample);
    nodes[static_cast<size_t>(goal)].f = kNoBest;
    nodes[static_cast<size_t>(goal)].closed = 1;

    RoadSample& startSample = pointSamples[kStartNode];
    sample(x0, z0, startSample);
    const int32_t start = NewNode(sx, sz, startSample);
    Node& s = nodes[static_cast<size_t>(start)];
    s.h = PointDistance(x0, z0, x1, z1);
    s.f = s.h;
    s.closed = 1;
    PushOpen(0.0, start);
    if (reachFlood.Flood(*this, sample, cost, startDir, endDir, sx, sz, startSample, ex, ez, endSample) ==
        RoadReachFlood::Reach::None) {
        ++ruledOutSearches;
        return 0;
    }

    // The edge costs the builders use get a search loop each, with the cost inside it; the search
    // hands them the step's distance, which it mostly knows without a square root.
    const bool finished = roadstepcost::WithStepCost(cost, [&](const auto& stepCost) { return RunSearch(ends, stepCost); });
    if (!finished) {
        LogF(kLogChannel, 0, ">? BuilderRoads::FindPath: gave up after %d cells from (%g, %g) to (%g, %g)",
             kMaxSearchNodes, static_cast<double>(x0), static_cast<double>(z0), static_cast<double>(x1),
             static_cast<double>(z1));
        return 0;
    }
    if (foundGoal < 0)
        return 0;
    return WritePath(foundGoal, out, capacity);
}

int32_t BuilderRoads::WritePath(int32_t goal, Vec2f* out, int32_t capacity) const
{
    // Each change of parent lowers a node's cost, so the chain ends; the bound is a guard.
    int32_t count = 0;
    for (int32_t k = goal; k >= 0 && count <= static_cast<int32_t>(nodes.size()); k = nodes[static_cast<size_t>(k)].parent)
        ++count;
    if (count > static_cast<int32_t>(nodes.size()))
        return 0;
    if (count > capacity) {
        LogF(kLogChannel, 0, ">? BuilderRoads::FindPath: a path of %d cells does not fit its %d-point buffer", count,
             capacity);
        return 0;
    }
    int32_t slot = count;
    for (int32_t k = goal; k >= 0; k = nodes[static_cast<size_t>(k)].parent) {
        const Node& node = nodes[static_cast<size_t>(k)];
        out[--slot] = {static_cast<float>(node.x) * kCellSize, static_cast<float>(node.z) * kCellSize};
    }
    return count;
}
