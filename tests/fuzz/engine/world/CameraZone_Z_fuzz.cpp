// Feeds arbitrary bytes as a stored camera zone (the zone payload, then the camera arrays): a zone
// that loads must answer its point and camera queries without reading outside its arrays.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/SplineZone_Z.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    SplineZone_Z plain;
    ByteReader plainReader(data, size);
    if (plain.Load(plainReader)) {
        int32_t polygon = -1;
        for (float x : {-1.0f, 0.0f, 5.0f, 50.0f, 1e6f})
            plain.FindPolygonAt({x, 0.0f, x * 0.5f}, polygon);
        plain.MarkZone();
        plain.Minimize();
    }
    CameraZone_Z zone;
    ByteReader reader(data, size);
    if (!zone.Load(reader))
        return 0;
    for (float x : {-1.0f, 0.0f, 5.0f, 50.0f, 1e6f}) {
        CameraZoneHit hit;
        if (zone.GetCameraAt({x, 1.0f, x}, hit)) {
            CameraZonePlacement placement;
            zone.PlaceCamera(hit, {x, 0.0f, x}, {x, 2.0f, x}, placement);
            zone.FixedCamera(hit, placement);
            zone.BlendCamera({x, 0.0f, x}, {0.0f, 0.0f, 0.0f}, hit, placement);
        }
    }
    zone.MarkZone();
    return 0;
}
