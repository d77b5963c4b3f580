#include "engine/io/PackerArith_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/ModelOrder0C.h"
#include "engine/io/ModelOrder1C.h"

#include <algorithm>
#include <cpuid.h>
#include <cstring>
#include <memory>

// The coder keeps the classic one-bit-at-a-time rules of its format, but applies them many bits at
// once: the bits on which low and high agree leave together, counted with one bit scan, and so do the
// underflow steps; bits go out and come in by whole words.
//
// The encoder does not hold the underflow steps' bits back until a settled bit decides them: the
// bit that decides them, followed by that many copies of its opposite, is what the top bits of
// low + 1/2 read (low + 0 while no step is pending) when shifted out one by one, provided a carry
// out of that sum adds 1 to the bits already out. The pending bits then go out at once as 0 and
// ones, and the carry, which only comes when a settled bit of 1 decides them, turns them into 1 and
// zeros: the same bits, with no count of pending bits to put out.

namespace {
constexpr uint32_t kTop = 0x7FFFFFFFu;
constexpr uint32_t kFirstQuarter = 0x20000000u;
constexpr uint32_t kQuarterMask = 0x3FFFFFFFu;
constexpr uint32_t kHalf = 0x40000000u;
constexpr uint32_t kMaxScale = 0x20000000u;
constexpr uint32_t kHeaderSize = 8;

// Leading bits of the 31-bit low and high that agree: the bits settled by the last symbol. When low
// equals high all 31 are. (The low bit set keeps the scan's input from being 0.)
int SettledBits(uint32_t low, uint32_t high)
{
    return __builtin_clz(((low ^ high) << 1) | 1u);
}

// Bits that leave the interval after a symbol: its settled bits and then its underflow steps, found
// with one scan. Above the first bit where low and high differ, every bit counts (low ^ high is 0 there);
// the first differing bit stays, and each bit below it where low has 1 and high 0 is an underflow
// step. Setting each bit to the next lower bit of low & ~high puts those steps in the place of the
// bit that stays, so that they continue the run of settled bits. (The low bit set keeps the scan's
// input from being 0.)
int MovedBits(uint32_t low, uint32_t high)
{
    const uint32_t differ = low ^ high;
    const uint32_t steps = (low & ~high) << 1;
    return __builtin_clz(((differ & ~steps) << 1) | 1u);
}

// floor(n / d) for d of 2 or more (every table counts two symbols or more) by one multiplication with
// the reciprocal 2^64 / d rounded up, which each frequency table keeps beside its total. It is exact for
// every 32-bit n: the rounding adds less than n / 2^64 < 1 / d to n / d, too little to reach the next
// whole quotient. The table works the reciprocal out when it counts a symbol, so that the division sits
// off the coder's chain of dependent steps, even when the model's next table depends on the symbol just
// decoded.
uint32_t DivideBy(uint32_t n, uint64_t reciprocal)
{
    return static_cast<uint32_t>((static_cast<unsigned __int128>(n) * reciprocal) >> 64);
}

uint64_t LoadU64BE(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, 8);
    return __builtin_bswap64(value);
}

/// The coder's bits, most significant first, in whole 64-bit words, written into room that BitSink
/// has made beforehand: nothing here can grow the words, so the coder's state, which the compiler then
/// sees no call reach, stays in registers from one symbol to the next. The words are kept as words
/// (not bytes) until the end: a byte store could change anything as far as the compiler knows.
struct BitWords {
    uint64_t* next = nullptr; ///< where the word being filled goes once finished
    uint64_t word = 0;        ///< the word being filled, from the top
    int filled = 0;           ///< its bits so far

    /// Appends the count low bits of bits, which holds nothing above them (count at most 56, and 0
    /// appends nothing). Only a finished word takes a branch; the shifts go by one bit and then the
    /// rest, so that none of them is 64 bits wide.
    void Put(uint64_t bits, int count)
    {
        filled += count;
        if (filled < 64) {
            word |= (bits << 1) << (63 - filled);
            return;
        }
        const int over = filled - 64;
        *next++ = word | bits >> over;
        word = (bits << 1) << (63 - over);
        filled = over;
    }

    /// Adds carry (0 or 1) to the bits put so far, as a number whose last bit is the last one put.
    /// A carry only comes after pending underflow bits went out as a 0 and ones, so it ends at that
    /// 0; only when that 0 lies in a finished word does it take a branch.
    void Carry(uint64_t carry)
    {
        const uint64_t add = carry << (63 - filled) << 1;
        word += add;
        if ((word < add) | ((carry != 0) & (filled == 0)))
            CarryIntoWords(next);
    }

    /// Kept out of line: the coder's loop then keeps its state in registers. The 0 that ends the
    /// carry lies in a finished word, so the walk back stops there.
    [[gnu::noinline, gnu::cold]] static void CarryIntoWords(uint64_t* end)
    {
        while (++*--end == 0) {
        }
    }
};

/// Owns the words of BitWords and makes room for them.
class BitSink {
public:
    explicit BitSink(size_t expectedBytes)
        : capacity(expectedBytes / 8 + 2), storage(std::make_unique_for_overwrite<uint64_t[]>(capacity))
    {
        bits.next = storage.get();
    }

    /// Makes room for count more bits.
    void Reserve(uint64_t count)
    {
        while (capacity - Full() < count / 64 + 2) {
            const size_t full = Full();
            std::unique_ptr<uint64_t[]> larger = std::make_unique_for_overwrite<uint64_t[]>(2 * capacity);
            std::copy(storage.get(), storage.get() + full, larger.get());
            storage = std::move(larger);
            capacity *= 2;
            bits.next = storage.get() + full;
        }
    }

    uint64_t BitsPut() const { return Full() * 64 + static_cast<uint64_t>(bits.filled); }

    /// Takes back the last count bits put.
    void Drop(uint64_t count)
    {
        const uint64_t kept = BitsPut() - count;
        if (kept / 64 < Full()) {
            bits.next = storage.get() + kept / 64;
            bits.word = *bits.next;
        }
        bits.filled = static_cast<int>(kept % 64);
        bits.word = bits.filled != 0 ? bits.word & (~uint64_t{0} << (64 - bits.filled)) : 0;
    }

    /// Fills the last byte with 0 bits and appends every byte to block.
    void Close(std::vector<uint8_t>& block)
    {
        Reserve(8);
        if (bits.filled % 8 != 0)
            bits.Put(0, 8 - bits.filled % 8);
        const size_t full = Full();
        const size_t at = block.size();
        block.resize(at + full * 8 + static_cast<size_t>(bits.filled / 8));
        uint8_t* out = block.data() + at;
        for (size_t w = 0; w < full; ++w, out += 8)
            for (int i = 0; i < 8; ++i)
                out[i] = static_cast<uint8_t>(storage[w] >> (56 - 8 * i));
        for (int i = 0; i < bits.filled / 8; ++i)
            out[i] = static_cast<uint8_t>(bits.word >> (56 - 8 * i));
    }

    BitWords bits;

private:
    size_t Full() const { return static_cast<size_t>(bits.next - storage.get()); }

    size_t capacity;
    std::unique_ptr<uint64_t[]> storage;
};

/// Hands out the bits of a stream, most significant first, by whole words; past the end of the
/// stream every bit reads as 0.
class BitSource {
public:
    BitSource(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}

    /// The next count bits (0 to 56).
    uint64_t Take(int count)
    {
        const uint64_t at = position >> 3;
        const uint64_t word = (at + 8 <= size ? LoadU64BE(bytes + at) : LoadPastEnd(at)) << (position & 7);
        position += static_cast<uint64_t>(count);
        return word >> (63 - count) >> 1;
    }

private:
    uint64_t LoadPastEnd(uint64_t at) const
    {
        uint64_t word = 0;
        for (uint64_t i = at; i < at + 8; ++i)
            word = word << 8 | (i < size ? bytes[i] : 0u);
        return word;
    }

    const uint8_t* bytes;
    uint64_t size;
    uint64_t position = 0; ///< in bits
};

/// Low and high of the coder's interval, with the one-bit rules applied many bits at once.
struct Interval {
    uint32_t low = 0;
    uint32_t high = kTop;

    /// Narrows to [lc, hc) of scale in steps of unit.
    void Narrow(uint32_t unit, const ArithRange& r)
    {
        high = low + unit * r.high - 1;
        low = low + unit * r.low;
    }

    /// Shifts out the settled bits and the underflow steps, moved in all: low and high shift by
    /// that many bits (high shifting in ones), and of the bits left at the top only the first one,
    /// where low and high differ, stays. After a settled bit alone it is already 0 in low and 1 in
    /// high; after underflow steps it stands for the quarters taken off, each step's as the last.
    void Shift(int moved)
    {
        low = (low << moved) & kQuarterMask;
        high = ((high << moved | ((1u << moved) - 1)) & kQuarterMask) | kHalf;
    }
};

/// The encoder's state, all of it plain values, so that a run of symbols keeps it in registers.
struct EncoderState {
    Interval at;
    /// Underflow steps since the last settled bit; their bits are already out, as a 0 and ones.
    uint32_t pending = 0;
    BitWords out{};

    /// Codes r, whose scale has the given reciprocal (see DivideBy). A range puts out at most 31
    /// bits: the sink must have room for them.
    void Encode(const ArithRange& r, uint64_t reciprocal)
    {
        ENGINE_CHECK(r.scale <= kMaxScale, "arithmetic coder table total past 2^29");
        at.Narrow(DivideBy(at.high - at.low + 1, reciprocal), r);
        const int settled = SettledBits(at.low, at.high);
        const int moved = MovedBits(at.low, at.high);
        const uint32_t shifted = at.low + (kHalf & (0u - static_cast<uint32_t>(pending != 0)));
        out.Carry(shifted >> 31);
        out.Put((shifted & kTop) >> (31 - moved), moved);
        // A settled bit decides the pending bits; worked out without a branch on whether one did,
        // which with skewed counts is as good as a coin toss.
        const uint32_t undecided = 0u - static_cast<uint32_t>(settled == 0);
        pending = (pending & undecided) + static_cast<uint32_t>(moved - settled);
        at.Shift(moved);
    }
};

class ArithEncoder {
public:
    explicit ArithEncoder(size_t expected) : sink(expected) {}

    /// Codes r, whose scale has the given reciprocal (see DivideBy).
    void Encode(const ArithRange& r, uint64_t reciprocal)
    {
        EncoderState run = BeginRun(1);
        run.Encode(r, reciprocal);
        EndRun(run);
    }

    /// The state for a run of at most count ranges, with room made for all of them: coded through a
    /// local copy, which no call can reach, the state stays in registers for the run. EndRun takes
    /// it back.
    EncoderState BeginRun(size_t count)
    {
        sink.Reserve(31 * uint64_t{count});
        EncoderState run = state;
        run.out = sink.bits;
        return run;
    }

    void EndRun(const EncoderState& run)
    {
        state = run;
        sink.bits = run.out;
    }

    /// The format's last bits: a 1 alone when low lies above the first quarter (the pending bits
    /// left out), else a 0, the pending bits as ones and one more 1. Pending bits are already out as
    /// a 0 and ones: taken back in the first case; in the second they stand for the 0 and all but
    /// one of the ones, so that two ones follow them (a 0 and a 1 when nothing is pending).
    void Flush()
    {
        sink.Reserve(64);
        if (state.at.low >= kFirstQuarter) {
            sink.Drop(state.pending);
            sink.bits.Put(1, 1);
        } else {
            sink.bits.Put(state.pending != 0 ? 3 : 1, 2);
        }
    }

    /// Whole bytes that the one-bit rules would have put out so far: the pending bits would still
    /// wait.
    uint64_t BytesWritten() const { return (sink.BitsPut() - state.pending) / 8; }
    void Close(std::vector<uint8_t>& block) { sink.Close(block); }

private:
    BitSink sink;
    /// The interval and pending bits between runs (its words are the sink's).
    EncoderState state;
};

class ArithDecoder {
public:
    ArithDecoder(const uint8_t* bytes, size_t size) : in(bytes, size) { code = static_cast<uint32_t>(in.Take(31)); }

    /// The target count of the next symbol in a table of scale, whose reciprocal is given (see
    /// DivideBy). False when the code lies outside every symbol's range (a target not below scale),
    /// which only a damaged stream produces.
    bool Target(uint32_t scale, uint64_t reciprocal, uint32_t& target)
    {
        unit = DivideBy(at.high - at.low + 1, reciprocal);
        const uint32_t offset = code - at.low;
        // The next interval needs only the sums that the search reads: with its branches foreseen, it
        // does not wait for this division, which only confirms them.
        target = offset / unit;
        // unit * scale is at most the interval's size, below 2^31.
        return offset < unit * scale;
    }

    // The code follows low and high bit for bit, settled bits and underflow steps together in one
    // take. Its arithmetic wraps at 32 bits as the one-bit rules do on a damaged stream: of the halves
    // and quarters those rules take off, only the last step's survives the shifts.
    void Remove(const ArithRange& r)
    {
        at.Narrow(unit, r);
        const int settled = SettledBits(at.low, at.high);
        const int moved = MovedBits(at.low, at.high);
        const int steps = moved - settled;
        const uint64_t lastHalf = uint64_t{(at.low >> (31 - settled)) & 1} << 31;
        at.Shift(moved);
        const uint64_t quarters = (uint64_t{1} << 30) - (uint64_t{1} << (30 + steps));
        if (moved <= 56) {
            code = static_cast<uint32_t>((uint64_t{code} << moved) + in.Take(moved) + (lastHalf << steps) + quarters);
        } else {
            code = static_cast<uint32_t>((uint64_t{code} << settled) + in.Take(settled) + lastHalf);
            code = static_cast<uint32_t>((uint64_t{code} << steps) + in.Take(steps) + quarters);
        }
    }

private:
    BitSource in;
    Interval at;
    uint32_t unit = 1;
    uint32_t code = 0;
};

template <class Model, class Coder>
void EncodeByte(Model& model, Coder& coder, int byte)
{
    // The lookup of an escape moves the model to the uniform table, which then codes the byte itself:
    // take each table's reciprocal before its lookup.
    ArithRange range;
    uint64_t reciprocal = model.GetReciprocal();
    if (model.EncodeLookup(byte, range) == LookupStatus::Escape) {
        coder.Encode(range, reciprocal);
        reciprocal = model.GetReciprocal();
        model.EncodeLookup(byte, range);
    }
    coder.Encode(range, reciprocal);
    model.Update(byte);
}

bool Refuse(const char* what, long long value)
{
    LogF(kLogChannel, 0, ">? Arithmetic packer: %s (%lld)", what, value);
    return false;
}

/// Bytes coded in one run of the encoder's state (a byte codes at most two ranges, an escape and
/// itself).
constexpr size_t kRunBytes = 4096;

// Each model's packing and unpacking stays a function of its own: inlined into one caller, the two
// loops would share one assignment of registers, each to the cost of the other. Each is built twice
// from the same source (flatten takes every call into the one function, which then takes the
// instructions of its target): for any x86-64 processor, and for one with 32-byte vectors and the
// newer bit instructions, which count a symbol in fewer steps and scan and shift bits in one
// instruction each. FastLoops picks one at run time.
template <class Model>
[[gnu::always_inline]] inline void PackRuns(std::vector<uint8_t>& block, const uint8_t* input, size_t size)
{
    const std::unique_ptr<Model> model = std::make_unique<Model>();
    ArithEncoder encoder(2 * size + 32);
    model->Reset();
    for (size_t at = 0; at < size; at += kRunBytes) {
        const size_t end = std::min(size, at + kRunBytes);
        EncoderState run = encoder.BeginRun(2 * (end - at));
        for (size_t i = at; i < end; ++i)
            EncodeByte(*model, run, input[i]);
        encoder.EndRun(run);
    }
    // Zero bytes until one more coder byte is out, so that the decoder never needs the tail.
    const uint64_t before = encoder.BytesWritten();
    while (encoder.BytesWritten() == before)
        EncodeByte(*model, encoder, 0);
    encoder.Flush();
    encoder.Close(block);
}

template <class Model>
[[gnu::always_inline]] inline bool UnpackSymbols(std::vector<uint8_t>& out, const uint8_t* coded, size_t codedSize,
                                                 uint32_t unpacked)
{
    const std::unique_ptr<Model> model = std::make_unique<Model>();
    out.resize(unpacked);
    model->Reset();
    ArithDecoder decoder(coded, codedSize);
    uint32_t done = 0;
    while (done < unpacked) {
        uint32_t target = 0;
        if (!decoder.Target(model->GetScale(), model->GetReciprocal(), target))
            return Refuse("code outside the coded ranges at unpacked byte", done);
        const bool uniform = model->IsUniform();
        ArithRange range;
        const int symbol = model->DecodeLookupBelowScale(target, range);
        const bool escape = symbol == FrequencyTable::kEscapeSymbol && !uniform;
        if (symbol < FrequencyTable::kEndSymbol && !escape) {
            out[done++] = static_cast<uint8_t>(symbol);
            if (done == unpacked)
                break;
        }
        if (!escape) {
            // Counted before the interval narrows, which does not depend on it: the next table's
            // total is then read while the interval's bits move.
            model->Update(symbol);
            if (symbol == FrequencyTable::kEndSymbol)
                return Refuse("end symbol before the unpacked size at unpacked byte", done);
        }
        decoder.Remove(range);
    }
    return true;
}

bool HasLeadingZeroCount()
{
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    // Not every compiler's __builtin_cpu_supports knows it: the extended feature leaf says.
    return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
}

bool FastLoops(const PackerArith_Z::Job& job)
{
    // Asked once: cpuid is slow, under a virtual machine's monitor most of all.
    static const bool processorHasThem = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                                         __builtin_cpu_supports("bmi2") && HasLeadingZeroCount();
    return job.fastLoops && processorHasThem;
}

template <class Model>
[[gnu::noinline]] void PackWith(std::vector<uint8_t>& block, const uint8_t* input, size_t size)
{
    PackRuns<Model>(block, input, size);
}

template <class Model>
[[gnu::noinline, gnu::flatten, gnu::target("avx2,bmi,bmi2,lzcnt")]] void PackWithFast(std::vector<uint8_t>& block,
                                                                                   const uint8_t* input, size_t size)
{
    PackRuns<Model>(block, input, size);
}

template <class Model>
[[gnu::noinline]] bool UnpackWith(std::vector<uint8_t>& out, const uint8_t* coded, size_t codedSize, uint32_t unpacked)
{
    return UnpackSymbols<Model>(out, coded, codedSize, unpacked);
}

template <class Model>
[[gnu::noinline, gnu::flatten, gnu::target("avx2,bmi,bmi2,lzcnt")]] bool
UnpackWithFast(std::vector<uint8_t>& out, const uint8_t* coded, size_t codedSize, uint32_t unpacked)
{
    return UnpackSymbols<Model>(out, coded, codedSize, unpacked);
}

template <class Model>
void PackBy(const PackerArith_Z::Job& job, std::vector<uint8_t>& block, const uint8_t* input, size_t size)
{
    if (FastLoops(job))
        PackWithFast<Model>(block, input, size);
    else
        PackWith<Model>(block, input, size);
}

template <class Model>
bool UnpackBy(const PackerArith_Z::Job& job, std::vector<uint8_t>& out, const uint8_t* coded, size_t codedSize,
              uint32_t unpacked)
{
    return FastLoops(job) ? UnpackWithFast<Model>(out, coded, codedSize, unpacked)
                          : UnpackWith<Model>(out, coded, codedSize, unpacked);
}
} // namespace

bool PackerArith_Z::Pack(Job& job, const uint8_t* input, size_t size)
{
    if (size > kMaxSize)
        return Refuse("input too large to pack", static_cast<long long>(size));
    if (job.modelKind != 0 && job.modelKind != 1)
        return Refuse("unknown model kind", job.modelKind);

    std::vector<uint8_t> block;
    {
        ByteWriter header(block);
        header.WriteU32(0);
        header.WriteU32(static_cast<uint32_t>(size));
    }
    if (job.modelKind == 0)
        PackBy<ModelOrder0C>(job, block, input, size);
    else
        PackBy<ModelOrder1C>(job, block, input, size);
    ByteWriter(block).WriteU8(0);
    ByteWriter(block.data(), 4).WriteU32(static_cast<uint32_t>(block.size()));
    job.data = std::move(block);
    return true;
}

bool PackerArith_Z::Unpack(Job& job, const uint8_t* block, size_t blockSize)
{
    ByteReader header(block, blockSize);
    const uint32_t total = header.ReadU32();
    const uint32_t unpacked = header.ReadU32();
    if (header.Failed())
        return Refuse("block shorter than its header", static_cast<long long>(blockSize));
    if (total < kHeaderSize || total > blockSize)
        return Refuse("total size outside the block", total);
    if (unpacked > kMaxSize)
        return Refuse("unpacked size too large", unpacked);
    if (job.modelKind != 0 && job.modelKind != 1)
        return Refuse("unknown model kind", job.modelKind);

    std::vector<uint8_t> out;
    const uint8_t* coded = block + kHeaderSize;
    const uint32_t codedSize = total - kHeaderSize;
    const bool decoded = job.modelKind == 0 ? UnpackBy<ModelOrder0C>(job, out, coded, codedSize, unpacked)
                                            : UnpackBy<ModelOrder1C>(job, out, coded, codedSize, unpacked);
    if (!decoded)
        return false;
    job.data = std::move(out);
    return true;
}
