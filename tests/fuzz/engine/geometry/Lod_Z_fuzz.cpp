// Feeds arbitrary bytes to the level-of-detail reader, tables included; the named spheres of an
// object read are then looked up as the movers do, its volumes walked, and the object minimised.

#include "engine/geometry/Lod_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    Lod_Z lod;
    ByteReader cursor(data, size);
    if (!lod.Load(cursor))
        return 0;
    Sphere found;
    for (const char* name : {"DURL", "DUR_ADD", "COLLECT", "STRENGTH"})
        lod.FindNamedSphere(NameKeyOf(name), found);
    uint32_t cursorAt = 0;
    while (lod.FindSphere(cursorAt, NameKeyOf("DURL")) != nullptr) {
    }
    cursorAt = 0;
    while (lod.FindBox(cursorAt, 0) != nullptr) {
    }
    lod.CountSpheres(~0u, 0);
    lod.CountBoxes(~0u, 0);
    lod.Minimize();
    return 0;
}
