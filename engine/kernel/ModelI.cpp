/*
 * Turns symbols into ranges of cumulative counts for an arithmetic coder, and targets back into
 * symbols, using the table that current points to. An escape moves current to the uniform table,
 * where the caller looks the real symbol up next; current stays there until a derived model moves
 * it.
 */
#include "engine/kernel/ModelI.h"

ModelI::ModelI()
{
    uniformTable.ResetUniform();
    current = &uniformTable;
}

void ModelI::Reset()
{
}

LookupStatus ModelI::EncodeLookup(int symbol, ArithRange& range)
{
    const FrequencyTable& table = *current;
    LookupStatus status = LookupStatus::Coded;
    // In an adaptive table byte value 254 cannot be told from the escape: it always escapes.
    if (table.count[symbol] == 0 || (symbol == FrequencyTable::kEscapeSymbol && !table.uniform)) {
        symbol = FrequencyTable::kEscapeSymbol;
        status = LookupStatus::Escape;
    }
    uint32_t below = 0;
    for (int s = 0; s < symbol; ++s)
        below += table.count[s];
    // Counts of 3, 2 and 5 give symbol 1 the range 3 to 5; DecodeLookup maps targets 3 and 4 back
    // to it.
    range = ArithRange{below, below + table.count[symbol], table.total};
    if (status == LookupStatus::Escape)
        current = &uniformTable;
    return status;
}

uint32_t ModelI::GetScale()
{
    return current->total;
}

int ModelI::DecodeLookup(uint32_t target, ArithRange& range)
{
    const FrequencyTable& table = *current;
    uint32_t below = 0;
    for (int s = 0; s < FrequencyTable::kSymbolCount; ++s) {
        const uint32_t count = table.count[s];
        if (target < below + count) {
            range = ArithRange{below, below + count, table.total};
            if (s == FrequencyTable::kEscapeSymbol && !table.uniform)
                current = &uniformTable;
            return s;
        }
        below += count;
    }
    // Reached when target is not below the sum of the counts; range is then left unset.
    return -1;
}

bool ModelI::IsUniform()
{
    return current->uniform;
}
