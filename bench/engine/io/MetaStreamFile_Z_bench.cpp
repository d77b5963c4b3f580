// A streamed big file of 4,000 placeholders in 1,000 packs of four one-sector payloads: the frame
// cost of every object asking for its payload (the stream file's requests, planning, registration
// and ageing), once while all of it streams in and once when all of it is resident. The file sits
// in memory behind the stream manager, whose I/O passes run between the frames.
#include "engine/io/MetaStreamFile_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamBigFileLoader_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tools/bigfile/BigFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kStreamedObjects = 4000;
constexpr int kPerPack = 4;

// Notes only how many bytes it was given and does not read them, which keeps the object's own
// loading work out of the measured time.
class StreamedPayload : public BaseObject_Z {
public:
    bool Load(ByteReader& cursor) override
    {
        size = static_cast<uint32_t>(cursor.Remaining());
        return true;
    }
    void Minimize() override { size = 0; }
    uint32_t size = 0;
};

// Describes each object twice in the manifest: as a placeholder without data in the single block,
// and as a 1,000-byte payload of the same name in the stream part. Packs refer to payloads by
// index, so payload i has to be added in step with i.
std::vector<uint8_t> MakeStreamFile()
{
    BigFileManifest manifest;
    manifest.blocks.resize(1);
    manifest.stream.present = true;
    for (int i = 0; i < kStreamedObjects; ++i) {
        const std::string name = "STREAMED_" + std::to_string(i);
        const NameKey_Z key = NameKeyOf(name.c_str());
        BigFileManifest::Object placeholder{"Payload", name, false, {}, {}};
        // Stores the key lowest byte first: 0x11223344 becomes 44, 33, 22, 11.
        placeholder.key = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16),
                           static_cast<uint8_t>(key >> 24)};
        manifest.blocks[0].objects.push_back(std::move(placeholder));
        // Opens a new pack at 0, 4, 8 and so on, so back() is valid from the first object on.
        // Object 5 goes into pack 1.
        if (i % kPerPack == 0)
            manifest.stream.packs.emplace_back();
        manifest.stream.packs.back().push_back(static_cast<uint32_t>(i));
        manifest.stream.payloads.push_back({"Payload", name, false, std::vector<uint8_t>(1000, static_cast<uint8_t>(i))});
    }
    std::vector<uint8_t> bytes;
    std::string error;
    BigFileWriter::Write(manifest, bytes, error);
    return bytes;
}

struct StreamBench {
    Console_Z console;
    ClassManager_Z classes;
    FakeFileSystem fs;
    // The clock stands still here and in the two SetClock calls below, so progress depends on the
    // number of frames and not on how fast the machine is. It is declared after fs because it is
    // constructed from it.
    StreamManager_Z streams{fs, [] { return 0.0; }};
    std::vector<BaseObject_Z*> objects;

    StreamBench()
    {
        console.Init();
        classes.Init();
        classes.RegisterClass("BaseObject_Z", "Payload", &Construct<StreamedPayload>);
        classes.SetClassFlags("Payload", ClassManager_Z::kClassStreamable);
        gData.console = &console;
        gData.classManager = &classes;
        gData.streamManager = &streams;
        // The DB: prefix of the path given to Open refers to this root, so it has to be set first.
        std::strcpy(gData.paths[kPathDbRoot], "/DATA");
        fs.AddFile("/data/streamed.dpc", MakeStreamFile());
        MetaStreamFile_Z& stream = MetaStreamFile_Z::Of(classes);
        stream.SetClock([] { return 0.0; });
        stream.Open("DB:\\STREAMED.DPC");
        stream.GetLoader(0).SetClock([] { return 0.0; });
        // Runs frames without requests until the pack table is there. The limit of 100 keeps a
        // file that fails to open from hanging the setup.
        for (int frame = 0; frame < 100 && !stream.HasPacks(); ++frame)
            Frame(false);
        // The pointers are looked up once and reused after every drop, so the placeholders must
        // stay alive while their payloads come and go.
        for (int i = 0; i < kStreamedObjects; ++i)
            objects.push_back(classes.KeyToObject(NameKeyOf(("STREAMED_" + std::to_string(i)).c_str())));
    }
    ~StreamBench()
    {
        gData.console = nullptr;
        gData.classManager = nullptr;
        gData.streamManager = nullptr;
    }
    // One frame; answers how many objects were ready.
    int Frame(bool ask)
    {
        // Finished reads are passed on before the objects ask, so a payload that arrives this
        // frame can count as ready at once. The class manager's update follows the requests, and
        // the frame counter moves last.
        streams.ThreadPass();
        streams.Update();
        int ready = 0;
        if (ask) {
            // Every object asks even after another has answered no, so the full request cost is
            // paid each frame.
            for (BaseObject_Z* object : objects)
                ready += object->RequestStream(1.0f) ? 1 : 0;
        }
        classes.Update(1.0f / 30.0f);
        ++gData.frameCounter;
        return ready;
    }
};

void StreamAllIn(benchmark::State& state)
{
    StreamBench bench;
    int64_t frames = 0;
    for (auto _ : state) {
        // Counts only the frames that leave something missing: if the tenth call finds everything
        // ready, 9 are added.
        while (bench.Frame(true) != kStreamedObjects)
            ++frames;
        // Dropping the payloads is not timed. No object asks during these frames, so nothing is
        // requested again early, and the 31 frames at 1/30 s add up to about 1.03 s, just past the
        // planning pause.
        state.PauseTiming();
        gData.debugFlags[1] |= MetaStreamFile_Z::kDebugFlagDropAll;
        bench.Frame(false);
        // The drop pauses planning for a second of frames.
        for (int i = 0; i < 31; ++i)
            bench.Frame(false);
        state.ResumeTiming();
    }
    // The total is divided by the iteration count, so the report shows the average number of
    // waiting frames per complete stream-in.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kStreamedObjects);
}
BENCHMARK(StreamAllIn)->Unit(benchmark::kMillisecond);

void AskResidentObjects(benchmark::State& state)
{
    StreamBench bench;
    // Streams everything in before timing starts, so the loop below measures only requests for
    // payloads that are already resident.
    while (bench.Frame(true) != kStreamedObjects) {
    }
    for (auto _ : state) {
        if (bench.Frame(true) != kStreamedObjects)
            state.SkipWithError("a resident object was dropped");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kStreamedObjects);
}
BENCHMARK(AskResidentObjects)->Unit(benchmark::kMicrosecond);

} // namespace
