#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "platform/os/WinSndStream_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One refill of a looping music stream: the half queued, read by a pass of the stream thread and
// copied into the ring when the read is reported (PCM) or decoded there (compressed).
void RefillOneHalf(benchmark::State& state)
{
    const bool compressed = state.range(0) != 0;
    FakeFileSystem fs;
    ScopedPaths paths;
    ScopedPaths::Set(kPathDbRoot, "/DATA");
    fs.AddFile("/data/music.bin", std::vector<uint8_t>(4 << 20, 0x35));
    StreamManager_Z manager{fs, [] { return 0.0; }};
    StreamManager_Z* previous = gData.streamManager;
    gData.streamManager = &manager;
    host::AudioMixer mixer(1);
    const int32_t ring = mixer.CreateStreamBuffer({44100, 2, 16}, WinSndStream_Z::kRingBytes);
    mixer.Duplicate(ring, 0);
    WinSndStream_Z stream;
    stream.Prepare("MUSIC", ".WAV");
    stream.flags = WinSndStream_Z::kLoopFlag;
    stream.outputFormat = {2, 44100, 16};
    if (compressed)
        stream.sourceFormat = {0x69, 2, 44100, 0, 72, 4};
    else
        stream.sourceFormat = {1, 2, 44100, 176400, 4, 16};
    stream.Bind(&mixer, ring, 0);
    stream.SetSegment(0, 3 << 20);
    manager.QueueOpen(false, "DB:\\MUSIC.BIN", stream, 0);
    manager.ThreadPass();
    manager.Update();
    for (auto _ : state) {
        stream.RefillNext();
        manager.ThreadPass();
        manager.Update();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * WinSndStream_Z::kHalfBytes);
    stream.Close();
    gData.streamManager = previous;
}

} // namespace

BENCHMARK(RefillOneHalf)->Arg(0)->Arg(1);
