// Feeds arbitrary bytes as a world's stored spatial grid; a grid that loads is resolved onto a few
// nodes and then linked, queried and unlinked, so that damaged lists that slip through show up.

#include "engine/kernel/ByteReader.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>
#include <deque>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMatrixPools pools;
    SeadHandle_Z grid;
    ByteReader reader(data, size);
    if (!grid.Load(reader))
        return 0;

    std::deque<Node_Z> nodes(4);
    grid.ResolveWith([&nodes](uint32_t key) { return &nodes[key & 3]; });
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].bounds = Sphere{{static_cast<float>(i) * 150.0f, 0.0f, 80.0f}, 60.0f};

    SeadResult results[64];
    SeadQuery query(results, 64, 0, 0, 2);
    GrowSeadQueryRect(grid, query, -1000.0f, -1000.0f, 1000.0f, 1000.0f);
    ClearSeadQueryMarks(query);

    for (Node_Z& node : nodes)
        grid.LinkNode(node.displaySeadEntry, node, node.displaySeadRect);
    SeadQuery second(results, 64, 0, 0, 2);
    GrowSeadQueryRect(grid, second, -1000.0f, -1000.0f, 1000.0f, 1000.0f);
    ClearSeadQueryMarks(second);
    for (Node_Z& node : nodes)
        grid.UnlinkNode(node.displaySeadRect, node.displaySeadEntry);
    grid.Compact(4);
    return 0;
}
