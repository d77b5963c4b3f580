/*
 * Prepares what the road search weighs its cells with: a repeating table of random bumps,
 * influence segments, lake and box tests, kept samples and scratch buffers. The constructor builds
 * the table or takes over another builder's, and from then on it is only read. Lakes count only
 * once Bind has been given a store, and IsInLake relies on its caller having checked for one.
 */
#include "worldgen/roads/BuilderRoads.h"

#include "engine/maths/ShuffleRandom.h"
#include "worldgen/roads/StockData.h"
#include "worldgen/roads/StockLakes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int32_t kNoiseMask = BuilderRoads::kNoiseSide - 1;
constexpr int kNoiseBumps = 800;
constexpr int kNoiseCentreTries = 50;
/// Just under pi / 2, so that a bump's rim stays slightly above 0.
constexpr double kNoiseBumpAngle = 1.5676547745880658;

} // namespace

BuilderRoads::BuilderRoads(const BuilderRoads* noiseFrom)
{
    if (noiseFrom != nullptr) {
        noise = noiseFrom->noise;
        return;
    }
    auto table = std::make_unique<float[]>(static_cast<size_t>(kNoiseSide * kNoiseSide));
    BuildCostNoiseTable(table.get());
    noise = std::move(table);
}

BuilderRoads::~BuilderRoads() = default;

void BuilderRoads::Bind(StockRoads* roadStore, const StockLakes* lakeStore)
{
    active = 1;
    roads = roadStore;
    lakes = lakeStore;
    useLakes = lakeStore != nullptr;
}

void BuilderRoads::KeepSamplesOf(const RoadSampleFunction& sample, std::shared_ptr<RoadSampleMemo> memo)
{
    // The memo ends up null only for an empty function, which KeepsSamplesOf refuses, so
    // SampleCorner never follows a null memo.
    keptSampler = sample;
    keptSamples = nullptr;
    if (sample.function == nullptr)
        return;
    keptSamples = memo != nullptr ? std::move(memo) : std::make_shared<RoadSampleMemo>();
}

Vec2f* BuilderRoads::WorkBuffer(int32_t which)
{
    // The buffer is sized on first use only, so later calls return the same pointer with the old
    // contents.
    std::vector<Vec2f>& buffer = workBuffers[which != 0 ? 1 : 0];
    if (buffer.empty())
        buffer.resize(static_cast<size_t>(kPathCapacity));
    return buffer.data();
}

void BuilderRoads::BuildCostNoiseTable(float* table)
{
    // The table draws from a generator of its own, seeded as the engine's would be from this
    // value, so it is the same table every time and the engine's shared generator is left alone.
    ShuffleRandom random;
    random.Seed(static_cast<int32_t>(kNoiseSeed));
    std::fill(table, table + kNoiseSide * kNoiseSide, 0.0f);
    for (int bump = 0; bump < kNoiseBumps; ++bump) {
        // Prefer a centre where the table is still empty.
        int32_t ci = 0;
        int32_t cj = 0;
        float lowest = 1.0f;
        for (int t = 0; t < kNoiseCentreTries; ++t) {
            const int32_t i = static_cast<int32_t>(random.Next() * 511.9999f);
            const int32_t j = static_cast<int32_t>(random.Next() * 511.9999f);
            const float value = table[j * kNoiseSide + i];
            if (value < lowest) {
                lowest = value;
                ci = i;
                cj = j;
            }
            // A value below 0.001 counts as empty and ends the tries; otherwise the lowest of the
            // 50 candidates becomes the centre.
            if (value < 0.001f)
                break;
        }
        const int32_t radius = static_cast<int32_t>(random.Next() * 28.9999f) + 4;
        const float amplitude = 0.6f + 0.4f * std::sqrt(random.Next());
        for (int32_t y = cj - radius; y <= cj + radius; ++y) {
            const double cy = std::cos(static_cast<double>(y - cj) * kNoiseBumpAngle / radius);
            for (int32_t x = ci - radius; x <= ci + radius; ++x) {
                const double cx = std::cos(static_cast<double>(x - ci) * kNoiseBumpAngle / radius);
                const double root = cx * amplitude * cy;
                // The square applies to the amplitude too, so amplitudes from 0.6 to 1 give peaks
                // from 0.36 to 1.
                const float value = static_cast<float>(root * root);
                // The mask wraps a bump over the edges, column -3 landing on 509, so the table
                // repeats without a seam; AddCostNoise wraps its reads the same way.
                float& cell = table[(y & kNoiseMask) * kNoiseSide + (x & kNoiseMask)];
                // Overlapping bumps keep the larger value instead of adding up, which holds the
                // table at or below 1.
                cell = std::max(cell, value);
            }
        }
    }
}

bool BuilderRoads::AddInfluence(float x0, float z0, float x1, float z1, float strength, float radius)
{
    // Written as a negated >= so that a NaN strength is refused as well.
    if (!(std::fabs(strength) >= 0.0001f) || influenceCount >= kMaxInfluence)
        return false;
    RoadInfluenceSegment& s = influences[influenceCount++];
    // A segment of radius 0 or less touches no sample; its slope is kept finite all the same.
    const float slope = radius > 0.0f ? strength / radius : 0.0f;
    // Strength 0.5 with radius 100 multiplies the weight by 1 on the segment and by nearly 1.5 at
    // the rim; -0.5 gives 1.5 on the segment and nearly 1 at the rim.
    s = {x0, z0, x1, z1, strength > 0.0f ? 1.0f : 1.0f - strength, slope, radius};
    return true;
}

namespace {

bool InBoxStore(const StockData* store, float x, float z)
{
    if (store == nullptr)
        return false;
    uint32_t count = 0;
    const int32_t* items = store->GetCellItems(x, z, count);
    for (uint32_t k = 0; k < count; ++k) {
        const int16_t* box = store->GetItemBox(items[k]);
        // Box values are in units of 2 and the edges count as inside: {10, 20, 30, 40} covers x
        // from 20 to 60 and z from 40 to 80.
        if (2.0f * box[0] <= x && x <= 2.0f * box[2] && 2.0f * box[1] <= z && z <= 2.0f * box[3])
            return true;
    }
    return false;
}

} // namespace

bool BuilderRoads::IsInLake(const RoadSample& sample) const
{
    return lakes->IsPointInLake(sample.x, sample.height, sample.z);
}

bool BuilderRoads::IsInBox(const RoadSample& sample) const
{
    return InBoxStore(boxStoreA, sample.x, sample.z) || InBoxStore(boxStoreB, sample.x, sample.z);
}
