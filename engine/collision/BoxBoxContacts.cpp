/*
 * Finds how two oriented boxes touch by looking for the axis of least penetration, then builds
 * contacts for the faces or edges that axis stands for. The search leaves a code: 1 to 3 for box
 * 1's faces, 4 to 6 for box 2's, 7 to 15 for edge pairs. The code selects either a single edge
 * contact or the clipping of one face against another. Overlap is negative during the search, so
 * the greatest value is the shallowest, and its sign flips when it becomes a depth.
 */
#include "engine/collision/BoxBoxContacts.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

// Boxes this close along every axis still count as touching, so resting boxes keep contacts.
constexpr float kBoxBoxTolerance = 0.001f;
// Edge axes must beat the best face by this factor: faces give steadier contacts.
constexpr float kBoxEdgePreference = 1.05f;
// Clipping keeps at most 8 points, so this many are always kept and culling never runs.
constexpr int32_t kBoxBoxWanted = 20;

struct BoxBoxSearch {
    // Far below any ordinary overlap, so the first axis tested replaces it.
    float best = -1e14f;
    int32_t code = 0;
    int32_t faceAxis = -1;          ///< 0 to 2 box 1's axes, 3 to 5 box 2's, -1 an edge axis
    Vec3f edgeNormal;               ///< edge axis in box 1's frame, unit
    bool invert = false;
};

/// A face axis: false when it separates the boxes.
bool TestBoxFaceAxis(BoxBoxSearch& search, float projection, float extent, int32_t axis, int32_t code)
{
    // Gap along the axis, negative for overlap: centres 1.5 apart with a summed reach of 2 give
    // -0.5.
    const float s2 = std::fabs(projection) - extent;
    if (s2 > kBoxBoxTolerance)
        return false;
    // A strict comparison, so on a tie the axis tested earlier stays.
    if (s2 > search.best) {
        search.best = s2;
        search.faceAxis = axis;
        // The stored axis may point from box 2 to box 1; this flag lets the caller turn it round.
        search.invert = projection < 0.0f;
        search.code = code;
    }
    return true;
}

/// An edge-pair axis (n in box 1's frame, any length): false when it separates the boxes.
bool TestBoxEdgeAxis(BoxBoxSearch& search, float projection, float extent, const Vec3f& n, int32_t code)
{
    float s2 = std::fabs(projection) - extent;
    if (s2 > kBoxBoxTolerance)
        return false;
    // The length of the cross product is the sine of the angle between the edges. Dividing by it
    // turns the scaled gap into a distance comparable with the faces. Parallel edges give 0 and
    // are passed over, as the face axes cover that case.
    const float length = n.Length();
    if (length > 0.0f) {
        s2 /= length;
        // With overlap the factor makes the edge look deeper: -0.100 counts as -0.105 and loses to
        // a face at -0.102. The plain distance is what gets stored.
        if (s2 * kBoxEdgePreference > search.best) {
            search.best = s2;
            search.faceAxis = -1;
            search.edgeNormal = n / length;
            search.invert = projection < 0.0f;
            search.code = code;
        }
    }
    return true;
}

Vec3f BoxAxisOf(const OrientedBoxFrame& box, int32_t i) { return box.axes.Row(i); }

float ExtentOf(const OrientedBoxFrame& box, int32_t i)
{
    return i == 0 ? box.halfExtents.x : (i == 1 ? box.halfExtents.y : box.halfExtents.z);
}

/// The separating-axis search over all 15 axes; false as soon as one separates the boxes.
bool SearchBoxBoxAxes(const OrientedBoxFrame& b1, const OrientedBoxFrame& b2, BoxBoxSearch& search)
{
    const Vec3f p = b2.centre - b1.centre;
    float pp[3];
    float R[3][3];
    float Q[3][3];
    for (int i = 0; i < 3; ++i) {
        // The centre offset in box 1's frame. Together with the cosines in R and their absolute
        // values in Q, it lets the edge tests run without building world-space axes.
        pp[i] = Vec3f::Dot(BoxAxisOf(b1, i), p);
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vec3f::Dot(BoxAxisOf(b1, i), BoxAxisOf(b2, j));
            Q[i][j] = std::fabs(R[i][j]);
        }
    }
    const float A[3] = {ExtentOf(b1, 0), ExtentOf(b1, 1), ExtentOf(b1, 2)};
    const float B[3] = {ExtentOf(b2, 0), ExtentOf(b2, 1), ExtentOf(b2, 2)};
    // A box reaches along a foreign axis by its half extents weighted with the absolute cosines.
    // Half extents of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
    for (int i = 0; i < 3; ++i)
        if (!TestBoxFaceAxis(search, pp[i], A[i] + B[0] * Q[i][0] + B[1] * Q[i][1] + B[2] * Q[i][2], i, i + 1))
            return false;
    for (int j = 0; j < 3; ++j)
        if (!TestBoxFaceAxis(search, Vec3f::Dot(BoxAxisOf(b2, j), p),
                             A[0] * Q[0][j] + A[1] * Q[1][j] + A[2] * Q[2][j] + B[j], j + 3, j + 4))
            return false;
    // Edge of box 1 along axis i crossed with an edge of box 2 along axis j, i then j.
    for (int i = 0; i < 3; ++i) {
        // The cross product of axis i with any vector has no part along i, so only the two
        // following axes, taken cyclically, enter the sums.
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float projection = pp[i2] * R[i1][j] - pp[i1] * R[i2][j];
            const float extent = A[i1] * Q[i2][j] + A[i2] * Q[i1][j] + B[j1] * Q[i][j2] + B[j2] * Q[i][j1];
            float n[3] = {};
            n[i1] = -R[i2][j];
            n[i2] = R[i1][j];
            // The pair is packed into the code and unpacked for the contact: i = 2, j = 1 gives
            // 14, and 14 - 7 = 7 yields 7 / 3 = 2 and 7 % 3 = 1.
            if (!TestBoxEdgeAxis(search, projection, extent, Vec3f(n[0], n[1], n[2]), 7 + 3 * i + j))
                return false;
        }
    }
    return true;
}

// Takes the corner of each box that reaches farthest towards the other, slides both along their
// edges to the closest approach, and puts the contact halfway between.
int32_t BoxEdgeContact(BoxBoxWorkspace& work, const Vec3f& normal, float depth, int32_t code)
{
    const OrientedBoxFrame& b1 = *work.box1;
    const OrientedBoxFrame& b2 = *work.box2;
    Vec3f pa = b1.centre;
    Vec3f pb = b2.centre;
    for (int j = 0; j < 3; ++j) {
        // The normal is perpendicular to both touching edges, so the sign picked along an edge's
        // own direction is arbitrary; the slide along that edge makes up for it.
        pa += BoxAxisOf(b1, j) * ((Vec3f::Dot(normal, BoxAxisOf(b1, j)) > 0.0f ? 1.0f : -1.0f) * ExtentOf(b1, j));
        pb += BoxAxisOf(b2, j) * ((Vec3f::Dot(normal, BoxAxisOf(b2, j)) > 0.0f ? -1.0f : 1.0f) * ExtentOf(b2, j));
    }
    const Vec3f ua = BoxAxisOf(b1, (code - 7) / 3);
    const Vec3f ub = BoxAxisOf(b2, (code - 7) % 3);
    float alpha = 0.0f;
    float beta = 0.0f;
    ClosestApproachOfLines(pa, ua, pb, ub, alpha, beta);
    pa += ua * alpha;
    pb += ub * beta;
    work.points[0] = Vec4f((pa + pb) * 0.5f, 0.0f);
    work.depths[0] = depth;
    return 1;
}

// The box that owns the best axis supplies the reference face. The other box's facing side is
// projected onto that plane, clipped to the face's rectangle and lifted back to measure depths.
int32_t BoxFaceContacts(BoxBoxWorkspace& work, const Vec3f& normal, int32_t code)
{
    const bool firstIsReference = code <= 3;
    const OrientedBoxFrame& ra = firstIsReference ? *work.box1 : *work.box2;
    const OrientedBoxFrame& rb = firstIsReference ? *work.box2 : *work.box1;
    // The normal runs from box 1 to box 2, so it is turned when box 2 is the reference and then
    // points out of the reference face.
    const Vec3f normal2 = firstIsReference ? normal : -normal;
    float nr[3];
    float anr[3];
    for (int i = 0; i < 3; ++i) {
        nr[i] = Vec3f::Dot(BoxAxisOf(rb, i), normal2);
        anr[i] = std::fabs(nr[i]);
    }
    // The incident face: the incident box's face whose normal is most anti-parallel.
    int lanr = 0;
    // lanr becomes the incident axis most nearly parallel to the normal; a1 and a2 are the other
    // two, which span the incident face.
    int a1 = 1;
    int a2 = 2;
    if (anr[1] > anr[0]) {
        if (anr[1] > anr[2]) {
            a1 = 0, lanr = 1, a2 = 2;
        } else {
            a1 = 0, a2 = 1, lanr = 2;
        }
    } else if (!(anr[0] > anr[2])) {
        a1 = 0, a2 = 1, lanr = 2;
    }
    const Vec3f laxis = BoxAxisOf(rb, lanr) * ExtentOf(rb, lanr);
    // A negative cosine means the axis already points against the normal, so the face on its
    // positive side is taken, otherwise the opposite one. The result is relative to the reference
    // box's centre.
    const Vec3f centre = rb.centre - ra.centre + (nr[lanr] < 0.0f ? laxis : -laxis);
    // Turns the code into the reference axis index: code 5 gives axis 1, leaving axes 0 and 2 to
    // span the clipping plane.
    const int codeN = firstIsReference ? code - 1 : code - 4;
    const int code1 = codeN == 0 ? 1 : 0;
    const int code2 = codeN == 2 ? 1 : 2;
    const float c1 = Vec3f::Dot(centre, BoxAxisOf(ra, code1));
    const float c2 = Vec3f::Dot(centre, BoxAxisOf(ra, code2));
    float m11 = Vec3f::Dot(BoxAxisOf(ra, code1), BoxAxisOf(rb, a1));
    float m12 = Vec3f::Dot(BoxAxisOf(ra, code1), BoxAxisOf(rb, a2));
    float m21 = Vec3f::Dot(BoxAxisOf(ra, code2), BoxAxisOf(rb, a1));
    float m22 = Vec3f::Dot(BoxAxisOf(ra, code2), BoxAxisOf(rb, a2));
    const float k1 = m11 * ExtentOf(rb, a1);
    const float k2 = m21 * ExtentOf(rb, a1);
    const float k3 = m12 * ExtentOf(rb, a2);
    const float k4 = m22 * ExtentOf(rb, a2);
    // Corners go round the face in order, since the clipper treats neighbours, and the last with
    // the first, as edges.
    const float quad[8] = {c1 - k1 - k3, c2 - k2 - k4, c1 - k1 + k3, c2 - k2 + k4,
                           c1 + k1 + k3, c2 + k2 + k4, c1 + k1 - k3, c2 + k2 - k4};
    const float rect[2] = {ExtentOf(ra, code1), ExtentOf(ra, code2)};
    float clipped[16];
    const int32_t n = ClipQuadToRect(rect, quad, clipped);
    if (n < 1)
        return 0;
    // For perpendicular unit axes the determinant's size equals the largest cosine found above, at
    // least 0.577, so the projection can be inverted without losing precision.
    const float det = m11 * m22 - m12 * m21;
    const float inverse = det != 0.0f ? 1.0f / det : 0.0f;
    m11 *= inverse;
    m12 *= inverse;
    m21 *= inverse;
    m22 *= inverse;
    Vec3f kept[8];
    float depths[8];
    int32_t count = 0;
    for (int32_t j = 0; j < n; ++j) {
        // Solves for the position on the incident face, so depth is measured at the real surface
        // point and not at its projection.
        const float u = m22 * (clipped[j * 2] - c1) - m12 * (clipped[j * 2 + 1] - c2);
        const float v = -m21 * (clipped[j * 2] - c1) + m11 * (clipped[j * 2 + 1] - c2);
        const Vec3f point = centre + BoxAxisOf(rb, a1) * u + BoxAxisOf(rb, a2) * v;
        // Distance below the reference face: a half extent of 1 and a height of 0.9 give 0.1.
        // Points above the face are dropped, so the count can reach 0 although the search found a
        // touch.
        const float depth = ExtentOf(ra, codeN) - Vec3f::Dot(normal2, point);
        if (depth >= 0.0f) {
            kept[count] = point;
            depths[count] = depth;
            ++count;
        }
    }
    // Clipping keeps at most 8 points, fewer than the 20 wanted: every kept point is a contact.
    static_assert(kBoxBoxWanted >= 8);
    for (int32_t j = 0; j < count; ++j) {
        work.points[j] = Vec4f(kept[j] + ra.centre, 0.0f);
        work.depths[j] = depths[j];
    }
    return count;
}

} // namespace

int32_t CollideBoxBox(BoxBoxWorkspace& work)
{
    BoxBoxSearch search;
    // Code 0 means no axis was accepted, as when NaN input fails every comparison; it counts as no
    // contact.
    if (!SearchBoxBoxAxes(*work.box1, *work.box2, search) || search.code == 0)
        return 0;
    if (work.testOnly != 0)
        return 1;
    Vec3f normal;
    if (search.faceAxis >= 0) {
        normal = search.faceAxis < 3 ? BoxAxisOf(*work.box1, search.faceAxis)
                                     : BoxAxisOf(*work.box2, search.faceAxis - 3);
    } else {
        // Edge axes are kept in box 1's frame, so they are rebuilt in world space from its axes.
        const Vec3f& n = search.edgeNormal;
        normal = BoxAxisOf(*work.box1, 0) * n.x + BoxAxisOf(*work.box1, 1) * n.y + BoxAxisOf(*work.box1, 2) * n.z;
    }
    if (search.invert)
        normal = -normal;
    work.normal = Vec4f(normal, 0.0f);
    if (search.code > 6)
        return BoxEdgeContact(work, normal, -search.best, search.code);
    return BoxFaceContacts(work, normal, search.code);
}

int32_t ClipQuadToRect(const float half[2], const float quad[8], float out[16])
{
    float buffer[16];
    float source[16];
    // The copy allows out to share memory with quad, as the first pass already writes to out.
    for (int i = 0; i < 8; ++i)
        source[i] = quad[i];
    const float* q = source;
    float* r = out;
    int32_t nq = 4;
    int32_t nr = 0;
    for (int dir = 0; dir <= 1; ++dir) {
        for (float sign = -1.0f; sign <= 1.0f; sign += 2.0f) {
            const float* pq = q;
            float* pr = r;
            nr = 0;
            for (int32_t i = nq; i > 0; --i) {
                // A corner exactly on the side counts as outside; an edge from it to an inside
                // corner puts the same spot back as a crossing.
                const bool inside = sign * pq[dir] < half[dir];
                if (inside) {
                    pr[0] = pq[0];
                    pr[1] = pq[1];
                    pr += 2;
                    if (++nr == 8) {
                        q = r;
                        goto done;
                    }
                }
                const float* nextq = i > 1 ? pq + 2 : q;
                // The ends lie on different sides of the limit, so they differ along dir and the
                // divisor is not 0. From (0, 0) to (2, 1) with a limit of 1 the crossing is (1,
                // 0.5).
                if (inside != (sign * nextq[dir] < half[dir])) {
                    pr[1 - dir] = pq[1 - dir] + (nextq[1 - dir] - pq[1 - dir]) / (nextq[dir] - pq[dir]) *
                                                    (sign * half[dir] - pq[dir]);
                    pr[dir] = sign * half[dir];
                    pr += 2;
                    if (++nr == 8) {
                        q = r;
                        goto done;
                    }
                }
                pq += 2;
            }
            q = r;
            r = q == out ? buffer : out;
            nq = nr;
        }
    }
done:
    // Passes write to out and buffer in turn, so a full run ends in buffer and needs copying. A
    // stop in the first or third pass is already in place.
    if (q != out)
        for (int32_t i = 0; i < nr * 2; ++i)
            out[i] = q[i];
    return nr;
}

void ClosestApproachOfLines(const Vec3f& pa, const Vec3f& ua, const Vec3f& pb, const Vec3f& ub, float& alpha,
                            float& beta)
{
    const Vec3f p = pb - pa;
    const float uaub = Vec3f::Dot(ua, ub);
    const float q1 = Vec3f::Dot(ua, p);
    const float q2 = -Vec3f::Dot(ub, p);
    // Squared sine of the angle between the lines. Near 0 the division would throw the points far
    // away, so both parameters stay 0.
    float d = 1.0f - uaub * uaub;
    if (d <= 0.0001f) {
        alpha = 0.0f;
        beta = 0.0f;
        return;
    }
    d = 1.0f / d;
    alpha = (q1 + uaub * q2) * d;
    beta = (uaub * q1 + q2) * d;
}

// Needs i0 below both n and 8, and room for m indices in out. Only the first 8 points can be
// chosen, and once none is left i0 is repeated.
void CullContactPoints(int32_t n, const float* points, int32_t m, int32_t i0, int32_t* out)
{
    constexpr float kTwoPi = 6.28318530718f;
    // Centroid of the polygon (of the segment or the point for fewer than three).
    float cx = 0.0f;
    float cy = 0.0f;
    if (n == 1) {
        cx = points[0];
        cy = points[1];
    } else if (n == 2) {
        cx = 0.5f * (points[0] + points[2]);
        cy = 0.5f * (points[1] + points[3]);
    } else {
        float a = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t k = (i + 1) % n;
            const float q = points[i * 2] * points[k * 2 + 1] - points[k * 2] * points[i * 2 + 1];
            a += q;
            cx += q * (points[i * 2] + points[k * 2]);
            cy += q * (points[i * 2 + 1] + points[k * 2 + 1]);
        }
        if (std::fabs(a) > 1e-12f) {
            // a holds twice the signed area, so the divisor is six times the area. A unit square
            // from the origin gives a = 2, cx = 3 and 3 / 6 = 0.5.
            a = 1.0f / (3.0f * a);
            cx *= a;
            cy *= a;
        } else {
            cx = points[0];
            cy = points[1];
        }
    }
    float angles[8];
    int32_t available[8];
    const int32_t count = n < 8 ? n : 8;
    for (int32_t i = 0; i < count; ++i) {
        angles[i] = std::atan2(points[i * 2 + 1] - cy, points[i * 2] - cx);
        available[i] = 1;
    }
    available[i0] = 0;
    out[0] = i0;
    ++out;
    for (int32_t j = 1; j < m; ++j) {
        // The sum stays below three pi, so one subtraction brings it back into atan2's range.
        float a = static_cast<float>(j) * (kTwoPi / static_cast<float>(m)) + angles[i0];
        if (a > 3.14159265359f)
            a -= kTwoPi;
        float best = 1e9f;
        *out = i0;
        for (int32_t i = 0; i < count; ++i)
            if (available[i] != 0) {
                float diff = std::fabs(angles[i] - a);
                // Angles wrap: 3.0 and -3.0 differ by 6.0 directly but by only 0.283 the short way
                // round.
                if (diff > 3.14159265359f)
                    diff = kTwoPi - diff;
                if (diff < best) {
                    best = diff;
                    *out = i;
                }
            }
        available[*out] = 0;
        ++out;
    }
}
