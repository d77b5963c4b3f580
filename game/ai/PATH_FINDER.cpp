/*
 * Grows a cost field from the goal cell outward and reads the route by walking down that field
 * from the start cell. SetStart comes before SetGoal, which places the window, tests the goal's
 * neighbours and restarts the field; Expand then runs in slices over many frames, and GetPath
 * works once the start cell has a cost. Costs sit in a wrapping 128 x 128 array, while the open
 * list is a binary heap whose entries index a pool of recycled nodes.
 */
#include "game/ai/PATH_FINDER.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The window reaches this many cells to each side of its centre.
constexpr int32_t kWindowReach = 63;
// Smoothing moves a route point at most this far.
constexpr float kSmoothLimit = 15.0f;

} // namespace

// Direction j: (dx, dy); odd directions are diagonal.
const int32_t PATH_FINDER::kStep[kDirections][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                                    {0, 1},  {1, 1},   {1, 0},  {1, -1}};

PATH_FINDER::PATH_FINDER(const PathGridParams& params, PATH_ATV_Cache& cache)
    : params(params), cache(cache), costs(static_cast<size_t>(params.cacheSize), kUnreached)
{
}

void PATH_FINDER::SetWindow(const PathCell& start, const PathCell& end)
{
    // The mean of two cells, in 64 bits: unset cells lie at the far end of the integers.
    const auto mean = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::floor((static_cast<double>(a) + static_cast<double>(b)) * 0.5));
    };
    window[0] = mean(start.x, end.x);
    window[1] = mean(start.y, end.y);
    // The window is 127 cells wide, one less than the cost array, so no two of its cells share an
    // index when Index wraps them. A neighbour one cell outside does not land on a window cell
    // either.
    window[2] = window[0] - kWindowReach;
    window[3] = window[1] - kWindowReach;
    window[4] = window[0] + kWindowReach;
    window[5] = window[1] + kWindowReach;
}

bool PATH_FINDER::InWindow(const PathCell& cell) const
{
    return cell.x >= window[2] && cell.y >= window[3] && cell.x <= window[4] && cell.y <= window[5];
}

float PATH_FINDER::Heuristic(const PathCell& cell) const
{
    const float dx = static_cast<float>(cell.x) * params.cellSize - startPosition.x;
    const float dz = static_cast<float>(cell.y) * params.cellSize - startPosition.z;
    return std::sqrt(dx * dx + dz * dz);
}

PathCell PATH_FINDER::CellOf(const Vec3f& p) const
{
    // Adding 0.5 before the floor picks the nearest cell centre, below zero too: 14 gives cell 1,
    // 16 gives 2 and -6 gives -1.
    return {static_cast<int32_t>(std::floor(p.x * params.cellInverse + 0.5f)),
            static_cast<int32_t>(std::floor(p.z * params.cellInverse + 0.5f))};
}

void PATH_FINDER::SetStart(const Vec3f& p)
{
    startPosition = p;
    startCell = CellOf(p);
}

void PATH_FINDER::SetWeights(float a, float b)
{
    if (a == weightA && b == weightB)
        return;
    weightA = a;
    weightB = b;
    // A zero weight gets reciprocal 0 instead of a division by zero. With a at 0, a step between
    // open cells (ground 1) costs 0, which the callers take as refused.
    inverseA = a != 0.0f ? 1.0f / a : 0.0f;
    inverseB = b != 0.0f ? 1.0f / b : 0.0f;
    // Without a goal, the next SetGoal cannot return early on an unchanged cell, so the field is
    // rebuilt with the new weights.
    endCell = PathCell();
}

bool PATH_FINDER::SetGoal(const Vec3f& p)
{
    const PathCell cell = CellOf(p);
    if (cell == endCell)
        return true;
    // StepCost refuses cells outside the window, so the window must be in place before the
    // neighbours are tried.
    SetWindow(startCell, cell);
    bool enterable = false;
    for (int32_t j = 0; j < kDirections && !enterable; ++j) {
        const PathCell n{cell.x + kStep[j][0], cell.y + kStep[j][1]};
        enterable = StepCost(cell, n, StepInverse(j), StepLength(j)) > 0.0f;
    }
    endPosition = p;
    endCell = enterable ? cell : PathCell();
    Restart();
    return enterable;
}

void PATH_FINDER::Restart()
{
    std::fill(costs.begin(), costs.end(), kUnreached);
    heap.clear();
    nodes.clear();
    freeNode = -1;
    expanded = 0;
    reached = 0;
    if (!HasGoal())
        return;
    costs[Index(endCell)] = 0.0f;
    Push(endCell, 0.0f);
}

int32_t PATH_FINDER::TakeNode()
{
    if (freeNode >= 0) {
        const int32_t node = freeNode;
        freeNode = nodes[static_cast<size_t>(node)].nextFree;
        return node;
    }
    nodes.emplace_back();
    return static_cast<int32_t>(nodes.size() - 1);
}

void PATH_FINDER::Push(const PathCell& cell, float cost)
{
    const int32_t node = TakeNode();
    nodes[static_cast<size_t>(node)] = Node{cell, cost, -1};
    heap.push_back({Heuristic(cell) * HeuristicWeight() + cost, node});
    std::push_heap(heap.begin(), heap.end(), std::greater<Open>());
}

int32_t PATH_FINDER::Expand(int32_t count)
{
    for (; count > 0; --count) {
        if (cache.budget < 1.0f)
            return 0;
        if (heap.empty())
            return count;
        std::pop_heap(heap.begin(), heap.end(), std::greater<Open>());
        const int32_t index = heap.back().node;
        heap.pop_back();
        Node& node = nodes[static_cast<size_t>(index)];
        // Cell and cost are copied out because the node is freed just below: the first Push may
        // reuse it, and a later one may reallocate the pool.
        const PathCell c = node.cell;
        const float g = node.cost;
        node.nextFree = freeNode;
        freeNode = index;
        if (c == startCell && reached == 0)
            reached = 1;
        ++expanded;
        for (int32_t j = 0; j < kDirections; ++j) {
            const PathCell n{c.x + kStep[j][0], c.y + kStep[j][1]};
            float& stored = costs[Index(n)];
            // An accepted step costs more than 0, so it cannot improve this neighbour; skipping it
            // here saves the cell computations of StepCost.
            if (stored <= g)
                continue;
            const float h = StepCost(c, n, StepInverse(j), StepLength(j));
            if (h <= 0.0f || g + h >= stored)
                continue;
            stored = g + h;
            if (InWindow(n))
                Push(n, g + h);
        }
    }
    return 0;
}

int32_t PATH_FINDER::GetPath(Vec3f* out, int32_t max)
{
    if (max < 2 || !HasGoal() || !InWindow(startCell) || costs[Index(startCell)] >= kUnreached)
        return 0;
    out[0] = startPosition;
    PathCell current = startCell;
    int32_t i = 1;
    // The last slot is kept for endPosition: with max 10 the route holds the start, up to 8 cell
    // centres and the end.
    while (!(current == endCell) && i < max - 1) {
        float best = kUnreached;
        PathCell next;
        for (int32_t j = 0; j < kDirections; ++j) {
            const PathCell n{current.x + kStep[j][0], current.y + kStep[j][1]};
            // StepCost tests only its second cell against the window, and here that is the current
            // one, so the neighbour needs its own test.
            if (!InWindow(n))
                continue;
            const float h = StepCost(n, current, StepInverse(j), StepLength(j));
            if (h > 0.0f && h + costs[Index(n)] < best) {
                best = h + costs[Index(n)];
                next = n;
            }
        }
        if (best >= kUnreached)
            break;
        current = next;
        out[i++] = {static_cast<float>(current.x) * params.cellSize, GetCell(current.x, current.y),
                    static_cast<float>(current.y) * params.cellSize};
    }
    out[i] = endPosition;
    return i + 1;
}

void PATH_FINDER::SmoothResult(int32_t count, Vec3f* points)
{
    if (count <= 3)
        return;
    // Holds the neighbour's position before smoothing, so moved points do not feed into later
    // ones. On one axis, 0, 100, 0 would move the middle to 50; the limit stops it at 85.
    Vec3f previous = points[0];
    for (int32_t i = 1; i < count - 1; ++i) {
        const Vec3f current = points[i];
        Vec3f moved = (previous + current * 2.0f + points[i + 1]) * 0.25f;
        const Vec3f shift = moved - current;
        const float length = shift.Length();
        if (length > kSmoothLimit)
            moved = current + shift * (kSmoothLimit / length);
        previous = current;
        points[i] = moved;
    }
}

float PATH_ATV_FINDER::StepCost(const PathCell& a, const PathCell& b, float k, float length)
{
    if (!InWindow(b))
        return -1.0f;
    // In both Expand and GetPath, a is the cell nearer the goal, so a positive s is a climb in the
    // direction of travel.
    const float s = (GetCell(a.x, a.y) - GetCell(b.x, b.y)) * k;
    const PATH_ATV_Case& cellA = cache.Cell(a.x, a.y);
    const PATH_ATV_Case& cellB = cache.Cell(b.x, b.y);
    if ((cellA.road == 0 || cellB.road == 0) && (s > 0.5f || s < -4.0f))
        return -1.0f;
    const float e = std::min(cellA.ground, cellB.ground);
    if (e < -0.5f)
        return -1.0f;
    const float q = std::max(cellA.slope, cellB.slope);
    if (q >= 99.0f)
        return -1.0f;
    // Climbing costs more than descending, above all off the road. With ground 1, default weights,
    // slope factor 1 and no roughness, a 10-unit step costs 20 on the level, 39.8 at s = 0.3 and
    // 21.8 at s = -0.3.
    const float rise = s > 0.0f ? s * s * (10.0f * e + 1.0f) + 1.0f : s * s + 1.0f;
    const float base = rise * ((1.0f - e) * inverseB + e * inverseA);
    const float roughness = (cellA.roughness + cellB.roughness) * 0.5f + 1.0f;
    return length * (s > 0.0f ? base * q : base) * roughness;
}
