/*
 * Appends a keyed check to a small block and later accepts the block only if the check still
 * matches. Protect and Unprotect both go through Check, which joins the gamer name and the block
 * into one message and hashes it with SipHash24 under the secret, so a change in how Check builds
 * its message invalidates every form already stored.
 */
#include "platform/os/DataProtection.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <cstring>
#include <vector>

namespace {

uint64_t Rotl(uint64_t value, int bits)
{
    // bits must be 1 to 63, because a shift by 64 is undefined; the rounds use 13 to 32.
    return (value << bits) | (value >> (64 - bits));
}

struct SipState {
    uint64_t v0, v1, v2, v3;

    void Round()
    {
        v0 += v1; v1 = Rotl(v1, 13); v1 ^= v0; v0 = Rotl(v0, 32);
        v2 += v3; v3 = Rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = Rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = Rotl(v1, 17); v1 ^= v2; v2 = Rotl(v2, 32);
    }

    void Absorb(uint64_t word)
    {
        v3 ^= word;
        Round();
        Round();
        v0 ^= word;
    }
};

} // namespace

uint64_t DataProtection::SipHash24(const Secret& key, const uint8_t* bytes, size_t size)
{
    const uint64_t k0 = ByteReader(key.data(), 8).ReadU64();
    const uint64_t k1 = ByteReader(key.data() + 8, 8).ReadU64();
    SipState state{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
                   k1 ^ 0x7465646279746573ull};
    size_t offset = 0;
    for (; offset + 8 <= size; offset += 8)
        state.Absorb(ByteReader(bytes + offset, 8).ReadU64());
    // The last word carries the low byte of the size on top and the 0 to 7 left-over bytes below.
    // For 11 bytes, one full word is absorbed first, then three bytes with 0x0B in the top byte.
    uint64_t last = static_cast<uint64_t>(size) << 56;
    for (size_t i = 0; offset + i < size; ++i)
        last |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
    state.Absorb(last);
    state.v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        state.Round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

uint64_t DataProtection::Check(std::string_view gamerName, const uint8_t* block, size_t size) const
{
    // The gamer name and its terminator come first, so "ab"+block and "a"+"b…" never collide.
    std::vector<uint8_t> message(gamerName.begin(), gamerName.end());
    message.push_back(0);
    message.insert(message.end(), block, block + size);
    return SipHash24(secret, message.data(), message.size());
}

bool DataProtection::Protect(std::string_view gamerName, const uint8_t* block, size_t size, uint8_t* out) const
{
    if (size > kMaxBlockBytes)
        return false;
    std::memcpy(out, block, size);
    ByteWriter(out + size, kCheckBytes).WriteU64(Check(gamerName, block, size));
    return true;
}

bool DataProtection::Unprotect(std::string_view gamerName, const uint8_t* protectedBytes, size_t size, uint8_t* out,
                               size_t outCapacity) const
{
    // The first test must stay first: with a size below 8 the subtractions after it would wrap
    // round.
    if (size < kCheckBytes || size - kCheckBytes > kMaxBlockBytes || size - kCheckBytes > outCapacity)
        return false;
    const size_t blockSize = size - kCheckBytes;
    // The check is compared before anything is copied, so out is untouched on failure.
    if (ByteReader(protectedBytes + blockSize, kCheckBytes).ReadU64() != Check(gamerName, protectedBytes, blockSize))
        return false;
    std::memcpy(out, protectedBytes, blockSize);
    return true;
}
