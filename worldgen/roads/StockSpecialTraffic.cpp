/*
 * Keeps traffic rectangles in a growing array and finds them again through the base class's grid.
 * Appending only sets the dirty flag, so RebuildIfDirty must run before CollectInRect can list new
 * items.
 */
#include "worldgen/roads/StockSpecialTraffic.h"

#include "worldgen/roads/StockHubs.h"

#include <algorithm>

void StockSpecialTraffic::Clear()
{
    items.Free();
    dirty = 0;
    StockData::Clear();
}

int32_t StockSpecialTraffic::AddItem(int32_t hubIndex, int32_t entryIndex, float x0, float z0, float x1, float z1)
{
    const uint32_t index = items.AddZeroed();
    SpecialTrafficItem& item = items[index];
    item.hubIndex = hubIndex;
    item.entryIndex = entryIndex;
    item.box[0] = QuantizeCoordToInt16(x0);
    item.box[1] = QuantizeCoordToInt16(z0);
    // The far side is capped before quantizing: x0 = 1000 with x1 = 12000 is stored as if x1 were
    // 9000.
    item.box[2] = QuantizeCoordToInt16(std::min(x1, x0 + kMaxSide));
    item.box[3] = QuantizeCoordToInt16(std::min(z1, z0 + kMaxSide));
    dirty = 1;
    return static_cast<int32_t>(index);
}

bool StockSpecialTraffic::RebuildIfDirty()
{
    if (dirty == 0 || items.GetCount() == 0)
        return true;
    // The flag drops before the build, so a failed build is not repeated until another append.
    dirty = 0;
    return BuildGrid(true);
}

int32_t StockSpecialTraffic::CollectInRect(float x0, float z0, float x1, float z1, int32_t* out, int32_t max)
{
    int32_t count = 0;
    StockRect rect;
    BeginRect(rect, x0, z0, x1, z1);
    uint32_t cellCount = 0;
    // An item whose box spans several cells is listed by each; the taken mark keeps the first.
    while (const int32_t* entries = NextRectCell(rect, cellCount)) {
        for (uint32_t k = 0; k < cellCount && count < max; ++k) {
            SpecialTrafficItem& item = Item(entries[k]);
            if ((item.flags & SpecialTrafficItem::kTaken) != 0)
                continue;
            const int16_t* b = item.box;
            // Boxes that merely touch the rectangle's edge count as meeting it.
            if (b[0] * 2.0f > x1 || b[2] * 2.0f < x0 || b[1] * 2.0f > z1 || b[3] * 2.0f < z0)
                continue;
            item.flags |= SpecialTrafficItem::kTaken;
            out[count++] = entries[k];
        }
    }
    // Every mark set above belongs to an index in out, so this loop clears them all; one left
    // behind would hide its item from the next query. The selected bit is kept.
    for (int32_t k = 0; k < count; ++k)
        Item(out[k]).flags &= static_cast<uint8_t>(~SpecialTrafficItem::kTaken);
    return count;
}
