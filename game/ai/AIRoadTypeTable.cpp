#include "game/ai/AIRoadTypeTable.h"

#include <iterator>

namespace {

// Our own values, in road type order. Paved roads count wholly as road and cost least; trails and
// forest ways mix in more of the off-road values and cost a little more; gulches are no roads.
constexpr AIRoadTypeEntry kEntries[] = {
    {0.2f, 0.08f},  // 0 invisible trail
    {0.2f, 0.08f},  // 1 invisible trail C
    {0.2f, 0.08f},  // 2 invisible trail B
    {0.2f, 0.08f},  // 3 invisible trail A
    {0.4f, 0.06f},  // 4 small trail
    {0.5f, 0.05f},  // 5 wide trail
    {0.6f, 0.04f},  // 6 double track
    {0.4f, 0.06f},  // 7 very small forest way
    {0.5f, 0.05f},  // 8 small forest way
    {0.6f, 0.04f},  // 9 wide forest way
    {0.9f, 0.02f},  // 10 road without lines
    {1.0f, 0.01f},  // 11 road
    {1.0f, 0.01f},  // 12 double road
    {0.7f, 0.03f},  // 13 park dirt
    {0.0f, 0.50f},  // 14 gulch
    {1.0f, 0.01f},  // 15 park tarmac
    {0.8f, 0.02f},  // 16 flat park
    {1.0f, 0.01f},  // 17 bridge
    {1.0f, 0.00f},  // 18 highway
    {1.0f, 0.00f},  // 19 runway
    {0.6f, 0.04f},  // 20 bumpy park
};
constexpr AIRoadTypeEntry kOpenGround{0.0f, 1.0f};

} // namespace

const AIRoadTypeEntry& AIRoadTypeTable(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(std::size(kEntries)))
        return kOpenGround;
    return kEntries[type];
}
