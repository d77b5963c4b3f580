// Feeds arbitrary bytes to the stored camera: its key part, then its 12-byte payload, then the
// link of its target key. A refused read leaves the camera's defaults.

#include "engine/kernel/ByteReader.h"
#include "engine/world/Camera_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"Camera_Z", &Construct<Camera_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Camera_Z"), 7);
    auto* camera = static_cast<Camera_Z*>(classes.Resolve(handle));
    ByteReader cursor(data, size);
    const bool keyRead = camera->ReadKey(cursor);
    const size_t before = cursor.Remaining();
    if (keyRead && !camera->Load(cursor)) {
        if (cursor.Remaining() != before || camera->GetFov() != Camera_Z::kDefaultFov)
            std::abort();
    }
    camera->LinkHandles();
    classes.Delete(handle, false);
    return 0;
}
