/*
 * Sorts a level's vertices into a ten by ten grid over its box, so that the nearest vertex can
 * usually be sought in one cell instead of the whole level. BuildCellGrid fills the cells from the
 * vertex positions, GetCell maps a point to its cell, and FindNearestVertex falls back to a full
 * scan when the cell gives no answer. Cells hold pointers into the vertex array, so the grid must
 * be rebuilt after vertices are added or moved.
 */
#include "engine/world/GraphLevel_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// A corner lies about 0.71 sides from the centre, so this circle covers the whole square and
// reaches into its neighbours; one vertex is often listed in several cells.
constexpr float kCellReach = 1.4142135f;   // a cell lists what lies within this many sides of its centre
constexpr uint32_t kRowBytes = 40;         // ten cell references
constexpr uint32_t kCellHeaderBytes = 12;

float LargerExtent(const Vec3f& boxMin, const Vec3f& boxMax)
{
    return std::max(boxMax.x - boxMin.x, boxMax.z - boxMin.z);
}

// Which of count steps of side from origin holds value; -1 outside (also for non-finite results).
int32_t StepOf(float value, float origin, float side, uint32_t count)
{
    const float step = std::trunc((value - origin) / side);
    // The negated test also catches NaN, which a side of 0 can produce. For example, value 37 from
    // origin 10 with side 5 gives 5.4, hence step 5.
    if (!(step >= 0.0f && step < static_cast<float>(count)))
        return -1;
    return static_cast<int32_t>(step);
}

} // namespace

void GraphLevel_Z::ReleaseCellGrid()
{
    // A shared level drops its pointer without deleting, because the grid belongs to another
    // level.
    if (!shared)
        delete grid;
    grid = nullptr;
}

void GraphLevel_Z::AppendToCell(uint32_t row, uint32_t column, GraphVertex_Z* vertex)
{
    std::unique_ptr<GraphCellGrid::Row>& r = grid->rows[row];
    if (!r) {
        r = std::make_unique<GraphCellGrid::Row>(kGridSide);
        gridBytes += kRowBytes;
    }
    std::unique_ptr<GraphCell>& cell = (*r)[column];
    const uint32_t old = cell ? static_cast<uint32_t>(cell->vertices.size()) : 0;
    if (!cell)
        cell = std::make_unique<GraphCell>();
    cell->vertices.push_back(vertex);
    // The tally grows with each append: three vertices put into one cell add 12, 16 and 20, 48 in
    // all.
    gridBytes += kCellHeaderBytes + 4 * old;
}

void GraphLevel_Z::BuildCellGrid()
{
    ReleaseCellGrid();
    gridSize = kGridSide;
    grid = new GraphCellGrid;
    grid->rows.resize(kGridSide);
    gridBytes += kRowBytes;
    // The factor 0.1 matches kGridSide, and the two must change together. A box 100 by 50 gives
    // cells of side 10 and a reach of about 14.1. A box without extent gives a reach of 0, so no
    // cell lists anything.
    const float a = 0.1f * LargerExtent(boxMin, boxMax);
    const float reach = kCellReach * a;
    for (uint32_t i = 0; i < kGridSide; ++i) {
        const float cz = boxMin.z + a / 2 + static_cast<float>(i) * a;
        if (cz > boxMax.z + a / 2)
            break;
        for (uint32_t j = 0; j < kGridSide; ++j) {
            const float cx = boxMin.x + a / 2 + static_cast<float>(j) * a;
            if (cx > boxMax.x)
                break;
            for (uint32_t v = 0; v < vertexCount; ++v) {
                const float dx = vertices[v].position.x - cx;
                const float dz = vertices[v].position.z - cz;
                // Distance is measured in x and z only, height being ignored. The x step j selects
                // the row and the z step i the column, as GetCell expects.
                if (std::sqrt(dx * dx + dz * dz) < reach)
                    AppendToCell(j, i, &vertices[v]);
            }
        }
    }
}

const GraphCell* GraphLevel_Z::GetCell(const Vec3f& point) const
{
    if (grid == nullptr || gridSize == 0 || grid->rows.size() < gridSize)
        return nullptr;
    const float side = LargerExtent(boxMin, boxMax) / static_cast<float>(gridSize);
    const int32_t row = StepOf(point.x, boxMin.x, side, gridSize);
    // A point on the far edge of the longer side falls on step gridSize, which counts as outside
    // and gives no cell.
    const int32_t column = StepOf(point.z, boxMin.z, side, gridSize);
    if (row < 0 || column < 0 || !grid->rows[static_cast<uint32_t>(row)])
        return nullptr;
    const GraphCellGrid::Row& r = *grid->rows[static_cast<uint32_t>(row)];
    return static_cast<uint32_t>(column) < r.size() ? r[static_cast<uint32_t>(column)].get() : nullptr;
}

namespace {

// These overloads let NearestIn walk both a cell's list of pointers and the level's array of
// vertices.
GraphVertex_Z* At(GraphVertex_Z* const* list, uint32_t i) { return list[i]; }
GraphVertex_Z* At(GraphVertex_Z* array, uint32_t i) { return &array[i]; }

// The nearest candidate whose flags miss mask; the first one tested wins a tie.
template <class List>
GraphVertex_Z* NearestIn(List candidates, uint32_t count, const Vec3f& point, uint32_t mask)
{
    GraphVertex_Z* best = nullptr;
    float bestDistance = GraphLevel_Z::kNoDistance;
    for (uint32_t i = 0; i < count; ++i) {
        GraphVertex_Z* v = At(candidates, i);
        if ((v->flags & mask) != 0)
            continue;
        const Vec3f d = v->position - point;
        // The squared distance, height included, is enough for comparing and saves the root. It
        // must stay below kNoDistance for a candidate to be chosen.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = v;
        }
    }
    return best;
}

} // namespace

GraphVertex_Z* GraphLevel_Z::FindNearestVertex(const Vec3f& point, uint32_t mask) const
{
    if (const GraphCell* cell = GetCell(point)) {
        if (cell->vertices.size() == 1)
            return cell->vertices[0];
        // A cell in which every vertex is masked out leads on to the scan of the whole level.
        if (GraphVertex_Z* v = NearestIn(cell->vertices.data(), static_cast<uint32_t>(cell->vertices.size()), point, mask))
            return v;
    }
    if (vertexCount == 0)
        return nullptr;
    GraphVertex_Z* v = NearestIn(vertices, vertexCount, point, mask);
    return v != nullptr ? v : &vertices[0];
}
