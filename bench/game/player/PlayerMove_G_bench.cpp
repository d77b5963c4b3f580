// The players' movers each frame: four players, each testing its probe point against 500 impact
// volumes (a row of them, one around every player) and stepping its creature mover.
#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/VolumeAgents.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPlayers = 4;
constexpr int kVolumes = 500;

// The whole world for the benchmark, built by the constructor: classes first, then volumes, then
// players. The timed code needs just the movers list; the rest keeps those movers and their
// surroundings alive.
class PlayerVolumeScene {
public:
    PlayerVolumeScene()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        classes->RegisterClass("BaseObject_Z", "PlayerMove_G", &Construct<PlayerMove_G>);
        // Player_G and ImpactVolumeAgent_G name LodAgent_Z and VolumeAgent_Z as their parents, so
        // the script manager registers its classes ahead of them.
        scripts.RegisterClasses();
        classes->RegisterClass("LodAgent_Z", "Player_G", &Construct<Player_G>);
        ImpactVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "ImpactVolumeAgent_G", &Construct<ImpactVolumeAgent_G>);
        // Volumes stand 4 apart along x, from 0 to 1996. Players stand 100 apart, so they share
        // their centres with volumes 0, 25, 50 and 75.
        for (int i = 0; i < kVolumes; ++i)
            AddVolume(Vec3f(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
        for (int i = 0; i < kPlayers; ++i)
            AddPlayer(Vec3f(static_cast<float>(i) * 100.0f, 0.0f, 0.0f));
    }
    ~PlayerVolumeScene()
    {
        // Instances() is reached through the class and not through this scene, so it is emptied
        // here. The objects are deleted next, while their classes and behaviours are still
        // registered, and the registrations go last.
        ImpactVolumeAgent_G::Instances().Reset();
        classes.DeleteAll();
        ImpactVolumeAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }
    PlayerVolumeScene(const PlayerVolumeScene&) = delete;
    PlayerVolumeScene& operator=(const PlayerVolumeScene&) = delete;

    Node_Z& NodeAt(const Vec3f& at)
    {
        auto& node = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        node.SetPosition(at);
        node.Update();
        return node;
    }
    void AddVolume(const Vec3f& centre)
    {
        Node_Z& node = NodeAt(centre);
        auto& volume = *dynamic_cast<CollisionVol_Z*>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0).Get());
        VolumeBox box;
        // A plain scale of 1.5 on the three axes; the node gives the box its place. The inverse is
        // stored beside it, with 1 / 1.5 = 0.667 on the diagonal, and must be computed again
        // whenever the transform changes.
        box.transform = Mat4x4::Identity();
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = 1.5f;
        box.inverse = Mat4x4::Invert(box.transform);
        volume.GetData().boxes.push_back(box);
        volume.flags = 0;
        node.SetObject(&volume);
        // NodeAt updated the node before it had an object, so it is updated again with the volume
        // attached.
        node.Update();
        Handle_Z handle;
        scripts.NewAgentByClassName("ImpactVolumeAgent_G", nullptr, handle);
        auto& agent = *dynamic_cast<ImpactVolumeAgent_G*>(handle.Get());
        // The agent gets its node before it joins the world, so it enters with its volume in
        // place.
        agent.SetNode(node.GetHandle());
        agent.AddToWorld(Handle_Z());
    }
    void AddPlayer(const Vec3f& at)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName("Player_G", nullptr, handle);
        auto& player = *dynamic_cast<Player_G*>(handle.Get());
        player.SetNode(NodeAt(at).GetHandle());
        // A borrowed pointer, good until the destructor deletes the objects.
        movers.push_back(dynamic_cast<PlayerMove_G*>(player.GetMove().Get()));
    }

    TestClassManager classes;
    ABC_ScriptManager scripts;
    Mat4x4Buffer_Z pool;
    // Declared after the pool it points to, so it is destroyed first. Members are built before the
    // constructor's body runs, so the nodes made there find the pool in gData.
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    std::vector<PlayerMove_G*> movers;
};

void BM_PlayerMoversWithFiveHundredVolumes(benchmark::State& state)
{
    PlayerVolumeScene scene;
    // Nothing is put back between iterations: a mover goes on from the state its last update left.
    for (auto _ : state) {
        for (PlayerMove_G* move : scene.movers)
            move->Update(0.02f);
        benchmark::DoNotOptimize(scene.movers[0]->moveFlags);
    }
    // An item is one mover's update, so a pass counts four, whatever the number of volumes.
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_PlayerMoversWithFiveHundredVolumes);

} // namespace
