// Feeds arbitrary bytes to a fog description's payload, then to a fog volume's payload, then
// binds the volume to a node carrying the description. A refused read leaves the defaults.

#include "engine/kernel/ByteReader.h"
#include "engine/world/HFogData_Z.h"
#include "engine/world/HFog_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes =
        FuzzClassManager({{"HFogData_Z", &Construct<HFogData_Z>}, {"HFog_Z", &Construct<HFog_Z>}});
    const Handle_Z dataHandle = classes.NewNamedObject(NameKeyOf("HFogData_Z"), 7);
    const Handle_Z fogHandle = classes.NewNamedObject(NameKeyOf("HFog_Z"), 8);
    auto* fogData = static_cast<HFogData_Z*>(classes.Resolve(dataHandle));
    auto* fog = static_cast<HFog_Z*>(classes.Resolve(fogHandle));
    ByteReader cursor(data, size);
    if (!fogData->Load(cursor) && (fogData->enabled != 0 || fogData->GetFlags() != ObjectDatas_Z::kFlagFromFile))
        std::abort();
    if (!fog->Load(cursor) && (fog->enabled != 0 || fog->size.x != 1.0f))
        std::abort();
    const Float4 plane = HFogData_Z::GetFogPlane(Mat4x4::Identity(), fogData);
    if (fogData->enabled == 0 && plane.w != 255.0f)
        std::abort();
    classes.Delete(fogHandle, false);
    classes.Delete(dataHandle, false);
    return 0;
}
