/*
 * Hands out elements from fixed-size pages listed in a growing table. Pages fill the slots from 0
 * without gaps, and pagesInUse plus freeSlots stays the table's size.
 */
#include "engine/kernel/PagedArray.h"

#include <cstdlib>
#include <new>

// Overwrites the table pointer without freeing it, so no table may be held at this point.
void PagedArray::Init()
{
    pagesInUse = 0;
    freeSlots = kTableGrowth;
    indexShift = kPageShift;
    indexMask = kPageElements - 1;
    table = static_cast<Page**>(std::calloc(kTableGrowth, sizeof(Page*)));
    ENGINE_CHECK(table != nullptr, "out of memory for a paged array's table");
}

PagedElement* PagedArray::Alloc()
{
    if (pagesInUse == 0 || table[pagesInUse - 1]->GetCount() >= kPageElements) {
        if (freeSlots == 0) {
            const uint32_t size = pagesInUse + kTableGrowth;
            auto* grown = static_cast<Page**>(std::realloc(table, size * sizeof(Page*)));
            ENGINE_CHECK(grown != nullptr, "out of memory for a paged array's table");
            table = grown;
            // realloc leaves the new slots unwritten, and null is what marks a slot without a
            // page. Growing from 16 to 32 slots moves the page pointers, not the pages.
            for (uint32_t i = pagesInUse; i < size; ++i)
                table[i] = nullptr;
            freeSlots = kTableGrowth;
        }
        ++pagesInUse;
        --freeSlots;
        if (table[pagesInUse - 1] == nullptr)
            table[pagesInUse - 1] = new Page();
    }
    Page& page = *table[pagesInUse - 1];
    // A page's storage is made once, for all its elements, so that none of them ever moves.
    if (page.GetSpare() == 0)
        page.Realloc(page.GetCount() + kPageElements);
    return &page[page.AddSlot()];
}

void PagedArray::Reset()
{
    for (uint32_t slot = pagesInUse; slot-- > 0;) {
        table[slot]->Clear();
        ++freeSlots;
    }
    pagesInUse = 0;
}

void PagedArray::Release()
{
    if (table == nullptr)
        return;
    // Now freeSlots spans the whole table, so the loop also reaches pages kept by an earlier
    // Reset; the first null slot ends them.
    freeSlots += pagesInUse;
    pagesInUse = 0;
    for (uint32_t slot = 0; slot < freeSlots && table[slot] != nullptr; ++slot) {
        table[slot]->Realloc(0);
        delete table[slot];
        table[slot] = nullptr;
    }
}

void PagedArray::Destroy()
{
    Release();
    std::free(table);
    table = nullptr;
    freeSlots = 0;
}
