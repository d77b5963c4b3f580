/*
 * Builds a world from files, packs them into a big file and loads that through the loader, then
 * checks that names stored in the payloads have become links to live objects. The data goes from
 * payload bytes in a temporary folder, through the manifest text and the writer, into a fake file
 * system, where the loader and stream manager read it frame by frame. A last test has the manifest
 * parser refuse bad file lines.
 */
#include "tests/worldgen/terrain/GenWorldFixture.h"

#include "engine/io/BigFileLoader_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorldSurface_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <string>

namespace {

// The Object_Z key part of a manifest object: name, data key, bounds, block, fade, flags, type.
std::string GenObjectKeyLines(const char* name, int type)
{
    return std::string("    key namekey ") + name +
           "\n    key u32 0\n    key f32 0 0 0 0\n    key f32 1 0 0 0  0 1 0 0  0 0 1 0  1 1 1 1\n"
           "    key f32 0\n    key u32 0x001FFC30\n    key u16 " + std::to_string(type) + "\n";
}

class GenWorldBigFileTest : public GenWorldTest {
protected:
    GenWorldBigFileTest()
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        classes->RegisterClass("Object_Z", "GenWorldSurface_Z", &ConstructForTest<GenWorldSurface_Z>);
    }

    // Frames of the loader, the I/O thread and the stream manager until the load is over.
    void LoadBigFile(const char* name)
    {
        console->SetFlags(Console_Z::kFlagEngineHold);
        loader.Start(name);
        // The thread and manager passes run before the result is tested, so they still get their
        // turn in the frame where the loader reports its end. The limit of 1000 frames turns a
        // stalled load into a failure instead of a hang.
        for (int frame = 0; frame < 1000; ++frame) {
            const bool more = loader.Update(1.0f);
            streams.ThreadPass();
            streams.Update();
            if (!more)
                return;
        }
        ADD_FAILURE() << "the load does not end";
    }

    TestConsole console;
    ScopedPaths paths;
    FakeFileSystem fs;
    // The initialiser takes fs, and the slot below takes the address of streams, so these members
    // have to stay declared in this order.
    StreamManager_Z streams{fs, [] { return 0.0; }};
    ScopedSlot<StreamManager_Z> streamSlot{gData.streamManager, &streams};
    BigFileLoader_Z loader;
    TempFolder built;
};

} // namespace

TEST_F(GenWorldBigFileTest, AWorldBuiltFromFilesLoadsThroughTheLoaderAndItsPasses)
{
    // The files an earlier build step wrote: the base image and the two payloads.
    const TestImage image = MakeImage(64, 64, 6, [](int32_t x, int32_t z) { return static_cast<float>(x + z); });
    built.Write("base.noise", std::string(image.bytes.begin(), image.bytes.end()));
    GenWorldPayload payload;
    payload.seed = 31;
    payload.noiseKeys = {NameKeyOf("BASE_IMAGE")};
    payload.parentNodeKey = NameKeyOf("GEN_PARENT");
    payload.flats.resize(1);
    // This handle holds a name key, not a live object's handle. The load must replace it with the
    // parent's own handle, which the test compares at the end.
    payload.flats[0].object = Handle_Z(NameKeyOf("GEN_PARENT"));
    payload.zones.AddPoint(0.0f, 0.0f);
    payload.zones.AddPoint(10.0f, 0.0f);
    payload.zones.AddPoint(0.0f, 10.0f);
    payload.zones.AddEdge(0, 1);
    payload.zones.AddEdge(1, 2);
    payload.zones.AddEdge(2, 0);
    // Points 0, 1 and 2 form a right triangle with legs of 10. The point (2, 2) looked up after
    // the load lies inside, because 2 + 2 is less than 10, so it finds zone 0.
    payload.zones.AddZone("CORNER", {0, 1, 2});
    const std::vector<uint8_t> worldBytes = Bytes(payload);
    built.Write("world.payload", std::string(worldBytes.begin(), worldBytes.end()));
    std::vector<uint8_t> surfaceBytes;
    ByteWriter w(surfaceBytes);
    w.WriteU32(NameKeyOf("GEN_PARENT"));
    FlatPlacement().WriteFields(w);
    built.Write("flat.payload", std::string(surfaceBytes.begin(), surfaceBytes.end()));

    // The parent is made in the class registry and is absent from the manifest, so it has to exist
    // before the load for the payloads' name keys to find it.
    Node_Z& parentMade = classes.Make<Node_Z>("Node_Z", "GEN_PARENT");
    const std::string text = "block\n"
                             "object Binary_Z BASE_IMAGE\n    key namekey BASE_IMAGE\n    data sizedfile base.noise\n"
                             "object GenWorldSurface_Z GEN_FLAT\n" + GenObjectKeyLines("GEN_FLAT", 24) +
                             "    data file flat.payload\n"
                             "object GenWorld_Z GEN_WORLD\n" + GenObjectKeyLines("GEN_WORLD", 22) +
                             "    data file world.payload\n";
    BigFileManifest manifest;
    manifest.fileFolder = built.Path();
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    std::vector<uint8_t> bigFile;
    ASSERT_TRUE(BigFileWriter::Write(manifest, bigFile, error)) << error;
    // This lower-case path is where DB:\GENWORLD.DPC must lead once DB: is replaced by the /DATA
    // root that the fixture set.
    fs.AddFile("/data/genworld.dpc", bigFile);

    LoadBigFile("DB:\\GENWORLD.DPC");

    auto* world = classes.Get<GenWorldTerrain_Z>(classes->FindNamedObject(NameKeyOf("GEN_WORLD")));
    Node_Z* parent = &parentMade;
    auto* surface = classes.Get<GenWorldSurface_Z>(classes->FindNamedObject(NameKeyOf("GEN_FLAT")));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(world->MainContext().Seed(), 31);
    EXPECT_TRUE(world->MainContext().Altitude().Source().BaseField().IsValid());
    EXPECT_EQ(world->parentNode, parent->GetHandle());
    // No manifest object makes this node: the world supplies it in the course of loading and hangs
    // it under the parent.
    auto* subRoot = classes.Get<Node_Z>(world->subRootNode);
    ASSERT_NE(subRoot, nullptr);
    EXPECT_EQ(subRoot->parent, parent);
    EXPECT_EQ(world->Zones().FindZoneAtPoint(2.0f, 2.0f), 0);
    EXPECT_EQ(world->Flats()[0].object, parent->GetHandle());
    EXPECT_EQ(surface->placement.object, parent->GetHandle());
}

TEST(GenWorldManifest, RefusesFilesOutsideItsFolder)
{
    // Parse itself refuses these lines and fills the error text, so nothing has to reach the
    // writer.
    for (const char* line : {"data file ../secret", "data file /etc/passwd", "data sizedfile a b", "data file missing"}) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        manifest.fileFolder = "/nonexistent";
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject Binary_Z X\n") + line + "\n", error));
        EXPECT_FALSE(error.empty());
    }
}
