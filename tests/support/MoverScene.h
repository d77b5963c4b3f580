#pragma once

#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/ObjectThrow_Z.h"
#include "engine/scene/WorldQueries.h"
#include "tests/engine/scene/SceneFixture.h"

#include <utility>
#include <vector>

/// A box that answers the movers' ray and sweep tests through the exact stage, with the
/// surface flags it is given. Records the segments of its ray tests.
class MoverBoxObject : public NodeObject_Z {
public:
    bool Collide(const ObjectTestArgs& args) override
    {
        const auto& segment = *static_cast<const Segment*>(args.shape);
        rays.push_back(segment);
        return Answer(args, [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, segment, hit); });
    }
    bool CollideQueryA(const ObjectTestArgs& args) override
    {
        const auto& swept = *static_cast<const Segment*>(args.shape);
        ++sweeps;
        return Answer(args, [&](const OrientedBox& box, RayHit& hit) { return SweepSphereBox(swept, box, hit); });
    }

    /// The sphere against the box: one contact at the box point nearest the centre, its depth the
    /// radius minus the distance (a centre inside the box is pushed out through the nearest face).
    bool CollideBox(const ObjectTestArgs& args) override
    {
        ContactList* list = args.report->contacts;
        if (list == nullptr)
            return false;
        const auto& sphere = *static_cast<const Sphere*>(args.shape);
        const Mat4x4& m = args.node->GetWorldMatrix();
        Vec3f axes[3] = {m.Row(0), m.Row(1), m.Row(2)};
        for (Vec3f& axis : axes)
            axis.Normalize();
        const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        const Vec3f rel = sphere.centre - m.Translation();
        Vec3f closest = m.Translation();
        bool inside = true;
        int nearestFace = 0;
        float nearestGap = 1e30f;
        float coords[3];
        for (int i = 0; i < 3; ++i) {
            coords[i] = Vec3f::Dot(rel, axes[i]);
            const float clamped = coords[i] < -half[i] ? -half[i] : (coords[i] > half[i] ? half[i] : coords[i]);
            inside = inside && clamped == coords[i];
            closest += axes[i] * clamped;
            const float gap = half[i] - (coords[i] < 0.0f ? -coords[i] : coords[i]);
            if (gap < nearestGap) {
                nearestGap = gap;
                nearestFace = i;
            }
        }
        Vec3f normal;
        float depth = 0.0f;
        if (inside) {
            normal = axes[nearestFace] * (coords[nearestFace] < 0.0f ? -1.0f : 1.0f);
            closest = sphere.centre + normal * nearestGap;
            depth = sphere.radius + nearestGap;
        } else {
            const Vec3f away = sphere.centre - closest;
            const float distance = away.Length();
            if (distance >= sphere.radius || distance <= 0.0f)
                return false;
            normal = away / distance;
            depth = sphere.radius - distance;
        }
        Contact& c = list->contacts[list->AddContact()];
        c.position = closest;
        c.normal = normal;
        c.depth = depth;
        c.material[0] = surfaceLow;
        c.material[1] = surfaceHigh;
        args.report->hit = 1;
        return true;
    }

    Vec3f halfExtents{1.0f, 1.0f, 1.0f};
    uint32_t surfaceLow = 0;
    uint32_t surfaceHigh = 0;
    std::vector<Segment> rays;
    int sweeps = 0;

private:
    template <class Test>
    bool Answer(const ObjectTestArgs& args, Test&& test)
    {
        MoveHit* nearest = args.report->nearest;
        if (nearest == nullptr)
            return false;
        const Mat4x4& m = args.node->GetWorldMatrix();
        OrientedBox box;
        MakeOrientedBox(box, m.Row(0), m.Row(1), m.Row(2), m.Translation(), halfExtents);
        RayHit hit = nearest->ray;
        if (!test(box, hit))
            return false;
        nearest->ray = hit;
        nearest->surfaceLow = surfaceLow;
        nearest->surfaceHigh = surfaceHigh;
        nearest->node = args.node;
        nearest->object = this;
        nearest->valid = 1;
        args.report->hit = 1;
        return true;
    }
};

/// The agents' side of the messages as a log: which handles are agents, what they receive.
class RecordingAgentLink : public MoverAgentLink {
public:
    struct Message {
        Handle_Z agent;
        int32_t key;
        Handle_Z sender;
        bool operator==(const Message&) const = default;
    };

    bool IsAgent(Handle_Z agent) override
    {
        for (Handle_Z a : agents)
            if (a == agent && agent)
                return true;
        return false;
    }
    void Post(Handle_Z agent, int32_t key, Handle_Z sender, float) override { log.push_back({agent, key, sender}); }
    bool GetLinkA(Handle_Z, uint32_t& word) override { return Link(linkA, word); }
    bool GetLinkB(Handle_Z, uint32_t& word) override { return Link(linkB, word); }

    int32_t QueryContactMode(Handle_Z agent, Handle_Z, int32_t) override
    {
        return agent == refusingAgent ? 1 : 2;
    }
    bool GetActionSymbol(Handle_Z agent, bool enter, int32_t& symbol) override
    {
        if (agent != symbolAgent)
            return false;
        symbol = enter ? enterSymbol : leaveSymbol;
        return true;
    }
    void StartNodeAnimOf(Handle_Z node) override { startedAnims.push_back(node); }
    bool PushAgentDynamics(Handle_Z agent, const Sphere&, float strength) override
    {
        for (Handle_Z a : withPlayer)
            if (a == agent) {
                pushes.push_back({agent, strength});
                return true;
            }
        for (Handle_Z a : withoutPlayer)
            if (a == agent)
                return true;
        return false;
    }
    bool HasMover(Handle_Z agent) override { return MoverOf(agent).Get() != nullptr; }
    Handle_Z MoverOf(Handle_Z agent) override
    {
        for (const auto& [a, mover] : movers)
            if (a == agent)
                return mover;
        return Handle_Z();
    }

    std::vector<Handle_Z> agents;
    std::vector<std::pair<Handle_Z, Handle_Z>> movers;   ///< agent, its mover
    Handle_Z refusingAgent;                              ///< answers contact mode 1
    std::vector<Handle_Z> startedAnims;                  ///< nodes whose animation was asked to start
    Handle_Z symbolAgent;                                ///< gives the two action symbols
    int32_t enterSymbol = 0;
    int32_t leaveSymbol = 0;
    std::vector<Message> log;
    /// Animated agents (flag 0x80) with and without a player; the pushes their players received.
    std::vector<Handle_Z> withPlayer;
    std::vector<Handle_Z> withoutPlayer;
    std::vector<std::pair<Handle_Z, float>> pushes;
    int32_t linkA = -1;   ///< -1: no link; otherwise the word the link answers
    int32_t linkB = -1;

private:
    static bool Link(int32_t answer, uint32_t& word)
    {
        if (answer < 0)
            return false;
        word = static_cast<uint32_t>(answer);
        return true;
    }
};

/// A headless scene for the movers: a root with a floor box (top at y = 0), a wall box (its
/// face at x = 110) and a platform node (a box whose top is at y = 5 around (150, 5, 150)),
/// each a collision node of world 0; a recording agent link in the movers' slot; the shared
/// hit record reset before and after each test.
class MoverSceneTest : public SceneTest {
protected:
    MoverSceneTest()
    {
        ResetSharedRayHit();
        ObjectMove_Z::agentLink = &agentLink;
        root.Update();
        root.SetWorld(0);
        floor = &PutBox("FLOOR", floorBox, Vec3f(100.0f, -1.0f, 100.0f), Vec3f(50.0f, 1.0f, 50.0f));
        wall = &PutBox("WALL", wallBox, Vec3f(111.0f, 5.0f, 100.0f), Vec3f(1.0f, 5.0f, 50.0f));
        platform = &PutBox("PLATFORM", platformBox, Vec3f(150.0f, 4.0f, 150.0f), Vec3f(3.0f, 1.0f, 3.0f));
        platform->flags |= 0x200;
        classes.RegisterClass("ResourceObject_Z", "ObjectThrow_Z", &ConstructForTest<ObjectThrow_Z>);
    }
    ~MoverSceneTest() override
    {
        EXPECT_TRUE(NoQueryMarksLeft()) << "a node kept the query mark bit";
        ObjectMove_Z::agentLink = nullptr;
        ResetSharedRayHit();
    }

    static void ResetSharedRayHit()
    {
        SharedRayHit.Reset();
        EXPECT_EQ(SeadQueriesInProgress(), 0) << "a query record is still open";
    }

    Node_Z& PutBox(const char* name, MoverBoxObject& box, const Vec3f& centre, const Vec3f& half)
    {
        box.halfExtents = half;
        box.bounds[3] = half.Length();
        box.flags = 0;
        Node_Z& node = MakeNode(name);
        Node_Z::AttachTo(node.GetHandle(), root, false);
        node.SetPosition(centre);
        node.SetObject(&box);
        node.Update();
        node.SetWorld(0);
        return node;
    }

    /// A mover node under the root at position with a plain object of that bounding radius
    /// (centre raised by the radius, so that the sphere sits on the node's position).
    Node_Z& PutMover(ObjectMove_Z& mover, const Vec3f& position, float radius, Handle_Z agent)
    {
        Node_Z& node = MakeNode("MOVER");
        NodeObject_Z& object = MakeObject("MOVER_OBJECT", radius);
        object.bounds[1] = radius;
        Node_Z::AttachTo(node.GetHandle(), root, false);
        node.SetPosition(position);
        node.SetObject(&object);
        node.SetOwner(agent);
        node.Update();
        node.SetWorld(0);
        mover.Init();
        const Handle_Z handle = node.GetHandle();
        mover.SetOwner(&handle);
        return node;
    }

    /// A registered throw mover with its own node owned by agent (for partners and throwers).
    ObjectThrow_Z& MakeThrowMover(const char* name, Handle_Z agent)
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("ObjectThrow_Z"), NameKeyOf(name));
        auto* mover = dynamic_cast<ObjectThrow_Z*>(classes.Resolve(handle));
        EXPECT_NE(mover, nullptr);
        Node_Z& node = MakeNode(name);
        node.SetOwner(agent);
        node.Update();
        mover->Init();
        const Handle_Z nodeHandle = node.GetHandle();
        mover->SetOwner(&nodeHandle);
        return *mover;
    }

    /// True when no node of the scene keeps the query mark bit.
    bool NoQueryMarksLeft() const
    {
        for (const Node_Z* node : {floor, wall, platform})
            if ((node->flags & kSeadQueryMarkBit) != 0)
                return false;
        return true;
    }

    RecordingAgentLink agentLink;
    MoverBoxObject floorBox;
    MoverBoxObject wallBox;
    MoverBoxObject platformBox;
    Node_Z& root = MakeNode("ROOT");
    Node_Z* floor = nullptr;
    Node_Z* wall = nullptr;
    Node_Z* platform = nullptr;
};
