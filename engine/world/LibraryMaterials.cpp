/*
 * Forwards two material requests: a lookup to the system data, with a null handle when there is no
 * system data, and a replacement to the object's own BindMaterial.
 */
#include "engine/world/LibraryMaterials.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/world/SystemDatas_Z.h"

Handle_Z FindLibraryMaterial(uint32_t groupKey, NameKey_Z materialKey)
{
    const SystemDatas_Z* system = gData.systemDatas;
    return system != nullptr ? system->FindMaterialInGroups(groupKey, materialKey) : Handle_Z();
}

bool ReplaceObjectMaterial(NodeObject_Z& object, ObjectDatas_Z* datas, NameKey_Z materialKey, Handle_Z material)
{
    return object.BindMaterial(datas, materialKey, material);
}
