/*
 * Computes 32-bit keys of names and byte blocks from one shared table. Both name overloads take a
 * start key, so a name can be hashed in parts: the key of "ab" equals "b" continued from the key
 * of "a".
 */
#include "engine/kernel/NameKey_Z.h"

namespace {

using NameKeyTable::kKeyTable;
using NameKeyTable::Fold;
using NameKeyTable::Step;

} // namespace

NameKey_Z ComputeNameKey(NameKey_Z startKey, const char* name)
{
    NameKey_Z key = startKey;
    if (!name)
        return key;
    for (const char* p = name; *p; ++p)
        key = Step(key, static_cast<uint8_t>(*p));
    return key;
}

NameKey_Z ComputeNameKey(NameKey_Z startKey, std::string_view name)
{
    NameKey_Z key = startKey;
    for (char c : name) {
        if (c == '\0')
            break;
        key = Step(key, static_cast<uint8_t>(c));
    }
    return key;
}

uint32_t ComputeBlockKey(uint32_t byteCount, const void* bytes)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t key = 0;
    // Bytes are folded here too, so blocks that differ only in ASCII letter case get the same key.
    for (uint32_t i = 0; i < byteCount; ++i)
        key = (key << 8) ^ kKeyTable[((key >> 24) ^ Fold(p[i])) & 0xFFu];
    return key;
}

int CompareKeys(uint32_t a, uint32_t b)
{
    return a < b ? -1 : 1;
}
