// Feeds arbitrary bytes as a stored world: a payload is either refused whole or loads, links and
// registers in the world manager, and the world then goes again without trouble.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldManager_Z.h"
#include "engine/scene/World_Z.h"

#include <cstddef>
#include <cstdint>

namespace {

// A class manager with a small node tree under the keys 1 (root) and 2, 3 (children), so that
// stored keys can name live objects.
struct Setup {
    Setup()
    {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        classes.Init();
        classes.RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
        classes.RegisterClass(nullptr, "World_Z", &Construct<World_Z>);
        gData.classManager = &classes;
        gData.worldManager = &worlds;
        auto* root = static_cast<Node_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Node_Z"), 1)));
        for (NameKey_Z key : {2u, 3u})
            Node_Z::AttachTo(classes.NewNamedObject(NameKeyOf("Node_Z"), key), *root, false);
    }
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ClassManager_Z classes;
    WorldManager_Z worlds;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    ClassManager_Z& classes = setup.classes;
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("World_Z"), 0x5EED);
    auto* world = static_cast<World_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (world->Load(reader)) {
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        world->Activate();
        world->Update(1.0f / 30.0f);
        world->Reset();
        Sphere sphere;
        world->GetLastZone(sphere);
        world->FindObjectByKey(2);
        world->Mark();
        world->Deactivate();
        setup.worlds.RemoveWorld(handle, false);
    }
    classes.Delete(handle, false);
    return 0;
}
