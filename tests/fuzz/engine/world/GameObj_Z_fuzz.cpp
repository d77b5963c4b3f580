// Feeds arbitrary bytes to the small resource readers: a game-object library, a byte block, a
// text, a light description, an emitter and a stored handle list.

#include "engine/geometry/Emiter_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/HandleList.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/LightData_Z.h"

#include <cstddef>
#include <cstdint>

namespace {

// Built once, on the first input, because the entry point holds it in a static. The manager and
// the Emiter_Z with key 7 stay alive across inputs, while the library object is made and deleted
// for each one. The searches below ask for the same key 7.
struct GameObjZFuzzSetup {
    GameObjZFuzzSetup()
    {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        classes.Init();
        classes.RegisterClass(nullptr, "GameObj_Z", &Construct<GameObj_Z>);
        classes.RegisterClass(nullptr, "Emiter_Z", &Construct<Emiter_Z>);
        gData.classManager = &classes;
        classes.NewNamedObject(NameKeyOf("Emiter_Z"), 7);
    }
    ClassManager_Z classes;
};

// Each call starts a new reader at the first byte, so every object sees the whole input rather
// than what the previous one left. The result of Load is dropped: a refused payload is a normal
// outcome here.
template <class T>
void Feed(T& object, const uint8_t* data, size_t size)
{
    ByteReader reader(data, size);
    object.Load(reader);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameObjZFuzzSetup setup;
    ClassManager_Z& classes = setup.classes;
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("GameObj_Z"), 0x6A3);
    auto* library = static_cast<GameObj_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (library->Load(reader)) {
        library->LinkHandles();
        library->Find(7, 15);
        library->FindVariant(7, 1);
        library->Mark();
    }
    // Runs whether or not the load succeeded; the manager outlives this call, so the library must
    // not stay in it under the same key.
    classes.Delete(handle, false);

    Binary_Z block;
    Feed(block, data, size);
    Txt_Z text;
    Feed(text, data, size);
    // The file pointer may be null, and then no line is read. The loop ends when ReadLine returns
    // false, and the size passed is that of the 64-byte buffer.
    if (File_Z* file = text.GetFile()) {
        char line[64];
        while (file->ReadLine(line, sizeof(line))) {
        }
    }
    LightData_Z light;
    Feed(light, data, size);
    Emiter_Z emiter;
    Feed(emiter, data, size);

    HandleList list;
    ByteReader listReader(data, size);
    if (LoadHandleList(list, listReader)) {
        LinkHandleList(list);
        Handle_Z out;
        FindInHandleList(list, out, 7);
        MarkHandleList(list);
    }
    return 0;
}
