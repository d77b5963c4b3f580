// The sound sample fuzz target's seed, built by the sample writer. The test checks that the committed
// seed is what the writer makes today; with RIDGE_WRITE_SEEDS set to the seeds folder it writes it.

#include "engine/kernel/ByteWriter.h"
#include "tools/sound/SoundRecord.h"
#include "platform/resources/Sound_Z.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> SoundSeed()
{
    SoundRecord record;
    record.nameKey = NameKeyOf("BEEP");
    record.sampleRate = 8000;
    record.formatFlags = Sound_Z::kFormat16Bit | Sound_Z::kFormatLooping;
    record.samples = MakeToneSamples(8000, 1000.0f, 0.002f, 8000.0f);
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    record.Write(writer);
    return bytes;
}

TEST(SoundSeed, TheCommittedSeedIsWhatTheSampleWriterMakes)
{
    const char* writeRoot = std::getenv("RIDGE_WRITE_SEEDS");
    const std::string root = writeRoot != nullptr ? writeRoot : TestDataDir() + "/../fuzz/seeds";
    const std::string path = root + "/Sound_Z_fuzz/tone";
    const std::vector<uint8_t> bytes = SoundSeed();
    if (writeRoot != nullptr) {
        std::filesystem::create_directories(root + "/Sound_Z_fuzz");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(stored, bytes) << path;
}

} // namespace
