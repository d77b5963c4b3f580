// Arbitrary file contents through the text readers of File_Z, on a memory file, with small
// buffers so that cut words and lines are exercised.
#include "engine/kernel/File_Z.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Empty input has to leave here, since data[0] and the modulo by size below need at least one
    // byte.
    if (size == 0 || size > 0x10000)
        return 0;
    File_Z file;
    if (!file.Open(static_cast<uint32_t>(size), kFileMemory, "fuzz", data))
        return 0;
    // Gives 1 to 16, for example 1 for a first byte of 16, so it stays below the buffer's 17
    // bytes.
    const size_t capacity = 1 + data[0] % 16;
    char buffer[17] = {};
    double value = 0.0;
    for (int step = 0; step < 100000; ++step) {
        const uint32_t before = file.GetPosition();
        bool more = false;
        switch (data[step % size] % 4) {
        case 0:
            more = file.ReadLine(buffer, capacity);
            // A capacity of 1 has room for the terminator alone, so an empty line is accepted
            // there.
            if (more && capacity > 1 && buffer[0] == '\0')
                __builtin_trap();
            break;
        case 1:
            more = file.ReadWord(buffer, capacity);
            break;
        case 2:
            file.ReadFloat(value);
            more = file.SkipSpaces();
            break;
        default:
            file.ReadNumberText(buffer, capacity);
            more = file.SkipSpaces();
            break;
        }
        if (std::strlen(buffer) >= capacity)
            __builtin_trap();
        // A step that leaves the position unchanged ends the run, as it may never reach the end of
        // the file.
        if (!more || file.GetPosition() == before)
            break;
    }
    return 0;
}
