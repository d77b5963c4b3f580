#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// The message a client sends until its server lets it in: the type byte 4, then four 16-byte
/// texts padded with NULs: login name, access code, this machine's host name and the protocol
/// name. A text of 16 characters or more would lose its terminator and leaves its field empty.
struct ComLoginMessage_Z {
    static constexpr uint8_t kType = 4;
    static constexpr size_t kFieldSize = 16;
    static constexpr size_t kSize = 1 + 4 * kFieldSize;

    ComLoginMessage_Z(std::string_view name, std::string_view code, std::string_view host,
                      std::string_view protocol);

    std::array<uint8_t, kSize> bytes{};
};
