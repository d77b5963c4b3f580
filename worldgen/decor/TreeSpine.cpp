/*
 * Lays out one branch as a chain of points held in parallel arrays, then thins, extends and
 * samples that chain. Build fills the arrays, Reduce and AddTip change them in place, and At and
 * DirectionAt look them up by a fraction of the length. Both changes leave length at the full L,
 * so a fraction keeps its meaning after them. Randomness comes from the TreeRandom passed in, so
 * adding, skipping or reordering a draw changes what is generated after it.
 */
#include "worldgen/decor/TreeSpine.h"

#include "worldgen/decor/TreeKind.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTreeSpineTurn = 6.28318f;
constexpr float kTreeTipStep = 0.01f;
constexpr float kTreeTipRadius = 0.001f;
constexpr float kTreeUpright = 0.99f;

} // namespace

float TreeRandom::Draw()
{
    // With seed 0 and state 0.5, x is about 5.8137 and the draw about 0.8137. Subtracting the
    // floor, rather than truncating, keeps the result from going negative when x is.
    const float x = (state * 8.214545f + seed) * 1.4154547f;
    state = x - std::floor(x);
    return state;
}

Vec3f TreeNormalised(const Vec3f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : Vec3f();
}

void TreePerpendicularPair(const Vec3f& d, Vec3f& p1, Vec3f& p2)
{
    // Near the vertical, (d.z, 0, -d.x) shrinks towards zero and loses its direction, so the other
    // formula takes over. Both are perpendicular to d, as their dot product with it is 0.
    p1 = std::fabs(d.y) > kTreeUpright ? TreeNormalised({0.0f, d.z, -d.y}) : TreeNormalised({d.z, 0.0f, -d.x});
    p2 = TreeNormalised(Vec3f::Cross(p1, d));
}

Vec3f TreeDeviate(const Vec3f& d, float phi, float a, float b, TreeRandom& random)
{
    Vec3f p1;
    Vec3f p2;
    TreePerpendicularPair(d, p1, p2);
    const Vec3f radial = p2 * std::sin(phi) + p1 * std::cos(phi);
    // c is the cosine of the tilt away from d: an amount of 0 gives 1, 0.5 gives 0 (square to d)
    // and 1 gives -1. The draw is taken even when a equals b.
    const float c = 1.0f - 2.0f * (a + random.Draw() * (b - a));
    // The floor of 0 keeps the square root valid when bounds outside 0 to 1 push c past 1 in size.
    return TreeNormalised(radial * std::sqrt(std::max(0.0f, 1.0f - c * c)) + d * c);
}

void TreeSpine::Build(const TreeKind& kind, const Vec3f& start, const Vec3f& d, float L, float swayBase,
                      float radiusScale, const Vec3f& planeNormal, TreeRandom& random)
{
    // Distances are settled for the whole spine before any point is placed, which also fixes the
    // order of the draws.
    const int32_t n = std::clamp(kind.points, 1, kMostPoints);
    count = n;
    length = L;
    direction = d;
    for (int32_t i = 0; i < n; ++i) {
        // Only inner points draw. With n = 5, L = 10, jitter 0.5 and a draw of 0.8, point 2 lands
        // at 2.4 / 4 * 10 = 6. A single point takes the i == 0 case, so n - 1 is never a zero
        // divisor.
        if (kind.profile)
            distance[i] = kind.profileFraction[i] * L;
        else if (i == 0)
            distance[i] = 0.0f;
        else if (i == n - 1)
            distance[i] = L;
        else
            distance[i] = (static_cast<float>(i) + random.Draw() * kind.pointJitter) / static_cast<float>(n - 1) * L;
    }
    for (int32_t i = 0; i < n; ++i) {
        const float seg = i == 0 ? 0.0f : distance[i] - distance[i - 1];
        Vec3f di = d;
        // Point 1 follows d unless bendFirst is set. Each bend takes two draws, azimuth then tilt;
        // with bendFirst point 0 takes them too, although its zero-length segment leaves it in
        // place without a profile.
        if (i > 1 || kind.bendFirst) {
            const float azimuth = random.Draw() * kTreeSpineTurn;
            di = TreeDeviate(d, azimuth, kind.bendA, kind.bendB, random);
        }
        // A nearly upright direction is not flattened, since little of it would remain; it goes on
        // to the planar test instead.
        if (kind.horizontal && std::fabs(di.y) < kTreeUpright) {
            di.y = 0.0f;
            di = TreeNormalised(di);
        } else if (kind.planar) {
            // Removes the part of di along planeNormal, which has to be of unit length for this to
            // land in the plane.
            di = TreeNormalised(di - planeNormal * Vec3f::Dot(di, planeNormal));
        }
        Vec3f g = di * seg;
        if (kind.droop != 0.0f && (!kind.lateDroop || i > 1)) {
            const float t = kind.lateDroop ? distance[i] - distance[1] : distance[i];
            // The sag grows with the distance travelled, then the segment is scaled back to its
            // own length: droop bends the branch without stretching it. For di = (1, 0, 0), seg 2,
            // t 4 and droop 0.1, g is (2, -0.8, 0) before scaling.
            g.y -= kind.droop * seg * t;
            g = TreeNormalised(g) * std::fabs(seg);
            // The stored direction is that of the drooped segment, so that the direction queries
            // and the tip follow the branch as drawn (the undrooped one would leave the tip
            // pointing off the bent end).
            if (g.LengthSq() > 0.0f)
                di = TreeNormalised(g);
        }
        position[i] = i == 0 ? start : position[i - 1] + g;
        pointDirection[i] = di;
        // Sway grows with the square of the distance: a growth of 0.1 adds 0.4 halfway along and
        // 1.6 at the end.
        sway[i] = kind.swayGrowth > 0.0f && i > 0 && L != 0.0f
                      ? swayBase + kind.swayGrowth * (4.0f * distance[i] / L) * (4.0f * distance[i] / L)
                      : swayBase;
        float r;
        if (kind.profile) {
            r = kind.profileRadius[i] * L * radiusScale;
        } else {
            const float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            r = (kind.startRadius + (kind.endRadius - kind.startRadius) * along) * L * radiusScale;
            if (i == 0)
                r *= kind.baseRadius;
        }
        radius[i] = r * (1.0f + random.Draw() * kind.radiusVariation);
    }
}

bool TreeSpine::At(float f, Vec3f& where, float& r, float& s) const
{
    // Written as a negated comparison so that a NaN fraction is refused as well.
    if (count == 0 || !(f >= 0.0f))
        return false;
    const int32_t last = count - 1;
    const float x = f * length;
    // The end is answered directly, so rounding in f * length cannot make the search miss it. A
    // lone point has no segment to extend and answers for itself past 1.
    if (f == 1.0f || (f > 1.0f && count == 1)) {
        where = position[last];
        r = radius[last];
        s = sway[last];
        return true;
    }
    if (f > 1.0f) {
        const float seg = distance[last] - distance[last - 1];
        const float t = seg != 0.0f ? (x - distance[last]) / seg : 0.0f;
        where = position[last] + (position[last] - position[last - 1]) * t;
        r = radius[last];
        s = sway[last];
        return true;
    }
    // On a shared point the earlier segment wins. A one-point spine has no segment, so any
    // fraction below 1 fails, 0 included.
    for (int32_t i = 0; i < last; ++i) {
        if (distance[i] <= x && x <= distance[i + 1]) {
            const float seg = distance[i + 1] - distance[i];
            const float t = seg != 0.0f ? (x - distance[i]) / seg : 0.0f;
            where = Vec3f::Lerp(position[i], position[i + 1], t);
            r = radius[i] + (radius[i + 1] - radius[i]) * t;
            s = sway[i] + (sway[i + 1] - sway[i]) * t;
            return true;
        }
    }
    return false;
}

bool TreeSpine::DirectionAt(float f, Vec3f& out) const
{
    if (count == 0 || !(f >= 0.0f))
        return false;
    const int32_t last = count - 1;
    if (f >= 1.0f) {
        // Taken from the positions, because after Reduce the last two points may not be the
        // neighbours the stored direction was made for.
        out = count > 1 ? TreeNormalised(position[last] - position[last - 1]) : pointDirection[0];
        return true;
    }
    const float x = f * length;
    for (int32_t i = 0; i < last; ++i) {
        if (distance[i] <= x && x <= distance[i + 1]) {
            out = pointDirection[i + 1];
            return true;
        }
    }
    return false;
}

void TreeSpine::Reduce(const TreeKind& record, float u)
{
    if (!(u < 1.0f) || count <= 1)
        return;
    // A tube threshold of 0.4 spreads the reduction over 0.4 to 1; without one it runs from 0.1 to
    // 0.6.
    const bool ranged = record.tubeThreshold > 0.0f;
    const float lower = ranged ? record.tubeThreshold : 0.1f;
    const float upper = ranged ? 1.0f : 0.6f;
    if (!(u < upper))
        return;
    const int32_t n = record.droppableCount;
    int32_t dropped = n;
    if (u > lower) {
        // With 4 droppable points, u = 0.3 and the range 0.1 to 0.6, the share is 2.4, so the
        // first 2 in the list go.
        const float share = std::floor((upper - u) * static_cast<float>(n) / (upper - lower));
        dropped = share >= 0.0f && share <= static_cast<float>(n) ? static_cast<int32_t>(share) : n;
    }
    // Marking first lets duplicate indices count once and keeps the indices valid while points are
    // removed.
    bool drop[kMostPoints] = {};
    for (int32_t k = 0; k < dropped; ++k)
        if (record.droppable[k] >= 0 && record.droppable[k] < count)
            drop[record.droppable[k]] = true;
    // The kept points close up in order, each with everything it carries.
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (drop[i])
            continue;
        distance[kept] = distance[i];
        position[kept] = position[i];
        pointDirection[kept] = pointDirection[i];
        radius[kept] = radius[i];
        sway[kept] = sway[i];
        ++kept;
    }
    count = kept;
}

void TreeSpine::AddTip(const TreeKind& kind)
{
    // A full spine must stop here, as the tip is written at index count.
    if (!kind.tip || kind.endRadius == 0.0f || kind.profile || count == 0 || count >= kMostPoints)
        return;
    const int32_t last = count - 1;
    position[count] = position[last] + pointDirection[last] * kTreeTipStep;
    pointDirection[count] = pointDirection[last];
    distance[count] = length;
    radius[count] = kTreeTipRadius;
    sway[count] = sway[last];
    // With L = 10 the old end moves to 9.99 and the tip takes 10, so the distances still end at
    // length.
    distance[last] -= kTreeTipStep;
    ++count;
}
