#pragma once

#include <cstddef>
#include <cstdint>

/// Shrinks one packet into a self-contained form and restores it. Sizes in bytes; 0 means failure.
class Compressor_Z {
public:
    virtual ~Compressor_Z() = default;
    /// The packet's compressed form into output (capacity bytes at most): its length, or 0.
    virtual unsigned Compress(uint8_t* output, size_t capacity, const uint8_t* input, size_t size) = 0;
    /// The packet restored from its compressed form (capacity bytes at most): its length, or 0 for a
    /// bad or truncated form.
    virtual unsigned Decompress(uint8_t* output, size_t capacity, const uint8_t* input, size_t size) = 0;
};
