// Feeds arbitrary bytes as a stored world: a payload is either refused whole or loads, links and
// registers in the world manager, and the world then goes again without trouble.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "tests/support/FuzzClassManager.h"
#include "tests/support/FuzzMatrixPools.h"
#include "tests/support/FuzzNodeTree.h"

#include <cstddef>
#include <cstdint>

namespace {

// The fuzz classes with a small node tree, and the world manager that worlds register in.
struct WorldZFuzzSetup {
    WorldZFuzzSetup()
    {
        gData.worldManager = &worlds;
        AddFuzzNodeTree(classes);
    }
    FuzzMatrixPools pools;
    ClassManager_Z& classes =
        FuzzClassManager({{"Node_Z", &Construct<Node_Z>}, {"World_Z", &Construct<World_Z>}});
    WorldManager_Z worlds;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WorldZFuzzSetup setup;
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
