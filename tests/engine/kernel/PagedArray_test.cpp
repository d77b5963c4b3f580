/*
 * Tests an array that grows by pages of 8,192 elements, so that elements keep their addresses
 * while only the table of pages is enlarged. Reset empties the array but keeps the pages for
 * reuse, while Release gives them up.
 */
#include "engine/kernel/PagedArray.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PagedArray, TheElementAfterAFullPageStartsTheNextPage)
{
    PagedArray store;
    std::vector<PagedElement*> elements;
    // The bound is inclusive: 8,193 elements fill page 0 and put one on page 1.
    for (uint32_t i = 0; i <= PagedArray::kPageElements; ++i) {
        elements.push_back(store.Alloc());
        elements.back()->words[0] = i;
    }
    ASSERT_EQ(store.GetPagesInUse(), 2u);
    EXPECT_EQ(&(*store.GetPage(1))[0], elements[8192]);
    EXPECT_EQ(store.GetPage(0)->GetCount(), 8192u);
    EXPECT_EQ(store[8192].words[0], 8192u);
    EXPECT_EQ(store[8191].words[0], 8191u);
}

TEST(PagedArray, ThePageTableGrowsSixteenSlotsAtATime)
{
    PagedArray store;
    EXPECT_EQ(store.GetTableSize(), 16u);
    // 16 times 8,192, or 131,072 elements, just fill the 16 slots; the next one needs page 17.
    for (uint32_t i = 0; i < 16 * PagedArray::kPageElements; ++i)
        store.Alloc();
    EXPECT_EQ(store.GetTableSize(), 16u);
    store.Alloc();
    EXPECT_EQ(store.GetPagesInUse(), 17u);
    EXPECT_EQ(store.GetTableSize(), 32u);
}

TEST(PagedArray, AfterResetNewElementsReuseTheFirstPagesStorage)
{
    PagedArray store;
    PagedElement* first = store.Alloc();
    for (uint32_t i = 0; i < PagedArray::kPageElements + 5; ++i)
        store.Alloc();
    const PagedArray::Page* secondPage = store.GetPage(1);
    store.Reset();
    EXPECT_EQ(store.GetPagesInUse(), 0u);
    EXPECT_EQ(store.Alloc(), first);
    // With the element above this makes 8,193, enough to enter the second page again.
    for (uint32_t i = 0; i < PagedArray::kPageElements; ++i)
        store.Alloc();
    EXPECT_EQ(store.GetPage(1), secondPage);
    store.Release();
    EXPECT_EQ(store.GetPage(0), nullptr);
    EXPECT_NE(store.Alloc(), nullptr);
}

TEST(PagedArray, NoElementMovesOverAMillionAllocations)
{
    PagedArray store;
    constexpr uint32_t kCount = 1000000;
    std::vector<PagedElement*> elements(kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        elements[i] = store.Alloc();
        elements[i]->words[0] = i;
        elements[i]->words[3] = ~i;
    }
    // A million elements take 123 pages, so the table has grown several times before these samples
    // are compared.
    for (uint32_t i = 0; i < kCount; i += 977) {
        ASSERT_EQ(&store[i], elements[i]) << i;
        ASSERT_EQ(elements[i]->words[0], i);
        ASSERT_EQ(elements[i]->words[3], ~i);
    }
}
