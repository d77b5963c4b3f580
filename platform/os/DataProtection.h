#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// The data protection of save files: it ties a small block (the save's 4-byte check value) to the
/// signed-in gamer. The protected form is the block followed by an 8-byte keyed check (SipHash-2-4)
/// over the gamer name and the block, keyed by this installation's secret. This is tamper evidence,
/// not secrecy: the block itself stays readable, but a save edited by hand, or copied into another
/// gamer's folder, no longer unprotects. The gamer is named at each use, so a change of gamer under
/// one context protects for the new one. Created per sign-in kind by the save device; main thread.
class DataProtection {
public:
    using Secret = std::array<uint8_t, 16>;
    static constexpr size_t kCheckBytes = 8;
    /// The largest block this scheme protects; a stored protected block beyond it is refused unread.
    static constexpr size_t kMaxBlockBytes = 256;

    explicit DataProtection(const Secret& secret) : secret(secret) {}

    /// The size of the protected form of a block of blockSize bytes.
    static size_t ProtectedSize(size_t blockSize) { return blockSize + kCheckBytes; }
    /// Writes ProtectedSize(size) bytes to out; false when the block is too large.
    bool Protect(std::string_view gamerName, const uint8_t* block, size_t size, uint8_t* out) const;
    /// Checks a protected form and writes its block (size - kCheckBytes bytes) to out; false when the
    /// check does not match this gamer and installation, or the size is not one Protect gives.
    bool Unprotect(std::string_view gamerName, const uint8_t* protectedBytes, size_t size, uint8_t* out,
                   size_t outCapacity) const;

    /// The keyed check of bytes under a 16-byte key; the one hash of the scheme.
    static uint64_t SipHash24(const Secret& key, const uint8_t* bytes, size_t size);

private:
    uint64_t Check(std::string_view gamerName, const uint8_t* block, size_t size) const;

    Secret secret;
};
