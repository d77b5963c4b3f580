// Feeds arbitrary bytes as a stored scene node: a node that loads must update and invert without
// trouble whatever its stored fields hold.

#include "engine/kernel/ByteReader.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMatrixPools pools;
    Node_Z node;
    ByteReader reader(data, size);
    if (!node.Load(reader))
        return 0;
    node.LinkHandles();
    node.PostLink();
    node.flags |= Node_Z::kTransformDirty;
    node.Update();
    node.GetInverseWorldMatrix();
    node.EnsureRotationMatrix();
    return 0;
}
