#include "platform/resources/AdpcmDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A raw compressed music file: its 20-byte format, then whole blocks, decoded as the music stream
// decodes a read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < AdpcmWaveFormat::kStoredBytes || size > (1u << 20))
        return 0;
    AdpcmCodec codec;
    if (!InitDecoder(codec, AdpcmWaveFormat::Read(data)))
        return 0;
    const auto blocks = static_cast<uint32_t>((size - AdpcmWaveFormat::kStoredBytes) / codec.format.blockAlign);
    std::vector<int16_t> out(static_cast<size_t>(blocks) * AdpcmCodec::kSamplesPerBlock * codec.format.channels);
    DecodeBlocks(codec, data + AdpcmWaveFormat::kStoredBytes, out.data(), blocks);
    return 0;
}
