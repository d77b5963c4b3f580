/*
 * Times one 60 Hz step of a cut-scene player over a synthetic scene. The scene installs its own
 * managers in the globals, registers the classes, fills an Rtc_Z with entries and tracks, and then
 * binds and starts a player on it. The benchmark advances that player and rewinds it shortly
 * before the end, so the steps keep falling on keyed time. The globals must be in place before any
 * object is made, and the player is unbound before they are cleared.
 */
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/RtcPlayer_Z.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

namespace {

constexpr int kRtcBenchObjects = 50;
constexpr int kRtcBenchCameras = 4;
constexpr float kRtcBenchDuration = 60.0f;

// Factory handed to RegisterClass, through which the class manager makes objects from a class
// name.
template <class T>
BaseObject_Z* ConstructForRtcBench()
{
    return new T();
}

VectorKey RtcBenchKey(float time, float value)
{
    VectorKey key{};
    // Key times are stored as whole frames; the cast drops any fraction.
    key.frame = static_cast<int16_t>(time / kVectorKeyFrame);
    key.value = {value, 0.5f * value, -value};
    return key;
}

FixedScalarKey RtcBenchScalar(float time, float value)
{
    // The key starts with its time and zeroed fields; KeyTrack_SetFixedValue then writes the value
    // in the track's packed form.
    FixedScalarKey key{time, 0, 0, 0, 0};
    KeyTrack_SetFixedValue(key, value);
    return key;
}

/// A cut-scene of 50 moving objects (a key a second, an event every 2 s) and 4 cameras, bound
/// and started.
class RtcBenchScene {
public:
    RtcBenchScene()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.classManager = &classes;
        gData.manipulatorManager = &scheduler;
        classes.Init();
        // Registered without a factory, since it serves here only as the parent named by the four
        // classes below.
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForRtcBench<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "Camera_Z", &ConstructForRtcBench<Camera_Z>);
        classes.RegisterClass("ResourceObject_Z", "Rtc_Z", &ConstructForRtcBench<Rtc_Z>);
        classes.RegisterClass("ResourceObject_Z", "RtcPlayer_Z", &ConstructForRtcBench<RtcPlayer_Z>);
        father = classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("RTCBENCHFATHER"));
        auto* rtc = static_cast<Rtc_Z*>(classes.NewNamedObject(NameKeyOf("Rtc_Z"), NameKeyOf("RTCBENCH")).Get());
        rtc->data.duration = kRtcBenchDuration;
        // Entries 0 to 49 become moving objects and 50 to 53 cameras. Every entry has a node, and
        // its index in the list equals i, which is what the tracks store to refer to it.
        for (int i = 0; i < kRtcBenchObjects + kRtcBenchCameras; ++i) {
            const std::string name = "RTCBENCHNODE" + std::to_string(i);
            auto* node = static_cast<Node_Z*>(classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name.c_str())).Get());
            RtcObjectEntry entry;
            entry.node = node->GetHandle();
            entry.objectId = i;
            rtc->data.entries.push_back(entry);
            // Camera entries take their slot by subtracting 50, so entry 52 uses cameras[2], and
            // they skip the object track below.
            if (i >= kRtcBenchObjects) {
                cameras[i - kRtcBenchObjects] =
                    classes.NewNamedObject(NameKeyOf("Camera_Z"), NameKeyOf(("RTCBENCHCAM" + name).c_str()));
                node->SetObject(static_cast<Object_Z*>(cameras[i - kRtcBenchObjects].Get()));
                RtcCameraTrack camera;
                camera.entry = static_cast<int16_t>(i);
                camera.cameraKey = static_cast<uint32_t>(i);
                // Keys at seconds 0 to 59, so the last one lies a second before the end of the
                // scene.
                for (int k = 0; k < 60; ++k) {
                    camera.fieldOfView.keys.Add(RtcBenchScalar(static_cast<float>(k), 0.8f + 0.01f * static_cast<float>(k)));
                    camera.farDistance.keys.Add({static_cast<float>(k), 500.0f, 0.0f, 0.0f});
                }
                // The track is handed over by move, so it must not be read after this line.
                rtc->data.cameraTracks.push_back(std::move(camera));
                rtc->data.cameraTargets.push_back(i - kRtcBenchObjects);
                continue;
            }
            RtcObjectTrack track;
            track.entry = static_cast<int16_t>(i);
            for (int k = 0; k < 60; ++k) {
                const float t = static_cast<float>(k);
                // Object 3 at second 10 gets the position (4, 2, -4): neighbouring objects follow
                // the same path, one unit apart in x.
                track.position.keys.Add(RtcBenchKey(t, 0.1f * t + static_cast<float>(i)));
                PackedRotationKey rotation{t, {}};
                // The angle grows by 0.05 radians a key and ends at 2.95, just under half a turn.
                RotationKey_Pack(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.05f * t), rotation.q);
                track.rotation.Add(rotation);
                // Even seconds only, which gives 30 events on each track.
                if (k % 2 == 0)
                    track.events.push_back({t, {{60, 0, 0, 0.0f, 0, Handle_Z()}}});
            }
            rtc->data.objectTracks.push_back(std::move(track));
        }
        player = static_cast<RtcPlayer_Z*>(classes.NewNamedObject(NameKeyOf("RtcPlayer_Z"), NameKeyOf("RTCBENCHPLAYER")).Get());
        // Binding comes after the last entry and track is added, and Start comes after binding.
        player->BindObjects(Handle_Z(), rtc->GetHandle(), Handle_Z(), father, -1);
        player->Start();
    }
    ~RtcBenchScene()
    {
        // Runs while the managers are still installed in the globals and the members are still
        // alive.
        player->Unbind();
        gData.manipulatorManager = nullptr;
        gData.classManager = nullptr;
        gData.matrixBuffer2 = nullptr;
        gData.matrixBuffer1 = nullptr;
    }

    // Members are destroyed in reverse order, so the class manager goes before the scheduler and
    // the matrix pools declared above it.
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ManipulatorManager_Z scheduler;
    ClassManager_Z classes;
    Handle_Z father;
    Handle_Z cameras[kRtcBenchCameras];
    // Made through the class manager, so this pointer is not deleted here.
    RtcPlayer_Z* player = nullptr;
};

} // namespace

static void BM_RtcPlayerUpdate(benchmark::State& state)
{
    RtcBenchScene scene;
    for (auto _ : state) {
        // Rewinds at 59 s so that the scene does not run out during the loop. At 60 steps a second
        // this happens about once in 3,540 updates, and the seek is part of the measured time.
        if (scene.player->GetTime() >= kRtcBenchDuration - 1.0f)
            scene.player->SeekTo(0.0f);
        scene.player->Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.player->GetTime());
    }
}
BENCHMARK(BM_RtcPlayerUpdate);
