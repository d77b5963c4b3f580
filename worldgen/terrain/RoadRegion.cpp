/*
 * Measures, samples and cuts a closed ring of road pieces. The geometry goes through PointOf,
 * which maps a chain index to a stored record by Locate and reads the store that Roads picks.
 * Pieces may be stored in either direction, so the ordered walks ask PieceRunsForward for each
 * piece before they step along it. SplitRegion expects the new road and its two cut points to be
 * set in the region, and builds one child per call.
 */
#include "worldgen/terrain/RoadRegion.h"

#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGenerationWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr double kRegionPi = 3.141592653589793;
constexpr double kRegionInverseTwoPi = 0.15915494309189535;

float RegionDistanceSq(const Vec2f& a, const Vec2f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.y - b.y;
    return dx * dx + dz * dz;
}

} // namespace

StockRoads& RoadRegion::Roads() const
{
    return ownRoads != nullptr ? *ownRoads : *world->roads;
}

bool RoadRegion::MovePiecesInto(StockRoads& store)
{
    // Bound before ownRoads changes, so the copies still come from the store the pieces were
    // numbered in.
    const StockRoads& from = Roads();
    // A road that two pieces share keeps one copy.
    std::map<std::pair<int32_t, int32_t>, int32_t> copied;
    for (int32_t i = 0; i < pieceCount; ++i) {
        RegionPiece& p = pieces[static_cast<size_t>(i)];
        // LastRoad gives the same key to a piece with lastRoad -1 and to one whose lastRoad equals
        // road, so both share one copy.
        const int32_t last = LastRoad(i);
        auto found = copied.find({p.road, last});
        if (found == copied.end()) {
            const int32_t first = store.GetNbItems();
            // The records of a chain are appended in one run, because a piece addresses them as
            // consecutive indices.
            for (int32_t r = p.road; r <= last; ++r) {
                if (store.AppendRecordCopy(from, r) < 0)
                    return false;
            }
            found = copied.emplace(std::make_pair(p.road, last), first).first;
        }
        // This must come before p.road is overwritten, as it needs the old first record. Records 7
        // to 9 copied to index 3 become 3 to 5; a lastRoad of -1 stays -1.
        if (p.lastRoad >= p.road)
            p.lastRoad = found->second + (p.lastRoad - p.road);
        p.road = found->second;
    }
    // Switched only after every piece is renumbered; from here on Roads returns the new store.
    ownRoads = &store;
    return true;
}

int32_t RoadRegion::LastRoad(int32_t piece) const
{
    const RegionPiece& p = pieces[static_cast<size_t>(piece)];
    return p.lastRoad >= p.road ? p.lastRoad : p.road;
}

int32_t RoadRegion::ChainCount(int32_t road, int32_t lastRoad) const
{
    int32_t count = 0;
    // Records of 100, 100 and 20 points give 100 + 99 + 19 = 218, as each later record repeats its
    // predecessor's last point.
    for (int32_t r = road; r <= std::max(road, lastRoad); ++r)
        count += Roads().Road(r).Count() - (r > road ? 1 : 0);
    return count;
}

ChainPoint RoadRegion::Locate(int32_t piece, int32_t k) const
{
    const int32_t first = pieces[static_cast<size_t>(piece)].road;
    const int32_t last = LastRoad(piece);
    // Each record after the first starts on the point the one before ends on: a joining point
    // belongs to the earlier record.
    int32_t start = 0;
    for (int32_t r = first; r <= last; ++r) {
        const int32_t count = Roads().Road(r).Count();
        // With records of 100 and 20 points, k = 99 is the first record's point 99 and k = 100 the
        // second record's point 1. A k beyond either end of the chain is clamped to the end point
        // there.
        if (k <= start + count - 1 || r == last)
            return {r, std::clamp(k - start, 0, count - 1)};
        start += count - 1;
    }
    return {first, 0};
}

Vec2f RoadRegion::PointOf(int32_t piece, int32_t point) const
{
    const ChainPoint at = Locate(piece, point);
    return Roads().GetPoint(at.road, at.point);
}

bool RoadRegion::AddPiece(const RegionPiece& piece)
{
    if (pieceCount >= kMaxPieces)
        return false;
    pieces[static_cast<size_t>(pieceCount++)] = piece;
    return true;
}

bool RoadRegion::AddWholeRoad(int32_t road, int32_t lastRoad)
{
    // Piece ends are inclusive indices, hence the count less one.
    return AddPiece({road, 0, ChainCount(road, lastRoad) - 1, lastRoad});
}

bool RoadRegion::IsBridge(int32_t piece) const
{
    return Roads().Road(pieces[static_cast<size_t>(piece)].road).Type() == kBridgeType;
}

bool RoadRegion::PieceRunsForward(int32_t i, int32_t j) const
{
    const RegionPiece& p = pieces[static_cast<size_t>(i)];
    const RegionPiece& q = pieces[static_cast<size_t>(j)];
    const Vec2f f = PointOf(i, p.from);
    const Vec2f t = PointOf(i, p.to);
    const Vec2f f2 = PointOf(j, q.from);
    const Vec2f t2 = PointOf(j, q.to);
    // Compares the nearest distance from each end of piece i to either end of piece j, so the
    // direction in which j is stored does not matter. A tie counts as backward.
    return std::min(RegionDistanceSq(t, f2), RegionDistanceSq(t, t2)) <
           std::min(RegionDistanceSq(f, f2), RegionDistanceSq(f, t2));
}

float RoadRegion::Area() const
{
    std::vector<Vec2f> boundary;
    for (int32_t i = 0; i < pieceCount; ++i) {
        const RegionPiece& p = pieces[static_cast<size_t>(i)];
        const bool forward = PieceRunsForward(i, (i + 1) % pieceCount);
        // The last point in walking direction is left out because the next piece starts there. A
        // piece from 0 to 3 gives points 0, 1, 2 forward or 3, 2, 1 backward.
        for (int32_t k = 0; k < p.to - p.from; ++k)
            boundary.push_back(PointOf(i, forward ? p.from + k : p.to - k));
    }
    if (boundary.size() <= 2)
        return 0.0f;
    double twice = 0.0;
    for (size_t k = 0; k < boundary.size(); ++k) {
        const Vec2f& a = boundary[k];
        const Vec2f& b = boundary[(k + 1) % boundary.size()];
        // Summed in double, since large products of coordinates nearly cancel. The sign depends on
        // which way round the ring is walked, so the absolute value is taken at the end.
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(twice) * 0.5);
}

float RoadRegion::Perimeter() const
{
    float total = 0.0f;
    for (int32_t i = 0; i < pieceCount; ++i) {
        const RegionPiece& p = pieces[static_cast<size_t>(i)];
        // Lengths do not depend on direction, so no orientation test is needed here. Gaps between
        // neighbouring pieces are not counted.
        for (int32_t k = p.from; k < p.to; ++k)
            total += std::sqrt(RegionDistanceSq(PointOf(i, k), PointOf(i, k + 1)));
    }
    return total;
}

bool RoadRegion::Contains(float x, float z) const
{
    double sum = 0.0;
    auto toPoint = [x, z](const Vec2f& p) {
        Vec2f v(p.x - x, p.y - z);
        const float lengthSq = v.x * v.x + v.y * v.y;
        // A boundary point almost on the tested point is left unscaled, which avoids dividing by a
        // length near zero.
        if (lengthSq > 1e-6f) {
            const float length = std::sqrt(lengthSq);
            v = Vec2f(v.x / length, v.y / length);
        }
        return v;
    };
    for (int32_t i = 0; i < pieceCount; ++i) {
        const RegionPiece& p = pieces[static_cast<size_t>(i)];
        const bool forward = PieceRunsForward(i, (i + 1) % pieceCount);
        for (int32_t k = 0; k < p.to - p.from; ++k) {
            const int32_t a = forward ? p.from + k : p.to - k;
            const int32_t b = forward ? a + 1 : a - 1;
            const Vec2f u = toPoint(PointOf(i, a));
            const Vec2f v = toPoint(PointOf(i, b));
            // Rounding can take the dot product of two unit vectors slightly past 1, where acos
            // would give NaN.
            double angle = std::acos(std::clamp(static_cast<double>(u.x * v.x + u.y * v.y), -1.0, 1.0));
            if (std::isnan(angle))
                angle = 0.0;
            sum += (u.x * v.y - u.y * v.x) > 0.0f ? angle : -angle;
        }
    }
    // The signed angles add up to about one full turn (2 pi) for a point inside and about 0
    // outside; half a turn separates the two, whichever way the ring is walked.
    return std::fabs(sum) > kRegionPi;
}

bool RoadRegion::FindCentre(Vec2f& centre) const
{
    std::vector<Vec2f> candidates;
    for (int32_t i = 0; i < pieceCount; ++i) {
        if (IsBridge(i))
            continue;
        const RegionPiece& p = pieces[static_cast<size_t>(i)];
        // Both end points of a piece are skipped, so a piece of one segment adds no candidate.
        for (int32_t k = p.from + 1; k < p.to; ++k)
            candidates.push_back(PointOf(i, k));
    }
    if (candidates.size() <= 2)
        return false;
    Vec2f c(0.0f, 0.0f);
    for (const Vec2f& p : candidates)
        c = c + p;
    c = Vec2f(c.x / static_cast<float>(candidates.size()), c.y / static_cast<float>(candidates.size()));
    float s = 0.1f;
    Vec2f previous(0.0f, 0.0f);
    // The centre climbs away from the farthest boundary point, halving its step each time it
    // turns back, until it sits about as far from every side as it can.
    for (int32_t guard = 0; guard < 100000; ++guard) {
        // Holds a squared distance, like the threshold of 10 below, which is about 3.2 units.
        float farthest = -1.0f;
        Vec2f target = c;
        for (const Vec2f& p : candidates) {
            const float d = RegionDistanceSq(p, c);
            if (d > farthest) {
                farthest = d;
                target = p;
            }
        }
        const float length = std::sqrt(farthest);
        const Vec2f u = length > 0.0f ? Vec2f((target.x - c.x) / length, (target.y - c.y) / length) : Vec2f(0.0f, 0.0f);
        // A negative dot product means the direction has turned by more than a right angle. The
        // first pass has no previous direction, so it keeps the full step.
        if (u.x * previous.x + u.y * previous.y < 0.0f)
            s *= 0.5f;
        if (farthest < 10.0f)
            break;
        const float step = length * s;
        // The test comes before the move. With the farthest candidate 400 units away, the step is
        // 40 at first and 5 after three halvings, which ends the search.
        if (step < 10.0f)
            break;
        // The move goes towards the farthest candidate, which shortens the largest distance, so c
        // tends to the middle of the smallest circle round the candidates.
        c = Vec2f(c.x + step * u.x, c.y + step * u.y);
        previous = u;
    }
    centre = c;
    return true;
}

void RoadRegion::AngularRing(const Vec2f& centre, Ring& ring) const
{
    ring.fill(RegionRingEntry{});
    std::array<float, kRingSize> nearest;
    nearest.fill(INFINITY);
    for (int32_t i = 0; i < pieceCount; ++i) {
        if (IsBridge(i))
            continue;
        const RegionPiece& p = pieces[static_cast<size_t>(i)];
        for (int32_t k = p.from + 1; k < p.to; ++k) {
            const Vec2f q = PointOf(i, k);
            const double angle = std::atan2(static_cast<double>(q.y - centre.y), static_cast<double>(q.x - centre.x));
            auto bucket = static_cast<int32_t>(std::trunc((angle + kRegionPi) * kRingSize * kRegionInverseTwoPi));
            // An angle of exactly pi gives 4096, which wraps to bucket 0.
            bucket = ((bucket % kRingSize) + kRingSize) % kRingSize;
            const float d = RegionDistanceSq(q, centre);
            // Where the boundary folds and several points share a bucket, the one nearest to the
            // centre wins.
            if (d < nearest[static_cast<size_t>(bucket)]) {
                nearest[static_cast<size_t>(bucket)] = d;
                ring[static_cast<size_t>(bucket)] = {i, k};
            }
        }
    }
    RegionRingEntry last;
    // Starting from the highest filled bucket lets empty buckets at the front take the entry that
    // precedes them across the wrap. If nothing was sampled, the ring stays empty.
    for (int32_t b = kRingSize - 1; b >= 0; --b) {
        if (ring[static_cast<size_t>(b)].piece >= 0) {
            last = ring[static_cast<size_t>(b)];
            break;
        }
    }
    for (RegionRingEntry& entry : ring) {
        if (entry.piece < 0)
            entry = last;
        else
            last = entry;
    }
}

void RoadRegion::ArcRing(Ring& ring) const
{
    ring.fill(RegionRingEntry{});
    const float perimeter = Perimeter();
    // Written as a negation so that a NaN perimeter also leaves the ring empty.
    if (!(perimeter > 0.0f))
        return;
    const float inverse = 1.0f / perimeter;
    float walked = 0.0f;
    int32_t next = 0;
    for (int32_t i = 0; i < pieceCount; ++i) {
        const RegionPiece& p = pieces[static_cast<size_t>(i)];
        if (IsBridge(i)) {
            // A bridge still advances the distance, so its slots go to the next sampled point
            // after it.
            for (int32_t k = p.from; k < p.to; ++k)
                walked += std::sqrt(RegionDistanceSq(PointOf(i, k), PointOf(i, k + 1)));
            continue;
        }
        const bool forward = PieceRunsForward(i, (i + 1) % pieceCount);
        for (int32_t k = 0; k < p.to - p.from; ++k) {
            const int32_t j = forward ? p.from + k : p.to - k;
            const int32_t after = forward ? j + 1 : j - 1;
            const int32_t slot = std::min(static_cast<int32_t>(std::trunc(kRingSize * walked * inverse)), kRingSize - 1);
            // A point takes the slots after the previous point's slot up to its own. With a
            // perimeter of 8192, points at 60 and 100 have slots 30 and 50, so the second fills 31
            // to 50. Slots after the last point's own keep piece -1.
            for (; next <= slot; ++next)
                ring[static_cast<size_t>(next)] = {i, j};
            walked += std::sqrt(RegionDistanceSq(PointOf(i, j), PointOf(i, after)));
        }
    }
}

int32_t ChooseRegionClass(float area, float altitude, float density)
{
    // The area limits grow from 1 times at density 1 to 11 times at density 0. The tests run from
    // the largest limit down, so the first match is the highest class. At density 0.9 the factor
    // is 2, and an area of 1000000 gets class 5. From altitude 2500 up, the largest areas fall
    // through to class 9.
    const float f = 1.0f + 10.0f * (1.0f - density);
    if (area > 25000000.0f * f && altitude < 2500.0f)
        return 12;
    if (area > 6250000.0f * f && altitude < 2500.0f)
        return 11;
    if (area > 3240000.0f * f)
        return 9;
    if (area > 1440000.0f * f)
        return 8;
    if (area > 640000.0f * f)
        return 6;
    if (area > 250000.0f * f)
        return 5;
    if (area > 625.0f * f)
        return 4;
    return 0;
}

uint8_t ShortenedRoadType(uint8_t type, float length)
{
    // A type is only ever lowered: type 9 with length 250 becomes 5, with length 150 it becomes 4,
    // and from 400 up it is kept.
    if (length < 200.0f && type > 4)
        type = 4;
    if (length < 300.0f && type > 5)
        type = 5;
    if (length < 400.0f && type > 6)
        type = 6;
    return type;
}

bool SplitRegion(const RoadRegion& region, RoadRegion& child, bool first)
{
    // The child is reset before the region is read, so the two must be different objects.
    child = RoadRegion{};
    child.world = region.world;
    child.ownRoads = region.ownRoads;
    child.minChordLength = region.minChordLength;
    child.depthBudget = region.depthBudget;
    const int32_t n = region.pieceCount;
    if (region.newRoad < 0 || n <= 0 || region.pieceA < 0 || region.pieceB < 0)
        return false;
    const int32_t startPiece = first ? region.pieceA : region.pieceB;
    const int32_t startPoint = first ? region.pointA : region.pointB;
    const int32_t endPiece = first ? region.pieceB : region.pieceA;
    const int32_t endPoint = first ? region.pointB : region.pointA;
    // The new road is the child's first piece, followed by the old ring from the start cut round
    // to the end cut. In a ring of four cut at pieces 0 and 2, the first child gets the rest of 0,
    // all of 1 and part of 2; the other gets the rest of 2, all of 3 and part of 0.
    bool fits = child.AddPiece({region.newRoad, 0, region.newRoadLastPoint, region.newRoadLastRecord});
    auto addCut = [&](int32_t piece, int32_t at, bool keepTo) {
        const RegionPiece& p = region.pieces[static_cast<size_t>(piece)];
        const RegionPiece cut = keepTo ? RegionPiece{p.road, at, p.to, p.lastRoad} : RegionPiece{p.road, p.from, at, p.lastRoad};
        // A cut at the very end of a piece leaves nothing to keep, so no piece of zero length is
        // added.
        if (cut.from != cut.to)
            fits = fits && child.AddPiece(cut);
    };
    // Keeps the part of the start piece that leads on to the next piece in the ring.
    addCut(startPiece, startPoint, region.PieceRunsForward(startPiece, (startPiece + 1) % n));
    for (int32_t i = (startPiece + 1) % n; i != endPiece; i = (i + 1) % n)
        fits = fits && child.AddPiece(region.pieces[static_cast<size_t>(i)]);
    // Asked against the previous piece, since the kept part is the one on the side the walk
    // arrives from.
    addCut(endPiece, endPoint, region.PieceRunsForward(endPiece, (endPiece + n - 1) % n));
    if (!fits) {
        child.pieceCount = 0;
        return false;
    }
    return true;
}
