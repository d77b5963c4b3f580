#include "platform/os/SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A save file as the save device reads it. The first two bytes are the payload size the caller
// asks for (little-endian); the rest is the file. The key and gamer are the seed's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t asked = data[0] | (data[1] << 8);
    DataProtection::Secret key{};
    key.fill(0x11);
    const DataProtection protection(key);
    SaveFile::MemorySource source(data + 2, size - 2);
    std::vector<uint8_t> buffer(asked);
    const int32_t result = SaveFile::Read(source, protection, "Ana", buffer.data(), asked);
    if (result != 0 && result != 7 && result != 8 && result != 23)
        __builtin_trap();
    return 0;
}
