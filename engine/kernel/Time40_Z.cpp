#include "engine/kernel/Time40_Z.h"

#include <cmath>

namespace {

constexpr double kSecondsPerMillisecond = 0.001;
/// Far beyond any 40-bit count, and safe to convert to 64 bits.
constexpr double kMillisecondLimit = 4611686018427387904.0;   // 2^62

float MillisecondsToSeconds(int64_t count)
{
    return static_cast<float>(static_cast<double>(count) * kSecondsPerMillisecond);
}

} // namespace

uint64_t Time40_Z::Get() const
{
    uint64_t count = 0;
    for (int i = 4; i >= 0; --i)
        count = (count << 8) | bytes[i];
    return count;
}

void Time40_Z::Set(uint64_t count)
{
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(count & 0xFF);
        count >>= 8;
    }
}

float Time40_Z::ToSeconds() const
{
    return MillisecondsToSeconds(static_cast<int64_t>(Get()));
}

void Time40_Z::AddSeconds(float s)
{
    // Unsigned wrap-around keeps the sum right modulo 2^40, which divides 2^64.
    Set(Get() + static_cast<uint64_t>(RoundMilliseconds(s)));
}

void Time40_Z::SubSeconds(float s)
{
    Set(Get() - static_cast<uint64_t>(RoundMilliseconds(s)));
}

float Time40_Z::DiffSeconds(const Time40_Z& later) const
{
    return MillisecondsToSeconds(static_cast<int64_t>(later.Get()) - static_cast<int64_t>(Get()));
}

float Time40_Z::ModSeconds(float period) const
{
    // A negative period becomes a huge unsigned divisor and leaves the count as it is.
    const uint64_t divisor = static_cast<uint64_t>(RoundMilliseconds(period));
    if (divisor == 0)
        return 0.0f;
    return MillisecondsToSeconds(static_cast<int64_t>(Get() % divisor));
}

int64_t Time40_Z::RoundMilliseconds(float s)
{
    double ms = static_cast<double>(s) * 1000.0 + 0.5;
    if (ms < 0.0)
        ms -= 0.99999988;
    if (std::isnan(ms))
        return 0;
    if (std::fabs(ms) >= kMillisecondLimit)
        return ms < 0.0 ? -static_cast<int64_t>(kMillisecondLimit) : static_cast<int64_t>(kMillisecondLimit);
    return static_cast<int64_t>(std::trunc(ms));
}
