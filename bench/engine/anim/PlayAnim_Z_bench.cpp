/*
 * Times two animation player classes on the same crowd, so that their figures can be compared. A
 * scene object publishes its managers in gData, builds the clips and the skeletons through the
 * class manager, and starts three clips on each player, one per channel. The shared run function
 * then updates the players once per iteration and swaps the fired lists. Skeletons and clips meet
 * through bone name keys made by one helper.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/PlayBlendAnim_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kPlayerBenchSkeletons = 100;
constexpr int kPlayerBenchBones = 60;
constexpr int kPlayerBenchChannels = 3;

template <class T>
BaseObject_Z* ConstructForPlayerBench()
{
    return new T();
}

// Used by both the skeleton and the clips, so a track carries the same key as the bone it is meant
// for.
std::string PlayerBenchBoneName(int i)
{
    return "BENCHBONE" + std::to_string(i);
}

/// A chain of 60 bones, each one the child of the one before.
SkelPayload PlayerBenchSkeleton()
{
    SkelPayload payload;
    for (int i = 0; i < kPlayerBenchBones; ++i) {
        SkelPayload::Bone bone;
        bone.nameKey = NameKeyOf(PlayerBenchBoneName(i).c_str());
        // The ends of the chain fall out of the arithmetic: bone 0 gets parent -1 and bone 59 gets
        // child -1, both meaning none.
        bone.parent = i - 1;
        bone.firstChild = i + 1 < kPlayerBenchBones ? i + 1 : -1;
        bone.localPosition = {0.0f, 0.1f, 0.0f};
        payload.bones.push_back(bone);
    }
    return payload;
}

/// Every bone moved and turned over two seconds, looping, with a few keys per track.
void FillPlayerBenchAnimation(Animation_Z& animation, float phase)
{
    animation.duration = 2.0f;
    animation.flags = Animation_Z::kFlagLoops;
    for (int i = 0; i < kPlayerBenchBones; ++i) {
        BoneTrack track;
        track.boneName = NameKeyOf(PlayerBenchBoneName(i).c_str());
        // All bones share one pool, and a track is a first index and a count. The index must be
        // read before this bone's keys are added: bone 3 finds 15 keys there and gets {15, 5}. The
        // last bone starts at 295, well inside 16 bits.
        track.position = {static_cast<uint16_t>(animation.pools.position.keys.GetCount()), 5};
        track.rotation = {static_cast<uint16_t>(animation.pools.rotation.GetCount()), 5};
        for (int k = 0; k < 5; ++k) {
            // Keys at 0, 0.5, 1, 1.5 and 2 seconds, so the fifth lies exactly on the duration set
            // above. A change to the key count has to keep this in step with the counts in the
            // tracks.
            const float t = 0.5f * static_cast<float>(k);
            FixedVectorKey position{t, {}, {}, {}, 0};
            position.value[0] = KeyTrack_ToFixed(0.1f * static_cast<float>(k) + phase);
            animation.pools.position.keys.Add(position);
            PackedRotationKey rotation{t, {}};
            RotationKey_Pack(Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.2f * static_cast<float>(k) + phase), rotation.q);
            animation.pools.rotation.Add(rotation);
        }
        animation.boneTracks.push_back(track);
    }
    animation.PostLink();
}

/// 100 skeletons on nodes, each with a player of the class playing three animations.
class PlayerBenchScene {
public:
    explicit PlayerBenchScene(const char* playerClass)
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.animationManager = &animations;
        gData.classManager = &classes;
        classes.Init();
        // The base class is registered first, with no constructor function, since the five classes
        // below name it as their parent.
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForPlayerBench<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "Skel_Z", &ConstructForPlayerBench<Skel_Z>);
        classes.RegisterClass("ResourceObject_Z", "Animation_Z", &ConstructForPlayerBench<Animation_Z>);
        classes.RegisterClass("ResourceObject_Z", "PlayAnim_Z", &ConstructForPlayerBench<PlayAnim_Z>);
        classes.RegisterClass("ResourceObject_Z", "PlayBlendAnim_Z", &ConstructForPlayerBench<PlayBlendAnim_Z>);
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, PlayerBenchSkeleton());
        // The clips are made once and shared by all players, with phases 0, 0.1 and 0.2 so that
        // the channels hold different poses.
        Handle_Z clips[kPlayerBenchChannels];
        for (int c = 0; c < kPlayerBenchChannels; ++c) {
            auto* clip = Make<Animation_Z>("Animation_Z", ("BENCHCLIP" + std::to_string(c)).c_str());
            FillPlayerBenchAnimation(*clip, 0.1f * static_cast<float>(c));
            clips[c] = clip->GetHandle();
        }
        for (int s = 0; s < kPlayerBenchSkeletons; ++s) {
            const std::string suffix = std::to_string(s);
            auto* skel = Make<Skel_Z>("Skel_Z", ("BENCHSKEL" + suffix).c_str());
            ByteReader cursor(bytes.data(), bytes.size());
            // Leaving here keeps ready false, which the caller must test. The constructor has
            // still completed, so the destructor runs and clears up whatever was built.
            if (!skel || !skel->Load(cursor))
                return;
            skel->LinkHandles();
            auto* node = Make<Node_Z>("Node_Z", ("BENCHNODE" + suffix).c_str());
            node->datas = skel;
            auto* player = Make<BasePlayAnim_Z>(playerClass, ("BENCHPLAYER" + suffix).c_str());
            player->SetTarget(node->GetHandle());
            // Channels 1 and 2 get partial weights; the weight of channel 0 is left as the player
            // was created with it.
            player->SetLayerWeight(0.5f, 1);
            player->SetLayerWeight(0.25f, 2);
            for (int c = 0; c < kPlayerBenchChannels; ++c)
                player->PlayByKey(clips[c], c, false, 0.0f);
            players.push_back(player);
            nodes.push_back(node);
        }
        ready = true;
    }
    ~PlayerBenchScene()
    {
        // The nodes let go of their skeletons first, because the loop below deletes in index order
        // and may reach a skeleton before the node that points to it.
        for (Node_Z* node : nodes)
            node->datas = nullptr;
        // Deletes whatever still lives in the manager, clips and players included, while the gData
        // slots are still filled. Entries without an object or with generation 0 are passed over.
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        gData.classManager = nullptr;
        gData.animationManager = nullptr;
        gData.matrixBuffer2 = nullptr;
        gData.matrixBuffer1 = nullptr;
    }
    PlayerBenchScene(const PlayerBenchScene&) = delete;
    PlayerBenchScene& operator=(const PlayerBenchScene&) = delete;

    template <class T>
    T* Make(const char* className, const char* name)
    {
        // A null result means that the object was not made or is not a T.
        return dynamic_cast<T*>(classes.NewNamedObject(NameKeyOf(className), NameKeyOf(name)).Get());
    }

    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    AnimationManager_Z animations;
    ClassManager_Z classes;
    // Plain pointers into objects that the class manager holds; the destructor deletes them
    // through their handles, not through these lists.
    std::vector<BasePlayAnim_Z*> players;
    std::vector<Node_Z*> nodes;
    bool ready = false;
};

void RunPlayerBench(benchmark::State& state, const char* playerClass)
{
    PlayerBenchScene scene(playerClass);
    if (!scene.ready) {
        state.SkipWithError("the bench skeletons do not load");
        return;
    }
    for (auto _ : state) {
        for (BasePlayAnim_Z* player : scene.players)
            player->Update(1.0f / 60.0f);
        // Once per frame, after all players have been updated, and inside the timed part.
        scene.animations.SwapFiredLists();
    }
    // One item is one bone on one channel, 18,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kPlayerBenchSkeletons * kPlayerBenchBones * kPlayerBenchChannels);
}

} // namespace

// A crowd's frame: 100 skeletons of 60 bones, three channels each.
static void BM_PlayAnimCrowdFrame(benchmark::State& state)
{
    RunPlayerBench(state, "PlayAnim_Z");
}
BENCHMARK(BM_PlayAnimCrowdFrame);

static void BM_PlayBlendAnimCrowdFrame(benchmark::State& state)
{
    RunPlayerBench(state, "PlayBlendAnim_Z");
}
BENCHMARK(BM_PlayBlendAnimCrowdFrame);
