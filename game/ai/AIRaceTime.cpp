/*
 * Estimates how long the AI vehicles should need for a course. AIPaceSpeed averages the top speeds
 * that ReadAITopSpeeds unpacks from the catalogue and weighs them by the road shares sampled along
 * the straight legs between course points; DeriveAITime turns route length and that speed into
 * seconds.
 */
#include "game/ai/AIRaceTime.h"

#include "engine/io/UnPack_Z.h"
#include "game/ai/AIRoadTypeTable.h"
#include "game/items/MissionInfo.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kKmhToMs = 1.0f / 3.6f;

/// The road share at each sample point of the course: start, checkpoints, end.
std::vector<float> RoadShares(const MissionInfo& course, const StockRoads* roads)
{
    std::vector<Vec3f> points{course.startPosition};
    for (uint32_t i = 0; i < course.checkpoints.GetCount(); ++i)
        points.push_back(course.checkpoints[i]);
    points.push_back(course.endPosition);
    std::vector<float> shares;
    const auto shareAt = [&](const Vec2f& p) {
        // Without roads, or with none found, the sample counts wholly as road.
        const int32_t road = roads != nullptr ? roads->GetNearestRoadIndex(p) : -1;
        return road < 0 ? 1.0f : AIRoadTypeTable(roads->Road(road).Type()).roadMix;
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2f a{points[i].x, points[i].z};
        const Vec2f b{points[i + 1].x, points[i + 1].z};
        const float length = (b - a).Length();
        // A leg of 60 is sampled at 0, 25 and 50; its end is the first sample of the next leg. A
        // leg of no length adds nothing and never reaches the division.
        for (float d = 0.0f; d < length; d += kPaceSampleStep)
            shares.push_back(shareAt(a + (b - a) * (d / length)));
    }
    // AIPaceSpeed divides by the number of shares, so there must be at least one.
    if (shares.empty())
        shares.push_back(shareAt({course.startPosition.x, course.startPosition.z}));
    return shares;
}

} // namespace

bool ReadAITopSpeeds(const VehiclesDataMgr_G& catalogue, int32_t index, float& offRoad, float& onRoad)
{
    const VehicleInfo* info = catalogue.At(index);
    if (info == nullptr || info->packedParams.empty())
        return false;
    // The block starts zeroed, so an entry that unpacking does not write reads as 0 and fails the
    // positive test below.
    std::vector<uint8_t> block(VehiclesDataMgr_G::kParamEntries * sizeof(float) + UnPack_Z::kSpareBytes);
    UnPack_Z unpack;
    if (unpack.Unpack(info->packedParams.data(), info->packedParams.size(), block.data(), block.size()) != LzStatus::Ok)
        return false;
    const auto entry = [&](int32_t i) {
        float value = 0.0f;
        std::copy_n(block.data() + size_t(i) * sizeof(float), sizeof(float), reinterpret_cast<uint8_t*>(&value));
        return value;
    };
    offRoad = entry(kTopSpeedOffRoadParam);
    onRoad = entry(kTopSpeedOnRoadParam);
    // Both outputs may already be written when this gives false, so callers must use them only on
    // true.
    return offRoad > 0.0f && onRoad > 0.0f;
}

float AIPaceSpeed(const MissionInfo& course, const VehiclesDataMgr_G* catalogue, const StockRoads* roads)
{
    std::vector<int32_t> models;
    if (catalogue != nullptr) {
        for (uint32_t i = 0; i < course.filterIA.GetCount(); ++i)
            models.push_back(course.filterIA[i]);
        if (models.empty())
            for (int32_t i = 0; i < catalogue->Count(); ++i)
                models.push_back(i);
    }
    float off = 0.0f;
    float on = 0.0f;
    int32_t counted = 0;
    for (int32_t model : models) {
        float a = 0.0f;
        float b = 0.0f;
        if (ReadAITopSpeeds(*catalogue, model, a, b)) {
            off += a;
            on += b;
            ++counted;
        }
    }
    // Also the path without a catalogue, since the model list is then empty.
    if (counted == 0) {
        off = kDefaultAITopSpeedOffRoad;
        on = kDefaultAITopSpeedOnRoad;
    } else {
        off /= float(counted);
        on /= float(counted);
    }
    // Averaging the vehicles before mixing gives the same result as mixing each one, as the mix is
    // linear. Speeds of 100 and 140 with a share of 0.5 give 120 km/h, or 33.3 m/s.
    const std::vector<float> shares = RoadShares(course, roads);
    float sum = 0.0f;
    for (float m : shares)
        sum += m * on + (1.0f - m) * off;
    return sum / float(shares.size()) * kKmhToMs;
}

float DeriveAITime(float routeLength, float paceSpeed, int32_t difficulty)
{
    if (routeLength <= 0.0f || paceSpeed <= 0.0f)
        return 0.0f;
    // A route of 10000 m at 33.3 m/s takes 300 s, which difficulty 1 stretches to 420 s.
    return routeLength / paceSpeed * kAIPaceFactors[std::clamp(difficulty, 0, 2)];
}
