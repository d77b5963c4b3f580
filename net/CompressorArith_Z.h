#pragma once

#include "net/Compressor_Z.h"

/// The network packets' compressor: a u16 size S (1 to 65,535, low byte first), then below 24
/// bytes the packet as it is, else the range-coded stream of an order-5 PPM model (variant H) in a
/// 65,536-byte sub-allocator, restarted for every packet so that each decodes on its own. Holds no
/// state: the model is one process-wide instance, so every call comes from one thread (the main
/// thread, inside the network endpoints' updates).
class CompressorArith_Z : public Compressor_Z {
public:
    static constexpr size_t kRawLimit = 24;           ///< packets shorter than this are stored raw
    static constexpr unsigned kMaxOrder = 5;
    static constexpr uint32_t kModelMemory = 65536;   ///< bytes of the sub-allocator's block
    static constexpr size_t kMaxInput = 65535;

    /// S as u16, then the raw or coded bytes: 2 + the stored length, or 0 for an empty or too long
    /// input or a form that does not fit the capacity.
    unsigned Compress(uint8_t* output, size_t capacity, const uint8_t* input, size_t size) override;
    /// S bytes: 0 for fewer than 2 input bytes, S of 0 or above the capacity, a raw form shorter
    /// than S, or a coded stream that does not decode. Never reads past the input nor writes past
    /// the capacity.
    unsigned Decompress(uint8_t* output, size_t capacity, const uint8_t* input, size_t size) override;
};
