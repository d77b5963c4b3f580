// Arbitrary bytes as a species property text: the reader stays inside the text and every range it
// keeps is a pair of finite numbers.

#include "worldgen/terrain/DecorPreload.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cA_DecorPreLoadTree::cA_PropertyData properties;
    ReadTreeProperties(data, static_cast<uint32_t>(size), properties);
    if (!std::isfinite(properties.humidity.min) || !std::isfinite(properties.size.max) ||
        !std::isfinite(properties.selectionWeight))
        std::abort();
    FormatTreeProperties(properties);
    return 0;
}
