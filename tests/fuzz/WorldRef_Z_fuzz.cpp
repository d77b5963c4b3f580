// Feeds arbitrary bytes as a stored world reference: a payload is either refused whole or loads
// and links; the reference is then inserted under a node of a world and removed again.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldRef_Z.h"

#include <cstddef>
#include <cstdint>

namespace {

// A class manager with an attach node and a piece (keys 1, 2 under 1, 3 under 1) that stored
// keys can name.
struct Setup {
    Setup()
    {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        classes.Init();
        classes.RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
        classes.RegisterClass(nullptr, "WorldRef_Z", &Construct<WorldRef_Z>);
        gData.classManager = &classes;
        attach = classes.NewNamedObject(NameKeyOf("Node_Z"), 0xA77AC4);
        auto* piece = static_cast<Node_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Node_Z"), 1)));
        for (NameKey_Z key : {2u, 3u})
            Node_Z::AttachTo(classes.NewNamedObject(NameKeyOf("Node_Z"), key), *piece, false);
    }
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ClassManager_Z classes;
    Handle_Z attach;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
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
