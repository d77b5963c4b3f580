/*
 * Times CompileText on a script built once before the loop; each round constructs a fresh compiler
 * and writes into the same record vector, so the figure includes compiler construction.
 */
#include "tools/rtcscript/RtcScriptCompiler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

/// A 2,000-line script that cycles through defines, walks, camera changes, waits and dialogue.
std::string BenchScript()
{
    const char* lines[] = {"DEFINE~Hero~1", "DEFINE~Mark~2", "GOTO~Hero~Mark~3.5", "CAMERATYPE~GAME~Hero~PURSUIT",
                           "WAIT_B~1.25", "PLAYDIALOG_B~VOICE=Hero~DL12", "SETTEXT_B~TX3~2", "FADE_B~TOBLACK"};
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text.append(lines[i % 8]).push_back('\n');
    return text;
}

void BM_CompileRtcScript2000Lines(benchmark::State& state)
{
    const std::string text = BenchScript();
    std::vector<RtcScriptRecord> records;
    // Room for one record a line is taken before timing starts, and clear() keeps that storage, so
    // rounds with up to 2000 records never pay for growing the vector.
    records.reserve(2000);
    for (auto _ : state) {
        RtcScriptCompiler compiler;
        std::string error;
        records.clear();
        benchmark::DoNotOptimize(compiler.CompileText(text, records, error));
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_CompileRtcScript2000Lines);

} // namespace
