#include "engine/io/UnPack_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr uint32_t kHeaderSize = 8;
constexpr int kGroupItems = 30;
// The best a group can do is 30 matches of 34 bytes from 4 + 60 bytes, and a shorter last group of
// k matches gives 34k bytes from 4 + 2k: every block unpacks to less than 17 bytes per packed byte.
constexpr uint64_t kMaxExpansion = 17;
// Wide moves of 8 or 16 bytes read and write past what an item needs: a run of literals up to 15 bytes
// past itself, a match less than 16 bytes past the longest match of its mode. They are used only where
// those bytes lie inside the block and the destination: a whole group checks for its largest output
// and this many bytes more.
constexpr size_t kWideOverrun = 16;
// In a group with a run of more than 16 literals, every run moves by 32 bytes, up to 31 past itself.
constexpr size_t kLongRunOverrun = 32;
// The longest match of any mode: 4 << 3 plus 2.
constexpr uint32_t kLongestMatch = 34;
// How far past where an item's output starts its wide moves may write: more than any match of mode 3
// with its overrun.
constexpr size_t kWideReach = UnPack_Z::kSpareBytes;

LzStatus Refuse(LzStatus status, const char* what, size_t packedAt, size_t unpackedAt)
{
    LogF(kLogChannel, 0, ">? LZ block refused: %s (packed byte %zu, unpacked byte %zu)", what, packedAt, unpackedAt);
    return status;
}

// Wide moves read all their bytes before writing any (memmove's rule, which the compiler keeps as
// one load and one store): a match may read from bytes that the same move writes, past its end.
void Copy8(uint8_t* to, const uint8_t* from)
{
    std::memmove(to, from, 8);
}

void Copy16(uint8_t* to, const uint8_t* from)
{
    std::memmove(to, from, 16);
}

// Set bits of a control word, without the library call that std::popcount becomes on the baseline
// instruction set.
uint32_t CountFlags(uint32_t flags)
{
    flags = flags - ((flags >> 1) & 0x55555555u);
    flags = (flags & 0x33333333u) + ((flags >> 2) & 0x33333333u);
    flags = (flags + (flags >> 4)) & 0x0F0F0F0Fu;
    return (flags * 0x01010101u) >> 24;
}

uint32_t LoadU32BE(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Copies a match exactly, one byte at a time where it overlaps itself (a distance of 1 repeats the
// last byte); for the end of a destination that has no bytes to spare.
void CopyMatchExact(uint8_t* out, uint32_t distance, uint32_t length)
{
    const uint8_t* from = out - distance;
    if (distance >= length) {
        std::memcpy(out, from, length);
        return;
    }
    for (uint32_t i = 0; i < length; ++i)
        out[i] = from[i];
}

// Phase of each of the first 8 bytes of a match within its repeating pattern, for distances below 8
// (the rows past them are there for the reason kPatternStride gives).
constexpr uint8_t kPatternPhase[16][8] = {
    {}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 2, 0, 1, 2, 0, 1}, {0, 1, 2, 3, 0, 1, 2, 3},
    {0, 1, 2, 3, 4, 0, 1, 2}, {0, 1, 2, 3, 4, 5, 0, 1}, {0, 1, 2, 3, 4, 5, 6, 0},
};
// The smallest whole number of patterns that spans 8 bytes: past the first 8 bytes of a match, the
// byte that many bytes back is the same byte, and far enough back for 8-byte moves. Read only for
// distances below 8; the entries past them are there because an optimiser may read the entry of a longer
// distance before the branch that keeps such distances away (g++ -O2 does), and that read must stay inside.
constexpr uint8_t kPatternStride[16] = {0, 8, 8, 9, 8, 10, 12, 14};

// Copies a match that reaches back less than its length, or too little for the wide moves, whose bytes
// repeat a pattern of distance bytes; may write up to 7 bytes past its length.
void CopyPattern(uint8_t* out, uint32_t distance, uint32_t length)
{
    const uint8_t* from = out - distance;
    if (distance >= 8) {
        for (uint32_t done = 0; done < length; done += 8)
            Copy8(out + done, from + done);
        return;
    }
    // Lay down the first 8 bytes from the pattern, then move 8 bytes at a time from a whole number
    // of patterns back.
    uint64_t first = 0;
    for (int k = 0; k < 8; ++k)
        first |= uint64_t{from[kPatternPhase[distance][k]]} << (8 * k);
    std::memcpy(out, &first, 8);
    from = out + 8 - kPatternStride[distance];
    for (uint32_t done = 8; done < length; done += 8)
        Copy8(out + done, from + done - 8);
}

// Moves a match whole, its first 4 bytes and then one 8- or 16-byte move (and a second 16-byte one for a
// match of mode 3 past 20 bytes); see CopyMatchWide for when that is sound and why the first 4 bytes
// move on their own.
template <uint32_t kLongest>
void MoveMatchWhole(uint8_t* out, size_t back, size_t extra)
{
    const uint8_t* from = out - 1 - back;
    std::memmove(out, from, 4);
    if constexpr (kLongest <= 12) {
        Copy8(out + 4, from + 4);
    } else {
        Copy16(out + 4, from + 4);
        if constexpr (kLongest > 20) {
            if (extra > 20 - 3)
                Copy16(out + 20, from + 20);
        }
    }
}

// Copies a match with wide moves that each load all their bytes before storing any; may write up to
// 2 bytes past the mode's longest match. The match comes as its code word's fields, back (the distance
// less one) and extra (the length less three), which the checks compare as they are. A match that reaches
// at least kWideDistance back moves whole, whatever its length: each move reads before it writes and
// takes its bytes no further on than the moves before it have written, so the bytes it takes from past
// the output's end land only past the match, and a match overlapping itself repeats its pattern. The
// first 4 bytes move on their own: records repeat at short distances, so the bytes a match takes were
// mostly written by the last few items, and a load is served straight from an earlier store only when
// that one store holds all its bytes (else it waits until the stores reach the cache). A match of 3 or 4
// bytes, the commonest in records, thus leaves a store of about its own size, which the same field of
// the next record finds whole; and the match's own first load is as likely to lie within one store. The
// mode's longest match is known at compile time, so that every move but the last of the longest
// matches takes no branch.
template <uint32_t kLongest>
void CopyMatchWide(uint8_t* out, size_t back, size_t extra)
{
    // Each move after the first 4 bytes is at most 16 bytes long (8 where no match passes 12 bytes).
    constexpr size_t kWideDistance = kLongest <= 12 ? 8 : 16;
    if (back < kWideDistance - 1) [[unlikely]] {
        CopyPattern(out, static_cast<uint32_t>(back) + 1, static_cast<uint32_t>(extra) + 3);
        return;
    }
    MoveMatchWhole<kLongest>(out, back, extra);
}

// Copies a match of mode 0 (3 to 6 bytes) as single bytes in order, writing up to 3 bytes past it. With
// kBranchOnLength, 3 bytes and 3 more for a match longer than 3 (in records, matches of 3 and of 5 bytes
// mostly take turns, which the branch learns); without, always 6, for the few groups of a small block,
// where the branch has too little history to learn the lengths of text. Each byte reads what the one
// distance before it holds by then, so a match overlapping itself repeats its pattern with no further
// branch. Single bytes also suit these short matches of tightly packed records (index lists), which reach
// back only a few bytes, to bytes the last few moves have only just stored: a byte load always takes its
// byte straight from the store that wrote it, where a wide load over the bytes of two such stores would
// wait until both reach the cache. Stores are what these matches wait on, so a 3-byte match of a record
// makes no more than it needs.
template <bool kBranchOnLength>
void CopyShortMatch(uint8_t* out, size_t distance, size_t length)
{
    const uint8_t* from = out - distance;
    out[0] = from[0];
    out[1] = from[1];
    out[2] = from[2];
    if (!kBranchOnLength || length > 3) {
        out[3] = from[3];
        out[4] = from[4];
        out[5] = from[5];
    }
}

// Copies a match as CopyMatchWide does, except that the pattern path is kept for matches that overlap
// themselves (distance below length): the short matches of text, a few bytes back, move whole. Each
// move reads before it writes, so the bytes it takes from past the output's end land only past the
// match.
template <uint32_t kLongest>
void CopyMatchWideUnlessOverlapping(uint8_t* out, size_t back, size_t extra)
{
    if (back < extra + 2) [[unlikely]] {
        CopyPattern(out, static_cast<uint32_t>(back) + 1, static_cast<uint32_t>(extra) + 3);
        return;
    }
    MoveMatchWhole<kLongest>(out, back, extra);
}

// Copies a group's packed bytes (at most 90) into the padded copy, by 16-byte moves where there are
// 16 or more (the last move overlapping the one before): the library call a copy of variable length
// becomes costs a small block about as much as one of its groups.
void CopyPackedBytes(uint8_t* to, const uint8_t* from, size_t count)
{
    if (count < 16) {
        std::memcpy(to, from, count);
        return;
    }
    for (size_t done = 0; done + 16 < count; done += 16)
        Copy16(to + done, from + done);
    Copy16(to + count - 16, from + count - 16);
}

/// Decoding position within one block.
struct Cursor {
    const uint8_t* in;
    uint8_t* out;
};

/// The part of a group that is decoded: its MatchWalk cut after items items, taking inBytes packed
/// bytes (behind the control word) and giving outBytes.
struct GroupSpan {
    uint32_t walk;
    uint32_t items;
    size_t inBytes;
    size_t outBytes;
};

// Index of the lowest set bit of a walk that has one, as wide as a pointer. The compiler's own count is
// an int, which it widens with one more instruction before its use as an offset, and it clears the
// register first (older processors make tzcnt wait on its output register); on the whole-group path
// that is two instructions of the twenty-odd a match takes. Without BMI1 the instruction runs as bsf,
// which gives the same index for a nonzero value.
size_t LowestSetBit(uint64_t walk)
{
#if defined(__x86_64__)
    uint64_t index;
    asm("tzcnt %1, %0" : "=r"(index) : "r"(walk));
    return index;
#else
    return static_cast<size_t>(__builtin_ctzll(walk));
#endif
}

/// Each byte of a control word turned around and placed where the turned-around word has it: byByte[q]
/// for the q-th byte from the top (items 8q to 8q + 7). The last byte's two low bits are the mode, not
/// items: in their place, bit 30 is set.
struct WalkTable {
    uint32_t byByte[4][256];
};

constexpr WalkTable MakeWalkTable()
{
    WalkTable table{};
    for (uint32_t q = 0; q < 4; ++q) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            uint32_t bits = 0;
            for (uint32_t k = 0; k < 8; ++k) {
                if (byte & (0x80u >> k))
                    bits |= 1u << (8 * q + k);
            }
            table.byByte[q][byte] = q == 3 ? (bits & 0x3FFFFFFFu) | 1u << kGroupItems : bits;
        }
    }
    return table;
}

constexpr WalkTable kWalkTable = MakeWalkTable();

// The flags of a control word turned around, item k at bit k, with bit 30 set past the last item:
// the count of trailing zeros is the run of literals before the next match (or before the end). Four
// table look-ups, which measured faster than turning the bits around in a register.
uint32_t MatchWalk(uint32_t control)
{
    return kWalkTable.byByte[0][control >> 24] | kWalkTable.byByte[1][control >> 16 & 0xFF] |
           kWalkTable.byByte[2][control >> 8 & 0xFF] | kWalkTable.byByte[3][control & 0xFF];
}

// Whether a group has a run of more than 16 literals, which one 16-byte move does not cover.
bool HasLongLiteralRun(uint32_t walk)
{
    // Any 17 items in a row of 30 include items 13 to 16: most groups have a match among them.
    if ((walk & 0xFu << 13) != 0)
        return false;
    // The items end at the walk's highest set bit.
    const uint32_t literal = ~walk & ((1u << (31 - __builtin_clz(walk))) - 1);
    uint32_t run = literal & literal >> 1; // items k to k + 1 are literals
    run &= run >> 2;                       // k to k + 3
    run &= run >> 4;                       // k to k + 7
    run &= run >> 8;                       // k to k + 15
    return (run & literal >> 16) != 0;     // k to k + 16
}

// Moves a run of literals of up to 16 bytes, or up to 32 in a group that has longer runs.
template <bool kLongRuns>
void CopyLiterals(uint8_t* out, const uint8_t* in)
{
    Copy16(out, in);
    if constexpr (kLongRuns)
        Copy16(out + 16, in + 16);
}

// A distance reaches at most 16,384 bytes back (mode 0's 14 bits): from that far into the output on,
// no match can reach before its start.
constexpr size_t kFarthestMatch = size_t{1} << 14;

// Decodes the first items items of a group of mode kMode (the whole group, or the part before the
// unpacked size), walk being its MatchWalk cut there (its highest bit at items), whose packed bytes
// (plus the overrun) lie inside the block and whose output (plus the wide moves' overrun) fits before
// the unpacked size and inside the destination. Literal runs move by 16 bytes, or by 32 in a group that
// has longer runs (kLongRuns). The walk goes from match to match, clearing the lowest flag each step
// (which waits one step on the last, where a shift by the count just scanned would wait on the scan):
// the k-th item, with i matches before it, sits k + i bytes into the group, and its output k bytes past
// where the output stood at the group's start had every item before it been one byte; that shift only
// grows by each match's length less one. So where each code word, run of literals and output lies
// follows from the flags and from the one running sum. The run of literals before a match (often none)
// moves without asking, since a branch on whether there is one guesses wrong about every other item of
// a binary file. Distances are checked unless the output is already kFarthestMatch long (kCheckDistance
// false). A whole group (kAllItems) has its count of items known at compile time: the walk without its
// end bit then runs to zero, which the clearing step tests for free, and the cursors move on by a
// constant. Null on success, else the code word of a match reaching back before start.
template <uint32_t kMode, bool kCheckDistance, bool kLongRuns, bool kAllItems>
const uint8_t* DecodeWholeGroup(Cursor& at, uint32_t walk, uint32_t someItems, const uint8_t* start)
{
    const uint32_t items = kAllItems ? kGroupItems : someItems;
    constexpr uint32_t kDistanceBits = 14 - kMode;
    constexpr uint32_t kDistanceMask = (1u << kDistanceBits) - 1;
    const uint8_t* codes = at.in;   // the group's bytes, moved on by one per match
    uint8_t* shifted = at.out;      // the output less the item index
    size_t next = 0;                // the item after the last match
    // The walk and the item index as wide as the pointers they move, so that no step widens them.
    uint64_t remaining = walk & ~(uint64_t{1} << items); // the matches' flags alone
    while (remaining != 0) {
        const size_t item = LowestSetBit(remaining);
        remaining &= remaining - 1;
        CopyLiterals<kLongRuns>(shifted + next, codes + next);
        uint8_t* const out = shifted + item;
        const uint8_t* const codeAt = codes + item;
        const size_t code = size_t{codeAt[0]} << 8 | codeAt[1];
        const size_t extra = code >> kDistanceBits; // the length less 3
        const size_t back = code & kDistanceMask;   // the distance less 1
        if constexpr (kCheckDistance) {
            if (back >= static_cast<size_t>(out - start)) {
                at = {codeAt, out};
                return codeAt;
            }
        }
        if constexpr (kMode == 0)
            CopyShortMatch<kAllItems>(out, back + 1, extra + 3);
        else if constexpr (kAllItems)
            CopyMatchWide<(4u << kMode) + 2>(out, back, extra);
        else
            CopyMatchWideUnlessOverlapping<(4u << kMode) + 2>(out, back, extra);
        shifted += extra + 2;
        ++codes;
        next = item + 1;
    }
    CopyLiterals<kLongRuns>(shifted + next, codes + next);
    at = {codes + items, shifted + items};
    return nullptr;
}

template <bool kCheckDistance, bool kLongRuns, bool kAllItems>
const uint8_t* DecodeWholeGroupOfMode(Cursor& at, uint32_t mode, const GroupSpan& span, const uint8_t* start)
{
    switch (mode) {
    case 0:
        return DecodeWholeGroup<0, kCheckDistance, kLongRuns, kAllItems>(at, span.walk, span.items, start);
    case 1:
        return DecodeWholeGroup<1, kCheckDistance, kLongRuns, kAllItems>(at, span.walk, span.items, start);
    case 2:
        return DecodeWholeGroup<2, kCheckDistance, kLongRuns, kAllItems>(at, span.walk, span.items, start);
    default:
        return DecodeWholeGroup<3, kCheckDistance, kLongRuns, kAllItems>(at, span.walk, span.items, start);
    }
}

template <bool kCheckDistance, bool kAllItems>
const uint8_t* DecodeWholeGroupOfMode(Cursor& at, uint32_t mode, const GroupSpan& span, const uint8_t* start)
{
    if (HasLongLiteralRun(span.walk)) [[unlikely]]
        return DecodeWholeGroupOfMode<kCheckDistance, true, kAllItems>(at, mode, span, start);
    return DecodeWholeGroupOfMode<kCheckDistance, false, kAllItems>(at, mode, span, start);
}

template <bool kAllItems>
const uint8_t* DecodeGroupItems(Cursor& at, uint32_t mode, const GroupSpan& span, const uint8_t* start)
{
    if (static_cast<size_t>(at.out - start) >= kFarthestMatch)
        return DecodeWholeGroupOfMode<false, kAllItems>(at, mode, span, start);
    return DecodeWholeGroupOfMode<true, kAllItems>(at, mode, span, start);
}

// A group near the end of the block or of the output (every group of a small block, and any group cut
// before its last item) is decoded by a copy of the loops of its own, so that the loops for whole groups
// know their count of items. Its matches move as they do in few groups, where the branches have little
// history: short text matches whole, with no branch on the length. Inlined, it measured faster on small
// blocks than out of line, and no slower on large ones.
const uint8_t* DecodeGroupPart(Cursor& at, uint32_t mode, uint32_t walk, uint32_t items, const uint8_t* start)
{
    return DecodeGroupItems<false>(at, mode, GroupSpan{walk, items, 0, 0}, start);
}

const uint8_t* DecodeWholeGroup(Cursor& at, uint32_t mode, const GroupSpan& span, const uint8_t* start,
                                bool nearEnd)
{
    if (nearEnd) [[unlikely]] {
        Cursor part = at; // the caller's cursor never has its address taken
        const uint8_t* const bad = DecodeGroupPart(part, mode, span.walk, span.items, start);
        at = part;
        return bad;
    }
    return DecodeGroupItems<true>(at, mode, span, start);
}

// Measures a group that may not fit whole (near the end of the block or of the output) by its actual
// lengths: the items up to the unpacked size (outLeft bytes away), the packed bytes they take and the
// bytes they give. False where something is wrong or does not fit (a code word past the block, a match
// past the unpacked size): the checked path then decodes or refuses the group.
bool MeasureGroup(const uint8_t* in, size_t inLeft, uint32_t control, size_t outLeft, GroupSpan& span)
{
    const uint32_t distanceBits = 14 - (control & 3);
    uint32_t walk = MatchWalk(control);
    size_t out = 0;
    uint32_t next = 0;
    uint32_t matches = 0;
    uint32_t items = kGroupItems;
    for (;;) {
        const uint32_t item = static_cast<uint32_t>(__builtin_ctz(walk));
        if (out + (item - next) >= outLeft) {
            items = next + static_cast<uint32_t>(outLeft - out);
            out = outLeft;
            break;
        }
        out += item - next;
        if (item == kGroupItems)
            break;
        const size_t codeAt = size_t{item} + matches;
        if (codeAt + 2 > inLeft)
            return false;
        out += ((uint32_t{in[codeAt]} << 8 | in[codeAt + 1]) >> distanceBits) + 3;
        if (out > outLeft)
            return false;
        ++matches;
        next = item + 1;
        walk &= walk - 1;
        if (out == outLeft) {
            items = next;
            break;
        }
    }
    const uint32_t itemsMask = (1u << items) - 1;
    span.walk = (MatchWalk(control) & itemsMask) | 1u << items;
    span.items = items;
    span.inBytes = size_t{items} + matches;
    span.outBytes = out;
    return span.inBytes <= inLeft;
}

// Decodes a group near the end of the block or of the output: every run of literals and every code
// word is checked against the bytes left, every match against the bytes written and the room left,
// and decoding stops as soon as the output reaches end, even in the middle of the group. Moves are
// wide wherever the block and the destination have the bytes to spare.
LzStatus DecodeLastGroup(Cursor& at, uint32_t control, const uint8_t* block, const uint8_t* blockEnd,
                         uint8_t* start, uint8_t* end, uint8_t* limit)
{
    const uint32_t distanceBits = 14 - (control & 3);
    const uint32_t distanceMask = (1u << distanceBits) - 1;
    uint32_t flags = control & ~3u;
    int items = kGroupItems;
    const uint8_t* in = at.in;
    uint8_t* out = at.out;
    while (out < end) {
        const size_t literals =
            std::min(static_cast<size_t>(std::min(std::countl_zero(flags), items)), static_cast<size_t>(end - out));
        if (literals > static_cast<size_t>(blockEnd - in))
            return Refuse(LzStatus::Truncated, "groups end early", blockEnd - block, out - start + (blockEnd - in));
        if (blockEnd - in >= 32 && limit - out >= 32) {
            Copy16(out, in);
            Copy16(out + 16, in + 16);
        } else {
            std::memcpy(out, in, literals);
        }
        in += literals;
        out += literals;
        items -= static_cast<int>(literals);
        if (items == 0 || out == end)
            break;
        flags <<= literals + 1;
        if (blockEnd - in < 2)
            return Refuse(LzStatus::Truncated, "groups end early", in - block, out - start);
        const uint32_t code = uint32_t{in[0]} << 8 | in[1];
        const uint32_t length = (code >> distanceBits) + 3;
        const uint32_t distance = (code & distanceMask) + 1;
        if (distance > static_cast<size_t>(out - start))
            return Refuse(LzStatus::BadDistance, "match before the start of the output", in - block, out - start);
        if (length > static_cast<size_t>(end - out))
            return Refuse(LzStatus::BadLength, "match past the unpacked size", in - block, out - start);
        in += 2;
        if (static_cast<size_t>(limit - out) >= kLongestMatch + kWideOverrun)
            CopyMatchWide<kLongestMatch>(out, distance - 1, length - 3);
        else
            CopyMatchExact(out, distance, length);
        out += length;
        if (--items == 0)
            break;
    }
    at = {in, out};
    return LzStatus::Ok;
}
} // namespace

LzStatus UnPack_Z::Unpack(const uint8_t* block, size_t blockSize, uint8_t* destination, size_t destinationSize)
{
    Free();
    ByteReader header(block, blockSize);
    const uint32_t unpacked = header.ReadU32();
    const uint32_t packed = header.ReadU32();
    if (header.Failed())
        return Refuse(LzStatus::BadHeader, "shorter than its header", blockSize, 0);
    if (packed < kHeaderSize || packed > blockSize)
        return Refuse(LzStatus::BadHeader, "packed size outside the block", 4, 0);
    if (unpacked > (uint64_t{packed} - kHeaderSize) * kMaxExpansion)
        return Refuse(LzStatus::BadHeader, "unpacked size too large for the packed size", 0, 0);
    if (destination && unpacked > destinationSize)
        return Refuse(LzStatus::DestinationTooSmall, "unpacked size larger than the destination", 0, 0);

    std::unique_ptr<uint8_t[]> owned;
    if (!destination) {
        // The spare bytes let the last groups use wide moves too.
        destinationSize = size_t{unpacked} + kWideReach;
        owned = std::make_unique_for_overwrite<uint8_t[]>(destinationSize);
        destination = owned.get();
    }
    const LzStatus status = Decode(block, packed, destination, unpacked, destinationSize);
    if (status != LzStatus::Ok)
        return status;
    ownedBuffer = std::move(owned);
    buffer = destination;
    unpackedSize = unpacked;
    packedSize = packed;
    return LzStatus::Ok;
}

LzStatus UnPack_Z::Decode(const uint8_t* block, size_t blockSize, uint8_t* destination, uint32_t unpackedSize)
{
    return Decode(block, blockSize, destination, unpackedSize, unpackedSize);
}

LzStatus UnPack_Z::Decode(const uint8_t* block, size_t blockSize, uint8_t* destination, uint32_t unpackedSize,
                          size_t destinationSize)
{
    if (blockSize < kHeaderSize)
        return Refuse(LzStatus::BadHeader, "shorter than its header", blockSize, 0);
    if (destinationSize < unpackedSize)
        return Refuse(LzStatus::DestinationTooSmall, "unpacked size larger than the destination", 0, 0);
    const uint8_t* blockEnd = block + blockSize;
    uint8_t* end = destination + unpackedSize;
    uint8_t* limit = destination + destinationSize;
    Cursor at{block + kHeaderSize, destination};
    // Where a group fits whole whatever its mode and its flags (its control word and 90 bytes with the
    // overrun inside the block, 30 of the longest matches inside the output and, with the overrun, the
    // destination), nothing needs checking item by item but the distances: the cursors at or below
    // these (zero where no group fits so) say that in two comparisons.
    constexpr size_t kMostIn = 4 + kGroupItems * 3 + kLongRunOverrun;
    constexpr size_t kMostOut = kGroupItems * kLongestMatch;
    const uintptr_t fastIn = blockSize >= kHeaderSize + kMostIn ? reinterpret_cast<uintptr_t>(blockEnd) - kMostIn : 0;
    const uintptr_t fastOut = unpackedSize >= kMostOut && destinationSize >= kMostOut + kLongRunOverrun
                                  ? std::min(reinterpret_cast<uintptr_t>(end) - kMostOut,
                                             reinterpret_cast<uintptr_t>(limit) - kMostOut - kLongRunOverrun)
                                  : 0;
    while (at.out < end) {
        uint32_t control = 0;
        GroupSpan span{};
        bool fast = reinterpret_cast<uintptr_t>(at.in) <= fastIn && reinterpret_cast<uintptr_t>(at.out) <= fastOut;
        const bool nearEnd = !fast;
        if (fast) {
            control = LoadU32BE(at.in);
            at.in += 4;
            span = {MatchWalk(control), kGroupItems, 0, 0};
        } else {
            if (blockEnd - at.in < 4)
                return Refuse(LzStatus::Truncated, "groups end early", at.in - block, at.out - destination);
            control = LoadU32BE(at.in);
            at.in += 4;
            // Nearer the end of the block or of the output, a whole group fits for its mode and its count
            // of matches; nearer still (and so in most groups of a small block), the group is measured by
            // its actual lengths, up to the unpacked size. When its packed bytes lack the overrun, they
            // are decoded from a copy that has it.
            const size_t inLeft = static_cast<size_t>(blockEnd - at.in);
            const size_t outLeft = static_cast<size_t>(end - at.out);
            const size_t roomLeft = static_cast<size_t>(limit - at.out);
            const uint32_t longest = (4u << (control & 3)) + 2;
            span = {MatchWalk(control), kGroupItems, 0, 0};
            const uint32_t matches = CountFlags(control & ~3u);
            const size_t mostOut = kGroupItems - matches + matches * longest;
            const size_t overrun = HasLongLiteralRun(span.walk) ? kLongRunOverrun : kWideOverrun;
            fast = inLeft >= kGroupItems + matches + overrun && outLeft >= mostOut && roomLeft >= mostOut + overrun;
            // Measured only where the destination has room behind whatever the group gives (none
            // behind an exactly sized one): its output is at most mostOut and at most outLeft.
            if (!fast && roomLeft >= std::min(outLeft, mostOut) + kWideReach)
                fast = MeasureGroup(at.in, inLeft, control, outLeft, span);
        }
        if (fast) {
            const uint8_t* const groupIn = at.in;
            uint8_t padded[kGroupItems * 3 + kLongRunOverrun];
            if (span.inBytes != 0 && static_cast<size_t>(blockEnd - at.in) < span.inBytes + kLongRunOverrun) {
                CopyPackedBytes(padded, groupIn, span.inBytes);
                std::memset(padded + span.inBytes, 0, kLongRunOverrun);
                at.in = padded;
            }
            const uint8_t* const decodeFrom = at.in;
            if (const uint8_t* bad = DecodeWholeGroup(at, control & 3, span, destination, nearEnd))
                return Refuse(LzStatus::BadDistance, "match before the start of the output",
                              groupIn + (bad - decodeFrom) - block, at.out - destination);
            at.in = groupIn + (at.in - decodeFrom);
            continue;
        }
        const LzStatus status = DecodeLastGroup(at, control, block, blockEnd, destination, end, limit);
        if (status != LzStatus::Ok)
            return status;
    }
    return LzStatus::Ok;
}

void UnPack_Z::Free()
{
    ownedBuffer.reset();
    buffer = nullptr;
    unpackedSize = 0;
    packedSize = 0;
}
