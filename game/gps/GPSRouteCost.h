#pragma once

#include <cstdint>

class StockRoads;
class GenWorldTerrain_Z;

/// What the GPS costs climb over: the base heights of a generated world (or a tool's or test's
/// stand-in). The road graph calls the cost callback without any world, so the callback reads
/// the one process-wide context that the GPS sets when it registers its costs.
class GpsHeightField {
public:
    virtual float BaseHeight(float x, float z) = 0;

protected:
    ~GpsHeightField() = default;
};

/// The base fractal field of a generated world (0 until the world is generated).
class GpsWorldHeights final : public GpsHeightField {
public:
    float BaseHeight(float x, float z) override;
    GenWorldTerrain_Z* world = nullptr;
};

/// The process-wide terrain context of the cost callback; null gives level ground.
void SetGpsTerrainContext(GpsHeightField* field);
GpsHeightField* GetGpsTerrainContext();

/// A cost profile: speed factors of paved roads, forest and dirt ways, double and bumpy tracks,
/// small trails, then the uphill and downhill slope factors, a seventh value nothing reads, and
/// the forbid word whose low byte closes the invisible trail of type 3.
struct RouteCostProfile {
    float f[7];
    uint32_t forbid;
};

namespace gpscost {
/// Profiles 1 to 6, each in variant 0 then 1: the cost function's user key is 1 + the index.
constexpr int32_t kProfileRecords = 12;
constexpr float kForbidden = 1000000.0f;
/// The decode buffer of the callback: longer stretches are summed in pieces.
constexpr int32_t kBufferPoints = 1000;

const RouteCostProfile& Profile(int32_t profile, int32_t variant);
uint32_t UserKey(int32_t profile, int32_t variant);
/// The factor of a road type under a profile; a negative answer forbids the whole stretch.
float TypeFactor(const RouteCostProfile& profile, uint8_t type);
/// The slope factor between heights a and b of points k = 1 / L apart.
float SlopeFactor(const RouteCostProfile& profile, float a, float b, float k);
} // namespace gpscost

/// The cost callback of profiles 1 to 6 (RoadCostCallback): the length of points first ..
/// first + count - 1 of the road in the travel direction (1 = point order), weighed by road type
/// and by the grade of each segment; 1e6 for closed roads, gulches and forbidden trails.
float GPSRouteCost(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t type,
                   int32_t direction, uint32_t userKey);

/// The turn from direction a to direction b (x, z): cosine of the angle, side 0 when b lies to
/// the left (positive cross term), 1 to the right, -1 straight; false when either has no length.
bool GetTurn(float ax, float az, float bx, float bz, float& cosine, int32_t& side);
