/*
 * Ties a surface's patches to their entries in the patch cache across loading, linking and
 * release. The slots array runs parallel to the faces and holds an entry number or kNoSlot.
 * Entries go back to the cache before the array is emptied or resized, since its numbers are the
 * surface's record of what it holds.
 */
#include "platform/resources/SurfacePc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "platform/resources/PatchSlotCache.h"

SurfacePc_Z::SurfacePc_Z()
{
    flags &= ~kFlagSurface;
}

SurfacePc_Z::~SurfacePc_Z()
{
    ReleaseEntries();
    slots.Free();
}

bool SurfacePc_Z::Load(ByteReader& cursor)
{
    if (!Surface_Z::Load(cursor))
        return false;
    // The entries held the old patches: they go back before the slot list follows the new ones.
    ReleaseEntries();
    slots.Free();
    SyncSlots();
    return true;
}

void SurfacePc_Z::SyncSlots()
{
    // Compares counts only; Load frees the array first so that new patches of equal number start
    // without entries too.
    if (slots.GetCount() == faces.GetCount())
        return;
    ReleaseEntries();
    slots.SetCount(faces.GetCount(), false);
    for (uint16_t& slot : slots)
        slot = kNoSlot;
}

void SurfacePc_Z::PostLink()
{
    Surface_Z::PostLink();
    const SystemDatas_Z* system = gData.systemDatas;
    // Without system data the fallback is null and the face keeps no material; Draw then treats
    // its flags as 0.
    Material_Z* fallback = system != nullptr ? dynamic_cast<Material_Z*>(system->DefaultMaterial.Get()) : nullptr;
    for (SurfaceFace& face : faces)
        if (face.material == nullptr)
            face.material = fallback;
}

void SurfacePc_Z::Minimize()
{
    ReleaseEntries();
    Surface_Z::Minimize();
    slots.SetCount(0, true);
}

void SurfacePc_Z::ForgetSlot(uint32_t table, uint16_t part)
{
    if (table == kPatchTable && part < slots.GetCount())
        slots[part] = kNoSlot;
}

void SurfacePc_Z::ReleaseEntries()
{
    PatchSlotCache* cache = PatchSlotCache::Current();
    for (uint16_t& slot : slots) {
        // With no cache there is nothing to return an entry to, so the number is just forgotten.
        if (slot != kNoSlot && cache != nullptr)
            cache->List().Release(slot);
        slot = kNoSlot;
    }
}
