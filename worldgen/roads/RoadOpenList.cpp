#include "worldgen/roads/RoadOpenList.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

#include <immintrin.h>

namespace {

/// Puts the higher of two entries first.
[[gnu::always_inline]] inline void OrderPair(uint64_t* entries, size_t first, size_t second)
{
    const uint64_t a = entries[first];
    const uint64_t b = entries[second];
    entries[first] = a > b ? a : b;
    entries[second] = a > b ? b : a;
}

/// Sorts kWidth entries (a power of 2) highest first with a bitonic network: the same pairs are
/// compared whatever the entries hold, in straight code, so no branch waits on them. An insertion
/// sort's inner loop ends at a place no predictor can guess, once per entry. Equal entries are
/// the same value, so the order they come out in cannot show.
template <size_t kWidth>
[[gnu::noinline]] void SortNetworkHighestFirst(uint64_t* entries)
{
    // Runs of run / 2 sorted entries are merged pairwise into runs of run: each entry of a
    // run's first half against its mirror in the second, then halves, quarters, ... of each run.
    for (size_t run = 2; run <= kWidth; run *= 2) {
        for (size_t base = 0; base < kWidth; base += run) {
            for (size_t k = 0; k < run / 2; ++k)
                OrderPair(entries, base + k, base + run - 1 - k);
        }
        for (size_t gap = run / 4; gap > 0; gap /= 2) {
            for (size_t base = 0; base < kWidth; base += 2 * gap) {
                for (size_t k = 0; k < gap; ++k)
                    OrderPair(entries, base + k, base + k + gap);
            }
        }
    }
}

/// Whether lane i of an entry's global index g takes the higher of the pair (g, g ^ gap) at the
/// bitonic network's merge of runs of run entries: within a run whose bit run of g is clear the
/// entries go highest first, else lowest first, so that each merge meets a run and its mirror.
constexpr bool TakesHigher(size_t g, size_t gap, size_t run)
{
    return (g < (g ^ gap)) == ((g & run) == 0);
}

/// The lanes of an eight-entry register whose global indexes start at base that take the higher
/// entry of their pair at distance gap (below 8) in a merge of runs of run entries.
constexpr __mmask8 HigherLanes(size_t base, size_t gap, size_t run)
{
    unsigned mask = 0;
    for (size_t lane = 0; lane < 8; ++lane)
        mask |= TakesHigher(base + lane, gap, run) ? 1u << lane : 0u;
    return static_cast<__mmask8>(mask);
}

/// Lane-wise unsigned maximum, minimum and permutation of eight entries. Written with a full
/// mask: the plain forms start from an undefined register, which g++ takes for an uninitialised
/// read.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i MaxLanes(__m512i a, __m512i b)
{
    return _mm512_maskz_max_epu64(0xFF, a, b);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i MinLanes(__m512i a, __m512i b)
{
    return _mm512_maskz_min_epu64(0xFF, a, b);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i PermuteLanes(__m512i partners, __m512i entries)
{
    return _mm512_maskz_permutexvar_epi64(0xFF, partners, entries);
}

/// The entry's partner at distance 1 << shift (below 8) in each lane of an eight-entry register.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i LanePartners(size_t shift)
{
    if (shift == 0)
        return _mm512_set_epi64(6, 7, 4, 5, 2, 3, 0, 1);
    if (shift == 1)
        return _mm512_set_epi64(5, 4, 7, 6, 1, 0, 3, 2);
    return _mm512_set_epi64(3, 2, 1, 0, 7, 6, 5, 4);
}

/// One step of a merge of runs of kRun entries: every pair at distance 1 << kShift, within each
/// register, through a permutation of its lanes.
template <size_t kRegisters, size_t kRun, size_t kShift>
[[gnu::target("avx512f"), gnu::always_inline]] inline void MergeWithinRegisters(__m512i (&r)[kRegisters])
{
    constexpr size_t kGap = size_t{1} << kShift;
    if constexpr (kGap < kRun) {
        const __m512i partners = LanePartners(kShift);
        for (size_t k = 0; k < kRegisters; ++k) {
            const __m512i other = PermuteLanes(partners, r[k]);
            const __m512i high = MaxLanes(r[k], other);
            const __m512i low = MinLanes(r[k], other);
            r[k] = _mm512_mask_blend_epi64(HigherLanes(8 * k, kGap, kRun), low, high);
        }
    }
}

/// The merge of runs of kRun entries into sorted runs of 2 x kRun as the network's steps: the pairs
/// eight or more apart lane by lane across registers, then those within registers.
template <size_t kRegisters, size_t kRun>
[[gnu::target("avx512f"), gnu::always_inline]] inline void MergeRegisters(__m512i (&r)[kRegisters])
{
    for (size_t gap = kRun / 2; gap >= 8; gap /= 2) {
        const size_t step = gap / 8;
        for (size_t a = 0; a < kRegisters; ++a) {
            if ((a & step) != 0)
                continue;
            const size_t b = a + step;
            const __m512i high = MaxLanes(r[a], r[b]);
            const __m512i low = MinLanes(r[a], r[b]);
            const bool higherFirst = ((8 * a) & kRun) == 0;
            r[a] = higherFirst ? high : low;
            r[b] = higherFirst ? low : high;
        }
    }
    MergeWithinRegisters<kRegisters, kRun, 2>(r);
    MergeWithinRegisters<kRegisters, kRun, 1>(r);
    MergeWithinRegisters<kRegisters, kRun, 0>(r);
}

template <size_t kRegisters, size_t... kRunShift>
[[gnu::target("avx512f"), gnu::always_inline]] inline void MergeAllRuns(__m512i (&r)[kRegisters],
                                                                        std::index_sequence<kRunShift...>)
{
    (MergeRegisters<kRegisters, size_t{2} << kRunShift>(r), ...);
}

/// SortNetworkHighestFirst's result by a bitonic network in registers of eight entries. Each
/// pair is ordered by an unsigned minimum and maximum, and equal entries are the same value, so
/// the sorted entries are the very same.
template <size_t kWidth>
[[gnu::target("avx512f")]] void SortLanesHighestFirst(uint64_t* entries)
{
    constexpr size_t kRegisters = kWidth / 8;
    __m512i r[kRegisters];
    for (size_t k = 0; k < kRegisters; ++k)
        r[k] = _mm512_loadu_si512(entries + 8 * k);
    MergeAllRuns(r, std::make_index_sequence<std::bit_width(kWidth) - 1>{});
    for (size_t k = 0; k < kRegisters; ++k)
        _mm512_storeu_si512(entries + 8 * k, r[k]);
}

/// Whether the processor sorts in registers of eight entries.
bool SortsInLanes()
{
    static const bool lanes = __builtin_cpu_supports("avx512f");
    return lanes;
}

} // namespace

void RoadOpenList::Clear()
{
    for (RoadOpenBucket& bucket : buckets)
        bucket.Clear();
    filled = 0;
    bucketed = 0;
    last = 0;
    below.clear();
}

void RoadOpenList::PushBelow(uint64_t entry)
{
    below.push_back(entry);
    std::push_heap(below.begin(), below.end(), std::greater<uint64_t>());
}

uint64_t RoadOpenList::PopBelow()
{
    std::pop_heap(below.begin(), below.end(), std::greater<uint64_t>());
    const uint64_t entry = below.back();
    below.pop_back();
    return entry;
}

void RoadOpenList::SortHighestFirst(RoadOpenBucket& entries)
{
    static_assert(kSortedBucket == 32, "the networks reach 32 entries");
    const size_t count = entries.Size();
    if (count < 2)
        return;
    // Padded with zeros, the lowest an entry can be, to the network's width, in the bucket's own
    // room: they sort behind the entries, which stay the first count.
    const size_t width = std::bit_ceil(count);
    entries.Reserve(width);
    uint64_t* padded = entries.begin();
    std::fill(padded + count, padded + width, uint64_t{0});
    if (width >= 8 && SortsInLanes()) {
        if (width == 8)
            SortLanesHighestFirst<8>(padded);
        else if (width == 16)
            SortLanesHighestFirst<16>(padded);
        else
            SortLanesHighestFirst<32>(padded);
        return;
    }
    switch (width) {
    case 2:
        SortNetworkHighestFirst<2>(padded);
        break;
    case 4:
        SortNetworkHighestFirst<4>(padded);
        break;
    case 8:
        SortNetworkHighestFirst<8>(padded);
        break;
    case 16:
        SortNetworkHighestFirst<16>(padded);
        break;
    default:
        SortNetworkHighestFirst<32>(padded);
        break;
    }
}
