#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// One 16-byte element of a PagedArray; its meaning belongs to the owner.
struct PagedElement {
    uint32_t words[4];
};

static_assert(sizeof(PagedElement) == 16);

/// A store of 16-byte nodes that grows to millions of elements without moving any: element i
/// lies in page i >> 13 at position i & 8191, each page a DynArray_Z whose storage is made once
/// for 8192 elements. Pages stay allocated across Reset, so a store emptied for the next build
/// reuses them. Owned by its builder; one thread at a time.
class PagedArray {
public:
    static constexpr uint32_t kPageShift = 13;
    static constexpr uint32_t kPageElements = 1u << kPageShift;
    static constexpr uint32_t kTableGrowth = 16;
    using Page = DynArray_Z<PagedElement, 8>;

    PagedArray() { Init(); }
    ~PagedArray() { Destroy(); }
    PagedArray(const PagedArray&) = delete;
    PagedArray& operator=(const PagedArray&) = delete;

    /// No page in use and a table of 16 empty slots.
    void Init();
    /// The address of a new element (unwritten); it never moves until Release.
    PagedElement* Alloc();
    /// Empties every page in use, last first, keeping the pages' storage for the next elements.
    void Reset();
    /// Frees every page and its storage; the table stays, its slots empty.
    void Release();
    /// Release, then frees the table.
    void Destroy();

    uint32_t GetPagesInUse() const { return pagesInUse; }
    uint32_t GetTableSize() const { return pagesInUse + freeSlots; }
    /// The page of a slot, or null while no page was made for it.
    const Page* GetPage(uint32_t slot) const { return slot < GetTableSize() ? table[slot] : nullptr; }
    /// The element of index i (i below the count handed out since the last Reset).
    PagedElement& operator[](uint32_t i) { return (*table[i >> indexShift])[i & indexMask]; }

private:
    uint32_t pagesInUse = 0;
    uint32_t freeSlots = 0;
    uint16_t indexShift = kPageShift;
    uint16_t indexMask = kPageElements - 1;
    Page** table = nullptr;
};
