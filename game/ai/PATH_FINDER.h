#pragma once

#include "engine/maths/Vec3f.h"
#include "game/ai/PathAtvCache.h"

#include <cstdint>
#include <vector>

/// A grid cell.
struct PathCell {
    int32_t x = kNoCell;
    int32_t y = kNoCell;
    bool operator==(const PathCell& o) const { return x == o.x && y == o.y; }
};

/// One terrain grid search spread over frames: a cost field over a window of 128 x 128 cells grown
/// outward from the route's end cell (its goal) by cheapest first, each node's priority its cost
/// plus twice the straight distance to the route's start; the route is then read from the start
/// cell down the field. The kinds of search fill the cell and step operations. Made by
/// PATH_ATV_MANAGER; main thread.
class PATH_FINDER {
public:
    /// The cost of a cell the expansion has not reached.
    static constexpr float kUnreached = 1e13f;

    PATH_FINDER(const PathGridParams& params, PATH_ATV_Cache& cache);

    /// Centres the window between the two cells; it reaches 63 cells to each side.
    virtual void SetWindow(const PathCell& start, const PathCell& end);
    /// The height of a cell.
    virtual float GetCell(int32_t x, int32_t y) = 0;
    /// The cost of the step from cell a to its neighbour b (k the inverse of its length L); 0 or
    /// less refuses the step.
    virtual float StepCost(const PathCell& a, const PathCell& b, float k, float length) = 0;
    /// The planar distance from the cell's centre to the start position.
    virtual float Heuristic(const PathCell& cell) const;
    /// Whether the cell lies in the window, bounds included.
    virtual bool InWindow(const PathCell& cell) const;
    virtual ~PATH_FINDER() = default;
    /// Pulls each inner point of a route of more than 3 points toward its neighbours (by at most
    /// 15 units); the ends stay.
    virtual void SmoothResult(int32_t count, Vec3f* points);
    virtual float HeuristicWeight() const { return 2.0f; }

    /// Expands at most count nodes; the count not used (0 when the frame's cell budget ran out).
    int32_t Expand(int32_t count);
    /// The route from the start position to the end position, at most max points; 0 when the
    /// expansion has not reached the start cell.
    int32_t GetPath(Vec3f* out, int32_t max);

    /// The cell of a world point.
    PathCell CellOf(const Vec3f& p) const;
    /// Where the route begins; its cell is where GetPath starts.
    void SetStart(const Vec3f& p);
    /// Where the route ends: a new cell restarts the expansion from it (the window set around the
    /// start and it), but only when one of its eight neighbours can be entered from it; false when
    /// it could not be taken.
    bool SetGoal(const Vec3f& p);
    /// The two grid weights (open ground, roads) with their reciprocals; a change clears the goal.
    void SetWeights(float a, float b);
    float WeightA() const { return weightA; }
    float WeightB() const { return weightB; }
    bool HasGoal() const { return endCell.x != kNoCell; }
    bool OpenListEmpty() const { return heap.empty(); }
    float CostAt(const PathCell& cell) const { return costs[Index(cell)]; }
    const PathCell& StartCell() const { return startCell; }
    const PathCell& EndCell() const { return endCell; }

    int32_t expanded = 0;
    uint8_t reached = 0;

protected:
    /// The direction table: offsets, and whether the step is diagonal.
    static constexpr int32_t kDirections = 8;
    static const int32_t kStep[kDirections][2];

    size_t Index(const PathCell& c) const
    {
        return static_cast<size_t>((c.y & params.mask) * params.width + (c.x & params.mask));
    }
    float StepLength(int32_t j) const { return (j & 1) != 0 ? params.diagonal : params.cellSize; }
    float StepInverse(int32_t j) const { return (j & 1) != 0 ? params.diagonalInverse : params.cellInverse; }
    void Restart();
    void Push(const PathCell& cell, float cost);

    const PathGridParams& params;
    PATH_ATV_Cache& cache;
    float weightA = 0.5f;
    float inverseA = 2.0f;
    float weightB = 1.0f;
    float inverseB = 1.0f;
    Vec3f endPosition{1e11f, 0.0f, 1e11f};
    Vec3f startPosition{1e11f, 0.0f, 1e11f};
    PathCell endCell;
    PathCell startCell;
    int32_t window[6] = {};   ///< centre x, centre y, minimum x, minimum y, maximum x, maximum y

private:
    struct Node {
        PathCell cell;
        float cost = 0.0f;
        int32_t nextFree = -1;
    };
    /// An open-list entry: the lower priority first, equal priorities by the lower node index.
    struct Open {
        float priority;
        int32_t node;
        bool operator>(const Open& o) const { return priority > o.priority || (priority == o.priority && node > o.node); }
    };
    int32_t TakeNode();

    std::vector<float> costs;
    std::vector<Open> heap;
    std::vector<Node> nodes;
    int32_t freeNode = -1;
};

/// The search of the AI's cross-country blocks: steps rated by slope, big-lake water, ground
/// roughness and roads, under the two grid weights.
class PATH_ATV_FINDER final : public PATH_FINDER {
public:
    using PATH_FINDER::PATH_FINDER;
    float GetCell(int32_t x, int32_t y) override { return cache.Height(x, y); }
    float StepCost(const PathCell& a, const PathCell& b, float k, float length) override;
};
