// Script text read line by line from a preloaded file: how every .tsc script and parameter file
// is parsed.
#include "engine/kernel/File_Z.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string MakeScript()
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "  LoadObjectLib GAMEOBJ\\OBJECTS_" + std::to_string(i) + "\r\n\r\n// comment line\r\n";
    return text;
}

void ReadScriptLines(benchmark::State& state)
{
    const std::string script = MakeScript();
    char line[1024];
    for (auto _ : state) {
        File_Z file;
        file.Open(static_cast<uint32_t>(script.size()), kFileMemory, "script", script.data());
        int lines = 0;
        while (file.ReadLine(line, sizeof(line)))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(ReadScriptLines);

} // namespace
