// Feeds arbitrary bytes to the mesh data reader (flag word and silhouette lists); a payload read is
// copied and searched for its silhouette edges along a few directions.

#include "engine/geometry/MeshData_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    MeshData_Z meshData;
    ByteReader reader(data, size);
    if (!meshData.Load(reader))
        return 0;
    MeshData_Z copy;
    copy.CopyArrays(meshData);
    DynArray_Z<uint32_t, 8> edges;
    for (const Vec3f& direction : {Vec3f(1.0f, 1.0f, 1.0f), Vec3f(0.0f, -1.0f, 0.0f)}) {
        edges.Clear();
        copy.FindSilhouetteEdges(direction, edges, 4);
        meshData.FindSilhouetteEdges(direction, edges, 64);
    }
    return 0;
}
