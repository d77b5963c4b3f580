/*
 * Measures the class manager's handle table in two ways: the full life of a million objects, and a
 * check over a hundred thousand that stay alive. Both register an empty class and create its
 * objects by name key; the check also needs a marker callback, which reports every handle in use
 * so that the scan finds nothing to delete.
 */
#include "engine/kernel/HandleManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Plain : public BaseObject_Z {};

// Computed once here, so working out the key isn't part of the timed creation. It must match the
// name given to RegisterClass.
const NameKey_Z kPlainKey = NameKeyOf("Plain");

// Creates, resolves and deletes 10^6 objects: the table grows to hold them all at once.
void BM_CreateResolveDeleteHandles(benchmark::State& state)
{
    constexpr int kCount = 1000000;
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass(nullptr, "Plain", &Construct<Plain>);
    std::vector<Handle_Z> handles(kCount);
    for (auto _ : state) {
        for (Handle_Z& handle : handles)
            handle = classes.NewObject(kPlainKey, 0);
        for (const Handle_Z handle : handles)
            benchmark::DoNotOptimize(classes.Resolve(handle));
        for (const Handle_Z handle : handles)
            classes.Delete(handle, false);
    }
    // One item is a whole create, resolve and delete of an object.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CreateResolveDeleteHandles)->Unit(benchmark::kMillisecond);

// A synchronous check over 10^5 live objects that one stage marks: it marks and scans, deleting nothing.
void BM_CheckHandles(benchmark::State& state)
{
    constexpr int kCount = 100000;
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass(nullptr, "Plain", &Construct<Plain>);
    ClassManager_Z* previous = gData.classManager;
    gData.classManager = &classes;
    std::vector<Handle_Z> handles(kCount);
    for (Handle_Z& handle : handles)
        handle = classes.NewObject(kPlainKey, 0);
    classes.SetMarker(HandleCheckStage::World, [&handles](HandleManager_Z& table) {
        for (const Handle_Z handle : handles)
            table.MarkObjectOfHandle(handle);
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(classes.CheckHandles());
    state.SetItemsProcessed(state.iterations() * kCount);
    // The marker refers to handles, which is destroyed before classes, so it is taken out first.
    classes.SetMarker(HandleCheckStage::World, nullptr);
    gData.classManager = previous;
}
BENCHMARK(BM_CheckHandles)->Unit(benchmark::kMillisecond);

} // namespace
