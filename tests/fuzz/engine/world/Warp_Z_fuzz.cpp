// Feeds arbitrary bytes to a warp's payload, then links it and asks whether it is drawable. A
// refused read leaves the warp's defaults and its empty lists.

#include "engine/kernel/ByteReader.h"
#include "engine/world/WarpPc_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"WarpPc_Z", &Construct<WarpPc_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("WarpPc_Z"), 7);
    auto* warp = static_cast<WarpPc_Z*>(classes.Resolve(handle));
    ByteReader cursor(data, size);
    if (!warp->Load(cursor)) {
        if (warp->flags != 0 || warp->distance != 50.0f || warp->nodeAnims.GetCount() != 0 || warp->root.Value() != 0)
            std::abort();
    }
    warp->LinkHandles();
    WarpPc_Z::IsWarpDrawable(*warp);
    warp->Update();
    classes.Delete(handle, false);
    return 0;
}
