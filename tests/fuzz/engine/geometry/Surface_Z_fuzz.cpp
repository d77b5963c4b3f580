// Feeds arbitrary bytes to the surface reader; every face of a surface read is then evaluated
// (control net, point, tangents, texture directions) and the surface minimised.

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    Surface_Z surface;
    ByteReader cursor(data, size);
    if (!surface.Load(cursor))
        return 0;
    for (const SurfaceFace& face : surface.faces) {
        Vec3f alongT;
        Vec3f alongS;
        SurfacePatch::Evaluate(surface, face, 0.5f, 0.25f, alongT, alongS);
        Vec3f direction;
        SurfacePatch::TextureTangent(0.5f, 0.5f, surface, face, direction, Vec2f(1.0f, 0.0f));
        Surface_Z::GetTextureDirection(face, surface, direction);
    }
    for (uint32_t i = 0; i <= surface.pathCurves.GetCount(); ++i)
        surface.GetEdge(i);
    surface.Minimize();
    return 0;
}
