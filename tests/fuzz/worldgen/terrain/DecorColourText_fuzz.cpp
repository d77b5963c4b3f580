// Arbitrary bytes as a decor colour text: the reader stays inside the text and never changes a
// palette entry's alpha.

#include "worldgen/terrain/DecorColourText.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<DecorObjectParameters> block = std::make_unique<DecorObjectParameters>();
    float alphas[DecorObjectParameters::kColourCount];
    for (int i = 0; i < DecorObjectParameters::kColourCount; ++i)
        alphas[i] = block->ColourAt(i).a;
    DecorColourText::Read(reinterpret_cast<const char*>(data), size, *block);
    for (int i = 0; i < DecorObjectParameters::kColourCount; ++i) {
        if (block->ColourAt(i).a != alphas[i])
            std::abort();
    }
    return 0;
}
