/*
 * Implements one square of a quadtree of decor: it measures its ground, holds the kinds that fill
 * it and decides from the camera distance whether it or four half-size sub-cells show. Sub-cells
 * come from the owning structure's pool and are set up completely before PropagateToKinds copies
 * the result to their kinds. UpdateTree drives the rest: near cells split, far ones merge and
 * queue for generation. The flags near, subdivided, replaced and generated carry a cell's state
 * between passes, while the budget and the priority threshold belong to the context and are shared
 * by its trees.
 */
#include "worldgen/decor/cA_ContainerObject.h"

#include "engine/render/ViewVolume.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kMeshSizeLimit = 400.0f;
// Large cells read the cheap base field; only small ones pay for the exact cached height.
constexpr float kExactCentreBelow = 100.0f;
constexpr float kExactCornersBelow = 50.0f;
// Sub-cells far from the camera take over only once they are all ready, so that no hole shows.
constexpr float kReadyDistance = 100.0f;
// Cell sizes run from 24 to 12288, a ratio of 512, so with 1024 the smallest hidden cell (24576)
// still ranks behind the largest visible one.
constexpr float kInvisibleFactor = 1024.0f;
// Sizes halve from level to level, so 1.25 admits one size only: a best of 48 gives a threshold of
// 60, and cells of 96 wait.
constexpr float kRunningMinimumFactor = 1.25f;
constexpr float kQuadrants[4][2] = {{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f}};

float GroundHeight(GenWorldContext& context, float x, float z, bool exact)
{
    if (exact)
        return context.Altitude().HeightAt(x, z);
    return context.Altitude().Source().BaseField().Evaluate(x, z);
}

// Rejects a sphere only when it lies wholly on the outer side of one plane: at distance -5 with
// radius 10 it still counts as visible.
bool SphereInView(const float* sphere, const ViewVolume& camera)
{
    for (const Plane& plane : camera.frusta[ViewVolume::kWhole].worldPlanes)
        if (sphere[0] * plane.a + sphere[1] * plane.b + sphere[2] * plane.c - plane.d < -sphere[3])
            return false;
    return true;
}

} // namespace

void cA_ContainerObject::SetContext(GenWorldContext& value)
{
    cA_BaseDecorObject::SetContext(value);
    for (uint32_t i = 0; i < KindCount(); ++i)
        Kind(i)->SetContext(value);
}

void cA_ContainerObject::Update(const Vec3f& camera)
{
    for (uint32_t i = 0; i < KindCount(); ++i)
        Kind(i)->Update(camera);
}

// Leaves the sub-cells alone: the structure's destructor calls this on each cell of the pool.
void cA_ContainerObject::EmptyInstances()
{
    for (uint32_t i = 0; i < KindCount(); ++i)
        Kind(i)->ForgetIds();
}

float cA_ContainerObject::SplitFactor() const
{
    return context != nullptr ? context->Params().values[9] : 2.0625f;
}

// Must run once per cell, after its context is set, as each call appends again. With limits of 600
// and 100 a cell of 768 has the landscape only, 384 adds trees and meshes, and 96 has bushes too.
void cA_ContainerObject::CreateKinds(float cellSize)
{
    const GenWorldParams* params = context != nullptr ? &context->Params() : nullptr;
    // The detail preset (SetGenWorldDetailMPEG) doubles the tree and bush limits.
    const float treeLimit = params != nullptr ? params->values[10] : 600.0f;
    const float bushLimit = params != nullptr ? params->values[11] : 100.0f;
    AddKind(new cA_PaysageObject());
    if (cellSize < treeLimit)
        AddKind(new cA_TreesObject());
    if (cellSize < bushLimit)
        AddKind(new cA_BushesObject());
    if (cellSize < kMeshSizeLimit)
        AddKind(new cA_MeshObject());
}

void cA_ContainerObject::ComputeBounds(bool isTopLevel)
{
    const float x = position[0];
    const float z = position[2];
    position[1] = context != nullptr ? GroundHeight(*context, x, z, size < kExactCentreBelow) : 0.0f;
    const float h = size * 0.5f;
    // Rebuilds the edges from whole multiples of the half size, so that equal neighbours ask for
    // the height of a shared corner at the same point. A cell of 6144 centred on 3072 has h = 3072
    // and i = 1, hence edges at 0 and 6144.
    const float i = std::floor(x / h + 0.5f);
    const float j = std::floor(z / h + 0.5f);
    const float corners[4][2] = {{(i + 1.0f) * h, (j + 1.0f) * h},
                                 {(i - 1.0f) * h, (j - 1.0f) * h},
                                 {(i + 1.0f) * h, (j - 1.0f) * h},
                                 {(i - 1.0f) * h, (j + 1.0f) * h}};
    // The centre is raised before the corner distances are taken, because the sphere is built
    // around the raised point.
    position[1] += GetHeight() * 0.5f;
    float largest = 0.0f;
    for (int c = 0; c < 4; ++c) {
        const float cx = corners[c][0];
        const float cz = corners[c][1];
        const float cy = context != nullptr ? GroundHeight(*context, cx, cz, size < kExactCornersBelow) : 0.0f;
        float* keep = c == 0 ? cornerA : c == 1 ? cornerC : nullptr;
        if (keep != nullptr) {
            keep[0] = cx;
            keep[1] = cy;
            keep[2] = cz;
            keep[3] = 0.0f;
        }
        const float dx = cx - x;
        const float dy = cy - position[1];
        const float dz = cz - z;
        largest = std::max(largest, dx * dx + dy * dy + dz * dz);
    }
    sphere[0] = x;
    sphere[1] = position[1];
    sphere[2] = z;
    sphere[3] = std::sqrt(largest) + GetRadiusMargin();
    topLevel = isTopLevel ? 1 : 0;
}

void cA_ContainerObject::PropagateToKinds()
{
    for (uint32_t k = 0; k < KindCount(); ++k) {
        cA_BaseDecorObject& kind = *Kind(k);
        if (context != nullptr)
            kind.SetContext(*context);
        kind.size = size;
        // Computed afresh rather than copied, so the kinds of a smallest cell get a real distance
        // and not the cell's own -1.
        kind.splitDistanceSq = (size * SplitFactor()) * (size * SplitFactor());
        std::copy(std::begin(position), std::end(position), kind.position);
        std::copy(std::begin(cornerA), std::end(cornerA), kind.cornerA);
        std::copy(std::begin(cornerC), std::end(cornerC), kind.cornerC);
        std::copy(std::begin(sphere), std::end(sphere), kind.sphere);
        kind.topLevel = topLevel;
    }
}

cA_ContainerObject* cA_ContainerObject::SubCell(int quadrant) const
{
    if (subCells[quadrant] == 0 || owner == nullptr)
        return nullptr;
    return static_cast<cA_ContainerObject*>(owner->GetObject(subCells[quadrant]));
}

// A quadrant whose allocation fails stays 0, yet subdivided is set all the same. UpdateTree then
// keeps the cell's own decor on show, since a takeover needs all four sub-cells.
void cA_ContainerObject::Subdivide()
{
    for (int q = 0; q < 4; ++q) {
        if (subCells[q] != 0 || owner == nullptr)
            continue;
        const uint16_t index = owner->AllocObject();
        if (index == 0)
            continue;
        subCells[q] = index;
        cA_ContainerObject& sub = *SubCell(q);
        if (context != nullptr)
            sub.SetContext(*context);
        sub.size = size * 0.5f;
        sub.CreateKinds(sub.size);
        sub.depth = static_cast<uint8_t>(depth + 1);
        // A quarter of the parent's size puts the centre mid-quadrant: a parent of 12288 at 0 has
        // sub-cells at -3072 and 3072.
        sub.position[0] = position[0] + size * 0.25f * kQuadrants[q][0];
        sub.position[1] = position[1];
        sub.position[2] = position[2] + size * 0.25f * kQuadrants[q][1];
        sub.ComputeBounds(false);
        // A squared distance is never below -1, so the smallest cells never split.
        sub.splitDistanceSq = sub.size <= kMinSize ? -1.0f : (sub.size * SplitFactor()) * (sub.size * SplitFactor());
        sub.PropagateToKinds();
    }
    subdivided = 1;
}

void cA_ContainerObject::Unsubdivide()
{
    for (uint16_t& cell : subCells) {
        if (cell != 0 && owner != nullptr)
            owner->FreeObject(cell);
        cell = 0;
    }
    subdivided = 0;
}

bool cA_ContainerObject::IsReady() const
{
    if (generated)
        return true;
    if (!near)
        return false;
    for (int q = 0; q < 4; ++q) {
        const cA_ContainerObject* sub = SubCell(q);
        if (sub == nullptr || !sub->IsReady())
            return false;
    }
    return true;
}

// Near cells split and let their sub-cells take over once those can show the square whole; far
// cells merge, show their own primitives again and, when not generated, compete for the pass's
// budget by priority: their size when visible, 1024 times more when not, and 1024 times more
// again behind the camera. Only a priority within the threshold (1.25 x the best of the last
// pass) spends budget, so the smallest visible cells in front of the camera go first.
void cA_ContainerObject::UpdateTree(const ViewVolume& camera)
{
    GenWorldContext::DecorPassCounters& counters = context->decorPass;
    const Vec3f eye = camera.eye;
    // Cells live on the heap, so these pointers hold even when Subdivide grows the pool during the
    // walk.
    std::vector<cA_ContainerObject*> stack{this};
    while (!stack.empty()) {
        cA_ContainerObject& cell = *stack.back();
        stack.pop_back();
        const float dx = cell.position[0] - eye.x;
        const float dz = cell.position[2] - eye.z;
        // Height plays no part: only the horizontal distance decides a split. For size 48 and
        // factor 2.0625 the limit is 99 units.
        const float d2 = dx * dx + dz * dz;
        if (d2 < cell.splitDistanceSq) {
            cell.near = 1;
            if (!cell.subdivided)
                cell.Subdivide();
            if (cell.replaced) {
                for (int q = 0; q < 4; ++q)
                    if (cA_ContainerObject* sub = cell.SubCell(q))
                        stack.push_back(sub);
                continue;
            }
            // Recursing here rather than pushing brings the sub-cells' flags up to date before the
            // takeover test below reads them.
            for (int q = 0; q < 4; ++q)
                if (cA_ContainerObject* sub = cell.SubCell(q))
                    sub->UpdateTree(camera);
            const bool far = std::sqrt(d2) - sphere[3] > kReadyDistance;
            bool mayTakeOver = true;
            for (int q = 0; q < 4 && mayTakeOver; ++q) {
                const cA_ContainerObject* sub = cell.SubCell(q);
                mayTakeOver = sub != nullptr && (far ? sub->IsReady() : (sub->generated || sub->near));
            }
            if (mayTakeOver) {
                cell.HideGrass();
                cell.HideInstances();
                // generated is left as it was, so a cell built earlier can show again after a
                // merge without spending budget.
                cell.replaced = 1;
            }
            continue;
        }
        cell.near = 0;
        if (cell.subdivided)
            cell.Unsubdivide();
        if (cell.replaced) {
            cell.ShowInstances();
            cell.ShowGrass();
            cell.replaced = 0;
        }
        if (cell.generated)
            continue;
        float priority = cell.size;
        if (SphereInView(cell.sphere, camera)) {
            ++counters.visibleCandidates;
        } else {
            priority *= kInvisibleFactor;
            const Vec3f towards(cell.position[0] - eye.x, cell.position[1] - eye.y, cell.position[2] - eye.z);
            if (Vec3f::Dot(towards, camera.direction) < 0.0f)
                priority *= kInvisibleFactor;
        }
        ++counters.candidates;
        // Recorded before the threshold test, so that cells turned away now still shape the
        // threshold of the next pass.
        context->LowerRunningMinimum(kRunningMinimumFactor * priority);
        if (priority > context->PriorityThreshold())
            continue;
        ++counters.budgetChecks;
        // Tested before the decrement, so a spent budget stays at 0 for the remaining cells.
        if (counters.budget == 0)
            continue;
        --counters.budget;
        cell.Update(Vec3f(eye.x, eye.y, eye.z));
        ++counters.updateGenerated;
        ++counters.passGenerated;
        ++counters.byDepth[std::min<size_t>(depth, counters.byDepth.size() - 1)];
        cell.generated = 1;
        cell.replaced = 0;
    }
}
