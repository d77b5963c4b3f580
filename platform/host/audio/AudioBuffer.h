#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

/// PCM layout of a buffer: 8-bit samples are unsigned, 16-bit ones signed little-endian.
struct AudioFormat {
    uint32_t rate = 44100;  ///< frames per second
    uint8_t channels = 1;   ///< 1 or 2
    uint8_t bits = 16;      ///< 8 or 16

    uint32_t BlockAlign() const { return static_cast<uint32_t>(bits / 8) * channels; }
};

/// Sample data held once and shared by every voice that plays it. A sample's buffer never changes;
/// a stream's ring buffer is written in place through the mixer, under the mixer's lock, so the
/// audio thread never reads bytes being written.
class AudioBuffer {
public:
    AudioBuffer(const AudioFormat& format, const uint8_t* data, size_t size);

    const AudioFormat& Format() const { return format; }
    /// Whole frames held (a trailing partial frame is ignored).
    uint32_t FrameCount() const { return frameCount; }
    size_t ByteSize() const { return bytes.size(); }
    /// One channel of one frame on the 16-bit scale; a mono buffer answers its one channel.
    float Sample(uint32_t frame, int channel) const;
    /// Copies size bytes to offset (data null: silence); false when the range does not fit.
    bool Write(size_t offset, const uint8_t* data, size_t size);
    const uint8_t* Bytes() const { return bytes.data(); }

private:
    AudioFormat format;
    std::vector<uint8_t> bytes;
    uint32_t frameCount = 0;
};

} // namespace host
