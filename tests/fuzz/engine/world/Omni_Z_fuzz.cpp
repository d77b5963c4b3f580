// Feeds arbitrary bytes to the omni light's payload reader, then links and sizes what it read.

#include "engine/kernel/ByteReader.h"
#include "engine/world/Omni_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"Omni_Z", &Construct<Omni_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Omni_Z"), 1);
    auto* omni = static_cast<Omni_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (omni->Load(reader)) {
        omni->LinkHandles();
        omni->PostLink();
        omni->SetCone(omni->innerAngle, omni->outerAngle);
        omni->Mark();
    }
    classes.Delete(handle, false);
    return 0;
}
