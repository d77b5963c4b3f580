/*
 * Blends the terrain height at a point into the road surfaces that cover it. SurfacesAt supplies
 * the candidates; each one in range adds a height, a banking and a weight, and the weighted mean
 * is then lowered by a ditch, raised by crown and kerb, and mixed with the incoming p.y. Segment
 * data comes from the same cache that GroundInfluence uses, and noise is sampled only once a
 * surface needs it. Both early exits return 0 and leave p, roadHeight and the record's road mark
 * as they were.
 */
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/RoadNoiseShapes.h"

#include <algorithm>
#include <cmath>

namespace {

// The bow never moves the centre line further than this.
constexpr float kMaxBow = 4.0f;
constexpr float kLeastWeightSum = 1e-7f;
// Where the terrain mask is 0 roads sink by this much.
constexpr float kMaskLowering = 1.5f;
// The cover falls from 1 this far inside the shoulder, over two thirds of a unit per unit.
constexpr float kCoverInset = 1.5f;
constexpr float kCoverSlope = 2.0f / 3.0f;
constexpr float kNoDistance = 1000.0f;
// The road's mark among the five form marks of a query record.
constexpr int kRoadFormMark = 4;
constexpr uint32_t kRoadFormMemo = 0x200;

// Smooth step over -1..1 with flat ends: -1 gives 0, 0 gives 0.5, 0.5 gives 0.875 and 1 gives 1.
// Past 1 the curve bends back down, so arguments must already be limited to that range.
float EaseCarve(float x)
{
    return x * (2.0f - std::fabs(x)) * 0.5f + 0.5f;
}

} // namespace

float AGW_TerraRoad::CarveHeight(Vec3f& p, float& roadHeight, float ditchScale, float lowering, GroundQuery& record)
{
    const cA_RoadSegment* surfaces[kMaxSurfacesAt];
    const int32_t count = SurfacesAt(p, surfaces);
    if (count == 0)
        return 0.0f;
    DecorObjectParameters* block = Context() != nullptr ? &Context()->Parameters() : nullptr;
    float heightSum = 0.0f;
    float weightSum = 0.0f;
    const RoadTypeParams* dominant = nullptr;
    float blend = 0.0f;
    float cover = 0.0f;
    float least = kNoDistance;
    float bump = 0.0f;
    float factor = -1.0f;
    float noise = -1.0f;
    for (int32_t i = 0; i < count; ++i) {
        const cA_RoadSegment& s = *surfaces[i];
        const RoadTypeParams* type = GetRoadType(s.type);
        if (type == nullptr)
            continue;
        const int32_t id = pool->IdOf(&s);
        // Ids that differ by a multiple of kCacheSlots share a slot, so the key has to be compared
        // before the entry is read.
        RoadSurfaceCacheEntry& e = cache[static_cast<size_t>(id % kCacheSlots)];
        if (e.key != id)
            e.Fill(s, id);
        const float sd = e.Across(p);
        float t = 0.0f;
        const float d = e.DistanceAndParam(p, sd, t);
        if (d > type->halfWidth)
            continue;
        const float tc = std::clamp(t, 0.0f, 1.0f);
        // Zero at both ends, so the bow leaves the segment's end points in place. With tangent0
        // 0.2, tangent1 0, length 40 and tc 0.5 it is 0.125 * 0.2 * 40 = 1.
        const float bow = std::clamp((tc * (1.0f - tc) * (1.0f - tc) * e.tangent0 + tc * tc * (1.0f - tc) * e.tangent1) *
                                         e.length,
                                     -kMaxBow, kMaxBow);
        const float lateral = tc > 0.0f && tc < 1.0f ? sd : (sd <= 0.0f ? -d : d);
        const float dist = std::fabs(bow) > 0.0001f ? std::fabs(lateral + bow) : d;
        const float st = EaseCarve(2.0f * tc - 1.0f);
        const float wf = (1.0f - st) * e.width0 + st * e.width1;
        float dn = dist / wf;
        if (dn > type->stretchStart) {
            if (factor < 0.0f)
                factor = block ? record.Cached(record.terrainFactor, GroundQuery::kTerrainFactor,
                                               [&] { return SampleTerrainFactor(*block, p); })
                               : 0.0f;
            // Rescaling only the part past stretchStart keeps dn continuous there: start 6, dn 8,
            // low 1, high 3 and factor 0.5 give 6 + 2 / 2 = 7.
            dn = type->stretchStart +
                 (dn - type->stretchStart) / (type->stretchLow + factor * (type->stretchHigh - type->stretchLow));
        }
        const float reach = type->fadeInnerEdge / wf;
        const float inside = reach - dn;
        if (inside <= 0.0f)
            continue;
        const float w0 = std::clamp(inside * type->fadeInverse * wf, 0.0f, 1.0f);
        const float weight = EaseCarve(2.0f * w0 - 1.0f) * reach;
        if (dominant == nullptr || dominant->fadeInnerEdge < type->fadeInnerEdge)
            dominant = type;
        least = std::min(least, dn);
        if (noise < 0.0f)
            noise = block ? SampleRampNoise4(p, *block) : 0.0f;
        // Crown and kerb on the distance before normalising.
        const float c = type->coreHalfWidth;
        const float k = c - 0.5f - dist;
        float crown = k > 0.0f ? (2.0f - k / c) * (k / c) * c * type->crown : 0.0f;
        const float q = c + 1.0f - dist;
        if (q > 0.0f)
            crown += std::min(q * 0.5f, 1.0f) * dominant->kerbHeight;
        bump = std::max(bump, crown);
        float cv = 0.0f;
        if (dn < type->shoulderInnerEdge - kCoverInset)
            cv = 1.0f;
        else if (dn <= reach - type->shoulderWidth * 0.5f)
            cv = std::clamp((reach - type->shoulderWidth - dn) * kCoverSlope, 0.0f, 1.0f);
        cover = std::max(cover, cv);
        const float h = s.ProfileHeight(t);
        const float bank = (bow + sd) * ((1.0f - st) * e.bank0 + st * e.bank1) * type->bankScale -
                           lowering * kMaskLowering - noise * type->surfaceNoise;
        heightSum += (h + bank) * weight;
        weightSum += weight;
        const float x = std::clamp(inside / type->shoulderWidth, 0.0f, 1.0f);
        blend = std::max(blend, EaseCarve(2.0f * x - 1.0f));
    }
    // Getting past this test means at least one surface reached the weighting, so dominant is not
    // null below.
    if (weightSum <= kLeastWeightSum)
        return 0.0f;
    float height = heightSum / weightSum;
    record.memo |= kRoadFormMemo;
    record.formMarks[kRoadFormMark] = 0;
    // The ditch only ever lowers the road height. The wheel tracks of a double track are not
    // sunk into the height: they only shape the decor clearance of the ground samples.
    const float r0 = dominant->shoulderInnerEdge - least;
    if (r0 > 0.0f) {
        float ditch = 0.0f;
        if (r0 < dominant->ditchWidth) {
            const float r = r0 / dominant->ditchWidth;
            // Folds the ditch width into a valley: r of 0 or 1 gives no depth, 0.5 the full
            // ditchDepth, and 0.25 gives v 0, eased 0.5 and three quarters of it.
            const float v = 2.0f * std::fabs(2.0f * r - 1.0f) - 1.0f;
            const float eased = EaseCarve(v);
            ditch = -(1.0f - eased * eased) * dominant->ditchDepth;
        }
        // A road standing more than half a unit above the ground loses ditch depth: 1 above with a
        // scaled ditch of -0.8 leaves 0.5 - 0.8 = -0.3. This needs p.y as the terrain height, so
        // it must run before p.y is overwritten.
        height += std::min(std::clamp(height - p.y - 0.5f, 0.0f, 1.0f) + ditch * ditchScale, 0.0f);
    }
    height += bump;
    roadHeight = height;
    p.y = blend * height + (1.0f - blend) * p.y;
    return cover;
}
