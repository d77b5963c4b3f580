/*
 * Prices a stretch of road for the route search, as its length weighed by road type and steepness.
 * The graph hands the callback only a user key, which selects a row of the profile table, and
 * heights come from a process-wide field that must be set beforehand. Type factors are reciprocals
 * of speed factors, so faster ways cost less, while slope factors multiply the cost directly. A
 * turn helper for pairs of directions stands apart from the costs.
 */
#include "game/gps/GPSRouteCost.h"

#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// Borrowed, not owned: whoever sets a field must withdraw it before destroying it.
GpsHeightField* terrainContext = nullptr;

// f0 paved, f1 forest and dirt, f2 double and bumpy tracks, f3 small trails, f4 up, f5 down, f6.
constexpr RouteCostProfile kProfiles[gpscost::kProfileRecords] = {
    {{1.5f, 1.2f, 1.0f, 0.6f, 2.0f, 1.0f, 0.5f}, 0}, {{1.5f, 1.2f, 1.0f, 0.6f, 2.0f, 1.0f, 0.5f}, 1},
    {{1.6f, 1.3f, 1.0f, 0.6f, 1.5f, 1.0f, 0.8f}, 0}, {{1.6f, 1.3f, 1.0f, 0.6f, 1.5f, 1.0f, 0.8f}, 1},
    {{1.5f, 1.4f, 1.3f, 0.6f, 1.5f, 1.0f, 0.8f}, 0}, {{1.5f, 1.4f, 1.3f, 0.6f, 1.5f, 1.0f, 0.8f}, 1},
    {{1.5f, 1.3f, 1.3f, 1.3f, 1.0f, 1.0f, 1.0f}, 0}, {{1.5f, 1.3f, 1.3f, 1.3f, 1.0f, 1.0f, 1.0f}, 1},
    {{1.4f, 1.4f, 1.3f, 1.3f, 1.5f, 1.0f, 0.8f}, 0}, {{1.4f, 1.4f, 1.3f, 1.3f, 1.5f, 1.0f, 0.8f}, 1},
    {{1.5f, 1.3f, 1.0f, 0.9f, 1.5f, 1.0f, 0.8f}, 0}, {{1.5f, 1.3f, 1.0f, 0.9f, 1.5f, 1.0f, 0.8f}, 1},
};

float BaseHeight(const Vec2f& p)
{
    // Road points are flat, so their y is the world's z.
    return terrainContext != nullptr ? terrainContext->BaseHeight(p.x, p.y) : 0.0f;
}

} // namespace

float GpsWorldHeights::BaseHeight(float x, float z)
{
    return world != nullptr ? world->GetBaseFractal({x, 0.0f, z}) : 0.0f;
}

void SetGpsTerrainContext(GpsHeightField* field)
{
    terrainContext = field;
}

GpsHeightField* GetGpsTerrainContext()
{
    return terrainContext;
}

const RouteCostProfile& gpscost::Profile(int32_t profile, int32_t variant)
{
    // Unchecked: profile must be 1 to 6 and variant 0 or 1. Profile 0 has no row here.
    return kProfiles[(profile - 1) * 2 + variant];
}

uint32_t gpscost::UserKey(int32_t profile, int32_t variant)
{
    // One above the table index, which leaves key 0 for the graph's default cost. Profile 6,
    // variant 1 gives 12, the last valid key.
    return static_cast<uint32_t>((profile - 1) * 2 + variant + 1);
}

float gpscost::TypeFactor(const RouteCostProfile& profile, uint8_t type)
{
    switch (type) {
    case 0:
    case 1:
        return 0.2f;
    case 2:
        return 0.1f;
    case 3:
        return (profile.forbid & 0xFFu) != 0 ? -1.0f : 0.06666667f;
    case 6:
    case 20:
        return 1.0f / profile.f[2];
    case 7:
    case 8:
    case 9:
    case 13:
    case 16:
        return 1.0f / profile.f[1];
    case 10:
    case 11:
    case 12:
    case 15:
    case 17:
    case 18:
    case 19:
        return 1.0f / profile.f[0];
    case 14:
        return -1.0f;
    default:
        return 1.0f / profile.f[3];   // 4, 5 and any type above 20
    }
}

// Below a grade of 0.05 the slope is ignored, from 0.15 the full factor applies, and between them
// the mean of 1 and the factor. With an uphill factor of 2, a rise of 10 over 100 gives 1.5 and a
// rise of 20 gives 2.
float gpscost::SlopeFactor(const RouteCostProfile& profile, float a, float b, float k)
{
    const bool up = b > a;
    const float grade = (up ? b - a : a - b) * k;
    const float factor = up ? profile.f[4] : profile.f[5];
    if (grade < 0.05f)
        return 1.0f;
    return grade < 0.15f ? (factor + 1.0f) * 0.5f : factor;
}

float GPSRouteCost(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t type,
                   int32_t direction, uint32_t userKey)
{
    if (count <= 1)
        return 0.0f;
    // The key test also protects the table lookup below, where key 0 would wrap around.
    if (roads.Road(road).HasFlags(roadflags::kClosed) || userKey < 1 || userKey > gpscost::kProfileRecords)
        return gpscost::kForbidden;
    const RouteCostProfile& profile = kProfiles[userKey - 1];
    const float c = gpscost::TypeFactor(profile, type);
    if (c < 0.0f)
        return gpscost::kForbidden;
    // Stretches longer than the buffer are walked in pieces that share their end points, in
    // travel order, so the first segment of the whole stretch stays the only one whose zero
    // length is compared exactly.
    Vec2f points[gpscost::kBufferPoints];
    float heights[gpscost::kBufferPoints];
    const bool forward = direction != 0;
    float cost = 0.0f;
    bool firstSegment = true;
    // At least two points remain on each pass, so the loop advances. 2500 points go in pieces of
    // 1000, 1000 and 502, with done at 0, 999 and 1998.
    for (int32_t done = 0; done < count - 1;) {
        const int32_t n = std::min(gpscost::kBufferPoints, count - done);
        // Against point order the pieces are taken from the far end: for 2500 points the first
        // covers offsets 1500 to 2499 and the second 501 to 1500, each decoded in reverse.
        const int32_t from = forward ? first + done : first + count - done - n;
        roads.DecodeRoadPolyline(road, from, n, !forward, points);
        for (int32_t i = 0; i < n; ++i)
            heights[i] = BaseHeight(points[i]);
        for (int32_t i = 0; i + 1 < n; ++i) {
            const float length = (points[i + 1] - points[i]).Length();
            // Skipping also keeps 1 / length from dividing by zero.
            const bool skip = firstSegment ? length == 0.0f : length <= 0.000001f;
            firstSegment = false;
            if (!skip)
                cost += c * length * gpscost::SlopeFactor(profile, heights[i], heights[i + 1], 1.0f / length);
        }
        // One less than the piece, so its last point opens the next one and no segment is lost
        // between them.
        done += n - 1;
    }
    return cost;
}

bool GetTurn(float ax, float az, float bx, float bz, float& cosine, int32_t& side)
{
    const float la = std::sqrt(ax * ax + az * az);
    const float lb = std::sqrt(bx * bx + bz * bz);
    if (la == 0.0f || lb == 0.0f)
        return false;
    ax /= la;
    az /= la;
    bx /= lb;
    bz /= lb;
    cosine = ax * bx + az * bz;
    const float cross = ax * bz - az * bx;
    // From (0, 1) to (1, 0) the cross term is -1, hence side 1. Straight ahead and straight back
    // both give -1 as side; the cosine, 1 or -1, tells them apart.
    side = cross > 0.0f ? 0 : (cross < 0.0f ? 1 : -1);
    return true;
}
