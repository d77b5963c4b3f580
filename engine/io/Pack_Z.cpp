#include "engine/io/Pack_Z.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/EngineCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

namespace {
// Wide enough that few keys share a chain within the widest window.
constexpr uint32_t kHashBits = 16;
constexpr uint32_t kHeadCount = 1u << kHashBits;
// Larger than the widest window (16,384 bytes) plus how far a trial group reads ahead of the
// emitted position (30 matches of 34 bytes): a chain entry inside any window is never overwritten.
constexpr uint32_t kRingSize = 32768;
constexpr uint32_t kRingMask = kRingSize - 1;
constexpr int32_t kNone = -1;
// Heads keep a position's low 16 bits, which give its gap exactly while it lies less than 65,536
// bytes back. Every kPackAgeing positions the heads that could reach that far before the next
// ageing are set to the oldest position that cannot: a gap of 32,767 or more, which like a chain's
// end lies beyond every window.
constexpr uint32_t kPackAgeing = 32768;
// Chains over the first 5 and 3 bytes: every candidate of five bytes or more is in the first, and
// the second only has to be walked up to the nearest of those for the matches of 3 and 4 bytes.
constexpr uint32_t kKeyLengths[] = {5, 3};
// A mode whose window holds a candidate of the long key takes it (or a longer one) over the short
// keys' matches only while no mode's longest length (6 at least) is shorter than the key.
static_assert(kKeyLengths[0] <= 6);
constexpr uint32_t kLevels = std::size(kKeyLengths);
constexpr uint32_t kPackWidestWindow = 16384;
// The longest match any mode takes from a candidate d bytes back, by (d - 1) / 2048: mode 3's 34
// bytes reach 2,048 bytes back, mode 2's 18 reach 4,096, mode 1's 10 reach 8,192 and mode 0's 6
// reach 16,384.
constexpr uint32_t kPackLengthCapByBand[8] = {34, 18, 10, 10, 6, 6, 6, 6};
constexpr uint32_t kPackBandWidth = 2048;
constexpr uint32_t kPackLongestLength = kPackLengthCapByBand[0];
// How far back a candidate may still be longer than best bytes, by best: the caps fall with the
// distance, so the bands whose cap passes best are the nearest ones.
constexpr auto kPackReachByBest = [] {
    std::array<uint32_t, kPackLongestLength + 1> reach{};
    for (uint32_t best = 0; best <= kPackLongestLength; ++best) {
        for (uint32_t cap : kPackLengthCapByBand)
            reach[best] += cap > best ? kPackBandWidth : 0;
    }
    return reach;
}();
static_assert(kPackReachByBest[4] == kPackWidestWindow && kPackReachByBest[kPackLongestLength] == 0);
// How far past a position a walk's key may start: the long key that ends at a 34-byte match's last byte.
constexpr uint32_t kPackInsertAhead = 34 - kKeyLengths[0];
// Positions chained at a time. With the trial groups' reach behind the chained positions (1,020
// bytes) and the widest window, it must stay inside the ring. Chaining touches the heads at random
// and so evicts the window that the walks read from the first-level cache: the fewer the runs of
// chaining, the fewer times the walks fetch their window again: about as many as fit.
constexpr uint32_t kPackInsertBlock = 15296;
static_assert(kPackInsertBlock + kPackInsertAhead + 1020 + kPackWidestWindow < kRingSize);
// The shortest gap of an aged head ends every walk: it reaches past the widest window from any anchor.
static_assert(kPackAgeing - 1 > kPackWidestWindow + kPackInsertAhead);

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t PackLoad32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether a candidate can be longer than best bytes (at least KeyLength - 1). A walk's candidates
// hold the key of the chain it follows (but for other keys of the same hash): the position's own key,
// or the key that ends at the best length's byte. A long key's candidate is tested on the four bytes
// from probe, which the current position holds as probed: bytes that the followed key leaves out, the
// four up to the best length's byte on the position's own chain and the first four on the other. A
// short key's candidate is tested on the four bytes up to the best length's, which hold what either
// chain leaves out, or on that byte alone while the best is still shorter than the key.
template <uint32_t KeyLength>
bool PackCouldBeLonger(const uint8_t* earlier, const uint8_t* current, uint32_t best, uint32_t probe, uint32_t probed)
{
    if (KeyLength >= 4)
        return PackLoad32(earlier + probe) == probed;
    if (best >= 3)
        return PackLoad32(earlier + best - 3) == PackLoad32(current + best - 3);
    return earlier[best] == current[best];
}

// The hash of the first KeyLength bytes (at most 8) of the little-endian word bytes.
template <uint32_t KeyLength>
uint32_t PackHashBytes(uint64_t bytes)
{
    static_assert(KeyLength >= 1 && KeyLength <= 8);
    // The shift drops the bytes beyond the key and leaves the key where the product's top bits see it.
    return static_cast<uint32_t>(((bytes << (64 - 8 * KeyLength)) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
}

// The hash of the KeyLength bytes (at most 8) at p, which has available bytes left in the input
// (at least KeyLength). The matches found do not depend on it: a chain's other keys never match.
template <uint32_t KeyLength>
uint32_t HashKey(const uint8_t* p, uint32_t available)
{
    uint64_t low = 0;
    if (available >= 8) {
        low = Load64(p);
    } else {
        for (uint32_t i = 0; i < KeyLength; ++i)
            low |= uint64_t{p[i]} << (8 * i);
    }
    return PackHashBytes<KeyLength>(low);
}

// The head that stands for no position from the ageing at position since until the next one.
uint16_t PackNoHead(uint32_t since)
{
    return static_cast<uint16_t>(since - (kPackAgeing - 1));
}

// Makes the position whose low 16 bits are now the newest of the chain whose head is head; gap is
// the position's slot in the ring.
void PackChainSlot(uint16_t& head, uint16_t& gap, uint16_t now)
{
    // An aged head lies less than 65,536 bytes back, so the difference of the low 16 bits is the gap.
    gap = static_cast<uint16_t>(now - head);
    head = now;
}

// Makes position the newest of the chain of its key's hash, in one key length's heads and gaps.
void PackChainPosition(uint16_t* heads, uint16_t* gaps, uint32_t hash, uint32_t position)
{
    PackChainSlot(heads[hash], gaps[position & kRingMask], static_cast<uint16_t>(position));
}

// At position at, a multiple of kPackAgeing: the heads kPackAgeing or more bytes back would be
// 65,536 back before the next ageing, so they become the no-position head.
[[gnu::always_inline]] inline void PackAgeHeadsLoop(uint16_t* heads, uint32_t count, uint32_t at)
{
    const auto now = static_cast<uint16_t>(at);
    const uint16_t none = PackNoHead(at);
    for (uint32_t i = 0; i < count; ++i) {
        const auto age = static_cast<uint16_t>(now - heads[i]);
        heads[i] = age >= kPackAgeing ? none : heads[i];
    }
}

// The same loop in the wider lanes of a processor that has them: a whole table a time, it is a
// few percent of the packing.
[[gnu::target("avx2")]] void PackAgeHeadsWide(uint16_t* heads, uint32_t count, uint32_t at)
{
    PackAgeHeadsLoop(heads, count, at);
}

void PackAgeHeads(uint16_t* heads, uint32_t count, uint32_t at)
{
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        PackAgeHeadsWide(heads, count, at);
    else
        PackAgeHeadsLoop(heads, count, at);
}

// The first position that lies at most reach bytes back (a walk's later chains start past the
// walk's own position, so their nodes would otherwise reach before the input).
int64_t PackLowestCandidate(uint32_t position, uint32_t reach)
{
    return position > reach ? int64_t{position} - reach : 0;
}

// Bit i set for each of the first count items that is a match (length - 3 not negative). The signs
// of all the items are taken at once: the second half's first two overlap the first half's last.
template <size_t Items>
uint32_t PackMatchFlags(const int8_t (&lengthMinus3)[Items], int count)
{
    static_assert(Items > 16 && Items < 32);
    __m128i low;
    __m128i high;
    std::memcpy(&low, lengthMinus3, sizeof low);
    std::memcpy(&high, lengthMinus3 + Items - 16, sizeof high);
    const auto literals = static_cast<uint32_t>(_mm_movemask_epi8(low)) |
                          static_cast<uint32_t>(_mm_movemask_epi8(high)) << (Items - 16);
    return ~literals & ((1u << count) - 1);
}

// The byte with its bits in the opposite order.
uint8_t PackReverseBits(uint8_t byte)
{
    uint32_t b = byte;
    b = ((b & 0x55u) << 1) | ((b >> 1) & 0x55u);
    b = ((b & 0x33u) << 2) | ((b >> 2) & 0x33u);
    return static_cast<uint8_t>((b << 4) | (b >> 4));
}

// Bytes equal from the start, at most limit.
uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t limit)
{
    uint32_t length = 0;
    while (length + 8 <= limit) {
        const uint64_t diff = Load64(a + length) ^ Load64(b + length);
        if (diff != 0)
            return length + static_cast<uint32_t>(std::countr_zero(diff)) / 8;
        length += 8;
    }
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}
} // namespace

Pack_Z::Pack_Z()
{
    for (uint32_t m = 0; m < 4; ++m)
        modes[m].shift = m + 2;
}

Pack_Z::~Pack_Z() = default;

void Pack_Z::Allocate(uint32_t size)
{
    if (!heads) {
        heads = std::make_unique<uint16_t[]>(kLevels * kHeadCount);
        gaps = std::make_unique<uint16_t[]>(kLevels * kRingSize);
        found = std::make_unique<PositionMatches[]>(kFoundRing);
    }
    // A group of 30 literals costs 34 bytes: twice the input (at least 2,048 bytes) always suffices.
    const size_t needed = std::max<size_t>(size_t{2} * size, 2048);
    if (outputCapacity < needed) {
        output = std::make_unique_for_overwrite<uint8_t[]>(needed);
        outputCapacity = needed;
    }
}

void Pack_Z::Free()
{
    heads.reset();
    gaps.reset();
    found.reset();
    output.reset();
    outputCapacity = 0;
    input = nullptr;
    inputSize = 0;
    packedSize = 0;
}

int Pack_Z::Pack(const uint8_t* data, uint32_t size)
{
    ENGINE_CHECK(size <= kMaxInputSize, "LZ pack input larger than the format holds");
    Allocate(size);
    input = data;
    inputSize = size;
    ByteWriter out(output.get(), outputCapacity);
    out.WriteU32(size);
    out.WriteU32(0);

    ResetChains();
    uint8_t* at = output.get() + out.Position();
    const uint8_t* const end = output.get() + outputCapacity;
    uint32_t position = 0;
    while (position < size) {
        ENGINE_CHECK(end - at >= kGroupBytes + 1, "LZ output buffer too small");
        const ModeRecord& group = ChooseGroup(position);
        at = EmitGroup(group, at);
        position += group.covered;
    }
    ENGINE_CHECK(!out.Failed(), "LZ output buffer too small");
    packedSize = static_cast<uint32_t>(at - output.get());
    out.WriteU32At(4, packedSize);
    if (size == 0)
        return 0;
    return static_cast<int>(100 - int64_t{packedSize} * 100 / size);
}

uint8_t* Pack_Z::EmitGroup(const ModeRecord& group, uint8_t* at)
{
    const uint32_t m = group.shift - 2;
    const uint32_t distanceBits = 14 - m;
    // Item i's flag is bit 31 - i of the big-endian control word: bit 7 - i % 8 of its byte i / 8.
    const uint32_t flags = PackMatchFlags(group.lengthMinus3, group.itemCount);
    at[0] = PackReverseBits(static_cast<uint8_t>(flags));
    at[1] = PackReverseBits(static_cast<uint8_t>(flags >> 8));
    at[2] = PackReverseBits(static_cast<uint8_t>(flags >> 16));
    at[3] = static_cast<uint8_t>(PackReverseBits(static_cast<uint8_t>(flags >> 24)) | m);
    at += 4;
    // Matches and literals alternate unpredictably: each item writes two bytes and keeps one or both
    // (the buffer holds a byte beyond the largest group). The choice is made with masks, which the
    // compiler does not turn back into a branch.
    for (int i = 0; i < group.itemCount; ++i) {
        const uint32_t match = uint32_t{group.lengthMinus3[i] >= 0};
        const uint32_t value = group.value[i];
        const uint32_t code = (uint32_t(group.lengthMinus3[i] & 0x1F) << distanceBits) + value - 1;
        at[0] = static_cast<uint8_t>(value ^ ((value ^ (code >> 8)) & (0u - match)));
        at[1] = static_cast<uint8_t>(code);
        at += 1 + match;
    }
    return at;
}

void Pack_Z::ResetChains()
{
    std::fill_n(heads.get(), kLevels * kHeadCount, PackNoHead(0));
    std::fill_n(found.get(), kFoundRing, PositionMatches{kNone, {}, {}});
    nextInsert = 0;
}

void Pack_Z::InsertThrough(uint32_t position)
{
    // Positions are chained in order. A walk starts from its own position's node, so positions
    // chained ahead of it are never its candidates, and chaining a block at a time keeps the loop
    // tight. A position joins the chains whose key fits in the input.
    const uint32_t last = std::min(position + kPackInsertBlock, inputSize - 1);
    uint32_t next = nextInsert;
    while (next <= last) {
        if (next % kPackAgeing == 0 && next != 0)
            PackAgeHeads(heads.get(), kLevels * kHeadCount, next);
        const uint32_t stop = std::min(last + 1, (next / kPackAgeing + 1) * kPackAgeing);
        next = ChainRange(next, stop);
    }
    nextInsert = next;
}

// Chains the positions from next up to stop, which lie between two ageings; returns stop.
uint32_t Pack_Z::ChainRange(uint32_t next, uint32_t stop)
{
    const uint32_t wholeWords = inputSize >= 8 ? std::min(stop, inputSize - 7) : 0;
    uint16_t* const longHeads = heads.get();
    uint16_t* const shortHeads = longHeads + kHeadCount;
    uint16_t* const longGaps = gaps.get();
    uint16_t* const shortGaps = longGaps + kRingSize;
    if (next < wholeWords) {
        // The range lies between two ageings, which are a ring apart: its gaps' slots follow each
        // other without wrapping round.
        static_assert(kPackAgeing == kRingSize);
        uint16_t* longGap = longGaps + (next & kRingMask);
        uint16_t* shortGap = shortGaps + (next & kRingMask);
        auto now = static_cast<uint16_t>(next);
        for (const uint8_t* at = input + next; at < input + wholeWords; ++at, ++longGap, ++shortGap, ++now) {
            const uint64_t bytes = Load64(at);
            PackChainSlot(longHeads[PackHashBytes<kKeyLengths[0]>(bytes)], *longGap, now);
            PackChainSlot(shortHeads[PackHashBytes<kKeyLengths[1]>(bytes)], *shortGap, now);
        }
        next = wholeWords;
    }
    for (; next < stop; ++next) {
        const uint32_t available = inputSize - next;
        const uint8_t* key = input + next;
        if (available >= kKeyLengths[0])
            PackChainPosition(longHeads, longGaps, HashKey<kKeyLengths[0]>(key, available), next);
        if (available >= kKeyLengths[1])
            PackChainPosition(shortHeads, shortGaps, HashKey<kKeyLengths[1]>(key, available), next);
    }
    return next;
}

const Pack_Z::ModeRecord& Pack_Z::ChooseGroup(uint32_t position)
{
    ModeRecord& m3 = modes[3];
    ParseTrial<3>(m3, position, 0);
    if (m3.reachedEnd || m3.covered > 540)
        return m3;

    // A lower mode replaces the best so far only when it covers more (mode 0: at least as much).
    ModeRecord& m2 = modes[2];
    ParseTrial<2>(m2, position, m3.covered + 1);
    if (m2.reachedEnd)
        return m2;
    const ModeRecord* best = m2.covered > m3.covered ? &m2 : &m3;
    if (best->covered > 300)
        return *best;

    ModeRecord& m1 = modes[1];
    ParseTrial<1>(m1, position, best->covered + 1);
    if (m1.reachedEnd)
        return m1;
    if (m1.covered > best->covered)
        best = &m1;
    if (best->covered > 180)
        return *best;

    ModeRecord& m0 = modes[0];
    ParseTrial<0>(m0, position, best->covered);
    return m0.covered >= best->covered ? m0 : *best;
}

// A copy a mode, each with its own branches: a mode-3 trial searches from new positions only, the
// others mostly from positions searched before.
template <uint32_t Mode>
void Pack_Z::ParseTrial(ModeRecord& record, uint32_t start, uint32_t needed)
{
    constexpr uint32_t modeMaxLength = (4u << Mode) + 2;
    // Most trials cannot come within a match's length of the end: they skip its tests.
    if (inputSize - start <= kGroupItems * modeMaxLength)
        ParseItems<Mode, true>(record, start, needed);
    else
        ParseItems<Mode, false>(record, start, needed);
}

template <uint32_t Mode, bool MayReachEnd>
void Pack_Z::ParseItems(ModeRecord& record, uint32_t start, uint32_t needed)
{
    constexpr uint32_t modeMaxLength = (4u << Mode) + 2;
    uint32_t position = start;
    int count = 0;
    record.reachedEnd = false;
    while (count < kGroupItems) {
        // A trial that can neither reach the end of the input nor cover the bytes needed is never
        // chosen: it stops as soon as that is certain, covering nothing.
        if (!MayReachEnd && position - start + uint32_t(kGroupItems - count) * modeMaxLength < needed) {
            record.itemCount = count;
            record.covered = 0;
            return;
        }
        uint32_t length = 0;
        uint32_t distance = 0;
        // Two bytes or fewer left: a literal. (A trial that cannot reach the end always has more:
        // before its last item it lies more than a match's length short of it.)
        if (!MayReachEnd || inputSize - position > 2) {
            const PositionMatches& matches = MatchesAt(position);
            length = matches.length[Mode];
            distance = matches.distance[Mode];
        }
        // The compiler branches between a literal and a match here, which is faster than masks: a
        // predicted literal lets the processor start the next position's search before this one ends.
        const bool match = length >= 3;
        record.lengthMinus3[count] = static_cast<int8_t>(match ? int32_t(length) - 3 : -1);
        record.value[count] = static_cast<uint16_t>(match ? distance : input[position]);
        ++count;
        position += match ? length : 1;
        if (MayReachEnd && position == inputSize) {
            record.reachedEnd = true;
            break;
        }
    }
    record.itemCount = count;
    record.covered = position - start;
}

const Pack_Z::PositionMatches& Pack_Z::MatchesAt(uint32_t position)
{
    PositionMatches& slot = found[position & (kFoundRing - 1)];
    if (slot.position != static_cast<int32_t>(position))
        SearchFrom(position, slot);
    return slot;
}

void Pack_Z::SearchFrom(uint32_t position, PositionMatches& slot)
{
    // A walk also follows the chains of the keys up to the longest match's last bytes; they are
    // chained a block at a time.
    const uint32_t through = std::min(position + kPackInsertAhead, inputSize - 1);
    if (through >= nextInsert)
        InsertThrough(through);
    FindMatches(position, slot);
    slot.position = static_cast<int32_t>(position);
}

// A walk's candidates come from the nearest outwards, each longer than all nearer ones. Mode m takes
// the longest inside its window, cut to its longest length, from the nearest candidate that long: a
// candidate inside the window replaces the mode's match when it is longer after the cut. (The short
// keys' walk comes second, and adds only to modes that the long keys' candidates do not reach.)
// All four modes at once, on the record's bytes: which of them take a step is as unpredictable as
// the matches, so no branch decides it.
void Pack_Z::TakeStep(MatchLanes& lanes, uint32_t length, uint32_t distance)
{
    using Words = int16_t __attribute__((vector_size(16)));
    using Bytes = uint8_t __attribute__((vector_size(16)));
    // Bytes 4 to 7 hold the lengths, bytes 8 to 15 the distances. Mode m's window holds the
    // distances whose 2,048-byte band lies below 8 >> m.
    static_assert(offsetof(PositionMatches, length) == 4 && offsetof(PositionMatches, distance) == 8);
    constexpr Bytes kCaps = {0, 0, 0, 0, 6, 10, 18, 34};
    // By band, the lengths of the modes whose windows hold it.
    static constexpr MatchLanes kInWindow[8] = {
        {0, 0, 0, 0, -1, -1, -1, -1}, {0, 0, 0, 0, -1, -1, -1, 0}, {0, 0, 0, 0, -1, -1, 0, 0},
        {0, 0, 0, 0, -1, -1, 0, 0},   {0, 0, 0, 0, -1, 0, 0, 0},   {0, 0, 0, 0, -1, 0, 0, 0},
        {0, 0, 0, 0, -1, 0, 0, 0},    {0, 0, 0, 0, -1, 0, 0, 0}};
    // A walk's lengths never pass what is left of the input: its caps include that.
    const Bytes reach = Bytes{} + static_cast<uint8_t>(length);
    const auto cut = reinterpret_cast<MatchLanes>(reach < kCaps ? reach : kCaps);
    const MatchLanes take = (cut > lanes) & kInWindow[(distance - 1) >> 11];
    // Each length's mask again over its distance's two bytes.
    const MatchLanes spread = __builtin_shufflevector(take, take, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    const MatchLanes mask = take | spread;
    const auto distances = reinterpret_cast<MatchLanes>(Words{} + static_cast<int16_t>(distance));
    const MatchLanes step =
        __builtin_shufflevector(cut, distances, 0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31);
    lanes = (lanes & ~mask) | (step & mask);
}

// Inlined by force into FindMatches: out of line, the lanes would go through memory at each step.
template <uint32_t KeyLength>
[[gnu::always_inline]] inline uint32_t Pack_Z::WalkChain(uint32_t level, uint32_t position, uint32_t window,
                                                         uint32_t longest, MatchLanes& lanes) const
{
    const uint8_t* current = input + position;
    const uint16_t* chain = gaps.get() + level * kRingSize;
    // A chain may hold other keys of the same hash: only candidates of the key's length count.
    uint32_t best = KeyLength - 1;
    uint32_t first = 0;  ///< the first step's distance, 0 while there is none
    uint32_t offset = 0; ///< the walked chain's key starts this far into the candidates
    // The caps only fall with the distance: the walk ends at the first candidate beyond the window or
    // beyond every band whose cap passes the best. Candidates from the last step's up are done.
    int64_t lowest = PackLowestCandidate(position, std::min(window, kPackReachByBest[best]));
    int64_t nearest = position;
    // The long key's test reads the first four bytes until the walk follows its own key from a step.
    uint32_t probe = 0;
    uint32_t probed = KeyLength >= 4 ? PackLoad32(current) : 0;
    int64_t node = int64_t{position} - chain[position & kRingMask];
    for (;;) {
        const int64_t candidate = node - offset;
        if (candidate < lowest)
            break;
        const uint8_t* earlier = input + candidate;
        if (candidate < nearest && PackCouldBeLonger<KeyLength>(earlier, current, best, probe, probed)) {
            const auto distance = static_cast<uint32_t>(position - candidate);
            const uint32_t cap = std::min(kPackLengthCapByBand[(distance - 1) >> 11], longest);
            const uint32_t length = CommonLength(earlier, current, cap);
            // Only a strictly longer candidate makes a step, so among equally long ones the nearest wins.
            if (length > best) {
                TakeStep(lanes, length, distance);
                first = first == 0 ? distance : first;
                best = length;
                nearest = candidate;
                // No farther candidate passes a cap that this one reached.
                if (best >= cap)
                    break;
                lowest = PackLowestCandidate(position, std::min(window, kPackReachByBest[best]));
                // A longer candidate holds the key that ends at the byte this one missed, and the
                // position's own key, whose chain this candidate is on: either chain holds every
                // longer candidate, nearest first. The key that ends at the missed byte skips the
                // candidates that miss it too, but in data that repeats itself it can recur far more
                // often than the position's own: the walk follows the chain whose next node lies
                // farther back, the sign of a chain with fewer nodes.
                const uint32_t anchor = position + best + 1 - KeyLength;
                const uint32_t anchorGap = chain[anchor & kRingMask];
                const uint32_t ownGap = chain[static_cast<uint64_t>(candidate) & kRingMask];
                if (ownGap > anchorGap) {
                    offset = 0;
                    probe = best - 3;
                    node = candidate - ownGap;
                } else {
                    offset = best + 1 - KeyLength;
                    probe = 0;
                    node = int64_t{anchor} - anchorGap;
                }
                if (KeyLength >= 4)
                    probed = PackLoad32(current + probe);
                continue;
            }
        }
        node -= chain[static_cast<uint64_t>(node) & kRingMask];
    }
    return first;
}

void Pack_Z::FindMatches(uint32_t position, PositionMatches& matches) const
{
    MatchLanes lanes{};
    const uint32_t left = inputSize - position;
    // Every candidate of three bytes or more is in the short keys' chain: when its first node lies
    // beyond the widest window, no mode has a match, and neither walk needs to start.
    if (left >= kKeyLengths[0] &&
        gaps[kRingSize + (position & kRingMask)] > std::min(position, kPackWidestWindow)) {
        std::memcpy(&matches, &lanes, sizeof lanes);
        return;
    }
    uint32_t nearestLong = 0;
    if (left >= kKeyLengths[0])
        nearestLong = WalkChain<kKeyLengths[0]>(0, position, kPackWidestWindow, left, lanes);
    // A mode whose window reaches the nearest candidate of the long key's length takes a longer match
    // than the short keys give, so only the modes whose windows fall short of it need these.
    const uint32_t shortWindow =
        nearestLong == 0 ? kPackWidestWindow : std::min(std::bit_floor(nearestLong - 1), kPackWidestWindow);
    if (left >= kKeyLengths[1] && shortWindow >= kPackWidestWindow >> 3)
        WalkChain<kKeyLengths[1]>(1, position, shortWindow, std::min(kKeyLengths[0] - 1, left), lanes);
    static_assert(sizeof(PositionMatches) == sizeof(MatchLanes));
    std::memcpy(&matches, &lanes, sizeof lanes);
}
