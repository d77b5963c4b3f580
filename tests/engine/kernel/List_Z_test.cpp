/*
 * Checks that a singly linked list keeps its first node, last node and count consistent through
 * insertion, removal and freeing.
 */
#include "engine/kernel/List_Z.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Values(const List_Z<uint32_t>& list)
{
    std::vector<uint32_t> values;
    for (const List_Z<uint32_t>::Node* n = list.GetFirst(); n; n = n->next)
        values.push_back(n->value);
    return values;
}

} // namespace

TEST(List, PushFrontRemoveAfterAndFreeAll)
{
    List_Z<uint32_t> list;
    List_Z<uint32_t>::Node* last = list.PushFront(1);
    EXPECT_EQ(list.GetLast(), last);
    list.PushFront(2);
    List_Z<uint32_t>::Node* front = list.PushFront(3);
    EXPECT_EQ(Values(list), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(list.GetLast(), last);

    // front holds 3 and front->next holds 2, so the node removed is the 1 that GetLast pointed to.
    list.RemoveAfter(front->next);  // removes the last node: the one before becomes last
    EXPECT_EQ(Values(list), (std::vector<uint32_t>{3, 2}));
    EXPECT_EQ(list.GetLast(), front->next);
    // A null position stands for the place before the first node, so this removes the front. The
    // pointer held in front is dead from here on.
    list.RemoveAfter(nullptr);
    EXPECT_EQ(Values(list), (std::vector<uint32_t>{2}));
    list.RemoveAfter(nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);

    list.PushFront(4);
    list.PushFront(5);
    list.FreeAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
}
