/*
 * Traces lines down the slopes of the base height field and stores them as gulch roads.
 * GenerateDownhillLines picks one start per square, TraceDownhill grows a DescentList from it by
 * alternating FindDescentDirection and RefineDescentPoint, and CollectGulchPoints turns the
 * records into points to be thinned and added. The descent reads the base field alone; the full
 * terrain altitude serves just the lake test at the start point. The builder supplies the lakes,
 * the cell marks and the road store.
 */
#include "worldgen/terrain/GulchLines.h"

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadPieces.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/RoadShaping.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <cmath>
#include <mutex>

namespace {

constexpr float kGulchSquare = 1000.0f;
constexpr float kGulchReach = 1000000.0f;
constexpr float kGulchNoiseFloor = 0.15f;
constexpr float kGulchLakeClearance = 20.0f;
constexpr float kGulchStep = 25.0f;
constexpr int32_t kGulchMaxSteps = 100;
constexpr float kGulchMinFlow = 4.0f;
constexpr int32_t kGulchMinPoints = 5;
constexpr int32_t kGulchMaxPoints = 65535;
constexpr float kDescentRadii[4] = {25.0f, 50.0f, 100.0f, 200.0f};
constexpr float kRefineRadii[2] = {5.0f, 10.0f};
constexpr float kRingAngleStep = 0.5235988f;
// Just under a full turn (6.28319), so the loops stop after 12 angles; a thirteenth would sample
// angle 0 again.
constexpr float kRingAngleEnd = 6.28f;

bool GulchInLake(const BuilderRoads& builder, float x, float height, float z)
{
    return builder.lakes != nullptr && builder.lakes->IsPointInLake(x, height + kGulchLakeClearance, z);
}

} // namespace

// A ring is searched to its end before found is tested, so the result is its lowest point, not the
// first lower one. Wider rings are tried just when the nearer ones hold nothing lower, which lets
// a line leave a small hollow.
bool FindDescentDirection(FractalMachine& baseField, float x, float height, float z, Vec2f& direction)
{
    float lowest = height;
    Vec2f lowestPoint;
    bool found = false;
    for (float r : kDescentRadii) {
        for (float a = 0.0f; a < kRingAngleEnd; a += kRingAngleStep) {
            const float px = x + r * std::cos(a);
            const float pz = z + r * std::sin(a);
            const float h = baseField.Evaluate(px, pz);
            if (h < lowest) {
                lowest = h;
                lowestPoint = {px, pz};
                found = true;
            }
        }
        if (found)
            break;
    }
    if (!found)
        return false;
    direction = lowestPoint - Vec2f(x, z);
    if (direction.LengthSq() > 1e-6f)
        direction = direction / direction.Length();
    return true;
}

DescentRecord RefineDescentPoint(FractalMachine& baseField, float x, float height, float z)
{
    DescentRecord lowest{x, height, z, 0.0f};
    for (float r : kRefineRadii) {
        for (float a = 0.0f; a < kRingAngleEnd; a += kRingAngleStep) {
            const float px = x + r * std::cos(a);
            const float pz = z + r * std::sin(a);
            const float h = baseField.Evaluate(px, pz);
            if (h < lowest.height)
                lowest = {px, h, pz, 0.0f};
        }
    }
    return lowest;
}

void TraceDownhill(DescentList& list, const BuilderRoads& builder, FractalMachine& baseField)
{
    for (int32_t step = 0; step < kGulchMaxSteps && list.Count() > 0; ++step) {
        const DescentRecord c = list.Last();
        Vec2f direction;
        if (!FindDescentDirection(baseField, c.x, c.height, c.z, direction))
            return;
        // The step is 25 units even when the lower point lay 200 away. The height passed is the
        // current record's, not the stepped point's: if neither refining ring holds anything
        // lower, the new record keeps that height, so recorded heights never rise along the line.
        DescentRecord next = RefineDescentPoint(baseField, c.x + kGulchStep * direction.x, c.height,
                                                c.z + kGulchStep * direction.y);
        // The squared flow grows by 10 a step: from 0 it runs 0, 3.16, 4.47, so the third record
        // is the first above kGulchMinFlow.
        next.flow = std::sqrt(c.flow * c.flow + 10.0f);
        if (!list.Append(next))
            return;
        // Tested after the append, so the point that reaches the lake or the marked cell stays as
        // the line's end.
        if (GulchInLake(builder, next.x, next.height, next.z)
            || builder.CellMark(BuilderRoads::CellIndex(next.x), BuilderRoads::CellIndex(next.z)) != 0)
            return;
    }
}

void CollectGulchPoints(const DescentList& list, std::vector<Vec2f>& out)
{
    out.clear();
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i].flow > kGulchMinFlow)
            out.push_back({list[i].x, list[i].z});
    }
}

int32_t GenerateDownhillLines(BuilderRoads& builder, float x0, float z0, float x1, float z1, GenWorldContext& context)
{
    // Cleared before the corners are checked, so a call rejected for a far or NaN corner still
    // drops the marks. TraceDownhill stops on marked cells; leftovers would cut lines short.
    builder.ClearMarks();
    // The squares are counted in floats: a rectangle beyond any world would never end.
    if (!(std::fabs(x0) <= kGulchReach && std::fabs(z0) <= kGulchReach && std::fabs(x1) <= kGulchReach
          && std::fabs(z1) <= kGulchReach))
        return 0;
    AGW_Altitude& altitude = context.Altitude().Source();
    FractalMachine& baseField = altitude.BaseField();
    DescentList list;
    std::vector<Vec2f> points;
    int32_t added = 0;
    // Squares are not cut at the border: a rectangle 2500 wide gives three columns, the last
    // sampling up to 500 past x1.
    for (float x = x0; x < x1; x += kGulchSquare) {
        for (float z = z0; z < z1; z += kGulchSquare) {
            Vec3f top;
            baseField.FindHighestSample(x, z, x + kGulchSquare, z + kGulchSquare, top);
            const float h = altitude.ComputeTerrainAltitude(top, 0);
            GroundQuery record;
            if (GenCell::EvalNoiseField(record, top.x, top.z, context.Parameters()) < kGulchNoiseFloor
                || GulchInLake(builder, top.x, h, top.z))
                continue;
            list.Start(baseField, top.x, top.z);
            TraceDownhill(list, builder, baseField);
            CollectGulchPoints(list, points);
            int32_t n = static_cast<int32_t>(points.size());
            if (n > 0)
                DecimatePath(points.data(), n, 7.0f, 200.0f, 3.0f);
            if (n < kGulchMinPoints || n > kGulchMaxPoints || builder.roads == nullptr)
                continue;
            // Held for one line's insertion at a time; tracing and thinning run without it.
            std::lock_guard<std::mutex> guard(builder.roads->Lock());
            if (AddRoadInPieces(*builder.roads, points.data(), n, kRoadTypeGulch) >= 0)
                ++added;
        }
    }
    list.Clear(true);
    return added;
}
