#include "platform/resources/PatchSlotCache.h"

#include "engine/kernel/Globals.h"

namespace {

// A block's elements go with the block; the records' buffers belong to their users and the
// renderer, so only the records' own blocks are freed here.
void FreePatchPayload(PatchElement& element)
{
    for (PrimitiveRecord& record : element.records)
        SetPrimitiveSubEntries(record, 0);
}

} // namespace

PatchSlotCache::PatchSlotCache(Renderer_Z& renderer)
    : grids(CreatePatchGrids(renderer)),
      list(kBlockSize, SurfaceSlotOwner::kPatchTable,
           [this](PatchElement& element) { PatchConstant_Z::Init(element, grids); }, &FreePatchPayload)
{
}

PatchSlotCache::~PatchSlotCache()
{
    for (auto& element : uncached)
        FreePatchPayload(*element);
}

void PatchSlotCache::Update()
{
    list.Age();
    list.Trim();
    uncachedInUse = 0;
}

PatchElement& PatchSlotCache::TakeUncached()
{
    // The records queued this frame point into these elements until the frame is drawn, so they
    // are only reused once Update has run.
    if (uncachedInUse == uncached.size()) {
        uncached.push_back(std::make_unique<PatchElement>());
        PatchConstant_Z::Init(*uncached.back(), grids);
    }
    return *uncached[uncachedInUse++];
}

void PatchSlotCache::Flush()
{
    list.Flush();
    list.Trim();
}

PatchSlotCache* PatchSlotCache::Current()
{
    return static_cast<PatchSlotCache*>(gData.platformObject1);
}
