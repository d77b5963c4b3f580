#pragma once

/// Ascending sort orders of records that begin with two 32-bit signed words (qsort-style:
/// 1, 0 or -1), offered to the callers that sort agent records by key.
int CompareByFirstWord(const void* left, const void* right);
int CompareBySecondWord(const void* left, const void* right);
