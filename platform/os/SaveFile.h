#pragma once

#include "platform/os/DataProtection.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// The save file's layout, little-endian: L (4 bytes), the protected form of the payload's last
/// 4 bytes (L bytes), then the payload as the career code gave it, whose last 4 bytes are its check
/// value. The reader must be told the payload's size.
namespace SaveFile {

/// Where a save is read from: a file, or bytes in memory for the fuzz target.
class Source {
public:
    virtual ~Source() = default;
    /// Bytes not yet read.
    virtual uint64_t Remaining() const = 0;
    /// Reads exactly size bytes; false on a short read.
    virtual bool Read(uint8_t* out, size_t size) = 0;
};

class MemorySource : public Source {
public:
    MemorySource(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}
    uint64_t Remaining() const override { return size - offset; }
    bool Read(uint8_t* out, size_t count) override;

private:
    const uint8_t* bytes;
    size_t size;
    size_t offset = 0;
};

/// The leading block (L and the check value protected for the gamer) of a payload of size bytes (at least 4);
/// empty when it cannot be protected.
std::vector<uint8_t> BuildHeader(const DataProtection& protection, std::string_view gamerName, const uint8_t* payload,
                                 uint32_t size);

/// Reads a whole save into buffer (size bytes) and answers the save device's result code: 0, 7 when
/// the first 4 bytes cannot be read, 8 when the file is empty, a read is short, L is beyond the file
/// or beyond any protected block (refused before anything is allocated) or the block does not
/// unprotect, 23 when the check value differs. The buffer may be written even when the answer is
/// not 0.
int32_t Read(Source& source, const DataProtection& protection, std::string_view gamerName, uint8_t* buffer,
             uint32_t size);

} // namespace SaveFile
