/*
 * Checks where PlaceAt puts a vehicle and which bits Init and Reinit leave in the move flags.
 * PlaceAt gets two positions, and the tests tell its outcomes apart by their numbers: p or q
 * written straight to the vehicle's node, or q handed to the mover's own SetPosition.
 * RecordingMove overrides SetPosition without moving the node, so such a call shows up in its
 * list, while a direct placement shows up in the node's local position.
 */
#include "engine/physics/VehiculeMove_Z.h"

#include "tests/engine/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A vehicle mover that records the calls of its own SetPosition and names its target.
class RecordingMove : public VehiculeMove_Z {
public:
    struct Call {
        Vec3f position;
        int32_t mode;
    };

    void SetPosition(const Vec3f& position, int32_t mode) override { calls.push_back({position, mode}); }
    Handle_Z GetTargetHandle(int32_t index) override
    {
        ++targetAsks;
        return index == 0 ? target : Handle_Z();
    }

    std::vector<Call> calls;
    Handle_Z target;
    int targetAsks = 0;
};

} // namespace

class VehiculeMoveTest : public SceneTest {
protected:
    VehiculeMoveTest()
    {
        move.SetNode(vehicle.GetHandle());
        vehicle.Update();
    }

    Node_Z& vehicle = MakeNode("VEHICLE");
    Node_Z& targetNode = MakeNode("TARGET");
    RecordingMove move;
    const Vec3f p{1.0f, 2.0f, 3.0f};
    const Vec3f q{7.0f, 8.0f, 9.0f};
};

TEST_F(VehiculeMoveTest, StartsClearBitsElevenAndThirteen)
{
    move.Init();
    // The mask 0x803c00 itself contains bits 11 and 13, so they must be cleared after the OR:
    // 0x3c00 & ~0x2800 leaves 0x1400.
    EXPECT_EQ(move.moveFlags, (0x3c000u | 0x803c00u | 0x6400004u) & ~0x2800u);
    EXPECT_EQ(move.moveFlagsHigh, 0u);
    move.moveFlags = 0x2801u | 0x4u;
    move.Reinit();
    EXPECT_EQ(move.moveFlags, (0x4u | 0x3c000u | 0x803c00u) & ~0x2800u);
}

TEST_F(VehiculeMoveTest, StandingOnAnObjectIgnoresTheModeAndTheFallback)
{
    move.stoodOn = targetNode.GetHandle();
    move.PlaceAt(p, q, nullptr, 0.0f, 5);
    EXPECT_TRUE(move.calls.empty()) << "the base position is used";
    EXPECT_FLOAT_EQ(vehicle.localPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(vehicle.localPosition.z, 3.0f);
    EXPECT_EQ(move.targetAsks, 0);
}

TEST_F(VehiculeMoveTest, TargetNodeFlagsChooseTheBaseOrTheOwnPosition)
{
    move.target = targetNode.GetHandle();
    struct Case {
        uint32_t flags;
        bool own;
    };
    // Only 0x2000 without 0x10000000 selects the direct placement at q.
    const Case cases[] = {{0x2000, false}, {0x10002000, true}, {0x0, true}, {0x10000000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        targetNode.flags = (targetNode.flags & ~VehiculeMove_Z::kNodePlaceMask) | c.flags;
        move.calls.clear();
        // Resets the node, so that a y of 8 must come from this case and not from an earlier one.
        vehicle.SetPosition(Vec3f());
        move.PlaceAt(p, q, nullptr, 0.0f, 3);
        if (c.own) {
            ASSERT_EQ(move.calls.size(), 1u);
            EXPECT_FLOAT_EQ(move.calls[0].position.x, 7.0f);
            EXPECT_EQ(move.calls[0].mode, 3);
        } else {
            EXPECT_TRUE(move.calls.empty());
            EXPECT_FLOAT_EQ(vehicle.localPosition.y, 8.0f);
        }
    }
    EXPECT_EQ(move.targetAsks, 1) << "the target is kept once it resolves";
}

TEST_F(VehiculeMoveTest, WithoutATargetTheOwnPositionIsUsedAndTheTargetAskedAgain)
{
    move.PlaceAt(p, q, nullptr, 0.0f, 2);
    move.PlaceAt(p, q, nullptr, 0.0f, 2);
    ASSERT_EQ(move.calls.size(), 2u);
    EXPECT_EQ(move.targetAsks, 2);
}

TEST_F(VehiculeMoveTest, AThrownMoverTakesTheThrownPlacement)
{
    move.moveFlagsHigh = ObjectThrow_Z::kSecondThrown;
    // On its own this would place the node at p; the thrown bit takes precedence, so q goes
    // through SetPosition.
    move.stoodOn = targetNode.GetHandle();
    move.PlaceAt(p, q, nullptr, 0.0f, 4);
    ASSERT_EQ(move.calls.size(), 1u);
    EXPECT_FLOAT_EQ(move.calls[0].position.x, 7.0f);
    EXPECT_EQ(move.calls[0].mode, 4);
}
