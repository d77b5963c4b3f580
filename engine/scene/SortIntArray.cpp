#include "engine/scene/SortIntArray.h"

#include <utility>

namespace {

constexpr int kStackRanges = 64;
// Ranges with hi - lo below this are finished by insertion sort.
constexpr int32_t kShortRange = 7;

struct Range {
    int32_t lo;
    int32_t hi;
};

void InsertionSort(uint32_t* v, int32_t lo, int32_t hi)
{
    for (int32_t k = lo + 1; k <= hi; ++k) {
        const uint32_t value = v[k];
        int32_t i = k;
        while (i > lo && v[i - 1] > value) {
            v[i] = v[i - 1];
            --i;
        }
        v[i] = value;
    }
}

int32_t Partition(uint32_t* v, int32_t lo, int32_t hi)
{
    std::swap(v[(lo + hi) / 2], v[hi]);
    const uint32_t pivot = v[hi];
    int32_t i = lo;
    int32_t j = hi - 1;
    for (;;) {
        while (i < hi && v[i] < pivot)
            ++i;
        while (j > i && v[j] >= pivot)
            --j;
        if (j <= i)
            break;
        std::swap(v[i], v[j]);
        ++i;
        --j;
    }
    if (i != hi)
        std::swap(v[i], v[hi]);
    return i;
}

} // namespace

void SortIntArray(uint32_t* values, int32_t count)
{
    if (count < 2)
        return;
    Range stack[kStackRanges];
    int top = 0;
    stack[top++] = {0, count - 1};
    while (top > 0) {
        const Range r = stack[--top];
        if (r.hi - r.lo < kShortRange) {
            InsertionSort(values, r.lo, r.hi);
            continue;
        }
        const int32_t i = Partition(values, r.lo, r.hi);
        Range left{r.lo, i - 1};
        Range right{i + 1, r.hi};
        // The larger side waits and the smaller is taken next, so at most log2(count) ranges
        // are ever pending and the 64 places always suffice.
        if (left.hi - left.lo < right.hi - right.lo)
            std::swap(left, right);
        if (left.lo < left.hi)
            stack[top++] = left;
        if (right.lo < right.hi)
            stack[top++] = right;
    }
}
