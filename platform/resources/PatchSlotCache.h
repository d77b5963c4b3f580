#pragma once

#include "platform/resources/PatchConstant_Z.h"
#include "platform/resources/PatchGrids.h"
#include "platform/resources/SurfaceSlotList.h"

#include <memory>
#include <vector>

class Renderer_Z;

/// Surface slot cache A: the patches of the PC surfaces drawn in the last frames, in blocks of
/// 1000 slots, each slot with its patch packet element. Its construction makes the shared patch
/// grids. Lives in gData.platformObject1 from the platform start-up to its shutdown. Main thread.
class PatchSlotCache {
public:
    static constexpr uint16_t kBlockSize = 1000;

    explicit PatchSlotCache(Renderer_Z& renderer);
    ~PatchSlotCache();

    /// The platform's cache (gData.platformObject1); null before its start-up and after its shutdown.
    static PatchSlotCache* Current();
    PatchSlotCache(const PatchSlotCache&) = delete;
    PatchSlotCache& operator=(const PatchSlotCache&) = delete;

    /// Once a frame, after the frame is drawn: ages every slot, then drops the free blocks at the
    /// end; the uncached elements are free again.
    void Update();
    /// Releases every used slot whatever its age, then trims.
    void Flush();

    const PatchGrids& Grids() const { return grids; }
    SurfaceSlotList<PatchElement>& List() { return list; }

    /// An element for a patch drawn while every slot is taken: the patch fills it this frame and
    /// keeps no slot. Such elements are kept for the next frames and reused from the next Update on.
    PatchElement& TakeUncached();
    size_t UncachedInUse() const { return uncachedInUse; }

private:
    PatchGrids grids;
    SurfaceSlotList<PatchElement> list;
    std::vector<std::unique_ptr<PatchElement>> uncached;
    size_t uncachedInUse = 0;
};
