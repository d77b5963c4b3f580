/*
 * Turns the viewer's distance from the storm walls into wall opacity and fog. AddStorm, PlaceStorm
 * and RemoveStorm edit three parallel lists, in which one slot index names one storm. Update then
 * walks the slots: it builds a newly placed wall whole, refreshes one column of a running one, and
 * gathers nearest and inside. Opacity and fog are worked out after that loop because they depend
 * on the result over all slots.
 */
#include "game/weather/SpecialEffectsSandTank_G.h"

#include "engine/kernel/Globals.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsSandMesh_G.h"

#include <algorithm>
#include <cmath>

namespace {

/// The column's point in the world: its base point moved to the storm.
Vec3f SandColumnPoint(SpecialEffectsSandMesh_G& wall, int32_t column, float x, float z)
{
    // Only x and z are shifted: once a column is sampled, its y is the ground's own altitude, so
    // adding the storm's height would raise it off the ground.
    const Vec3f& p = wall.ColumnBase(column);
    return {p.x + x, p.y, p.z + z};
}

// Measured on the ground plane, so the viewer's height has no effect. For a = (0, 0), b = (10, 0)
// and the point (13, 4) in x and z, t is 1.3, clamped to 1, which leaves dx = 3, dz = 4 and a
// distance of 5.
float SandDistanceToSegment(const Vec3f& point, const Vec3f& a, const Vec3f& b)
{
    const float ex = b.x - a.x;
    const float ez = b.z - a.z;
    const float wx = point.x - a.x;
    const float wz = point.z - a.z;
    const float lengthSq = ex * ex + ez * ez;
    // Two columns at the same place give length zero; t = 0 then measures to a instead of dividing
    // by zero.
    const float t = lengthSq > 0.0f ? std::clamp((wx * ex + wz * ez) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const float dx = wx - t * ex;
    const float dz = wz - t * ez;
    return std::sqrt(dx * dx + dz * dz);
}

/// The viewpoint lies on the inner side of every edge of the closed band (a band of fewer than
/// two columns holds everything).
bool SandWallContains(SpecialEffectsSandMesh_G& wall, const Vec3f& point, float x, float z)
{
    for (int32_t j = 0; j + 1 < wall.columns; ++j) {
        const Vec3f p = SandColumnPoint(wall, j, x, z);
        const Vec3f s = SandColumnPoint(wall, j + 1, x, z);
        const float ex = s.x - p.x;
        const float ez = s.z - p.z;
        const float wx = point.x - p.x;
        const float wz = point.z - p.z;
        // The sign depends on the order of the columns. For an edge from (0, 0) to (1, 0) the
        // value is -wz, so the inner side lies toward positive z; a point on the edge gives 0 and
        // counts as inside.
        if (wx * ez - wz * ex > 0.0f)
            return false;
    }
    return true;
}

float SandWallDistance(SpecialEffectsSandMesh_G& wall, const Vec3f& point, float x, float z)
{
    // Also the answer for a wall without edges, and the upper limit of the result.
    float least = SpecialEffectsSandTank_G::kFar;
    for (int32_t j = 0; j + 1 < wall.columns; ++j)
        least = std::min(least, SandDistanceToSegment(point, SandColumnPoint(wall, j, x, z), SandColumnPoint(wall, j + 1, x, z)));
    return least;
}

float SandGroundHeight(float x, float z)
{
    FxTankGround* ground = FxTankGround::Current();
    return ground != nullptr ? ground->Altitude(x, z) : 0.0f;
}

Float4 SandGroundColour(float x, float z)
{
    Float4 colour{0.0f, 0.0f, 0.0f, 1.0f};
    if (FxTankGround* ground = FxTankGround::Current())
        ground->GroundColour(x, z, colour);
    return colour;
}

} // namespace

float SandRamp(float value, float from, float to)
{
    // Equal bounds would divide by zero. Bounds in falling order work: from 30 to 10, the value 15
    // gives -15 / -20 = 0.75.
    if (to == from)
        return value >= to ? 1.0f : 0.0f;
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

SpecialEffectsSandTank_G::SpecialEffectsSandTank_G(SpecialEffectsManager_G* manager)
    : sandTornado(std::make_unique<SandTornado>()), effects(manager)
{
    drawLayer = kDrawLayer;
    viewDistance = kRadius;
}

SpecialEffectsSandTank_G::~SpecialEffectsSandTank_G()
{
    for (SpecialEffectsSandMesh_G* wall : walls)
        if (wall != nullptr && effects != nullptr)
            effects->RemoveMesh(wall);
    placements.Free();
    states.Free();
    walls.Free();
}

SpecialEffectsSandMesh_G* SpecialEffectsSandTank_G::Wall(int32_t slot) const
{
    // Null covers both an index out of range and a slot whose storm was removed, so PlaceStorm
    // needs only one test.
    return slot >= 0 && slot < SlotCount() ? walls[static_cast<uint32_t>(slot)] : nullptr;
}

int32_t SpecialEffectsSandTank_G::AddStorm()
{
    ++stormCount;
    auto* wall = new SpecialEffectsSandMesh_G(effects);
    if (gData.renderer != nullptr)
        wall->Init(*gData.renderer);
    if (effects != nullptr)
        effects->AddMesh(wall);
    // The lists must grow together, since SlotCount reads only states and the same index is used
    // in all three.
    walls.Add(wall);
    states.Add(kUnplaced);
    placements.Add(Mat4x4::Identity());
    return SlotCount() - 1;
}

void SpecialEffectsSandTank_G::RemoveStorm(int32_t slot)
{
    if (slot < 0 || slot >= SlotCount() || walls[static_cast<uint32_t>(slot)] == nullptr)
        return;
    --stormCount;
    states[static_cast<uint32_t>(slot)] = kUnplaced;
    SpecialEffectsSandMesh_G* wall = walls[static_cast<uint32_t>(slot)];
    // The slot is emptied but not erased, because erasing would renumber the later ones: removing
    // slot 0 of 3 leaves slots 1 and 2 valid.
    walls[static_cast<uint32_t>(slot)] = nullptr;
    if (effects != nullptr)
        effects->RemoveMesh(wall);
    else
        delete wall;
    if (stormCount == 0) {
        placements.Clear();
        states.Clear();
        walls.Clear();
    }
}

bool SpecialEffectsSandTank_G::PlaceStorm(int32_t slot, const Vec3f& position)
{
    if (Wall(slot) == nullptr)
        return false;
    // Update reads x and z back from elements 3 and 11, so both places must agree on this layout.
    float* m = &placements[static_cast<uint32_t>(slot)].m[0][0];
    m[3] = position.x;
    m[7] = position.y;
    m[11] = position.z;
    int32_t& state = states[static_cast<uint32_t>(slot)];
    state = state == kUnplaced ? kPlaced : kRunning;
    return true;
}

void SpecialEffectsSandTank_G::SetIntensity(float k)
{
    storedIntensity = k;
}

void SpecialEffectsSandTank_G::BuildPlacedWall(SpecialEffectsSandMesh_G& wall, float x, float z)
{
    Float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t j = 0; j < wall.columns; ++j) {
        const Vec3f p = SandColumnPoint(wall, j, x, z);
        wall.ColumnBase(j).y = SandGroundHeight(p.x, p.z);
        const Float4 c = SandGroundColour(p.x, p.z);
        sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z, sum.w + c.w};
    }
    // At least 1, so that a wall without columns does not divide by zero.
    const float n = static_cast<float>(std::max(wall.columns, 1));
    const Float4 mean{sum.x / n, sum.y / n, sum.z / n, sum.w / n};
    for (int32_t j = 0; j < wall.columns; ++j)
        wall.ColumnColour(j) = mean;
    wall.BuildColumns(0, wall.columns);
}

void SpecialEffectsSandTank_G::RefreshNextColumn(SpecialEffectsSandMesh_G& wall, float x, float z)
{
    if (wall.columns <= 0)
        return;
    // One column per update spreads the ground queries: 40 columns take 40 updates. The modulo
    // also brings the cursor back into range if the wall now has fewer columns.
    const int32_t j = wall.nextColumn % wall.columns;
    wall.nextColumn = (j + 1) % wall.columns;
    const Vec3f p = SandColumnPoint(wall, j, x, z);
    wall.ColumnBase(j).y = SandGroundHeight(p.x, p.z);
    const Float4 sample = SandGroundColour(p.x, p.z);
    // The colour moves toward the sample by one column's share, so a wall's colour drifts slowly
    // as its storm crosses different ground.
    const float n = static_cast<float>(wall.columns);
    // With 20 columns, a component of 0.5 and a sample of 1.0 give 0.5 x 19/20 + 1/20 = 0.525.
    Float4& c = wall.ColumnColour(j);
    c = {c.x * (n - 1.0f) / n + sample.x / n, c.y * (n - 1.0f) / n + sample.y / n,
         c.z * (n - 1.0f) / n + sample.z / n, c.w * (n - 1.0f) / n + sample.w / n};
    wall.BuildColumns(j, 1);
}

void SpecialEffectsSandTank_G::Update(float dt)
{
    SpecialEffectsTank_G::Update(dt);
    // Reset before the early return, so that old findings do not outlive the last storm.
    nearest = kFar;
    inside = false;
    if (stormCount == 0) {
        active = 0;
        return;
    }
    const Vec3f viewpoint = position;
    for (int32_t slot = 0; slot < SlotCount(); ++slot) {
        SpecialEffectsSandMesh_G* wall = walls[static_cast<uint32_t>(slot)];
        int32_t& state = states[static_cast<uint32_t>(slot)];
        if (state <= kUnplaced || wall == nullptr)
            continue;
        const float* m = &placements[static_cast<uint32_t>(slot)].m[0][0];
        const float x = m[3];
        const float z = m[11];
        wall->basePositions.Add(Vec3f(x, 0.0f, z));
        wall->baseColours.Add(Float4{0.0f, 0.0f, 0.0f, 1.0f});
        if (state == kPlaced)
            BuildPlacedWall(*wall, x, z);
        else
            RefreshNextColumn(*wall, x, z);
        const bool contains = wall->columns < 2 || SandWallContains(*wall, viewpoint, x, z);
        // Here inside still tells about the earlier slots only. Walls before the containing one
        // keep their measured distance, while nearest stays 0 from that wall on.
        if (!contains && !inside) {
            wall->distance = SandWallDistance(*wall, viewpoint, x, z);
            nearest = std::min(nearest, wall->distance);
        } else {
            wall->distance = kFar;
            nearest = 0.0f;
        }
        inside = inside || contains;
        state = kRunning;
    }
    // With kOpaqueNear = 10 and kOpaqueFar = 30, a distance of 15 gives 0.25: walls thin out as
    // the viewer comes closer, and all share the value of the nearest.
    const float opacity = SandRamp(nearest, FxTankParameter(kOpaqueNear), FxTankParameter(kOpaqueFar));
    for (SpecialEffectsSandMesh_G* wall : walls)
        if (wall != nullptr)
            wall->opacity = opacity;
    const float g = SandRamp(nearest, FxTankParameter(kFogNear), FxTankParameter(kFogFar));
    const float amount = FxTankParameter(kFogInside);
    // Outside, an amount of 0.8 with g = 0.25 asks for 0.6; inside, the whole amount is asked for
    // whatever the fog distances are.
    fogRequest = std::clamp(inside ? amount : (1.0f - g) * amount, 0.0f, 1.0f);
    if (FxTankGround* ground = FxTankGround::Current())
        ground->RequestFog(fogRequest);
    active = 0;
}

void SpecialEffectsSandTank_G::FillShaderConstants(Float4* c)
{
    FxTankCamera camera;
    CurrentFxTankCamera(camera);
    const Vec3f centre = camera.Ahead({0.0f, 0.0f, viewDistance});
    c[0] = {15.0f, 15.0f, 15.0f, 1.0f};
    c[1] = {0.5f, -0.09f, 0.175f, viewDistance};
    c[2] = {0.015f, 1.2f, 5.0f, 0.75f};
    c[3] = {0.4f, 0.3f, 0.0f, 0.0f};
    c[4] = {centre.x, centre.y, centre.z, 1.0f};
}
