#pragma once

#include <cstdint>
#include <vector>

/// The directory at the start of a sound bank (".SDX"): a 16-byte header whose bytes 4 to 7 hold
/// the entry count, then 16-byte entries (key of the line's name followed by ".WAV", rate, envelope
/// length N, offset and size of the line's data). A line's data is N envelope bytes (loudness, one
/// per 1/30 s) then mono compressed blocks. Only the first 16,384 bytes are read, so at most 1,023
/// entries exist. Every entry is checked against the file: one pointing outside it, shorter than its
/// envelope or without a rate is never found.
class SoundBankDirectory {
public:
    static constexpr uint32_t kDirectoryBytes = 16384;
    static constexpr uint32_t kHeaderBytes = 16;
    static constexpr uint32_t kEntryBytes = 16;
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

    /// Takes the entries from the first size bytes of a bank of fileSize bytes; false (with a ">?"
    /// line, no entries) when the header is cut short or its count is negative or more than the
    /// bytes hold.
    bool Read(const uint8_t* bytes, uint32_t size, uint64_t fileSize);
    /// The entry of a line name, or null when it is missing or unplayable.
    const Entry* Find(const char* lineName) const;
    void Clear() { entries.clear(); }
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }

private:
    std::vector<Entry> entries;
    uint64_t fileSize = 0;
};
