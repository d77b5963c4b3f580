// The ground props while the camera drives along a road at 20 metres a second, 30 frames a second:
// a straight road 8 m wide without ground bits through ground of the first kind, three kinds of
// 128 pooled props each, the camera 2 m up looking along the road.
#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineClasses.h"
#include "engine/maths/Segment.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "game/gps/ProGroundMgr_G.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A world of 1,000 by 1,000 units in cells of 100.
class RoadWorld : public NodeWorld {
public:
    // The grids are set up before the world is entered in slot 0, the index GetWorldIndex returns
    // and the nodes pass to SetWorld.
    RoadWorld()
    {
        display.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.SetRole(SeadRole::Collision);
        NodeWorld::Set(0, this);
    }
    // Empties the slot so that it does not keep pointing at a destroyed world.
    ~RoadWorld() override { NodeWorld::Set(0, nullptr); }
    int16_t GetWorldIndex() const override { return 0; }
    SeadHandle_Z* GetDisplayGrid() override { return &display; }
    SeadHandle_Z* GetCollisionGrid() override { return &collision; }

    SeadHandle_Z display;
    SeadHandle_Z collision;
};

constexpr float kRoadX = 500.0f;
constexpr float kRoadHalfWidth = 4.0f;

// Flat ground at y = 0 answering downward rays: the road carries no ground bits, the rest bits 1.
class RoadGround : public NodeObject_Z {
public:
    bool Collide(const ObjectTestArgs& args) override
    {
        const auto& ray = *static_cast<const Segment*>(args.shape);
        MoveHit* nearest = args.report->nearest;
        // Turning away level and rising rays also keeps the division below from dividing by zero.
        if (nearest == nullptr || ray.direction.y >= 0.0f)
            return false;
        // Distance along the ray to y = 0: from a height of 2 straight down it is 2, with
        // direction.y = -0.5 it is 4. An origin below the ground gives a negative value for a
        // downward ray.
        const float t = -ray.origin.y / ray.direction.y;
        // The distance already in nearest acts as a limit, so a farther hit never replaces a
        // nearer one; an equal one does.
        if (t < 0.0f || t > ray.length || t > nearest->ray.distance)
            return false;
        nearest->ray.point = ray.origin + ray.direction * t;
        nearest->ray.normal = Vec3f(0.0f, 1.0f, 0.0f);
        nearest->ray.distance = t;
        // The edge belongs to the ground: x = 503.9 gives 0, x = 504 gives 0x1000000, which is 1
        // from bit 24 up.
        nearest->surfaceLow = std::fabs(nearest->ray.point.x - kRoadX) < kRoadHalfWidth ? 0u : 0x1000000u;
        nearest->node = args.node;
        nearest->object = this;
        nearest->valid = 1;
        args.report->hit = 1;
        return true;
    }
};

class RoadScene {
public:
    RoadScene()
    {
        // Classes are registered first because NewNode and the agents below are made by class
        // name.
        RegisterEngineClasses(*classes);
        scripts.RegisterClasses();
        // More than the 707 units from the node at (500, 0, 500) to a corner of the world's
        // square.
        ground.bounds[3] = 800.0f;
        ground.flags = 0;
        Node_Z& node = NewNode();
        node.SetPosition(Vec3f(500.0f, 0.0f, 500.0f));
        node.SetObject(&ground);
        node.Update();
        node.SetWorld(0);
        manager.Init();
        // The table ends at a null name. Each prop gets its own node and agent, while all nodes
        // share propShape.
        for (const ProGroundKind* kind = kProGroundKinds; kind->name != nullptr; ++kind)
            for (int32_t i = 0; i < kind->instances; ++i) {
                Node_Z& prop = NewNode();
                prop.SetObject(&propShape);
                prop.Update();
                prop.SetWorld(0);
                auto& agent = *dynamic_cast<Agent_Z*>(classes->NewObject(NameKeyOf("Agent_Z"), 0).Get());
                agent.SetNode(prop.GetHandle());
                manager.AdoptProp(agent.GetHandle(), NameKeyOf(kind->name), kind->groundCode);
            }
    }
    // This body runs before any member is destroyed, so the nodes and agents are deleted while the
    // shapes, world and matrix pools they use still exist.
    ~RoadScene()
    {
        classes.DeleteAll();
        scripts.UnregisterClasses();
    }
    // The global slots and the nodes hold addresses of members, which a copy would not carry over.
    RoadScene(const RoadScene&) = delete;
    RoadScene& operator=(const RoadScene&) = delete;

    Node_Z& NewNode() { return *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get()); }

    /// The view 2 m above the road at z, looking along +z with a 90-degree field.
    static ProGroundView ViewAt(float z)
    {
        ProGroundView view;
        view.camera = Vec3f(kRoadX, 2.0f, z);
        // Makes the normals unit length. They point inwards: a point dx aside and dz ahead is
        // between the first two when |dx| <= dz, so 10 units ahead the view reaches 10 to either
        // side.
        const float side = std::sqrt(0.5f);
        view.sideNormals[0] = Vec3f(side, 0.0f, side);
        view.sideNormals[1] = Vec3f(-side, 0.0f, side);
        view.sideNormals[2] = Vec3f(0.0f, side, side);
        view.sideNormals[3] = Vec3f(0.0f, -side, side);
        view.minX = kRoadX - 300.0f;
        view.maxX = kRoadX + 300.0f;
        // The box starts at the camera, leaving out the ground behind it.
        view.minZ = z;
        view.maxZ = z + 300.0f;
        return view;
    }

    // Each pool is declared before its slot, and both before the world and nodes, so the pools are
    // in place first and go last.
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    Mat4x4Buffer_Z framePool;
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    RoadWorld world;
    TestClassManager classes;
    ABC_ScriptManager scripts;
    RoadGround ground;
    NodeObject_Z propShape;
    ProGroundMgr_G manager;
};

void BM_ProGroundMgrAlongARoad(benchmark::State& state)
{
    RoadScene scene;
    constexpr float kStep = 20.0f / 30.0f;
    float z = 100.0f;
    for (auto _ : state) {
        scene.manager.UpdateView(RoadScene::ViewAt(z), &scene.world);
        z += kStep;
        // A run from 100 to 900 takes about 1,200 frames. The jump back shares no ground with the
        // frame before: the view box goes from about z 900 to 1200 back to 100 to 400.
        if (z > 900.0f)
            z = 100.0f;
    }
    state.counters["active"] = static_cast<double>(scene.manager.ActiveCount());
}
BENCHMARK(BM_ProGroundMgrAlongARoad);

} // namespace
