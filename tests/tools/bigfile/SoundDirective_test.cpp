/*
 * A `sound` line either makes a tone or takes in a wav file. The tests parse such lines and read
 * the object's key field by field: name key, rate, size in bytes, flags and a zero byte, with the
 * samples alone as payload. The wav file is made by the sound tool first, because `Parse` reads
 * it.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteReader.h"
#include "tests/support/TempFolder.h"
#include "tools/sndtool/SoundTool.h"

#include <gtest/gtest.h>

namespace {

TEST(BigFileSoundLine, WritesTheSampleHeaderAsKeyAndTheSamplesAsPayload)
{
    TempFolder folder;
    std::string out;
    std::string error;
    ASSERT_EQ(RunSoundTool({"tone", folder / "beep.wav", "--rate", "8000", "--seconds", "0.01"}, out, error),
              kSoundToolOk);
    const std::string text = "block\nobject Sound_Z TONE\n    sound tone 22050 440 0.1 loop\n"
                             "object Sound_Z FILE\n    sound wav beep.wav\n";
    BigFileManifest manifest;
    manifest.fileFolder = folder.Path();
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    struct Case { uint32_t rate; uint32_t size; uint8_t flags; };
    // A sample takes two bytes: 22050 * 0.1 = 2205 samples give 4410 bytes, and 8000 * 0.01 = 80
    // give 160. `loop` adds bit 0x2 to the flags.
    const Case cases[] = {{22050, 2205 * 2, 0x3}, {8000, 80 * 2, 0x1}};
    for (size_t i = 0; i < 2; ++i) {
        const BigFileManifest::Object& object = manifest.blocks[0].objects[i];
        SCOPED_TRACE(object.name);
        ByteReader key(object.key.data(), object.key.size());
        EXPECT_EQ(key.ReadU32(), NameKeyOf(object.name.c_str()));
        EXPECT_EQ(key.ReadU32(), cases[i].rate);
        EXPECT_EQ(key.ReadU32(), cases[i].size);
        EXPECT_EQ(key.ReadU8(), cases[i].flags);
        EXPECT_EQ(key.ReadU8(), 0);
        EXPECT_EQ(key.Remaining(), 0u);
        EXPECT_EQ(object.payload.size(), cases[i].size);
    }
}

TEST(BigFileSoundLine, RefusesWrongWordsAndFilesWithTheLine)
{
    // Besides wrong words, a path that climbs out of the folder or is absolute is refused.
    const char* lines[] = {"sound", "sound tone 22050 440", "sound tone fast 440 1", "sound wav", "sound wav missing.wav",
                           "sound wav ../beep.wav", "sound wav /tmp/beep.wav", "sound noise 1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject Sound_Z A\n") + line + "\n", error));
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    }
    BigFileManifest manifest;
    std::string error;
    EXPECT_FALSE(manifest.Parse("sound tone 1 1 1\n", error)) << "before any object";
}

} // namespace
