/*
 * Carries the steps the terrain forms share: resetting, looking up ids in the cell grid, and
 * telling the mirror queue about surfaces that come and go. A surface's mirrorHandle ties the last
 * two together, since QueueMirrorCreate stores it and ForgetSurface uses it to ask for the
 * removal.
 */
#include "worldgen/terrain/AGW_TerraForms.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> gFormNoSurfaceIdLogged{false};

} // namespace

void AGW_TerraForms::SetFocus(const Vec3f&) {}

void AGW_TerraForms::Reset()
{
    prepared = false;
    tileWindow.Clear();
    cellGrid.Empty();
    ClearSurfaces();
}

bool AGW_TerraForms::Prepare()
{
    return false;
}

int32_t AGW_TerraForms::BeginQuery(const Vec3f&, float)
{
    return 0;
}

void AGW_TerraForms::EndQuery() {}

int32_t AGW_TerraForms::QueryCellIds(const Vec3f& position, float radius, uint16_t* ids, int32_t capacity) const
{
    const Vec3f minCorner(position.x - radius, 0.0f, position.z - radius);
    const Vec3f maxCorner(position.x + radius, 0.0f, position.z + radius);
    const int32_t found = CellGrid().Query(maxCorner, minCorner, ids, capacity);
    // std::unique drops only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7 and the
    // count 2. The capacity applies before this, duplicates included.
    std::sort(ids, ids + found);
    return static_cast<int32_t>(std::unique(ids, ids + found) - ids);
}

void AGW_TerraForms::ReleaseAll()
{
    tileWindow.ReleaseAll();
}

void AGW_TerraForms::Init(GenWorldContext& generationContext)
{
    context = &generationContext;
    ClearSurfaces();
    prepared = false;
    focusRect = QuantisedRect{0, 0, 65535, 65535};
}

void AGW_TerraForms::LogNoSurfaceIdOnce()
{
    if (!gFormNoSurfaceIdLogged.exchange(true))
        LogF(kLogChannel, 0, ">? AGW_TerraForms: 65535 surfaces in use, a surface is skipped");
}

void AGW_TerraForms::SetUpMachinery(const TerraFormSettings& settings)
{
    cellGrid.SetUp(settings.gridShift, settings.boxMin, settings.boxMin, this, settings.boxMax, settings.boxMax);
    tileWindow.Configure(this, settings.tileSize, settings.jobsPerTile);
}

void AGW_TerraForms::QueueMirrorCreate(cA_BaseSurface& surface, uint32_t tag, const cA_BaseSurface& prototype)
{
    // Without a context the handle stays 0, and ForgetSurface then queues no removal.
    surface.mirrorHandle = 0;
    if (context)
        surface.mirrorHandle = QueueCreateIfMirrored(*context, surface, tag, prototype);
}

void AGW_TerraForms::ForgetSurface(uint16_t id, cA_BaseSurface& surface)
{
    if (surface.mirrorHandle != 0 && context) {
        AGW_TerraCache& queue = context->MirrorQueue();
        // One lock spans the wait and the request, so no other thread can take the free place in
        // between. Zeroing the handle afterwards keeps a second call from queueing again.
        std::unique_lock<std::mutex> lock(queue.Lock());
        queue.WaitForRoom(lock);
        queue.QueueRemove(surface.mirrorHandle);
        surface.mirrorHandle = 0;
    }
    cellGrid.Remove(id);
}
