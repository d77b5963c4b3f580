// Feeds arbitrary bytes to the mesh readers: the leading part of a mesh, its whole payload
// (lists, geometry block into renderer buffers, channel block, packed points), and the geometry
// and channel blocks on their own; a mesh read is then queried along its edges and elements.

#include "engine/geometry/MeshChannels.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/AnimNameTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    Renderer_Z renderer;
    AnimNameTable names;

    MeshPc_Z mesh;
    ByteReader keyReader(data, size);
    mesh.ReadKey(keyReader);
    ByteReader payloadReader(data, size);
    if (mesh.LoadPayload(payloadReader, renderer, &names)) {
        Vec3f point;
        for (uint32_t edge = 0; edge <= mesh.GetEdgeCount(); ++edge) {
            mesh.CurveLengthAt(Mat4x4::Identity(), edge, 0.5f, &point);
            mesh.CurveParamAtLength(Mat4x4::Identity(), edge, 1.0f, point);
        }
        for (const MeshDrawRecord& record : mesh.geometry.draws)
            mesh.geometry.AdSurfaceOf(record);
    }
    uint32_t cursor = 0;
    while (mesh.NextElementA(cursor, 0xFFFFFFFFu, 0))
        ;
    mesh.geometry.Release(renderer);

    MeshGeometry geometry;
    ByteReader geometryReader(data, size);
    if (geometry.Read(geometryReader, renderer))
        geometry.Release(renderer);

    MeshChannels channels;
    ByteReader channelReader(data, size);
    channels.Read(channelReader, &names);
    return 0;
}
