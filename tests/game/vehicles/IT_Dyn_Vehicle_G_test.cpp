#include "game/vehicles/IT_Dyn_Vehicle_G.h"

#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "tests/game/vehicles/VehicleItemFixture.h"

#include <gtest/gtest.h>

namespace {

class VehicleItemTest : public VehicleItemFixture {};

} // namespace

TEST_F(VehicleItemTest, TakenOutOfPlayTheItemLetsItsBlockGoAndARestartSuspendsItsBody)
{
    auto& item = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
    Node_Z& node = FlagNode(false);
    item.SetNode(node.GetHandle());
    auto* body = dynamic_cast<IT_Dyn_VehicleMove_G*>(item.GetMove().Get());
    ASSERT_NE(body, nullptr);
    float block[IT_Dyn_VehicleMove_G::kParamCount] = {};
    body->Bind(Handle_Z::Make(3, 1), nullptr, block);
    body->state.velocity = Vec4f(Vec3f(3.0f, 0.0f, 0.0f), 0.0f);

    item.ResetMover();
    EXPECT_EQ(body->params, nullptr);
    EXPECT_EQ(body->ownerHandle, Handle_Z());
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u) << "out of play: hidden and out of the grids";
    EXPECT_FLOAT_EQ(body->state.velocity.x, 0.0f);
    EXPECT_EQ(body->updatesSuspended, 0);

    item.Restart();
    EXPECT_EQ(body->updatesSuspended, 1);
}
