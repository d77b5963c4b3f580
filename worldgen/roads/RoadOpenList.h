#pragma once

#include "worldgen/roads/RoadOpenBucket.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

/// The road search's open list: a min-priority queue of 64-bit entries (the search packs an
/// order-preserving image of the float key above the node index, so that ties fall to the lower
/// node). It pops entries in exactly ascending order, as any heap would, but as a radix heap:
/// entries sit in buckets by the highest bit in which they differ from the last minimum, and a
/// bucket is only split when the minimum moves into it. A search's many entries with keys far
/// above the minimum (steps with a sharp-turn factor, superseded keys) then cost one append each
/// and are never touched again, where a binary heap would sift them on every pop.
///
/// A bucket of a few entries is not split but sorted in place, highest first, and becomes bucket 0
/// as it stands: its highest entry becomes the last minimum, so the other buckets stay where they
/// are (they lie above the whole bucket). Splitting would move each entry again at about every
/// halving of its bucket, and ask again whether it is live each time.
///
/// A radix heap needs every new entry at or above the last minimum; the road search can go below
/// it (a source cell restarts the cost at 0, rounding can lower a key a little, and a sorted
/// bucket 0 reaches below its highest entry), so entries at or below it go to a small binary heap
/// beside the buckets, and a pop takes the lower of that heap's top and bucket 0's lowest.
/// Duplicate entries are all popped. One owner; the buckets keep their memory across Clear.
class RoadOpenList {
public:
    void Clear();
    // Inlined by force: the road search pushes about two entries a cell.
    [[gnu::always_inline]] void Push(uint64_t entry)
    {
        if (entry <= last) {
            PushBelow(entry);
            return;
        }
        Place(entry);
        ++bucketed;
    }
    /// Takes the lowest entry into entry; false when the list is empty.
    bool Pop(uint64_t& entry)
    {
        return Pop(entry, [](uint64_t) { return true; });
    }
    /// Pop for a list whose entries can go out of date: live(entry) tells whether one still
    /// counts. Entries that do not may be dropped unseen while the buckets are split, which spares
    /// moving them again; the caller still checks what it gets, as some are returned.
    template <class Live>
    bool Pop(uint64_t& entry, const Live& live)
    {
        // Every entry of below is at most the last minimum, which is at most every bucketed one
        // but those of bucket 0.
        if (!below.empty() && (buckets[0].Empty() || below.front() <= buckets[0].Back())) {
            entry = PopBelow();
            return true;
        }
        while (buckets[0].Empty()) {
            if (filled == 0)
                return false;
            Refill(live);
        }
        entry = buckets[0].Back();
        buckets[0].PopBack();
        --bucketed;
        return true;
    }
    bool Empty() const { return bucketed == 0 && below.empty(); }
    /// The entry bucket 0 would hand out after the next one, for fetching further ahead; false
    /// when it holds fewer than two.
    bool SecondGuess(uint64_t& entry) const
    {
        if (buckets[0].Size() < 2)
            return false;
        entry = buckets[0][buckets[0].Size() - 2];
        return true;
    }
    /// The entry the next pop will most likely return (bucket 0's lowest, else the lowest below),
    /// for fetching ahead what it will read; false when neither holds one.
    bool NextGuess(uint64_t& entry) const
    {
        if (!buckets[0].Empty()) {
            entry = buckets[0].Back();
            return true;
        }
        if (below.empty())
            return false;
        entry = below.front();
        return true;
    }

private:
    static constexpr int32_t kBucketCount = 65;
    /// The most live entries a bucket is sorted rather than split with.
    static constexpr size_t kSortedBucket = 32;

    /// 0 for the last minimum itself, else 1 + the index of the highest bit that differs from it.
    int32_t BucketOf(uint64_t entry) const { return BucketAbout(entry, last); }
    /// The same about any minimum.
    static int32_t BucketAbout(uint64_t entry, uint64_t minimum)
    {
        return entry == minimum ? 0 : 64 - std::countl_zero(entry ^ minimum);
    }
    [[gnu::always_inline]] void Place(uint64_t entry)
    {
        const int32_t bucket = BucketOf(entry);
        buckets[static_cast<size_t>(bucket)].Append(entry);
        if (bucket > 0)
            filled |= uint64_t{1} << (bucket - 1);
    }
    void PushBelow(uint64_t entry);
    /// At most kSortedBucket entries, by a sorting network.
    static void SortHighestFirst(RoadOpenBucket& entries);
    uint64_t PopBelow();
    /// Moves the lowest filled bucket's live entries down about their minimum, which becomes the
    /// last minimum, or sorts a few of them into bucket 0, and drops the others: bucket 0 is
    /// filled after it unless none was live.
    /// Only with bucket 0 empty and a bucket filled.
    template <class Live>
    [[gnu::noinline]] void Refill(const Live& live)
    {
        const auto index = static_cast<size_t>(std::countr_zero(filled) + 1);
        filled &= ~(uint64_t{1} << (index - 1));
        RoadOpenBucket& source = buckets[index];
        size_t kept = 0;
        uint64_t lowest = ~uint64_t{0};
        // Without a branch on liveness, which follows no pattern: the lookups overlap. In masks,
        // as the compiler turns a choice on it back into a branch.
        for (const uint64_t entry : source) {
            const auto keep = static_cast<uint64_t>(live(entry));
            source[kept] = entry;
            kept += keep;
            lowest = std::min(lowest, entry | (keep - 1));
        }
        bucketed -= source.Size() - kept;
        source.Shrink(kept);
        if (kept == 0)
            return;
        if (kept <= kSortedBucket) {
            SortHighestFirst(source);
            last = source[0];
            buckets[0].Swap(source);
            return;
        }
        last = lowest;
        // Every entry of the bucket shares the bits above its own with the new minimum, so each
        // lands in a lower bucket. The minimum and the filled bits are kept in locals: held in
        // members, each append could write them, and the compiler would read them again for
        // every entry.
        uint64_t nowFilled = filled;
        for (const uint64_t entry : source) {
            const int32_t bucket = BucketAbout(entry, lowest);
            buckets[static_cast<size_t>(bucket)].Append(entry);
            if (bucket > 0)
                nowFilled |= uint64_t{1} << (bucket - 1);
        }
        filled = nowFilled;
        source.Clear();
    }

    std::array<RoadOpenBucket, kBucketCount> buckets;
    /// Bit b set: bucket b + 1 holds entries.
    uint64_t filled = 0;
    size_t bucketed = 0;
    uint64_t last = 0;
    /// Entries at or below the last minimum, as a binary min-heap: all of them lie at or below every
    /// entry bucketed outside bucket 0, since the last minimum only rises.
    std::vector<uint64_t> below;
};
