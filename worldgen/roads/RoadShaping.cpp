#include "worldgen/roads/RoadShaping.h"

#include "engine/maths/Geometry2D.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/PolylineCrossings.h"
#include "worldgen/roads/RoadStepCosts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include <xmmintrin.h>

namespace {

constexpr int32_t kMaxRelaxPasses = 100;
constexpr int32_t kCrowdWindow = 60;
constexpr float kCrowdNear = 0.2f;
constexpr float kCrowdFar = 100.0f;
constexpr float kCrowdedSq = 2500.0f;
constexpr float kSmoothMoveSq = 0.0225f;
constexpr float kSmoothMove = 0.15f;
constexpr float kNoCandidate = 1e30f;
constexpr float kLoopJoinSq = 4.0f;
constexpr float kLoopBoxMargin = PolylineCrossings::kBoxMargin;
constexpr float kLoopBoxedSq = PolylineCrossings::kShortestBoxedSq;
constexpr float kProbeStep = 30.0f;
static_assert(kRelaxReach == static_cast<float>(kMaxRelaxPasses) * (kSmoothMove + 1.0f));
constexpr float kSteepSlope = 0.25f;

/// The unit vector of v, or v itself when it is too short to have a direction.
Vec2f ShapingUnit(const Vec2f& v)
{
    const float lengthSq = v.LengthSq();
    return lengthSq > 1e-6f ? v / std::sqrt(lengthSq) : v;
}

/// The relaxation's view of the terrain: the sample with the builder's cost noise, written where
/// it is kept (a sample handed back by value is read whole just after the sample function stored
/// it field by field, which stalls the read).
void RelaxSample(const BuilderRoads& builder, const RoadSampleFunction& sample, const Vec2f& p, RoadSample& s)
{
    sample(p.x, p.y, s);
    builder.AddCostNoise(s);
}

/// The latest marks of the cells the candidates fall on. Marks do not change while a path
/// relaxes (laying kept lines on a read changes nothing a reader sees), and a candidate often
/// lies in a cell that a candidate near it looked at a pass before.
class RelaxCellMarks {
public:
    uint8_t At(const BuilderRoads& builder, const Vec2f& p)
    {
        const int32_t x = BuilderRoads::CellIndex(p.x);
        const int32_t z = BuilderRoads::CellIndex(p.y);
        Entry& entry = entries[static_cast<size_t>(((x & (kSide - 1)) * kSide) + (z & (kSide - 1)))];
        if (entry.x != x || entry.z != z)
            entry = {x, z, builder.CellMark(x, z)};
        return entry.mark;
    }

private:
    static constexpr int32_t kSide = 16;
    struct Entry {
        /// No cell index lies this low: the entry holds no cell yet.
        int32_t x = INT32_MIN;
        int32_t z = 0;
        uint8_t mark = 0;
    };
    std::array<Entry, static_cast<size_t>(kSide * kSide)> entries{};
};

/// The edges A-C and C-B of a point's three spots C (where it stands, then its candidates left
/// and right), lane k for spot k: the unit direction of A-C, the turn cosines at A (against the
/// previous direction) and at C, and both edges' lengths between the samples. Each lane is what
/// ShapingUnit, Vec2f::Dot and roadedgecost::StepDistance give one spot at a time, the same
/// operations in the same order: the three spots' roots and quotients are taken at once.
struct RelaxSpotEdges {
    alignas(16) float inX[4];
    alignas(16) float inY[4];
    alignas(16) float turnA[4];
    alignas(16) float turnC[4];
    alignas(16) float lengthA[4];
    alignas(16) float lengthB[4];
};

/// ShapingUnit of the four vectors (x, y).
[[gnu::always_inline]] inline void ShapingUnits(__m128 x, __m128 y, __m128& unitX, __m128& unitY)
{
    const __m128 lengthSq = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
    const __m128 length = _mm_sqrt_ps(lengthSq);
    const __m128 directed = _mm_cmpgt_ps(lengthSq, _mm_set1_ps(1e-6f));
    unitX = _mm_or_ps(_mm_and_ps(directed, _mm_div_ps(x, length)), _mm_andnot_ps(directed, x));
    unitY = _mm_or_ps(_mm_and_ps(directed, _mm_div_ps(y, length)), _mm_andnot_ps(directed, y));
}

/// roadedgecost::StepDistance from (fromX, fromZ) to (toX, toZ), four steps at once.
[[gnu::always_inline]] inline __m128 StepDistances(__m128 fromX, __m128 fromZ, __m128 toX, __m128 toZ)
{
    const __m128 dx = _mm_sub_ps(toX, fromX);
    const __m128 dz = _mm_sub_ps(toZ, fromZ);
    return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)));
}

template <class Cost>
struct RelaxEdges {
    const BuilderRoads& builder;
    const RoadSampleFunction& sample;
    Cost cost;
    RelaxCellMarks& marks;
    Vec2f a;
    Vec2f b;
    RoadSample sampleA;
    RoadSample sampleB;
    Vec2f previousDirection;

    /// Whether candidate c may be taken at all, with its sample: not on a marked cell (sampleC
    /// left alone) and not kept out.
    [[gnu::always_inline]] bool Open(const Vec2f& c, RoadSample& sampleC) const
    {
        if (marks.At(builder, c) != 0)
            return false;
        RelaxSample(builder, sample, c, sampleC);
        return !builder.IsKeptOut(sampleC);
    }

    /// The edges of the spots c, left and right with their samples (a closed candidate's sample
    /// may hold anything: its lane is not read).
    [[gnu::always_inline]] void SpotEdges(const Vec2f& c, const Vec2f& left, const Vec2f& right, const RoadSample& sampleC,
                                          const RoadSample& sampleLeft, const RoadSample& sampleRight,
                                          RelaxSpotEdges& edges) const
    {
        const __m128 cx = _mm_setr_ps(c.x, left.x, right.x, 0.0f);
        const __m128 cy = _mm_setr_ps(c.y, left.y, right.y, 0.0f);
        __m128 inX;
        __m128 inY;
        ShapingUnits(_mm_sub_ps(cx, _mm_set1_ps(a.x)), _mm_sub_ps(cy, _mm_set1_ps(a.y)), inX, inY);
        __m128 outX;
        __m128 outY;
        ShapingUnits(_mm_sub_ps(_mm_set1_ps(b.x), cx), _mm_sub_ps(_mm_set1_ps(b.y), cy), outX, outY);
        _mm_store_ps(edges.inX, inX);
        _mm_store_ps(edges.inY, inY);
        _mm_store_ps(edges.turnA, _mm_add_ps(_mm_mul_ps(_mm_set1_ps(previousDirection.x), inX),
                                             _mm_mul_ps(_mm_set1_ps(previousDirection.y), inY)));
        _mm_store_ps(edges.turnC, _mm_add_ps(_mm_mul_ps(inX, outX), _mm_mul_ps(inY, outY)));
        const __m128 sx = _mm_setr_ps(sampleC.x, sampleLeft.x, sampleRight.x, 0.0f);
        const __m128 sz = _mm_setr_ps(sampleC.z, sampleLeft.z, sampleRight.z, 0.0f);
        _mm_store_ps(edges.lengthA, StepDistances(_mm_set1_ps(sampleA.x), _mm_set1_ps(sampleA.z), sx, sz));
        _mm_store_ps(edges.lengthB, StepDistances(sx, sz, _mm_set1_ps(sampleB.x), _mm_set1_ps(sampleB.z)));
    }

    /// Cost of spot k's two edges A-C and C-B; either may be refused (negative).
    [[gnu::always_inline]] void EdgeCosts(const RelaxSpotEdges& edges, int32_t k, const RoadSample& sampleC, float& first,
                                          float& second) const
    {
        first = cost(sampleA, sampleC, edges.turnA[k], edges.lengthA[k]);
        second = cost(sampleC, sampleB, edges.turnC[k], edges.lengthB[k]);
    }

    /// An open candidate's value before crowding: kNoCandidate where an edge is refused.
    [[gnu::always_inline]] float Candidate(const RelaxSpotEdges& edges, int32_t k, const RoadSample& sampleC) const
    {
        float first = 0.0f;
        float second = 0.0f;
        EdgeCosts(edges, k, sampleC, first, second);
        return first < 0.0f || second < 0.0f ? kNoCandidate : first + second;
    }
};

/// What a point does in a pass. A candidate crowded out can still be taken when nothing else
/// is better (costs beyond kNoCandidate); it then counts as unsampled, as it was never looked at.
enum class RelaxMove : uint8_t { kStay, kLeft, kRight, kLeftUnsampled, kRightUnsampled };

/// A point's choice from its current value and its candidates' values before crowding.
struct RelaxChoice {
    float current;
    float left;
    float right;

    /// The move with the plus side (towards left) and the minus side crowded or not.
    RelaxMove For(bool plusCrowded, bool minusCrowded) const
    {
        float leftValue = plusCrowded ? kNoCandidate : left;
        float rightValue = minusCrowded ? kNoCandidate : right;
        // A point crowded on one side only is pushed to the other side.
        if (minusCrowded && !plusCrowded && leftValue < kNoCandidate)
            leftValue = current - 1.0f;
        if (plusCrowded && !minusCrowded && rightValue < kNoCandidate)
            rightValue = current - 1.0f;
        if (leftValue < rightValue && leftValue < current)
            return plusCrowded ? RelaxMove::kLeftUnsampled : RelaxMove::kLeft;
        if (rightValue < current)
            return minusCrowded ? RelaxMove::kRightUnsampled : RelaxMove::kRight;
        return RelaxMove::kStay;
    }

    /// The move For gives with both sides probed, probing (probes.Plus(), probes.Minus()) only a
    /// side whose answer can change it, first the side whose clear answer settles the other, and
    /// both at once (probes.Both) when neither clear answer settles the other.
    template <class Probes>
    [[gnu::always_inline]] RelaxMove Probed(const Probes& probes) const
    {
        const RelaxMove moves[2][2] = {{For(false, false), For(false, true)}, {For(true, false), For(true, true)}};
        const bool plusMatters = moves[0][0] != moves[1][0] || moves[0][1] != moves[1][1];
        const bool minusMatters = moves[0][0] != moves[0][1] || moves[1][0] != moves[1][1];
        if (!plusMatters)
            return minusMatters ? moves[0][probes.Minus() ? 1 : 0] : moves[0][0];
        if (!minusMatters)
            return moves[probes.Plus() ? 1 : 0][0];
        if (moves[0][0] == moves[0][1]) {
            const int32_t p = probes.Plus() ? 1 : 0;
            return moves[p][0] == moves[p][1] ? moves[p][0] : moves[p][probes.Minus() ? 1 : 0];
        }
        if (moves[0][0] == moves[1][0]) {
            const int32_t m = probes.Minus() ? 1 : 0;
            return moves[0][m] == moves[1][m] ? moves[0][m] : moves[probes.Plus() ? 1 : 0][m];
        }
        bool plus = false;
        bool minus = false;
        probes.Both(plus, minus);
        return moves[plus ? 1 : 0][minus ? 1 : 0];
    }
};

/// Holds the path's points from .. to within its count points: false when fewer than 2 are left.
bool ClampPathRange(int32_t& from, int32_t& to, int32_t count)
{
    from = std::clamp(from, 0, std::max(count - 1, 0));
    to = std::clamp(to, 0, std::max(count - 1, 0));
    return to - from + 1 >= 2;
}

/// The crowding probes of point i at c: whether the path crosses the side probe from c towards
/// side (Plus) or away from it (Minus) nearer than 50 units within the crowding window about i,
/// DistanceToPathRange over that window through the path's boxes below 2500, or both (Both).
struct RelaxCrowding {
    const PolylineCrossings& path;
    int32_t from;
    int32_t to;
    bool usable;
    Vec2f c;
    Vec2f side;

    RelaxCrowding(const PolylineCrossings& crossings, int32_t count, int32_t i, const Vec2f& point, const Vec2f& normal)
        : path(crossings), from(i - kCrowdWindow), to(i + kCrowdWindow), usable(ClampPathRange(from, to, count)), c(point),
          side(normal)
    {
    }
    bool Plus() const
    {
        return usable && path.AnyNearerInRange(from, to, c + side * kCrowdNear, c + side * kCrowdFar, kCrowdedSq);
    }
    bool Minus() const
    {
        const Vec2f away = -side;
        return usable && path.AnyNearerInRange(from, to, c + away * kCrowdNear, c + away * kCrowdFar, kCrowdedSq);
    }
    void Both(bool& plus, bool& minus) const
    {
        plus = false;
        minus = false;
        const Vec2f away = -side;
        if (usable)
            path.AnyNearerInRangeEach(from, to, c + side * kCrowdNear, c + side * kCrowdFar, c + away * kCrowdNear,
                                      c + away * kCrowdFar, kCrowdedSq, plus, minus);
    }
};

/// The relaxation's samples of the points that stand where a sample was taken: both ends, which
/// never move, and each point that last moved sideways, onto the candidate sampled there. A pass
/// reads these rather than sampling the same spot again.
struct RelaxKnownSamples {
    std::vector<RoadSample> samples;
    std::vector<uint8_t> known;

    void At(const BuilderRoads& builder, const RoadSampleFunction& sample, const Vec2f* p, int32_t k, RoadSample& s) const
    {
        if (known[static_cast<size_t>(k)] != 0)
            s = samples[static_cast<size_t>(k)];
        else
            RelaxSample(builder, sample, p[k], s);
    }
    void Set(int32_t k, const RoadSample& s)
    {
        samples[static_cast<size_t>(k)] = s;
        known[static_cast<size_t>(k)] = 1;
    }
    void Forget(int32_t k) { known[static_cast<size_t>(k)] = 0; }
};

/// One relaxation pass; true when a point moved sideways.
template <class Cost>
bool RelaxPass(RelaxEdges<Cost>& edges, Vec2f* p, int32_t n, PolylineCrossings& path, RelaxKnownSamples& knownSamples)
{
    const BuilderRoads& builder = edges.builder;
    const RoadSampleFunction& sample = edges.sample;
    bool moved = false;
    path.Bind(p, n);
    knownSamples.At(builder, sample, p, 0, edges.sampleA);
    edges.previousDirection = ShapingUnit(p[1] - p[0]);
    RoadSample sampleC;
    knownSamples.At(builder, sample, p, 1, sampleC);
    for (int32_t i = 1; i < n - 1; ++i) {
        // The neighbours are read from locals: read back from the edges just after being stored
        // there, a pair of floats straddling the two stores waits for both to land.
        const Vec2f a = p[i - 1];
        const Vec2f b = p[i + 1];
        edges.a = a;
        edges.b = b;
        Vec2f c = p[i];
        const Vec2f normal = ShapingUnit({a.y - b.y, b.x - a.x});
        Vec2f smoothed = (a + b + c * 2.0f) * 0.125f + c * 0.5f;
        const Vec2f move = smoothed - c;
        if (move.LengthSq() > kSmoothMoveSq)
            smoothed = c + move * (kSmoothMove / move.Length());
        c = smoothed;
        p[i] = c;
        path.PointMoved(i);
        knownSamples.Forget(i);
        knownSamples.At(builder, sample, p, i + 1, edges.sampleB);

        // The candidates are valued first: the crowding probes are then taken only where they can
        // change the move. A candidate that a probe would crowd out is valued all the same, which
        // changes nothing: For does not read its value, and samples and costs depend on their
        // arguments alone.
        RoadSample sampleLeft;
        RoadSample sampleRight;
        const Vec2f left = c + normal;
        const Vec2f right = c - normal;
        const bool leftOpen = edges.Open(left, sampleLeft);
        const bool rightOpen = edges.Open(right, sampleRight);
        RelaxSpotEdges spots;
        edges.SpotEdges(c, left, right, sampleC, sampleLeft, sampleRight, spots);
        float first = 0.0f;
        float second = 0.0f;
        edges.EdgeCosts(spots, 0, sampleC, first, second);
        const RelaxChoice choice{first + second, leftOpen ? edges.Candidate(spots, 1, sampleLeft) : kNoCandidate,
                                 rightOpen ? edges.Candidate(spots, 2, sampleRight) : kNoCandidate};
        const RelaxMove chosen = choice.Probed(RelaxCrowding(path, n, i, c, normal));
        // The direction of A to the spot the point ends on.
        int32_t spot = 0;
        if (chosen != RelaxMove::kStay) {
            const bool toLeft = chosen == RelaxMove::kLeft || chosen == RelaxMove::kLeftUnsampled;
            spot = toLeft ? 1 : 2;
            c = toLeft ? left : right;
            sampleC = chosen == RelaxMove::kLeft ? sampleLeft : chosen == RelaxMove::kRight ? sampleRight : RoadSample{};
            knownSamples.Set(i, sampleC);
            moved = true;
            p[i] = c;
            path.PointMoved(i);
        }
        const Vec2f in(spots.inX[spot], spots.inY[spot]);
        edges.previousDirection = in;
        edges.sampleA = sampleC;
        sampleC = edges.sampleB;
    }
    return moved;
}

template <class Cost>
void RelaxPathWith(const BuilderRoads& builder, Vec2f* points, int32_t count, const RoadSampleFunction& sample, Cost cost)
{
    PolylineCrossings path;
    RelaxKnownSamples knownSamples{std::vector<RoadSample>(static_cast<size_t>(count)),
                                   std::vector<uint8_t>(static_cast<size_t>(count), 0)};
    RelaxSample(builder, sample, points[0], knownSamples.samples.front());
    RelaxSample(builder, sample, points[count - 1], knownSamples.samples.back());
    knownSamples.known.front() = 1;
    knownSamples.known.back() = 1;
    RelaxCellMarks marks;
    RelaxEdges<Cost> edges{builder, sample, cost, marks, {}, {}, {}, {}, {}};
    for (int32_t pass = 0; pass < kMaxRelaxPasses; ++pass) {
        if (!RelaxPass(edges, points, count, path, knownSamples))
            return;
    }
}

Vec2f CubicPoint(const Vec2f& p0, const Vec2f& c0, const Vec2f& c1, const Vec2f& p1, float t)
{
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c0 * (3.0f * u * u * t) + c1 * (3.0f * u * t * t) + p1 * (t * t * t);
}

Vec2f ShortenTo(const Vec2f& v, float limit)
{
    const float length = v.Length();
    return length > limit ? v * (limit / length) : v;
}

/// Whether segment d turns by more than 5 degrees against its neighbour e.
bool TurnsAgainst(const Vec2f& d, const Vec2f& e)
{
    const float cos5 = std::cos(0.08726646f);
    const float dot = Vec2f::Dot(d, e);
    return dot * dot < cos5 * cos5 * d.LengthSq() * e.LengthSq();
}

float SnapEven(float v)
{
    float k = v >= 0.0f ? std::trunc(v * 0.5f + 0.5f) : std::trunc(v * 0.5f - 0.49999899f);
    k = std::clamp(k, -32768.0f, 32767.0f);
    return 2.0f * k;
}

/// The boxes of RemoveLoops' runs of segments: run r holds the segments r x kSegments on and its
/// box their points. A path with a coordinate that is not finite gets none (its crossings follow no box).
class LoopCutRuns {
public:
    static constexpr int32_t kSegments = 16;
    struct Box {
        Vec2f low;
        Vec2f high;
    };

    /// The boxes of the runs from run first on, for the path's count points.
    void Build(const Vec2f* points, int32_t count, int32_t first)
    {
        const auto runCount = static_cast<size_t>(std::max(count - 1 + kSegments - 1, 0) / kSegments);
        boxes.resize(runCount);
        for (auto r = static_cast<size_t>(first); r < runCount; ++r) {
            const auto from = static_cast<int32_t>(r) * kSegments;
            const int32_t to = std::min(from + kSegments, count - 1);
            Box box{points[from], points[from]};
            for (int32_t k = from; k <= to; ++k) {
                const Vec2f& p = points[k];
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    finite = false;
                box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
                box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
            }
            boxes[r] = box;
        }
    }
    bool Usable() const { return finite; }
    /// The box of a segment, grown by the margin within which its crossings lie.
    static Box Around(const Vec2f& a, const Vec2f& b)
    {
        return {{std::min(a.x, b.x) - kLoopBoxMargin, std::min(a.y, b.y) - kLoopBoxMargin},
                {std::max(a.x, b.x) + kLoopBoxMargin, std::max(a.y, b.y) + kLoopBoxMargin}};
    }
    /// Whether no segment of the run can cross a segment whose grown box is near.
    bool Apart(int32_t run, const Box& near) const
    {
        const Box& box = boxes[static_cast<size_t>(run)];
        return box.high.x < near.low.x || box.low.x > near.high.x || box.high.y < near.low.y || box.low.y > near.high.y;
    }

private:
    std::vector<Box> boxes;
    bool finite = true;
};

} // namespace

void RelaxPath(const BuilderRoads& builder, Vec2f* points, int32_t count, const RoadSampleFunction& sample,
               RoadCostFunction cost)
{
    if (count < 3)
        return;
    roadstepcost::WithStepCost(cost, [&](const auto& stepCost) { RelaxPathWith(builder, points, count, sample, stepCost); });
}

void DecimatePath(Vec2f* points, int32_t& count, float minSpacing, float maxGap, float angleDegrees)
{
    if (count < 2)
        return;
    const float minSq = minSpacing * minSpacing;
    const float gapSq = maxGap * maxGap;
    const float cosAngle = std::cos(angleDegrees * 0.017453292f);
    int32_t kept = 1;
    for (int32_t i = 1; i < count - 1; ++i) {
        const Vec2f p = points[i];
        const Vec2f fromKept = p - points[kept - 1];
        const float dSq = fromKept.LengthSq();
        if (dSq < minSq)
            continue;
        const bool turns = Vec2f::Dot(ShapingUnit(fromKept), ShapingUnit(points[i + 1] - p)) < cosAngle;
        if (turns || dSq >= gapSq)
            points[kept++] = p;
    }
    const Vec2f last = points[count - 1];
    if ((last - points[kept - 1]).LengthSq() >= minSq)
        points[kept++] = last;
    else
        points[kept - 1] = last;
    count = kept;
}

void RemoveLoops(Vec2f* points, int32_t& count)
{
    if (count - 1 < 3)
        return;
    LoopCutRuns runs;
    runs.Build(points, count, 0);
    int32_t i = 0;
    while (i + 1 < count) {
        bool cut = false;
        const Vec2f s0 = points[i];
        const Vec2f s = points[i + 1] - s0;
        // A segment's crossings lie within the margin of its box (PolylineCrossings.cpp says why),
        // unless it is too short for that: such a one is met with every later segment.
        const bool boxed = runs.Usable() && s.LengthSq() >= kLoopBoxedSq;
        const LoopCutRuns::Box near = LoopCutRuns::Around(s0, points[i + 1]);
        for (int32_t j = i + 2; j + 1 < count && !cut; ++j) {
            // A run apart from the segment is passed over whole, from its first segment or from j.
            if (boxed && (j == i + 2 || j % LoopCutRuns::kSegments == 0) && runs.Apart(j / LoopCutRuns::kSegments, near)) {
                j = (j / LoopCutRuns::kSegments + 1) * LoopCutRuns::kSegments - 1;
                continue;
            }
            const float c0 = Vec2f::Cross(s, points[j] - s0);
            const float c1 = Vec2f::Cross(s, points[j + 1] - s0);
            if ((c0 > 0.0f && c1 > 0.0f) || (c0 < 0.0f && c1 < 0.0f))
                continue;
            Vec2f x;
            if (!IntersectSegments2D(x, s0, points[i + 1], points[j], points[j + 1]))
                continue;
            int32_t write = i + 1;
            if ((x - s0).LengthSq() > kLoopJoinSq)
                points[write++] = x;
            int32_t read = j + 1;
            if ((points[read] - x).LengthSq() <= kLoopJoinSq)
                ++read;
            while (read < count)
                points[write++] = points[read++];
            count = write;
            cut = true;
            // The points from i + 1 on moved: the runs of segment i on hold them.
            runs.Build(points, count, i / LoopCutRuns::kSegments);
        }
        // After a cut the same segment is looked at again on the shortened path.
        if (!cut)
            ++i;
    }
}

int32_t RoundCorners(const Vec2f* points, int32_t count, Vec2f* output, int32_t capacity)
{
    if (count < 1)
        return 0;
    if (capacity < 1)
        return -1;
    int32_t written = 0;
    output[written++] = points[0];
    for (int32_t k = 0; k + 1 < count; ++k) {
        const Vec2f d = points[k + 1] - points[k];
        const float length = d.Length();
        const Vec2f before = k > 0 ? points[k] - points[k - 1] : d;
        const Vec2f after = k + 2 < count ? points[k + 2] - points[k + 1] : d;
        if (TurnsAgainst(d, before) || TurnsAgainst(d, after)) {
            const float limit = std::min(20.0f, 0.2f * length);
            const Vec2f c0 = points[k] + ShortenTo((before + d) * 0.5f, limit);
            const Vec2f c1 = points[k + 1] - ShortenTo((d + after) * 0.5f, limit);
            const int32_t steps = std::max(4, static_cast<int32_t>(std::trunc(0.05f * std::min(length, 1e6f))));
            if (written + steps > capacity)
                return -1;
            for (int32_t s = 1; s < steps; ++s)
                output[written++] = CubicPoint(points[k], c0, c1, points[k + 1], static_cast<float>(s) / static_cast<float>(steps));
        }
        if (written + 1 > capacity)
            return -1;
        output[written++] = points[k + 1];
    }
    return written;
}

void SnapToEvenCoordinates(Vec2f* points, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        points[k] = {SnapEven(points[k].x), SnapEven(points[k].y)};
}

float PathLength(const Vec2f* points, int32_t count)
{
    float length = 0.0f;
    for (int32_t k = 0; k + 1 < count; ++k)
        length += (points[k + 1] - points[k]).Length();
    return length;
}

bool ProbeStraightLine(const Vec2f& a, const BuilderRoads& builder, const Vec2f& b, const RoadSampleFunction& sample)
{
    const float length = (b - a).Length();
    if (length < kProbeStep)
        return true;
    const int32_t steps = 1 + static_cast<int32_t>(std::floor(std::min(length, 1e7f) / kProbeStep));
    const float stepLength = length / static_cast<float>(steps);
    RoadSample previous;
    sample(a.x, a.y, previous);
    if (builder.IsKeptOut(previous))
        return false;
    int32_t steepness = 0;
    for (int32_t k = 1; k <= steps; ++k) {
        const Vec2f p = k == steps ? b : a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
        RoadSample s;
        sample(p.x, p.y, s);
        if (builder.IsKeptOut(s))
            return false;
        const float slope = (s.height - previous.height) / stepLength;
        const int32_t now = slope < -kSteepSlope ? -1 : slope > kSteepSlope ? 1 : 0;
        if (now != 0) {
            if (steepness != 0 && now != steepness)
                return false;
            steepness = now;
        }
        previous = s;
    }
    return true;
}

float NearestPolylineCrossing(const Vec2f& segmentStart, const Vec2f& segmentEnd, const Vec2f* polyline,
                              int32_t count, Vec2f& crossing, int32_t& segment)
{
    float best = -1.0f;
    const Vec2f s = segmentEnd - segmentStart;
    for (int32_t k = 0; k + 1 < count; ++k) {
        const float c0 = Vec2f::Cross(s, polyline[k] - segmentStart);
        const float c1 = Vec2f::Cross(s, polyline[k + 1] - segmentStart);
        if ((c0 > 0.0f && c1 > 0.0f) || (c0 < 0.0f && c1 < 0.0f))
            continue;
        Vec2f x;
        if (!IntersectSegments2D(x, segmentStart, segmentEnd, polyline[k], polyline[k + 1]))
            continue;
        const float dSq = (x - segmentStart).LengthSq();
        if (best < 0.0f || dSq < best) {
            best = dSq;
            crossing = x;
            segment = k;
        }
    }
    return best;
}

float DistanceToPathRange(int32_t from, int32_t to, const Vec2f* path, int32_t count, const Vec2f& segmentStart,
                          const Vec2f& segmentEnd)
{
    if (!ClampPathRange(from, to, count))
        return -1.0f;
    Vec2f crossing;
    int32_t segment = -1;
    return NearestPolylineCrossing(segmentStart, segmentEnd, path + from, to - from + 1, crossing, segment);
}
