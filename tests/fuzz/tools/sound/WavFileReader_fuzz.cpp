// Feeds arbitrary bytes to the WAVE file reader of the sound tools.

#include "tools/sound/WavFileReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WavFileContent content;
    std::string error;
    if (ReadWavFile(data, size, content, error) && content.samples.size() % (content.channels * content.bits / 8) != 0)
        __builtin_trap();
    return 0;
}
