#pragma once

#include <cstddef>
#include <cstdint>

/// A running checksum over bytes: each result is the next call's start value.
class CheckSum_Z {
public:
    virtual ~CheckSum_Z() = default;
    virtual uint32_t Update(uint32_t previous, const uint8_t* data, size_t size) const = 0;
};
