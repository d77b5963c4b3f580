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
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include <emmintrin.h>

namespace {

constexpr int32_t kRegionAttempts = 120;
constexpr int32_t kHalfRing = RoadRegion::kRingSize / 2;
constexpr int32_t kRingWords = RoadRegion::kRingSize / 64;
constexpr int32_t kRingTail = 64;
constexpr float kNoPoint = std::numeric_limits<float>::quiet_NaN();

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

/// A pair a class's walk tries: its two ring entries (piece and point), which with the search are
/// all that its outcome depends on during a job, and the memo of the pairs with the same entries.
struct WalkPair {
    RegionRingEntry a;
    RegionRingEntry b;
    int32_t memo = 0;
};

/// What the tries of one pair of ring entries showed in this job: the road types (each type has
/// its own noise scale and edge cost; all are below 32) whose search ran and gave no usable road,
/// and the highest reach limit up to which every search is ruled out before it runs.
struct ChordMemo {
    uint32_t failedTypes = 0;
    float ruledOutUpTo = -INFINITY;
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
    /// The squared distances of the 64 pairs of ring entries i0 + k and j0 + k (tail indices
    /// allowed) into distances: infinite for a pair that is not valid, not a number for one with
    /// an entry that holds no point. Answers the least, infinite for none.
    float PairDistances(size_t i0, size_t j0, std::array<float, 64>& distances) const;
    ChordPair ChoosePair(int32_t attempt, uint32_t& start, uint32_t stride);
    void ClearPair(const ChordPair& pair);
    /// Appends a chosen pair to the walk, with the memo of its entries.
    void RecordPair(const ChordPair& pair);
    bool TryChordOnce(const WalkPair& pair, const RegionSearch& search);
    ChordOutcome TryChord(const RegionRingEntry& ea, const RegionRingEntry& eb, const RegionSearch& search);
    void MarkChain(int32_t piece, int32_t first, int32_t count, uint8_t kind, int32_t r);
    void MarkPiece(int32_t piece, int32_t lo, int32_t hi, uint8_t inner, bool includeLo);
    /// Point k of a piece's chain, as RoadRegion::PointOf gives it, read from the job's copy.
    Vec2f PointOf(int32_t piece, int32_t k) const;
    /// Fills the job's copy of a piece's chain, sized to its count.
    void DecodeChain(int32_t piece, std::vector<Vec2f>& chain) const;
    /// Builds the ring, which is the same for every class, with its entries' points and keys.
    void BuildRing(bool inside, const Vec2f& centre);
    /// Empties a ring entry of the walk.
    void ClearEntry(int32_t k);
    /// The 64 bits of held from ring entry k on (round the ring): bit b for entry k + b.
    uint64_t HeldFrom(int32_t k) const;

    BuilderRoads& builder;
    const RoadGenerationWorld& world;
    RoadRegion& region;
    StockRoads& roads;
    /// The ring, whose pairs are cleared as the walk tries them.
    RoadRegion::Ring ring;
    /// The point of each ring entry, not a number where the entry holds none (any more), so that
    /// its distances to others are never the least. The first kRingTail entries come again after
    /// the last, so that a word of pairs reads its second entries in one stretch.
    std::array<Vec2f, RoadRegion::kRingSize + kRingTail> ringPoints{};
    /// Per ring entry holding a point: its piece x 2, plus 1 when the piece's road is typed; with
    /// the same tail.
    std::array<int32_t, RoadRegion::kRingSize + kRingTail> ringKeys{};
    /// A bit per ring entry (entry k is bit k % 64 of word k / 64): whether it holds a point still.
    /// A pair needs both its entries held, and most attempts late in a walk find no such pair: a
    /// few words of bits tell so.
    std::array<uint64_t, kRingWords> held{};
    /// Per piece, whether its road's type is not 0.
    std::vector<bool> pieceTyped;
    /// Every chain point of every piece, decoded once: the attempts read them over and over.
    std::vector<std::vector<Vec2f>> chains;
    /// The cells of those points, as x, z pairs (empty until the piece is marked).
    std::vector<std::vector<int32_t>> chainCells;
    float noiseAmplitude = 5.0f;
    /// The pairs the first class's walk chose, in order: every class's walk chooses them (Run).
    std::vector<WalkPair> walk;
    // The chords that failed in this job, by pair of ring entries. The classes' walks choose the
    // same pairs again, and an attempt reads nothing that changes during the job but its ring
    // entries and its search: a repeat with the same search fails as the first did, and one ruled
    // out before its search (by the pair's geometry, or because no goal could be reached) fails
    // again with the same reach limit or a lower one.
    std::vector<ChordMemo> memos;
};

Vec2f RegionJob::PointOf(int32_t piece, int32_t k) const
{
    const std::vector<Vec2f>& chain = chains[static_cast<size_t>(piece)];
    if (k >= 0 && k < static_cast<int32_t>(chain.size()))
        return chain[static_cast<size_t>(k)];
    return region.PointOf(piece, k);
}

void RegionJob::DecodeChain(int32_t piece, std::vector<Vec2f>& chain) const
{
    // RoadRegion::Locate's walk over the records, carried on from one point to the next: the record
    // it stops at for a point is never before the one for the point before, as every record it
    // passes ends before that point too.
    int32_t r = region.pieces[static_cast<size_t>(piece)].road;
    const int32_t last = region.LastRoad(piece);
    int32_t start = 0;
    int32_t count = roads.Road(r).Count();
    for (size_t k = 0; k < chain.size(); ++k) {
        const auto point = static_cast<int32_t>(k);
        while (point > start + count - 1 && r != last) {
            start += count - 1;
            count = roads.Road(++r).Count();
        }
        chain[k] = roads.GetPoint(r, std::clamp(point - start, 0, count - 1));
    }
}

void RegionJob::BuildRing(bool inside, const Vec2f& centre)
{
    if (inside)
        region.AngularRing(centre, ring);
    else
        region.ArcRing(ring);
    // The entry before, its point and its key are carried along rather than read back from the
    // arrays just written, so that no entry waits on the store of the one before it.
    RegionRingEntry before;
    Vec2f point;
    int32_t key = 0;
    for (size_t word = 0; word < held.size(); ++word) {
        uint64_t bits = 0;
        for (size_t k = 64 * word; k < 64 * word + 64; ++k) {
            const RegionRingEntry entry = ring[k];
            if (entry.piece < 0) {
                before = entry;
                ringPoints[k] = {kNoPoint, kNoPoint};
                continue;
            }
            // The empty buckets of an angular ring repeat the entry before them.
            if (entry.piece != before.piece || entry.point != before.point) {
                point = PointOf(entry.piece, entry.point);
                key = 2 * entry.piece + (pieceTyped[static_cast<size_t>(entry.piece)] ? 1 : 0);
            }
            before = entry;
            ringPoints[k] = point;
            ringKeys[k] = key;
            bits |= uint64_t{1} << (k % 64);
        }
        held[word] = bits;
    }
    std::copy_n(ringPoints.begin(), kRingTail, ringPoints.begin() + RoadRegion::kRingSize);
    std::copy_n(ringKeys.begin(), kRingTail, ringKeys.begin() + RoadRegion::kRingSize);
}

void RegionJob::ClearEntry(int32_t k)
{
    ring[static_cast<size_t>(k)] = {};
    held[static_cast<size_t>(k / 64)] &= ~(uint64_t{1} << (k % 64));
    ringPoints[static_cast<size_t>(k)] = {kNoPoint, kNoPoint};
    if (k < kRingTail)
        ringPoints[static_cast<size_t>(k + RoadRegion::kRingSize)] = {kNoPoint, kNoPoint};
}

uint64_t RegionJob::HeldFrom(int32_t k) const
{
    const int32_t word = (k / 64) % kRingWords;
    const int32_t shift = k % 64;
    const uint64_t low = held[static_cast<size_t>(word)];
    if (shift == 0)
        return low;
    return (low >> shift) | (held[static_cast<size_t>((word + 1) % kRingWords)] << (64 - shift));
}

float RegionJob::PairDistances(size_t i0, size_t j0, std::array<float, 64>& distances) const
{
    // Four pairs at a time, each lane computing what one pair's test would: a valid pair's
    // entries lie on different pieces, one of them typed; its distance is the sum of its squared
    // differences, rounded as one pair's would be. A lane whose distance is not a number never
    // becomes the least (min keeps the running least then).
    const __m128i one = _mm_set1_epi32(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128 infinite = _mm_set1_ps(INFINITY);
    __m128 least = infinite;
    for (size_t k = 0; k < distances.size(); k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ringKeys[i0 + k]));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ringKeys[j0 + k]));
        const __m128i samePiece = _mm_cmpeq_epi32(_mm_srai_epi32(a, 1), _mm_srai_epi32(b, 1));
        const __m128i untyped = _mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(a, b), one), zero);
        const __m128 invalid = _mm_castsi128_ps(_mm_or_si128(samePiece, untyped));
        const __m128 p01 = _mm_loadu_ps(&ringPoints[i0 + k].x);
        const __m128 p23 = _mm_loadu_ps(&ringPoints[i0 + k + 2].x);
        const __m128 q01 = _mm_loadu_ps(&ringPoints[j0 + k].x);
        const __m128 q23 = _mm_loadu_ps(&ringPoints[j0 + k + 2].x);
        const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)),
                                     _mm_shuffle_ps(q01, q23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)),
                                     _mm_shuffle_ps(q01, q23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128 d = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 kept = _mm_or_ps(_mm_and_ps(invalid, infinite), _mm_andnot_ps(invalid, d));
        _mm_storeu_ps(&distances[k], kept);
        least = _mm_min_ps(kept, least);
    }
    std::array<float, 4> lanes{};
    _mm_storeu_ps(lanes.data(), least);
    return std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
}

ChordPair RegionJob::ChoosePair(int32_t attempt, uint32_t& start, uint32_t stride)
{
    int32_t offset = attempt * 512 / kRegionAttempts;
    if (attempt % 2 == 1)
        offset = -offset;
    // The walk visits i = (start + k x stride) mod kHalfRing for k = 0 .. kHalfRing - 1: with an
    // odd stride, every i once. It keeps the first pair of the least distance, so the ring is
    // read in its own order instead, skipping its empty entries, and of equal distances the one
    // the walk meets first (the least k) wins. The first attempt reads the ring in its own order
    // and keeps the first pair of the least distance.
    const uint32_t inverse = OddInverse(stride);
    const auto firstMet = [&](int32_t i) {
        return attempt == 0 ? static_cast<uint32_t>(i)
                            : ((static_cast<uint32_t>(i) - start) * inverse) & (kHalfRing - 1);
    };
    ChordPair best;
    float bestDistance = INFINITY;
    uint32_t bestStep = 0;
    // The pairs whose two entries are held, a word of first entries at a time. The pair kept is
    // the one of the least distance and, of equal ones, the least step: the same whatever order
    // the pairs are met in, as no two share a step. So a word's distances are found together
    // (those of pairs not held are not numbers, never the least), and only its pairs at the
    // word's least distance are met in order.
    for (int32_t word = 0; word < kHalfRing / 64; ++word) {
        // Late in a walk most words hold no first entry: the second ones' bits are not gathered.
        if (held[static_cast<size_t>(word)] == 0)
            continue;
        uint64_t pairs = held[static_cast<size_t>(word)] & HeldFrom(64 * word + kHalfRing + offset);
        if (pairs == 0)
            continue;
        const auto i0 = static_cast<size_t>(64 * word);
        const auto j0 = static_cast<size_t>((64 * word + kHalfRing + offset) & (RoadRegion::kRingSize - 1));
        std::array<float, 64> distances;
        const float least = PairDistances(i0, j0, distances);
        if (!(least <= bestDistance) || least == INFINITY)
            continue;
        while (pairs != 0) {
            const int32_t i = 64 * word + std::countr_zero(pairs);
            const float d = distances[static_cast<size_t>(std::countr_zero(pairs))];
            pairs &= pairs - 1;
            const int32_t j = (i + kHalfRing + offset) & (RoadRegion::kRingSize - 1);
            if (d != least)
                continue;
            if (d < bestDistance || (best.i >= 0 && d == bestDistance && firstMet(i) < bestStep)) {
                bestDistance = d;
                best = {i, j};
                bestStep = firstMet(i);
            }
        }
    }
    if (attempt > 0)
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
            ClearEntry((pair.i + d) & mask);
            ClearEntry((pair.j + d) & mask);
        }
    }
    ClearEntry(pair.i);
    ClearEntry(pair.j);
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
        // The cells of a piece's points, found when it is first marked: most pieces never are.
        std::vector<int32_t>& cells = chainCells[static_cast<size_t>(piece)];
        if (cells.empty()) {
            cells.resize(2 * chain.size());
            for (size_t k = 0; k < chain.size(); ++k) {
                cells[2 * k] = BuilderRoads::CellIndex(chain[k].x);
                cells[2 * k + 1] = BuilderRoads::CellIndex(chain[k].y);
            }
        }
        builder.MarkCellPolyline(kind, cells.data() + 2 * static_cast<size_t>(first), count, r);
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
    // The whole piece is neutral but for its blocked ends, which are laid later with the same
    // squares: a cell under them reads blocked either way (only a cell's latest mark is read), so
    // the neutral mark runs from where the first end stops to where the second starts.
    const int32_t firstEnd = includeLo ? lo + 1 : lo;
    const int32_t neutralFirst = firstEnd >= 2 ? firstEnd - 1 : 0;
    const int32_t neutralLast = last - hi + 1 >= 2 ? hi : last;
    MarkChain(piece, neutralFirst, neutralLast - neutralFirst + 1, BuilderRoads::MARK_NEUTRAL, 3);
    MarkChain(piece, lo, hi - lo + 1, inner, 0);
    MarkChain(piece, 0, firstEnd, BuilderRoads::MARK_BLOCKED, 3);
    MarkChain(piece, hi, last - hi + 1, BuilderRoads::MARK_BLOCKED, 3);
}

void RegionJob::RecordPair(const ChordPair& pair)
{
    WalkPair chosen{ring[static_cast<size_t>(pair.i)], ring[static_cast<size_t>(pair.j)]};
    const auto same = [&chosen](const WalkPair& p) {
        return p.a.piece == chosen.a.piece && p.a.point == chosen.a.point && p.b.piece == chosen.b.piece
               && p.b.point == chosen.b.point;
    };
    const auto earlier = std::find_if(walk.begin(), walk.end(), same);
    if (earlier != walk.end()) {
        chosen.memo = earlier->memo;
    } else {
        chosen.memo = static_cast<int32_t>(memos.size());
        memos.emplace_back();
    }
    walk.push_back(chosen);
}

bool RegionJob::TryChordOnce(const WalkPair& pair, const RegionSearch& search)
{
    ChordMemo& memo = memos[static_cast<size_t>(pair.memo)];
    const uint32_t typeBit = uint32_t{1} << search.type;
    const float limit = ReachLimit(search);
    if ((memo.failedTypes & typeBit) != 0 || limit <= memo.ruledOutUpTo)
        return false;
    switch (TryChord(pair.a, pair.b, search)) {
    case ChordOutcome::Built:
        return true;
    case ChordOutcome::Impossible:
        memo.ruledOutUpTo = INFINITY;
        break;
    case ChordOutcome::Unreachable: {
        // The search's flood answered for more limits than its own. The hidden trail's search
        // also ignores the lakes: it floods alike only where no cell was kept out.
        const RoadReachFlood& flood = builder.ReachFlood();
        const float floodUpTo = flood.KeptCellsOut() ? std::min(flood.SameAnswerUpTo(), FLT_MAX) : flood.SameAnswerUpTo();
        memo.ruledOutUpTo = std::max({limit, memo.ruledOutUpTo, floodUpTo});
        break;
    }
    case ChordOutcome::Failed:
        memo.failedTypes |= typeBit;
        break;
    }
    return false;
}

ChordOutcome RegionJob::TryChord(const RegionRingEntry& ea, const RegionRingEntry& eb, const RegionSearch& search)
{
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
    const float altitude = world.Altitude(centre.x, centre.y);
    const float density = std::clamp(1.2f * world.FieldA(centre.x, centre.y) - 0.1f, 0.0f, 1.0f);
    const float calm = std::clamp(1.2f * world.FieldB(centre.x, centre.y) - 0.1f, 0.0f, 1.0f);
    noiseAmplitude = 5.0f * (1.0f - calm);
    const int32_t roadClass = ChooseRegionClass(area, altitude, density);
    if (roadClass == 0)
        return;
    chains.resize(static_cast<size_t>(region.pieceCount));
    chainCells.resize(static_cast<size_t>(region.pieceCount));
    pieceTyped.resize(static_cast<size_t>(region.pieceCount));
    for (int32_t i = 0; i < region.pieceCount; ++i) {
        const RegionPiece& p = region.pieces[static_cast<size_t>(i)];
        pieceTyped[static_cast<size_t>(i)] = roads.Road(p.road).Type() != 0;
        std::vector<Vec2f>& chain = chains[static_cast<size_t>(i)];
        chain.resize(static_cast<size_t>(std::max(region.ChainCount(p.road, p.lastRoad), 0)));
        DecodeChain(i, chain);
    }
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
    // The pair an attempt chooses depends on the ring as the walk has left it and on the attempt,
    // not on the class: each attempt moves start by kHalfRing x stride, which leaves every
    // step's value (mod kHalfRing) as it was, since stride x inverse is 1; and a walk clears every
    // pair it chooses, whatever its try came to. So every class's walk chooses the pairs the
    // first one chose, in the same order: the first walk records them, the others read them.
    for (int32_t attempt = 0; attempt < kRegionAttempts; ++attempt) {
        const ChordPair pair = ChoosePair(attempt, start, stride);
        if (pair.i < 0)
            continue;
        RecordPair(pair);
        ClearPair(pair);
        if (TryChordOnce(walk.back(), RegionSearchFor(roadClass)))
            return;
    }
    for (int32_t c = roadClass - 1; c >= 0; --c) {
        const RegionSearch search = RegionSearchFor(c);
        for (const WalkPair& pair : walk) {
            if (TryChordOnce(pair, search))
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
