/*
 * Turns a field of floats into 8-bit grey levels and encodes 8-bit samples as PGM or PNG in
 * memory. The PNG path needs no compression library: rows are gathered with a filter byte in
 * front, wrapped in a zlib stream of stored blocks and written as length, type, data and checksum
 * chunks. The path's extension decides the format in Encode; writing the file is left to the
 * caller.
 */
#include "tools/worldtool/GreyPicture.h"

#include <algorithm>
#include <cmath>

namespace {

// Bitwise CRC-32 as PNG uses it. The complement on entry undoes the one on exit, so passing an
// earlier result as crc continues the sum over further data.
uint32_t PngCrc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG words are big-endian: 0x01020304 goes out as 01 02 03 04.
void PutPngWord(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutPngChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the checksum covers type and data; start marks where
    // the type begins.
    PutPngWord(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutPngWord(out, PngCrc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> StoredPngZlib(const std::vector<uint8_t>& raw)
{
    // A stored block keeps its length in 16 bits, so 70000 bytes become blocks of 65535 and 4465.
    constexpr size_t kBlock = 65535;
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    // The test comes last so that empty input still yields one final block, which the stream needs
    // to end.
    do {
        const size_t length = std::min(kBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // Length and its complement are little-endian, unlike the PNG words around them.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 of the unpacked bytes, which closes a zlib stream.
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    PutPngWord(out, (b << 16) | a);
    return out;
}

} // namespace

GreyPicture GreyPicture::FromValues(const std::vector<float>& values, int32_t columns, int32_t rows, float low,
                                    float high)
{
    GreyPicture picture;
    picture.columns = columns;
    picture.rows = rows;
    const float range = high - low;
    for (const float v : values) {
        // A flat or reversed range gives black and avoids dividing by zero.
        const float t = range > 0.0f ? (v - low) / range : 0.0f;
        // Rounds to nearest, then clamps values outside low..high: with 0..10, 5 gives
        // floor(128.0) = 128 and 12 gives 255.
        picture.levels.push_back(static_cast<uint8_t>(std::clamp(std::floor(t * 255.0f + 0.5f), 0.0f, 255.0f)));
    }
    return picture;
}

std::vector<uint8_t> GreyPicture::Pgm() const
{
    const std::string header = "P5\n" + std::to_string(columns) + " " + std::to_string(rows) + "\n255\n";
    std::vector<uint8_t> pgm(header.begin(), header.end());
    pgm.insert(pgm.end(), levels.begin(), levels.end());
    return pgm;
}

std::vector<uint8_t> GreyPicture::Png() const
{
    return EncodePng(columns, rows, 1, levels);
}

std::vector<uint8_t> EncodePng(int32_t columns, int32_t rows, int channels, const std::vector<uint8_t>& samples)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutPngWord(header, static_cast<uint32_t>(columns));
    PutPngWord(header, static_cast<uint32_t>(rows));
    const uint8_t colourType = channels == 3 ? 2 : 0;
    header.insert(header.end(), {8, colourType, 0, 0, 0});   // 8-bit, deflate, no filter choice, no interlace
    PutPngChunk(png, "IHDR", header);
    // samples must hold rows times stride bytes; the copy below does not check.
    const size_t stride = size_t(columns) * size_t(channels);
    std::vector<uint8_t> raw;
    raw.reserve(samples.size() + size_t(rows));
    for (int32_t r = 0; r < rows; ++r) {
        raw.push_back(0);   // each row unfiltered
        const auto row = samples.begin() + std::ptrdiff_t(size_t(r) * stride);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(stride));
    }
    PutPngChunk(png, "IDAT", StoredPngZlib(raw));
    PutPngChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> GreyPicture::Encode(const std::string& path) const
{
    // A path shorter than four characters leaves tail empty and so falls to PGM.
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : tail)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return tail == ".png" ? Png() : Pgm();
}
