// The seeds of the shader cache and include scanner fuzz targets, built by the cache writer and by
// code. The test checks that the committed seeds are what the code makes today; with
// RIDGE_WRITE_SEEDS set to the seeds folder it writes them.

#include "platform/device/ShaderCacheFile.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Fills a record with fixed values and passes it through the cache writer, so the seed follows the
// file format when that changes.
std::vector<uint8_t> ShaderCacheSeed()
{
    ShaderCacheRecord record;
    record.key = 0x0BADCAFE;
    const char code[] = "#define _PC true\nvoid ph() {}\n";
    // The bound leaves out the terminating zero of the array.
    for (size_t i = 0; i + 1 < sizeof code; ++i)
        record.byteCode.Add(static_cast<uint8_t>(code[i]));
    std::strcpy(record.profile, "ps_3_0");
    ShaderDependency a;
    std::strcpy(a.name, "common.fxh");
    a.stampLow = 0x01234567;
    a.stampHigh = 0x01D9ABCD;
    record.dependencies.Add(a);
    ShaderDependency b;
    std::strcpy(b.name, "mesh.phl");
    // No stamp is set for this entry, so the seed carries the one a new ShaderDependency starts
    // with.
    record.dependencies.Add(b);
    std::vector<uint8_t> bytes;
    SerializeShaderCache(record, bytes);
    return bytes;
}

// The lines vary what a scanner must cope with: a CR LF ending, a space after '#', capitals with
// angle brackets, includes inside comments, and a last name whose quote never closes.
std::vector<uint8_t> ShaderIncludeSeed()
{
    const std::string text = "#include \"common.fxh\"\r\n# include \"no.fxh\"\n#INCLUDE <light.fxh> // \"old.fxh\"\n"
                             "uniform vec4 gMaterial; // #include \"x\"\n#include \"open";
    return std::vector<uint8_t>(text.begin(), text.end());
}

void CheckShaderSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const char* writeRoot = std::getenv("RIDGE_WRITE_SEEDS");
    const std::string root = writeRoot != nullptr ? writeRoot : TestDataDir() + "/../fuzz/seeds";
    const std::string path = root + "/" + target + "/" + name;
    // Writing doesn't end the check: the file is read back and compared below, so a failed write
    // fails the test.
    if (writeRoot != nullptr) {
        std::filesystem::create_directories(root + "/" + target);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before they are read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file reads as no bytes at all and fails the comparison.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(stored, bytes) << path;
}

} // namespace

TEST(ShaderSeeds, TheCommittedSeedsAreWhatTheCodeMakes)
{
    const std::vector<uint8_t> cache = ShaderCacheSeed();
    ShaderCacheRecord record;
    // The seed must be a file the parser accepts, so that fuzzing starts beyond the first header
    // checks.
    ASSERT_EQ(ParseShaderCache(cache.data(), cache.size(), record), ShaderCacheStatus::Ok);
    CheckShaderSeed("ShaderCacheFile_fuzz", "two-dependencies", cache);
    CheckShaderSeed("ShaderIncludeScanner_fuzz", "include-lines", ShaderIncludeSeed());
}
