// Feeds arbitrary bytes to a warp's payload, then links it (which builds its box faces on the null
// renderer) and asks whether it is drawable. A refused read leaves the warp's defaults and its
// empty lists.

#include "engine/kernel/ByteReader.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/world/WarpPc_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool rendered = NullRenderer_Z::Install(320, 240);
    (void)rendered;
    ClassManager_Z& classes = FuzzClassManager({{"WarpPc_Z", &Construct<WarpPc_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("WarpPc_Z"), 7);
    auto* warp = static_cast<WarpPc_Z*>(classes.Resolve(handle));
    ByteReader cursor(data, size);
    if (!warp->Load(cursor)) {
        if (warp->flags != 0 || warp->distance != 50.0f || warp->nodeAnims.GetCount() != 0 || warp->root.Value() != 0)
            std::abort();
    }
    warp->LinkHandles();
    if (warp->GetFaceBuffer() == nullptr || warp->GetFaceRecords().GetCount() != 6)
        std::abort();
    WarpPc_Z::IsWarpDrawable(*warp);
    warp->Update();
    classes.Delete(handle, false);
    return 0;
}
