/*
 * Compresses each packet on the way down and restores it on the way up, with a fresh compressor
 * per call, so that a lost packet does not affect the next.
 */
#include "net/ComPipeCompressedCRCMessage_Z.h"

#include "net/CompressorArith_Z.h"


unsigned ComPipeCompressedCRCMessage_Z::SendMsg(const uint8_t* data, unsigned size)
{
    CompressorArith_Z compressor;
    uint8_t packed[kBufferSize];
    const unsigned packedSize = compressor.Compress(packed, sizeof(packed), data, size);
    if (packedSize == 0)
        return 0;
    // Summed before the send, so a packet that the lower layer refuses counts as well.
    compressedBytes += packedSize;
    uncompressedBytes += size;
    return ComPipeCRCMessage_Z::SendMsg(packed, packedSize);
}

unsigned ComPipeCompressedCRCMessage_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    uint8_t packed[kBufferSize];
    const unsigned packedSize = ComPipeCRCMessage_Z::RecvMsg(packed, kBufferSize);
    // capacity limits the compressed size too, not just the restored one.
    if (packedSize == 0 || packedSize < 3 || packedSize > capacity)
        return 0;
    CompressorArith_Z compressor;
    const unsigned size = compressor.Decompress(buffer, capacity, packed, packedSize);
    if (size == 0)
        return 0;
    compressedBytes += packedSize;
    uncompressedBytes += size;
    return size;
}
