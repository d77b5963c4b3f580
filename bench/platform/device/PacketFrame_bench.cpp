// One frame of render packets on the device renderer over the recording null device: 10,000 packet
// allocations with the record template following them, 32,768 recorded blocks, the frame reset, then
// ApplyPacketState over every record. Arg 0 takes the packets from the renderer's frame pools, Arg 1
// from the null back end's PacketArena with the same template bookkeeping, so the two storages are
// compared under the same execution. Items are records; "pool_heap_allocations" counts what the pools
// took from the heap during the timed frames (0 once they are warm).

#include "engine/render/PacketArena.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kFramePackets = 10000;
constexpr int kFrameRecords = 32768;

// The types a busy frame takes most: per-object matrices, materials and lighting, user constants,
// skinning and omni lights.
constexpr PacketType kFrameTypes[] = {
    PacketType::ObjectMatrix, PacketType::Material,      PacketType::Light,  PacketType::User,
    PacketType::ObjectMatrix, PacketType::BlendMatrices, PacketType::Omni0,  PacketType::Fog,
    PacketType::ObjectMatrix, PacketType::Volume,        PacketType::Omni1,  PacketType::WorldMatrix,
};
constexpr int kFrameTypeCount = static_cast<int>(sizeof kFrameTypes / sizeof kFrameTypes[0]);

void BM_PacketFrameOnTheNullDevice(benchmark::State& state)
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
    const bool arenaStorage = state.range(0) != 0;
    PacketArena arena;
    PacketStateBlock arenaTemplate;
    std::vector<PacketStateBlock> records(kFrameRecords);

    const auto frame = [&] {
        renderer.ResetPacketFrame();
        arena.Reset();
        arenaTemplate = renderer.GetPacketTemplate();
        int record = 0;
        for (int i = 0; i < kFramePackets; ++i) {
            const PacketType type = kFrameTypes[i % kFrameTypeCount];
            if (arenaStorage)
                arenaTemplate.Set(type, arena.Alloc(type));
            else
                renderer.AllocPacket(type);
            const PacketStateBlock& current = arenaStorage ? arenaTemplate : renderer.GetPacketTemplate();
            // Three or four draws follow each packet, as records outnumber packets in a frame.
            const int last = static_cast<int>((static_cast<int64_t>(i) + 1) * kFrameRecords / kFramePackets);
            for (; record < last; ++record)
                records[record] = current;
        }
        for (const PacketStateBlock& r : records)
            renderer.ApplyPacketState(r, nullptr, nullptr);
        recorder.ClearLines();
    };
    frame();    // warm-up: the pools' blocks are made here
    const uint32_t heapBefore = renderer.GetPacketManager().GetHeapAllocations();
    for (auto _ : state)
        frame();
    state.counters["pool_heap_allocations"] =
        static_cast<double>(renderer.GetPacketManager().GetHeapAllocations() - heapBefore);
    state.SetItemsProcessed(state.iterations() * kFrameRecords);
    renderer.Close();
}
BENCHMARK(BM_PacketFrameOnTheNullDevice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
