/*
 * Streams samples into a temporary file behind a 44-byte header whose sizes are known only at the
 * end. Begin reserves the header, Append adds data and counts it, and Finish goes back to write
 * the real sizes before renaming.
 */
#include "platform/host/audio/WavFileWriter.h"

#include <cstdio>

namespace host {
namespace {

// Shifts put the lowest byte first, as WAV requires, whatever the host's byte order.
void PutWavU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutWavU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

WavFileWriter::~WavFileWriter()
{
    // A file still open here was never finished, so it is discarded.
    if (file) {
        std::fclose(file);
        std::remove(tempPath.c_str());
    }
}

bool WavFileWriter::Begin(const std::string& path, const AudioFormat& wavFormat)
{
    finalPath = path;
    tempPath = path + ".tmp";
    format = wavFormat;
    dataSize = 0;
    failed = false;
    file = std::fopen(tempPath.c_str(), "wb");
    return file && WriteHeader(0);
}

bool WavFileWriter::WriteHeader(uint32_t size)
{
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The RIFF size leaves out its own first 8 bytes: 1000 bytes of data give 1036.
    PutWavU32(header + 4, 36 + size);
    PutWavU32(header + 16, 16);
    PutWavU16(header + 20, 1);
    PutWavU16(header + 22, format.channels);
    PutWavU32(header + 24, format.rate);
    PutWavU32(header + 28, format.rate * format.BlockAlign());
    PutWavU16(header + 32, static_cast<uint16_t>(format.BlockAlign()));
    PutWavU16(header + 34, format.bits);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    PutWavU32(header + 40, size);
    return std::fwrite(header, 1, sizeof header, file) == sizeof header;
}

bool WavFileWriter::Append(const void* data, size_t size)
{
    if (!file)
        return false;
    if (std::fwrite(data, 1, size, file) != size)
        failed = true;
    dataSize += static_cast<uint32_t>(size);
    return !failed;
}

bool WavFileWriter::Finish()
{
    if (!file)
        return false;
    const bool written = !failed && std::fseek(file, 0, SEEK_SET) == 0 && WriteHeader(dataSize);
    const bool closed = std::fclose(file) == 0;
    // Cleared on success and failure alike, so the destructor does not close it again.
    file = nullptr;
    if (!written || !closed) {
        std::remove(tempPath.c_str());
        return false;
    }
    return std::rename(tempPath.c_str(), finalPath.c_str()) == 0;
}

} // namespace host
