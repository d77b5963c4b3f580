// A career store's sections: finding each of eleven sections in a work buffer of about 20 KB, and
// packing it, as every save and restore does.
#include "game/career/BufferPack_G.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr const char* kBenchSections[] = {"SAVESTRUCT_INFOS",   "VEHICLES_INFOS",  "INPUT",
                                          "TUTORIAL",           "HUB_INFOS",       "VISTAPOINT_INFOS",
                                          "EDITEDRACE_INFOS",   "MISSION_INFOS",   "TRAFFIC_INFOS",
                                          "VEHICLES_LIVERIES_INFOS", "PILOT_LIVERIES_INFOS"};

// Sections whose payloads hold many 'S' bytes, so that the scan meets false starts.
BufferPack_G MakeBenchStore()
{
    BufferPack_G buffer;
    buffer.Reset();
    for (const char* name : kBenchSections) {
        buffer.BeginSection(name);
        for (uint32_t i = 0; i < 500; ++i)
            buffer.WriteU32(0x53000000u + i);
        buffer.CompactSection();
    }
    return buffer;
}

void BM_FindEverySection(benchmark::State& state)
{
    BufferPack_G buffer = MakeBenchStore();
    for (auto _ : state) {
        for (const char* name : kBenchSections)
            benchmark::DoNotOptimize(buffer.FindSection(name));
    }
}
BENCHMARK(BM_FindEverySection);

void BM_PackStore(benchmark::State& state)
{
    BufferPack_G buffer = MakeBenchStore();
    for (auto _ : state) {
        buffer.Pack();
        benchmark::DoNotOptimize(buffer.Packed().data());
    }
}
BENCHMARK(BM_PackStore);

} // namespace
