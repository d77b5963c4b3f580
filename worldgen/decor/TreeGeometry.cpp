/*
 * Turns a branch's spine, a row of points with distance, radius and sway, into vertices and
 * triangles in the mesh groups chosen by its kind's materials. AppendBranch picks the groups and
 * hands the spine to the tube, card or ribbon writer. Each of these tests the group's room first,
 * then builds corners that Append completes with normal, sway, shade and colour, and joins the
 * returned indices through Triangle. The writer keeps no state between branches: the growing
 * groups are the only result, and the generation parameters are just read.
 */
#include "worldgen/decor/TreeGeometry.h"

#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/GenerateTree.h"
#include "worldgen/decor/TreeKind.h"
#include "worldgen/decor/TreeSpine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kTreeGroupRoom = SlotPool<LightVertex>::kMaxCapacity - 1;
constexpr float kTreeDarkeningHeight = 20.0f;
constexpr float kTreeSwayWave = 0.025f;
constexpr float kTreeRingTurn = 6.2831855f;
constexpr float kTreeTubeTipRadius = 0.000001f;
constexpr float kTreeFrameLeast = 0.0001f;
constexpr float kTreeBillboardFlag = 0.0625f;
constexpr float kTreeLeastLeafSize = 0.01f;
constexpr float kTreeFullRowsDetail = 0.6f;
constexpr float kTreeOneRowDetail = 0.1f;
// One over kTreeFullRowsDetail, so the reduced row count meets the full count at u = 0.6.
constexpr float kTreeRowsSlope = 1.6666666f;
constexpr float kTreePi = 3.1415927f;

// Callers ask before writing a piece, so that no triangle is built on the index 0 that Append
// returns when the pool is exhausted. The sums are 64-bit, so a huge row or step count cannot wrap
// round and seem to fit.
bool TreeGroupHasRoom(const DecorMeshGroup& group, int64_t vertices, int64_t triangles)
{
    return group.mesh.vertices.GetUsedCount() + vertices <= kTreeGroupRoom &&
           group.mesh.triangles.GetUsedCount() + triangles <= kTreeGroupRoom;
}

} // namespace

// Both arguments are held by reference and must outlive the writer.
TreeGeometryWriter::TreeGeometryWriter(const TreeGenParams& generation, std::vector<std::unique_ptr<DecorMeshGroup>>& groups)
    : params(generation), pool(groups)
{
}

// Materials count from 1: material 1 is pool[0]. Zero, a negative number or one past the pool
// gives null, which AppendBranch takes as nothing to draw.
DecorMeshGroup* TreeGeometryWriter::GroupOf(int32_t material) const
{
    if (material < 1 || static_cast<size_t>(material) > pool.size())
        return nullptr;
    return pool[static_cast<size_t>(material) - 1].get();
}

uint16_t TreeGeometryWriter::Append(DecorMeshGroup& group, const Corner& c, uint32_t colour) const
{
    SlotPool<LightVertex>& vertices = group.mesh.vertices;
    const uint16_t index = vertices.TakeUnlinked();
    if (index == 0)
        return 0;
    vertices.LinkBack(index);
    LightVertex& o = vertices[index];
    o.position[0] = c.position.x;
    o.position[1] = c.position.y;
    o.position[2] = c.position.z;
    o.position[3] = 0.0f;
    const Vec3f normal = TreeNormalised(TreeNormalised(c.direction) + params.direction);
    o.normal[0] = normal.x;
    o.normal[1] = normal.y;
    o.normal[2] = normal.z;
    o.normal[3] = 0.0f;
    // A generated tree stands along its generation direction: that is the up axis it sways about.
    o.axis[0] = params.direction.x;
    o.axis[1] = params.direction.y;
    o.axis[2] = params.direction.z;
    o.axis[3] = 1.0f;
    o.uv0[0] = c.u;
    o.uv0[1] = c.v;
    // w lies in 0 to 1 and varies with the place on the ground, so neighbouring trees differ in
    // how their sway is split. The two weights always add up to the corner's sway; at x = z = 0
    // each gets half.
    const float w = (std::sin((c.position.x + 2.0f * c.position.z) * kTreeSwayWave) + 1.0f) * 0.5f;
    o.uv1[0] = w * c.sway;
    o.uv1[1] = (1.0f - w) * c.sway;
    o.params[0] = c.leafX;
    o.params[1] = c.leafY;
    // Only cards pass a leaf size; tube and ribbon corners pass zeros and so stay unflagged.
    o.params[2] = std::fabs(c.leafX) + std::fabs(c.leafY) >= kTreeLeastLeafSize ? kTreeBillboardFlag : 0.0f;
    o.params[3] = 0.0f;
    // Darkened towards the foot: fully at the base height and below, not at all 20 units above it.
    const float rise = c.position.y - params.position.y;
    // With baseDarkening 0.5 and shade 1, a vertex 5 units above the base has foot 0.75, so shaded
    // is 255 x 0.625 = 159.4 and the alpha 159.
    const float foot = std::clamp((kTreeDarkeningHeight - rise) / kTreeDarkeningHeight, 0.0f, 1.0f);
    const float shaded = 255.0f * params.shade * (1.0f - params.baseDarkening * foot);
    // A description's shade comes from a file: one that is not a number gives a transparent vertex
    // rather than an undefined conversion.
    const float alpha = std::isnan(shaded) ? 0.0f : std::clamp(shaded, 0.0f, 255.0f);
    // The shade takes the top byte; whatever the given colour held there is dropped.
    o.colour = (colour & 0x00FFFFFFu) | static_cast<uint32_t>(std::trunc(alpha)) << 24;
    return index;
}

void TreeGeometryWriter::Triangle(DecorMeshGroup& group, uint16_t a, uint16_t b, uint16_t c) const
{
    SlotPool<BuildTriangle>& triangles = group.mesh.triangles;
    const uint16_t index = triangles.TakeUnlinked();
    if (index == 0)
        return;
    triangles.LinkBack(index);
    triangles[index].index[0] = a;
    triangles[index].index[1] = b;
    triangles[index].index[2] = c;
}

void TreeGeometryWriter::AppendBranch(const TreeSpine& spine, const TreeKind& kind, int32_t sides, uint32_t tubeColour,
                                      uint32_t leafColour, float u)
{
    // The writers below read the first and the last spine point without a test of their own.
    if (spine.count == 0)
        return;
    if (DecorMeshGroup* group = GroupOf(kind.tubeMaterial); group != nullptr && kind.TubeVisible(u) && sides > 0)
        AppendTube(spine, kind, sides, tubeColour, *group);
    if (DecorMeshGroup* group = GroupOf(kind.leafMaterial); group != nullptr && kind.LeavesVisible(u)) {
        if (kind.leafCard)
            AppendCard(spine, kind, leafColour, *group);
        else
            AppendRibbon(spine, kind, leafColour, u, *group);
    }
}

void TreeGeometryWriter::AppendTube(const TreeSpine& spine, const TreeKind& kind, int32_t sides, uint32_t colour,
                                    DecorMeshGroup& group) const
{
    Vec3f p1;
    Vec3f p2;
    TreePerpendicularPair(spine.direction, p1, p2);
    // One more than sides, because the seam vertex is stored twice with different texture
    // coordinates.
    std::vector<uint16_t> previous(static_cast<size_t>(sides) + 1);
    std::vector<uint16_t> ring(previous.size());
    const int32_t last = spine.count - 1;
    for (int32_t k = 0; k <= last; ++k) {
        if (k > 0) {
            Vec3f t;
            if (k < last) {
                // Inner points take the direction between their two neighbours, so a ring at a
                // bend is tilted halfway between the segments.
                t = TreeNormalised(spine.position[k + 1] - spine.position[k - 1]);
            } else {
                const float seg = spine.distance[k] - spine.distance[k - 1];
                t = seg != 0.0f ? (spine.position[k] - spine.position[k - 1]) / seg
                                : TreeNormalised(spine.position[k] - spine.position[k - 1]);
            }
            // b is the previous p2 with its part along t removed, so the frame follows the bends
            // without twisting from ring to ring. If t runs almost along p2 the products vanish,
            // and a fresh pair is taken instead.
            const Vec3f a = Vec3f::Cross(t, p2);
            const Vec3f b = Vec3f::Cross(TreeNormalised(a), t);
            if (a.Length() < kTreeFrameLeast || b.Length() < kTreeFrameLeast) {
                TreePerpendicularPair(t, p1, p2);
            } else {
                p1 = TreeNormalised(a);
                p2 = TreeNormalised(b);
            }
        }
        // Falls from tubeRepeatV at distance 0 to zero at the full length: a quarter of the way
        // along, a repeat of 4 gives 3.
        const float v = (spine.length != 0.0f ? 1.0f - spine.distance[k] / spine.length : 1.0f) * kind.tubeRepeatV;
        const Corner base{spine.position[k], {}, 0.0f, v, spine.sway[k], 0.0f, 0.0f};
        if (k == last && k > 0 && spine.radius[k] < kTreeTubeTipRadius) {
            // The spine ends in a point: one vertex joined to the last ring.
            if (!TreeGroupHasRoom(group, 1, sides))
                return;
            const uint16_t tip = Append(group, base, colour);
            for (int32_t j = 0; j < sides; ++j)
                Triangle(group, previous[j], tip, previous[j + 1]);
            return;
        }
        // Room is tested ring by ring: when one does not fit, the rings already written stay and
        // the tube ends there.
        if (!TreeGroupHasRoom(group, sides + 1, k > 0 ? 2 * sides : 0))
            return;
        for (int32_t j = 0; j <= sides; ++j) {
            // The remainder gives the seam vertex exactly angle 0; a rounded full turn could open
            // a hairline crack.
            const float angle = kTreeRingTurn * static_cast<float>(j % sides) / static_cast<float>(sides);
            const Vec3f n = p2 * std::sin(angle) + p1 * std::cos(angle);
            Corner c = base;
            c.position = spine.position[k] + n * spine.radius[k];
            c.direction = n;
            // The seam repeats the first vertex with the texture's far edge.
            c.u = j < sides ? static_cast<float>(j) * kind.tubeRepeatU / static_cast<float>(sides) : kind.tubeRepeatU;
            ring[j] = Append(group, c, colour);
        }
        if (k > 0) {
            for (int32_t j = 0; j < sides; ++j) {
                Triangle(group, previous[j], ring[j], previous[j + 1]);
                Triangle(group, previous[j + 1], ring[j], ring[j + 1]);
            }
        }
        previous.swap(ring);
    }
}

void TreeGeometryWriter::AppendCard(const TreeSpine& spine, const TreeKind& kind, uint32_t colour, DecorMeshGroup& group) const
{
    if (!TreeGroupHasRoom(group, 4, 2))
        return;
    Vec3f a = spine.position[0];
    float radius = 0.0f;
    float sway = 0.0f;
    spine.At(kind.cardPosition, a, radius, sway);
    Vec3f b = a;
    float h0 = 0.0f;
    float h1 = 0.0f;
    // A one-point card puts all four corners at a and carries its size in the leaf fields: length
    // 10 and leafHalfHeight 0.3 give -3 to 3. Otherwise leafHalfHeight is a step along the spine,
    // from 0.5 to 0.8 for instance, and only the width is left to the leaf fields.
    if (kind.cardOnePoint) {
        h0 = -kind.leafHalfHeight * spine.length;
        h1 = kind.leafHalfHeight * spine.length;
    } else {
        spine.At(kind.cardPosition + kind.leafHalfHeight, b, radius, sway);
    }
    const float w = kind.leafHalfWidth * spine.length;
    const Vec3f facing = kind.cardUpright ? Vec3f(0.0f, a.y - params.position.y, 0.0f) : a - params.position;
    // All corners share the first point's sway; the values read by At are not used.
    const float s = spine.sway[0];
    const uint16_t v0 = Append(group, {a, facing, 1.0f, 1.0f, s, w, h0}, colour);
    const uint16_t v1 = Append(group, {a, facing, 0.0f, 1.0f, s, -w, h0}, colour);
    const uint16_t v2 = Append(group, {b, facing, 0.0f, 0.0f, s, -w, h1}, colour);
    const uint16_t v3 = Append(group, {b, facing, 1.0f, 0.0f, s, w, h1}, colour);
    Triangle(group, v0, v1, v2);
    Triangle(group, v0, v2, v3);
}

void TreeGeometryWriter::AppendRibbon(const TreeSpine& spine, const TreeKind& kind, uint32_t colour, float u,
                                      DecorMeshGroup& group) const
{
    const int32_t steps = kind.ribbonSteps;
    // Rows past a group's room could never be written; holding them there keeps the count exact.
    int32_t rows = std::clamp(kind.ribbonRows, 1, static_cast<int32_t>(kTreeGroupRoom));
    // Between the two limits the rows grow with u: 7 rows at u = 0.35 give trunc(6 x 1.6667 x 0.35
    // + 1) = 4.
    if (u <= kTreeOneRowDetail)
        rows = 1;
    else if (u < kTreeFullRowsDetail)
        rows = static_cast<int32_t>(std::trunc(static_cast<float>(rows - 1) * kTreeRowsSlope * u + 1.0f));
    // The whole ribbon is tested at once, so it is written complete or not at all. Four rows of 2
    // steps need 20 vertices and 16 triangles.
    if (steps < 1 || rows < 1 ||
        !TreeGroupHasRoom(group, (static_cast<int64_t>(rows) + 1) * 2 * steps, static_cast<int64_t>(rows) * 2 * steps))
        return;
    float radius = 0.0f;
    float sway = 0.0f;
    Vec3f from = spine.position[0];
    Vec3f to = spine.position[spine.count - 1];
    spine.At(kind.ribbonStart, from, radius, sway);
    spine.At(kind.ribbonEnd, to, radius, sway);
    Vec3f p1;
    Vec3f p2;
    // One frame serves all rows, so the strips keep their orientation even where the spine curves.
    TreePerpendicularPair(TreeNormalised(to - from), p1, p2);
    if (kind.ribbonOrientation && steps == 1)
        std::swap(p1, p2);
    std::vector<uint16_t> previous(2 * static_cast<size_t>(steps));
    std::vector<uint16_t> row(previous.size());
    for (int32_t k = 0; k <= rows; ++k) {
        const float e = static_cast<float>(k) / static_cast<float>(rows);
        Vec3f centre = spine.position[0];
        spine.At(kind.ribbonStart + (kind.ribbonEnd - kind.ribbonStart) * e, centre, radius, sway);
        // The width goes from full at the start to ribbonEndWidth at the end: with 0.5 and a
        // length of 8, the middle row gets 0.75 x 8 = 6.
        const float factor = (1.0f + e * (kind.ribbonEndWidth - 1.0f)) * spine.length;
        const float v = (1.0f - e) * kind.leafRepeatV;
        // Row k takes the sway of spine point k; rows beyond the spine's end keep the last
        // point's.
        const float s = spine.sway[std::min(k, spine.count - 1)];
        for (int32_t j = 0; j < steps; ++j) {
            // Each strip reaches to both sides of the centre, so half a turn is enough: 3 steps
            // stand at 0, 60 and 120 degrees. A single step has sine 0 and so ignores
            // leafHalfHeight.
            const float angle = kTreePi * static_cast<float>(j) / static_cast<float>(steps);
            const Vec3f h = p2 * (std::sin(angle) * kind.leafHalfHeight) + p1 * (std::cos(angle) * kind.leafHalfWidth);
            const Vec3f outer = centre + h * factor;
            const Vec3f inner = centre - h * factor;
            row[2 * j] = Append(group, {outer, outer - spine.position[0], 0.0f, v, s, 0.0f, 0.0f}, colour);
            row[2 * j + 1] = Append(group, {inner, inner - spine.position[0], kind.leafRepeatU, v, s, 0.0f, 0.0f}, colour);
        }
        if (k > 0) {
            for (int32_t j = 0; j < steps; ++j) {
                Triangle(group, previous[2 * j], previous[2 * j + 1], row[2 * j]);
                Triangle(group, previous[2 * j + 1], row[2 * j], row[2 * j + 1]);
            }
        }
        // The old buffer is overwritten in full by the next row, so the two can simply change
        // places.
        previous.swap(row);
    }
}
