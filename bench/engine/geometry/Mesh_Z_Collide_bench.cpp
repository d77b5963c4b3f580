/*
 * Steps a crowd of movers through a tiled mesh world and reports mover steps per second. The scene
 * registers world 0, builds a root node, places the tiles and then the movers' nodes beneath it,
 * and gives each mover its node's handle. A timed frame raises the global frame counter and moves
 * the movers one after another with a shared query. Placement and random positions use fixed
 * seeds, and the benchmark's argument sets how often the ground is probed.
 */
#include "engine/geometry/Mesh_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/SeadQuery.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

BaseObject_Z* ConstructNodeForBench()
{
    return new Node_Z();
}

/// World 0 of the benchmark: its two grids over [0, 1000]² in cells of 100.
class MoverBenchWorld : public NodeWorld {
public:
    MoverBenchWorld()
    {
        // 10 × 10 cells of 100 units cover the 1000 × 1000 area exactly, and both grids share this
        // layout.
        display.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.SetRole(SeadRole::Collision);
        // Runs while the scene's members are being constructed, so world 0 exists before the
        // scene's constructor puts the root in it. The destructor takes the entry out again.
        NodeWorld::Set(0, this);
    }
    ~MoverBenchWorld() override { NodeWorld::Set(0, nullptr); }
    int16_t GetWorldIndex() const override { return 0; }
    SeadHandle_Z* GetDisplayGrid() override { return &display; }
    SeadHandle_Z* GetCollisionGrid() override { return &collision; }

    SeadHandle_Z display;
    SeadHandle_Z collision;
};

/// 100 mesh tiles of 100 × 100 units (a floor box and 32 triangles of rocks each) and 500
/// movers standing on them with ground probing on.
class MeshWorldScene {
public:
    explicit MeshWorldScene(uint32_t period)
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.classManager = &classes;
        // The parent class gets no constructor: it is registered only so that Node_Z can name it.
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &ConstructNodeForBench);
        root = NewNode(1);
        root->SetWorld(0);
        // Keys serve as object names and must differ: the root has 1, the tiles 2 to 101 and the
        // movers' nodes 102 to 601.
        uint32_t key = 2;
        for (int tz = 0; tz < 10; ++tz)
            for (int tx = 0; tx < 10; ++tx)
                Place(*NewNode(key++), *MakeTile(), Vec3f(50.0f + 100.0f * static_cast<float>(tx), 0.0f,
                                                          50.0f + 100.0f * static_cast<float>(tz)));
        uint32_t random = 4242;
        for (int i = 0; i < 500; ++i) {
            Node_Z& node = *NewNode(key++);
            // All movers share this one body, so each pass writes the same values. With the centre
            // 0.5 up and radius 0.5, its lowest point is at the node's origin.
            body.bounds[1] = 0.5f;
            body.bounds[3] = 0.5f;
            body.flags = 0;
            Place(node, body, Vec3f(20.0f + Next(random) * 960.0f, 2.0f, 20.0f + Next(random) * 960.0f));
            auto& mover = movers.emplace_back(std::make_unique<ObjectMove_Z>());
            mover->Init();
            const Handle_Z handle = node.GetHandle();
            mover->SetOwner(&handle);
            mover->moveFlags = ObjectMove_Z::kFlagProbeGround | ObjectMove_Z::kFlagSnapToGround;
            mover->periods[1] = period;
            // Spreads the probes over the frames: with period 4, movers 0 to 3 get phases 0 to 3
            // and each phase holds 125 movers. Period 0 would divide by zero, so it uses 1, which
            // makes every phase 0.
            mover->phases[1] = static_cast<uint32_t>(i) % (period == 0 ? 1 : period);
        }
    }
    ~MeshWorldScene()
    {
        // The movers go first, while the class manager and matrix buffers are still reachable
        // through gData.
        movers.clear();
        gData.classManager = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    /// One frame: every mover moves one small step with collision.
    void Frame()
    {
        ++gData.frameCounter;
        SeadQuery query;
        for (auto& mover : movers) {
            // Each step starts from where the last frame left the mover, so the crowd drifts
            // across the world as iterations add up.
            const Vec3f start = mover->GetWorldPosition();
            Vec3f target = start + Vec3f(0.1f, 0.0f, 0.05f);
            Vec3f delta;
            Vec3f next;
            mover->ExcludeFromCollision(0.02f);
            mover->MoveWithCollision(query, start, target, delta, next, 0.02f);
            // Called before the next mover's turn, so no more than one mover is excluded at a
            // time.
            mover->RestoreCollision(query);
        }
    }

private:
    static float Next(uint32_t& state)
    {
        state = state * 214013u + 2531011u;
        return static_cast<float>((state >> 16) & 0x7FFF) / 32768.0f;
    }

    Node_Z* NewNode(uint32_t key)
    {
        return dynamic_cast<Node_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Node_Z"), key)));
    }

    Mesh_Z* MakeTile()
    {
        // Each mesh has its own heap allocation, so the pointers given to nodes stay valid as the
        // container grows.
        Mesh_Z& mesh = *tiles.emplace_back(std::make_unique<Mesh_Z>());
        CollisionBox floor{};
        floor.frame = Mat4x4::Identity();
        // Rows 0 and 2 act as half-widths of 50, while row 1 keeps the identity's 1. Centred at y
        // = -1, the floor's top lies at y = 0.
        floor.frame.SetRow(0, Vec3f(50.0f, 0.0f, 0.0f));
        floor.frame.SetRow(2, Vec3f(0.0f, 0.0f, 50.0f));
        floor.frame.SetTranslation(Vec3f(0.0f, -1.0f, 0.0f));
        floor.mask = 8;   // the mask the movers' ground probe asks for
        mesh.boxes.Add(floor);
        for (int i = 0; i < 32; ++i) {
            const auto x = static_cast<int16_t>((i % 8) * 12 * 1024 - 45 * 1024);
            const auto z = static_cast<int16_t>((i / 8) * 24 * 1024 - 45 * 1024);
            // Index of the triangle's first point. Triangles share no points, so for triangle i
            // this is 3 × i.
            const auto n = static_cast<uint16_t>(mesh.packedPoints.GetCount());
            mesh.packedPoints.Add(QuantizedPoint{x, 1024, z});
            mesh.packedPoints.Add(QuantizedPoint{x, 1024, static_cast<int16_t>(z + 4096)});
            mesh.packedPoints.Add(QuantizedPoint{static_cast<int16_t>(x + 4096), 1024, z});
            mesh.triangles.Add(CollisionTriangle{{n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2)}, 0});
        }
        // Built once, after the last triangle is in; adding more later would need a new build.
        CollisionTree_Build(mesh.packedPoints, mesh.triangles, mesh.treeNodes);
        // Covers the tile's corners, which lie √(50² + 50²) ≈ 70.7 from its centre.
        mesh.bounds[3] = 72.0f;
        mesh.flags = 0;
        return &mesh;
    }

    // The node gets its parent, position and object before Update, and enters world 0 only after
    // that. The object is borrowed and must outlive the node's use of it.
    void Place(Node_Z& node, Object_Z& object, const Vec3f& position)
    {
        Node_Z::AttachTo(node.GetHandle(), *root, false);
        node.SetPosition(position);
        node.SetObject(&object);
        node.Update();
        node.SetWorld(0);
    }

    // Members are destroyed in reverse order: the movers go first, the class manager before the
    // body and tiles its nodes point to, and the matrix pools last.
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    MoverBenchWorld world;
    std::deque<std::unique_ptr<Mesh_Z>> tiles;
    NodeObject_Z body;
    ClassManager_Z classes;
    Node_Z* root = nullptr;
    std::deque<std::unique_ptr<ObjectMove_Z>> movers;
};

} // namespace

// 500 movers stepping with ground snap and ground probes over a mesh world; argument: the
// ground probe's frame period (0: every frame).
static void BM_MoversOverMeshWorld(benchmark::State& state)
{
    // The scene is built before the loop, so only the frames are timed.
    MeshWorldScene scene(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        scene.Frame();
    // 500 repeats the number of movers made in the scene's constructor, and the two must change
    // together.
    state.counters["movers/s"] = benchmark::Counter(500.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MoversOverMeshWorld)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
