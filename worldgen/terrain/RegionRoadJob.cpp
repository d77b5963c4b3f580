#include "worldgen/terrain/RoadRegion.h"

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/RoadShaping.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGenerationWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int32_t kRegionAttempts = 120;
constexpr int32_t kHalfRing = RoadRegion::kRingSize / 2;

/// The inverse of an odd number modulo 2^32 (Newton's iteration, each step doubling the bits).
uint32_t OddInverse(uint32_t odd)
{
    uint32_t inverse = odd;
    for (int32_t k = 0; k < 5; ++k)
        inverse *= 2u - odd * inverse;
    return inverse;
}

} // namespace

RegionSearch RegionSearchFor(int32_t classValue)
{
    switch (classValue) {
    case 0: return {0.5f, &EdgeCostHidden, 0};
    case 4: return {0.5f, &EdgeCostTrail, 4};
    case 5: return {0.33333334f, &EdgeCostPath, 5};
    case 6: return {0.25f, &EdgeCostPath, 6};
    case 8: return {0.2f, &EdgeCostForest, 8};
    case 9: return {0.16666667f, &EdgeCostForest, 9};
    case 11: return {0.14285715f, &EdgeCostRoute, 11};
    default: return {0.125f, &EdgeCostRoute, 12};
    }
}

namespace {

struct ChordPair {
    int32_t i = -1;
    int32_t j = -1;
};

/// The two ring entries (piece and point) of a chord attempt: with the search, all that its outcome
/// depends on during a job.
struct ChordEnds {
    int32_t pieceA;
    int32_t pointA;
    int32_t pieceB;
    int32_t pointB;

    auto operator<=>(const ChordEnds&) const = default;
};

/// A chord attempt with its search, which the road type stands for (each type has its own noise
/// scale and edge cost).
struct ChordKey {
    ChordEnds ends;
    int32_t type;

    auto operator<=>(const ChordKey&) const = default;
};

enum class ChordOutcome {
    Built,
    Impossible,  ///< no search could make it: the pair's geometry rules it out
    Unreachable, ///< the search was ruled out: no goal could be reached from the start
    Failed,      ///< the search ran and gave no usable road
};

/// How much of the grid a chord search may enter: the slope limit of its edge cost, infinite for
/// none. A search with a higher limit enters every cell and takes every step that one with a lower
/// limit does: the edge costs refuse steps by slope alone, and the weights never refuse one, since a
/// chord's influence only raises them and the cost noise only adds to them. (The hidden trail, the
/// one cost without a limit, also ignores the lakes: its search enters more still.)
float ReachLimit(const RegionSearch& search)
{
    const roadedgecost::Family* family = EdgeCostFamily(search.cost);
    return family != nullptr && family->slopeLimit > 0.0f ? family->slopeLimit : INFINITY;
}

class RegionJob {
public:
    RegionJob(BuilderRoads& builder, const RoadGenerationWorld& world, RoadRegion& region)
        : builder(builder), world(world), region(region), roads(region.Roads())
    {
    }

    void Run();

private:
    bool ValidPair(int32_t i, int32_t j) const;
    ChordPair ChoosePair(int32_t attempt, uint32_t& start, uint32_t stride);
    void ClearPair(const ChordPair& pair);
    bool TryChordOnce(const ChordPair& pair, const RegionSearch& search);
    ChordOutcome TryChord(const ChordPair& pair, const RegionSearch& search);
    void MarkChain(int32_t piece, int32_t first, int32_t count, uint8_t kind, int32_t r);
    void MarkPiece(int32_t piece, int32_t lo, int32_t hi, uint8_t inner, bool includeLo);
    /// Point k of a piece's chain, as RoadRegion::PointOf gives it, read from the job's copy.
    Vec2f PointOf(int32_t piece, int32_t k) const;
    /// Builds the ring, which is the same for every class, with its entries' points.
    void BuildRing(bool inside, const Vec2f& centre);
    /// Starts a class's walk on the whole ring.
    void RestoreRing();

    BuilderRoads& builder;
    const RoadGenerationWorld& world;
    RoadRegion& region;
    StockRoads& roads;
    /// The ring as built, and the copy a class walks, whose pairs are cleared as they are tried.
    RoadRegion::Ring wholeRing;
    RoadRegion::Ring ring;
    /// The point of each ring entry (valid where the entry holds one).
    std::array<Vec2f, RoadRegion::kRingSize> ringPoints{};
    /// The entries of the ring's first half that held a point when last looked at, in order: a
    /// pair's first entry is one of them; and those of the whole ring.
    std::vector<int32_t> firstHalfHeld;
    std::vector<int32_t> wholeFirstHalfHeld;
    /// Per piece, whether its road's type is not 0.
    std::vector<bool> pieceTyped;
    /// Every chain point of every piece, decoded once: the attempts read them over and over.
    std::vector<std::vector<Vec2f>> chains;
    /// The cells of those points, as x, z pairs.
    std::vector<std::vector<int32_t>> chainCells;
    float noiseAmplitude = 5.0f;
    // The chords that failed in this job. The classes' walks choose mostly the same pairs again, and
    // an attempt reads nothing that changes during the job but its ring entries and its search: a
    // repeat with the same search fails as the first did, and one ruled out before its search (by
    // the pair's geometry, or because no goal could be reached) fails again with the same reach
    // limit or a lower one.
    std::set<ChordKey> failed;
    std::map<ChordEnds, float> ruledOutUpTo;
};

Vec2f RegionJob::PointOf(int32_t piece, int32_t k) const
{
    const std::vector<Vec2f>& chain = chains[static_cast<size_t>(piece)];
    if (k >= 0 && k < static_cast<int32_t>(chain.size()))
        return chain[static_cast<size_t>(k)];
    return region.PointOf(piece, k);
}

void RegionJob::BuildRing(bool inside, const Vec2f& centre)
{
    if (inside)
        region.AngularRing(centre, wholeRing);
    else
        region.ArcRing(wholeRing);
    wholeFirstHalfHeld.clear();
    for (size_t k = 0; k < wholeRing.size(); ++k) {
        if (wholeRing[k].piece < 0)
            continue;
        ringPoints[k] = PointOf(wholeRing[k].piece, wholeRing[k].point);
        if (k < static_cast<size_t>(kHalfRing))
            wholeFirstHalfHeld.push_back(static_cast<int32_t>(k));
    }
}

void RegionJob::RestoreRing()
{
    ring = wholeRing;
    firstHalfHeld = wholeFirstHalfHeld;
}

bool RegionJob::ValidPair(int32_t i, int32_t j) const
{
    const RegionRingEntry& a = ring[static_cast<size_t>(i)];
    const RegionRingEntry& b = ring[static_cast<size_t>(j)];
    if (a.piece < 0 || b.piece < 0 || a.piece == b.piece)
        return false;
    return pieceTyped[static_cast<size_t>(a.piece)] || pieceTyped[static_cast<size_t>(b.piece)];
}

ChordPair RegionJob::ChoosePair(int32_t attempt, uint32_t& start, uint32_t stride)
{
    // Entries cleared since are dropped from the list as it is read, in the same pass as the pairs
    // are weighed; the rest keep their order.
    size_t held = 0;
    const auto stillHeld = [this, &held](int32_t i) {
        if (ring[static_cast<size_t>(i)].piece < 0)
            return false;
        firstHalfHeld[held++] = i;
        return true;
    };
    ChordPair best;
    float bestDistance = INFINITY;
    const auto distanceSq = [this](int32_t i, int32_t j) {
        const Vec2f a = ringPoints[static_cast<size_t>(i)];
        const Vec2f b = ringPoints[static_cast<size_t>(j)];
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    auto consider = [&](int32_t i, int32_t j) {
        if (!ValidPair(i, j))
            return;
        const float d = distanceSq(i, j);
        if (d < bestDistance) {
            bestDistance = d;
            best = {i, j};
        }
    };
    if (attempt == 0) {
        for (const int32_t i : firstHalfHeld) {
            if (stillHeld(i))
                consider(i, i + kHalfRing);
        }
        firstHalfHeld.resize(held);
        return best;
    }
    int32_t offset = attempt * 512 / kRegionAttempts;
    if (attempt % 2 == 1)
        offset = -offset;
    // The walk visits i = (start + k x stride) mod kHalfRing for k = 0 .. kHalfRing - 1: with an
    // odd stride, every i once. It keeps the first pair of the least distance, so the ring is
    // read in its own order instead, skipping its empty entries, and of equal distances the one
    // the walk meets first (the least k) wins.
    const uint32_t inverse = OddInverse(stride);
    uint32_t bestStep = 0;
    for (const int32_t i : firstHalfHeld) {
        if (!stillHeld(i))
            continue;
        const int32_t j = (i + kHalfRing + offset) & (RoadRegion::kRingSize - 1);
        if (!ValidPair(i, j))
            continue;
        const float d = distanceSq(i, j);
        const uint32_t step = ((static_cast<uint32_t>(i) - start) * inverse) & (kHalfRing - 1);
        if (d < bestDistance || (best.i >= 0 && d == bestDistance && step < bestStep)) {
            bestDistance = d;
            best = {i, j};
            bestStep = step;
        }
    }
    firstHalfHeld.resize(held);
    start += static_cast<uint32_t>(kHalfRing) * stride;
    return best;
}

void RegionJob::ClearPair(const ChordPair& pair)
{
    const int32_t pieceA = ring[static_cast<size_t>(pair.i)].piece;
    const int32_t pieceB = ring[static_cast<size_t>(pair.j)].piece;
    const int32_t mask = RoadRegion::kRingSize - 1;
    for (int32_t direction : {1, -1}) {
        for (int32_t d = direction > 0 ? 1 : -1; std::abs(d) < RoadRegion::kRingSize; d += direction) {
            RegionRingEntry& a = ring[static_cast<size_t>((pair.i + d) & mask)];
            RegionRingEntry& b = ring[static_cast<size_t>((pair.j + d) & mask)];
            if (a.piece != pieceA || b.piece != pieceB)
                break;
            a = {};
            b = {};
        }
    }
    ring[static_cast<size_t>(pair.i)] = {};
    ring[static_cast<size_t>(pair.j)] = {};
}

/// The part of a piece where the new road may leave it, about the chosen point.
struct ConnectRange {
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t point = 0;
};

ConnectRange RangeAbout(int32_t chosen, int32_t from, int32_t to)
{
    ConnectRange r;
    r.lo = (chosen + from) / 2;
    if (r.lo - from > 20)
        r.lo = (from + r.lo) / 2;
    r.hi = (chosen + to) / 2;
    if (to - r.hi > 20)
        r.hi = (to + r.hi) / 2;
    r.point = (r.lo + r.hi) / 2;
    return r;
}

void RegionJob::MarkChain(int32_t piece, int32_t first, int32_t count, uint8_t kind, int32_t r)
{
    if (count < 2)
        return;
    const std::vector<Vec2f>& chain = chains[static_cast<size_t>(piece)];
    if (first >= 0 && first + count <= static_cast<int32_t>(chain.size())) {
        builder.MarkCellPolyline(kind, chainCells[static_cast<size_t>(piece)].data() + 2 * static_cast<size_t>(first), count, r);
        return;
    }
    std::vector<Vec2f> points(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        points[static_cast<size_t>(k)] = PointOf(piece, first + k);
    builder.MarkPolyline(points.data(), count, kind, false, r);
}

void RegionJob::MarkPiece(int32_t piece, int32_t lo, int32_t hi, uint8_t inner, bool includeLo)
{
    const RegionPiece& p = region.pieces[static_cast<size_t>(piece)];
    const int32_t last = region.ChainCount(p.road, p.lastRoad) - 1;
    MarkChain(piece, 0, last + 1, BuilderRoads::MARK_NEUTRAL, 3);
    MarkChain(piece, lo, hi - lo + 1, inner, 0);
    MarkChain(piece, 0, includeLo ? lo + 1 : lo, BuilderRoads::MARK_BLOCKED, 3);
    MarkChain(piece, hi, last - hi + 1, BuilderRoads::MARK_BLOCKED, 3);
}

bool RegionJob::TryChordOnce(const ChordPair& pair, const RegionSearch& search)
{
    const RegionRingEntry& ea = ring[static_cast<size_t>(pair.i)];
    const RegionRingEntry& eb = ring[static_cast<size_t>(pair.j)];
    const ChordKey key{{ea.piece, ea.point, eb.piece, eb.point}, search.type};
    const float limit = ReachLimit(search);
    const auto ruledOut = ruledOutUpTo.find(key.ends);
    if (failed.contains(key) || (ruledOut != ruledOutUpTo.end() && limit <= ruledOut->second)) {
        ClearPair(pair);
        return false;
    }
    switch (TryChord(pair, search)) {
    case ChordOutcome::Built:
        return true;
    case ChordOutcome::Impossible:
        ruledOutUpTo[key.ends] = INFINITY;
        break;
    case ChordOutcome::Unreachable:
        ruledOutUpTo[key.ends] = std::max(limit, ruledOut != ruledOutUpTo.end() ? ruledOut->second : limit);
        break;
    case ChordOutcome::Failed:
        failed.insert(key);
        break;
    }
    return false;
}

ChordOutcome RegionJob::TryChord(const ChordPair& pair, const RegionSearch& search)
{
    const RegionRingEntry ea = ring[static_cast<size_t>(pair.i)];
    const RegionRingEntry eb = ring[static_cast<size_t>(pair.j)];
    ClearPair(pair);
    const RegionPiece& pa = region.pieces[static_cast<size_t>(ea.piece)];
    const RegionPiece& pb = region.pieces[static_cast<size_t>(eb.piece)];
    const ConnectRange a = RangeAbout(ea.point, pa.from, pa.to);
    const ConnectRange b = RangeAbout(eb.point, pb.from, pb.to);
    if (a.point == a.lo || a.point == a.hi || b.point == b.lo || b.point == b.hi)
        return ChordOutcome::Impossible;
    builder.ClearMarks();
    // Most attempts' searches end after a few cells: only the pages of marks they read are laid.
    builder.DeferMarks();
    builder.influenceCount = 0;
    const Vec2f pA = PointOf(ea.piece, a.point);
    const Vec2f pB = PointOf(eb.piece, b.point);
    auto distance = [](const Vec2f& u, const Vec2f& v) { return std::sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y)); };
    const float dA = std::max(1500.0f, distance(PointOf(ea.piece, a.lo), PointOf(ea.piece, a.hi)));
    const float dB = std::max(1500.0f, distance(PointOf(eb.piece, b.lo), PointOf(eb.piece, b.hi)));
    if (distance(pA, pB) < region.minChordLength)
        return ChordOutcome::Impossible;
    builder.AddInfluence(pA.x, pA.y, pB.x, pB.y, 20.0f, 100000.0f);
    // The search starts inside the corridor and cannot cross its closed outline, and the path's
    // relaxation looks at most kRelaxReach beyond the cells the search entered: marks beyond
    // the outline's rectangle grown by that much would never be read.
    const int32_t relaxCells = static_cast<int32_t>(std::ceil(kRelaxReach / BuilderRoads::kCellSize)) + 1;
    builder.SetMarkClip(BuilderRoads::CorridorCells(dA, dB, 2000.0f, pA.x, pA.y, pB.x, pB.y).Grown(relaxCells));
    MarkPiece(ea.piece, a.lo, a.hi, BuilderRoads::MARK_SOURCE, false);
    MarkPiece(eb.piece, b.lo, b.hi, BuilderRoads::MARK_TARGET, true);
    builder.BlockCorridor(dA, dB, 2000.0f, pA.x, pA.y, pB.x, pB.y);

    // Pockets behind piece A and beyond piece B keep the search from slipping round their ends.
    Vec2f u(pB.x - pA.x, pB.y - pA.y);
    const float lengthSq = u.x * u.x + u.y * u.y;
    if (lengthSq > 1e-6f)
        u = Vec2f(u.x / std::sqrt(lengthSq), u.y / std::sqrt(lengthSq));
    const Vec2f af = PointOf(ea.piece, pa.from);
    const Vec2f at = PointOf(ea.piece, pa.to);
    const Vec2f bf = PointOf(eb.piece, pb.from);
    const Vec2f bt = PointOf(eb.piece, pb.to);
    const float reach = std::max({10000.0f, 2.0f * distance(af, at), 2.0f * distance(bf, bt)});
    auto blockLine = [this](const Vec2f& p, const Vec2f& q) {
        builder.MarkLine(BuilderRoads::MARK_BLOCKED, BuilderRoads::CellIndex(p.x), BuilderRoads::CellIndex(p.y),
                         BuilderRoads::CellIndex(q.x), BuilderRoads::CellIndex(q.y), 0);
    };
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2f f = side < 0.0f ? af : bf;
        const Vec2f t = side < 0.0f ? at : bt;
        const Vec2f fOut(f.x + side * reach * u.x, f.y + side * reach * u.y);
        const Vec2f tOut(t.x + side * reach * u.x, t.y + side * reach * u.y);
        blockLine(f, fOut);
        blockLine(fOut, tOut);
        blockLine(tOut, t);
    }
    builder.ClearMarkClip();

    builder.noiseScale = search.noiseScale;
    builder.noiseAmplitude = noiseAmplitude;
    const bool lakesOn = builder.useLakes;
    if (search.type == 0)
        builder.useLakes = false;
    // A long piece is stored as several records and the search may leave or reach it on any of
    // them: the new road is cut against all of a piece's records, and its junctions come back as
    // points of the whole piece.
    int32_t newA = a.point;
    int32_t newB = b.point;
    const int64_t ruledOutBefore = builder.RuledOutSearches();
    const int32_t road = ConnectRoadSpans(builder, {pa.road, region.LastRoad(ea.piece)}, newA,
                                          {pb.road, region.LastRoad(eb.piece)}, newB, search.type,
                                          world.sample, search.cost);
    builder.useLakes = lakesOn;
    if (road < 0)
        return builder.RuledOutSearches() != ruledOutBefore ? ChordOutcome::Unreachable : ChordOutcome::Failed;
    // A long road is stored as records appended one after the other.
    const int32_t lastRecord = roads.GetNbItems() - 1;
    if (newA < pa.from || newA > pa.to || newB < pb.from || newB > pb.to) {
        std::lock_guard<std::mutex> guard(roads.Lock());
        for (int32_t r = lastRecord; r >= road; --r)
            roads.DeleteRoad(r);
        return ChordOutcome::Failed;
    }
    float length = 0.0f;
    for (int32_t r = road; r <= lastRecord; ++r)
        length += roads.GetPolylineLength(r, roads.Road(r).Count(), 0);
    const uint8_t type = ShortenedRoadType(roads.Road(road).Type(), length);
    {
        std::lock_guard<std::mutex> guard(roads.Lock());
        for (int32_t r = road; r <= lastRecord; ++r)
            roads.Road(r).SetType(type);
    }
    const int32_t count = region.ChainCount(road, lastRecord);
    region.newRoad = road;
    region.newRoadLastRecord = lastRecord;
    region.newRoadLastPoint = count - 1;
    region.pieceA = ea.piece;
    region.pointA = newA;
    region.pieceB = eb.piece;
    region.pointB = newB;
    return ChordOutcome::Built;
}

void RegionJob::Run()
{
    region.newRoad = -1;
    const float area = region.Area();
    Vec2f centre;
    if (!region.FindCentre(centre))
        return;
    const bool inside = region.Contains(centre.x, centre.y);
    chains.resize(static_cast<size_t>(region.pieceCount));
    chainCells.resize(static_cast<size_t>(region.pieceCount));
    pieceTyped.resize(static_cast<size_t>(region.pieceCount));
    for (int32_t i = 0; i < region.pieceCount; ++i) {
        const RegionPiece& p = region.pieces[static_cast<size_t>(i)];
        pieceTyped[static_cast<size_t>(i)] = roads.Road(p.road).Type() != 0;
        std::vector<Vec2f>& chain = chains[static_cast<size_t>(i)];
        chain.resize(static_cast<size_t>(std::max(region.ChainCount(p.road, p.lastRoad), 0)));
        std::vector<int32_t>& cells = chainCells[static_cast<size_t>(i)];
        cells.resize(2 * chain.size());
        for (size_t k = 0; k < chain.size(); ++k) {
            chain[k] = region.PointOf(i, static_cast<int32_t>(k));
            cells[2 * k] = BuilderRoads::CellIndex(chain[k].x);
            cells[2 * k + 1] = BuilderRoads::CellIndex(chain[k].y);
        }
    }
    const float altitude = world.Altitude(centre.x, centre.y);
    const float density = std::clamp(1.2f * world.FieldA(centre.x, centre.y) - 0.1f, 0.0f, 1.0f);
    const float calm = std::clamp(1.2f * world.FieldB(centre.x, centre.y) - 0.1f, 0.0f, 1.0f);
    noiseAmplitude = 5.0f * (1.0f - calm);
    const int32_t roadClass = ChooseRegionClass(area, altitude, density);
    if (roadClass == 0)
        return;
    uint32_t start = 0;
    uint32_t stride = 0;
    for (int32_t i = 0; i < region.pieceCount; ++i) {
        const Vec2f f = region.PointOf(i, region.pieces[static_cast<size_t>(i)].from);
        const Vec2f t = region.PointOf(i, region.pieces[static_cast<size_t>(i)].to);
        start += static_cast<uint32_t>(static_cast<int32_t>(std::trunc(f.x)) + static_cast<int32_t>(std::trunc(f.y)));
        stride += static_cast<uint32_t>(static_cast<int32_t>(std::trunc(t.x)) + static_cast<int32_t>(std::trunc(t.y)));
    }
    stride = 2u * stride + 1u;
    BuildRing(inside, centre);
    for (int32_t c = roadClass; c >= 0; --c) {
        const RegionSearch search = RegionSearchFor(c);
        RestoreRing();
        for (int32_t attempt = 0; attempt < kRegionAttempts; ++attempt) {
            const ChordPair pair = ChoosePair(attempt, start, stride);
            if (pair.i >= 0 && TryChordOnce(pair, search))
                return;
        }
    }
}

} // namespace

void BuildRegionRoad(BuilderRoads& builder, const RoadGenerationWorld& world, RoadRegion& region)
{
    {
        const BuilderRoadsStoreScope store(builder, &region.Roads());
        RegionJob job(builder, world, region);
        job.Run();
    }
    builder.ClearMarkClip();
    builder.ClearMarks();
    builder.influenceCount = 0;
}

void RegionRoadJob(void* workerParameter, void* userData)
{
    auto& region = *static_cast<RoadRegion*>(userData);
    BuildRegionRoad(*static_cast<BuilderRoads*>(workerParameter), *region.world, region);
}
