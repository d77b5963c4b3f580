#include "worldgen/terrain/DrawCommandQueue.h"

#include <algorithm>

void DrawCommandQueue::SizeDrawItems(int32_t requested)
{
    drawItemCapacity = std::clamp(requested, 0, kMaxDrawItems);
}
