/*
 * Times advancing many node animations of one world by a sixtieth of a second. The fixture makes a
 * world, then pairs of a node and an animation that targets it, fills in keys, an event and flags
 * by hand, and adds each animation to the world. The class manager, matrix pools and animation
 * manager belong to the fixture and are reached through gData while it lives.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/World_Z.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Gives RegisterClass a plain function for each type; the object comes from new and is returned as
// its base class.
template <class T>
BaseObject_Z* ConstructForNodeAnimBench()
{
    return new T();
}

/// 500 looping node animations of a world, each turning and moving its own node with an event
/// per pass, as a level's doors, lifts and fans do.
class NodeAnimBenchWorld {
public:
    explicit NodeAnimBenchWorld(int count)
    {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        classes.Init();
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForNodeAnimBench<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "AnimFrame_Z", &ConstructForNodeAnimBench<AnimFrame_Z>);
        classes.RegisterClass("ResourceObject_Z", "World_Z", &ConstructForNodeAnimBench<World_Z>);
        gData.classManager = &classes;
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.animationManager = &animations;
        world = dynamic_cast<World_Z*>(classes.NewNamedObject(NameKeyOf("World_Z"), NameKeyOf("BENCH")).Get());
        for (int i = 0; i < count; ++i) {
            // The running number gives each node, and below each animation, a name of its own to
            // be keyed by.
            const std::string name = "NODE" + std::to_string(i);
            auto* node = dynamic_cast<Node_Z*>(classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name.c_str())).Get());
            const std::string animName = "ANIM" + std::to_string(i);
            auto* anim = dynamic_cast<AnimFrame_Z*>(
                classes.NewNamedObject(NameKeyOf("AnimFrame_Z"), NameKeyOf(animName.c_str())).Get());
            anim->target = node->GetHandle();
            // Durations run from 2.00 to 2.49 seconds, each shared by ten of 500 animations, so
            // the passes drift apart and do not all end in the same frame.
            anim->data.duration = 2.0f + 0.01f * static_cast<float>(i % 50);
            for (int k = 0; k < 8; ++k) {
                // The eight keys lie at 0, 0.25 and so on to 1.75, in rising order and before the
                // end of even the shortest animation.
                const float t = 0.25f * static_cast<float>(k);
                anim->data.position.keys.Add({t, {t, 0.0f, static_cast<float>(k % 2)}, {}, {}});
                PackedRotationKey key{t, {}};
                // Even keys hold (0, 0, 0, 1) and odd keys two equal parts of 0.7071, both of unit
                // length. Neighbouring keys therefore differ, and each span has a real rotation to
                // blend.
                RotationKey_Pack(Quat(0.0f, (k % 2) ? 0.70710678f : 0.0f, 0.0f, (k % 2) ? 0.70710678f : 1.0f), key.q);
                anim->data.rotation.Add(key);
            }
            // The event time of 1.0 falls inside every duration used here.
            anim->data.events.push_back({1.0f, {{50, 0, 0, 0.0f, 0, Handle_Z()}}});
            anim->data.flags = AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying | AnimFrame_Z::kLinksOn;
            // The animation is added last, when its target, keys, event and flags are all in
            // place.
            World_AddNodeAnim(*world, anim->GetHandle());
        }
    }
    ~NodeAnimBenchWorld()
    {
        // Walks the whole handle table, so the world, nodes and animations are deleted without a
        // list of their own. Entries without an object or with generation 0 are skipped; for the
        // others the handle is rebuilt from index and generation. The globals are still set during
        // this.
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        // The pointers return to null and not to earlier values, so two of these fixtures must not
        // overlap.
        gData.animationManager = nullptr;
        gData.matrixBuffer2 = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.classManager = nullptr;
    }

    ClassManager_Z classes;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    AnimationManager_Z animations;
    World_Z* world = nullptr;
};

void BM_WorldAdvanceNodeAnims(benchmark::State& state)
{
    NodeAnimBenchWorld bench(500);
    for (auto _ : state) {
        World_AdvanceNodeAnims(*bench.world, 1.0f / 60.0f);
        // The swap is part of the timed frame. At this step a pass lasts about 120 to 150 frames,
        // so in most frames a given animation does not reach its event.
        bench.animations.SwapFiredLists();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_WorldAdvanceNodeAnims);

} // namespace
