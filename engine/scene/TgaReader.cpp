/*
 * Decodes a TGA picture held in memory into packed rows, top row first. ReadTga reads the header,
 * rejects what it does not support, steps over the identification and colour map, and bounds the
 * pixel count before allocating. Pixels are then copied or unpacked into a buffer in file order,
 * and the rows are reversed when the file stores the bottom row first.
 */
#include "engine/scene/TgaReader.h"

#include "engine/kernel/ByteReader.h"

#include <cstring>

namespace {

constexpr uint8_t kTgaReadRaw = 2;
constexpr uint8_t kTgaReadRle = 10;
constexpr uint8_t kTgaReadTopFirst = 0x20;
constexpr uint8_t kTgaReadRightToLeft = 0x10;

// The run-length packets: a count byte (high bit: one pixel repeated) then the pixels.
bool TgaUnpackRuns(ByteReader& in, uint32_t pixelBytes, std::vector<uint8_t>& out)
{
    // The size of out sets how many pixels are expected; unpacking ends exactly when it is full.
    // Runs may cross from one row to the next, but not past the end of the picture.
    size_t at = 0;
    while (at < out.size()) {
        const uint8_t head = in.ReadU8();
        // The low seven bits hold the count less one, giving 1 to 128 pixels: 0x83 repeats one
        // pixel 4 times, 0x03 is followed by 4 separate pixels.
        const size_t count = (head & 0x7Fu) + 1u;
        // Checked before writing, so a run longer than the room left fails instead of overrunning
        // out.
        if (in.Failed() || count * pixelBytes > out.size() - at)
            return false;
        if (head & 0x80) {
            const uint8_t* pixel = in.ReadSpan(pixelBytes);
            if (!pixel)
                return false;
            for (size_t i = 0; i < count; ++i, at += pixelBytes)
                std::memcpy(out.data() + at, pixel, pixelBytes);
        } else {
            if (!in.ReadBytes(out.data() + at, count * pixelBytes))
                return false;
            at += count * pixelBytes;
        }
    }
    return true;
}

} // namespace

bool ReadTga(const uint8_t* data, size_t size, TgaImage& out, std::string& why)
{
    ByteReader in(data, size);
    const uint8_t idLength = in.ReadU8();
    const uint8_t mapType = in.ReadU8();
    const uint8_t imageType = in.ReadU8();
    in.Skip(2);
    const uint16_t mapLength = in.ReadU16();
    const uint8_t mapBits = in.ReadU8();
    in.Skip(4);
    const uint16_t width = in.ReadU16();
    const uint16_t height = in.ReadU16();
    const uint8_t bits = in.ReadU8();
    const uint8_t descriptor = in.ReadU8();
    // One check covers all the header reads, before any of the fields is used.
    if (in.Failed()) {
        why = "the header ends early";
        return false;
    }
    if (imageType != kTgaReadRaw && imageType != kTgaReadRle) {
        why = "only true-colour pictures, plain or run-length, are read";
        return false;
    }
    if (bits != 16 && bits != 24 && bits != 32) {
        why = "pixels of " + std::to_string(bits) + " bits are not read";
        return false;
    }
    if (width == 0 || height == 0) {
        why = "the picture has no pixels";
        return false;
    }
    if (descriptor & kTgaReadRightToLeft) {
        why = "right-to-left rows are not read";
        return false;
    }
    // Entry sizes are rounded up to whole bytes: 256 entries of 24 bits take 768 bytes, and a
    // 15-bit entry takes 2. The map is skipped, not used.
    const size_t mapBytes = mapType == 0 ? 0 : static_cast<size_t>(mapLength) * ((mapBits + 7u) / 8u);
    if (!in.Skip(idLength) || !in.Skip(mapBytes)) {
        why = "the identification or colour map runs past the end";
        return false;
    }
    const uint32_t pixelBytes = bits / 8u;
    const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
    // Nothing is allocated for pixels the bytes cannot hold: a run packet gives at most 128 pixels
    // for its 1 + pixel bytes.
    const size_t pixelCount = static_cast<size_t>(width) * height;
    // For plain pixels this is the exact number available; for runs it is an upper bound. With 40
    // bytes left and 3-byte pixels, at most 40 / 4 * 128 = 1280 pixels can follow, so a larger
    // picture is refused.
    const size_t most = imageType == kTgaReadRaw ? in.Remaining() / pixelBytes
                                                 : in.Remaining() / (1u + pixelBytes) * 128u;
    if (pixelCount > most) {
        why = "the pixels run past the end at byte " + std::to_string(in.Position());
        return false;
    }
    std::vector<uint8_t> stored(rowBytes * height);
    const bool read = imageType == kTgaReadRaw ? in.ReadBytes(stored.data(), stored.size())
                                               : TgaUnpackRuns(in, pixelBytes, stored);
    if (!read) {
        why = "the pixels run past the end at byte " + std::to_string(in.Position());
        return false;
    }
    TgaImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    if (descriptor & kTgaReadTopFirst) {
        image.pixels = std::move(stored);
    } else {
        image.pixels.resize(stored.size());
        // Row y comes from row height - 1 - y: with three rows, the top one is stored row 2.
        for (size_t y = 0; y < height; ++y)
            std::memcpy(image.pixels.data() + y * rowBytes, stored.data() + (height - 1 - y) * rowBytes, rowBytes);
    }
    out = std::move(image);
    return true;
}
