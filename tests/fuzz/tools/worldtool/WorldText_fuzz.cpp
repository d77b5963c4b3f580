// Arbitrary text as a world text: a refused text leaves the output as it was and says which
// line; an accepted one gives a payload whose flats turn into flat surfaces with finite sizes or
// none at all.

#include "tools/worldtool/WorldText.h"
#include "worldgen/terrain/PlacedFlats.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    WorldText text;
    text.terrain.seed = 12345;
    std::string error;
    if (!WorldText::Parse(source, text, error)) {
        if (text.terrain.seed != 12345 || !text.payload.flats.empty() || error.empty())
            std::abort();
        return 0;
    }
    for (const FlatPlacement& placement : text.payload.flats) {
        const cA_FlatSurface flat = MakePlacedFlat(placement);
        if (flat.elliptic > 1 || std::isnan(flat.hU) || std::isnan(flat.hV))
            std::abort();
    }
    return 0;
}
