// One frame of the flash-light fade over a pool of 64 lit flashes, all four curves: the work the
// game module does every frame while explosions and impacts light the scene.
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/world/Omni_Z.h"
#include "game/level/ScriptManager_G.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFlashes = 64;

template <class T>
BaseObject_Z* MakeFlashBenchObject()
{
    return new T();
}

void BM_UpdateFlashLights(benchmark::State& state)
{
    ClassManager_Z classes;
    classes.Init();
    ClassManager_Z* previous = gData.classManager;
    gData.classManager = &classes;
    classes.RegisterClass("Object_Z", "Omni_Z", &MakeFlashBenchObject<Omni_Z>);
    {
        ScriptManager_G module;
        for (int i = 0; i < kFlashes; ++i) {
            FlashLight flash;
            flash.light = classes.NewObjectAutoName("Omni_Z");
            flash.baseColour[0] = 1.0f;
            // Long enough never to end while the benchmark runs.
            flash.duration = 1.0e9f;
            flash.mode = i % 4;
            flash.active = 1;
            module.FlashLights().Add(flash);
        }
        for (auto _ : state)
            module.UpdateFlashLights(1.0f / 60.0f);
        state.SetItemsProcessed(state.iterations() * kFlashes);
    }
    gData.classManager = previous;
}
BENCHMARK(BM_UpdateFlashLights);

} // namespace
