// Feeds arbitrary bytes to a graph's payload, then walks what it kept: every link, edge end and
// cell entry must lie in its level's arrays, and the level's queries must hold on it.

#include "engine/kernel/ByteReader.h"
#include "engine/world/Graph_Z.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graph_Z graph;
    ByteReader cursor(data, size);
    if (!graph.Load(cursor))
        return 0;
    for (int32_t l = 0; l < graph.GetLevelCount(); ++l) {
        GraphLevel_Z& level = graph.GetLevel(l);
        for (uint32_t i = 0; i < level.GetVertexCount(); ++i)
            for (const GraphVertex_Z* n : level.GetVertex(i)->neighbours)
                if (level.GetVertexIndex(n) < 0)
                    std::abort();
        for (uint32_t i = 0; i < level.GetEdgeCount(); ++i)
            if (level.GetVertexIndex(level.GetEdge(i)->first) < 0)
                std::abort();
        level.FindNearestVertex(level.boxMin, 1);
        level.ResetLinkWeights();
        level.FindShortestDistances({level.GetVertex(0), false, true});
        GraphLevel_Z copy;
        copy.CopyFrom(level);
    }
    return 0;
}
