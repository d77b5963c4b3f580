#pragma once

#include "net/CheckSum_Z.h"

/// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320, register inverted in and out), eight
/// bytes a loop turn. A start value of 0 gives the plain CRC-32; feeding data in pieces, each
/// result the next start value, gives the CRC-32 of the whole. Any thread.
class CheckSumCRC32_Z : public CheckSum_Z {
public:
    /// The CRC continued over the data; 0 when data is null.
    uint32_t Update(uint32_t previous, const uint8_t* data, size_t size) const override;
    /// Update without the object.
    static uint32_t Compute(uint32_t previous, const uint8_t* data, size_t size);
};
