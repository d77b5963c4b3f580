/*
 * Times two parts of the vehicle sound code: the complete per-frame update on a recording sound
 * manager, and the building of the engine curves alone. The first needs a body with a sound bank,
 * which the fixture class sets up together with the global slots it depends on and takes down
 * again in its destructor. The second works on a bare vehicle with a few parameters and needs none
 * of that.
 */
#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/support/RecordingSoundManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

/// The player's vehicle with a bank of looping samples for sounds 2 to 98 on a recording sound
/// manager, every group switched on, its engine in the middle of its range.
class SoundBenchVehicle {
public:
    SoundBenchVehicle()
    {
        // The slots are filled before any object is created, and they point at members of this
        // fixture.
        gData.matrixBuffer1 = &nodePool;
        gData.classManager = &classes;
        gData.soundManager = &sounds;
        classes.Init();
        classes.RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes.RegisterClass("BaseObject_Z", "Agent_Z", &Construct<Agent_Z>);
        bodyObject = dynamic_cast<Object_Z*>(classes.NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("BODY")).Get());
        body = dynamic_cast<Node_Z*>(classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("BODY_NODE")).Get());
        auto* agent = dynamic_cast<Agent_Z*>(classes.NewNamedObject(NameKeyOf("Agent_Z"), NameKeyOf("BODY_AGENT")).Get());
        body->SetObject(bodyObject);
        agent->SetNode(body->GetHandle());
        std::vector<std::pair<int32_t, Handle_Z>> members;
        for (int32_t sound = 2; sound <= 98; ++sound) {
            const std::string name = "SND_" + std::to_string(sound);
            const Handle_Z sample = classes.NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf(name.c_str()));
            // Each sample goes into the bank under its sound number and also into the list of
            // sounds that the recording manager treats as looping.
            members.emplace_back(sound, sample);
            sounds.looping.push_back(sample);
        }
        // The bank is filed under the name key of the body's object, the same object that the body
        // node carries.
        sounds.AddBank(bodyObject->GetNameKey(), members);
        mixer.MakeCurrent();
        vehicle.bodyNode = agent->GetHandle();
        vehicle.isPlayerVehicle = 1;
        // Entries 635 to 641 rise from 1000 to 7000, so the engine speed of 4000 set below equals
        // the fourth of them.
        for (int32_t i = 0; i < 7; ++i)
            vehicle.params[635 + i] = 1000.0f * static_cast<float>(i + 1);
        vehicle.params[643] = 0.9f;
        vehicle.params[648] = 0.9f;
        vehicle.params[323] = 7000.0f;
        vehicle.params[324] = 800.0f;
        vehicle.engineSpeed = 4000.0f;
        vehicle.engineLoad = 0.5f;
    }
    // The sounds are released first, while the sound and class managers are still in their slots.
    // The body then drops its object, and the slots are emptied before the members they point at
    // are destroyed.
    ~SoundBenchVehicle()
    {
        vehicle.ReleaseSounds();
        body->SetObject(nullptr);
        gData.soundManager = nullptr;
        gData.classManager = nullptr;
        gData.matrixBuffer1 = nullptr;
    }
    // A copy would hold pointers to the first fixture's objects, and its destructor would empty
    // the shared slots a second time.
    SoundBenchVehicle(const SoundBenchVehicle&) = delete;
    SoundBenchVehicle& operator=(const SoundBenchVehicle&) = delete;

    Mat4x4Buffer_Z nodePool;
    ClassManager_Z classes;
    RecordingSoundManager sounds;
    Game_SoundMgr mixer;
    Object_Z* bodyObject = nullptr;
    Node_Z* body = nullptr;
    MVehicle_G vehicle;
};

// One frame of the player's vehicle's sounds: the engine layers, every group and all 96 channels
// selected and updated, the engine's voices playing.
void BM_UpdateSoundsPlayerVehicle(benchmark::State& state)
{
    SoundBenchVehicle bench;
    // One update before the loop keeps the work of the first frame out of the timing.
    bench.vehicle.UpdateSounds(1.0f / 60.0f);
    for (auto _ : state) {
        // The speed climbs by 10 a frame from 4000 to 6010, then drops to 2000 and climbs again,
        // so later sweeps take 402 frames each.
        bench.vehicle.engineSpeed = bench.vehicle.engineSpeed > 6000.0f ? 2000.0f : bench.vehicle.engineSpeed + 10.0f;
        bench.vehicle.UpdateSounds(1.0f / 60.0f);
        benchmark::DoNotOptimize(bench.vehicle.soundChannels[0].volume);
    }
}
BENCHMARK(BM_UpdateSoundsPlayerVehicle);

// The six layers' curves of a model, as "UpdateSoundParameters" and the arming build them.
void BM_BuildEngineCurves(benchmark::State& state)
{
    MVehicle_G vehicle;
    for (int32_t i = 0; i < 7; ++i)
        vehicle.params[635 + i] = 1000.0f * static_cast<float>(i + 1);
    vehicle.params[643] = 0.9f;
    vehicle.params[648] = 0.9f;
    for (auto _ : state) {
        // The parameters do not change between iterations, so each pass rebuilds the same curves.
        vehicle.BuildEngineCurves();
        benchmark::DoNotOptimize(vehicle.engineCurves[3].volume[40]);
    }
}
BENCHMARK(BM_BuildEngineCurves);

} // namespace
