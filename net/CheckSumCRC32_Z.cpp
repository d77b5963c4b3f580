/*
 * Computes a CRC-32 from eight tables built at compile time. Whole groups of eight bytes are
 * folded with one lookup per byte, and the remaining bytes go singly through table 0. The virtual
 * Update and the static Compute share one implementation, so both give equal results.
 */
#include "net/CheckSumCRC32_Z.h"

#include <array>

namespace {

using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

// Table k gives the CRC of a byte followed by k zero bytes, so that eight bytes fold in one turn.
constexpr Crc32Tables MakeCrc32Tables()
{
    Crc32Tables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        tables[0][i] = crc;
    }
    // Table k extends table k - 1 by one zero byte, so table 0 must be complete first.
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t k = 1; k < 8; ++k)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    return tables;
}

constexpr Crc32Tables kCrc32Tables = MakeCrc32Tables();

} // namespace

uint32_t CheckSumCRC32_Z::Update(uint32_t previous, const uint8_t* data, size_t size) const
{
    return Compute(previous, data, size);
}

uint32_t CheckSumCRC32_Z::Compute(uint32_t previous, const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return 0;
    const auto& t = kCrc32Tables;
    uint32_t crc = ~previous;
    while (size >= 8) {
        // Assembling the bytes by shifts makes the result independent of the machine's byte order
        // and of alignment. The first byte has seven after it, hence table 7.
        const uint32_t low = crc ^ (static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                                    static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
        data += 8;
        size -= 8;
    }
    // For 19 bytes, two turns above leave three here. With no bytes at all, the two inversions
    // cancel and previous comes back.
    while (size-- > 0)
        crc = (crc >> 8) ^ t[0][(crc ^ *data++) & 0xFF];
    return ~crc;
}
