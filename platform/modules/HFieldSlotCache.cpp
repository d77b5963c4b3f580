/*
 * Sets up two slot lists that share one set of height-field grids, and ages, trims or empties them
 * together.
 */
#include "platform/modules/HFieldSlotCache.h"

namespace {

// Setting the sub-entry count to 0 on each record drops what the element's records hold.
void FreeHFieldPayload(HFieldElement& element)
{
    for (PrimitiveRecord& record : element.records)
        SetPrimitiveSubEntries(record, 0);
}

} // namespace

// The callbacks capture this and use grids, so the object must stay at its address, and grids must
// remain declared before the lists to be built first and destroyed last.
HFieldSlotCache::HFieldSlotCache(Renderer_Z& renderer)
    : grids(CreateHFieldGrids(renderer)),
      first(kBlockSize, SurfaceSlotOwner::kHFieldTable1,
            [this](HFieldElement& element) { HFieldConstant_Z::Init(element, grids); }, &FreeHFieldPayload),
      second(kBlockSize, SurfaceSlotOwner::kHFieldTable2,
             [this](HFieldElement& element) { HFieldConstant_Z::Init(element, grids); }, &FreeHFieldPayload)
{
}

void HFieldSlotCache::Update()
{
    first.Age();
    first.Trim();
    second.Age();
    second.Trim();
}

void HFieldSlotCache::Flush()
{
    first.Flush();
    first.Trim();
    second.Flush();
    second.Trim();
}
