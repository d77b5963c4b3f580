#pragma once

#include <cstdint>

/// Compact absolute time: an unsigned count of milliseconds in 40 bits (about 34.8 years), kept
/// as 5 little-endian bytes (byte 0 least significant, no alignment) so that it packs tightly
/// into records, saves and network messages. Arithmetic wraps modulo 2^40.
struct Time40_Z {
    static constexpr uint64_t kModulus = uint64_t{1} << 40;

    uint8_t bytes[5] = {};

    /// The millisecond count.
    uint64_t Get() const;

    /// Stores count modulo 2^40.
    void Set(uint64_t count);

    /// count * 0.001.
    float ToSeconds() const;

    /// count += the rounded milliseconds of s.
    void AddSeconds(float s);

    /// count -= the rounded milliseconds of s.
    void SubSeconds(float s);

    /// (count of later - own count) * 0.001: negative when later is in fact earlier.
    float DiffSeconds(const Time40_Z& later) const;

    /// The position within a repeating period: (count mod rounded milliseconds of period) * 0.001,
    /// an unsigned remainder. 0 for a period that rounds to no millisecond.
    float ModSeconds(float period) const;

    /// Seconds to milliseconds: s * 1000 + 0.5, lowered by 0.99999988 when negative, truncated
    /// toward zero, so that halves round upward (0.0625 s is 63 ms, -0.0625 s is -62 ms).
    static int64_t RoundMilliseconds(float s);
};

static_assert(sizeof(Time40_Z) == 5 && alignof(Time40_Z) == 1);
