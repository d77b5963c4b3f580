/*
 * Checks the store that hands out 16-bit item handles and keeps an entry in a layer for each shown
 * item. Handle 0 means no item: Create returns it on refusal, and Show and Move ignore it. An
 * item's layerEntry links it to its place in the layer and is 0 while it is hidden.
 */
#include "engine/render/DrawPrimitiveStore.h"

#include <gtest/gtest.h>

namespace {

DrawItemBody StoreBody(uint16_t layer)
{
    DrawItemBody body{};
    body.layer = layer;
    body.sphere[3] = 2.0f;
    return body;
}

} // namespace

TEST(DrawPrimitiveStore, ShowsMovesHidesAndReleasesItemsInTheirLayers)
{
    DrawPrimitiveStore store;
    const uint16_t a = store.Create(StoreBody(25));
    const uint16_t b = store.Create(StoreBody(25));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(store.Item(a).layerEntry, 0);     // created hidden
    store.Show(a);
    store.Show(b);
    // Showing an item twice must not add a second entry, so the layer holds 2 and not 3.
    store.Show(a);
    EXPECT_EQ(store.Layer(25).GetUsedCount(), 2);
    store.Move(a, {1.0f, 2.0f, 3.0f}, 9.0f);
    const DrawLayerEntry& entry = store.Layer(25)[store.Item(a).layerEntry];
    EXPECT_EQ(entry.centre[2], 3.0f);
    EXPECT_EQ(entry.radius, 2.0f);
    EXPECT_EQ(entry.item, a);
    EXPECT_EQ(store.Item(a).moveValue, 9.0f);
    store.Hide(a);
    EXPECT_EQ(store.Layer(25).GetUsedCount(), 1);
    // Releasing a shown item also takes it out of its layer.
    store.Release(b);
    EXPECT_EQ(store.Layer(25).GetUsedCount(), 0);
    EXPECT_EQ(store.ItemCount(), 1);
    store.Release(b);       // twice: nothing
    store.Show(0);
    store.Move(0, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(store.ItemCount(), 1);
}

TEST(DrawPrimitiveStore, RefusesItemsPastItsRoomOrOutsideTheLayers)
{
    DrawPrimitiveStore store;
    store.SetItemRoom(2);
    // The first layer number past the end is refused and uses up no room, so two more items still
    // fit.
    EXPECT_EQ(store.Create(StoreBody(kWorldLayerCount)), 0);
    EXPECT_NE(store.Create(StoreBody(0)), 0);
    EXPECT_NE(store.Create(StoreBody(1)), 0);
    EXPECT_EQ(store.Create(StoreBody(2)), 0);
    store.Clear();
    EXPECT_EQ(store.ItemCount(), 0);
    EXPECT_NE(store.Create(StoreBody(2)), 0);
}
