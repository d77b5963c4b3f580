// Declaring the variant table's worth of shader programs (11,600 declarations): splitting and
// sorting the flag strings, the name keys, the cache names and the registries' lookups and pages.
// No device: nothing is loaded. Each round starts from empty registries whose pages are kept; the
// removed flag folds pairs of strings into one variant, so part of the declarations find their record.

#include "platform/device/ShaderRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kDeclaredVariants = 11600;

/// Flag strings shaped like the variant table's: a lighting mode, material layers and pass flags.
std::vector<std::string> VariantFlags()
{
    const char* const modes[] = {"bRadiosity", "bPlain", "bRadiosity+bVertexLight", "bVertexLight",
                                 "bRadiosity+bShadowMap", "bShadowMap", "bScat", "bScat+bShadowMap"};
    const char* const layers[] = {"+bEnvmap", "+bOcclusion", "+bNormal", "+bSpecular", "+bNormalLocal", "+bDirt",
                                  "+bAddNormalLocal", "+bDiffuse"};
    std::vector<std::string> flags;
    for (int i = 0; i < kDeclaredVariants / 2; ++i) {
        std::string text = modes[i % 8];
        for (int bit = 0; bit < 8; ++bit) {
            if ((i >> 3 & 0x1FF) & (1 << bit))
                text += layers[bit];
        }
        text += (i >> 11) & 1 ? "#bFog" : "#bNoFog";
        flags.push_back(text);
    }
    return flags;
}

void BM_ShaderDeclareVariants(benchmark::State& state)
{
    const std::vector<std::string> flags = VariantFlags();
    ShaderRegistry registry;
    const ShaderTarget target;
    for (auto _ : state) {
        registry.ReleaseAll();
        for (const std::string& f : flags) {
            const char* const strings[] = {f.c_str(), "-bDiffuse"};
            benchmark::DoNotOptimize(registry.DeclarePixelShader(target, "mesh.phl", "ph_base", strings));
            benchmark::DoNotOptimize(registry.DeclareVertexShader(target, "mesh.vhl", "vh_base", strings));
        }
    }
    state.counters["pixel_records"] = registry.PixelCount();
    state.counters["vertex_records"] = registry.VertexCount();
    state.SetItemsProcessed(state.iterations() * kDeclaredVariants);
}
BENCHMARK(BM_ShaderDeclareVariants)->Unit(benchmark::kMillisecond);

} // namespace
