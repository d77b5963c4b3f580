// A HUD message with three keyed groups among 32 keyed texts, expanded as the interface does every
// frame that it shows the message.
#include "engine/kernel/NameKey_Z.h"
#include "game/level/KeyedText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 32;

void BM_ExpandKeyedText(benchmark::State& state)
{
    DynArray_Z<KeyedText> entries;
    for (int i = 0; i < kEntries; ++i) {
        KeyedText entry;
        const std::string name = "KEY" + std::to_string(i);
        entry.key = static_cast<int32_t>(NameKeyOf(name.c_str()));
        std::snprintf(entry.literal, sizeof(entry.literal), "text number %d", i);
        entries.Add(entry);
    }
    const char* source = "Race {KEY3} of {KEY31}: reach {KEY17} before the storm";
    char destination[256];
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExpandKeyedText(entries, source, destination, sizeof(destination)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExpandKeyedText);

} // namespace
