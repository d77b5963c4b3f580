/*
 * Turns a cubic Bezier patch into a grid of (n + 1) x (n + 1) vertices, rows along v and columns
 * along u. TessellatePatch gets there by forward differences: four column cubics advance once per
 * row and supply the control points of that row's own cubic, while normals, colours and texture
 * pairs step through a bilinear form. EvaluatePatchDirect computes the same grid from the full
 * Bernstein sum, with no running state. FillPatchLevel sends the stepped grid to a vertex buffer
 * that it creates on first need. IsPatchHidden stands apart and decides from condition bits alone.
 */
#include "platform/resources/SurfacePc_Z.h"

#include "engine/geometry/SurfacePatch.h"
#include "engine/maths/ColorPack.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "platform/resources/PatchConstant_Z.h"

#include <cmath>
#include <cstring>

namespace {

// The corner attributes that a vertex interpolates: normal (3), colour (3), first and second
// texture pairs (2 + 2).
constexpr int kAttributeCount = 10;
using Attributes = double[kAttributeCount];

// The attributes of corner k; an empty list gives its neutral value (up, white, 0).
void CornerAttributes(const SurfaceFace& patch, const Surface_Z& surface, int k, Attributes& out)
{
    // Each list is tested before the patch's index into it is followed, so the indices of an empty
    // list are not read.
    const Vec3f normal = surface.normals.GetCount() > 0 ? surface.normals[patch.normals[k]] : Vec3f(0.0f, 1.0f, 0.0f);
    const Vec3f colour = surface.colours.GetCount() > 0 ? surface.colours[patch.colours[k]] : Vec3f(1.0f, 1.0f, 1.0f);
    const bool uv = surface.texCoords.GetCount() > 0;
    const Vec2f first = uv ? surface.texCoords[patch.texCoords[k]] : Vec2f(0.0f, 0.0f);
    const Vec2f second = uv ? surface.texCoords[patch.texCoords2[k]] : Vec2f(0.0f, 0.0f);
    // This order is a contract with WriteAttributes: 0 to 2 normal, 3 to 5 colour, 6 to 9 the two
    // texture pairs.
    const double values[kAttributeCount] = {normal.x, normal.y, normal.z, colour.x, colour.y,
                                            colour.z, first.x,  first.y,  second.x, second.y};
    std::memcpy(out, values, sizeof(values));
}

void WriteF32(uint8_t* at, double value)
{
    const float f = static_cast<float>(value);
    // The copy goes by bytes, so the target needs no float alignment.
    std::memcpy(at, &f, 4);
}

// Everything of a vertex but its position, from the interpolated attributes.
void WriteAttributes(uint8_t* vertex, const Attributes& a)
{
    SurfacePc_Z::PackNormal(Vec3f(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])),
                            vertex + 16);
    // Both texture pairs go out as four floats at offsets 20, 24, 28 and 32, between the normal at
    // 16 and the colour at 36.
    for (int k = 0; k < 4; ++k)
        WriteF32(vertex + 20 + 4 * k, a[6 + k]);
    const uint32_t colour =
        PackColorARGB(static_cast<float>(a[3]), static_cast<float>(a[4]), static_cast<float>(a[5]), 1.0f);
    std::memcpy(vertex + 36, &colour, 4);
}

void WritePosition(uint8_t* vertex, double x, double y, double z)
{
    WriteF32(vertex, x);
    WriteF32(vertex + 4, y);
    WriteF32(vertex + 8, z);
}

// A cubic Bezier curve of three coordinates set up for stepping by h: the value and its first,
// second and third forward differences.
struct CubicSteps {
    double f[3], d1[3], d2[3], d3[3];

    void Start(const double (&p)[4][3], double h)
    {
        const double h2 = h * h;
        const double h3 = h2 * h;
        for (int c = 0; c < 3; ++c) {
            // Power-basis coefficients of the Bernstein form.
            const double a1 = 3.0 * (p[1][c] - p[0][c]);
            const double a2 = 3.0 * (p[0][c] - 2.0 * p[1][c] + p[2][c]);
            const double a3 = -p[0][c] + 3.0 * p[1][c] - 3.0 * p[2][c] + p[3][c];
            f[c] = p[0][c];
            // These are the differences at t = 0: d1 = f(h) - f(0), d2 = f(2h) - 2f(h) + f(0), and
            // d3 is constant for a cubic. With controls 0, 0, 0, 1 and h = 0.5, a3 is 1 and d1,
            // d2, d3 are 0.125, 0.75, 0.75; two steps take f to 0.125 and then 1.
            d1[c] = a1 * h + a2 * h2 + a3 * h3;
            d2[c] = 2.0 * a2 * h2 + 6.0 * a3 * h3;
            d3[c] = 6.0 * a3 * h3;
        }
    }

    void Step()
    {
        for (int c = 0; c < 3; ++c) {
            // Lowest order first: each line must add the difference from before this step, so
            // reversing the three lines would give another curve.
            f[c] += d1[c];
            d1[c] += d2[c];
            d2[c] += d3[c];
        }
    }
};

// The four corners of the attribute bilinear form, stepped along rows and columns.
struct BilinearSteps {
    // For the current row, rowStart is the value at u = 0 and rowStep the change per column;
    // startStep and stepStep are what those two gain from one row to the next.
    Attributes rowStart, rowStep, startStep, stepStep;

    void Start(const SurfaceFace& patch, const Surface_Z& surface, double h)
    {
        Attributes c[4];
        for (int k = 0; k < 4; ++k)
            CornerAttributes(patch, surface, k, c[k]);
        for (int a = 0; a < kAttributeCount; ++a) {
            rowStart[a] = c[0][a];
            rowStep[a] = h * (c[1][a] - c[0][a]);
            startStep[a] = h * (c[3][a] - c[0][a]);
            // The u * v term makes the column step vary by row. After n rows rowStep has grown
            // from h * (c1 - c0) to h * (c2 - c3), the slope of the opposite edge.
            stepStep[a] = h * h * (c[0][a] + c[2][a] - c[1][a] - c[3][a]);
        }
    }

    void NextRow()
    {
        for (int a = 0; a < kAttributeCount; ++a) {
            rowStart[a] += startStep[a];
            rowStep[a] += stepStep[a];
        }
    }
};

// Weight of control point i, from 0 to 3, at t; the four weights sum to 1. At t = 0.5 they are
// 0.125, 0.375, 0.375 and 0.125.
double Bernstein(int i, double t)
{
    const double s = 1.0 - t;
    switch (i) {
    case 0: return s * s * s;
    case 1: return 3.0 * t * s * s;
    case 2: return 3.0 * t * t * s;
    default: return t * t * t;
    }
}

void CopyCorner(uint8_t* vertex, const ControlPoint& p)
{
    WritePosition(vertex, p.x, p.y, p.z);
}

} // namespace

void SurfacePc_Z::PackNormal(const Vec3f& normal, uint8_t* bytes)
{
    auto pack = [](float c) {
        // A damaged normal (a not-a-number component from a corrupt file) packs as a zero component.
        if (std::isnan(c))
            return uint8_t{128};
        // Maps -1, 0 and 1 to 1, 128 and 255. Components outside that range are clamped before the
        // cast, because converting a float that does not fit uint8_t is undefined.
        const float value = std::round(127.0f * c + 128.0f);
        return static_cast<uint8_t>(value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value));
    };
    // The order is z, y, x, so x ends up in bits 16 to 23 of the bytes read as a little-endian
    // word.
    bytes[0] = pack(normal.z);
    bytes[1] = pack(normal.y);
    bytes[2] = pack(normal.x);
}

// Needs n of at least 1 and room at out for (n + 1) * (n + 1) * kVertexBytes bytes. The output is
// written and not read back, which suits locked buffer memory.
void SurfacePc_Z::TessellatePatch(const SurfaceFace& patch, const Surface_Z& surface, int n, uint8_t* out)
{
    PatchControlNet net;
    surface.GetPatchControlNet(patch, net);
    const double h = 1.0 / n;
    const int row = n + 1;
    // Each column of the net is a cubic in v; its four points at the current v are the controls of
    // the row's cubic in u.
    CubicSteps columns[4];
    // Column j takes net points j, 4 + j, 8 + j and 12 + j; column 1, for example, is 1, 5, 9 and
    // 13.
    for (int j = 0; j < 4; ++j) {
        double p[4][3];
        for (int i = 0; i < 4; ++i) {
            const ControlPoint& c = net.points[4 * i + j];
            p[i][0] = c.x;
            p[i][1] = c.y;
            p[i][2] = c.z;
        }
        columns[j].Start(p, h);
    }
    BilinearSteps attributes;
    attributes.Start(patch, surface, h);
    for (int i = 0; i <= n; ++i) {
        double q[4][3];
        for (int j = 0; j < 4; ++j)
            std::memcpy(q[j], columns[j].f, sizeof(q[j]));
        CubicSteps along;
        along.Start(q, h);
        Attributes a;
        // The row walks on a copy, because NextRow still needs the untouched start of this row.
        std::memcpy(a, attributes.rowStart, sizeof(a));
        for (int j = 0; j <= n; ++j) {
            uint8_t* vertex = out + static_cast<size_t>(i * row + j) * kVertexBytes;
            WritePosition(vertex, along.f[0], along.f[1], along.f[2]);
            WriteAttributes(vertex, a);
            along.Step();
            for (int k = 0; k < kAttributeCount; ++k)
                a[k] += attributes.rowStep[k];
        }
        for (CubicSteps& column : columns)
            column.Step();
        attributes.NextRow();
    }
    // Corners 0 to 3 at (0, 0), (n, 0), (n, n) and (0, n) in (column, row).
    const int corners[4] = {0, n, n * row + n, n * row};
    // Net indices are 4 * row + column, in the same corner order as the grid: for n = 4, grid
    // vertices 0, 4, 24 and 20 take net points 0, 3, 15 and 12.
    const int netCorners[4] = {0, 3, 15, 12};
    // Repeated additions gather rounding error towards the far edges, so the corners are
    // overwritten with their source values. This must follow the grid loop, which writes them too.
    for (int k = 0; k < 4; ++k) {
        uint8_t* vertex = out + static_cast<size_t>(corners[k]) * kVertexBytes;
        Attributes a;
        CornerAttributes(patch, surface, k, a);
        CopyCorner(vertex, net.points[netCorners[k]]);
        WriteAttributes(vertex, a);
    }
}

// Fills the same layout as TessellatePatch, at the cost of sixteen weighted points per vertex.
// Since u and v are divided afresh each time, they are exactly 1 at the last column and row, and
// no error accumulates.
void SurfacePc_Z::EvaluatePatchDirect(const SurfaceFace& patch, const Surface_Z& surface, int n, uint8_t* out)
{
    PatchControlNet net;
    surface.GetPatchControlNet(patch, net);
    Attributes c[4];
    for (int k = 0; k < 4; ++k)
        CornerAttributes(patch, surface, k, c[k]);
    for (int i = 0; i <= n; ++i) {
        const double v = static_cast<double>(i) / n;
        for (int j = 0; j <= n; ++j) {
            const double u = static_cast<double>(j) / n;
            double p[3] = {0.0, 0.0, 0.0};
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s) {
                    // Net rows go with v and net columns with u, as in the stepped version.
                    const double w = Bernstein(r, v) * Bernstein(s, u);
                    const ControlPoint& cp = net.points[4 * r + s];
                    p[0] += w * cp.x;
                    p[1] += w * cp.y;
                    p[2] += w * cp.z;
                }
            Attributes a;
            for (int k = 0; k < kAttributeCount; ++k)
                a[k] = c[0][k] + u * (c[1][k] - c[0][k]) + v * (c[3][k] - c[0][k]) +
                       u * v * (c[0][k] + c[2][k] - c[1][k] - c[3][k]);
            uint8_t* vertex = out + static_cast<size_t>(i * (n + 1) + j) * kVertexBytes;
            WritePosition(vertex, p[0], p[1], p[2]);
            WriteAttributes(vertex, a);
        }
    }
}

void SurfacePc_Z::FillPatchLevel(PatchElement& entry, int n, const Surface_Z& surface, const SurfaceFace& patch,
                                 Renderer_Z& renderer)
{
    // The finest level comes first: n = kLevelCount uses record 0, and each smaller n the record
    // after. A record thus belongs to one n, and its buffer can be refilled without a size check.
    PrimitiveRecord& record = entry.records[PatchElement::kLevelCount - n];
    const uint32_t bytes = kVertexBytes * static_cast<uint32_t>((n + 1) * (n + 1));
    if (record.vertexBuffer == nullptr)
        record.vertexBuffer = renderer.CreateVertexBuffer(bytes, 0x22);
    // After a failed creation the record stays null, so the next call tries again.
    if (record.vertexBuffer == nullptr)
        return;
    // The null back end and a lost device give no memory to write into.
    if (void* memory = record.vertexBuffer->Lock(0, bytes, 0)) {
        TessellatePatch(patch, surface, n, static_cast<uint8_t*>(memory));
        record.vertexBuffer->Unlock();
    }
}

// A condition list is a count followed by that many bit numbers, and offset 0 means no list. The
// patch is hidden when every listed bit is set; one clear bit keeps it visible.
bool SurfacePc_Z::IsPatchHidden(const DrawContext& context, const SurfaceFace& patch, const Surface_Z& surface)
{
    if (context.conditionBits == nullptr || context.conditionWordCount == 0 || patch.conditionList == 0)
        return false;
    const uint32_t at = patch.conditionList;
    const uint32_t count = surface.conditions[at];
    for (uint32_t k = 1; k <= count; ++k) {
        const uint32_t bit = surface.conditions[at + k];
        // Bit 37, for example, is bit 5 of word 1. A bit beyond the supplied words counts as
        // clear.
        const uint32_t word = bit >> 5;
        if (word >= context.conditionWordCount || (context.conditionBits[word] & (1u << (bit & 31))) == 0)
            return false;
    }
    return true;
}
