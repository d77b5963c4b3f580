#pragma once

#include "net/PpmdModel.h"

#include <cstdint>

// The records of the PPM model inside the sub-allocator's block, reached through offsets, and the
// model's fixed tables. A one-symbol context keeps its only state in place of its frequency sum and
// stats offset, so the records alias each other's bytes by design. For PpmdModel's sources only.
namespace ppmd {

constexpr unsigned kPpmUnitSize = 12;
constexpr unsigned kPpmNumIndexes = 38;
constexpr unsigned kPpmMaxFreq = 124;
constexpr unsigned kPpmIntBits = 7;
constexpr unsigned kPpmPeriodBits = 7;
constexpr unsigned kPpmBinScale = 1u << (kPpmIntBits + kPpmPeriodBits);
constexpr unsigned kPpmMaxOrder = 64;
constexpr uint32_t kPpmTop = 1u << 24;
constexpr uint32_t kPpmBot = 1u << 15;

constexpr uint8_t kPpmExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
constexpr uint16_t kPpmInitBinEsc[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x64A1, 0x5ABC, 0x6632, 0x6051};

struct [[gnu::may_alias]] PpmState {
    uint8_t symbol;
    uint8_t freq;
    uint16_t successorLow;
    uint16_t successorHigh;
};
static_assert(sizeof(PpmState) == 6);

struct [[gnu::may_alias]] PpmContext {
    uint16_t numStats;
    uint16_t summFreq;
    uint32_t stats;
    uint32_t suffix;
};
static_assert(sizeof(PpmContext) == kPpmUnitSize);

// A free block while the free lists are glued together; stamp 0 marks it free (a context's symbol
// count or a state's symbol and frequency are never 0 there).
struct [[gnu::may_alias]] PpmNode {
    uint16_t stamp;
    uint16_t nu;
    uint32_t next;
    uint32_t prev;
};
static_assert(sizeof(PpmNode) == kPpmUnitSize);

struct PpmTables {
    uint8_t indexToUnits[kPpmNumIndexes] = {};
    uint8_t unitsToIndex[128] = {};
    uint8_t ns2BsIndex[256] = {};
    uint8_t ns2Index[256] = {};
    uint8_t hb2Flag[256] = {};
};

constexpr PpmTables MakePpmTables()
{
    PpmTables t;
    unsigned k = 0;
    for (unsigned i = 0; i < kPpmNumIndexes; ++i) {
        unsigned step = i >= 12 ? 4 : (i >> 2) + 1;
        do {
            t.unitsToIndex[k++] = static_cast<uint8_t>(i);
        } while (--step != 0);
        t.indexToUnits[i] = static_cast<uint8_t>(k);
    }
    t.ns2BsIndex[0] = 0 << 1;
    t.ns2BsIndex[1] = 1 << 1;
    for (unsigned i = 2; i < 11; ++i)
        t.ns2BsIndex[i] = 2 << 1;
    for (unsigned i = 11; i < 256; ++i)
        t.ns2BsIndex[i] = 3 << 1;
    unsigned i = 0;
    for (; i < 3; ++i)
        t.ns2Index[i] = static_cast<uint8_t>(i);
    for (unsigned m = i, step = 1; i < 256; ++i) {
        t.ns2Index[i] = static_cast<uint8_t>(m);
        if (--step == 0)
            step = (++m) - 2;
    }
    for (unsigned j = 0x40; j < 0x100; ++j)
        t.hb2Flag[j] = 8;
    return t;
}

inline constexpr PpmTables kPpmTables = MakePpmTables();

inline unsigned PpmI2U(unsigned index)
{
    return kPpmTables.indexToUnits[index];
}

inline unsigned PpmU2I(unsigned units)
{
    return kPpmTables.unitsToIndex[units - 1];
}

inline uint32_t PpmU2B(unsigned units)
{
    return static_cast<uint32_t>(units) * kPpmUnitSize;
}

inline uint32_t PpmSuccessor(const PpmState* s)
{
    return s->successorLow | (static_cast<uint32_t>(s->successorHigh) << 16);
}

inline void SetPpmSuccessor(PpmState* s, uint32_t value)
{
    s->successorLow = static_cast<uint16_t>(value & 0xFFFF);
    s->successorHigh = static_cast<uint16_t>(value >> 16);
}

inline void SwapPpmStates(PpmState* a, PpmState* b)
{
    const PpmState t = *a;
    *a = *b;
    *b = t;
}

inline void UpdatePpmSee(PpmdModel::See* s)
{
    if (s->shift < kPpmPeriodBits && --s->count == 0) {
        s->summ = static_cast<uint16_t>(s->summ << 1);
        s->count = static_cast<uint8_t>(3 << s->shift++);
    }
}

} // namespace ppmd

#define PPMD_CTX(ref) reinterpret_cast<ppmd::PpmContext*>(base + (ref))
#define PPMD_STATE(ref) reinterpret_cast<ppmd::PpmState*>(base + (ref))
#define PPMD_NODE(ref) reinterpret_cast<ppmd::PpmNode*>(base + (ref))
#define PPMD_ONE_STATE(ctx) reinterpret_cast<ppmd::PpmState*>(&(ctx)->summFreq)
#define PPMD_REF(ptr) static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(ptr) - base)
