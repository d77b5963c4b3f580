// Evaluating the level's condition switches after a mission change: 2,000 records of four entries
// each (mission records, a race start event, a stop), half of them with sons, over 2,000 nodes
// under one root, with the mission state flipping every pass so that nodes are hidden and shown.
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/items/IT_Condition.h"
#include "game/items/ItemServices.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 2000;

/// One open mission whose won flag the benchmark flips.
class FlippingServices : public ItemServices {
public:
    // MISSION_GLOBAL2 and RACE1 get reference 0, which the two queries below answer with false. So
    // the conditions on MISSION_GLOBAL2 see a mission that is neither open nor won.
    int32_t FindMissionReference(NameKey_Z key) override { return key == NameKeyOf("MISSION_GLOBAL1") ? 1 : 0; }
    bool IsMissionOpen(int32_t reference) override { return reference == 1; }
    bool IsMissionWon(int32_t reference) override { return reference == 1 && won; }
    bool won = false;
};

void ConditionEvaluationOfTwoThousandRecordsAfterAMissionChange(benchmark::State& state)
{
    // The matrix pools are in their slots before the first node is made.
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    classes.RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
    FlippingServices services;
    ItemServices::Install(&services);
    // Two texts serve all the records: even-numbered nodes link to this one and odd-numbered nodes
    // to withSons, 1,000 each.
    UserDefine_Z plain;
    plain.SetText("CONDITION_OBJECT\nDEFAULTHIDE\nUNHIDE_M_OPEN MISSION_GLOBAL1\nHIDE_M_WON MISSION_GLOBAL1\n"
                  "STOP_M_START RACE1\nHIDE_M_CLOSED MISSION_GLOBAL2\n");
    UserDefine_Z withSons;
    withSons.SetText("CONDITION_OBJECT SONS\nUNHIDE_M_WON MISSION_GLOBAL1\nHIDE_M_NOTOPEN MISSION_GLOBAL1\n"
                     "HIDE_M_START RACE1\nUNHIDE_LAUNCHED_FROM_STORY\n");
    {
        auto& root = *static_cast<Node_Z*>(classes.NewObject(NameKeyOf("Node_Z"), 0).Get());
        for (int i = 0; i < kRecords; ++i) {
            const Handle_Z handle = classes.NewObject(NameKeyOf("Node_Z"), 0);
            auto& node = *static_cast<Node_Z*>(handle.Get());
            // The odd nodes also get a child below, so that SONS has something to act on. With the
            // root that makes 1 + 2,000 + 1,000 = 3,001 nodes.
            node.linkedObject = i % 2 == 0 ? &plain : &withSons;
            Node_Z::AttachTo(handle, root, false);
            if (i % 2 != 0)
                Node_Z::AttachTo(classes.NewObject(NameKeyOf("Node_Z"), 0), node, false);
        }
        IT_Condition conditions;
        // The tree and its texts are complete by now; the scan runs once, outside the timed loop.
        conditions.Scan(root.GetHandle(), false);
        ConditionContext start;
        start.eventKind = 6;
        // The same name as in the START entries of both texts.
        start.missionKey = NameKeyOf("RACE1");
        for (auto _ : state) {
            // Flipped before evaluating, so the first pass sees the mission won, the second not
            // won, and so on. One iteration holds two evaluations, one with the start event and
            // one without it, so the reported time is for both.
            services.won = !services.won;
            conditions.EvaluateWith(start);
            conditions.Evaluate(0);
            benchmark::DoNotOptimize(conditions.Records()[0].lastOutcome);
        }
        // Read from the scanned list, not from kRecords, so the report shows how many records the
        // scan really made.
        state.counters["records"] = static_cast<double>(conditions.Records().GetCount());
    }
    // The block above has ended, so the conditions are gone before the services and the global
    // slots are cleared.
    ItemServices::Install(nullptr);
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
}
BENCHMARK(ConditionEvaluationOfTwoThousandRecordsAfterAMissionChange);

} // namespace
