#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// One static table of name keys: the keys of constant names made while compiling, in the order
/// that is the numbering the code uses, and what a lookup of an absent name gives. Never written.
struct StaticKeyTable {
    const char* name;
    const NameKey_Z* keys;
    int32_t count;
    int32_t absent;
};

/// The position of the first entry equal to the key; the table's absent value for a key that is
/// not there and for key 0 (no name).
int32_t FindKeyPosition(const StaticKeyTable& table, NameKey_Z key);

/// The table of that name among the tables, or null.
const StaticKeyTable* FindKeyTable(std::span<const StaticKeyTable> tables, std::string_view name);

/// The keys of a list of constant names, in their order.
template <size_t N>
constexpr std::array<NameKey_Z, N> StaticNameKeys(const std::array<std::string_view, N>& names)
{
    std::array<NameKey_Z, N> keys{};
    for (size_t i = 0; i < N; ++i)
        keys[i] = StaticNameKey(names[i]);
    return keys;
}
