/*
 * Checks the bytes written for a manifest by reading them back with the engine's header and object
 * readers. TwoBlocks() supplies the same two blocks with or without preallocation, so the two
 * layout tests differ in that flag alone. Reading follows the file: the 2,048-byte header, then
 * block 0 object by object, then block 1. A refused manifest must give an error and leave the
 * output alone.
 */
#include "tools/bigfile/BigFileWriter.h"

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/SampleBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

BigFileManifest TwoBlocks(bool preallocate)
{
    BigFileManifest manifest;
    manifest.preallocate = preallocate;
    manifest.blocks.push_back({{{"Probe", "PLAIN", false, {1, 2, 3, 4}, {9, 8, 7}},
                                {"Probe", "PACKED", true, {5, 6, 7, 8}, TextBytes(3000, 2)}}});
    manifest.blocks.push_back({{{"Other", "BIG", false, {}, RandomBytes(5000, 1)}}});
    return manifest;
}

} // namespace

TEST(BigFileWriter, LaysOutTheHeaderTheBlocksAndTheObjects)
{
    const BigFileManifest manifest = TwoBlocks(true);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;

    BigFileHeader header;
    ASSERT_TRUE(ReadBigFileHeader(bytes.data(), bytes.size(), header));
    // The manifest sets no version, so the engine's own is written.
    EXPECT_STREQ(header.versionText, ClassManager_Z().GetLongVersion());
    EXPECT_EQ(header.flags, BigFileHeader::kFlagPreallocated);
    ASSERT_EQ(header.blockCount, 2u);
    EXPECT_EQ(header.blocks[0].objectCount, 2u);
    EXPECT_EQ(header.blocks[0].size, 2048u);
    EXPECT_EQ(header.blocks[0].dataOffset, 3000u + UnPack_Z::kSpareBytes)
        << "the unpack area holds the largest packed payload and the decoder's spare bytes";
    // A 24-byte object header and 5,000 payload bytes make 5,024, rounded up to three times 2,048.
    EXPECT_EQ(header.blocks[1].size, 6144u);
    EXPECT_EQ(header.blocks[1].dataOffset, 0u);
    // The first buffer must hold the unpack area and the block together; block 1 has no packed
    // object and needs just its own size.
    EXPECT_EQ(header.bufferSizes[0], 3000u + UnPack_Z::kSpareBytes + 2048u);
    EXPECT_EQ(header.bufferSizes[1], 6144u);
    EXPECT_EQ(FindBigFileHeaderFault(header, bytes.size()), nullptr);

    ByteReader block(bytes.data() + 2048, 2048);
    const BigFileObjectHeader plain = ReadBigFileObjectHeader(block);
    EXPECT_EQ(plain.bytesAfter, 7u);
    EXPECT_EQ(plain.keySize, 4u);
    EXPECT_EQ(plain.unpackedSize, 3u);
    EXPECT_EQ(plain.packedSize, 0u);
    EXPECT_EQ(plain.classKey, NameKeyOf("Probe"));
    EXPECT_EQ(plain.nameKey, NameKeyOf("PLAIN"));
    // The escapes are octal, so \11 and \10 are the payload bytes 9 and 8. Reading these 7 bytes
    // also moves the reader on to the next object header.
    EXPECT_EQ(std::memcmp(block.ReadSpan(7), "\1\2\3\4\11\10\7", 7), 0);

    const BigFileObjectHeader packed = ReadBigFileObjectHeader(block);
    EXPECT_EQ(packed.unpackedSize, 3000u);
    ASSERT_GT(packed.packedSize, 0u);
    // The count covers the bytes as stored, so it follows the packed size and not 3,000.
    EXPECT_EQ(packed.bytesAfter, 4 + packed.packedSize);
    block.Skip(4);
    UnPack_Z unpack;
    ASSERT_EQ(unpack.Unpack(block.ReadSpan(packed.packedSize), packed.packedSize), LzStatus::Ok);
    EXPECT_EQ(std::vector<uint8_t>(unpack.Buffer(), unpack.Buffer() + unpack.UnpackedSize()), TextBytes(3000, 2));

    ByteReader second(bytes.data() + 4096, 6144);
    EXPECT_EQ(ReadBigFileObjectHeader(second).nameKey, NameKeyOf("BIG"));
}

TEST(BigFileWriter, WithoutPreallocationNoBlockHasAnUnpackArea)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BigFileWriter::Write(TwoBlocks(false), bytes, error)) << error;
    BigFileHeader header;
    ASSERT_TRUE(ReadBigFileHeader(bytes.data(), bytes.size(), header));
    EXPECT_EQ(header.flags, 0u);
    // PACKED still asks for packing here; the unpack area depends on the preallocate flag as well.
    EXPECT_EQ(header.blocks[0].dataOffset, 0u);
    EXPECT_EQ(FindBigFileHeaderFault(header, bytes.size()), nullptr);
}

TEST(BigFileWriter, RefusesWhatAHeaderCannotHold)
{
    BigFileManifest tooMany;
    tooMany.blocks.resize(65);
    BigFileManifest longVersion;
    longVersion.version.assign(256, 'v');
    for (const BigFileManifest* manifest : {&tooMany, &longVersion}) {
        // The byte already in the output would reveal a writer that clears or fills it before
        // refusing.
        std::vector<uint8_t> bytes = {1};
        std::string error;
        EXPECT_FALSE(BigFileWriter::Write(*manifest, bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(bytes, std::vector<uint8_t>{1});
    }
}
