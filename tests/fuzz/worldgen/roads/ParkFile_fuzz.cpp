// Arbitrary text as a park file: each park line is read, its outline name checked against the
// park folder (which holds no outlines here), and whatever parks come in leave a built grid.

#include "worldgen/roads/StockATVs.h"
#include "worldgen/roads/StockRoads.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StockRoads roads;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int32_t parks = StockATVs::ImportParkText(text, "/nonexistent-park-folder", roads);
    if (parks != 0 || roads.GetNbItems() != 0)
        std::abort();
    return 0;
}
