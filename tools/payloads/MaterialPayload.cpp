/*
 * Serialises a material and a material library value by value through a ByteWriter. The order of
 * the write calls is the stored layout, so moving, adding or dropping one shifts everything after
 * it. Neither function checks the values it is given.
 */
#include "tools/payloads/MaterialPayload.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Material_Z.h"

#include <algorithm>

void WriteMaterialPayload(ByteWriter& w, const Material_Z& m)
{
    for (float v : m.colour)
        w.WriteF32(v);
    w.WriteF32(m.opacity);
    for (float v : m.colour2)
        w.WriteF32(v);
    w.WriteU32(m.word28);
    w.WriteF32(m.uvM00);
    w.WriteF32(m.uvM01);
    w.WriteI32(m.param52);
    w.WriteI32(m.param56);
    w.WriteF32(m.uvM10);
    w.WriteF32(m.uvM11);
    w.WriteU16(m.layerMask);
    w.WriteU16(m.layerPad);
    w.WriteU32(m.flags);
    w.WriteF32(m.uvOffsetU);
    w.WriteF32(m.uvOffsetV);
    w.WriteF32(m.param84);
    w.WriteF32(m.rotation);
    for (float v : m.colour3)
        w.WriteF32(v);
    for (float v : {m.factor1, m.factor2, m.factor3, m.factor4, m.scrollU, m.scrollV, m.scaleU, m.scaleV, m.extra1,
                    m.extra2})
        w.WriteF32(v);
    for (const Handle_Z& layer : m.layers)
        w.WriteU32(layer.Value());
}

void WriteMaterialLibraryPayload(ByteWriter& w, const std::vector<MaterialGroupContent>& groups)
{
    w.WriteU32(static_cast<uint32_t>(groups.size()));
    for (const MaterialGroupContent& group : groups) {
        // Sorts a copy because the groups are const, so the caller's order stays as it was.
        // Duplicates are kept: keys 9, 3, 3 are written as the count 3, then 3, 3, 9.
        std::vector<NameKey_Z> keys = group.materials;
        std::sort(keys.begin(), keys.end());
        w.WriteU32(group.key);
        w.WriteU32(static_cast<uint32_t>(keys.size()));
        for (NameKey_Z key : keys)
            w.WriteU32(key);
    }
}
