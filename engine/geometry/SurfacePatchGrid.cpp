/*
 * Turns bicubic patches into flat-triangle grids for collision and maps between patch coordinates
 * and points on those grids. ForwardDifferencePatch produces the points, and BuildPatchGrid adds
 * cell spheres, triangle normals and edges behind them in the same slot. GetSurfacePatchGrid
 * builds a face's grid on first request and later returns it through the face's cache link.
 * PatchGridPoint and PatchGridCoordinates must split cells along the same diagonal as the stored
 * normals, or lookups and normals would disagree.
 */
#include "engine/geometry/SurfacePatchGrid.h"

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/physics/ColSurfaceCache_Z.h"

namespace {

// Normals and edges not longer than this are stored as zero.
constexpr float kPatchGridDegenerate = 1e-6f;
// Keeps a lookup at the far side of the grid inside its last cell.
constexpr float kPatchGridEdgeInset = 0.0001f;

Vec4f ToVec4(const ControlPoint& p)
{
    return {p.x, p.y, p.z, p.w};
}

// A cubic in power form stepped by forward differences: value, then the first, second and
// third differences for the step h.
struct ForwardCubic {
    ControlPoint value;
    ControlPoint first;
    ControlPoint second;
    ControlPoint third;

    // Converts the control points to a·u³ + b·u² + c·u + p0 and derives the differences at u = 0.
    // Values 0, 1, 2, 3 with h = 1/3 give first = 1 and zero for the rest, so the steps yield 0,
    // 1, 2, 3.
    ForwardCubic(const ControlPoint& p0, const ControlPoint& p1, const ControlPoint& p2, const ControlPoint& p3,
                 float h)
    {
        const ControlPoint a = p3 - p0 + (p1 - p2) * 3.0f;
        const ControlPoint b = (p0 + p2) * 3.0f - p1 * 6.0f;
        const ControlPoint c = (p1 - p0) * 3.0f;
        const float h2 = h * h;
        const float h3 = h2 * h;
        value = p0;
        first = a * h3 + b * h2 + c * h;
        second = a * (6.0f * h3) + b * (2.0f * h2);
        third = a * (6.0f * h3);
    }

    void Step()
    {
        // Order matters: each line uses the next difference before that one is advanced.
        value = value + first;
        first = first + second;
        second = second + third;
    }
};

float StepOf(int32_t count)
{
    // A count of 0 gives a single point at parameter 0 and no division by zero.
    return count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
}

// Rows of the patch in order, each point handed to write(index, point).
template <class Write>
void ForwardDifferencePatch(const PatchControlNet& net, int32_t b, int32_t n, Write write)
{
    if (n + 1 <= 0 || b + 1 <= 0)
        return;
    const ControlPoint* p = net.points;
    // The four columns advance together along v. Their current values are the control points of
    // the row at that v, which is then stepped along u.
    ForwardCubic columns[4] = {
        ForwardCubic(p[0], p[4], p[8], p[12], StepOf(n)),  ForwardCubic(p[1], p[5], p[9], p[13], StepOf(n)),
        ForwardCubic(p[2], p[6], p[10], p[14], StepOf(n)), ForwardCubic(p[3], p[7], p[11], p[15], StepOf(n)),
    };
    int32_t index = 0;
    for (int32_t j = 0; j <= n; ++j) {
        ForwardCubic row(columns[0].value, columns[1].value, columns[2].value, columns[3].value, StepOf(b));
        for (int32_t i = 0; i <= b; ++i) {
            write(index++, row.value);
            row.Step();
        }
        for (ForwardCubic& column : columns)
            column.Step();
    }
}

// A unit vector with its length as w, or all zero when too short.
Vec4f UnitWithLength(const Vec3f& v)
{
    const float length = v.Length();
    if (length <= kPatchGridDegenerate)
        return {};
    return {v / length, length};
}

Vec4f TriangleNormal(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    return UnitWithLength(Vec3f::Cross(b - a, c - a));
}

Vec4f CellCentre(const Vec3f& p00, const Vec3f& p01, const Vec3f& p10, const Vec3f& p11)
{
    // The centre is the corners' average, so the radius must be measured to the farthest corner.
    const Vec3f centre = (p00 + p01 + p10 + p11) * 0.25f;
    float radiusSq = 0.0f;
    for (const Vec3f& corner : {p00, p01, p10, p11})
        radiusSq = MaxF(radiusSq, (corner - centre).LengthSq());
    return {centre, SqrtF(radiusSq)};
}

// w = a·sa + b·sb in the plane of a and b (least squares); false when a and b are parallel.
bool SolveInCellPlane(const Vec3f& w, const Vec3f& a, const Vec3f& b, float& sa, float& sb)
{
    // Uses only dot products with a and b, so the part of w off their plane drops out: a = (2, 0,
    // 0), b = (0, 1, 0) and w = (1, 1, 5) give sa = 0.5 and sb = 1.
    const float aa = Vec3f::Dot(a, a);
    const float ab = Vec3f::Dot(a, b);
    const float bb = Vec3f::Dot(b, b);
    const float det = aa * bb - ab * ab;
    if (det <= 0.0f)
        return false;
    const float aw = Vec3f::Dot(a, w);
    const float bw = Vec3f::Dot(b, w);
    sa = (aw * bb - bw * ab) / det;
    sb = (bw * aa - aw * ab) / det;
    return true;
}

} // namespace

void TessellatePatchNet(const PatchControlNet& net, Vec4f* out, int32_t b, int32_t n)
{
    ForwardDifferencePatch(net, b, n, [out](int32_t index, const ControlPoint& p) { out[index] = ToVec4(p); });
}

void TessellateSurfacePatch(const Surface_Z& surface, uint16_t face, Vec4f* out, int32_t b, int32_t n)
{
    ENGINE_CHECK(face < surface.faces.GetCount(), "tessellating a face the surface does not have");
    PatchControlNet net;
    surface.GetPatchControlNet(surface.faces[face], net);
    ForwardDifferencePatch(net, b, n, [out](int32_t index, const ControlPoint& p) {
        out[index].x = p.x;
        out[index].y = p.y;
        out[index].z = p.z;
    });
}

void BuildPatchGrid(const PatchControlNet& net, int32_t resolution, Vec4f* slot)
{
    const int32_t R = resolution;
    const int32_t side = R + 1;
    // Must run first, because everything below reads the points back from the slot. For R = 3 they
    // take entries 0 to 15, the cells 16 to 42 and the edges 43 to 75.
    TessellatePatchNet(net, slot, R, R);
    const auto P = [&](int32_t j, int32_t i) { return slot[j * side + i].Xyz(); };
    Vec4f* cell = slot + side * side;
    for (int32_t j = 0; j < R; ++j)
        for (int32_t i = 0; i < R; ++i) {
            *cell++ = CellCentre(P(j, i), P(j, i + 1), P(j + 1, i), P(j + 1, i + 1));
            *cell++ = TriangleNormal(P(j, i), P(j + 1, i), P(j + 1, i + 1));
            *cell++ = TriangleNormal(P(j, i), P(j + 1, i + 1), P(j, i + 1));
        }
    Vec4f* edge = cell;
    for (int32_t i = 0; i < R; ++i)
        *edge++ = UnitWithLength(P(0, i + 1) - P(0, i));
    for (int32_t j = 0; j < R; ++j) {
        *edge++ = UnitWithLength(P(j + 1, 0) - P(j, 0));
        // A cell adds its far side in u, its far side in v and its diagonal. Its other two sides
        // come from a neighbour or from the border edges written before, so shared edges are
        // stored once.
        for (int32_t i = 0; i < R; ++i) {
            *edge++ = UnitWithLength(P(j + 1, i + 1) - P(j, i + 1));
            *edge++ = UnitWithLength(P(j + 1, i + 1) - P(j + 1, i));
            *edge++ = UnitWithLength(P(j + 1, i) - P(j, i + 1));
        }
    }
}

void BuildSurfacePatchGrid(const Surface_Z& surface, const SurfaceFace& face, int32_t resolution, Vec4f* slot)
{
    PatchControlNet net;
    surface.GetPatchControlNet(face, net);
    BuildPatchGrid(net, resolution, slot);
}

Vec4f* GetSurfacePatchGrid(ColSurfaceCache_Z& cache, Surface_Z& surface, uint16_t face)
{
    ENGINE_CHECK(face < surface.faces.GetCount(), "a surface grid asked for a face the surface does not have");
    // BuildPatchGrid writes without a bounds check, so a larger grid would run into the memory
    // after the slot.
    ENGINE_CHECK(PatchGridUnits(cache.resolution) <= cache.slotSize, "surface grid larger than a cache slot");
    SurfaceFace& record = surface.faces[face];
    // The stored grid is returned without comparing it with the control points, so a change to
    // them shows only after the link is reset to kNotCached.
    if (record.cacheSlot != SurfaceFace::kNotCached)
        return GetSurfaceCacheSlotData(cache, record.cacheSlot);
    const uint16_t slot = cache.TakeSlot(surface, face);
    Vec4f* data = GetSurfaceCacheSlotData(cache, slot);
    BuildSurfacePatchGrid(surface, record, cache.resolution, data);
    SetFaceCacheSlot(record, slot);
    return data;
}

Vec3f PatchGridPoint(const Vec4f* grid, int32_t resolution, float u, float v)
{
    const float R = static_cast<float>(resolution);
    // Keeps i and j at most R - 1, so the i + 1 and j + 1 corners exist. With R = 3, u = 1 becomes
    // x = 2.9999, which falls in cell 2.
    const float x = MinF(MaxF(u * R, 0.0f), R - kPatchGridEdgeInset);
    const float y = MinF(MaxF(v * R, 0.0f), R - kPatchGridEdgeInset);
    const int32_t i = FloorToInt(x);
    const int32_t j = FloorToInt(y);
    const float fx = x - static_cast<float>(i);
    const float fy = y - static_cast<float>(j);
    const int32_t side = resolution + 1;
    const Vec3f p00 = grid[j * side + i].Xyz();
    const Vec3f p01 = grid[j * side + i + 1].Xyz();
    const Vec3f p10 = grid[(j + 1) * side + i].Xyz();
    const Vec3f p11 = grid[(j + 1) * side + i + 1].Xyz();
    // One triangle is measured from P00, the other from P11. Where fx + fy = 1 both formulas give
    // p10 * fy + p01 * fx, so the surface has no gap along the diagonal.
    if (fx + fy < 1.0f)
        return p00 + (p10 - p00) * fy + (p01 - p00) * fx;
    return p11 + (p01 - p11) * (1.0f - fy) + (p10 - p11) * (1.0f - fx);
}

void PatchGridCoordinates(const Vec4f* grid, int32_t resolution, int32_t i, int32_t j, const Vec3f& point, float& u,
                          float& v)
{
    const int32_t side = resolution + 1;
    const Vec3f p00 = grid[j * side + i].Xyz();
    const Vec3f p01 = grid[j * side + i + 1].Xyz();
    const Vec3f p10 = grid[(j + 1) * side + i].Xyz();
    const Vec3f p11 = grid[(j + 1) * side + i + 1].Xyz();
    float fx = 0.0f;
    float fy = 0.0f;
    // The lower triangle first; a point past its diagonal belongs to the upper one, whose
    // parameters run back from P11.
    if (SolveInCellPlane(point - p00, p10 - p00, p01 - p00, fy, fx) && fx + fy >= 1.0f) {
        float backY = 0.0f;
        float backX = 0.0f;
        if (SolveInCellPlane(point - p11, p01 - p11, p10 - p11, backY, backX)) {
            // The solve measures back from P11, so the fractions are turned round, mirroring the
            // second formula of PatchGridPoint.
            fy = 1.0f - backY;
            fx = 1.0f - backX;
        }
    }
    const float R = static_cast<float>(resolution);
    // Column 1 with fx = 0.5 at R = 3 gives u = 0.5.
    u = (static_cast<float>(i) + fx) / R;
    v = (static_cast<float>(j) + fy) / R;
}

void GetSurfacePatchPoint(ColSurfaceCache_Z& cache, Surface_Z& surface, uint16_t face, Vec3f& out, float u, float v)
{
    out = PatchGridPoint(GetSurfacePatchGrid(cache, surface, face), cache.resolution, u, v);
}

void SetFaceCacheSlot(SurfaceFace& face, uint16_t slot)
{
    // Sets only the face's side of the link; the cache's slot is not touched here.
    face.cacheSlot = slot;
}
