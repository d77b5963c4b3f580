/*
 * Decodes the headers of a big file and judges whether their numbers fit together. Reading and
 * judging are separate steps: the readers only copy words out, and the Find...Fault functions
 * return null or a text naming the first fault met. The file header's check should pass before its
 * block records are used to place reads, and an object header's before its sizes are used to step
 * through a block.
 */
#include "engine/io/BigFileHeaders_Z.h"

#include "engine/kernel/ByteReader.h"

#include <algorithm>
#include <cstring>

bool ReadBigFileHeader(const uint8_t* bytes, size_t size, BigFileHeader& out)
{
    ByteReader reader(bytes, size);
    if (size < BigFileHeader::kBytes)
        return false;
    BigFileHeader header;
    reader.ReadBytes(header.versionText, sizeof(header.versionText));
    header.flags = reader.ReadU32();
    header.blockCount = reader.ReadU32();
    header.bufferSizes[0] = reader.ReadU32();
    header.bufferSizes[1] = reader.ReadU32();
    reader.ReadBytes(header.unread272, sizeof(header.unread272));
    // All 64 records are read whatever blockCount says: they fill bytes 288 to 1823, and the
    // stream descriptor follows at 1824.
    for (BigFileBlockRecord& block : header.blocks) {
        block.objectCount = reader.ReadU32();
        block.size = reader.ReadU32();
        block.word8 = reader.ReadU32();
        block.dataOffset = reader.ReadU32();
        block.word16 = reader.ReadU32();
        block.word20 = reader.ReadU32();
    }
    for (uint32_t& word : header.streamDescriptor)
        word = reader.ReadU32();
    if (reader.Failed())
        return false;
    // Written only after a complete read, so a failure leaves the caller's header unchanged.
    out = header;
    return true;
}

BigFileObjectHeader ReadBigFileObjectHeader(ByteReader& reader)
{
    BigFileObjectHeader object;
    object.bytesAfter = reader.ReadU32();
    object.keySize = reader.ReadU32();
    object.unpackedSize = reader.ReadU32();
    object.packedSize = reader.ReadU32();
    object.classKey = reader.ReadU32();
    object.nameKey = reader.ReadU32();
    return object;
}

const char* FindBigFileHeaderFault(const BigFileHeader& header, uint64_t fileSize)
{
    // Must come first, since the loop below indexes the 64 records by blockCount.
    if (header.blockCount > BigFileHeader::kMaxBlocks)
        return "more blocks than the header has records";
    // A buffer holds one block and the unpack area of its packed payloads, which unpack to at most
    // 17 times their stored size: anything larger than that for the whole file is damage.
    const uint64_t largestUseful = std::min<uint64_t>(BigFileHeader::kMaxBufferBytes, fileSize * 18);
    if (header.bufferSizes[0] > largestUseful || header.bufferSizes[1] > largestUseful)
        return "buffer size too large for the file";
    uint64_t offset = BigFileHeader::kBytes;
    for (uint32_t i = 0; i < header.blockCount; ++i) {
        const BigFileBlockRecord& block = header.blocks[i];
        // A size of 5000 gives two whole sectors, 4096 bytes, which have room for at most 170
        // object headers of 24 bytes.
        const uint32_t readBytes = BigFileHeader::ReadBytesOf(block);
        if (block.objectCount > readBytes / BigFileObjectHeader::kBytes)
            return "more objects than the block can hold";
        if (offset + readBytes > fileSize)
            return "block past the end of the file";
        if (header.IsPreallocated()) {
            const uint32_t bufferSize = header.bufferSizes[header.BufferOfBlock(i)];
            // Added in 64 bits: an offset of 0xFFFFF000 plus 4096 would wrap to 0 in 32 bits and
            // pass.
            if (uint64_t{block.dataOffset} + readBytes > bufferSize)
                return "block larger than its buffer";
        }
        offset += readBytes;
    }
    return nullptr;
}

const char* FindBigFileObjectFault(const BigFileObjectHeader& object, size_t bytesLeft)
{
    // Each test makes the subtraction in a later one valid. With 100 bytes left, bytesAfter may be
    // at most 76; with 16 bytes of key data, the payload then has at most 60. Spare bytes after
    // the payload are accepted.
    if (bytesLeft < BigFileObjectHeader::kBytes)
        return "object header past the end of the block";
    if (object.bytesAfter > bytesLeft - BigFileObjectHeader::kBytes)
        return "object past the end of the block";
    if (object.keySize > object.bytesAfter)
        return "key data past the end of the object";
    if (object.StoredPayloadSize() > object.bytesAfter - object.keySize)
        return "payload past the end of the object";
    return nullptr;
}

bool BigFileVersionMatches(const BigFileHeader& header, const char* text)
{
    // Comparing length + 1 bytes includes the zero, so a stored text that merely begins with this
    // one does not match. The length limit keeps the comparison inside the 256-byte field.
    const size_t length = std::strlen(text);
    return length < sizeof(header.versionText) && std::memcmp(header.versionText, text, length + 1) == 0;
}
