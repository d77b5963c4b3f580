#pragma once

#include "engine/kernel/BaseStream_Z.h"

#include <cstdint>
#include <vector>

/// A sound bank: one ".SDX" file holding many dialogue lines, each an envelope of loudness bytes
/// followed by mono compressed blocks, found through a directory at the file's start (a 16-byte
/// header whose bytes 4 to 7 hold the entry count, then 16-byte entries). The directory is read
/// once the file opens; dialogue streams then read their lines from the bank's open file. Every
/// entry is checked against the directory and the file: an entry pointing outside the file, or
/// shorter than its envelope, is never found. Main thread.
class WinSoundBF_Z : public BaseStream_Z {
public:
    static constexpr uint32_t kDirectoryBytes = 16384;
    static constexpr uint32_t kHeaderBytes = 16;
    static constexpr uint32_t kEntryBytes = 16;
    static constexpr uint32_t kMaxEntries = (kDirectoryBytes - kHeaderBytes) / kEntryBytes; // 1,023
    static constexpr uint32_t kBlockBytes = 36;

    struct Entry {
        uint32_t nameKey = 0;
        uint16_t rate = 0;
        uint16_t envelopeBytes = 0; ///< N
        uint32_t offset = 0;
        uint32_t size = 0;          ///< N + compressed bytes

        /// Bytes of 16-bit PCM the line decodes to.
        uint32_t DecodedBytes() const { return (size - envelopeBytes) / kBlockBytes * 128; }
    };

    /// Queues the open of "DB:<name>.SDX"; false when the stream manager refuses it.
    bool Open(const char* name);
    /// Cancels the bank's work and forgets the directory (entry count 0).
    void Close();
    void Opened(bool failed, uint32_t fileSize, int32_t userValue) override;
    void ReadDone(bool failed, uint32_t byteCount, int32_t userValue) override;

    /// Takes the directory from the first bytes of a bank of fileSize bytes; false (with a ">?"
    /// line, entry count 0) when the header's count is negative or more than the bytes hold.
    bool ReadDirectory(const uint8_t* bytes, uint32_t size, uint64_t fileSize);
    /// The entry of a line name (the key of the name followed by ".WAV"), or null.
    const Entry* Find(const char* lineName) const;
    int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }
    bool IsOpen() const { return !entries.empty(); }

private:
    std::vector<Entry> entries;
    std::vector<uint8_t> directory;
    uint64_t fileSize = 0;
};
