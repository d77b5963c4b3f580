// Arbitrary text as a line of the decor parameter file, read as a colour line with a fixed key and
// with its own first 16 characters as the key: the cursor never leaves the text, alpha never
// changes, and a refused line changes nothing.

#include "worldgen/terrain/DecorObjectParameters.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<DecorObjectParameters> block = std::make_unique<DecorObjectParameters>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string ownKey = text.substr(0, DecorObjectParameters::kKeyLength);
    ownKey.resize(DecorObjectParameters::kKeyLength, '_');
    for (const std::string& key : {std::string("COULEUR_SABLE_01"), ownKey}) {
        block->SetColour(5, {0.5f, 0.5f, 0.5f, 0.75f});
        const char* cursor = text.c_str();
        const bool read = DecorObjectParameters::ReadColourLine(key.c_str(), cursor, *block, 5);
        const DecorObjectParameters::Colour& colour = block->ColourAt(5);
        if (cursor < text.c_str() || cursor > text.c_str() + text.size() || colour.a != 0.75f)
            std::abort();
        if (!read && (cursor != text.c_str() || colour.r != 0.5f || colour.g != 0.5f || colour.b != 0.5f))
            std::abort();
    }
    return 0;
}
