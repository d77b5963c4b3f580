// Arbitrary text as a skeleton text: a refused text leaves the skeleton as it was; an accepted one
// has every bone's parent before it.

#include "tools/payloads/SkelText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SkelText skeleton;
    skeleton.name = "UNTOUCHED";
    std::string error;
    if (!SkelText::Parse(std::string(reinterpret_cast<const char*>(data), size), skeleton, error)) {
        if (skeleton.name != "UNTOUCHED" || error.empty())
            std::abort();
        return 0;
    }
    for (size_t i = 0; i < skeleton.payload.bones.size(); ++i)
        if (skeleton.payload.bones[i].parent >= static_cast<int32_t>(i))
            std::abort();
    return 0;
}
