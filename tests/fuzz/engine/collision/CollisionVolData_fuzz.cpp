// Feeds arbitrary bytes to the collision-volume payload reader; a volume read is then tested
// against a sphere through all its boxes.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/collision/CollisionVolData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    CollisionVolData volume;
    ByteReader cursor(data, size);
    if (!ReadCollisionVolPayload(cursor, volume))
        return 0;
    RayHit hit;
    FirstTouchedVolumeBox(volume, Mat4x4::Identity(), Sphere{Vec3f(0.0f, 0.0f, 0.0f), 1.0f}, hit);
    return 0;
}
