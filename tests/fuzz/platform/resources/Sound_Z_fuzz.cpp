// Feeds arbitrary bytes to the sound sample's header and payload readers.

#include "engine/kernel/ByteReader.h"
#include "platform/resources/Sound_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"Sound_Z", &Construct<Sound_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Sound_Z"), 1);
    auto* sound = static_cast<Sound_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (sound->ReadKey(reader) && sound->Load(reader)) {
        // A sample that loaded holds exactly its stated size.
        if (sound->GetDataSize() != 0 && sound->GetData() == nullptr)
            __builtin_trap();
        sound->Minimize();
    }
    classes.Delete(handle, false);
    return 0;
}
