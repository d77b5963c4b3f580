/*
 * Packs bytes with an adaptive arithmetic coder and unpacks them again. A model turns each byte
 * into one or more count ranges, and the coder narrows a 31-bit interval by each range and shifts
 * out the leading bits that are settled. Unpack follows the same path from the bits back to the
 * ranges. Both sides start from a reset model and update it after the same symbols, so their
 * tables agree at each step; a change to one side's order of calls needs the same change in the
 * other.
 */
#include "engine/kernel/PackerArith_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/ModelOrder0C.h"
#include "engine/kernel/ModelOrder1C.h"

#include <memory>

namespace {
constexpr uint32_t kTop = 0x7FFFFFFFu;
constexpr uint32_t kHalf = 0x40000000u;
constexpr uint32_t kFirstQuarter = 0x20000000u;
constexpr uint32_t kThirdQuarter = 0x60000000u;
// Between symbols the interval stays wider than 2^29, so a scale up to this limit gives a unit of
// at least 1.
constexpr uint32_t kMaxScale = 0x20000000u;
constexpr uint32_t kHeaderSize = 8;

std::unique_ptr<ModelI> MakeModel(int32_t kind)
{
    if (kind == 0)
        return std::make_unique<ModelOrder0C>();
    if (kind == 1)
        return std::make_unique<ModelOrder1C>();
    return nullptr;
}

class ArithEncoder {
public:
    explicit ArithEncoder(std::vector<uint8_t>& target) : out(target) {}

    void Encode(const ArithRange& r)
    {
        ENGINE_CHECK(r.scale <= kMaxScale, "arithmetic coder table total past 2^29");
        const uint32_t unit = (high - low + 1) / r.scale;
        // high is computed first because it needs the old low. From the full interval, scale 4 and
        // range 1..2 give unit 0x20000000, low 0x20000000 and high 0x3FFFFFFF; the loop then puts
        // out the bits 0 and 1, and the interval is full again.
        high = low + unit * r.high - 1;
        low = low + unit * r.low;
        for (;;) {
            if (high < kHalf) {
                PutBitWithPending(0);
                low = 2 * low;
                high = 2 * high + 1;
            } else if (low >= kHalf) {
                PutBitWithPending(1);
                low = 2 * low - 0x80000000u;
                high = 2 * high - 0x7FFFFFFFu;
            } else {
                break;
            }
        }
        // Here the interval straddles the middle but lies within the two inner quarters, so the
        // next bit is still unknown. Widening it now keeps the precision; pending counts the bits
        // owed, which will be the opposite of the next settled bit.
        while (low >= kFirstQuarter && high < kThirdQuarter) {
            ++pending;
            low = 2 * low - 0x40000000u;
            high = 2 * high - 0x3FFFFFFFu;
        }
    }

    // Picks a value inside the last interval: the middle when low is at or above the first
    // quarter, else the first quarter. After a 1 the pending bits would be zeros, which the
    // padding and the decoder's zero reads past the end supply.
    void Flush()
    {
        if (low >= kFirstQuarter) {
            PutBit(1);
        } else {
            PutBit(0);
            for (uint32_t i = 0; i <= pending; ++i)
                PutBit(1);
        }
        while (bitCount != 0)
            PutBit(0);
    }

    size_t BytesWritten() const { return out.Position(); }

private:
    void PutBitWithPending(uint32_t bit)
    {
        PutBit(bit);
        for (; pending > 0; --pending)
            PutBit(bit ^ 1);
    }

    void PutBit(uint32_t bit)
    {
        // The first bit ends up highest, and the cast drops bits of the byte before, so the buffer
        // needs no clearing: 0, 1 and six zeros give 0x40.
        bitBuffer = static_cast<uint8_t>(bitBuffer << 1 | bit);
        if (++bitCount == 8) {
            out.WriteU8(bitBuffer);
            bitCount = 0;
        }
    }

    ByteWriter out;
    uint8_t bitBuffer = 0;
    int bitCount = 0;
    uint32_t low = 0;
    uint32_t high = kTop;
    uint32_t pending = 0;
};

class ArithDecoder {
public:
    ArithDecoder(const uint8_t* bytes, size_t size) : in(bytes, size)
    {
        // code holds as many bits as the interval bounds, 31, so it can be compared with low and
        // high directly.
        for (int i = 0; i < 31; ++i)
            code = 2 * code + GetBit();
    }

    /// Target count of the next symbol; false when the code lies outside every symbol's range,
    /// which only a damaged stream produces.
    bool Target(uint32_t scale, uint32_t& target)
    {
        unit = (high - low + 1) / scale;
        // The division can leave a remainder at the top of the interval: with scale 3 on the full
        // interval, unit is 715827882, and the offsets 2147483646 and 2147483647 give target 3,
        // which is refused.
        target = (code - low) / unit;
        return target < scale;
    }

    // Must follow Target for the same symbol, since it uses the unit computed there. The steps
    // repeat the encoder's, with code shifted and offset just as low is, so that it keeps its
    // place in the interval.
    void Remove(const ArithRange& r)
    {
        high = low + unit * r.high - 1;
        low = low + unit * r.low;
        for (;;) {
            if (high < kHalf) {
                low = 2 * low;
                high = 2 * high + 1;
                code = 2 * code + GetBit();
            } else if (low >= kHalf) {
                low = 2 * low - 0x80000000u;
                high = 2 * high - 0x7FFFFFFFu;
                code = 2 * code - 0x80000000u + GetBit();
            } else {
                break;
            }
        }
        while (low >= kFirstQuarter && high < kThirdQuarter) {
            low = 2 * low - 0x40000000u;
            high = 2 * high - 0x3FFFFFFFu;
            code = 2 * code - 0x40000000u + GetBit();
        }
    }

private:
    uint32_t GetBit()
    {
        if (bitCount == 0) {
            // Bytes past the end of the stream read as 0.
            bitBuffer = in.Remaining() ? in.ReadU8() : 0;
            bitCount = 8;
        }
        --bitCount;
        return (bitBuffer >> bitCount) & 1;
    }

    ByteReader in;
    uint8_t bitBuffer = 0;
    int bitCount = 0;
    uint32_t low = 0;
    uint32_t high = kTop;
    uint32_t unit = 1;
    uint32_t code = 0;
};

void EncodeByte(ModelI& model, ArithEncoder& encoder, int byte)
{
    ArithRange range;
    LookupStatus status;
    // An escape is coded like a symbol, then the byte is looked up again. The model learns the
    // byte once, after its last range is out.
    do {
        status = model.EncodeLookup(byte, range);
        encoder.Encode(range);
    } while (status == LookupStatus::Escape);
    model.Update(byte);
}

// Always answers false, so that a caller can log and fail in one return statement.
bool Refuse(const char* what, long long value)
{
    LogF(kLogChannel, 0, ">? Arithmetic packer: %s (%lld)", what, value);
    return false;
}
} // namespace

bool PackerArith_Z::Pack(Job& job, const uint8_t* input, size_t size)
{
    if (size > kMaxSize)
        return Refuse("input too large to pack", static_cast<long long>(size));
    std::unique_ptr<ModelI> model = MakeModel(job.modelKind);
    if (!model)
        return Refuse("unknown model kind", job.modelKind);

    std::vector<uint8_t> block;
    block.reserve(2 * size + 32 + kHeaderSize + 1);
    {
        ByteWriter header(block);
        // Placeholder for the total size, known and written over at the end.
        header.WriteU32(0);
        header.WriteU32(static_cast<uint32_t>(size));
    }

    ArithEncoder encoder(block);
    model->Reset();
    for (size_t i = 0; i < size; ++i)
        EncodeByte(*model, encoder, input[i]);
    // Zero bytes until one more coder byte is out, so that the decoder never needs the tail.
    const size_t before = encoder.BytesWritten();
    // The header's size leaves these extra symbols out, so Unpack stops before them. An empty
    // input still gets at least one.
    while (encoder.BytesWritten() == before)
        EncodeByte(*model, encoder, 0);
    encoder.Flush();

    ByteWriter(block).WriteU8(0);
    ByteWriter(block.data(), 4).WriteU32(static_cast<uint32_t>(block.size()));
    // The result is moved in as the last step; a refused job keeps its old data. Unpack does the
    // same.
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
    // The total counts the header too, so the subtraction below cannot wrap; bytes after the total
    // are ignored.
    if (total < kHeaderSize || total > blockSize)
        return Refuse("total size outside the block", total);
    if (unpacked > kMaxSize)
        return Refuse("unpacked size too large", unpacked);
    std::unique_ptr<ModelI> model = MakeModel(job.modelKind);
    if (!model)
        return Refuse("unknown model kind", job.modelKind);

    std::vector<uint8_t> out;
    out.reserve(unpacked);
    model->Reset();
    ArithDecoder decoder(block + kHeaderSize, total - kHeaderSize);
    while (out.size() < unpacked) {
        uint32_t target = 0;
        if (!decoder.Target(model->GetScale(), target))
            return Refuse("code outside the coded ranges at unpacked byte", static_cast<long long>(out.size()));
        // Describes the state whose scale gave target. In a uniform state the value of
        // kEscapeSymbol is an ordinary symbol, not an escape.
        const bool uniform = model->IsUniform();
        ArithRange range;
        const int symbol = model->DecodeLookup(target, range);
        const bool escape = symbol == FrequencyTable::kEscapeSymbol && !uniform;
        if (symbol < FrequencyTable::kEndSymbol && !escape) {
            out.push_back(static_cast<uint8_t>(symbol));
            // Leaving before Remove avoids reading bits that the last byte does not need.
            if (out.size() == unpacked)
                break;
        }
        decoder.Remove(range);
        // An escape yields no byte and no update, as in EncodeByte; the next round takes the
        // model's new scale.
        if (escape)
            continue;
        model->Update(symbol);
        if (symbol == FrequencyTable::kEndSymbol)
            return Refuse("end symbol before the unpacked size at unpacked byte", static_cast<long long>(out.size()));
    }
    job.data = std::move(out);
    return true;
}
