/*
 * Times one collision step for 500 movers in a small scene built only for this purpose. MoverField
 * points the gData globals at its own pools and class manager, then builds a node tree with a
 * floor, twenty blocks and the movers. Step takes each mover through exclusion, the collision move
 * and restoration. The boxes answer the resulting ray and sphere tests themselves and write what
 * they find into the caller's report. The globals must be set before the first node is made, and
 * they are cleared when the field goes.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayQueries.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBenchMovers = 500;

template <class T>
BaseObject_Z* MakeForBench()
{
    return new T();
}

/// An axis-aligned box of the bench world: answers the movers' rays and sphere contacts.
class BenchBox : public NodeObject_Z {
public:
    // Works on a copy of the nearest hit so far and writes it back only on success, so a miss
    // leaves the report as it was.
    bool Collide(const ObjectTestArgs& args) override
    {
        MoveHit* nearest = args.report->nearest;
        const Mat4x4& m = args.node->GetWorldMatrix();
        OrientedBox box;
        MakeOrientedBox(box, m.Row(0), m.Row(1), m.Row(2), m.Translation(), half);
        RayHit hit = nearest->ray;
        if (!IntersectRayOrientedBox(box, *static_cast<const Segment*>(args.shape), hit))
            return false;
        nearest->ray = hit;
        nearest->node = args.node;
        nearest->object = this;
        nearest->valid = 1;
        args.report->hit = 1;
        return true;
    }
    // The shape passed here is a sphere. Its centre is clamped to the box to find the closest
    // point, and only the node's translation is used, so the box must not be rotated. A sphere of
    // radius 0.5 centred 0.3 above the top face gives an upward normal and depth 0.2.
    bool CollideBox(const ObjectTestArgs& args) override
    {
        const auto& sphere = *static_cast<const Sphere*>(args.shape);
        const Vec3f lo = args.node->GetWorldMatrix().Translation() - half;
        const Vec3f hi = args.node->GetWorldMatrix().Translation() + half;
        const Vec3f closest = Vec3f::Min(Vec3f::Max(sphere.centre, lo), hi);
        Vec3f away = sphere.centre - closest;
        const float distance = away.Length();
        // Exact touching is no contact. A centre inside the box has distance zero, which would
        // leave no direction to divide out for the normal.
        if (distance >= sphere.radius || distance <= 0.0f)
            return false;
        Contact& c = args.report->contacts->contacts[args.report->contacts->AddContact()];
        c.position = closest;
        c.normal = away / distance;
        c.depth = sphere.radius - distance;
        args.report->hit = 1;
        return true;
    }
    Vec3f half;
};

class BenchWorld : public NodeWorld {
public:
    BenchWorld()
    {
        collision.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.SetRole(SeadRole::Collision);
        display.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        // World index 0 is taken here, so the field's world member must exist before any node
        // calls SetWorld(0).
        NodeWorld::Set(0, this);
    }
    ~BenchWorld() override { NodeWorld::Set(0, nullptr); }
    int16_t GetWorldIndex() const override { return 0; }
    SeadHandle_Z* GetDisplayGrid() override { return &display; }
    SeadHandle_Z* GetCollisionGrid() override { return &collision; }
    SeadHandle_Z display;
    SeadHandle_Z collision;
};

/// A floor with a row of blocks on it and 500 movers walking into the blocks.
class MoverField {
public:
    MoverField()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.classManager = &classes;
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &MakeForBench<Node_Z>);
        root = &NewNode();
        root->Update();
        root->SetWorld(0);
        // Centre y of -1 with half height 1 puts the floor's top at y = 0, where the movers start.
        AddBox(Vec3f(250.0f, -1.0f, 250.0f), Vec3f(200.0f, 1.0f, 200.0f));
        // The blocks stand 15 apart and are 4 wide, leaving gaps of 11 along x. They reach from z
        // = 220 to 300, across the movers' line at z = 250.
        for (int i = 0; i < 20; ++i)
            AddBox(Vec3f(100.0f + 15.0f * static_cast<float>(i), 1.0f, 260.0f), Vec3f(2.0f, 1.0f, 40.0f));
        for (int i = 0; i < kBenchMovers; ++i) {
            const Vec3f at(100.0f + 0.6f * static_cast<float>(i), 0.0f, 250.0f);
            auto& object = objects.emplace_back(std::make_unique<NodeObject_Z>());
            object->bounds[1] = 0.5f;
            object->bounds[3] = 0.5f;
            object->flags = 0;
            Node_Z& node = Place(NewNode(), at, object.get());
            auto& mover = movers.emplace_back(std::make_unique<LodMove_Z>());
            mover->Init();
            const Handle_Z handle = node.GetHandle();
            mover->SetOwner(&handle);
        }
    }
    ~MoverField()
    {
        // The movers are destroyed first, while the class manager and the pools can still be
        // reached through gData.
        movers.clear();
        gData.classManager = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    void Step(float dt)
    {
        for (auto& mover : movers) {
            const Vec3f start = mover->GetWorldPosition();
            // Each mover asks for a move 0.5 long, since 0.3 and 0.4 are the sides of a right
            // triangle.
            Vec3f target = start + Vec3f(0.3f, 0.0f, 0.4f);
            Vec3f delta = target - start;
            Vec3f next;
            SeadQuery query;
            mover->ExcludeFromCollision(dt);
            mover->MoveWithCollision(query, start, target, delta, next, dt);
            mover->RestoreCollision(query);
            benchmark::DoNotOptimize(target);
        }
    }

private:
    Node_Z& NewNode()
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("BENCH"));
        return *dynamic_cast<Node_Z*>(classes.Resolve(handle));
    }
    Node_Z& Place(Node_Z& node, const Vec3f& at, Object_Z* object)
    {
        Node_Z::AttachTo(node.GetHandle(), *root, false);
        node.SetPosition(at);
        node.SetObject(object);
        node.Update();
        node.SetWorld(0);
        return node;
    }
    void AddBox(const Vec3f& centre, const Vec3f& half)
    {
        auto& box = boxes.emplace_back(std::make_unique<BenchBox>());
        box->half = half;
        // The half diagonal is the radius that encloses the whole box, about 40.06 for a block
        // with half sizes 2, 1 and 40.
        box->bounds[3] = half.Length();
        box->flags = 0;
        Place(NewNode(), centre, box.get());
    }

    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    BenchWorld world;
    ClassManager_Z classes;
    Node_Z* root = nullptr;
    // The field owns these objects while the nodes are given raw pointers. Holding them through
    // unique_ptr keeps the addresses fixed as the vectors grow.
    std::vector<std::unique_ptr<BenchBox>> boxes;
    std::vector<std::unique_ptr<NodeObject_Z>> objects;
    std::vector<std::unique_ptr<LodMove_Z>> movers;
};

void BM_LodMoveFreeMove500(benchmark::State& state)
{
    MoverField field;
    for (auto _ : state)
        field.Step(0.02f);
    state.SetItemsProcessed(state.iterations() * kBenchMovers);
}
BENCHMARK(BM_LodMoveFreeMove500)->Unit(benchmark::kMillisecond);

} // namespace
