/*
 * Times ObjectsGame_Z::Update over 2,000 movers whose only behaviour is a steady drift. The
 * benchmark puts its own pools, class manager and scheduler into gData, creates each mover with
 * its node through the class manager, and restores the old globals once everything is deleted.
 */
#include "engine/play/ObjectsGame_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A mover that drifts along x, so that every step moves and refreshes its node.
class DriftMove : public ObjectMove_Z {
public:
    void StartMove(const Vec3f& position, Vec3f& target, Vec3f& speed, float step) override
    {
        // The target is always a little ahead of the current position, about 0.033 for a step of
        // 1/30, so no mover ever comes to rest. The speed is reset to a default vector each time.
        target = position + Vec3f(step, 0.0f, 0.0f);
        speed = Vec3f();
    }
};

// One update of a game's object lists over 2,000 active movers, each on its own node.
void BM_ObjectStep(benchmark::State& state)
{
    constexpr int kCount = 2000;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
    classes.RegisterClass(nullptr, "DriftMove", &Construct<DriftMove>);
    classes.RegisterClass(nullptr, "ObjectsGame_Z", &Construct<ObjectsGame_Z>);
    ManipulatorManager_Z scheduler;
    Mat4x4Buffer_Z* previousPools[2] = {gData.matrixBuffer1, gData.matrixBuffer2};
    ClassManager_Z* previousClasses = gData.classManager;
    ManipulatorManager_Z* previousScheduler = gData.manipulatorManager;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    gData.classManager = &classes;
    gData.manipulatorManager = &scheduler;
    {
        std::vector<Handle_Z> made;
        made.push_back(classes.NewObject(NameKeyOf("ObjectsGame_Z"), 0));
        auto* lists = static_cast<ObjectsGame_Z*>(classes.Resolve(made.back()));
        for (int i = 0; i < kCount; ++i) {
            made.push_back(classes.NewObject(NameKeyOf("DriftMove"), 0));
            auto* move = static_cast<DriftMove*>(classes.Resolve(made.back()));
            made.push_back(classes.NewObject(NameKeyOf("Node_Z"), 0));
            // The node was pushed last, so made.back() is its handle here; the mover's own handle
            // now sits one place earlier.
            move->SetNode(made.back());
            move->Activate();
            lists->AddObject(move->GetHandle());
        }
        for (auto _ : state)
            lists->Update(1.0f / 30.0f);
        state.SetItemsProcessed(state.iterations() * kCount);
        // The objects are deleted while gData still points at the managers they were created
        // under.
        for (const Handle_Z handle : made)
            classes.Delete(handle, false);
    }
    gData.manipulatorManager = previousScheduler;
    gData.classManager = previousClasses;
    gData.matrixBuffer1 = previousPools[0];
    gData.matrixBuffer2 = previousPools[1];
}
BENCHMARK(BM_ObjectStep)->Unit(benchmark::kMicrosecond);

} // namespace
