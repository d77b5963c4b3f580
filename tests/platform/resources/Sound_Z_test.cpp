/*
 * Checks how a Sound_Z reads its stored form and gives up its memory. Stored writes a record to
 * bytes; the sample then takes the header with ReadKey and the sample data with Load from one
 * shared reader. A manager that merely notes released buffers sits in the global slot, so that
 * Minimize can be watched without a sound device.
 */
#include "platform/resources/Sound_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SoundManager_Z.h"
#include "tools/sound/SoundRecord.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ReleaseCountingSound : public SoundManager_Z {
public:
    // Buffer numbers in the order they were released; a double release would show as a repeated
    // entry.
    std::vector<int32_t> released;
    void ReleaseSound(int32_t buffer) override { released.push_back(buffer); }
};

class SoundSampleTest : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;
    ReleaseCountingSound manager;
    ScopedSlot<SoundManager_Z> slot{gData.soundManager, &manager};
    // Owned by classes and gone after DeleteAll in TearDown.
    Sound_Z* sample = nullptr;

    void SetUp() override
    {
        classes->RegisterClass(nullptr, "Sound_Z", &Construct<Sound_Z>);
        sample = &classes.Make<Sound_Z>("Sound_Z", "BEEP");
    }
    void TearDown() override
    {
        // Runs while the counting manager is still in the slot, as members are destroyed only
        // after TearDown.
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }
    static std::vector<uint8_t> Stored(uint32_t rate, uint8_t flags, std::vector<uint8_t> samples)
    {
        SoundRecord record;
        record.nameKey = NameKeyOf("BEEP");
        record.sampleRate = rate;
        record.formatFlags = flags;
        record.samples = std::move(samples);
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        record.Write(writer);
        return bytes;
    }
};

TEST_F(SoundSampleTest, ReadsItsHeaderAndCopiesItsSamples)
{
    const std::vector<uint8_t> bytes = Stored(22050, Sound_Z::kFormat16Bit | Sound_Z::kFormatLooping, {1, 2, 3, 4});
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(sample->ReadKey(reader));
    ASSERT_TRUE(sample->Load(reader));
    EXPECT_EQ(sample->GetNameKey(), NameKeyOf("BEEP"));
    EXPECT_EQ(sample->GetSampleRate(), 22050u);
    EXPECT_EQ(sample->GetDataSize(), 4u);
    EXPECT_TRUE(sample->IsLooping());
    EXPECT_FALSE(sample->IsStereo());
    // One mono frame of 16-bit samples is two bytes.
    EXPECT_EQ(sample->GetBlockAlign(), 2u);
    ASSERT_NE(sample->GetData(), nullptr);
    EXPECT_EQ(std::memcmp(sample->GetData(), bytes.data() + Sound_Z::kHeaderBytes, 4), 0);
    // Nothing is left over: header and samples account for the whole record.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_F(SoundSampleTest, ASizePastThePayloadIsRefusedWithALogLineAndChangesNothing)
{
    std::vector<uint8_t> bytes = Stored(44100, 0, {9, 9, 9});
    bytes[8] = 200;   // the size field claims 200 bytes of samples
    ByteReader reader(bytes.data(), bytes.size());
    // The header by itself is readable; the false size is caught in Load, which compares it with
    // the bytes that remain, here three.
    ASSERT_TRUE(sample->ReadKey(reader));
    EXPECT_FALSE(sample->Load(reader));
    EXPECT_EQ(sample->GetData(), nullptr);
    EXPECT_NE(std::strstr(console->History(), ">? Sound_Z"), nullptr);

    // Too short for a header. The rate of 44100 read earlier must survive the failed read.
    const std::vector<uint8_t> shortHeader(7, 0);
    ByteReader cut(shortHeader.data(), shortHeader.size());
    EXPECT_FALSE(sample->ReadKey(cut));
    EXPECT_EQ(sample->GetSampleRate(), 44100u) << "a short header leaves the sample as it was";
}

TEST_F(SoundSampleTest, AnEmptySampleLoadsAndMinimizeReleasesOnlyAPlayingBufferOnce)
{
    const std::vector<uint8_t> bytes = Stored(44100, 0, {});
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(sample->ReadKey(reader) && sample->Load(reader));
    EXPECT_EQ(sample->GetDataSize(), 0u);
    // No buffer was ever made for this sample, so there is nothing to hand back to the manager.
    sample->Minimize();
    EXPECT_TRUE(manager.released.empty());

    // Stands in for a buffer made by playing. The first Minimize releases 7 and resets the field
    // to -1, so the second finds nothing to release.
    sample->bufferId = 7;
    sample->Minimize();
    sample->Minimize();
    EXPECT_EQ(manager.released, std::vector<int32_t>{7});
    EXPECT_EQ(sample->bufferId, -1);
    EXPECT_EQ(sample->GetData(), nullptr);
}

} // namespace
