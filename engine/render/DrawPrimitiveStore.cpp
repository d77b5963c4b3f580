/*
 * Keeps draw items in one pool and a copy of each shown item's bounding sphere in its layer's
 * pool. An item's layerEntry and the entry's item index refer to each other, so showing, hiding
 * and moving must keep both sides in step. Index 0 means none in both pools.
 */
#include "engine/render/DrawPrimitiveStore.h"

uint16_t DrawPrimitiveStore::Create(const DrawItemBody& body)
{
    // Show, Hide and Move index layers with body.layer unchecked, so a layer out of range is
    // refused here.
    if (items.GetUsedCount() >= itemRoom || body.layer >= kWorldLayerCount)
        return 0;
    const uint16_t item = items.Take();
    if (item != 0)
        items[item].body = body;
    return item;
}

void DrawPrimitiveStore::Release(uint16_t item)
{
    if (!IsItem(item))
        return;
    // Hidden first, while the item still holds its layer and entry; otherwise the list would keep
    // an entry for a freed item.
    Hide(item);
    items.Free(item);
}

void DrawPrimitiveStore::Show(uint16_t item)
{
    if (!IsItem(item) || items[item].layerEntry != 0)
        return;
    DrawItem& drawn = items[item];
    SlotPool<DrawLayerEntry>& layer = layers[drawn.body.layer];
    const uint16_t entry = layer.Take();
    // A full layer list leaves the item hidden with layerEntry still 0, so a later Show can try
    // again.
    if (entry == 0)
        return;
    DrawLayerEntry& listed = layer[entry];
    listed.centre[0] = drawn.body.sphere[0];
    listed.centre[1] = drawn.body.sphere[1];
    listed.centre[2] = drawn.body.sphere[2];
    listed.radius = drawn.body.sphere[3];
    listed.item = item;
    drawn.layerEntry = entry;
}

void DrawPrimitiveStore::Hide(uint16_t item)
{
    if (!IsItem(item) || items[item].layerEntry == 0)
        return;
    DrawItem& drawn = items[item];
    layers[drawn.body.layer].Free(drawn.layerEntry);
    drawn.layerEntry = 0;
}

void DrawPrimitiveStore::Move(uint16_t item, const Vec3f& position)
{
    if (!IsItem(item))
        return;
    DrawItem& drawn = items[item];
    drawn.body.sphere[0] = position.x;
    drawn.body.sphere[1] = position.y;
    drawn.body.sphere[2] = position.z;
    drawn.body.matrix.SetTranslation(position);
    if (drawn.layerEntry != 0) {
        DrawLayerEntry& listed = layers[drawn.body.layer][drawn.layerEntry];
        listed.centre[0] = position.x;
        listed.centre[1] = position.y;
        listed.centre[2] = position.z;
    }
}

void DrawPrimitiveStore::Move(uint16_t item, const Vec3f& position, float value)
{
    if (!IsItem(item))
        return;
    Move(item, position);
    items[item].moveValue = value;
}

void DrawPrimitiveStore::Clear()
{
    items.Clear(false);
    for (SlotPool<DrawLayerEntry>& layer : layers)
        layer.Clear(false);
}
