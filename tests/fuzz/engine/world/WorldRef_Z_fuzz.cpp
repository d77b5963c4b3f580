// Feeds arbitrary bytes as a stored world reference: a payload is either refused whole or loads
// and links; the reference is then inserted under a node of a world and removed again.

#include "engine/kernel/ByteReader.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "tests/support/FuzzClassManager.h"
#include "tests/support/FuzzMatrixPools.h"
#include "tests/support/FuzzNodeTree.h"

#include <cstddef>
#include <cstdint>

namespace {

// The fuzz classes with an attach node and a piece (keys 1, 2 under 1, 3 under 1) that stored
// keys can name.
struct WorldRefZFuzzSetup {
    WorldRefZFuzzSetup()
    {
        attach = classes.NewNamedObject(NameKeyOf("Node_Z"), 0xA77AC4);
        AddFuzzNodeTree(classes);
    }
    FuzzMatrixPools pools;
    ClassManager_Z& classes =
        FuzzClassManager({{"Node_Z", &Construct<Node_Z>}, {"WorldRef_Z", &Construct<WorldRef_Z>}});
    Handle_Z attach;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WorldRefZFuzzSetup setup;
    ClassManager_Z& classes = setup.classes;
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("WorldRef_Z"), 0x5EED);
    auto* reference = static_cast<WorldRef_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (reference->Load(reader)) {
        reference->LinkHandles();
        reference->PostLink();
        reference->Finalize();
        reference->Insert(setup.attach);
        reference->Refresh();
        reference->flags |= WorldRef_Z::kFlagRemovable;
        reference->Remove();
        reference->Mark();
    }
    classes.Delete(handle, false);
    return 0;
}
