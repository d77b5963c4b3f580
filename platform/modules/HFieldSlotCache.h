#pragma once

#include "platform/device/HFieldConstant_Z.h"
#include "platform/device/HFieldGrids.h"
#include "platform/resources/SurfaceSlotList.h"

class Renderer_Z;

/// Surface slot cache B: the height-field tiles of the PC surfaces drawn in the last frames, in
/// two lists of blocks of 32 slots, each slot with its height-field packet element. Its
/// construction makes the shared height-field grids. Lives in gData.platformObject2 from the
/// platform start-up to its shutdown. Main thread.
class HFieldSlotCache {
public:
    static constexpr uint16_t kBlockSize = 32;

    explicit HFieldSlotCache(Renderer_Z& renderer);

    /// Once a frame: ages and trims the first list, then the second.
    void Update();
    /// Releases every used slot of both lists whatever its age, then trims them.
    void Flush();

    const HFieldGrids& Grids() const { return grids; }
    SurfaceSlotList<HFieldElement>& List(int index) { return index == 0 ? first : second; }

private:
    HFieldGrids grids;
    SurfaceSlotList<HFieldElement> first;
    SurfaceSlotList<HFieldElement> second;
};
