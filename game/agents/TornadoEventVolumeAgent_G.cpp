/*
 * Keeps a class-wide horizontal grid of tornado event volumes, so that a sphere is tested against
 * nearby volumes instead of all of them. Init builds the grid and has to run before AddToWorld,
 * which files nothing without it. AddToWorld stores a record's index in the cells; OverlapsSphere
 * reads the indices back and resolves each record's node handle for the exact test. The grid and
 * the records are static, shared by the instances, and are released when the instance count
 * returns to zero.
 */
#include "game/agents/TornadoEventVolumeAgent_G.h"

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec2f.h"
#include "engine/scene/CellGrid2D.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>

namespace {

// 64 cells along each axis: the cell index keeps v in its low six bits.
constexpr uint8_t kTornadoCellShift = 6;
constexpr uint16_t kTornadoCellMask = 63;

} // namespace

TornadoEventVolumeAgent_G::TornadoEventVolumeAgent_G()
{
    ++instanceCount;
}

TornadoEventVolumeAgent_G::~TornadoEventVolumeAgent_G()
{
    if (--instanceCount == 0)
        ReleaseIndex();
}

void TornadoEventVolumeAgent_G::ReleaseIndex()
{
    // The cells hold record indices, so the grid and the records have to go together.
    grid.reset();
    records.Clear(true);
}

void TornadoEventVolumeAgent_G::Init()
{
    VolumeAgent_Z::Init();
    if (grid != nullptr)
        return;
    grid = std::make_unique<CellGrid2D>();
    // 64 cells over 10000 units give 0.0064 cells per unit, so a cell is 156.25 units wide.
    const float cellScale = static_cast<float>(kIndexCells) / (2.0f * kIndexExtent);
    grid->Init(Vec2f{-kIndexExtent, -kIndexExtent}, cellScale, cellScale, Vec2f{1.0f, 0.0f}, Vec2f{0.0f, 1.0f},
               kTornadoCellShift, kTornadoCellMask);
}

bool TornadoEventVolumeAgent_G::VolumeSquare(float& x, float& z, float& r) const
{
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    const auto* volume = node != nullptr ? dynamic_cast<const CollisionVol_Z*>(node->object) : nullptr;
    if (volume == nullptr)
        return false;
    const Mat4x4& world = node->GetWorldMatrix();
    const Vec3f centre = Mat4x4::TransformPoint(Vec3f{volume->bounds[0], volume->bounds[1], volume->bounds[2]}, world);
    // The radius is multiplied by the longest transformed axis, so the square still covers an
    // unevenly scaled volume: axis lengths 1, 2 and 3 with a radius of 2 give r = 6.
    float scale = 0.0f;
    for (const Vec3f axis : {Vec3f{1.0f, 0.0f, 0.0f}, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{0.0f, 0.0f, 1.0f}})
        scale = std::max(scale, Mat4x4::RotateVector(axis, world).Length());
    x = centre.x;
    z = centre.z;
    r = volume->bounds[3] * scale;
    return true;
}

void TornadoEventVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    float x = 0.0f;
    float z = 0.0f;
    float r = 0.0f;
    auto* node = dynamic_cast<Node_Z*>(GetNode().Get());
    if (node != nullptr && grid != nullptr && VolumeSquare(x, z, r)) {
        node->flags |= Node_Z::kHidden;
        // Index 0 means no record was taken; the node is then hidden but not filed in the grid.
        if (const uint16_t record = records.Take(); record != 0) {
            records[record].node = GetNode();
            grid->InsertRect(record, Vec2f{x - r, z - r}, Vec2f{x + r, z + r});
        }
    }
    VolumeAgent_Z::AddToWorld(worldHandle);
}

void TornadoEventVolumeAgent_G::RemoveFromWorld()
{
    uint16_t record = records.GetHead();
    while (record != 0 && records[record].node != GetNode())
        record = records[record].poolNext;
    float x = 0.0f;
    float z = 0.0f;
    float r = 0.0f;
    if (record != 0 && grid != nullptr && VolumeSquare(x, z, r))
        grid->RemoveRect(record, Vec2f{x - r, z - r}, Vec2f{x + r, z + r});
    VolumeAgent_Z::RemoveFromWorld();
}

bool TornadoEventVolumeAgent_G::OverlapsSphere(float x, float y, float z, float radius)
{
    if (grid == nullptr)
        return false;
    uint16_t found[kQueryCapacity];
    // The grid knows only x and z, so these are candidates; the sphere's height first counts in
    // TestVolume below.
    const int32_t count =
        grid->QueryRect(Vec2f{x - radius, z - radius}, Vec2f{x + radius, z + radius}, found, kQueryCapacity);
    const Sphere sphere{Vec3f{x, y, z}, radius};
    for (int32_t i = 0; i < count; ++i) {
        if (!records.IsLinked(found[i]))
            continue;
        auto* node = dynamic_cast<Node_Z*>(records[found[i]].node.Get());
        const auto* volume = node != nullptr ? dynamic_cast<const CollisionVol_Z*>(node->object) : nullptr;
        MoveHit hit;
        if (volume != nullptr && volume->TestVolume(*node, sphere, hit, CollisionVol_Z::kVolumeCategory))
            return true;
    }
    return false;
}
