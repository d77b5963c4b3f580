#include "net/ComPipeCompressedCRCMessage_Z.h"

#include "net/CompressorArith_Z.h"

#include <vector>

unsigned ComPipeCompressedCRCMessage_Z::SendMsg(const uint8_t* data, unsigned size)
{
    CompressorArith_Z compressor;
    std::vector<uint8_t> packed(kBufferSize);
    const unsigned packedSize = compressor.Compress(packed.data(), packed.size(), data, size);
    if (packedSize == 0)
        return 0;
    compressedBytes += packedSize;
    uncompressedBytes += size;
    return ComPipeCRCMessage_Z::SendMsg(packed.data(), packedSize);
}

unsigned ComPipeCompressedCRCMessage_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    std::vector<uint8_t> packed(kBufferSize);
    const unsigned packedSize = ComPipeCRCMessage_Z::RecvMsg(packed.data(), kBufferSize);
    if (packedSize == 0 || packedSize < 3 || packedSize > capacity)
        return 0;
    CompressorArith_Z compressor;
    const unsigned size = compressor.Decompress(buffer, capacity, packed.data(), packedSize);
    if (size == 0)
        return 0;
    compressedBytes += packedSize;
    uncompressedBytes += size;
    return size;
}
