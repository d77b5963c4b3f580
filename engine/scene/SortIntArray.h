#pragma once

#include <cstdint>

/// Sorts count 32-bit values in place, ascending as unsigned numbers: a quicksort without
/// recursion over an explicit stack of 64 pending ranges, short ranges finished by insertion sort.
void SortIntArray(uint32_t* values, int32_t count);
