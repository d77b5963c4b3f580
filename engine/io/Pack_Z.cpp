#include "engine/io/Pack_Z.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/EngineCheck.h"

#include <algorithm>

namespace {
constexpr uint32_t kHeadCount = 65536;
constexpr uint32_t kRingSize = 32768;
constexpr uint32_t kRingMask = kRingSize - 1;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kHeadLink = kRingSize;
// Insertion runs 4,096 positions at a time ahead of the read cursor; starting with 28,672 bytes of
// budget behind the first 32,768 positions keeps at least 4,096 inserted positions ahead of it and
// the whole largest window (16,384 bytes) behind it alive in the ring.
constexpr int64_t kFirstBudget = 0x7000;
constexpr uint32_t kInsertStep = 4096;

uint32_t KeyAt(const uint8_t* p)
{
    return uint32_t{p[0]} << 8 | p[1];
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
        heads = std::make_unique<uint32_t[]>(kHeadCount);
        nodes = std::make_unique<Node[]>(kRingSize);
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
    nodes.reset();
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
    nextInsert = 0;
    InsertUpTo(std::min(kRingSize, size));
    int64_t budget = kFirstBudget;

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
        budget -= group.covered;
        if (budget < 0) {
            InsertUpTo(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{nextInsert} + kInsertStep, size)));
            budget += kInsertStep;
        }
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
    std::fill_n(heads.get(), kHeadCount, kNone);
    std::fill_n(nodes.get(), kRingSize, Node{kNone, kNone, kNone});
}

void Pack_Z::InsertUpTo(uint32_t limit)
{
    // A position is a chain member only when both bytes of its key lie inside the input.
    const uint32_t keyed = inputSize >= 2 ? inputSize - 1 : 0;
    for (uint32_t p = nextInsert; p < std::min(limit, keyed); ++p)
        Insert(p);
    nextInsert = limit;
}

void Pack_Z::Insert(uint32_t position)
{
    const uint32_t slot = position & kRingMask;
    Node& node = nodes[slot];
    if (node.position != kNone) {
        // The slot's old position is the oldest of its chain: cutting the link to it ends that chain.
        if (node.back >= kHeadLink)
            heads[node.back - kHeadLink] = kNone;
        else
            nodes[node.back].next = kNone;
    }
    const uint32_t key = KeyAt(input + position);
    const uint32_t newest = heads[key];
    node = Node{position, newest, kHeadLink + key};
    if (newest != kNone)
        nodes[newest].back = slot;
    heads[key] = slot;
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
        const Match match = maxLength > 2 ? FindMatch(position, maxLength, window) : Match{0, 0};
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

Pack_Z::Match Pack_Z::FindMatch(uint32_t position, uint32_t maxLength, uint32_t window) const
{
    const uint32_t windowStart = position > window ? position - window : 0;
    const uint8_t* current = input + position;
    Match best{2, 0};
    // Newer candidates come first and only a strictly longer one replaces the best, so the nearest
    // of equally long matches wins.
    for (uint32_t n = nodes[position & kRingMask].next; n != kNone; n = nodes[n].next) {
        const uint32_t candidate = nodes[n].position;
        if (candidate < windowStart)
            break;
        const uint8_t* earlier = input + candidate;
        // A candidate that differs at the best length so far can at most tie, and ties never win.
        if (earlier[2] != current[2] || earlier[best.length] != current[best.length])
            continue;
        uint32_t length = 3;
        while (length < maxLength && earlier[length] == current[length])
            ++length;
        if (length > best.length) {
            best = Match{length, position - candidate};
            if (length == maxLength)
                break;
        }
    }
    return best.distance ? best : Match{0, 0};
}
