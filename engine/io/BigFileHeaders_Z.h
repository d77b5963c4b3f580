#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>

class ByteReader;

/// Stored layout of a big file: a one-sector header, then blocks of whole sectors back to back
/// from sector 1, each a run of objects behind 24-byte headers. All words are u32 little-endian.
/// These records are the words as read; the readers check only that the bytes are there, and the
/// Find...Fault checks say whether the words hold together. Pure functions, any thread.
struct BigFileBlockRecord {
    static constexpr size_t kBytes = 24;

    uint32_t objectCount = 0;
    uint32_t size = 0;              ///< bytes of the block; only whole sectors of it are read
    uint32_t word8 = 0;             ///< not read by the loader
    uint32_t dataOffset = 0;        ///< with kFlagPreallocated: where the block sits in its buffer
    uint32_t word16 = 0;            ///< not read by the loader
    uint32_t word20 = 0;            ///< not read by the loader
};

struct BigFileHeader {
    static constexpr uint32_t kSectorBytes = 2048;
    static constexpr size_t kBytes = kSectorBytes;
    static constexpr size_t kVersionBytes = 256;
    static constexpr uint32_t kMaxBlocks = 64;
    static constexpr size_t kFlagsOffset = 256;
    static constexpr size_t kBlockRecordsOffset = 288;
    static constexpr size_t kStreamDescriptorOffset = 1824;
    static constexpr uint32_t kStreamDescriptorWords = 5;
    /// The two block buffers are allocated once with the sizes below, and the bytes of each buffer
    /// in front of its block's data offset are that block's unpack area.
    static constexpr uint32_t kFlagPreallocated = 0x1;
    /// No buffer may ask for more, nor for more than 18 times the file's size: a larger size is
    /// taken for a damaged header.
    static constexpr uint32_t kMaxBufferBytes = 0x40000000u;

    char versionText[kVersionBytes] = {};   ///< as stored; not necessarily NUL-terminated
    uint32_t flags = 0;
    uint32_t blockCount = 0;
    uint32_t bufferSizes[2] = {};           ///< buffer of the even blocks, of the odd blocks (0: none)
    uint8_t unread272[16] = {};
    BigFileBlockRecord blocks[kMaxBlocks];
    uint32_t streamDescriptor[kStreamDescriptorWords] = {};

    bool IsPreallocated() const { return (flags & kFlagPreallocated) != 0; }
    /// False when the preallocated buffers leave odd blocks without a buffer of their own: every
    /// block then goes to buffer 0 and is read only after the previous one has been registered.
    bool HasSecondBuffer() const { return !IsPreallocated() || bufferSizes[1] != 0; }
    int BufferOfBlock(uint32_t block) const { return HasSecondBuffer() ? static_cast<int>(block & 1) : 0; }
    /// The bytes of a block that are read: its size cut down to whole sectors.
    static uint32_t ReadBytesOf(const BigFileBlockRecord& block) { return block.size / kSectorBytes * kSectorBytes; }
};

/// The 24-byte header in front of every object of a block.
struct BigFileObjectHeader {
    static constexpr size_t kBytes = 24;

    uint32_t bytesAfter = 0;    ///< key data and payload; the next object starts 24 + this further on
    uint32_t keySize = 0;       ///< key data, from byte 24
    uint32_t unpackedSize = 0;  ///< payload after unpacking (the stored size when packedSize is 0)
    uint32_t packedSize = 0;    ///< non-zero: the payload is an LZ block of this many bytes
    NameKey_Z classKey = 0;
    NameKey_Z nameKey = 0;

    bool IsPacked() const { return packedSize != 0; }
    bool HasPayload() const { return unpackedSize != 0 || packedSize != 0; }
    /// Bytes of the payload as stored.
    uint32_t StoredPayloadSize() const { return IsPacked() ? packedSize : unpackedSize; }
};

/// Reads the 2,048-byte header; false when fewer bytes are given.
bool ReadBigFileHeader(const uint8_t* bytes, size_t size, BigFileHeader& out);

/// Reads one object header at the reader's position (the reader's error flag tells a short read).
BigFileObjectHeader ReadBigFileObjectHeader(ByteReader& reader);

/// Null when the header's counts, sizes and offsets fit together and inside a file of fileSize
/// bytes; otherwise what is wrong. The version text and a block count of 0 are the loader's to judge.
const char* FindBigFileHeaderFault(const BigFileHeader& header, uint64_t fileSize);

/// Null when an object header fits in the bytesLeft bytes that remain of its block (header
/// included) and its key data and stored payload fit in its own bytes; otherwise what is wrong.
const char* FindBigFileObjectFault(const BigFileObjectHeader& object, size_t bytesLeft);

/// True when the stored version text equals text up to and including its terminating zero.
bool BigFileVersionMatches(const BigFileHeader& header, const char* text);
