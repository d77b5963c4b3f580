// A big file of 10,000 small objects read by the loader from open to the last post-load pass,
// payloads stored plain or LZ-packed: the cost of a level's object library on the main thread.
// The file sits in memory behind the stream manager, whose I/O passes run between the frames.
// The only decoder a big file goes through is the LZ one (UnPack_Z); the packed run also times
// decoding the same 10,000 payloads alone and reports that time and its share of the load.
#include "bench/engine/io/ThreadSeconds.h"
#include "engine/io/BigFileLoader_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/Pack_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/SampleBytes.h"
#include "tools/bigfile/BigFileWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kObjects = 10000;
constexpr int kBlocks = 10;

class SmallObject : public BaseObject_Z {
public:
    bool Load(ByteReader& cursor) override
    {
        const uint8_t* bytes = cursor.ReadSpan(cursor.Remaining());
        length = static_cast<uint32_t>(cursor.Position());
        first = length ? bytes[0] : 0;
        return true;
    }
    uint32_t length = 0;
    uint8_t first = 0;
};

std::vector<uint8_t> Payload(int object)
{
    return TextBytes(96, static_cast<uint32_t>(object));
}

std::vector<uint8_t> MakeFile(bool packed)
{
    BigFileManifest manifest;
    manifest.preallocate = true;
    manifest.blocks.resize(kBlocks);
    for (int i = 0; i < kObjects; ++i) {
        const std::string name = "OBJECT_" + std::to_string(i);
        const NameKey_Z key = NameKeyOf(name.c_str());
        BigFileManifest::Object object{"SmallObject", name, packed, {}, Payload(i)};
        object.key = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16),
                      static_cast<uint8_t>(key >> 24)};
        manifest.blocks[i % kBlocks].objects.push_back(std::move(object));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    BigFileWriter::Write(manifest, bytes, error);
    return bytes;
}

// Seconds to decode the file's 10,000 packed payloads alone, once each (best of a few rounds).
double DecodeSeconds()
{
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0; i < kObjects; ++i) {
        const std::vector<uint8_t> payload = Payload(i);
        Pack_Z packer;
        packer.Pack(payload.data(), static_cast<uint32_t>(payload.size()));
        blocks.emplace_back(packer.Output(), packer.Output() + packer.PackedSize());
    }
    // Into one roomy area, as the loader unpacks into its own.
    std::vector<uint8_t> area(1 << 16);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const double start = ThreadSeconds();
        for (const std::vector<uint8_t>& block : blocks) {
            UnPack_Z unpack;
            unpack.Unpack(block.data(), block.size(), area.data(), area.size());
            benchmark::DoNotOptimize(unpack.Buffer());
        }
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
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
    gData.console = &console;
    gData.classManager = &classes;
    gData.streamManager = &streams;
    std::strcpy(gData.paths[kPathDbRoot], "/DATA");
    const std::vector<uint8_t> file = MakeFile(packed);
    fs.AddFile("/data/objects.dpc", file);

    double loadSeconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        BigFileLoader_Z loader;
        loader.Start("DB:\\OBJECTS.DPC");
        while (loader.Update(1.0f)) {
            streams.ThreadPass();
            streams.Update();
        }
        loadSeconds += ThreadSeconds() - start;
        state.PauseTiming();
        if (classes.LoadedObjects().GetCount() != kObjects)
            state.SkipWithError("not every object was loaded");
        for (const Handle_Z handle : classes.LoadedObjects())
            classes.Delete(handle, false);
        classes.LoadedObjects().Free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    if (packed) {
        const double decode = DecodeSeconds();
        state.counters["LZ decode ms"] = decode * 1e3;
        state.counters["LZ share %"] = 100.0 * decode * static_cast<double>(state.iterations()) / loadSeconds;
        state.SetLabel("decoder: LZ (UnPack_Z)");
    }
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
