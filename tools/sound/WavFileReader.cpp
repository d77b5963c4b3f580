/*
 * Walks the chunks of a WAVE file in order and stops at the first "data" chunk, so the format has
 * to come before it and anything after it is not looked at. ReadWavFormat checks the format, and
 * ReadWavFile then relies on it when it cuts the samples. The result is gathered in a local
 * WavFileContent and moved to the caller on success alone.
 */
#include "tools/sound/WavFileReader.h"

#include "engine/kernel/ByteReader.h"

#include <cstring>

namespace {

bool WavTagIs(const uint8_t* tag, const char* text)
{
    return tag && std::memcmp(tag, text, 4) == 0;
}

bool ReadWavFormat(ByteReader& chunk, WavFileContent& content, std::string& error)
{
    const uint16_t encoding = chunk.ReadU16();
    content.channels = chunk.ReadU16();
    content.sampleRate = chunk.ReadU32();
    chunk.ReadU32();
    const uint16_t blockAlign = chunk.ReadU16();
    content.bits = chunk.ReadU16();
    // The reads above are checked once, here, before their values are judged.
    if (chunk.Failed())
        error = "the format chunk is short";
    else if (encoding != 1)
        error = "not PCM";
    else if ((content.channels != 1 && content.channels != 2) || (content.bits != 8 && content.bits != 16))
        error = "not 1 or 2 channels of 8 or 16 bits";
    else if (blockAlign != content.channels * content.bits / 8 || content.sampleRate == 0)
        error = "inconsistent block alignment or rate";
    // The answer is taken from error, so it must be empty on entry.
    return error.empty();
}

} // namespace

bool ReadWavFile(const uint8_t* bytes, size_t size, WavFileContent& out, std::string& error)
{
    ByteReader reader(bytes, size);
    const uint8_t* riff = reader.ReadSpan(4);
    // The RIFF size is read past and not used; the limits come from the real byte count.
    reader.ReadU32();
    const uint8_t* wave = reader.ReadSpan(4);
    if (reader.Failed() || !WavTagIs(riff, "RIFF") || !WavTagIs(wave, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    WavFileContent content;
    bool haveFormat = false;
    // Fewer than 8 bytes cannot hold a chunk header, so a shorter tail ends the walk.
    while (reader.Remaining() >= 8) {
        const uint8_t* tag = reader.ReadSpan(4);
        const uint32_t length = reader.ReadU32();
        if (length > reader.Remaining()) {
            error = "a chunk runs past the end of the file at byte " + std::to_string(reader.Position());
            return false;
        }
        const uint8_t* body = reader.ReadSpan(length);
        // A last chunk of odd size may lack its pad byte.
        if (length % 2 != 0 && reader.Remaining() > 0)
            reader.ReadU8();    // chunks are padded to even sizes
        ByteReader chunk(body, length);
        if (WavTagIs(tag, "fmt ")) {
            if (!ReadWavFormat(chunk, content, error))
                return false;
            haveFormat = true;
        } else if (WavTagIs(tag, "data")) {
            if (!haveFormat) {
                error = "sample data before the format";
                return false;
            }
            // The checked format makes this 1, 2 or 4, never 0. With 4, a chunk of 10 bytes gives
            // 8 bytes of samples and the unfinished frame is dropped.
            const uint32_t align = static_cast<uint32_t>(content.channels) * content.bits / 8;
            content.samples.assign(body, body + (length - length % align));
            out = std::move(content);
            return true;
        }
    }
    error = "no sample data";
    return false;
}
