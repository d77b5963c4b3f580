#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

/// Asks the system to back the whole 2 MB blocks of [data, data + bytes) with large pages where it
/// can (Linux's transparent huge pages; nothing elsewhere). For big arrays read at random, whose reads
/// would otherwise miss the address translation cache one after the other. Only memory not yet
/// touched gets them: advise a block before it is first written. A hint: the contents never change.
void AdviseLargePages(void* data, size_t bytes);

/// Reserves room for at least count elements and advises the room not yet written (beyond the
/// elements held) for large pages.
template <class T>
void ReserveOnLargePages(std::vector<T>& values, size_t count)
{
    values.reserve(count);
    AdviseLargePages(values.data() + values.size(), (values.capacity() - values.size()) * sizeof(T));
}

/// Frees what MakeOnLargePages allocated.
struct LargePagesFree {
    void operator()(void* data) const { std::free(data); }
};

/// The size of a large page, which MakeOnLargePages aligns and rounds its room to.
inline constexpr size_t kLargePageBytes = size_t{1} << 21;

/// Room for count zeroed values of a trivial type alone on whole large pages, advised before it is
/// written: a table read at random that is smaller than a large page then needs one translation.
template <class T>
std::unique_ptr<T[], LargePagesFree> MakeOnLargePages(size_t count)
{
    static_assert(std::is_trivial_v<T>);
    const size_t bytes = (count * sizeof(T) + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    void* data = std::aligned_alloc(kLargePageBytes, bytes);
    if (data == nullptr)
        throw std::bad_alloc();
    AdviseLargePages(data, bytes);
    std::unique_ptr<T[], LargePagesFree> values(static_cast<T*>(data));
    std::fill(values.get(), values.get() + count, T{});
    return values;
}
