/*
 * Checks the lists that ObjectsGame_Z keeps of movers and agents, and how they change while an
 * update is running. ProbeMove lets a test run code in the middle of the object step, where
 * additions and removals are queued rather than applied; the next Update works off the queues
 * before it steps the movers. The tests therefore come in pairs of updates: one to fill a queue,
 * one to see its effect.
 */
#include "engine/play/ObjectsGame_Z.h"

#include "tests/engine/play/GameFixture.h"

#include <functional>
#include <vector>

namespace {

// A mover that runs a test action when the object step starts it.
class ProbeMove : public ObjectMove_Z {
public:
    void StartMove(const Vec3f& position, Vec3f& target, Vec3f& speed, float step) override
    {
        // The base runs first, so the action sees a mover whose step has already been started, and
        // runs while the list is still being walked.
        ObjectMove_Z::StartMove(position, target, speed, step);
        ++steps;
        lastStep = step;
        if (onStep)
            onStep();
    }
    void MoveToPos(SeadQuery& query, const Vec3f& position, Vec3f& target, Vec3f& speed, Vec3f& result,
                   float step) override
    {
        // The target is saved before the base call, which receives it by reference and may change
        // it.
        placedAt = target;
        ObjectMove_Z::MoveToPos(query, position, target, speed, result, step);
    }

    int steps = 0;
    // Negative until the first step, so a mover that was not stepped cannot pass for one stepped
    // with a time of 0.
    float lastStep = -1.0f;
    Vec3f placedAt;
    std::function<void()> onStep;
};

class ObjectListsTest : public GameFixture {
protected:
    ObjectListsTest()
    {
        classes->RegisterClass("ObjectMove_Z", "ProbeMove", &Construct<ProbeMove>);
        lists = Get<ObjectsGame_Z>(classes->NewObjectAutoName("ObjectsGame_Z"));
        lists->Activate();
    }

    ProbeMove& MakeMove(int32_t group, bool activate = true)
    {
        auto* move = Get<ProbeMove>(classes->NewObjectAutoName("ProbeMove"));
        move->SetGroup(group);
        if (activate)
            move->Activate();
        return *move;
    }

    std::vector<Handle_Z> Moves() const
    {
        std::vector<Handle_Z> moves;
        for (const ObjectsGame_Z::ObjectRecord& record : lists->GetObjects())
            moves.push_back(record.move);
        return moves;
    }

    ObjectsGame_Z* lists = nullptr;
};

TEST_F(ObjectListsTest, JoinsGroupElevenAndKeepsMoversByDescendingGroup)
{
    EXPECT_EQ(lists->GetGroup(), kGroupGameObjectLists);
    const Handle_Z a = MakeMove(11).GetHandle();
    const Handle_Z b = MakeMove(20).GetHandle();
    const Handle_Z c = MakeMove(11).GetHandle();
    const Handle_Z d = MakeMove(20).GetHandle();
    // Higher groups come first, and within a group the order of adding is kept: b and d (20), then
    // a and c (11). The second a is ignored as a duplicate.
    for (const Handle_Z move : {a, b, c, d, a})
        lists->AddObject(move);
    EXPECT_EQ(Moves(), (std::vector<Handle_Z>{b, d, a, c}));
}

TEST_F(ObjectListsTest, AnAdditionDuringTheObjectStepAppliesNextUpdate)
{
    ProbeMove& stepping = MakeMove(6);
    ProbeMove& late = MakeMove(6);
    lists->AddObject(stepping.GetHandle());
    stepping.onStep = [&] { lists->AddObject(late.GetHandle()); };
    lists->Update(0.1f);
    EXPECT_EQ(Moves(), (std::vector<Handle_Z>{stepping.GetHandle()}));
    EXPECT_EQ(lists->GetPendingAdds().count, 1u);
    EXPECT_EQ(late.steps, 0);
    // Without this the second update would queue the same mover again while stepping.
    stepping.onStep = nullptr;
    lists->Update(0.1f);
    EXPECT_EQ(lists->GetObjects().GetCount(), 2u);
    EXPECT_EQ(late.steps, 1);
    EXPECT_EQ(stepping.steps, 2);
}

TEST_F(ObjectListsTest, AMoverStepsWithTheFramesTimeAlongItsVelocityOnly)
{
    // Init sets bit 16 (the ground marks) on every mover: it does not stop the step, and the
    // node's facing, which StartMove also hands back, is not added to the target.
    ProbeMove& move = MakeMove(6);
    ASSERT_NE(move.moveFlags & 0x10000u, 0u);
    // Over 0.1 seconds this velocity gives a target of 0.2 in x and -0.1 in y from the origin.
    move.velocity = Vec3f(2.0f, -1.0f, 0.0f);
    lists->AddObject(move.GetHandle());
    lists->Update(0.1f);
    EXPECT_FLOAT_EQ(move.lastStep, 0.1f);
    EXPECT_FLOAT_EQ(move.placedAt.x, 0.2f);
    EXPECT_FLOAT_EQ(move.placedAt.y, -0.1f);
    EXPECT_FLOAT_EQ(move.placedAt.z, 0.0f);
}

TEST_F(ObjectListsTest, AFullPendingArrayKeepsTheFirst127AndTheLast)
{
    ProbeMove& stepping = MakeMove(6);
    lists->AddObject(stepping.GetHandle());
    std::vector<Handle_Z> added;
    // The queue holds 128. Additions 0 to 126 fill the first 127 places; 127, 128 and 129 all go
    // to the last place, each replacing the one before. 127 and 128 are therefore lost, and the
    // next update ends with 1 + 128 = 129 movers.
    for (int i = 0; i < 130; ++i)
        added.push_back(MakeMove(6, false).GetHandle());
    stepping.onStep = [&] {
        for (const Handle_Z move : added)
            lists->AddObject(move);
    };
    lists->Update(0.1f);
    EXPECT_EQ(lists->GetPendingAdds().count, ObjectsGame_Z::kPendingObjects);
    EXPECT_EQ(lists->GetPendingAdds().handles[127], added.back());
    EXPECT_EQ(lists->GetPendingAdds().handles[126], added[126]);
    stepping.onStep = nullptr;
    lists->Update(0.1f);
    EXPECT_EQ(lists->GetObjects().GetCount(), 129u);
}

TEST_F(ObjectListsTest, RemovingAnActiveMoverDeactivatesItEvenWhenQueued)
{
    ProbeMove& stepping = MakeMove(6);
    ProbeMove& removed = MakeMove(6);
    lists->AddObject(stepping.GetHandle());
    lists->AddObject(removed.GetHandle());
    // Deactivation takes effect at once, but the record stays until the next update, so the list
    // still counts two movers after this one.
    stepping.onStep = [&] { lists->RemoveObject(removed.GetHandle()); };
    lists->Update(0.1f);
    EXPECT_FALSE(removed.IsActive());
    EXPECT_EQ(lists->GetPendingRemoves().count, 1u);
    EXPECT_EQ(lists->GetObjects().GetCount(), 2u);
    stepping.onStep = nullptr;
    lists->Update(0.1f);
    EXPECT_EQ(Moves(), (std::vector<Handle_Z>{stepping.GetHandle()}));
}

TEST_F(ObjectListsTest, AgentDataFollowsTheAgentCountAndDeactivationStopsMovers)
{
    // The data count is one more than the number of agents, so it is 1 while the list is empty.
    // Adding the same agent twice raises it once.
    EXPECT_EQ(lists->GetAgentDataCount(), 1u);
    ProbeMove& agentLike = MakeMove(6);
    lists->AddAgent(agentLike.GetHandle());
    lists->AddAgent(agentLike.GetHandle());
    EXPECT_EQ(lists->GetAgentDataCount(), 2u);
    lists->RemoveAgent(agentLike.GetHandle());
    EXPECT_EQ(lists->GetAgentDataCount(), 1u);
    EXPECT_FALSE(agentLike.IsActive());

    ProbeMove& move = MakeMove(6);
    lists->AddPlayerObject(move.GetHandle());
    EXPECT_NE(move.moveFlags & ObjectMove_Z::kFlagPlayer, 0u);
    lists->Deactivate();
    EXPECT_FALSE(move.IsActive());
}

} // namespace
