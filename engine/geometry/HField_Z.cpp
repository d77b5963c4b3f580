/*
 * Answers ray, sphere and triangle-gathering queries against terrain made of patches, which are
 * grids of square cells holding heights. A query is brought into the field's own space, CellRange
 * narrows it to a block of cells, and a bounding sphere per cell rejects more before any geometry
 * is needed. CellGeometry then supplies vertices, quad spheres and triangle normals from the
 * shared height field cache, building them on demand. Results go back to world space;
 * CollectTriangles also keeps its world-space triangles in a second cache. Cells without a full
 * set of heights are passed over.
 */
#include "engine/geometry/HField_Z.h"

#include "engine/collision/ColTriangle.h"
#include "engine/collision/ContactList.h"
#include "engine/geometry/ObjectSpaceHits.h"
#include "engine/geometry/PatchGridQueries.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/physics/ContactsToWorld.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"

#include <algorithm>
#include <cmath>

namespace {

// The starting distance of a ray search; a result still at this value means that nothing was hit.
constexpr float kHFieldNoHit = 1e10f;
/// The last cell of a range is rounded up from just below the next whole number.
constexpr float kHFieldRangeRoundUp = 0.9999999f;

// Vertices along one edge of a cell, one more than its quads: exponent 3 gives 8 quads and 9
// vertices.
int32_t HFieldSide(const HFieldPatch& patch) { return (1 << patch.exponent) + 1; }

// The conditions the cell walk relies on: an exponent that can be shifted by, a cell size that can
// be divided by, and arrays that match the counts, so that z * cellsX + x indexes both cells and
// spheres.
bool HFieldQueryable(const HFieldPatch& patch)
{
    return patch.exponent >= 0 && patch.exponent <= HField_Z::kMaxExponent && patch.cellSize > 0.0f &&
           patch.cellsX > 0 && patch.cellsZ > 0 &&
           patch.cells.size() == static_cast<size_t>(patch.cellsX) * static_cast<size_t>(patch.cellsZ) &&
           patch.cellSpheres.size() == patch.cells.size();
}

// A cell is built once it has one height per vertex, 25 of them at exponent 2. Any other number,
// including none, keeps it out of the queries.
bool HFieldCellBuilt(const HFieldPatch& patch, size_t cell)
{
    const size_t side = static_cast<size_t>(HFieldSide(patch));
    return patch.cells[cell].heights.size() == side * side;
}

// Cells are centred on whole grid numbers, hence the half cell taken off at the end. With cell
// size 4, origin 0 and exponent 2, cell x = 1 spans 2 to 6: i = 0 gives 4 * 1 - 2 = 2, i = 1 gives
// 3 and i = 4 gives 6. Heights are stored row by row along x.
Vec3f HFieldCellVertex(const HFieldPatch& patch, int32_t x, int32_t z, int32_t i, int32_t j)
{
    const float c = patch.cellSize;
    const float step = 1.0f / static_cast<float>(1 << patch.exponent);
    const float u = static_cast<float>(x) - patch.originX;
    const float v = static_cast<float>(z) - patch.originZ;
    const float height = patch.cells[static_cast<size_t>(z * patch.cellsX + x)].heights[static_cast<size_t>(j * HFieldSide(patch) + i)];
    return {c * (u + static_cast<float>(i) * step) - c * 0.5f, height, c * (v + static_cast<float>(j) * step) - c * 0.5f};
}

/// Calls visit(patch index, cell index, x, z) for every built cell of the box's ranges.
template <class Visit>
void HFieldForEachCell(const std::vector<HFieldPatch>& patches, float x0, float x1, float z0, float z1, Visit&& visit)
{
    for (uint32_t p = 0; p < patches.size(); ++p) {
        const HFieldPatch& patch = patches[p];
        int32_t first[2];
        int32_t last[2];
        if (!HFieldQueryable(patch) || !HField_Z::CellRange(patch, x0, x1, z0, z1, first, last))
            continue;
        for (int32_t z = first[1]; z < last[1]; ++z)
            for (int32_t x = first[0]; x < last[0]; ++x) {
                const size_t cell = static_cast<size_t>(z * patch.cellsX + x);
                if (HFieldCellBuilt(patch, cell))
                    visit(p, cell, x, z);
            }
    }
}

} // namespace

// Throws away all heights, spheres and cache slots, even when the size stays the same. Negative
// counts become zero, which leaves an empty patch that the queries skip.
void HFieldPatch::Resize(int32_t x, int32_t z)
{
    cellsX = std::max(x, 0);
    cellsZ = std::max(z, 0);
    const size_t count = static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ);
    cells.assign(count, HFieldCell{});
    cellSpheres.assign(count, Sphere{});
}

// The patch's exponent, cell size and origin must be set before this call, since the height count
// is checked against the first and the sphere is derived from the others. A cell outside the patch
// is ignored. A wrong number of heights is still stored, but the sphere is left alone and the cell
// counts as not built.
void HFieldPatch::SetCellHeights(int32_t x, int32_t z, std::vector<float> heights)
{
    if (x < 0 || z < 0 || x >= cellsX || z >= cellsZ)
        return;
    const size_t cell = static_cast<size_t>(z * cellsX + x);
    cells[cell].heights = std::move(heights);
    if (!HFieldCellBuilt(*this, cell))
        return;
    const auto [low, high] = std::minmax_element(cells[cell].heights.begin(), cells[cell].heights.end());
    const float c = cellSize;
    const Vec3f centre(c * (static_cast<float>(x) - originX), (*low + *high) * 0.5f, c * (static_cast<float>(z) - originZ));
    const float half = (*high - *low) * 0.5f;
    // The sphere reaches the corners of the cell's bounding box. Half a cell squared, taken for
    // both x and z, gives 0.5 * c * c: with c = 4 and heights from 0 to 2 the radius is sqrt(8 +
    // 1) = 3.
    cellSpheres[cell] = Sphere{centre, std::sqrt(0.5f * c * c + half * half)};
}

HField_Z::HField_Z()
{
    type = static_cast<uint16_t>(ObjectType::HField);
    node.object = this;
    node.ComputeRootMatrix();
}

HField_Z::~HField_Z()
{
    node.object = nullptr;
    // Cached triangles are looked up by the owner's address, so entries left behind could be taken
    // for those of a later object placed at the same address.
    if (gData.heightFieldCache != nullptr)
        gData.heightFieldCache->DropOwner(this);
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->DropOwner(this);
}

void HField_Z::Init()
{
    NodeObject_Z::Init();
    HeightFieldCache_Z::Shared();
}

bool HField_Z::Load(ByteReader&)
{
    return true;
}

void HField_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    const ClassManager_Z* classes = gData.classManager;
    // Replaces a name key with its handle in place; without a class manager the handle becomes
    // zero.
    const auto link = [classes](Handle_Z& handle) {
        uint32_t word = handle.Value();
        if (classes != nullptr)
            classes->KeyToHandle(word);
        else
            word = 0;
        handle = Handle_Z(word);
    };
    for (HFieldPatch& patch : patches) {
        link(patch.keys[0]);
        link(patch.keys[1]);
        for (Handle_Z& handle : patch.handles)
            link(handle);
    }
}

bool HField_Z::Mark()
{
    if (!NodeObject_Z::Mark())
        return false;
    for (const HFieldPatch& patch : patches) {
        for (const Handle_Z key : patch.keys)
            if (BaseObject_Z* object = key.Get())
                object->Mark();
        MarkHandleList(patch.handles);
    }
    return true;
}

void HField_Z::Draw(DrawContext&, ObjectDatas_Z*)
{
}

// Neither index is checked, and the reference lasts only until Resize replaces the cells.
uint16_t& HField_Z::CellSlot(uint32_t patch, uint32_t cell)
{
    return patches[patch].cells[cell].cacheSlot;
}

bool HField_Z::CellRange(const HFieldPatch& patch, float x0, float x1, float z0, float z1, int32_t (&first)[2],
                         int32_t (&last)[2])
{
    const float c = patch.cellSize;
    const float lows[2] = {x0, z0};
    const float highs[2] = {x1, z1};
    const float origins[2] = {patch.originX, patch.originZ};
    const int32_t counts[2] = {patch.cellsX, patch.cellsZ};
    for (int a = 0; a < 2; ++a) {
        // The range is half open and errs on the wide side. With cell size 4, origin 0 and a box
        // from 3 to 7, start is round(0.25) = 0 and end is trunc(1.75 + 0.5 + 0.9999999) = 3, so
        // cells 0 to 2 are taken although cell 0 already ends at 2.
        const float start = std::round(origins[a] + (lows[a] - c * 0.5f) / c);
        const float end = std::trunc(origins[a] + (highs[a] + c * 0.5f) / c + kHFieldRangeRoundUp);
        // Both ends are clamped to the patch before any cell is read: a box beside the patch
        // would otherwise name cells outside it.
        if (!(start < static_cast<float>(counts[a])) || !(end > 0.0f))
            return false;
        // Converting after the comparisons keeps the cast to int within the patch's counts,
        // however large the box is.
        first[a] = start > 0.0f ? static_cast<int32_t>(start) : 0;
        last[a] = end < static_cast<float>(counts[a]) ? static_cast<int32_t>(end) : counts[a];
        if (first[a] >= last[a])
            return false;
    }
    return true;
}

// The output holds side * side vertices, then three vectors per quad: centre with radius, and two
// unit normals with the length of their cross product. The caller must provide room for all of it,
// 25 + 3 * 16 = 73 vectors at exponent 2.
void HField_Z::BuildCellGeometry(const HFieldPatch& patch, int32_t x, int32_t z, Vec4f* out)
{
    const int32_t side = HFieldSide(patch);
    const int32_t n = side - 1;
    for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
            const Vec3f p = HFieldCellVertex(patch, x, z, i, j);
            out[j * side + i] = Vec4f(p.x, p.y, p.z, 1.0f);
        }
    Vec4f* quads = out + side * side;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) {
            const Vec3f a = out[j * side + i].Xyz();
            const Vec3f b = out[j * side + i + 1].Xyz();
            const Vec3f c = out[(j + 1) * side + i].Xyz();
            const Vec3f d = out[(j + 1) * side + i + 1].Xyz();
            const Vec3f centre = (a + b + c + d) * 0.25f;
            float radius = 0.0f;
            for (const Vec3f& corner : {a, b, c, d})
                radius = std::max(radius, (corner - centre).Length());
            Vec4f* quad = quads + 3 * (j * n + i);
            quad[0] = Vec4f(centre.x, centre.y, centre.z, radius);
            // The two triangles as the patch-grid queries walk them: (a, c, d) and (a, d, b).
            const Vec3f normals[2] = {Vec3f::Cross(c - a, d - a), Vec3f::Cross(d - a, b - a)};
            for (int t = 0; t < 2; ++t) {
                const float length = normals[t].Length();
                // A triangle without area gets a zero normal instead of a division by zero.
                const Vec3f unit = length > 0.0f ? normals[t] / length : Vec3f();
                quad[1 + t] = Vec4f(unit.x, unit.y, unit.z, length);
            }
        }
}

const Vec4f* HField_Z::CellGeometry(uint32_t patch, uint32_t cell)
{
    bool built = false;
    Vec4f* entry = HeightFieldCache_Z::Shared().Fetch(*this, patch, cell, built);
    // The flag says that the entry still has to be filled. The cell number is split back into its
    // column and row: with 5 cells along x, cell 13 is x = 3, z = 2.
    if (built) {
        const HFieldPatch& p = patches[patch];
        BuildCellGeometry(p, static_cast<int32_t>(cell) % p.cellsX, static_cast<int32_t>(cell) / p.cellsX, entry);
    }
    return entry;
}

bool HField_Z::Collide(const ObjectTestArgs& args)
{
    if (args.node == nullptr || args.node->worldMatrix == nullptr || args.report == nullptr ||
        args.report->nearest == nullptr || patches.empty())
        return false;
    const auto& ray = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    const Mat4x4 inverse = Mat4x4::Invert(world);
    Segment local;
    local.origin = Mat4x4::TransformPoint(ray.origin, inverse);
    const Vec3f direction = Mat4x4::RotateVector(ray.direction, inverse);
    // The local direction is made unit length again, so lengths change by this factor. Under a
    // node scale of 2 it is 0.5: a world ray of length 10 becomes 5, and a local hit at 3 is
    // reported at 6.
    const float stretch = direction.Length();
    local.direction = stretch > 0.0f ? direction / stretch : direction;
    local.length = ray.length * stretch;
    const Vec3f end = local.origin + local.direction * local.length;
    RayHit best;
    best.distance = kHFieldNoHit;
    // The cells come from the box around the segment in x and z alone; height first counts in the
    // sphere test. All cells share best, so the nearest hit is chosen across patches.
    HFieldForEachCell(patches, std::min(local.origin.x, end.x), std::max(local.origin.x, end.x),
                std::min(local.origin.z, end.z), std::max(local.origin.z, end.z),
                [&](uint32_t p, size_t cell, int32_t, int32_t) {
                    if (!SegmentReachesSphere(local, patches[p].cellSpheres[cell]))
                        return;
                    const Vec4f* grid = CellGeometry(p, static_cast<uint32_t>(cell));
                    RayHitPatchGrid(local, grid, 1 << patches[p].exponent, best);
                });
    if (!(best.distance < kHFieldNoHit))
        return false;
    MoveHit& record = *args.report->nearest;
    const float distance = stretch > 0.0f ? best.distance / stretch : best.distance;
    // An earlier hit at the same distance or nearer stays in the record, and the call then returns
    // false even though the ray meets this field.
    if (record.valid != 0 && !(record.ray.distance > distance))
        return false;
    record.ray = best;
    record.ray.point = Mat4x4::TransformPoint(best.point, world);
    // The world matrix may carry scale, so the turned normal is brought back to unit length.
    Vec3f normal = Mat4x4::RotateVector(best.normal, world);
    if (const float length = normal.Length(); length > 0.0f)
        normal /= length;
    record.ray.normal = normal;
    record.ray.distance = distance;
    record.surfaceLow = 0;
    record.surfaceHigh = kHitKind;
    record.node = args.node;
    record.object = this;
    record.valid = 1;
    args.report->hit = 1;
    return true;
}

// The shape is read as a sphere, so callers must pass one. Contacts are appended in field space
// and converted together at the end.
bool HField_Z::CollideBox(const ObjectTestArgs& args)
{
    ContactList* list = args.report != nullptr ? args.report->contacts : nullptr;
    if (args.node == nullptr || args.node->worldMatrix == nullptr || list == nullptr || patches.empty())
        return false;
    const uint32_t owner = args.node->GetHandle().Value();
    if (list->count >= ContactList::kCapacity) {
        // The first object turned away by a full list is the one remembered.
        if (list->overflowOwner == 0)
            list->overflowOwner = owner;
        return false;
    }
    const Sphere& sphere = *static_cast<const Sphere*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    // One row's length stands for the whole scale, which holds for a uniformly scaled node.
    const float scale = world.Row(0).Length();
    const Sphere local{Mat4x4::TransformPoint(sphere.centre, Mat4x4::Invert(world)),
                       scale > 0.0f ? sphere.radius / scale : sphere.radius};
    // Contacts from here on are this field's; those before belong to earlier tests and must not be
    // transformed again.
    const int32_t c0 = list->count;
    const std::function<bool()> full = [list] { return list->count >= ContactList::kCapacity; };
    HFieldForEachCell(patches, local.centre.x - local.radius, local.centre.x + local.radius, local.centre.z - local.radius,
                local.centre.z + local.radius, [&](uint32_t p, size_t cell, int32_t, int32_t) {
                    if (full() || !SpheresOverlap(local, patches[p].cellSpheres[cell]))
                        return;
                    SphereContactsPatchGrid(local, CellGeometry(p, static_cast<uint32_t>(cell)),
                                            1 << patches[p].exponent, *list, kHitKind, full);
                });
    const int32_t added = list->count - c0;
    if (added <= 0)
        return false;
    ContactsToWorld(ContactFrame::Of(*args.node), *list, c0, added);
    args.report->hit = 1;
    return true;
}

int32_t HField_Z::CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t, uint64_t, uint32_t owner,
                                   int32_t limit, std::vector<EnvironmentTriangle>& out) const
{
    ColTriangleCache_Z* cache = gData.colTriangleCache;
    if (cache == nullptr || !cache->Allocated() || limit <= 0 || patches.empty())
        return 0;
    auto& self = const_cast<HField_Z&>(*this);
    const Mat4x4 inverse = Mat4x4::Invert(world);
    const float scale = world.Row(0).Length();
    const Sphere local{Mat4x4::TransformPoint(within.centre, inverse), scale > 0.0f ? within.radius / scale : 0.0f};
    // The cached triangles are in world space, so they are valid for one matrix. Its hash is kept
    // with the entry, and a node that has moved causes a refill.
    const uint32_t stamp = Mat4x4::Hash(world);
    int32_t added = 0;
    HFieldForEachCell(patches, local.centre.x - local.radius, local.centre.x + local.radius, local.centre.z - local.radius,
                local.centre.z + local.radius, [&](uint32_t p, size_t cell, int32_t, int32_t) {
                    if (added >= limit || !SpheresOverlap(local, patches[p].cellSpheres[cell]))
                        return;
                    const int32_t n = 1 << patches[p].exponent;
                    // Patch and cell share one key: patch 1, cell 5 gives 1048576 + 5 = 1048581.
                    // Keys stay distinct while cell numbers are below 1 << 20.
                    const int32_t leaf = static_cast<int32_t>((p << 20) | static_cast<uint32_t>(cell));
                    ColTriangleCache_Z::Entry* entry = cache->FindOwned(this, leaf);
                    if (entry == nullptr)
                        entry = cache->InsertOwned(2 * n * n, this, leaf);
                    // When the cache gives no entry, the cell adds nothing and the walk goes on.
                    if (entry == nullptr)
                        return;
                    if (entry->stamp != stamp) {
                        entry->stamp = stamp;
                        const Vec4f* grid = self.CellGeometry(p, static_cast<uint32_t>(cell));
                        const int32_t side = n + 1;
                        // The entry's triangles sit in a chain of blocks ended by -1, one triangle
                        // a block, and are filled in quad order.
                        int32_t block = entry->firstBlock;
                        for (int32_t q = 0; q < n * n && block != -1; ++q) {
                            const int32_t i = q % n;
                            const int32_t j = q / n;
                            const Vec3f corners[4] = {grid[j * side + i].Xyz(), grid[j * side + i + 1].Xyz(),
                                                      grid[(j + 1) * side + i].Xyz(), grid[(j + 1) * side + i + 1].Xyz()};
                            // The same split as in BuildCellGeometry, (a, c, d) and (a, d, b), so
                            // both caches describe one surface.
                            const int order[2][3] = {{0, 2, 3}, {0, 3, 1}};
                            for (int t = 0; t < 2 && block != -1; ++t) {
                                Vec4f v[3];
                                for (int k = 0; k < 3; ++k) {
                                    const Vec3f w = Mat4x4::TransformPoint(corners[order[t][k]], world);
                                    v[k] = Vec4f(w.x, w.y, w.z, 1.0f);
                                }
                                SetColTriangleVertices(cache->BlockAt(block).triangle, v[0], v[1], v[2]);
                                block = cache->BlockAt(block).next;
                            }
                        }
                    }
                    // The stored triangles are tested against the world-space sphere, not the
                    // local one used to choose cells. The limit counts over all cells; once it is
                    // reached, the remaining visits return at once.
                    for (int32_t block = entry->firstBlock; block != -1 && added < limit;
                         block = cache->BlockAt(block).next) {
                        const ColTriangle& triangle = cache->BlockAt(block).triangle;
                        PhysContact unused;
                        if (!CollideSphereTriangle(within, triangle, unused, true))
                            continue;
                        // The list grows eight records at a time.
                        if (out.size() == out.capacity())
                            out.reserve(out.size() + 8);
                        EnvironmentTriangle& e = out.emplace_back();
                        CopyColTriangle(e.triangle, triangle);
                        e.ownerKey = owner;
                        ++added;
                    }
                });
    return added;
}
