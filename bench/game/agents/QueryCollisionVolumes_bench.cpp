// A character's light, each frame: the smallest light volume around a point, among 400 light
// volumes (two nested at each of 200 places) in a world's collision grid.
#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "game/agents/VolumeAgents.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A world of 1,000 by 1,000 units in cells of 100 whose nodes are the light volumes.
class LightQueryWorld : public NodeWorld {
public:
    LightQueryWorld()
    {
        display.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.SetRole(SeadRole::Collision);
        // Takes world slot 0, the index that GetWorldIndex reports and that Add passes to
        // SetWorld; the destructor empties the slot again.
        NodeWorld::Set(0, this);
    }
    ~LightQueryWorld() override { NodeWorld::Set(0, nullptr); }
    int16_t GetWorldIndex() const override { return 0; }
    SeadHandle_Z* GetDisplayGrid() override { return &display; }
    SeadHandle_Z* GetCollisionGrid() override { return &collision; }

    SeadHandle_Z display;
    SeadHandle_Z collision;
};

class LightQueryScene {
public:
    // The body runs after all members are built, so the world slot and the matrix pool are already
    // set. Parents are registered ahead of the classes that name them.
    LightQueryScene()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        scripts.RegisterClasses();
        LightVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "LightVolumeAgent_G", &Construct<LightVolumeAgent_G>);
    }
    ~LightQueryScene()
    {
        // Objects are deleted first, while the behaviours, the world and the matrix pool they may
        // use are still there.
        classes.DeleteAll();
        LightVolumeAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }
    LightQueryScene(const LightQueryScene&) = delete;
    LightQueryScene& operator=(const LightQueryScene&) = delete;

    // Builds one light volume: a node carrying a box, and an agent tied to that node. The node is
    // placed, given its volume and updated before it enters world 0, and the agent gets its node
    // before it is added to the world.
    void Add(const Vec3f& centre, float side)
    {
        auto& node = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        auto& volume = *dynamic_cast<CollisionVol_Z*>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0).Get());
        VolumeBox box;
        box.transform = Mat4x4::Identity();
        // The side goes on the diagonal, so the box is scaled evenly on all three axes with no
        // rotation; the inverse is taken once the scale is complete.
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = side;
        box.inverse = Mat4x4::Invert(box.transform);
        volume.GetData().boxes.push_back(box);
        volume.bounds[3] = side;
        volume.flags = 0;
        node.SetPosition(centre);
        node.SetObject(&volume);
        node.Update();
        node.SetWorld(0);
        Handle_Z handle;
        scripts.NewAgentByClassName("LightVolumeAgent_G", nullptr, handle);
        auto& agent = *dynamic_cast<LightVolumeAgent_G*>(handle.Get());
        agent.SetNode(node.GetHandle());
        agent.AddToWorld(Handle_Z());
    }

    // Declared first and so destroyed last. The slot at the end goes first, which takes the pool
    // out of the globals before the pool itself is destroyed.
    TestClassManager classes;
    LightQueryWorld world;
    ABC_ScriptManager scripts;
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
};

void BM_QueryCollisionVolumes(benchmark::State& state)
{
    LightQueryScene scene;
    for (int i = 0; i < 200; ++i) {
        // Twenty columns 50 units apart and ten rows 100 apart, all inside the map: place 27 is at
        // (375, 0, 150).
        const Vec3f place{static_cast<float>(i % 20) * 50.0f + 25.0f, 0.0f, static_cast<float>(i / 20) * 100.0f + 50.0f};
        // Both volumes share a centre, so a point inside the small one is also inside the large
        // one and the query has to choose between them.
        scene.Add(place, 40.0f);
        scene.Add(place, 12.0f);
    }
    float x = 0.0f;
    int found = 0;
    for (auto _ : state) {
        // The point moves 3 units a frame and returns to 0 after passing 1000. Its z of 450 is the
        // centre line of the fifth row, so the walk passes through that row's volumes.
        x = x > 1000.0f ? 0.0f : x + 3.0f;
        found += QueryCollisionVolumes(scene.world, {x, 0.0f, 450.0f}) != nullptr ? 1 : 0;
    }
    // Using the count after the loop keeps the query results from being optimised away.
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_QueryCollisionVolumes);

} // namespace
