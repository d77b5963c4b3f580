#pragma once

#include "engine/io/FrequencyTable.h"

#include <cstdint>

/// Cumulative counts of one coded symbol: it owns [low, high) of scale.
struct ArithRange {
    uint32_t low;
    uint32_t high;
    uint32_t scale;
};

enum class LookupStatus : uint8_t {
    Coded,  ///< the symbol itself was looked up
    Escape, ///< the escape was looked up instead; the model moved to the uniform table
};

/// Probability model of the arithmetic packer: a current frequency table, which an escape switches
/// to the uniform table, and the counting rule that the implementations give in Update. The
/// virtual order is fixed. One model per packing or unpacking job. The lookups are defined here so
/// that the packer, which codes through the final model classes, gets them inline.
class ModelI {
public:
    virtual ~ModelI() = default;

    /// Puts the model in its initial state.
    virtual void Reset() {}

    /// Counts a coded symbol (0 to 256) and picks the table for the next one.
    virtual void Update(int symbol) = 0;

    /// Range of symbol (0 to 255) in the current table, or of the escape when the table has no
    /// count for it or when it is 254 in an adaptive table.
    virtual LookupStatus EncodeLookup(int symbol, ArithRange& range)
    {
        const FrequencyTable& table = *current;
        if (table.uniform) {
            const uint32_t below = static_cast<uint32_t>(symbol);
            range = ArithRange{below, below + 1, table.total};
            return LookupStatus::Coded;
        }
        const uint32_t below = table.Below(symbol);
        const uint32_t above = table.Above(symbol);
        // In an adaptive table byte value 254 cannot be told from the escape: it always escapes.
        if (below == above || symbol == FrequencyTable::kEscapeSymbol) {
            range = ArithRange{table.Below(FrequencyTable::kEscapeSymbol), table.Above(FrequencyTable::kEscapeSymbol),
                               table.total};
            current = &uniformTable;
            return LookupStatus::Escape;
        }
        range = ArithRange{below, above, table.total};
        return LookupStatus::Coded;
    }

    virtual uint32_t GetScale() { return current->total; }

    /// 2^64 / GetScale() rounded up, for the coder's division by the scale.
    uint64_t GetReciprocal() const { return current->reciprocal; }

    /// The symbol whose range holds target (below GetScale()), never one counted 0; -1 when target
    /// lies past the total. 254 from an adaptive table is the escape and moves to the uniform table.
    virtual int DecodeLookup(uint32_t target, ArithRange& range)
    {
        if (target >= current->total)
            return -1;
        return DecodeLookupBelowScale(target, range);
    }

    /// DecodeLookup for a target that the caller has checked against GetScale(): the packer's loop, which
    /// gets it inline.
    int DecodeLookupBelowScale(uint32_t target, ArithRange& range)
    {
        const FrequencyTable& table = *current;
        if (table.uniform) {
            range = ArithRange{target, target + 1, table.total};
            return static_cast<int>(target);
        }
        uint32_t below = 0;
        uint32_t above = 0;
        const int symbol = table.Find(target, below, above);
        range = ArithRange{below, above, table.total};
        if (symbol == FrequencyTable::kEscapeSymbol)
            current = &uniformTable;
        return symbol;
    }

    virtual bool IsUniform() { return current->uniform; }

protected:
    ModelI()
    {
        uniformTable.ResetUniform();
        current = &uniformTable;
    }

    FrequencyTable uniformTable;
    FrequencyTable* current = nullptr;
};
