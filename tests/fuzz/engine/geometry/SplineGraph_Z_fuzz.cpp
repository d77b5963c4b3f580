// Feeds arbitrary bytes to a spline graph's payload: a refused read keeps it empty, a kept one
// holds texts that end with a zero, and minimizing frees them.

#include "engine/geometry/SplineGraph_Z.h"
#include "engine/kernel/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SplineGraph_Z graph;
    ByteReader cursor(data, size);
    if (!graph.Load(cursor)) {
        if (graph.words.GetCount() != 0 || graph.texts[0].GetCount() != 0)
            std::abort();
        return 0;
    }
    for (const auto& list : graph.texts)
        for (const SplineGraphText& t : list)
            if (t.text[t.length] != '\0')
                std::abort();
    graph.Minimize();
    return 0;
}
