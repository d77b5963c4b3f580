// Arbitrary bytes as the payload of a generated-world surface: either exactly 131 bytes are
// taken, or the load is refused and the record keeps its defaults.

#include "engine/kernel/ByteReader.h"
#include "engine/world/GenWorldSurface_Z.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GenWorldSurface_Z surface;
    ByteReader reader(data, size);
    if (surface.Load(reader)) {
        if (reader.Position() != GenWorldSurface_Z::kPayloadBytes || surface.placement.EffectiveShape() > 6)
            std::abort();
    } else if (surface.placement.bytes[0] != 128 || surface.placement.values[0] != 1.0f ||
               !surface.placement.object.IsNull()) {
        std::abort();
    }
    return 0;
}
