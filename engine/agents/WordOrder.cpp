/*
 * Compares two records by one signed 32-bit word, the first or the second.
 */
#include "engine/agents/WordOrder.h"

#include <cstdint>
#include <cstring>

namespace {

int32_t WordAt(const void* record, int index)
{
    int32_t word = 0;
    // Copying the bytes puts no alignment demand on the record.
    std::memcpy(&word, static_cast<const char*>(record) + index * sizeof(int32_t), sizeof(word));
    return word;
}

int CompareWordAt(const void* left, const void* right, int index)
{
    const int32_t a = WordAt(left, index);
    const int32_t b = WordAt(right, index);
    // Comparing instead of subtracting avoids overflow when, say, the lowest int32_t meets 1.
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

int CompareByFirstWord(const void* left, const void* right)
{
    return CompareWordAt(left, right, 0);
}

int CompareBySecondWord(const void* left, const void* right)
{
    return CompareWordAt(left, right, 1);
}
