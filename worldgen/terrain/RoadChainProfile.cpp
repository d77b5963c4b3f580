/*
 * Turns the terrain under a chain into the height profile of its current road. SampleChainHeights
 * is the entry point: it fills chain.heights over the whole chain, levels them towards the
 * junctions, averages them into chain.profile, then adds waves and bumps to the profile. Entry i
 * of heights lies at arc i steps minus the smoothing radius, while entry j of profile lies j steps
 * after startArc. The chain must still hold all its roads' points, with the arc lengths measured.
 */
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/RoadChain.h"

#include <cmath>

namespace {

// Heights are sampled this far beyond the current road's part at both ends.
constexpr float kHeightMargin = 10.0f;
// Junction plateaus reach at most this share of the chain each.
constexpr float kMaxPlateauShare = 0.33f;
constexpr float kLeastBlendLength = 50.0f;
constexpr float kTwoPi = 6.28f;
// Incommensurate wave frequencies, so that the sum never repeats along a road.
constexpr float kWaveFrequencyA = 1.839735f;
constexpr float kWaveFrequencyB = 0.390933f;
// The sum of three sines stays within 3, so the waves move the road by at most about half of
// waveHeight either way.
constexpr float kWaveScale = 0.33f * 0.5f;

// The smoothing radius in length units, capped at a quarter of the chain: a chain of 40 units is
// smoothed over at most 10 to each side.
float ChainSmoothing(const RoadChain& chain, const RoadTypeParams& type)
{
    const float r = std::max(type.coreWidth * type.smoothingFactor, type.smoothingMin);
    return std::min(r, chain.totalLength * 0.25f);
}

// The point at arc w of the chain, straight on beyond both ends; piece is the walk's cursor,
// moved on at most once per call.
Vec2f ChainPointAt(const RoadChain& chain, float w, int32_t& piece, float& pieceStart)
{
    const int32_t pieces = chain.points.Size() - 1;
    if (pieces < 1)
        return chain.points.Size() > 0 ? chain.points[0] : Vec2f();
    Vec2f a = chain.points[piece];
    Vec2f b = chain.points[piece + 1];
    float length = (b - a).Length();
    // The cursor never moves back, so callers must pass rising arcs. It stops at the last piece,
    // which then also serves the arcs beyond the chain's end; negative arcs extend the first piece
    // backwards.
    if (w > pieceStart + length && piece + 1 < pieces) {
        pieceStart += length;
        ++piece;
        a = chain.points[piece];
        b = chain.points[piece + 1];
        length = (b - a).Length();
    }
    if (length <= 1e-6f)
        return a;
    return a + (b - a) * ((w - pieceStart) / length);
}

// The point s along road from the ring at its end fromEnd, straight on past its far end.
Vec2f PointAlongRoad(const StockRoads& roads, int32_t road, int32_t fromEnd, float s, std::vector<Vec2f>& scratch)
{
    const int32_t n = roads.Road(road).Count();
    scratch.resize(static_cast<size_t>(n));
    // Decoded in reverse when the ring is at the road's end, so that the first point always lies
    // at the ring.
    roads.DecodeRoadPolyline(road, 0, n, fromEnd == 1, scratch.data());
    if (n < 2)
        return scratch[0];
    float arc = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Vec2f a = scratch[static_cast<size_t>(i)];
        const Vec2f b = scratch[static_cast<size_t>(i + 1)];
        const float length = (b - a).Length();
        // The last piece takes any s still left over, which carries the point straight on past the
        // far end. Pieces of no length are skipped, as they have no direction.
        if ((s <= arc + length || i + 2 == n) && length > 1e-6f)
            return a + (b - a) * ((s - arc) / length);
        arc += length;
    }
    return scratch[static_cast<size_t>(n - 1)];
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// The slope is 1 - |x|, so it vanishes at both ends: -1 gives 0, 0 gives 0.5, 0.5 gives 0.875 and
// 1 gives 1. The input is not clamped here; callers must keep it within -1..1.
float RoadEase(float x)
{
    return x * (2.0f - std::fabs(x)) * 0.5f + 0.5f;
}

void SampleChainHeights(RoadChain& chain, const RoadTypeParams& type)
{
    const float r = ChainSmoothing(chain, type);
    chain.smoothing = r;
    const float d = type.profileDensity;
    // Room for the chain plus the smoothing radius at both ends. With length 100, radius 10,
    // density 0.5 and step 2 this is 50 + 10 + 3 = 63 samples, from arc -10 to 114.
    const int32_t count = static_cast<int32_t>(std::floor(chain.totalLength * d)) +
                          2 * static_cast<int32_t>(std::floor(r * d)) + 3;
    chain.heights.Resize(count);
    // The smoothing window reaches about r beyond the current road, so terrain is looked up only
    // there; samples farther out are set to 0.
    const float low = chain.startArc - r - kHeightMargin;
    const float high = chain.endArc + r + kHeightMargin;
    int32_t piece = 0;
    float pieceStart = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float w = -r + static_cast<float>(i) * type.profileStep;
        const Vec2f p = ChainPointAt(chain, w, piece, pieceStart);
        chain.heights[i] = w >= low && w <= high ? chain.form->BareHeight(p.x, p.y) : 0.0f;
    }
    BlendJunctionHeights(chain, type);
    SmoothChainProfile(chain, type);
    AddWaves(chain, type);
    AddBumps(chain, type);
}

// Averages along both roads of the pair, with the type of roadA setting the reach on each. On
// failure height is left untouched, and the caller has to supply its own value.
bool JunctionHeight(RoadChain& chain, int32_t road, int32_t end, float& height)
{
    const StockRoads& roads = *chain.roads;
    const JunctionPair pair = JunctionContinuation(roads, road, end);
    if (!pair.Found())
        return false;
    const RoadTypeParams* type = GetRoadType(roads.Road(pair.roadA).Type());
    if (type == nullptr)
        return false;
    const float e = std::max(type->coreWidth * type->smoothingFactor, type->smoothingMin);
    const int32_t h = static_cast<int32_t>(std::floor(e * type->profileDensity));
    if (h <= 0)
        return false;
    std::vector<Vec2f> scratch;
    float sum = 0.0f;
    for (const auto& [pairRoad, pairEnd] : {std::pair{pair.roadA, pair.endA}, std::pair{pair.roadB, pair.endB}}) {
        for (int32_t k = 0; k < h; ++k) {
            // Samples sit in the middle of their steps: with a step of 2 they lie 1, 3, 5 and so
            // on from the ring.
            const float s = type->profileStep * 0.5f + static_cast<float>(k) * type->profileStep;
            const Vec2f p = PointAlongRoad(roads, pairRoad, pairEnd, s, scratch);
            sum += chain.form->BareHeight(p.x, p.y);
        }
    }
    height = sum / static_cast<float>(2 * h);
    return true;
}

void BlendJunctionHeights(RoadChain& chain, const RoadTypeParams& type)
{
    const StockRoads& roads = *chain.roads;
    const float r = chain.smoothing;
    const float total = chain.totalLength;
    const int32_t firstRoad = chain.RoadAt(0);
    const int32_t lastRoad = chain.RoadAt(chain.count - 1);
    float h0 = 0.0f;
    float h1 = 0.0f;
    // The chain's outer end is the first road's start, or its end if that road is reversed; for
    // the last road it is the opposite. Without a continuing pair there, the terrain at the
    // chain's end point is used.
    if (!JunctionHeight(chain, firstRoad, chain.ReversedAt(0) ? 1 : 0, h0))
        h0 = chain.form->BareHeight(chain.points[0].x, chain.points[0].y);
    const Vec2f& end = chain.points[chain.points.Size() - 1];
    if (!JunctionHeight(chain, lastRoad, chain.ReversedAt(chain.count - 1) ? 0 : 1, h1))
        h1 = chain.form->BareHeight(end.x, end.y);
    const int32_t built = chain.RoadAt(chain.current);
    const float j0 = JunctionRadiusAt(roads, built, 0);
    const float j1 = JunctionRadiusAt(roads, built, 1);
    // The factor min(1, radius) takes the smoothing radius out where the junction radius is 0, so
    // no plateau forms there. With junction radius 5, smoothing radius 10 and a chain of 300, the
    // plateau is 15 long, well under its limit of 99.
    const float a0 = std::min(j0 + r * std::min(1.0f, j0), kMaxPlateauShare * total);
    const float a1 = std::min(j1 + r * std::min(1.0f, j1), kMaxPlateauShare * total);
    // The blend must fit between the two plateaus, and the small lower bound keeps the divisions
    // below valid. A chain of 100 with plateaus of 15 has 70 left, so a blend of 50 fits.
    const float b = std::max(std::min(std::max(r, kLeastBlendLength), total - (a0 + a1)), 0.001f);
    const float s = type.straightProfile;
    for (int32_t i = 0; i < chain.heights.Size(); ++i) {
        const float w = -r + static_cast<float>(i) * type.profileStep;
        // The weight of h0 is 1 up to the plateau's edge a0, one half at a0 + b/2 and 0 from a0 +
        // b on; b1 mirrors this from the far end.
        const float b0 = RoadEase(2.0f * Clamp01(1.0f - (w - a0) / b) - 1.0f);
        const float b1 = RoadEase(2.0f * Clamp01(1.0f - (total - w - a1) / b) - 1.0f);
        const float g = Clamp01((w - r) / total);
        // A straightProfile of 1 replaces the terrain by a straight run between the two junction
        // heights; 0 keeps the sampled terrain.
        const float base = s * ((1.0f - g) * h0 + g * h1) + (1.0f - s) * chain.heights[i];
        float height = b0 * h0 + (1.0f - b0) * base;
        height = (1.0f - b1) * height + b1 * h1;
        chain.heights[i] = height;
    }
}

void SmoothChainProfile(RoadChain& chain, const RoadTypeParams& type)
{
    const float d = type.profileDensity;
    const int32_t e = static_cast<int32_t>(std::floor(chain.smoothing * d));
    std::vector<float> weights(static_cast<size_t>(2 * e + 1));
    float sum = 0.0f;
    for (int32_t k = 0; k <= 2 * e; ++k) {
        // For e = 2 the raw weights are 5/9, 8/9, 1, 8/9 and 5/9. Dividing by their sum keeps
        // level ground at its height.
        const float t = static_cast<float>(e + 1 - std::abs(e - k)) / static_cast<float>(e + 1);
        weights[static_cast<size_t>(k)] = t * (2.0f - t);
        sum += weights[static_cast<size_t>(k)];
    }
    for (float& w : weights)
        w /= sum;
    const int32_t values = static_cast<int32_t>(std::floor(d * chain.pieceLength)) + 3;
    // No shift by e is needed, because heights starts one smoothing radius before the chain. With
    // startArc 20, radius 10, density 0.5 and step 2, f is 10 and e is 5, so the first window is
    // centred on sample 15, at arc 20.
    const int32_t f = static_cast<int32_t>(std::floor(chain.startArc * d));
    const int32_t lastHeight = chain.heights.Size() - 1;
    chain.profile.Resize(values);
    for (int32_t j = 0; j < values; ++j) {
        float value = 0.0f;
        // Past either end of the samples the outermost height is repeated.
        for (int32_t k = 0; k <= 2 * e; ++k)
            value += weights[static_cast<size_t>(k)] * chain.heights[std::clamp(f + j + k, 0, lastHeight)];
        chain.profile[j] = value;
    }
}

void AddWaves(RoadChain& chain, const RoadTypeParams& type)
{
    // Also keeps a zero waveLength out of the division below.
    if (type.waveHeight == 0.0f || type.waveLength == 0.0f)
        return;
    for (int32_t j = 0; j < chain.profile.Size(); ++j) {
        // The phase counts from the chain's start, not from the current road's.
        const float s = chain.startArc + static_cast<float>(j) * type.profileStep;
        const float c = s * kTwoPi / type.waveLength;
        chain.profile[j] += (std::sin(kWaveFrequencyA * c) + std::sin(kWaveFrequencyB * c) + std::sin(c)) * kWaveScale *
                            type.waveHeight;
    }
}

void AddBumps(RoadChain& chain, const RoadTypeParams& type)
{
    if (type.bumpHeight == 0.0f)
        return;
    for (int32_t j = 0; j < chain.profile.Size(); ++j) {
        const float s = chain.startArc + static_cast<float>(j) * type.profileStep;
        // The sine is mapped onto 0..1 and raised to the fourth power, which leaves narrow crests
        // between long flat stretches: 0.5 becomes about 0.06 and 0.9 about 0.66. With a positive
        // bumpHeight the road is only ever raised.
        const float lift = (std::sin(kWaveFrequencyB * s * kTwoPi / type.bumpSpacing) + 1.0f) * 0.5f;
        chain.profile[j] += type.bumpHeight * lift * lift * lift * lift;
    }
}
