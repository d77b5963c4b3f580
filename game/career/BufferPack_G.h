#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The save buffer in named sections. In its least form the sections are written and read by
/// later parts of the career; the buffer keeps its packed bytes and the work buffer that the
/// section writers fill, and packs them as they are. Main thread.
class BufferPack_G {
public:
    static constexpr size_t kWorkBytes = 400000;

    /// Empties the packed bytes and makes a zeroed work buffer.
    void Reset();
    /// The work buffer becomes the packed bytes.
    void Pack();
    /// The packed bytes become the work buffer, at least kWorkBytes long.
    void Unpack();
    void FreeWork() { work = std::vector<uint8_t>(); }
    bool HasWork() const { return !work.empty(); }
    const std::vector<uint8_t>& Packed() const { return packed; }

private:
    std::vector<uint8_t> packed;
    std::vector<uint8_t> work;
};
