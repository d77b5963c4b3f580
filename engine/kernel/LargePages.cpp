#include "engine/kernel/LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseLargePages(void* data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kBlock = uintptr_t{1} << 21;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (start + kBlock - 1) & ~(kBlock - 1);
    const uintptr_t end = (start + bytes) & ~(kBlock - 1);
    // A refusal (no such pages on this system) leaves the ordinary pages: nothing to report.
    if (data != nullptr && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
