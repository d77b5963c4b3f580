/*
 * Parses manifests whose volume line names a text file in the manifest's folder, and checks that
 * the text becomes the payload of the object above it, readable by ReadCollisionVolPayload. A
 * wrong line or file makes Parse fail with a message that opens with the line number.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteReader.h"
#include "engine/collision/CollisionVolData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BigFileVolumeLine, WritesTheVolumePayloadFromItsText)
{
    TempFolder folder;
    folder.Write("trigger.vol.txt", "volume T\nbox 0 0 0 2 2 2\nbox 5 0 0 1 1 1\nenter 90\n");
    BigFileManifest manifest;
    manifest.fileFolder = folder.Path();
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject CollisionVol_Z T\n    volume trigger.vol.txt\n", error)) << error;
    const std::vector<uint8_t>& payload = manifest.blocks[0].objects[0].payload;
    // 124 bytes of fixed data and 128 a box: two boxes make 380 bytes.
    EXPECT_EQ(payload.size(), 124u + 128u * 2u);
    ByteReader cursor(payload.data(), payload.size());
    CollisionVolData read;
    ASSERT_TRUE(ReadCollisionVolPayload(cursor, read));
    EXPECT_EQ(read.boxes.size(), 2u);
    EXPECT_EQ(read.enterKey, 90u);
}

TEST(BigFileVolumeLine, RefusesWrongWordsFilesAndTextsWithTheLine)
{
    TempFolder folder;
    folder.Write("bad.vol.txt", "volume T\nbox 0 0\n");
    for (const char* line : {"volume", "volume a b", "volume missing.vol.txt", "volume ../x.vol.txt", "volume bad.vol.txt"}) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        manifest.fileFolder = folder.Path();
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject CollisionVol_Z A\n") + line + "\n", error));
        // rfind from position 0 can match only at the start, so the message must open with the
        // number; the tried line is the third of its manifest.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    }
}

} // namespace
