/*
 * Keeps a table of floats that a numbered script fills. Read sets the current set and sizes the
 * table before it runs the script, because Put refuses every index until both are done.
 */
#include "platform/os/ParameterTable.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"

#include <bit>
#include <cstdio>

bool ParameterTable::Put(int32_t index, uint32_t bits)
{
    if (currentSet == kNoSet || !InTable(index))
        return false;
    // The 32 bits are kept unchanged, not converted: 0x3F800000 is stored as 1.0f, and GetBits
    // gives back 0x3F800000.
    values[static_cast<uint32_t>(index)] = std::bit_cast<float>(bits);
    return true;
}

void ParameterTable::Read(int32_t set)
{
    if (set < 0) {
        currentSet = kNoSet;
        values.Free();
        return;
    }
    currentSet = set;
    // A table already sized keeps the values of the previous set that the new script leaves alone.
    if (values.GetCount() != kEntries)
        values.SetCount(kEntries, false, 0.0f);
    char line[64];
    std::snprintf(line, sizeof(line), "BSOURCE PARAM\\PP%03d.TSC", set);
    if (gData.console != nullptr)
        gData.console->ExecLine(line);
}

float ParameterTable::Get(int32_t index) const
{
    return InTable(index) ? values[static_cast<uint32_t>(index)] : 0.0f;
}

uint32_t ParameterTable::GetBits(int32_t index) const
{
    return std::bit_cast<uint32_t>(Get(index));
}
