/*
 * Works out what the roads around a ground cell do to its look and its decor. GroundInfluence
 * gathers the surfaces at the cell, puts those away from their chain's ends first, and runs them
 * through one loop that writes maxima, minima and weighted sums into the cell while MaterialChoice
 * settles which road supplies the texture. After the loop the sums are normalised, and junction,
 * bank and dust values are derived. The return value is the decor clearance, from 0 where no road
 * matters up to 1. GroundNoises delays its samples until the loop asks for them.
 */
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/RoadNoiseShapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Equal to the limit used when carving, so the painted centre line bends exactly as far as the
// carved one.
constexpr float kMaxGroundBow = 4.0f;
constexpr float kNoKey = 10000000.0f;
constexpr float kNoArc = 1000000000.0f;
// Decor keeps this far (normalised units) around the clearance edge, fading over twice it.
constexpr float kClearanceMargin = 2.75f;
constexpr float kClearanceFade = 5.5f;
// Lanes: the material holds within these across coordinates.
constexpr float kOutsideLane = -0.8f;
constexpr float kRutLaneLow = -0.4f;
constexpr float kRutLaneHigh = 1.4f;
constexpr float kMaterialLaneLow = -0.45f;
constexpr float kMaterialLaneHigh = 1.45f;
constexpr float kBit0LaneHigh = 1.8f;
constexpr float kWheelTrackRate = 2.5f;
constexpr float kTwoPiGround = 6.28f;

float EaseGround(float x)
{
    return x * (2.0f - std::fabs(x)) * 0.5f + 0.5f;
}

// The three noise values of the ground parameter block, each sampled once per call when needed.
struct GroundNoises {
    DecorObjectParameters* block = nullptr;
    GenCell* cell = nullptr;
    float factor = -1.0f;
    float road = -1.0f;
    float vegetation = -1.0f;

    // Looks in three places before sampling: this object, the cell's memo, then the cell's query
    // record. The result is written back to the cell with its memo bit, so a later call for the
    // same cell skips the work. Without a parameter block the stored value is 0.
    float Factor()
    {
        if (factor >= 0.0f)
            return factor;
        if (cell->memo & GenCell::kRoadNoise) {
            factor = cell->roadNoise;
        } else {
            const Vec3f p(cell->position.x, cell->position.y, cell->position.z);
            factor = cell->query.Cached(cell->query.terrainFactor, GroundQuery::kTerrainFactor,
                                        [&] { return block ? SampleTerrainFactor(*block, p) : 0.0f; });
        }
        cell->roadNoise = factor;
        cell->memo |= GenCell::kRoadNoise;
        return factor;
    }
    // Sampled at height 0, so the value depends on x and z alone. A negative member means not
    // sampled yet.
    float Road()
    {
        if (road < 0.0f)
            road = block ? SampleRampNoise4(Vec3f(cell->position.x, 0.0f, cell->position.z), *block) : 0.0f;
        return road;
    }
    float Vegetation()
    {
        if (vegetation < 0.0f)
            vegetation = block ? SampleShapedNoise5(Vec3f(cell->position.x, 0.0f, cell->position.z), *block) : 0.0f;
        return vegetation;
    }
};

// The material choice across the surfaces of one point.
struct MaterialChoice {
    float bestKey = kNoKey;
    float bestBit0Key = kNoKey;
    int32_t lastRoad = -1;
    int32_t lastBit0Road = -1;
    // Opacity for a road that meets a flagged one. It starts at 1 and changes only when a flagged
    // surface takes the material while the point is off its lane.
    float fade = 1.0f;
    // These three record where the point fell along the surfaces that took the material: within
    // the segment, before its start or past its end.
    bool inside = false;
    bool before = false;
    bool after = false;
    bool found = false;
    bool bit0 = false;
};

} // namespace

float AGW_TerraRoad::GroundInfluence(GenCell& cell)
{
    // Must come first: the loop accumulates into the cell with max, min and +=, so values left
    // from an earlier call would leak into the result.
    cell.ResetRoadOutputs();
    const Vec3f p(cell.position.x, cell.position.y, cell.position.z);
    const cA_RoadSegment* found[kMaxSurfacesAt];
    const int32_t count = SurfacesAt(p, found);
    if (count == 0)
        return 0.0f;
    // Surfaces away from their chain's ends first.
    const cA_RoadSegment* ordered[kMaxSurfacesAt];
    int32_t n = 0;
    // Two passes split the list while keeping the found order within each half. The material
    // choice relies on it, because fade and lastBit0Road have to be known before the unflagged
    // surfaces are handled.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < count; ++i)
            if (((found[i]->flags & cA_RoadSegment::kFlagAwayFromChainEnds) != 0) == (pass == 0))
                ordered[n++] = found[i];

    GroundNoises noises{Context() != nullptr ? &Context()->Parameters() : nullptr, &cell};
    float weightSum = 0.0f;
    float edge[3] = {0.0f, 0.0f, 0.0f};
    float leastNear = 1.0f;
    float leastFar = 1.0f;
    float closeness = 1.0f;
    float leastRut = 1.0f;
    float least = 1000.0f;
    float leastTrack = 100.0f;
    float result = 0.0f;
    float lowestArc = kNoArc;
    float highestArc = -kNoArc;
    Vec3f lowestDir;
    Vec3f highestDir;
    int32_t firstRoad = -1;
    const RoadTypeParams* dominant = nullptr;
    MaterialChoice material;
    for (int32_t i = 0; i < n; ++i) {
        const cA_RoadSegment& s = *ordered[i];
        const RoadTypeParams* typeParams = GetRoadType(s.type);
        if (typeParams == nullptr)
            continue;
        const RoadTypeParams& type = *typeParams;
        const int32_t id = pool->IdOf(&s);
        RoadSurfaceCacheEntry& e = cache[static_cast<size_t>(id % kCacheSlots)];
        if (e.key != id)
            e.Fill(s, id);
        const float sd = e.Across(p);
        float t = 0.0f;
        const float d = e.DistanceAndParam(p, sd, t);
        if (d > type.shoulderMiddle)
            continue;
        // Updated before the normalised distance is tested, so a surface can set depth, width
        // limit and height here and still add nothing to colour or material.
        cell.roadDepthInside = std::max(cell.roadDepthInside, type.fadeInnerEdge - d);
        cell.roadWidthLimit = std::max(cell.roadWidthLimit, type.fadeWidth);
        cell.roadSurfaceHeight = std::min(cell.roadSurfaceHeight, s.ProfileHeight(t));
        const float tc = std::clamp(t, 0.0f, 1.0f);
        const float bow = std::clamp((tc * (1.0f - tc) * (1.0f - tc) * e.tangent0 + tc * tc * (1.0f - tc) * e.tangent1) *
                                         e.length,
                                     -kMaxGroundBow, kMaxGroundBow);
        const float lateral = tc > 0.0f && tc < 1.0f ? sd : (sd <= 0.0f ? -d : d);
        const float dist = std::fabs(bow) > 0.0001f ? std::fabs(lateral + bow) : d;
        // The tiny term breaks ties. At a joint two segments of a chain can be equally far from
        // the point, and the one with the larger across distance then gets the smaller key and
        // wins.
        const float key = dist - std::fabs(sd) * 0.0001f;
        const float st = EaseGround(2.0f * tc - 1.0f);
        const float wf = (1.0f - st) * e.width0 + st * e.width1;
        float dn = dist / wf;
        if (dn > type.stretchStart)
            dn = type.stretchStart +
                 (dn - type.stretchStart) / (type.stretchLow + noises.Factor() * (type.stretchHigh - type.stretchLow));
        cell.roadRoughness = std::max(cell.roadRoughness, type.coreHalfWidth - dn);
        if (dn >= type.fadeInnerEdge)
            continue;
        least = std::min(least, dn);
        leastTrack = std::min(leastTrack, dn);
        // Position along the whole chain: arcPosition 250, t 0.5 and length 20 give 25 + 10 = 35.
        // t is not clamped here, so points past an end continue the count.
        const float arc = static_cast<float>(s.arcPosition) * 0.1f + t * s.length;
        if (dominant == nullptr || dominant->fadeInnerEdge < type.fadeInnerEdge)
            dominant = &type;
        if (firstRoad < 0)
            firstRoad = s.roadIndex;
        else if (s.roadIndex != firstRoad)
            cell.roadJunction = 1.0f;
        if (arc < lowestArc) {
            lowestArc = arc;
            lowestDir = Vec3f(s.dirX, 0.0f, s.dirZ);
        }
        if (arc > highestArc) {
            highestArc = arc;
            highestDir = Vec3f(s.dirX, 0.0f, s.dirZ);
        }
        const float g = noises.Factor();
        const float reach = type.ditchInnerEdge *
                            (type.clearanceLow + EaseGround(2.0f * g - 1.0f) * (type.clearanceHigh - type.clearanceLow));
        // Half strength falls exactly on reach. With reach 8, c is 1 up to dn 5.25, 0.5 at 8 and 0
        // from 10.75 on.
        const float c = std::clamp((reach - dn + kClearanceMargin) / kClearanceFade, 0.0f, 1.0f);
        if (c > 0.01f)
            cell.roughRoad += c * noises.Road() * type.surfaceNoise;
        // Across coordinate of the lane: 0 and 1 are its edges, 0.5 the bowed centre line. With
        // coreHalfWidth 4.5, a lateral of 2 and no bow it is 2 * 0.5 / 4 + 0.5 = 0.75.
        const float lane = (lateral + bow) * 0.5f / (type.coreHalfWidth - 0.5f) + 0.5f;
        if (lane > kRutLaneLow && lane < kRutLaneHigh)
            leastRut = std::min(leastRut, type.rutDepth);
        const float q = std::clamp(dn - (type.coreHalfWidth - 1.5f), 0.0f, 1.0f);
        if (type.groundMaterial != kNoRoadMaterial) {
            const bool b = (s.flags & cA_RoadSegment::kFlagAwayFromChainEnds) != 0;
            const bool outside = lane <= kOutsideLane;
            bool take = false;
            bool skipKeyTest = false;
            // The first surface with a material takes it, and later ones normally need a smaller
            // key. Two exceptions apply between different roads: a flagged surface near its lane
            // takes over regardless of key while bit0 is unset, and once bit0 is set an unflagged
            // surface cannot take over even with a smaller key.
            if (material.lastRoad < 0) {
                take = true;
            } else if (s.roadIndex == material.lastRoad) {
                take = false;
            } else if (b) {
                take = !outside && lane < kBit0LaneHigh && !material.bit0;
            } else {
                skipKeyTest = material.bit0;
            }
            if (!skipKeyTest && material.bestKey > key)
                take = true;
            cell.tarmac = std::max(cell.tarmac, (1.0f - q) * type.paved);
            if (take) {
                if (lane > kMaterialLaneLow && lane < kMaterialLaneHigh) {
                    if (lane > 0.0f && lane < 1.0f) {
                        material.inside = material.inside || (t >= 0.0f && t <= 1.0f);
                        material.before = material.before || t < 0.0f;
                        material.after = material.after || t > 1.0f;
                    }
                    cell.roadCoordinates[0] = lane;
                    // Uses the same scale as the across coordinate, so textureRepeat 1 keeps the
                    // texture's proportions: coreHalfWidth 4.5 and arc 35 give 0.125 * 35 = 4.375.
                    cell.roadCoordinates[1] = 0.5f / (type.coreHalfWidth - 0.5f) * type.textureRepeat * arc;
                    material.found = true;
                    material.bit0 = b;
                }
                cell.roadId = static_cast<uint16_t>(type.groundMaterial);
                if (lane > 0.0f && lane < 1.0f) {
                    cell.roadTextureAlpha = b || s.roadIndex == material.lastBit0Road ? 1.0f : material.fade;
                } else {
                    cell.roadTextureAlpha = 0.0f;
                    if (b && key < material.bestBit0Key) {
                        material.bestBit0Key = key;
                        // Measures how far the point lies inside the flagged road's outer limit,
                        // -0.8 or 1.8. A lane of 1.7 gives shifted 0.1 and fade 0.6; from 0.25
                        // inward fade is 0, so another road's texture disappears before it reaches
                        // the flagged road.
                        float shifted = -1.0f;
                        if (lane >= 0.5f && lane < kBit0LaneHigh)
                            shifted = kBit0LaneHigh - lane;
                        else if (lane < 0.5f && !outside)
                            shifted = lane + 0.8f;
                        if (shifted >= 0.0f)
                            material.fade = std::clamp(1.0f - 4.0f * shifted, 0.0f, 1.0f);
                    }
                }
                material.bestKey = key;
                material.lastRoad = s.roadIndex;
                if (b)
                    material.lastBit0Road = s.roadIndex;
            }
        }
        closeness = std::min(closeness, q);
        leastNear = std::min(leastNear, type.vegetationNear);
        leastFar = std::min(leastFar, type.vegetationFar);
        cell.roadColour.x += c * (type.groundColor0[0] + g * (type.groundColor1[0] - type.groundColor0[0]));
        cell.roadColour.y += c * (type.groundColor0[1] + g * (type.groundColor1[1] - type.groundColor0[1]));
        cell.roadColour.z += c * (type.groundColor0[2] + g * (type.groundColor1[2] - type.groundColor0[2]));
        for (int k = 0; k < 3; ++k)
            edge[k] += c * type.edgeColor[k];
        weightSum += c;
        result = std::max(result, c);
    }
    // Only before or only after means the point lies past an open end, where no texture belongs.
    // Both together mean it sits in the wedge outside a bend, between one segment's end and the
    // next one's start, and the texture stays.
    const bool outsideEverySpan = !material.inside && material.before != material.after;
    if (!material.found || outsideEverySpan)
        cell.roadTextureAlpha = 0.0f;
    if (cell.roadTextureAlpha < 0.01f)
        cell.roadId = GenCell::kNoRoadId;
    if (dominant != nullptr) {
        const float e = dominant->shoulderInnerEdge - least;
        if (e > 0.0f && e < dominant->ditchWidth) {
            const float x = e / dominant->ditchWidth;
            // Same valley shape as the carved ditch, with the strongest value at half the ditch
            // width: ditchDepth 0.4 gives 0.8 there and 0.6 at a quarter.
            const float v = EaseGround(2.0f * std::fabs(2.0f * x - 1.0f) - 1.0f);
            cell.roadBank = std::clamp(2.0f * dominant->ditchDepth * (1.0f - v * v), 0.0f, 1.0f);
        }
    }
    if (weightSum <= 1e-7f)
        return 0.0f;
    const float w = 1.0f / weightSum;
    const float mean[3] = {cell.roadColour.x * w, cell.roadColour.y * w, cell.roadColour.z * w};
    // closeness is 0 well inside the core, which leaves the mean ground colour, and 1 near its
    // edge and beyond, which gives the edge colour alone.
    cell.roadColour.x = mean[0] + (edge[0] * w - mean[0]) * closeness;
    cell.roadColour.y = mean[1] + (edge[1] * w - mean[1]) * closeness;
    cell.roadColour.z = mean[2] + (edge[2] * w - mean[2]) * closeness;
    cell.roadColour.w = 0.0f;
    cell.roughRoad *= w;
    // A single road also counts as a junction when the directions at its lowest and highest arc
    // positions are more than 90 degrees apart, as in a hairpin.
    if (cell.roadJunction < 0.5f && lowestDir.x * highestDir.x + lowestDir.z * highestDir.z < 0.0f)
        cell.roadJunction = 1.0f;
    if (leastRut > 0.01f) {
        // Decor grows between the wheel tracks of a double track: the clearance stays whole on the
        // tracks and drops on the centre line and beyond them.
        const float beta = std::clamp(kWheelTrackRate * leastTrack, -kTwoPiGround, kTwoPiGround);
        result *= 1.0f - leastRut * (std::cos(beta) + 1.0f) * 0.5f;
    }
    cell.roadDust = 1.0f - cell.tarmac;
    // A surface with vegetationNear close to 0 switches dust off for the whole point, since the
    // minimum over the surfaces decides.
    if (leastNear > 0.01f)
        cell.roadDust = (leastFar + noises.Vegetation() * (leastNear - leastFar)) * cell.roadDust;
    else
        cell.roadDust = 0.0f;
    return result;
}
