/*
 * Holds the adaptive statistics that the coding step consults: contexts that record which bytes
 * followed which strings, and how often. Start prepares the block and RestartModel lays it out,
 * with raw history text growing from the bottom and 12-byte units above it. After a symbol is
 * coded, an Update method adjusts its counts and moves minContext on, directly or through
 * NextContext, while UpdateModel and CreateSuccessors add states and contexts. Records refer to
 * one another by offset from base. An allocation that returns 0 ends in RestartModel.
 */
#include "net/PpmdModel.h"

#include "net/PpmdRecords.h"
#include "net/SubAlloc.h"

#include <array>
#include <cstring>

using namespace ppmd;

PpmdModel::PpmdModel() = default;
PpmdModel::~PpmdModel() = default;

bool PpmdModel::Start(uint32_t memorySize, unsigned order)
{
    if (block == nullptr || size != memorySize) {
        Stop();
        // The pad of 1 to 4 bytes makes alignOffset + memorySize a multiple of 4 (1001 gives 3 and
        // ends at 1004). That aligns the units counted down from the end, and it keeps offset 0
        // free to mean none.
        alignOffset = 4 - (memorySize & 3);
        // One unit past the end holds the head of the free-block chain while blocks are glued.
        block.reset(new uint8_t[alignOffset + memorySize + kPpmUnitSize]);
        base = block.get();
        size = memorySize;
    }
    maxOrder = order < 2 ? 2 : (order > kPpmMaxOrder ? kPpmMaxOrder : order);
    RestartModel();
    dummySee.shift = kPpmPeriodBits;
    dummySee.summ = 0;
    dummySee.count = 64;
    return true;
}

void PpmdModel::Stop()
{
    block.reset();
    base = nullptr;
    size = 0;
}

void PpmdModel::InsertNode(uint32_t node, unsigned index)
{
    PushFreeBlock(base, freeList, node, index);
}

uint32_t PpmdModel::RemoveNode(unsigned index)
{
    return PopFreeBlock(base, freeList, index);
}

// Leaves the first part to the caller and frees the rest. A rest that matches no list size is cut
// in two, and its last nu - k units go to index nu - k - 1, which holds only while the smallest
// lists hold 1, 2, 3 and so on units.
void PpmdModel::SplitBlock(uint32_t ptr, unsigned oldIndex, unsigned newIndex)
{
    const unsigned nu = PpmI2U(oldIndex) - PpmI2U(newIndex);
    ptr += PpmU2B(PpmI2U(newIndex));
    unsigned i = PpmU2I(nu);
    if (PpmI2U(i) != nu) {
        const unsigned k = PpmI2U(--i);
        InsertNode(ptr + PpmU2B(k), nu - k - 1);
    }
    InsertNode(ptr, i);
}

void PpmdModel::GlueFreeBlocks()
{
    const uint32_t head = alignOffset + size;
    uint32_t n = head;
    glueCount = 255;

    // One doubly linked chain of every free block.
    for (unsigned i = 0; i < kPpmNumIndexes; ++i) {
        const uint16_t nu = static_cast<uint16_t>(PpmI2U(i));
        uint32_t next = freeList[i];
        freeList[i] = 0;
        while (next != 0) {
            PpmNode* node = PPMD_NODE(next);
            node->next = n;
            PPMD_NODE(n)->prev = next;
            n = next;
            // The list link sits in the node's first four bytes, so it is read before stamp and nu
            // overwrite it.
            std::memcpy(&next, base + next, sizeof(uint32_t));
            node->stamp = 0;
            node->nu = nu;
        }
    }
    // A nonzero stamp stops a merge. This one guards the end of the block, the one at loUnit the
    // unallocated gap up to hiUnit.
    PPMD_NODE(head)->stamp = 1;
    PPMD_NODE(head)->next = n;
    PPMD_NODE(n)->prev = head;
    if (loUnit != hiUnit)
        PPMD_NODE(loUnit)->stamp = 1;

    // Neighbouring free blocks become one.
    while (n != head) {
        PpmNode* node = PPMD_NODE(n);
        uint32_t nu = node->nu;
        for (;;) {
            const uint32_t following = n + UnitsToBytes(nu);
            PpmNode* node2 = PPMD_NODE(following);
            nu += node2->nu;
            // nu is stored in 16 bits, so a sum of 65536 units or more is refused and node->nu
            // keeps the last accepted one.
            if (node2->stamp != 0 || nu >= 0x10000)
                break;
            FreeBlock::Unlink(base, following);
            node->nu = static_cast<uint16_t>(nu);
        }
        n = node->next;
    }

    // Back into the free lists, cut to the list sizes.
    for (n = PPMD_NODE(head)->next; n != head;) {
        PpmNode* node = PPMD_NODE(n);
        const uint32_t next = node->next;
        uint32_t at = n;
        unsigned nu = node->nu;
        for (; nu > 128; nu -= 128, at += 128 * kPpmUnitSize)
            InsertNode(at, kPpmNumIndexes - 1);
        unsigned i = PpmU2I(nu);
        if (PpmI2U(i) != nu) {
            const unsigned k = PpmI2U(--i);
            InsertNode(at + k * kPpmUnitSize, nu - k - 1);
        }
        InsertNode(at, i);
        n = next;
    }
}

uint32_t PpmdModel::AllocUnitsRare(unsigned index)
{
    // glueCount is 0 after a restart and 255 after a glue, and drops by one for each search that
    // finds no larger block, so the costly merge is not repeated on every shortage.
    if (glueCount == 0) {
        GlueFreeBlocks();
        if (freeList[index] != 0)
            return RemoveNode(index);
    }
    unsigned i = index;
    do {
        if (++i == kPpmNumIndexes) {
            const uint32_t numBytes = PpmU2B(PpmI2U(index));
            --glueCount;
            // Strictly greater, so that unitsStart stays above text.
            if (unitsStart - text > numBytes) {
                unitsStart -= numBytes;
                return unitsStart;
            }
            return 0;
        }
    } while (freeList[i] == 0);
    const uint32_t block = RemoveNode(i);
    SplitBlock(block, i, index);
    return block;
}

uint32_t PpmdModel::AllocUnits(unsigned index)
{
    if (freeList[index] != 0)
        return RemoveNode(index);
    const uint32_t numBytes = PpmU2B(PpmI2U(index));
    if (numBytes <= hiUnit - loUnit) {
        const uint32_t result = loUnit;
        loUnit += numBytes;
        return result;
    }
    return AllocUnitsRare(index);
}

// The caller must store the returned offset: if a block of the smaller size is free, the contents
// move there and the old block is released whole; otherwise the tail is split off in place.
uint32_t PpmdModel::ShrinkUnits(uint32_t oldPtr, unsigned oldUnits, unsigned newUnits)
{
    const unsigned i0 = PpmU2I(oldUnits);
    const unsigned i1 = PpmU2I(newUnits);
    if (i0 == i1)
        return oldPtr;
    if (freeList[i1] != 0) {
        const uint32_t ptr = RemoveNode(i1);
        std::memcpy(base + ptr, base + oldPtr, PpmU2B(newUnits));
        InsertNode(oldPtr, i0);
        return ptr;
    }
    SplitBlock(oldPtr, i0, i1);
    return oldPtr;
}

void PpmdModel::RestartModel()
{
    std::memset(freeList, 0, sizeof(freeList));
    text = alignOffset;
    hiUnit = text + size;
    // About seven eighths go to units. For 1048576 bytes, 131072 / 12 is 10922, and 10922 * 7 * 12
    // is 917448 bytes of units, which leaves 131128 for text.
    loUnit = unitsStart = hiUnit - size / 8 / kPpmUnitSize * 7 * kPpmUnitSize;
    glueCount = 0;

    orderFall = maxOrder;
    runLength = initRl = -static_cast<int32_t>(maxOrder < 12 ? maxOrder : 12) - 1;
    prevSuccess = 0;

    hiUnit -= kPpmUnitSize;
    minContext = maxContext = hiUnit;
    PpmContext* root = PPMD_CTX(minContext);
    root->suffix = 0;
    root->numStats = 256;
    root->summFreq = 256 + 1;
    foundState = loUnit;
    root->stats = loUnit;
    loUnit += PpmU2B(256 / 2);
    PpmState* states = PPMD_STATE(foundState);
    for (unsigned i = 0; i < 256; ++i) {
        states[i].symbol = static_cast<uint8_t>(i);
        states[i].freq = 1;
        SetPpmSuccessor(&states[i], 0);
    }

    for (unsigned i = 0; i < 128; ++i)
        for (unsigned k = 0; k < 8; ++k) {
            const uint16_t value = static_cast<uint16_t>(kPpmBinScale - kPpmInitBinEsc[k] / (i + 2));
            for (unsigned m = 0; m < 64; m += 8)
                binSumm[i][k + m] = value;
        }

    for (unsigned i = 0; i < 25; ++i)
        for (unsigned k = 0; k < 16; ++k) {
            See& s = see[i][k];
            s.shift = kPpmPeriodBits - 4;
            // Scaled by shift, so MakeEscFreq at first reads back 5 * i + 10: 10 in row 0, 130 in
            // row 24.
            s.summ = static_cast<uint16_t>((5 * i + 10) << s.shift);
            s.count = 4;
        }
}

// Builds the contexts that a raw text successor stands for. It walks the suffix links and collects
// in ps the states that still point at the same text position, then creates a single-state context
// for each, shortest first, so that each can name the one before as its suffix. With skip set, the
// caller updates the found state itself. Returns 0 when memory runs out.
uint32_t PpmdModel::CreateSuccessors(bool skip)
{
    PpmContext* c = PPMD_CTX(minContext);
    PpmState* found = PPMD_STATE(foundState);
    const uint32_t upBranch = PpmSuccessor(found);
    std::array<PpmState*, kPpmMaxOrder> ps;
    unsigned numPs = 0;
    if (!skip)
        ps[numPs++] = found;

    while (c->suffix != 0) {
        c = PPMD_CTX(c->suffix);
        PpmState* s;
        if (c->numStats != 1) {
            for (s = PPMD_STATE(c->stats); s->symbol != found->symbol; ++s) {
            }
        } else {
            s = PPMD_ONE_STATE(c);
        }
        const uint32_t successor = PpmSuccessor(s);
        if (successor != upBranch) {
            c = PPMD_CTX(successor);
            if (numPs == 0)
                return PPMD_REF(c);
            break;
        }
        ps[numPs++] = s;
    }

    PpmState upState;
    upState.symbol = base[upBranch];
    SetPpmSuccessor(&upState, upBranch + 1);
    if (c->numStats == 1) {
        upState.freq = PPMD_ONE_STATE(c)->freq;
    } else {
        PpmState* s;
        for (s = PPMD_STATE(c->stats); s->symbol != upState.symbol; ++s) {
        }
        // cf is the symbol's count less one, s0 the weight of everything else. With cf 3 and s0
        // 10, 6 <= 10 and 15 > 10 give a starting count of 2; with cf 10 and s0 4, 31 / 8 is 3,
        // which gives 4.
        const uint32_t cf = s->freq - 1u;
        const uint32_t s0 = c->summFreq - c->numStats - cf;
        upState.freq = static_cast<uint8_t>(
            1 + ((2 * cf <= s0) ? (5 * cf > s0 ? 1u : 0u) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
    }

    do {
        uint32_t child;
        if (hiUnit != loUnit) {
            hiUnit -= kPpmUnitSize;
            child = hiUnit;
        } else if (freeList[0] != 0) {
            child = RemoveNode(0);
        } else {
            child = AllocUnitsRare(0);
            if (child == 0)
                return 0;
        }
        PpmContext* c1 = PPMD_CTX(child);
        c1->numStats = 1;
        *PPMD_ONE_STATE(c1) = upState;
        c1->suffix = PPMD_REF(c);
        SetPpmSuccessor(ps[--numPs], child);
        c = c1;
    } while (numPs != 0);
    return PPMD_REF(c);
}

// Strengthens the found symbol in the suffix context, settles which context comes next, then adds
// the symbol to each context from maxContext down to, but not including, minContext. A failed
// allocation restarts the model and abandons the rest.
void PpmdModel::UpdateModel()
{
    PpmState* found = PPMD_STATE(foundState);
    PpmContext* minCtx = PPMD_CTX(minContext);
    uint32_t fSuccessor = PpmSuccessor(found);

    if (found->freq < kPpmMaxFreq / 4 && minCtx->suffix != 0) {
        PpmContext* c = PPMD_CTX(minCtx->suffix);
        if (c->numStats == 1) {
            PpmState* s = PPMD_ONE_STATE(c);
            if (s->freq < 32)
                ++s->freq;
        } else {
            PpmState* s = PPMD_STATE(c->stats);
            if (s->symbol != found->symbol) {
                do {
                    ++s;
                } while (s->symbol != found->symbol);
                if (s[0].freq >= s[-1].freq) {
                    SwapPpmStates(&s[0], &s[-1]);
                    --s;
                }
            }
            if (s->freq < kPpmMaxFreq - 9) {
                s->freq = static_cast<uint8_t>(s->freq + 2);
                c->summFreq = static_cast<uint16_t>(c->summFreq + 2);
            }
        }
    }

    if (orderFall == 0) {
        minContext = maxContext = CreateSuccessors(true);
        if (minContext == 0) {
            RestartModel();
            return;
        }
        SetPpmSuccessor(PPMD_STATE(foundState), minContext);
        return;
    }

    base[text++] = found->symbol;
    uint32_t successor = text;
    if (text >= unitsStart) {
        RestartModel();
        return;
    }

    if (fSuccessor != 0) {
        // A successor inside the text area is raw text: its context is made now.
        if (fSuccessor <= successor) {
            const uint32_t cs = CreateSuccessors(false);
            if (cs == 0) {
                RestartModel();
                return;
            }
            fSuccessor = cs;
        }
        // At full order the states added below point straight at the context instead of the text,
        // so the byte stored above can be taken back.
        if (--orderFall == 0) {
            successor = fSuccessor;
            if (maxContext != minContext)
                --text;
        }
    } else {
        SetPpmSuccessor(found, successor);
        fSuccessor = minContext;
    }

    const unsigned ns = minCtx->numStats;
    const unsigned s0 = minCtx->summFreq - ns - (found->freq - 1u);

    for (uint32_t cRef = maxContext; cRef != minContext; cRef = PPMD_CTX(cRef)->suffix) {
        PpmContext* c = PPMD_CTX(cRef);
        const unsigned ns1 = c->numStats;
        if (ns1 != 1) {
            if ((ns1 & 1) == 0) {
                // The stats array grows by one unit.
                const unsigned oldNu = ns1 >> 1;
                const unsigned i = PpmU2I(oldNu);
                // Two states fit a unit, so an even count means the units are full. The array
                // moves only if one more unit belongs to another list size; otherwise its block
                // already has room.
                if (i != PpmU2I(oldNu + 1)) {
                    const uint32_t ptr = AllocUnits(i + 1);
                    if (ptr == 0) {
                        RestartModel();
                        return;
                    }
                    const uint32_t oldPtr = c->stats;
                    std::memcpy(base + ptr, base + oldPtr, PpmU2B(oldNu));
                    InsertNode(oldPtr, i);
                    c->stats = ptr;
                }
            }
            c->summFreq = static_cast<uint16_t>(c->summFreq + (2 * ns1 < ns ? 1 : 0) +
                                                2 * ((4 * ns1 <= ns ? 1 : 0) & (c->summFreq <= 8 * ns1 ? 1 : 0)));
        } else {
            const uint32_t ptr = AllocUnits(0);
            if (ptr == 0) {
                RestartModel();
                return;
            }
            PpmState* s = PPMD_STATE(ptr);
            *s = *PPMD_ONE_STATE(c);
            // The single state shares the context record's bytes with summFreq and stats, so it is
            // copied out before stats is written.
            c->stats = ptr;
            if (s->freq < kPpmMaxFreq / 4 - 1)
                s->freq = static_cast<uint8_t>(s->freq << 1);
            else
                s->freq = kPpmMaxFreq - 4;
            c->summFreq = static_cast<uint16_t>(s->freq + initEsc + (ns > 3 ? 1 : 0));
        }
        // Sets the new state's count from the symbol's share in minContext. With freq 4, summFreq
        // 10 and s0 20, cf is 2 * 4 * 16 = 128 and sf is 30; 128 is below 180 but reaches 120, so
        // the count is 3 and summFreq becomes 13.
        uint32_t cf = 2 * static_cast<uint32_t>(found->freq) * (c->summFreq + 6u);
        const uint32_t sf = static_cast<uint32_t>(s0) + c->summFreq;
        if (cf < 6 * sf) {
            cf = 1 + (cf > sf ? 1 : 0) + (cf >= 4 * sf ? 1 : 0);
            c->summFreq = static_cast<uint16_t>(c->summFreq + 3);
        } else {
            cf = 4 + (cf >= 9 * sf ? 1 : 0) + (cf >= 12 * sf ? 1 : 0) + (cf >= 15 * sf ? 1 : 0);
            c->summFreq = static_cast<uint16_t>(c->summFreq + cf);
        }
        PpmState* s = PPMD_STATE(c->stats) + ns1;
        SetPpmSuccessor(s, successor);
        s->symbol = found->symbol;
        s->freq = static_cast<uint8_t>(cf);
        c->numStats = static_cast<uint16_t>(ns1 + 1);
    }
    maxContext = minContext = fSuccessor;
}

// Halves the counts of minContext so that they keep fitting in a byte. The found state moves to
// the front and the rest are kept in descending order. States may change place, so callers must go
// back to foundState afterwards.
void PpmdModel::Rescale()
{
    PpmContext* minCtx = PPMD_CTX(minContext);
    PpmState* stats = PPMD_STATE(minCtx->stats);
    PpmState* s = PPMD_STATE(foundState);
    {
        const PpmState tmp = *s;
        for (; s != stats; --s)
            s[0] = s[-1];
        *s = tmp;
    }
    unsigned escFreq = minCtx->summFreq - s->freq;
    s->freq = static_cast<uint8_t>(s->freq + 4);
    // With 1 added, a count of 1 stays 1; without it, at full order, it falls to 0 and the symbol
    // is removed below.
    const unsigned adder = orderFall != 0 ? 1 : 0;
    s->freq = static_cast<uint8_t>((s->freq + adder) >> 1);
    unsigned sumFreq = s->freq;

    unsigned i = minCtx->numStats - 1u;
    do {
        escFreq -= (++s)->freq;
        s->freq = static_cast<uint8_t>((s->freq + adder) >> 1);
        sumFreq += s->freq;
        if (s[0].freq > s[-1].freq) {
            PpmState* s1 = s;
            const PpmState tmp = *s1;
            do {
                s1[0] = s1[-1];
            } while (--s1 != stats && tmp.freq > s1[-1].freq);
            *s1 = tmp;
        }
    } while (--i != 0);

    // Descending order puts zero counts last, so one test is enough. i is 0 here and counts the
    // removed symbols, whose weight passes to the escape.
    if (s->freq == 0) {
        const unsigned numStats = minCtx->numStats;
        do {
            ++i;
        } while ((--s)->freq == 0);
        escFreq += i;
        minCtx->numStats = static_cast<uint16_t>(minCtx->numStats - i);
        // The last symbol moves into the context record and its array is freed. Its freq is
        // halved, rounding up, once per halving of escFreq: 60 with escFreq 5 goes to 30, then 15.
        if (minCtx->numStats == 1) {
            PpmState tmp = *stats;
            do {
                tmp.freq = static_cast<uint8_t>(tmp.freq - (tmp.freq >> 1));
                escFreq >>= 1;
            } while (escFreq > 1);
            InsertNode(PPMD_REF(stats), PpmU2I((numStats + 1) >> 1));
            PpmState* one = PPMD_ONE_STATE(minCtx);
            *one = tmp;
            foundState = PPMD_REF(one);
            return;
        }
        const unsigned n0 = (numStats + 1) >> 1;
        const unsigned n1 = (minCtx->numStats + 1u) >> 1;
        if (n0 != n1)
            minCtx->stats = ShrinkUnits(PPMD_REF(stats), n0, n1);
    }
    minCtx->summFreq = static_cast<uint16_t>(sumFreq + escFreq - (escFreq >> 1));
    foundState = minCtx->stats;
}

// Estimates the escape weight from contexts of similar shape. numMasked must be below numStats,
// because nonMasked - 1 is an index, and hiBitsFlag must already be set for this symbol. The
// amount read is taken out of summ here; the coder adds the interval total when an escape follows.
PpmdModel::See* PpmdModel::MakeEscFreq(unsigned numMasked, uint32_t& escFreq)
{
    const PpmContext* minCtx = PPMD_CTX(minContext);
    const unsigned nonMasked = minCtx->numStats - numMasked;
    if (minCtx->numStats == 256) {
        escFreq = 1;
        return &dummySee;
    }
    const PpmContext* suffix = PPMD_CTX(minCtx->suffix);
    See* s = see[kPpmTables.ns2Index[nonMasked - 1]] +
             (nonMasked < static_cast<unsigned>(suffix->numStats) - minCtx->numStats ? 1 : 0) +
             2 * (minCtx->summFreq < 11u * minCtx->numStats ? 1 : 0) + 4 * (numMasked > nonMasked ? 1 : 0) +
             hiBitsFlag;
    const unsigned r = s->summ >> s->shift;
    s->summ = static_cast<uint16_t>(s->summ - r);
    escFreq = r + (r == 0 ? 1 : 0);
    return s;
}

// Contexts lie above text, so a larger successor is a finished context, and at full order the
// model can step there without UpdateModel.
void PpmdModel::NextContext()
{
    const uint32_t c = PpmSuccessor(PPMD_STATE(foundState));
    if (orderFall == 0 && c > text)
        minContext = maxContext = c;
    else
        UpdateModel();
}

void PpmdModel::Update1()
{
    PpmState* s = PPMD_STATE(foundState);
    s->freq = static_cast<uint8_t>(s->freq + 4);
    PpmContext* minCtx = PPMD_CTX(minContext);
    minCtx->summFreq = static_cast<uint16_t>(minCtx->summFreq + 4);
    if (s[0].freq > s[-1].freq) {
        SwapPpmStates(&s[0], &s[-1]);
        foundState = PPMD_REF(--s);
        // Needed only after a swap: a count that did not pass its neighbour's is no larger than
        // that one.
        if (s->freq > kPpmMaxFreq)
            Rescale();
    }
    NextContext();
}

void PpmdModel::Update1First()
{
    PpmState* s = PPMD_STATE(foundState);
    PpmContext* minCtx = PPMD_CTX(minContext);
    prevSuccess = 2u * s->freq > minCtx->summFreq ? 1 : 0;
    runLength += static_cast<int32_t>(prevSuccess);
    minCtx->summFreq = static_cast<uint16_t>(minCtx->summFreq + 4);
    s->freq = static_cast<uint8_t>(s->freq + 4);
    if (s->freq > kPpmMaxFreq)
        Rescale();
    NextContext();
}

void PpmdModel::UpdateBin()
{
    PpmState* s = PPMD_STATE(foundState);
    // Stops at 128 because freq - 1 selects one of the 128 rows of binSumm.
    s->freq = static_cast<uint8_t>(s->freq + (s->freq < 128 ? 1 : 0));
    prevSuccess = 1;
    ++runLength;
    NextContext();
}

// Runs after at least one escape, so orderFall is above 0 and the shortcut in NextContext could
// not apply.
void PpmdModel::Update2()
{
    PpmState* s = PPMD_STATE(foundState);
    PpmContext* minCtx = PPMD_CTX(minContext);
    s->freq = static_cast<uint8_t>(s->freq + 4);
    minCtx->summFreq = static_cast<uint16_t>(minCtx->summFreq + 4);
    if (s->freq > kPpmMaxFreq)
        Rescale();
    runLength = initRl;
    UpdateModel();
}

// Picks the adaptive probability for a single-state context, which must have a suffix. foundState
// must still be the previous symbol's state, and hiBitsFlag stays set for MakeEscFreq in case of a
// miss.
uint16_t& PpmdModel::BinSumm()
{
    PpmContext* minCtx = PPMD_CTX(minContext);
    const PpmState* one = PPMD_ONE_STATE(minCtx);
    hiBitsFlag = kPpmTables.hb2Flag[PPMD_STATE(foundState)->symbol];
    // The shift brings the sign bit of runLength to bit 5: -7 is 0xFFFFFFF9 and adds 0x20, while a
    // run of 0 or more adds nothing.
    const unsigned column = prevSuccess + kPpmTables.ns2BsIndex[PPMD_CTX(minCtx->suffix)->numStats - 1u] + hiBitsFlag +
                            2u * kPpmTables.hb2Flag[one->symbol] +
                            ((static_cast<uint32_t>(runLength) >> 26) & 0x20);
    return binSumm[one->freq - 1u][column];
}
