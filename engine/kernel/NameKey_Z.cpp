#include "engine/kernel/NameKey_Z.h"

#include <array>

namespace {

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

constexpr std::array<uint32_t, 256> kKeyTable = MakeKeyTable();
static_assert(kKeyTable[1] == 0x04C11DB7u && kKeyTable[2] == 0x09823B6Eu);
static_assert(kKeyTable[128] == 0x690CE0EEu && kKeyTable[255] == 0xB1F740B4u);

// Only "A" to "Z" fold: the key must not depend on a locale or a code page.
constexpr uint8_t Fold(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
}

inline NameKey_Z Step(NameKey_Z key, uint8_t byte)
{
    return (key >> 8) ^ kKeyTable[(key ^ Fold(byte)) & 0xFFu];
}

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
    for (uint32_t i = 0; i < byteCount; ++i)
        key = (key << 8) ^ kKeyTable[((key >> 24) ^ Fold(p[i])) & 0xFFu];
    return key;
}

int CompareKeys(uint32_t a, uint32_t b)
{
    return a < b ? -1 : 1;
}
