/*
 * Keeps a round patch of large decor cells centred on the camera and drives their subdivision. The
 * entries pool records which squares are filled, the cells pool holds top-level cells and
 * sub-cells alike, and index 0 means none in both. Each camera update rebuilds grid from the
 * surviving entries, frees what fell outside, fills the gaps through MakeTopCell and then runs the
 * trees. RingCell reads through grid, so its answers date from the last update or Clear. Updates
 * do nothing while owner is null.
 */
#include "worldgen/decor/cA_ContainerDecorStructure.h"

#include "engine/render/ViewVolume.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <cmath>

namespace {

// Rounds to the nearest cell centre, since cells are centred on multiples of kTopSize: 6143 gives
// 0, 6144 gives 1 and -6144 gives 0.
int32_t CellIndex(float v)
{
    return static_cast<int32_t>(std::floor(v / cA_ContainerDecorStructure::kTopSize + 0.5f));
}

// Valid only for offsets from -4 to 4: (-4, -4) is slot 0, (0, 0) slot 40 and (4, 4) slot 80.
int32_t GridSlot(int32_t dx, int32_t dz)
{
    return (dx + cA_ContainerDecorStructure::kRingRadius) * cA_ContainerDecorStructure::kGridSide + dz +
           cA_ContainerDecorStructure::kRingRadius;
}

bool InRing(int32_t dx, int32_t dz)
{
    const int32_t r = cA_ContainerDecorStructure::kRingRadius;
    // (3, 2) is in, as 13 <= 16, while (3, 3) with 18 is out, so the corners of the square grid
    // stay 0.
    return dx * dx + dz * dz <= r * r && dx >= -r && dx <= r && dz >= -r && dz <= r;
}

} // namespace

cA_ContainerDecorStructure::~cA_ContainerDecorStructure()
{
    // Every pool cell, sub-cells included, drops its ids before the first delete; this order is
    // what keeps the teardown from posting anything.
    for (uint16_t i = cells.GetHead(); i != 0; i = cells.Next(i))
        cells[i].cell->EmptyInstances();
    // Top-level cells free their subtrees; what is left after them has no parent in the ring.
    for (uint16_t i = entries.GetHead(); i != 0; i = entries.GetHead()) {
        FreeObject(static_cast<uint16_t>(entries[i].cell));
        entries.Free(i);
    }
    for (uint16_t i = cells.GetHead(); i != 0; i = cells.GetHead())
        FreeObject(i);
}

cA_BaseDecorObject* cA_ContainerDecorStructure::GetObject(uint16_t index)
{
    return cells.IsLinked(index) ? cells[index].cell : nullptr;
}

uint16_t cA_ContainerDecorStructure::AllocObject()
{
    const uint16_t index = cells.Take();
    if (index == 0)
        return 0;
    cells[index].cell = new cA_ContainerObject();
    cells[index].cell->owner = this;
    return index;
}

void cA_ContainerDecorStructure::FreeObject(uint16_t index)
{
    if (!cells.IsLinked(index))
        return;
    // The pointer is taken first because the slot is given up before the delete; a lookup of this
    // index during the destructor then finds no half-destroyed cell.
    cA_ContainerObject* cell = cells[index].cell;
    cells.Free(index);
    delete cell;
}

void cA_ContainerDecorStructure::ReleaseInSphere(const Vec3f& point, float radius)
{
    for (uint16_t i = entries.GetHead(); i != 0; i = entries.Next(i))
        if (cA_BaseDecorObject* cell = GetObject(static_cast<uint16_t>(entries[i].cell)))
            cell->ReleaseInSphere(point, radius);
}

void cA_ContainerDecorStructure::Reserve(int32_t count)
{
    if (count - 1 <= capacity)
        return;
    cA_BaseDecorStructure::Reserve(count);
    cells.Reserve(static_cast<uint32_t>(capacity));
}

void cA_ContainerDecorStructure::SetContext(GenWorldContext& context)
{
    cA_BaseDecorStructure::SetContext(context);
    splitFactor = context.Params().values[9];
    for (uint16_t i = entries.GetHead(); i != 0; i = entries.Next(i))
        if (cA_BaseDecorObject* cell = GetObject(static_cast<uint16_t>(entries[i].cell)))
            cell->SetContext(context);
}

void cA_ContainerDecorStructure::MakeTopCell(int32_t dx, int32_t dz)
{
    const uint16_t entryIndex = entries.Take();
    if (entryIndex == 0)
        return;
    Entry& entry = entries[entryIndex];
    entry.centre[0] = static_cast<float>(cameraCell[0] + dx) * kTopSize;
    entry.centre[2] = static_cast<float>(cameraCell[2] + dz) * kTopSize;
    grid[GridSlot(dx, dz)] = entryIndex;
    const uint16_t cellIndex = AllocObject();
    entries[entryIndex].cell = cellIndex;
    if (cellIndex == 0)
        return;
    ++created;
    cA_ContainerObject& cell = *cells[cellIndex].cell;
    // Order matters from here: the context supplies the limits that CreateKinds reads,
    // ComputeBounds needs the size and the (x, z) position, and PropagateToKinds copies the
    // finished result.
    cell.SetContext(*owner);
    cell.size = kTopSize;
    cell.depth = 0;
    cell.CreateKinds(kTopSize);
    cell.position[0] = entries[entryIndex].centre[0];
    cell.position[1] = 0.0f;
    cell.position[2] = entries[entryIndex].centre[2];
    cell.ComputeBounds(true);
    // With the default factor of 2.0625 a top cell splits once the camera is within 25344 units of
    // its centre.
    cell.splitDistanceSq = (kTopSize * splitFactor) * (kTopSize * splitFactor);
    cell.PropagateToKinds();
}

void cA_ContainerDecorStructure::UpdateAroundCamera(const ViewVolume& camera)
{
    if (owner == nullptr)
        return;
    owner->decorPass.updateGenerated = 0;
    freed = created = 0;
    cameraCell[0] = CellIndex(camera.eye.x);
    cameraCell[2] = CellIndex(camera.eye.z);
    for (uint32_t& slot : grid)
        slot = 0;
    for (uint16_t i = entries.GetHead(); i != 0;) {
        const uint16_t next = entries.Next(i);
        // A stored centre lies half a cell away from the nearest rounding boundary, so this gives
        // back the index the entry was made with.
        const int32_t dx = CellIndex(entries[i].centre[0]) - cameraCell[0];
        const int32_t dz = CellIndex(entries[i].centre[2]) - cameraCell[2];
        if (InRing(dx, dz)) {
            grid[GridSlot(dx, dz)] = i;
        } else {
            FreeObject(static_cast<uint16_t>(entries[i].cell));
            entries.Free(i);
            ++freed;
        }
        i = next;
    }
    // Moving the camera one cell along an axis frees 9 entries above and leaves 9 gaps here, one
    // per row; the other 40 cells keep their decor.
    for (int32_t dx = -kRingRadius; dx <= kRingRadius; ++dx)
        for (int32_t dz = -kRingRadius; dz <= kRingRadius; ++dz)
            if (grid[GridSlot(dx, dz)] == 0 && InRing(dx, dz))
                MakeTopCell(dx, dz);
    for (int32_t dx = -kRingRadius; dx <= kRingRadius; ++dx)
        for (int32_t dz = -kRingRadius; dz <= kRingRadius; ++dz)
            if (cA_ContainerObject* cell = RingCell(dx, dz))
                cell->UpdateTree(camera);
}

cA_ContainerObject* cA_ContainerDecorStructure::RingCell(int32_t dx, int32_t dz)
{
    // Without this test (0, 5) would alias slot 45, which belongs to (1, -4).
    if (dx < -kRingRadius || dx > kRingRadius || dz < -kRingRadius || dz > kRingRadius)
        return nullptr;
    const uint32_t entry = grid[GridSlot(dx, dz)];
    if (entry == 0 || !entries.IsLinked(static_cast<uint16_t>(entry)))
        return nullptr;
    return static_cast<cA_ContainerObject*>(GetObject(static_cast<uint16_t>(entries[static_cast<uint16_t>(entry)].cell)));
}

void cA_ContainerDecorStructure::Clear()
{
    for (uint16_t i = entries.GetHead(); i != 0; i = entries.GetHead()) {
        FreeObject(static_cast<uint16_t>(entries[i].cell));
        entries.Free(i);
    }
    for (uint32_t& slot : grid)
        slot = 0;
}
