/*
 * Builds and checks the header that goes before a save payload. It is a 32-bit length L and then L
 * bytes of protected block, which hold a copy of the payload's last four bytes. Read unprotects
 * that copy, loads the payload and compares the two; both directions pass the gamer name to the
 * protection.
 */
#include "platform/os/SaveFile.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SaveGame_Z.h"

#include <cstring>

namespace SaveFile {

namespace {

constexpr size_t kCheckValueBytes = 4;

} // namespace

bool MemorySource::Read(uint8_t* out, size_t count)
{
    // Compared by subtraction because offset + count could wrap; offset never passes size, so the
    // difference cannot.
    if (count > size - offset)
        return false;
    if (count)
        std::memcpy(out, bytes + offset, count);
    offset += count;
    return true;
}

std::vector<uint8_t> BuildHeader(const DataProtection& protection, std::string_view gamerName, const uint8_t* payload,
                                 uint32_t size)
{
    // A shorter payload has no four last bytes to copy. The empty result means failure, as it does
    // when Protect refuses.
    if (size < kCheckValueBytes)
        return {};
    const size_t protectedSize = DataProtection::ProtectedSize(kCheckValueBytes);
    std::vector<uint8_t> header(4 + protectedSize);
    ByteWriter(header.data(), 4).WriteU32(static_cast<uint32_t>(protectedSize));
    if (!protection.Protect(gamerName, payload + size - kCheckValueBytes, kCheckValueBytes, header.data() + 4))
        return {};
    return header;
}

int32_t Read(Source& source, const DataProtection& protection, std::string_view gamerName, uint8_t* buffer,
             uint32_t size)
{
    if (source.Remaining() == 0)
        return SaveGame_Z::kResultReadFailed;
    uint8_t lengthBytes[4];
    if (!source.Read(lengthBytes, 4))
        return SaveGame_Z::kResultMissing;
    const uint32_t protectedSize = ByteReader(lengthBytes, 4).ReadU32();
    // L comes from the file: it is checked before anything is allocated for it.
    if (protectedSize > source.Remaining() ||
        protectedSize > DataProtection::ProtectedSize(DataProtection::kMaxBlockBytes))
        return SaveGame_Z::kResultReadFailed;
    std::vector<uint8_t> block(protectedSize);
    if (!source.Read(block.data(), block.size()))
        return SaveGame_Z::kResultReadFailed;
    uint8_t checkValue[kCheckValueBytes];
    // The size is tested first, so Unprotect gets only blocks as long as those BuildHeader writes.
    if (protectedSize != DataProtection::ProtectedSize(kCheckValueBytes) ||
        !protection.Unprotect(gamerName, block.data(), block.size(), checkValue, sizeof(checkValue)))
        return SaveGame_Z::kResultReadFailed;
    if (size < kCheckValueBytes || !source.Read(buffer, size))
        return SaveGame_Z::kResultReadFailed;
    // With size 100, bytes 96 to 99 are compared. On a mismatch the buffer is already filled, so
    // the caller must go by the result.
    return std::memcmp(checkValue, buffer + size - kCheckValueBytes, kCheckValueBytes) == 0
               ? SaveGame_Z::kResultOk
               : SaveGame_Z::kResultDamaged;
}

} // namespace SaveFile
