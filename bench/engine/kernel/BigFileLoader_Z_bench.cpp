// A big file of 10,000 small objects read by the loader from open to the last post-load pass,
// payloads stored plain or LZ-packed: the cost of a level's object library on the main thread.
// The file sits in memory behind the stream manager, whose I/O passes run between the frames.
#include "engine/kernel/BigFileLoader_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/SampleBytes.h"
#include "tools/bigfile/BigFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr int kObjects = 10000;
constexpr int kBlocks = 10;

// Takes in its whole payload but keeps just a length and one byte, so the time measured is the
// loader's and hardly the object's.
class SmallObject : public BaseObject_Z {
public:
    bool Load(ByteReader& cursor) override
    {
        const uint8_t* bytes = cursor.ReadSpan(cursor.Remaining());
        length = static_cast<uint32_t>(cursor.Position());
        // An empty payload has no first byte to read.
        first = length ? bytes[0] : 0;
        return true;
    }
    uint32_t length = 0;
    uint8_t first = 0;
};

std::vector<uint8_t> MakeFile(bool packed)
{
    BigFileManifest manifest;
    manifest.preallocate = true;
    manifest.blocks.resize(kBlocks);
    for (int i = 0; i < kObjects; ++i) {
        const std::string name = "OBJECT_" + std::to_string(i);
        const NameKey_Z key = NameKeyOf(name.c_str());
        BigFileManifest::Object object{"SmallObject", name, packed, {}, TextBytes(96, static_cast<uint32_t>(i))};
        // The key is stored low byte first: 0x11223344 becomes 44 33 22 11.
        object.key = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16),
                      static_cast<uint8_t>(key >> 24)};
        // Object 23 goes to block 23 % 10 = 3; dealt out this way, each block ends up with 1000
        // objects.
        manifest.blocks[i % kBlocks].objects.push_back(std::move(object));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    BigFileWriter::Write(manifest, bytes, error);
    return bytes;
}

void LoadSmallObjects(benchmark::State& state, bool packed)
{
    Console_Z console;
    console.Init();
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass("BaseObject_Z", "SmallObject", &Construct<SmallObject>);
    FakeFileSystem fs;
    StreamManager_Z streams(fs, [] { return 0.0; });
    // Start gets only a path, so the managers are put in the globals before the loader runs.
    gData.console = &console;
    gData.classManager = &classes;
    gData.streamManager = &streams;
    std::strcpy(gData.paths[kPathDbRoot], "/DATA");
    const std::vector<uint8_t> file = MakeFile(packed);
    // The loader's DB:\OBJECTS.DPC, under the root /DATA, has to resolve to this lower-case name.
    fs.AddFile("/data/objects.dpc", file);

    for (auto _ : state) {
        BigFileLoader_Z loader;
        loader.Start("DB:\\OBJECTS.DPC");
        // Update returns true while work is left. The stream manager is pumped by hand on this
        // thread between two steps, so its reads count in the measured time.
        while (loader.Update(1.0f)) {
            streams.ThreadPass();
            streams.Update();
        }
        // Checking and deleting the objects stay outside the measured time.
        state.PauseTiming();
        if (classes.LoadedObjects().GetCount() != kObjects)
            state.SkipWithError("not every object was loaded");
        for (const Handle_Z handle : classes.LoadedObjects())
            classes.Delete(handle, false);
        // Empties the list of the handles just deleted, so that the next pass counts from zero
        // again.
        classes.LoadedObjects().Free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
    // Counts the bytes of the file as stored, so packed and plain runs are better compared by
    // objects per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    // The globals point at locals of this function, which are about to be destroyed.
    gData.console = nullptr;
    gData.classManager = nullptr;
    gData.streamManager = nullptr;
}

void LoadSmallObjectsPlain(benchmark::State& state)
{
    LoadSmallObjects(state, false);
}
BENCHMARK(LoadSmallObjectsPlain)->Unit(benchmark::kMillisecond);

void LoadSmallObjectsPacked(benchmark::State& state)
{
    LoadSmallObjects(state, true);
}
BENCHMARK(LoadSmallObjectsPacked)->Unit(benchmark::kMillisecond);

} // namespace
