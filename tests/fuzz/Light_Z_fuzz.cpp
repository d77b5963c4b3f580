// Feeds arbitrary bytes to the light's payload reader.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Light_Z.h"

#include <cstddef>
#include <cstdint>

namespace {

// Builds the class manager on the first call and reuses it for every later input. It is never
// deleted, so no destructor runs for it at exit.
ClassManager_Z& FuzzClasses()
{
    static ClassManager_Z* classes = [] {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        auto* c = new ClassManager_Z;
        c->Init();
        c->RegisterClass(nullptr, "Light_Z", &Construct<Light_Z>);
        gData.classManager = c;
        return c;
    }();
    return *classes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClasses();
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Light_Z"), 1);
    auto* light = static_cast<Light_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    // Minimize runs only on a light whose payload was accepted.
    if (light->Load(reader))
        light->Minimize();
    // Done for refused payloads too, so the next input can create key 1 afresh.
    classes.Delete(handle, false);
    return 0;
}
