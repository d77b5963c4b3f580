#include "engine/io/Pack_Z.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/EngineCheck.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// Wide enough that few keys share a chain within the widest window.
constexpr uint32_t kHashBits = 16;
constexpr uint32_t kHeadCount = 1u << kHashBits;
// Larger than the widest window (16,384 bytes) plus how far a trial group reads ahead of the
// emitted position (30 matches of 34 bytes): a chain entry inside any window is never overwritten.
constexpr uint32_t kRingSize = 32768;
constexpr uint32_t kRingMask = kRingSize - 1;
constexpr int32_t kNone = -1;
// Chains over the first 6 and 3 bytes, searched longest key first among those no longer
// than the search's length cap: a match of at least k bytes is in the chain of k bytes, and once a
// longer chain held none, the first match of the bound's length is the nearest of the longest.
constexpr uint32_t kKeyLengths[] = {6, 3};
constexpr uint32_t kLevels = std::size(kKeyLengths);

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The hash of the KeyLength bytes (at most 8) at p, which has available bytes left in the input
// (at least KeyLength). The matches found do not depend on it: a chain's other keys never match.
template <uint32_t KeyLength>
uint32_t HashKey(const uint8_t* p, uint32_t available)
{
    static_assert(KeyLength >= 1 && KeyLength <= 8);
    uint64_t low = 0;
    if (available >= 8) {
        low = Load64(p);
    } else {
        for (uint32_t i = 0; i < KeyLength; ++i)
            low |= uint64_t{p[i]} << (8 * i);
    }
    if constexpr (KeyLength < 8)
        low &= ~uint64_t{0} >> (64 - 8 * KeyLength);
    return static_cast<uint32_t>((low * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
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
        heads = std::make_unique<int32_t[]>(kLevels * kHeadCount);
        older = std::make_unique<int32_t[]>(kLevels * kRingSize);
        found = std::make_unique<FoundMatch[]>(4 * kFoundRing);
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
    older.reset();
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
    uint32_t position = 0;
    while (position < size) {
        const ModeRecord& group = ChooseGroup(position);
        const uint32_t m = group.shift - 2;
        const uint32_t distanceBits = 14 - m;
        uint32_t control = m;
        for (int i = 0; i < group.itemCount; ++i) {
            if (group.lengthMinus3[i] >= 0)
                control |= 0x80000000u >> i;
        }
        out.WriteU32BE(control);
        for (int i = 0; i < group.itemCount; ++i) {
            if (group.lengthMinus3[i] >= 0) {
                const uint32_t code = (uint32_t(group.lengthMinus3[i]) << distanceBits) + group.value[i] - 1;
                out.WriteU16BE(static_cast<uint16_t>(code));
            } else {
                out.WriteU8(static_cast<uint8_t>(group.value[i]));
            }
        }
        position += group.covered;
    }
    ENGINE_CHECK(!out.Failed(), "LZ output buffer too small");
    packedSize = static_cast<uint32_t>(out.Position());
    out.WriteU32At(4, packedSize);
    if (size == 0)
        return 0;
    return static_cast<int>(100 - int64_t{packedSize} * 100 / size);
}

void Pack_Z::ResetChains()
{
    std::fill_n(heads.get(), kLevels * kHeadCount, kNone);
    std::fill_n(found.get(), 4 * kFoundRing, FoundMatch{kNone, 0, 0});
    nextInsert = 0;
}

void Pack_Z::InsertThrough(uint32_t position)
{
    // Positions are chained in order, just before the first search from them or after them, so a
    // chain from a position holds only older ones. A position joins the chains whose key fits in
    // the input.
    for (; nextInsert <= position; ++nextInsert) {
        const uint32_t available = inputSize - nextInsert;
        const uint32_t slot = nextInsert & kRingMask;
        const uint8_t* key = input + nextInsert;
        if (available >= kKeyLengths[0])
            Chain(0, HashKey<kKeyLengths[0]>(key, available), slot);
        if (available >= kKeyLengths[1])
            Chain(1, HashKey<kKeyLengths[1]>(key, available), slot);
    }
}

void Pack_Z::Chain(uint32_t level, uint32_t hash, uint32_t slot)
{
    int32_t& head = heads[level * kHeadCount + hash];
    older[level * kRingSize + slot] = head;
    head = static_cast<int32_t>(nextInsert);
}

const Pack_Z::ModeRecord& Pack_Z::ChooseGroup(uint32_t position)
{
    ModeRecord& m3 = modes[3];
    ParseTrial(m3, position);
    if (m3.reachedEnd || m3.covered > 540)
        return m3;

    ModeRecord& m2 = modes[2];
    ParseTrial(m2, position);
    if (m2.reachedEnd)
        return m2;
    const ModeRecord* best = m2.covered > m3.covered ? &m2 : &m3;
    if (best->covered > 300)
        return *best;

    ModeRecord& m1 = modes[1];
    ParseTrial(m1, position);
    if (m1.reachedEnd)
        return m1;
    if (m1.covered > best->covered)
        best = &m1;
    if (best->covered > 180)
        return *best;

    ModeRecord& m0 = modes[0];
    ParseTrial(m0, position);
    return m0.covered >= best->covered ? m0 : *best;
}

void Pack_Z::ParseTrial(ModeRecord& record, uint32_t start)
{
    const uint32_t modeMaxLength = (1u << record.shift) + 2;
    const uint32_t window = 1u << (16 - record.shift);
    uint32_t position = start;
    record.itemCount = 0;
    record.reachedEnd = false;
    while (record.itemCount < kGroupItems) {
        const uint32_t maxLength = std::min(modeMaxLength, inputSize - position);
        Match match{0, 0};
        if (maxLength > 2) {
            match = CachedMatch(record.shift - 2, position, maxLength, window);
        }
        const int i = record.itemCount++;
        if (match.length >= 3) {
            record.lengthMinus3[i] = static_cast<int8_t>(match.length - 3);
            record.value[i] = static_cast<uint16_t>(match.distance);
            position += match.length;
        } else {
            record.lengthMinus3[i] = -1;
            record.value[i] = input[position];
            position += 1;
        }
        if (position == inputSize) {
            record.reachedEnd = true;
            break;
        }
    }
    record.covered = position - start;
}

Pack_Z::Match Pack_Z::CachedMatch(uint32_t mode, uint32_t position, uint32_t maxLength, uint32_t window)
{
    FoundMatch& slot = found[mode * kFoundRing + (position & (kFoundRing - 1))];
    if (slot.position != static_cast<int32_t>(position)) {
        InsertThrough(position);
        const Match match = FindMatch(position, maxLength, window);
        slot = FoundMatch{static_cast<int32_t>(position), static_cast<uint16_t>(match.length),
                          static_cast<uint16_t>(match.distance)};
    }
    return Match{slot.length, slot.distance};
}

Pack_Z::Match Pack_Z::FindMatch(uint32_t position, uint32_t maxLength, uint32_t window) const
{
    const int32_t windowStart = static_cast<int32_t>(position > window ? position - window : 0);
    const uint8_t* current = input + position;
    uint32_t bound = maxLength;
    for (uint32_t level = 0; level < kLevels; ++level) {
        const uint32_t keyLength = kKeyLengths[level];
        if (keyLength > maxLength)
            continue;
        const int32_t* chain = older.get() + level * kRingSize;
        Match best{2, 0};
        // Newer candidates come first and only a strictly longer one replaces the best, so the nearest
        // of equally long matches wins.
        for (int32_t n = chain[position & kRingMask]; n >= windowStart; n = chain[static_cast<uint32_t>(n) & kRingMask]) {
            const uint8_t* earlier = input + n;
            // A candidate that differs at the best length so far can at most tie, and ties never win.
            if (earlier[best.length] != current[best.length])
                continue;
            const uint32_t length = CommonLength(earlier, current, bound);
            if (length > best.length) {
                best = Match{length, position - static_cast<uint32_t>(n)};
                if (length == bound)
                    break;
            }
        }
        if (best.length >= keyLength)
            return best;
        bound = keyLength - 1;
    }
    return Match{0, 0};
}
