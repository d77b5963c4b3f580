// One frame of 32,768 draw records on the device renderer over the recording null device: the frame
// opening, the records recorded into viewport 0 with a packet change every eight records and
// mixed sort keys, then EndRender, which sorts and executes them. Items are records;
// "list_growths" and "sorter_growths" count what the record list and the sort arrays took from the
// heap during the timed frames (0 once they are warm).

#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDrawFrameRecords = 32768;

void BM_DrawRecordFrameOnTheNullDevice(benchmark::State& state)
{
    host::NullRecorder recorder;
    NullAdapterSource source(recorder);
    D3D_Renderer_Z renderer;
    D3D_Renderer_Z::Environment env;
    env.adapters = &source;
    env.wait = [](uint32_t) {};
    renderer.SetEnvironment(env);
    if (!renderer.CreateDevice(64, 64, 0, true)) {
        state.SkipWithError("the null device was not created");
        return;
    }
    const auto frame = [&] {
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        DrawState& s = renderer.GetDrawState();
        for (int i = 0; i < kDrawFrameRecords; ++i) {
            if (i % 8 == 0)
                renderer.AllocPacket(PacketType::ObjectMatrix);
            s.drawKind = static_cast<uint8_t>(1 + i % 3);
            s.passValue = static_cast<uint8_t>(40 + i % 5);
            s.depthKey = static_cast<float>(i % 1000);
            renderer.BeginDrawRecord(nullptr, 0);
        }
        renderer.EndRender(0.02f);
        recorder.ClearLines();
    };
    frame();    // warm-up: the list, the sort arrays and the packet pools grow here
    const uint32_t listGrowths = renderer.GetRecordList(0, 0).Growths();
    const size_t sorterCapacity = renderer.GetSorter().Capacity();
    for (auto _ : state)
        frame();
    state.counters["list_growths"] = static_cast<double>(renderer.GetRecordList(0, 0).Growths() - listGrowths);
    state.counters["sorter_growths"] = renderer.GetSorter().Capacity() != sorterCapacity ? 1.0 : 0.0;
    state.SetItemsProcessed(state.iterations() * kDrawFrameRecords);
    renderer.Close();
}
BENCHMARK(BM_DrawRecordFrameOnTheNullDevice)->Unit(benchmark::kMillisecond);

} // namespace
