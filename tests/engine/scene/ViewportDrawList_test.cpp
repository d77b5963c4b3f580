/*
 * Checks a list of at most 16 draw handles kept in a viewport and ordered by manipulator group.
 * AddDraw finds the place from the group of the resolved object and returns the index, or -1 when
 * refused; the plain operations such as InsertAt and Append work by position alone.
 */
#include "engine/scene/ViewportDrawList.h"

#include "engine/render/Viewport_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "tests/engine/scene/SceneFixture.h"

#include <vector>

namespace {

class DrawListTest : public SceneTest {
protected:
    // The class has to be registered before MakeDraw can create objects by its name.
    DrawListTest() { classes.RegisterClass("ResourceObject_Z", "ManipulatorDraw_Z", &ConstructForTest<ManipulatorDraw_Z>); }

    Handle_Z MakeDraw(int32_t group)
    {
        const Handle_Z handle = classes.NewObjectAutoName("ManipulatorDraw_Z");
        dynamic_cast<Manipulator_Z*>(classes.Resolve(handle))->SetGroup(group);
        return handle;
    }

    std::vector<int32_t> Groups()
    {
        std::vector<int32_t> groups;
        for (int32_t i = 0; i < list.Count(); ++i)
            groups.push_back(dynamic_cast<Manipulator_Z*>(classes.Resolve(list.At(i)))->GetGroup());
        return groups;
    }

    Viewport_Z viewport;
    // Declared after the viewport it is bound to, since members are built in order. The entries
    // are counted in viewport.drawCount.
    ViewportDrawList list{viewport};
};

TEST_F(DrawListTest, KeepsAscendingGroupsAndPutsNewEntriesBeforeTheirGroup)
{
    const Handle_Z a = MakeDraw(20);
    const Handle_Z b = MakeDraw(10);
    const Handle_Z c = MakeDraw(20);
    EXPECT_EQ(list.AddDraw(a), 0);
    EXPECT_EQ(list.AddDraw(b), 0);
    // c shares group 20 with a and goes in front of it, at index 1.
    EXPECT_EQ(list.AddDraw(c), 1);
    // a is already listed, so its present index comes back and nothing is added or moved.
    EXPECT_EQ(list.AddDraw(a), 2);
    EXPECT_EQ(Groups(), (std::vector<int32_t>{10, 20, 20}));
    EXPECT_EQ(list.At(1), c);
    list.RemoveDraw(c);
    EXPECT_EQ(list.At(1), a);
    EXPECT_EQ(viewport.drawCount, 2);
}

TEST_F(DrawListTest, AFullListReplacesItsLastEntryOnlyForTheHighestGroup)
{
    for (int i = 0; i < 16; ++i)
        list.AddDraw(MakeDraw(20));
    const Handle_Z last = list.At(15);
    // Group 5 would sort first, but a full list does not push anything out for it.
    EXPECT_EQ(list.AddDraw(MakeDraw(5)), -1);
    EXPECT_EQ(list.Count(), 16);
    EXPECT_EQ(list.At(15), last);

    const Handle_Z higher = MakeDraw(25);
    EXPECT_EQ(list.AddDraw(higher), 15);
    EXPECT_EQ(list.At(15), higher);
    EXPECT_EQ(list.Count(), 16);
}

TEST_F(DrawListTest, DropsDeletedManipulatorsOnTheNextAdd)
{
    const Handle_Z a = MakeDraw(10);
    const Handle_Z b = MakeDraw(12);
    list.AddDraw(a);
    list.AddDraw(b);
    classes.Delete(a, false);
    // Deleting the object leaves its handle in the list; the next AddDraw removes it before
    // placing c, so group 11 lands at 0 ahead of 12.
    EXPECT_EQ(list.Count(), 2);
    const Handle_Z c = MakeDraw(11);
    EXPECT_EQ(list.AddDraw(c), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(1), b);
}

TEST_F(DrawListTest, FixedListOperations)
{
    const Handle_Z h1(0x101), h2(0x201), h3(0x301);
    list.InsertAt(0, h1);
    list.InsertAt(1, h3);
    list.InsertAt(1, h2);
    EXPECT_EQ(list.IndexOf(h3), 2);
    list.RemoveAt(0);
    EXPECT_EQ(list.At(0), h2);
    for (int i = 0; i < 20; ++i)
        list.Append(h1);
    // Two entries remained, so 14 of the 20 appends fit and the rest are dropped. InsertAt on the
    // full list is ignored as well.
    EXPECT_EQ(list.Count(), 16);
    list.InsertAt(0, h3);
    EXPECT_EQ(list.At(0), h2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
