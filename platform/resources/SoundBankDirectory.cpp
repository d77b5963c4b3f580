#include "platform/resources/SoundBankDirectory.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <string>

namespace {

uint32_t BankLe32(const uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint16_t BankLe16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool IsPlayable(const SoundBankDirectory::Entry& entry, uint64_t fileSize)
{
    return entry.size >= entry.envelopeBytes && uint64_t{entry.offset} + entry.size <= fileSize && entry.rate != 0;
}

} // namespace

bool SoundBankDirectory::Read(const uint8_t* bytes, uint32_t size, uint64_t bankSize)
{
    entries.clear();
    fileSize = bankSize;
    if (size > kDirectoryBytes)
        size = kDirectoryBytes;
    if (size < kHeaderBytes) {
        LogF(kLogChannel, 0, ">? Sound bank: the directory is cut short");
        return false;
    }
    const auto count = static_cast<int32_t>(BankLe32(bytes + 4));
    const uint32_t fits = (size - kHeaderBytes) / kEntryBytes;
    if (count < 0 || static_cast<uint32_t>(count) > fits) {
        LogF(kLogChannel, 0, ">? Sound bank: %d entries in a directory of %u", count, fits);
        return false;
    }
    entries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* at = bytes + kHeaderBytes + static_cast<size_t>(i) * kEntryBytes;
        entries[static_cast<size_t>(i)] = Entry{BankLe32(at), BankLe16(at + 4), BankLe16(at + 6), BankLe32(at + 8),
                                                BankLe32(at + 12)};
    }
    return true;
}

const SoundBankDirectory::Entry* SoundBankDirectory::Find(const char* lineName) const
{
    const NameKey_Z key = NameKeyOf((std::string(lineName) + ".WAV").c_str());
    for (const Entry& entry : entries) {
        if (entry.nameKey == key)
            return IsPlayable(entry, fileSize) ? &entry : nullptr;
    }
    return nullptr;
}
