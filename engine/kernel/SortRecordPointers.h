#pragma once

#include <cstdint>

/// Sorts n record pointers in place, ascending by each record's 128-bit key: its first four
/// 32-bit words compared as unsigned numbers, the first word first. Equal keys end in no
/// particular order. The ranges still to sort are kept on a stack that holds 64 of them at once
/// and grows when a run of unlucky pivots needs more.
void SortRecordPointers(uint32_t n, const uint32_t** records);
