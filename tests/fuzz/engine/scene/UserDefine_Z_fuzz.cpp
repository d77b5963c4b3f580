// Feeds arbitrary bytes as a stored user define: whatever it holds, the keyword readers stay
// within their buffers and the value list.

#include "engine/kernel/ByteReader.h"
#include "engine/scene/UserDefine_Z.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UserDefine_Z text;
    ByteReader reader(data, size);
    if (!text.Load(reader))
        return 0;
    text.HasLine("NOSHADOW");
    char line[16];
    text.FindLine("DYN_", line, sizeof(line));
    text.FindLine("");
    int32_t values[64];
    if (text.ReadDistActive(values, 64) > 64)
        __builtin_trap();
    while (text.NextLine() != nullptr) {
    }
    return 0;
}
