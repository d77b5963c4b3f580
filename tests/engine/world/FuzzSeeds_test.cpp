// The fuzz targets' seed payloads, built by the payload writers (or, for the small records that
// have no writer, by the byte writer in stored order). The test checks that each committed seed is
// what the writers make today; with RIDGE_WRITE_SEEDS set to the seeds folder it writes them.

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/Omni_Z.h"
#include "tests/support/TestData.h"
#include "tools/bigfile/BigFileWriter.h"
#include "tools/payloads/MaterialPayload.h"
#include "tools/payloads/WorldPayload.h"
#include "tools/payloads/ZonePayload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Seed {
    std::string target;
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> UserDefineSeed()
{
    const std::string text = "DISTACTIVE_10_20;[NoShadow];DYN_XFILTER 0";
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::vector<uint8_t> GridSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteGridPayload(w, GridContent{-200.0f, -200.0f, 4, 4, 100.0f});
    return bytes;
}

// A world whose two grids are set up, so that the world target reaches the grid reader with
// real structure.
std::vector<uint8_t> WorldSeed()
{
    WorldContent world;
    world.root = 1;
    world.text = "Sample";
    world.displayGrid = GridContent{-400.0f, -400.0f, 8, 8, 100.0f};
    world.collisionGrid = GridContent{-400.0f, -400.0f, 4, 4, 200.0f};
    world.objects = {2};
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteWorldPayload(w, world);
    return bytes;
}

std::vector<uint8_t> WorldRefSeed()
{
    WorldRefContent reference;
    reference.root = 1;
    reference.text = "Piece";
    reference.name = "piece";
    reference.nodeKeys = {1};
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteWorldRefPayload(w, reference);
    return bytes;
}

ZoneShape Square(float x0, float size)
{
    return {{{x0, 0.0f, 0.0f}, {x0 + size, 0.0f, 0.0f}, {x0 + size, 0.0f, size}, {x0, 0.0f, size}}, 0.0f};
}

std::vector<uint8_t> ZoneSeed(bool camera)
{
    ZoneContent zone = BuildZone({Square(0.0f, 10.0f), Square(10.0f, 10.0f)}, 2, 1);
    if (camera) {
        CameraZoneRecord record{};
        record.railDirection = Vec3f(1.0f, 0.0f, 0.0f);
        record.railLength = 10.0f;
        record.height = 2.0f;
        record.distance = 5.0f;
        AddCameraRecords(zone, {{record}, {record}});
    }
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteZonePayload(w, zone);
    if (!camera) {
        for (uint32_t word : {2u, 7u, 9u, 0u})
            w.WriteU32(word);    // an occluder's stored words, then an empty skipped block
    }
    return bytes;
}

std::vector<uint8_t> GameObjSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteGameObjPayload(w, {{"truck", 7, {7}}, {"trailer", 15, {7, 7}}});
    return bytes;
}

std::vector<uint8_t> MaterialLibrarySeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteMaterialLibraryPayload(w, {{1, {1, 2}}, {0x80000000u, {2}}});
    return bytes;
}

std::vector<uint8_t> CameraSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(7);        // key
    w.WriteF32(1.2f);     // fov
    w.WriteF32(0.0f);     // roll
    w.WriteU32(7);        // target key
    return bytes;
}

std::vector<uint8_t> LightSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.9f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                    10.0f})
        w.WriteF32(f);
    EXPECT_EQ(bytes.size(), Light_Z::kStoredBytes);
    return bytes;
}

std::vector<uint8_t> OmniSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 16; ++i)
            w.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);    // projection and light space: identity
    for (float f : {1.0f, 0.8f, 0.6f, 1.0f, 2.0f, 1.0f, 0.8f, 0.6f, 1.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.6f, 1.0f, 0.0f})
        w.WriteF32(f);    // colour, intensity, final colour, unused three, inner, outer, cone scale and bias
    w.WriteU32(0);        // word
    w.WriteF32(25.0f);    // range
    while (bytes.size() < Omni_Z::kStoredBytes)
        w.WriteU32(0);    // projectors: none
    return bytes;
}

std::vector<uint8_t> NodeSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (int i = 0; i < 10; ++i)
        w.WriteU32(0);                                   // links: none
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 10.0f, 0.0f, 5.0f})
        w.WriteF32(f);                                   // world rotation, local position
    w.WriteU32(Node_Z::kDefaultFlags);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        w.WriteF32(f);                                   // local rotation, scales
    w.WriteU32(0);
    for (float f : {1.0f, 1.0f, 1.0f, 1.0f, 10.0f, 0.0f, 5.0f, 2.0f})
        w.WriteF32(f);                                   // factors, bounds
    w.WriteI32(-1);
    w.WriteI32(-1);
    for (int i = 0; i < 8; ++i)
        w.WriteU16(0xFFFF);
    w.WriteF32(0.0f);
    w.WriteF32(0.0f);
    w.WriteU16(0);
    for (int i = 0; i < 16; ++i)
        w.WriteF32(i % 5 == 0 ? 1.0f : (i == 12 ? 10.0f : (i == 14 ? 5.0f : 0.0f)));
    EXPECT_EQ(bytes.size(), Node_Z::kStoredBytes);
    return bytes;
}

std::vector<uint8_t> ObjectKeySeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(1);                                       // key
    w.WriteU32(2);                                       // data key
    for (float f : {0.0f, 0.0f, 0.0f, 3.0f})
        w.WriteF32(f);                                   // bounds
    for (int i = 0; i < 16; ++i)
        w.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
    w.WriteF32(100.0f);                                  // fade distance
    w.WriteU32(0);
    w.WriteU16(1);
    w.WriteU32(0);                                       // object data flags
    return bytes;
}

std::vector<uint8_t> ResourceSetSeed()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(2);
    for (uint32_t word : {1u, 1u, 2u, 5u})
        w.WriteU32(word);                                // members: key, value
    return bytes;
}

std::vector<uint8_t> DxtSeed()
{
    // Dxt1, 4 x 4: one block, two colours and their indices.
    std::vector<uint8_t> bytes{0x24};
    ByteWriter w(bytes);
    w.WriteU16(0xF800);
    w.WriteU16(0x001F);
    w.WriteU32(0x1B1B1B1Bu);
    return bytes;
}

// The big-file target takes a byte n, then n header bytes from the layout flag on, then the file
// from its first block; the engine's version text and the zeros that pad to sectors it adds back.
std::vector<uint8_t> BigFileSeed()
{
    BigFileManifest manifest;
    BigFileManifest::Block block;
    block.objects.push_back({"Probe", "first", false, {}, {1, 2, 3, 4}});
    block.objects.push_back({"Probe", "second", true, {}, std::vector<uint8_t>(64, 7)});
    manifest.blocks.push_back(block);
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BigFileWriter::Write(manifest, file, error)) << error;
    std::vector<uint8_t> header(file.begin() + BigFileHeader::kFlagsOffset, file.begin() + BigFileHeader::kBytes);
    while (!header.empty() && header.back() == 0)
        header.pop_back();
    // The one block fits a sector; the name table behind it is the tool's, not the loader's.
    std::vector<uint8_t> blocks(file.begin() + BigFileHeader::kBytes,
                                file.begin() + BigFileHeader::kBytes + BigFileHeader::kSectorBytes);
    while (!blocks.empty() && blocks.back() == 0)
        blocks.pop_back();
    EXPECT_LT(header.size(), 256u);
    header.insert(header.begin(), static_cast<uint8_t>(header.size()));
    std::vector<uint8_t> bytes = std::move(header);
    bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    return bytes;
}

std::vector<Seed> Seeds()
{
    std::string shader = "#include \"1\"\n#ifdef LIGHT\nuniform vec4 lightColour;\n#endif\nvoid main() { }\n";
    shader += '\0';
    shader += "#define LIGHT 1\n";
    return {
        {"Sead2D_fuzz", "empty-4x4", GridSeed()},
        {"BigFile_fuzz", "two-probes", BigFileSeed()},
        {"World_Z_fuzz", "two-grids", WorldSeed()},
        {"WorldRef_Z_fuzz", "piece", WorldRefSeed()},
        {"CameraZone_Z_fuzz", "two-squares", ZoneSeed(true)},
        {"Occluder_Z_fuzz", "two-squares", ZoneSeed(false)},
        {"GameObj_Z_fuzz", "library", GameObjSeed()},
        {"MaterialObj_Z_fuzz", "library", MaterialLibrarySeed()},
        {"Camera_Z_fuzz", "camera", CameraSeed()},
        {"Light_Z_fuzz", "light", LightSeed()},
        {"Omni_Z_fuzz", "omni", OmniSeed()},
        {"Node_Z_fuzz", "node", NodeSeed()},
        {"UserDefine_Z_fuzz", "keywords", UserDefineSeed()},
        {"Object_Z_fuzz", "object", ObjectKeySeed()},
        {"ClassNameResManager_Z_fuzz", "two-members", ResourceSetSeed()},
        {"DxtDecoder_fuzz", "dxt1-block", DxtSeed()},
        {"GfxShaderPreprocessor_fuzz", "include", Bytes(shader)},
        {"DbPath_fuzz", "db-path", Bytes("DB:World\\X.dpc\n/data")},
        {"File_Z_fuzz", "words", Bytes("\x05Name 12.5 word\n  -3 second line\n")},
    };
}

std::string SeedPath(const std::string& root, const Seed& seed) { return root + "/" + seed.target + "/" + seed.name; }

} // namespace

TEST(FuzzSeeds, CommittedSeedsAreWhatTheWritersMake)
{
    const char* writeRoot = std::getenv("RIDGE_WRITE_SEEDS");
    const std::string root = writeRoot != nullptr ? writeRoot : TestDataDir() + "/../fuzz/seeds";
    for (const Seed& seed : Seeds()) {
        SCOPED_TRACE(seed.target);
        const std::string path = SeedPath(root, seed);
        if (writeRoot != nullptr) {
            std::filesystem::create_directories(root + "/" + seed.target);
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(seed.bytes.data()),
                                                        static_cast<std::streamsize>(seed.bytes.size()));
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good()) << path;
        const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(committed, seed.bytes);
    }
}
