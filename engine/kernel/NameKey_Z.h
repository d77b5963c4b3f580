#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// 32-bit key of a name: every lookup in the engine (classes, resources, commands, tweak
/// variables, fonts, input contexts) stores and compares only this key. 0 means no name.
using NameKey_Z = uint32_t;

namespace NameKeyTable {

// Most-significant-bit-first table of the polynomial 0x04C11DB7 (T[1] = 0x04C11DB7). The name
// key applies it with a right-shifting update, which is why no library CRC routine fits.
constexpr std::array<uint32_t, 256> MakeKeyTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        table[i] = value;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> kKeyTable = MakeKeyTable();
static_assert(kKeyTable[1] == 0x04C11DB7u && kKeyTable[2] == 0x09823B6Eu);
static_assert(kKeyTable[128] == 0x690CE0EEu && kKeyTable[255] == 0xB1F740B4u);

// Only "A" to "Z" fold: the key must not depend on a locale or a code page.
constexpr uint8_t Fold(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
}

constexpr uint32_t Step(uint32_t key, uint8_t byte)
{
    return (key >> 8) ^ kKeyTable[(key ^ Fold(byte)) & 0xFFu];
}

} // namespace NameKeyTable

/// The name key of a constant name, made while compiling: the same key as ComputeNameKey from 0,
/// for the static tables that must hold their keys before the program starts.
constexpr uint32_t StaticNameKey(std::string_view name)
{
    uint32_t key = 0;
    for (char c : name) {
        if (c == '\0')
            break;
        key = NameKeyTable::Step(key, static_cast<uint8_t>(c));
    }
    return key;
}

/// Key of a zero-terminated name continued from startKey (0 for a fresh key). ASCII letters
/// are folded to lower case; bytes from 0x80 up are kept as they are. A null name adds nothing.
NameKey_Z ComputeNameKey(NameKey_Z startKey, const char* name);

/// The same over a string view, stopping at its end or at the first zero byte.
NameKey_Z ComputeNameKey(NameKey_Z startKey, std::string_view name);

/// Key of a counted block of bytes (zero bytes included), start value 0. A different function
/// from ComputeNameKey: its keys are never compared with name keys.
uint32_t ComputeBlockKey(uint32_t byteCount, const void* bytes);

/// Key of a name from a fresh start.
inline NameKey_Z NameKeyOf(const char* name)
{
    return ComputeNameKey(0, name);
}

/// Ordering of two 32-bit values for sorting: -1 when a < b (unsigned), otherwise 1, never 0.
int CompareKeys(uint32_t a, uint32_t b);
