// Feeds arbitrary bytes to the light's payload reader.

#include "engine/kernel/ByteReader.h"
#include "engine/world/Light_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"Light_Z", &Construct<Light_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Light_Z"), 1);
    auto* light = static_cast<Light_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    // Minimize runs only on an accepted payload, whereas the Delete below runs on both paths, so
    // the light made for this input is removed even when its bytes were refused.
    if (light->Load(reader))
        light->Minimize();
    classes.Delete(handle, false);
    return 0;
}
