/*
 * Holds PCM bytes and converts them to floats on demand; the frame count is fixed at construction
 * because Write never resizes the buffer.
 */
#include "platform/host/audio/AudioBuffer.h"

#include <cstring>

namespace host {

AudioBuffer::AudioBuffer(const AudioFormat& format, const uint8_t* data, size_t size)
    : format(format), bytes(data, data + size)
{
    const uint32_t align = format.BlockAlign();
    frameCount = align == 0 ? 0 : static_cast<uint32_t>(size / align);
}

// The index is not checked, so the caller must keep frame below FrameCount().
float AudioBuffer::Sample(uint32_t frame, int channel) const
{
    const int ch = format.channels == 2 ? channel : 0;
    if (format.bits == 16) {
        const size_t at = (static_cast<size_t>(frame) * format.channels + static_cast<size_t>(ch)) * 2;
        const auto value = static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8));
        return static_cast<float>(value);
    }
    const size_t at = static_cast<size_t>(frame) * format.channels + static_cast<size_t>(ch);
    // Unsigned 128 is the midpoint: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    return static_cast<float>((static_cast<int>(bytes[at]) - 128) * 256);
}

bool AudioBuffer::Write(size_t offset, const uint8_t* data, size_t size)
{
    // Subtracting, rather than adding offset and size, keeps a huge size from wrapping past the
    // check.
    if (offset > bytes.size() || size > bytes.size() - offset)
        return false;
    if (data)
        std::memcpy(bytes.data() + offset, data, size);
    else
        std::memset(bytes.data() + offset, format.bits == 8 ? 0x80 : 0, size);
    return true;
}

} // namespace host
