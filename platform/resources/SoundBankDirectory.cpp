/*
 * Parses a sound bank's entry table into memory and looks lines up by the key of their file name.
 * Read replaces the previous table and remembers the bank's size, which Find needs later to judge
 * whether the matching entry can be played.
 */
#include "platform/resources/SoundBankDirectory.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <string>

namespace {

// The size test keeps DecodedBytes from wrapping below zero, and the 64-bit sum keeps a large
// offset plus size from wrapping back inside the file.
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
    const int32_t count = ByteReader(bytes + 4, 4).ReadI32();
    // Whole entries after the header: a full 16,384 bytes give (16384 - 16) / 16 = 1023.
    const uint32_t fits = (size - kHeaderBytes) / kEntryBytes;
    if (count < 0 || static_cast<uint32_t>(count) > fits) {
        LogF(kLogChannel, 0, ">? Sound bank: %d entries in a directory of %u", count, fits);
        return false;
    }
    entries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ByteReader in(bytes + kHeaderBytes + static_cast<size_t>(i) * kEntryBytes, kEntryBytes);
        Entry& entry = entries[static_cast<size_t>(i)];
        entry.nameKey = in.ReadU32();
        entry.rate = in.ReadU16();
        entry.envelopeBytes = in.ReadU16();
        entry.offset = in.ReadU32();
        entry.size = in.ReadU32();
    }
    return true;
}

const SoundBankDirectory::Entry* SoundBankDirectory::Find(const char* lineName) const
{
    const NameKey_Z key = NameKeyOf((std::string(lineName) + ".WAV").c_str());
    for (const Entry& entry : entries) {
        // The first entry with the key decides the result; later duplicates are not looked at.
        if (entry.nameKey == key)
            return IsPlayable(entry, fileSize) ? &entry : nullptr;
    }
    return nullptr;
}
