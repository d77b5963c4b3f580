/*
 * Turns bytes into range-coder intervals and back, driven by the model's counts. Encode and Decode
 * run the same cycle: Start, one EncodeSymbol or DecodeSymbol per byte, Stop. A symbol is looked
 * for in minContext first; a miss codes an escape, masks the symbols already ruled out and follows
 * the suffix links to a shorter context. Both directions must choose the same intervals and make
 * the same Update calls in the same order, or their models drift apart and the rest of the message
 * cannot be decoded.
 */
#include "net/PpmdModel.h"

#include "net/PpmdRecords.h"
#include "net/RangeCoder.h"

#include <cstring>

using namespace ppmd;

// Subbotin's carry-less coder: low and range of 32 bits; a byte leaves whenever the top bytes of
// low and low + range agree, or when range falls below 2^15 (range is then cut to what is left
// below the next 2^15 boundary).
struct PpmdModel::Encoder {
    Encoder() { RangeEncoderStart(coder); }

    RangeCoder coder;
    uint8_t* out = nullptr;
    size_t capacity = 0;
    size_t written = 0;
    bool failed = false;

    // Past the capacity a byte is counted but not stored, and failed stays set from then on.
    void Put(uint8_t byte)
    {
        if (written < capacity)
            out[written] = byte;
        else
            failed = true;
        ++written;
    }
    void Normalize()
    {
        for (;;) {
            if ((coder.low ^ (coder.low + coder.range)) >= kPpmTop) {
                if (coder.range >= kPpmBot)
                    break;
                // With low 0x12FFF000 and range 0x2000 the sum crosses into 0x13, so range is cut
                // to 0x1000 and the byte 0x12 can leave without a later carry changing it. The
                // result is not 0 here: a low on a 2^15 boundary with so small a range would not
                // have crossed.
                coder.range = (0u - coder.low) & (kPpmBot - 1);
            }
            Put(static_cast<uint8_t>(coder.low >> 24));
            coder.range <<= 8;
            coder.low <<= 8;
        }
    }
    // Narrows the interval to count parts out of total, beginning at start. A range of 100000 with
    // start 3, count 2 and total 10 has parts of 10000, so low grows by 30000 and range becomes
    // 20000.
    void Encode(uint32_t start, uint32_t count, uint32_t total)
    {
        coder.range /= total;
        if (coder.range == 0) {
            failed = true;
            return;
        }
        coder.low += start * coder.range;
        coder.range *= count;
        Normalize();
    }
    // Decoder::Init reads 4 bytes ahead, so without these the decoder would run out of input
    // before the last symbols.
    void Flush()
    {
        for (int i = 0; i < 4; ++i) {
            Put(static_cast<uint8_t>(coder.low >> 24));
            coder.low <<= 8;
        }
    }
};

// Follows the encoder's low and range step by step, so Normalize here must take the same branches
// as the one in Encoder. Past the end of the input, Get supplies zeros and sets failed.
struct PpmdModel::Decoder {
    Decoder() { coder.range = 0xFFFFFFFFu; }

    RangeCoder coder;
    const uint8_t* in = nullptr;
    size_t inSize = 0;
    size_t read = 0;
    bool failed = false;

    uint8_t Get()
    {
        if (read < inSize)
            return in[read++];
        failed = true;
        return 0;
    }
    void Init()
    {
        for (int i = 0; i < 4; ++i)
            coder.code = (coder.code << 8) | Get();
    }
    void Normalize()
    {
        for (;;) {
            if ((coder.low ^ (coder.low + coder.range)) >= kPpmTop) {
                if (coder.range >= kPpmBot)
                    break;
                coder.range = (0u - coder.low) & (kPpmBot - 1);
            }
            coder.code = (coder.code << 8) | Get();
            coder.range <<= 8;
            coder.low <<= 8;
        }
    }
    /// The count that the next symbol falls on, or total (never a valid count) when the coder broke.
    uint32_t Threshold(uint32_t total)
    {
        coder.scale = total;
        uint32_t count = 0;
        const bool read = total == kPpmBinScale ? RangeDecoderShiftedCount(coder, count)
                                                : RangeDecoderScaledCount(coder, count);
        if (!read) {
            failed = true;
            return total;
        }
        return count < total ? count : total;
    }
    // Comes after Threshold for the same symbol, which has set coder.scale.
    void Decode(uint32_t start, uint32_t count)
    {
        coder.lowCount = start;
        coder.highCount = start + count;
        RangeDecoderTakeSubrange(coder);
        Normalize();
    }
};
// Returns false when the coder has failed or no context is left to escape to. On a hit, foundState
// is set before the Update call, which works from it.
bool PpmdModel::EncodeSymbol(Encoder& rc, uint8_t symbol)
{
    int8_t charMask[256];
    PpmContext* minCtx = PPMD_CTX(minContext);
    if (minCtx->numStats != 1) {
        PpmState* s = PPMD_STATE(minCtx->stats);
        if (s->symbol == symbol) {
            rc.Encode(0, s->freq, minCtx->summFreq);
            foundState = PPMD_REF(s);
            Update1First();
            return !rc.failed;
        }
        prevSuccess = 0;
        uint32_t sum = s->freq;
        unsigned i = minCtx->numStats - 1u;
        do {
            if ((++s)->symbol == symbol) {
                rc.Encode(sum, s->freq, minCtx->summFreq);
                foundState = PPMD_REF(s);
                Update1();
                return !rc.failed;
            }
            sum += s->freq;
        } while (--i != 0);
        hiBitsFlag = kPpmTables.hb2Flag[PPMD_STATE(foundState)->symbol];
        std::memset(charMask, -1, sizeof(charMask));
        // A mask byte is -1 (all bits set) for a symbol still possible and 0 for one ruled out, so
        // ANDing it with freq keeps the count or drops it.
        charMask[s->symbol] = 0;
        i = minCtx->numStats - 1u;
        do {
            charMask[(--s)->symbol] = 0;
        } while (--i != 0);
        rc.Encode(sum, minCtx->summFreq - sum, minCtx->summFreq);
    } else {
        uint16_t& prob = BinSumm();
        PpmState* s = PPMD_ONE_STATE(minCtx);
        if (s->symbol == symbol) {
            rc.Encode(0, prob, kPpmBinScale);
            // prob refers into binSumm, so it is adjusted before UpdateBin, which can restart the
            // model and refill that table.
            prob = static_cast<uint16_t>(prob + (1u << kPpmIntBits) - ((prob + (1u << (kPpmPeriodBits - 2))) >> kPpmPeriodBits));
            foundState = PPMD_REF(s);
            UpdateBin();
            return !rc.failed;
        }
        rc.Encode(prob, kPpmBinScale - prob, kPpmBinScale);
        prob = static_cast<uint16_t>(prob - ((prob + (1u << (kPpmPeriodBits - 2))) >> kPpmPeriodBits));
        initEsc = kPpmExpEscape[prob >> 10];
        std::memset(charMask, -1, sizeof(charMask));
        charMask[s->symbol] = 0;
        prevSuccess = 0;
    }
    for (;;) {
        if (rc.failed)
            return false;
        const unsigned numMasked = PPMD_CTX(minContext)->numStats;
        // A suffix context holds at least the symbols of the longer one, so an equal count means
        // nothing new to try. Such contexts are passed over without coding an escape, and
        // MakeEscFreq is never given zero unmasked symbols.
        do {
            ++orderFall;
            minCtx = PPMD_CTX(minContext);
            if (minCtx->suffix == 0)
                return false;
            minContext = minCtx->suffix;
        } while (PPMD_CTX(minContext)->numStats == numMasked);
        minCtx = PPMD_CTX(minContext);

        uint32_t escFreq = 0;
        See* seeEntry = MakeEscFreq(numMasked, escFreq);
        PpmState* s = PPMD_STATE(minCtx->stats);
        uint32_t sum = 0;
        unsigned i = minCtx->numStats;
        do {
            const uint8_t cur = s->symbol;
            if (cur == symbol) {
                // The interval starts at the sum so far, but its total needs the unmasked counts
                // of the remaining states too, so the scan runs on to the end.
                const uint32_t low = sum;
                PpmState* s1 = s;
                do {
                    sum += s->freq & static_cast<uint8_t>(charMask[s->symbol]);
                    ++s;
                } while (--i != 0);
                rc.Encode(low, s1->freq, sum + escFreq);
                UpdatePpmSee(seeEntry);
                foundState = PPMD_REF(s1);
                Update2();
                return !rc.failed;
            }
            sum += s->freq & static_cast<uint8_t>(charMask[cur]);
            charMask[cur] = 0;
            ++s;
        } while (--i != 0);
        rc.Encode(sum, escFreq, sum + escFreq);
        // An escape raises the estimate by the whole interval total, against the small share
        // MakeEscFreq takes out at each use.
        seeEntry->summ = static_cast<uint16_t>(seeEntry->summ + sum + escFreq);
    }
}

// Mirror of EncodeSymbol: returns the byte as 0 to 255, or -1 when the coded data cannot be
// followed.
int PpmdModel::DecodeSymbol(Decoder& rc)
{
    int8_t charMask[256];
    PpmContext* minCtx = PPMD_CTX(minContext);
    if (minCtx->numStats != 1) {
        PpmState* s = PPMD_STATE(minCtx->stats);
        uint32_t hiCnt = s->freq;
        const uint32_t count = rc.Threshold(minCtx->summFreq);
        if (count < hiCnt) {
            rc.Decode(0, s->freq);
            foundState = PPMD_REF(s);
            // Read before the update, which can reorder the states or restart the model.
            const uint8_t symbol = s->symbol;
            Update1First();
            return symbol;
        }
        prevSuccess = 0;
        unsigned i = minCtx->numStats - 1u;
        do {
            if ((hiCnt += (++s)->freq) > count) {
                rc.Decode(hiCnt - s->freq, s->freq);
                foundState = PPMD_REF(s);
                const uint8_t symbol = s->symbol;
                Update1();
                return symbol;
            }
        } while (--i != 0);
        if (count >= minCtx->summFreq)
            return -1;
        hiBitsFlag = kPpmTables.hb2Flag[PPMD_STATE(foundState)->symbol];
        rc.Decode(hiCnt, minCtx->summFreq - hiCnt);
        std::memset(charMask, -1, sizeof(charMask));
        charMask[s->symbol] = 0;
        i = minCtx->numStats - 1u;
        do {
            charMask[(--s)->symbol] = 0;
        } while (--i != 0);
    } else {
        uint16_t& prob = BinSumm();
        if (rc.Threshold(kPpmBinScale) < prob) {
            rc.Decode(0, prob);
            prob = static_cast<uint16_t>(prob + (1u << kPpmIntBits) - ((prob + (1u << (kPpmPeriodBits - 2))) >> kPpmPeriodBits));
            PpmState* s = PPMD_ONE_STATE(minCtx);
            foundState = PPMD_REF(s);
            const uint8_t symbol = s->symbol;
            UpdateBin();
            return symbol;
        }
        if (rc.failed)
            return -1;
        rc.Decode(prob, kPpmBinScale - prob);
        prob = static_cast<uint16_t>(prob - ((prob + (1u << (kPpmPeriodBits - 2))) >> kPpmPeriodBits));
        initEsc = kPpmExpEscape[prob >> 10];
        std::memset(charMask, -1, sizeof(charMask));
        charMask[PPMD_ONE_STATE(minCtx)->symbol] = 0;
        prevSuccess = 0;
    }
    for (;;) {
        if (rc.failed)
            return -1;
        const unsigned numMasked = PPMD_CTX(minContext)->numStats;
        do {
            ++orderFall;
            minCtx = PPMD_CTX(minContext);
            if (minCtx->suffix == 0)
                return -1;
            minContext = minCtx->suffix;
        } while (PPMD_CTX(minContext)->numStats == numMasked);
        minCtx = PPMD_CTX(minContext);

        PpmState* ps[256];
        uint32_t hiCnt = 0;
        PpmState* s = PPMD_STATE(minCtx->stats);
        unsigned i = 0;
        const unsigned num = minCtx->numStats - numMasked;
        do {
            // Collects the unmasked states without branching. For k = -1 the freq is added and i
            // goes up by one; for k = 0 nothing is added and i stays, so the next state overwrites
            // ps[i]. The loop ends once all num unmasked states are found.
            const int k = charMask[s->symbol];
            hiCnt += s->freq & static_cast<uint32_t>(k);
            ps[i] = s++;
            i -= static_cast<unsigned>(k);
        } while (i != num);

        uint32_t freqSum = 0;
        See* seeEntry = MakeEscFreq(numMasked, freqSum);
        freqSum += hiCnt;
        const uint32_t count = rc.Threshold(freqSum);
        if (count < hiCnt) {
            PpmState** pps = ps;
            for (hiCnt = 0; (hiCnt += (*pps)->freq) <= count; ++pps) {
            }
            s = *pps;
            rc.Decode(hiCnt - s->freq, s->freq);
            UpdatePpmSee(seeEntry);
            foundState = PPMD_REF(s);
            const uint8_t symbol = s->symbol;
            Update2();
            return symbol;
        }
        if (count >= freqSum)
            return -1;
        rc.Decode(hiCnt, freqSum - hiCnt);
        seeEntry->summ = static_cast<uint16_t>(seeEntry->summ + freqSum);
        // ps holds just the states that were unmasked in this context, so only those need masking
        // now.
        do {
            charMask[ps[--i]->symbol] = 0;
        } while (i != 0);
    }
}

// Returns 0 on failure, although output may already hold part of the coded bytes. An empty input
// still gives the 4 bytes of Flush.
size_t PpmdModel::Encode(uint8_t* output, size_t capacity, const uint8_t* input, size_t count, uint32_t memorySize,
                         unsigned order)
{
    if (!Start(memorySize, order))
        return 0;
    Encoder rc;
    rc.out = output;
    rc.capacity = capacity;
    bool ok = true;
    for (size_t i = 0; i < count && ok; ++i)
        ok = EncodeSymbol(rc, input[i]) && !rc.failed;
    if (ok)
        rc.Flush();
    Stop();
    return ok && !rc.failed ? rc.written : 0;
}

// Stops at the first symbol that fails; the bytes decoded before it remain in output.
bool PpmdModel::Decode(uint8_t* output, size_t count, const uint8_t* input, size_t inputSize, uint32_t memorySize,
                       unsigned order)
{
    if (!Start(memorySize, order))
        return false;
    Decoder rc;
    rc.in = input;
    rc.inSize = inputSize;
    rc.Init();
    bool ok = !rc.failed;
    for (size_t i = 0; i < count && ok; ++i) {
        const int symbol = DecodeSymbol(rc);
        ok = symbol >= 0 && !rc.failed;
        if (ok)
            output[i] = static_cast<uint8_t>(symbol);
    }
    Stop();
    return ok;
}

