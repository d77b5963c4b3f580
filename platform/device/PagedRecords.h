#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// Records in fixed pages of PageSize, so that a record never moves once added and callers may
/// keep plain pointers to it. The page table grows by 16 pages at a time; Clear resets the records
/// (T::Reset) and keeps every page for the next additions. A record's index is page * PageSize +
/// position. One thread at a time.
template <class T, uint32_t PageSize>
class PagedRecords {
public:
    static constexpr uint32_t kPageTableStep = 16;

    uint32_t Count() const { return count; }
    uint32_t PageCount() const { return static_cast<uint32_t>(pages.size()); }
    T& operator[](uint32_t index) { return pages[index / PageSize][index % PageSize]; }
    const T& operator[](uint32_t index) const { return pages[index / PageSize][index % PageSize]; }

    /// A fresh record at index Count(); a page is added when the last one is full.
    T& Add()
    {
        if (count == pages.size() * PageSize) {
            if (pages.size() == pages.capacity())
                pages.reserve(pages.size() + kPageTableStep);
            pages.push_back(std::make_unique<T[]>(PageSize));
        }
        return (*this)[count++];
    }

    void Clear()
    {
        for (uint32_t i = 0; i < count; ++i)
            (*this)[i].Reset();
        count = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> pages;
    uint32_t count = 0;
};
