/*
 * Feeds description text straight to an InGameDatas_Z layer and checks that items accumulate over
 * calls and that the layer is told after each read.
 */
#include "engine/agents/InGameDatas_Z.h"

#include <gtest/gtest.h>

namespace {

class CountingLayer : public InGameDatas_Z {
public:
    void OnItemsLoaded() override { ++loadedCalls; }
    int loadedCalls = 0;
};

} // namespace

TEST(InGameDatas, ReadItemsAppendsEveryItemThenTellsTheLayer)
{
    CountingLayer layer;
    layer.viewportIndex = 1;
    // The stray word between the items is skipped, and the empty braces pass no lookups.
    layer.ReadItems("ITEM { KEYWORD { A } } other ITEM { NAME { B } }", {});
    ASSERT_EQ(layer.GetItemCount(), 2u);
    EXPECT_EQ(layer.GetItem(0).key, NameKeyOf("A"));
    EXPECT_STREQ(layer.GetItem(1).text, "B");
    // Reading replaced the 1 set above.
    EXPECT_EQ(layer.viewportIndex, 4);
    EXPECT_EQ(layer.loadedCalls, 1);

    // Without lookups an icon stays null and a font is not found.
    layer.ReadItems("ITEM { ICON { X } FONT { Y } }", {});
    ASSERT_EQ(layer.GetItemCount(), 3u);
    EXPECT_TRUE(layer.GetItem(2).icon.IsNull());
    EXPECT_EQ(layer.GetItem(2).font, InGameItem::kNoFont);
    // One notice per ReadItems call, not per item.
    EXPECT_EQ(layer.loadedCalls, 2);
}
