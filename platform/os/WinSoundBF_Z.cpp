#include "platform/os/WinSoundBF_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/StreamManager_Z.h"

#include <algorithm>
#include <cstdio>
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

// An entry whose data lies inside the file and holds at least its envelope.
bool IsPlayable(const WinSoundBF_Z::Entry& entry, uint64_t fileSize)
{
    return entry.size >= entry.envelopeBytes && uint64_t{entry.offset} + entry.size <= fileSize && entry.rate != 0;
}

} // namespace

bool WinSoundBF_Z::Open(const char* name)
{
    Close();
    char path[300];
    std::snprintf(path, sizeof path, "DB:%s.SDX", name);
    return gData.streamManager && gData.streamManager->QueueOpen(false, path, *this, 0);
}

void WinSoundBF_Z::Close()
{
    if (gData.streamManager)
        gData.streamManager->Cancel(*this, true);
    entries.clear();
    std::vector<uint8_t>().swap(directory);
}

void WinSoundBF_Z::Opened(bool failed, uint32_t size, int32_t)
{
    if (failed)
        return;
    fileSize = size;
    directory.assign(std::min<uint32_t>(size, kDirectoryBytes), 0);
    if (!directory.empty() && gData.streamManager)
        gData.streamManager->QueueRead(*this, directory.data(), 0, static_cast<uint32_t>(directory.size()), 0);
}

void WinSoundBF_Z::ReadDone(bool failed, uint32_t byteCount, int32_t)
{
    if (failed)
        return;
    ReadDirectory(directory.data(), std::min<uint32_t>(byteCount, static_cast<uint32_t>(directory.size())), fileSize);
}

bool WinSoundBF_Z::ReadDirectory(const uint8_t* bytes, uint32_t size, uint64_t bankSize)
{
    entries.clear();
    fileSize = bankSize;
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

const WinSoundBF_Z::Entry* WinSoundBF_Z::Find(const char* lineName) const
{
    const NameKey_Z key = NameKeyOf((std::string(lineName) + ".WAV").c_str());
    for (const Entry& entry : entries) {
        if (entry.nameKey == key)
            return IsPlayable(entry, fileSize) ? &entry : nullptr;
    }
    return nullptr;
}
