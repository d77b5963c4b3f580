// Arbitrary text as a park outline: a refused outline leaves both outputs empty; an accepted one is
// closed, its split list runs from 0 to -1 in ascending order, and its pieces go into a road store.

#include "worldgen/roads/ParkOutlines.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/roads/SvgOutline.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Vec2f> points;
    std::vector<int32_t> splits;
    const int32_t count = ParseSvgOutline(text, points, splits);
    if (count < 0) {
        if (!points.empty() || !splits.empty())
            std::abort();
        return 0;
    }
    if (count != static_cast<int32_t>(points.size()) || count > svgoutline::kMaxPoints || splits.size() < 2 ||
        splits.front() != 0 || splits.back() != -1 || !std::is_sorted(splits.begin(), splits.end() - 1))
        std::abort();
    StockRoads roads;
    AddOutlineRoads(points, splits, 13, roads);
    return 0;
}
