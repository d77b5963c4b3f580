/*
 * Finds the materials of one numbered livery in the rig library, one for each level-of-detail row,
 * and puts them on the vehicle's link meshes. ApplyLivery runs the search of FindLiveryMaterials
 * without asking for bitmaps, so a caller that wants those requested makes its own call with
 * requestBitmaps set. Both go by the rows already in the rig, so a rig without rows finds nothing.
 */
#include "engine/anim/RigLibrary.h"
#include "engine/anim/Skel_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"

#include <cstdio>

namespace {

/// Stream priority of a livery's bitmaps: wanted now, the vehicle is on show.
constexpr float kLiveryBitmapPriority = 1.0f;

NameKey_Z LiveryMaterialKey(int32_t n, int32_t row)
{
    char name[32];
    // Names count from 1: n 0 with row 1 gives LIVERY_01_LOD2.
    std::snprintf(name, sizeof(name), "LIVERY_%02d_LOD%c", n + 1, static_cast<char>('1' + row));
    return NameKeyOf(name);
}

} // namespace

bool Skel_Z::FindLiveryMaterials(RigLibrary* library, int32_t n, RigLiveryMaterials& out, bool requestBitmaps)
{
    out = RigLiveryMaterials();
    if (library == nullptr)
        return false;
    bool loaded = true;
    // The row is written as a single digit, so the search ends at row 8, which gives '9'.
    for (int32_t row = 0; row < rig.GetRowCount() && row < 9; ++row) {
        const Handle_Z material = library->FindMaterial(LiveryMaterialKey(n, row));
        if (!material)
            continue;
        // Once the arrays are full, a further match overwrites the last slot.
        const int32_t slot = out.count < RigLiveryMaterials::kMaxLiveryMaterials ? out.count++ : out.count - 1;
        out.materials[slot] = material;
        out.rows[slot] = row;
        auto* livery = dynamic_cast<Material_Z*>(material.Get());
        // A failure does not end the loop, so the later rows still get their bitmap requests.
        if (requestBitmaps && (livery == nullptr || livery->RequestBitmaps(Material_Z::kAllLayers, kLiveryBitmapPriority) == nullptr))
            loaded = false;
    }
    return out.count > 0 && loaded;
}

bool Skel_Z::ApplyLivery(RigLibrary* library, int32_t n)
{
    RigLiveryMaterials found;
    if (!FindLiveryMaterials(library, n, found, false))
        return false;
    for (int32_t i = 0; i < found.count; ++i) {
        RigRow& row = rig.rows[static_cast<size_t>(found.rows[i])];
        row.livery = found.materials[i];
        char placeholder[32];
        // The meshes are bound by a placeholder name without the livery number: row 1 gives
        // LIVERY_XX_LOD2.
        std::snprintf(placeholder, sizeof(placeholder), "LIVERY_XX_LOD%d", found.rows[i] + 1);
        const NameKey_Z key = NameKeyOf(placeholder);
        for (RigLink& link : row.links)
            if (auto* mesh = link.linkNode ? dynamic_cast<NodeObject_Z*>(link.linkNode->object) : nullptr)
                mesh->BindMaterial(link.linkNode->datas, key, found.materials[i]);
    }
    return true;
}
