#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/kernel/SlotPool.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/WorldLayer.h"

#include <cstdint>

/// What a create command carries: the data of a new draw item. The store reads the fields named
/// here; the rest belongs to the drawing code of the item's kind.
struct DrawItemBody {
    uint32_t words[4];
    float sphere[4];            ///< bounding-sphere centre x, y, z and radius
    Mat4x4 matrix;
    uint16_t layer;             ///< a WorldLayer
    uint16_t instanceMarker;
    uint8_t payload[116];
};
static_assert(sizeof(DrawItemBody) == 216, "a create command carries 216 bytes");

/// One draw item: its body, its entry in its layer's list (0: hidden) and the value of its last
/// move with a value.
struct DrawItem {
    DrawItemBody body;
    uint16_t layerEntry;
    float moveValue;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// A shown item in its layer's list: its bounding sphere and index.
struct DrawLayerEntry {
    float centre[3];
    float radius;
    uint16_t item;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// The draw items of a generation context, numbered from 1 (0 = none), and one list per world
/// layer of the items shown. Operations on item 0 or on an item not in use do nothing. Filled by
/// the draw command queue's consumer and read by the drawing, both on the main thread.
class DrawPrimitiveStore {
public:
    /// At most room items at once (the pool's own cap still holds).
    void SetItemRoom(int32_t room) { itemRoom = room; }
    /// A new hidden item with body; 0 when the store is full.
    uint16_t Create(const DrawItemBody& body);
    /// Hides the item and frees it.
    void Release(uint16_t item);
    /// Adds the item to its layer's list unless it is there already.
    void Show(uint16_t item);
    /// Takes the item out of its layer's list.
    void Hide(uint16_t item);
    /// Moves the sphere centre and the matrix translation to position; a shown item's entry follows.
    void Move(uint16_t item, const Vec3f& position);
    /// The same, keeping value for the item's drawing.
    void Move(uint16_t item, const Vec3f& position, float value);
    /// Every item and every layer list emptied.
    void Clear();

    bool IsItem(uint16_t item) const { return items.IsLinked(item); }
    /// The item (it must be in use).
    DrawItem& Item(uint16_t item) { return items[item]; }
    const DrawItem& Item(uint16_t item) const { return items[item]; }
    uint16_t ItemCount() const { return items.GetUsedCount(); }
    const SlotPool<DrawLayerEntry>& Layer(uint16_t layer) const { return layers[layer]; }

private:
    SlotPool<DrawItem> items;
    SlotPool<DrawLayerEntry> layers[kWorldLayerCount];
    int32_t itemRoom = SlotPool<DrawItem>::kMaxCapacity;
};
