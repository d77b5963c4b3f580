#pragma once

#include "engine/io/BaseStream_Z.h"
#include "platform/resources/SoundBankDirectory.h"

#include <cstdint>
#include <vector>

/// The open sound bank: its stream and its directory, read once the file opens. Dialogue streams
/// read their lines from the bank's open file. Main thread.
class WinSoundBF_Z : public BaseStream_Z {
public:
    using Entry = SoundBankDirectory::Entry;

    /// Closes the bank first: its reads land in this object's directory bytes, which go before
    /// the base stream's own cancel would run.
    ~WinSoundBF_Z() override;
    /// Queues the open of "DB:<name>.SDX" (any open bank is closed first); false when the stream
    /// manager refuses it.
    bool Open(const char* name);
    /// Cancels the bank's work and forgets the directory (entry count 0).
    void Close();
    void Opened(bool failed, uint32_t fileSize, int32_t userValue) override;
    void ReadDone(bool failed, uint32_t byteCount, int32_t userValue) override;

    const Entry* Find(const char* lineName) const { return directory.Find(lineName); }
    int32_t EntryCount() const { return directory.Count(); }

private:
    SoundBankDirectory directory;
    std::vector<uint8_t> directoryBytes;
    uint64_t fileSize = 0;
};
