/*
 * Measures how long the scheduler takes to reach 10,000 objects whose own update is a single
 * addition. A local class manager and a local scheduler stand in gData for the run; the objects
 * are made by class name, given a group, activated, updated in the timed loop and deleted before
 * the earlier globals return.
 */
#include "engine/scene/ManipulatorManager_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Manipulator_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Counter : public Manipulator_Z {
public:
    void Update(float dt) override { sum += dt; }
    float sum = 0.0f;
};

// One frame of the scheduler over 10^4 active manipulators spread over the 30 groups.
void BM_SchedulerFrame(benchmark::State& state)
{
    constexpr int kCount = 10000;
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass(nullptr, "Counter", &Construct<Counter>);
    ManipulatorManager_Z scheduler;
    ClassManager_Z* previousClasses = gData.classManager;
    ManipulatorManager_Z* previousScheduler = gData.manipulatorManager;
    gData.classManager = &classes;
    gData.manipulatorManager = &scheduler;
    std::vector<Handle_Z> handles;
    for (int i = 0; i < kCount; ++i) {
        const Handle_Z handle = classes.NewObject(NameKeyOf("Counter"), 0);
        auto* manipulator = static_cast<Counter*>(classes.Resolve(handle));
        // Groups are dealt in turn: with 30 groups, the first ten get 334 objects and the others
        // 333.
        manipulator->SetGroup(i % kGroupCount);
        manipulator->Activate();
        handles.push_back(handle);
    }
    for (auto _ : state)
        scheduler.Update(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * kCount);
    // Deletion comes before the globals are restored, so whatever it looks up through gData still
    // finds the local managers.
    for (const Handle_Z handle : handles)
        classes.Delete(handle, false);
    gData.manipulatorManager = previousScheduler;
    gData.classManager = previousClasses;
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
