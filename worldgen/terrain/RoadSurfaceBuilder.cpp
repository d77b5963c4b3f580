/*
 * Turns one stored road into straight surfaces with height profiles and registers them with the
 * form. The full build first gathers a chain of the road and its neighbours, smooths it and
 * samples heights along it, then cuts the road's own part near junctions and registers only those
 * pieces. The plain build uses the road's own points and averages the bare terrain along each
 * segment. Both pack bends and positions into small integers through the same helpers, and both
 * return the road's length, or 0 when nothing is registered.
 */
#include "worldgen/terrain/RoadSurfaceBuilder.h"

#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/RoadChain.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The chain runs this far beyond the smoothing reach at both ends of the road.
constexpr float kChainReach = 200.0f;
constexpr float kShortestChain = 0.001f;
// Junction ends of unpaved roads: a plain end keeps this offset, the widening piece is at least
// this long.
constexpr float kPlainEndOffset = 10.0f;
constexpr float kLeastJunctionPiece = 5.0f;
// Surfaces within this distance of a chain end are carved after the others.
constexpr float kChainEndReach = 75.0f;
constexpr float kBowUnits = 120.0f;
constexpr float kBankUnits = 500.0f;
constexpr float kMaxBank = 0.05f;
constexpr float kBankByte = 0.002f;
constexpr float kWidthUnits = 50.0f;

// One straight piece: its ends and its arc positions within the current road's part.
struct SurfacePiece {
    Vec2f a;
    Vec2f b;
    float u0 = 0.0f;
    float u1 = 0.0f;
    bool ownRoad = false;
};

// Packs the bend towards a neighbouring piece as 120 times the tangent of the angle between them,
// limited to 120 from 45 degrees up. A tangent of 0.5 gives 60. The direction must have unit
// length; the neighbour is scaled here.
int8_t BowByte(const Vec2f& dir, const Vec2f& neighbour, float sign)
{
    const float length = neighbour.Length();
    if (length <= 1e-6f)
        return 0;
    const Vec2f v = neighbour / length;
    const float c = dir.y * v.x - dir.x * v.y;
    const float k = dir.x * v.x + dir.y * v.y;
    // Taking the larger of sine and cosine holds the ratio at one third for sharp turns and keeps
    // it finite when the neighbour stands at a right angle or folds back.
    const float m = std::max(std::fabs(c), k);
    const float e = m > 1e-6f ? c * (1.0f / 3.0f) / m : c;
    return static_cast<int8_t>(std::clamp(std::floor(sign * 3.0f * kBowUnits * e + 0.5f), -128.0f, 127.0f));
}

// The cross product of a unit direction with the neighbour, divided by the neighbour's squared
// length, is the sine of the bend over that length, so short pieces bank more. A sine of 0.2 over
// 10 units gives 0.02, stored as 10; the clamp keeps the byte within -25 to 25.
int8_t BankByte(float cross, float lengthSq)
{
    if (lengthSq <= 1e-6f)
        return 0;
    return static_cast<int8_t>(std::floor(kBankUnits * std::clamp(cross / lengthSq, -kMaxBank, kMaxBank) + 0.5f));
}

// Packs a width scale in fiftieths, where 50 means the plain width. The bank adds to it, but at
// most 3 / coreWidth, and a full junction widening adds a half. Bank 10 with core width 10 and no
// widening gives 0.3 + 1 = 1.3, stored as 65.
uint8_t WidthByte(int8_t bank, float coreWidth, float widening)
{
    const float w = std::floor((widening * 0.5f + 1.0f) * kWidthUnits + 0.5f);
    const float scale = std::min(25.0f * std::fabs(bank * kBankByte), 3.0f / coreWidth) + 0.02f * w;
    return static_cast<uint8_t>(std::clamp(std::floor(scale * kWidthUnits + 0.5f), 0.0f, 255.0f));
}

// Stores tenths of a unit in 16 bits: 123.4 becomes 1234, negative positions become 0 and those
// beyond 6553.5 stay at the maximum.
uint16_t ArcByte(float arc)
{
    return static_cast<uint16_t>(std::clamp(std::floor(arc * 10.0f + 0.5f), 0.0f, 65535.0f));
}

// The heights of one surface, from the values from index start on (clamped to the array).
RoadProfileValues StoreProfile(const float* values, int32_t valueCount, int32_t start, int32_t n, int32_t& base)
{
    auto stored = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(n + 2));
    auto at = [&](int32_t i) { return values[std::clamp(start + i, 0, valueCount - 1)]; };
    base = static_cast<int32_t>(std::floor(at(0)));
    for (int32_t i = 0; i < n + 2; ++i)
        (*stored)[static_cast<size_t>(i)] = StoredProfileValue(at(i), base);
    return stored;
}

// The widening of a road at its two ends: a flag of 1 marks an end that meets a through road, and
// the offset is the distance from that end at which the widening peaks.
struct JunctionEnds {
    float flag0 = 0.0f;
    float flag1 = 0.0f;
    float offset0 = kPlainEndOffset;
    float offset1 = kPlainEndOffset;

    float Widening(float u, float pieceLength, float c) const
    {
        // Falls linearly from 1 at the offset to 0 at distance c from it. With offset 4 and c = 3,
        // u = 4 gives 1, u = 5.5 gives 0.5 and u = 7 gives 0.
        const float near0 = (1.0f - std::clamp(std::fabs(u - offset0) / c, 0.0f, 1.0f)) * flag0;
        const float near1 = (1.0f - std::clamp(std::fabs(pieceLength - u - offset1) / c, 0.0f, 1.0f)) * flag1;
        return std::clamp(near0 + near1, 0.0f, 1.0f);
    }
};

// An unpaved road that meets a through road at a free chain end widens there.
JunctionEnds FindJunctionEnds(const RoadChain& chain, int32_t road, const RoadTypeParams& type)
{
    JunctionEnds ends;
    if (type.paved != 0.0f)
        return ends;
    const StockRoads& roads = *chain.roads;
    auto throughRoad = [&](int32_t end, float& flag, float& offset) {
        const JunctionPair pair = JunctionContinuation(roads, road, end);
        // A pair that includes this road means the road itself runs on through the junction, so
        // its end is not widened.
        if (!pair.Found() || pair.roadA == road || pair.roadB == road)
            return;
        if (const RoadTypeParams* through = GetRoadType(roads.Road(pair.roadA).Type())) {
            flag = 1.0f;
            offset = through->coreHalfWidth;
        }
    };
    // Only an end with no further road in the chain counts as free; a road alone in its chain has
    // both ends tested.
    if (chain.current == 0)
        throughRoad(0, ends.flag0, ends.offset0);
    if (chain.current == chain.count - 1)
        throughRoad(1, ends.flag1, ends.offset1);
    return ends;
}

// Widths are stored only at the ends of a piece, so the peak of the widening takes effect only if
// a piece ends at the offset. The cuts must come out in ascending order, as ChainPieces walks them
// once for each segment.
std::vector<float> CutPositions(const RoadChain& chain, const JunctionEnds& ends, const RoadTypeParams& type)
{
    std::vector<float> cuts;
    const float n = std::max(kLeastJunctionPiece, type.coreHalfWidth * 0.5f);
    // The flags drop the ends that need no room. With both flags set, offsets of 4 and n = 5, a
    // road of up to 18 units stays uncut, while one of 60 is cut at 4, 9, 51 and 56.
    if (chain.pieceLength <= (n + ends.offset1) * ends.flag1 + (n + ends.offset0) * ends.flag0)
        return cuts;
    if (ends.flag0 != 0.0f) {
        cuts.push_back(ends.offset0);
        cuts.push_back(ends.offset0 + n);
    }
    const float lastCut = cuts.empty() ? 0.0f : cuts.back();
    if (ends.flag1 != 0.0f && chain.pieceLength - ends.offset1 - n > lastCut) {
        cuts.push_back(chain.pieceLength - ends.offset1 - n);
        cuts.push_back(chain.pieceLength - ends.offset1);
    }
    return cuts;
}

// Every piece of the chain, the current road's own cut at the cut positions; neighbours of the
// own pieces come from the chain beyond the road's part.
std::vector<SurfacePiece> ChainPieces(const RoadChain& chain, const std::vector<float>& cuts)
{
    std::vector<SurfacePiece> pieces;
    float arc = 0.0f;
    for (int32_t i = 0; i + 1 < chain.points.Size(); ++i) {
        const Vec2f a = chain.points[i];
        const Vec2f b = chain.points[i + 1];
        const float length = (b - a).Length();
        const float u0 = arc - chain.startArc;
        const float u1 = u0 + length;
        arc += length;
        const bool own = i >= chain.first && i < chain.last;
        // Pieces of neighbouring roads serve only as directions for bows and banks, so they stay
        // whole; a piece of almost no length is not cut, since cutting divides by its length.
        if (!own || length <= 1e-6f) {
            pieces.push_back({a, b, u0, u1, own});
            continue;
        }
        float from = u0;
        for (float cut : cuts) {
            // Skips cuts that lie outside what is left of this segment. A segment from 0 to 20
            // with cuts at 4 and 9 becomes 0 to 4, 4 to 9 and 9 to 20.
            if (cut <= from || cut >= u1)
                continue;
            pieces.push_back({a + (b - a) * ((from - u0) / length), a + (b - a) * ((cut - u0) / length), from, cut, true});
            from = cut;
        }
        pieces.push_back({a + (b - a) * ((from - u0) / length), b, from, u1, true});
    }
    return pieces;
}

// The opposite signs make both bytes agree along a steady curve, where the previous piece turns
// away to one side and the next to the other. The surface's direction must be set before this is
// called.
void SetBows(cA_RoadSegment& surface, const Vec2f* before, const Vec2f* after)
{
    const Vec2f dir(surface.dirX, surface.dirZ);
    surface.bow0 = before ? BowByte(dir, *before, -1.0f) : 0;
    surface.bow1 = after ? BowByte(dir, *after, 1.0f) : 0;
}

} // namespace

// Stores hundredths above the base: 12.34 with base 12 becomes 34. Heights more than about 327
// units from the base are held at the limit.
int16_t StoredProfileValue(float value, int32_t base)
{
    const float hundredths = std::floor((value - static_cast<float>(base)) * 100.0f + 0.5f);
    return static_cast<int16_t>(std::clamp(hundredths, -32768.0f, 32767.0f));
}

float BuildRoadSurfaces(int32_t road, AGW_TerraRoad& form, TileSurfaceIds& ids)
{
    if (form.roads == nullptr)
        return 0.0f;
    const StockRoads& roads = *form.roads;
    const RoadTypeParams* typeParams = GetRoadType(roads.Road(road).Type());
    if (typeParams == nullptr)
        return 0.0f;
    const RoadTypeParams& type = *typeParams;
    RoadChain chain(form, roads);
    chain.AppendCurrent(road);
    // The neighbours must reach past the smoothing distance so that heights near the road's ends
    // take in the roads beyond them. The steps that follow each need what the one before has
    // filled in, so their order is fixed.
    ExtendChain(chain, type.smoothingFactor * type.coreWidth + kChainReach);
    DecodeChainPoints(chain);
    SmoothChainLine(chain);
    ChainArcLengths(chain);
    if (chain.totalLength < kShortestChain)
        return 0.0f;
    SampleChainHeights(chain, type);
    const JunctionEnds ends = FindJunctionEnds(chain, road, type);
    const std::vector<SurfacePiece> pieces = ChainPieces(chain, CutPositions(chain, ends, type));
    const float d = type.profileDensity;
    const bool firstOfChain = chain.current == 0;
    const bool lastOfChain = chain.current == chain.count - 1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SurfacePiece& piece = pieces[i];
        if (!piece.ownRoad)
            continue;
        cA_RoadSegment surface;
        surface.Set(Vec3f(piece.a.x, 0.0f, piece.a.y), Vec3f(piece.b.x, 0.0f, piece.b.y), type.halfWidth);
        surface.type = roads.Road(road).Type();
        surface.roadIndex = road;
        const int32_t n = static_cast<int32_t>(std::floor(d * surface.length));
        // The profile index is the position on the road times the density, so a piece starting at
        // 30 with density 0.5 reads from value 15.
        surface.profile = StoreProfile(chain.profile.Data(), chain.profile.Size(),
                                       static_cast<int32_t>(std::floor(piece.u0 * d)), n, surface.profileBase);
        // Counted from the start of the whole chain, not of this road, so positions run on from
        // one road to the next.
        surface.arcPosition = ArcByte(piece.u0 + chain.startArc);
        // For a chain of one road 300 units long, pieces that start before 75 or end after 225 go
        // unflagged. A piece near the road's start is judged by the start alone.
        const bool away = piece.u0 < kChainEndReach ? !firstOfChain
                                                    : !(chain.pieceLength - piece.u1 < kChainEndReach && lastOfChain);
        surface.flags = away ? cA_RoadSegment::kFlagAwayFromChainEnds : 0;
        const Vec2f before = i > 0 ? pieces[i - 1].b - pieces[i - 1].a : Vec2f();
        const Vec2f after = i + 1 < pieces.size() ? pieces[i + 1].b - pieces[i + 1].a : Vec2f();
        SetBows(surface, i > 0 ? &before : nullptr, i + 1 < pieces.size() ? &after : nullptr);
        const float dx = surface.dirX;
        const float dz = surface.dirZ;
        // The products are swapped between the two banks, so that a steady curve gives both ends
        // the same sign.
        surface.bank0 = BankByte(dz * before.x - dx * before.y, before.LengthSq());
        surface.bank1 = BankByte(dx * after.y - dz * after.x, after.LengthSq());
        const float c = type.coreHalfWidth;
        surface.width0 = WidthByte(surface.bank0, type.coreWidth, ends.Widening(piece.u0, chain.pieceLength, c));
        surface.width1 = WidthByte(surface.bank1, type.coreWidth, ends.Widening(piece.u1, chain.pieceLength, c));
        form.RegisterSurface(surface, ids);
    }
    return chain.pieceLength;
}

float BuildPlainRoadSurfaces(int32_t road, AGW_TerraRoad& form, TileSurfaceIds& ids)
{
    if (form.roads == nullptr)
        return 0.0f;
    const StockRoads& roads = *form.roads;
    const RoadRecord& record = roads.Road(road);
    const RoadTypeParams* typeParams = GetRoadType(record.Type());
    if (typeParams == nullptr)
        return 0.0f;
    const RoadTypeParams& type = *typeParams;
    const int32_t count = record.Count();
    std::vector<Vec2f> points(static_cast<size_t>(count));
    roads.DecodeRoadPolyline(road, 0, count, false, points.data());
    const float total = roads.GetPolylineLength(road, count, 0);
    if (total < kShortestChain)
        return 0.0f;
    const float d = type.profileDensity;
    std::vector<float> samples;
    float arc = 0.0f;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const Vec2f a = points[static_cast<size_t>(i)];
        const Vec2f b = points[static_cast<size_t>(i + 1)];
        cA_RoadSegment surface;
        surface.Set(Vec3f(a.x, 0.0f, a.y), Vec3f(b.x, 0.0f, b.y), type.halfWidth);
        surface.type = record.Type();
        surface.roadIndex = road;
        surface.flags = 0;
        surface.arcPosition = ArcByte(arc);
        arc += surface.length;
        const Vec2f before = i > 0 ? a - points[static_cast<size_t>(i - 1)] : Vec2f();
        const Vec2f after = i + 2 < count ? points[static_cast<size_t>(i + 2)] - b : Vec2f();
        SetBows(surface, i > 0 ? &before : nullptr, i + 2 < count ? &after : nullptr);
        // The plain profile: the mean of the terrain over the smoothing reach around each value.
        const float length = surface.length;
        // Limited to a quarter of the segment, so short segments are not averaged over ground far
        // beyond their ends.
        const float r = std::min(std::max(type.coreWidth * type.smoothingFactor, type.smoothingMin), length * 0.25f);
        const int32_t n = static_cast<int32_t>(std::floor(length * d));
        const int32_t l = static_cast<int32_t>(std::floor(r * d));
        // Each of the n + 2 stored values averages 2 * l + 1 samples, so the last window ends
        // exactly on the last sample. With length 40, density 0.5 and reach 10, n is 20 and l is
        // 5, giving 32 samples.
        samples.resize(static_cast<size_t>(n + 2 * l + 2));
        for (size_t k = 0; k < samples.size(); ++k) {
            // Sampling starts a reach before the segment's first point, which centres the window
            // of value v near position v * profileStep. Both overhangs follow the segment's
            // straight line, not the neighbouring segments.
            const float s = -r + static_cast<float>(k) * type.profileStep;
            samples[k] = form.BareHeight(a.x + surface.dirX * s, a.y + surface.dirZ * s);
        }
        auto stored = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(n + 2));
        // The base comes from the first raw sample and must be set before the loop, which stores
        // each mean relative to it.
        surface.profileBase = static_cast<int32_t>(std::floor(samples[0]));
        for (int32_t v = 0; v < n + 2; ++v) {
            float sum = 0.0f;
            for (int32_t k = v; k <= v + 2 * l; ++k)
                sum += samples[static_cast<size_t>(k)];
            (*stored)[static_cast<size_t>(v)] = StoredProfileValue(sum / static_cast<float>(2 * l + 1), surface.profileBase);
        }
        surface.profile = std::move(stored);
        form.RegisterSurface(surface, ids);
    }
    return total;
}
