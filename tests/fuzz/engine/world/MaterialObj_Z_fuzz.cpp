// Feeds arbitrary bytes as a stored material library and as a material: both are refused whole
// or load, link and answer their searches.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/MaterialObj_Z.h"

#include <cstddef>
#include <cstdint>

namespace {

// Creates three materials that live for the whole run. The searches below use the same values, 1,
// 2 and 0x80000000; the last has only its top bit set, so it would turn negative in a signed
// 32-bit comparison.
struct MaterialObjZFuzzSetup {
    MaterialObjZFuzzSetup()
    {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        classes.Init();
        classes.RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
        classes.RegisterClass(nullptr, "MaterialObj_Z", &Construct<MaterialObj_Z>);
        // gData keeps plain addresses of this object's members, so the setup has to outlive every
        // input; the static in the entry point ensures that.
        gData.classManager = &classes;
        gData.materialManager = &materials;
        for (NameKey_Z key : {1u, 2u, 0x80000000u})
            classes.NewNamedObject(NameKeyOf("Material_Z"), key);
    }
    ClassManager_Z classes;
    MaterialManager_Z materials;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MaterialObjZFuzzSetup setup;
    ClassManager_Z& classes = setup.classes;
    const Handle_Z libraryHandle = classes.NewNamedObject(NameKeyOf("MaterialObj_Z"), 0x11B);
    auto* library = static_cast<MaterialObj_Z*>(classes.Resolve(libraryHandle));
    ByteReader reader(data, size);
    if (library->Load(reader)) {
        library->LinkHandles();
        library->Find(2);
        library->FindInGroups(1, 0x80000000u);
        library->Mark();
    }
    // The library goes before the material part starts, so the two halves share only the manager
    // and the three lasting materials.
    classes.Delete(libraryHandle, false);

    const Handle_Z materialHandle = classes.NewObject(NameKeyOf("Material_Z"), 0x3A7);
    auto* material = static_cast<Material_Z*>(classes.Resolve(materialHandle));
    // A second reader begins again at byte 0: the same input is tried once as a library and once
    // as a single material.
    ByteReader materialReader(data, size);
    if (material->Load(materialReader)) {
        material->LinkHandles();
        material->UpdateTransform();
        material->GetStreamState();
        material->Minimize();
    }
    classes.Delete(materialHandle, false);
    return 0;
}
