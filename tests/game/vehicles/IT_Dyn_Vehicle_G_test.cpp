#include "game/vehicles/IT_Dyn_Vehicle_G.h"

#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

namespace {

class VehicleItemTest : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        classes->RegisterClass("LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
        classes->RegisterClass("PhysicObj_Z", "PhysicObj_G", &Construct<PhysicObj_G>);
        classes->RegisterClass("PhysicObj_G", "IT_Dyn_VehicleMove_G", &Construct<IT_Dyn_VehicleMove_G>);
        classes->RegisterClass("PhysAgent_Z", "IT_DYNBASE_G", &Construct<IT_DYNBASE_G>);
        classes->RegisterClass("IT_DYNBASE_G", "IT_Dyn_Vehicle_G", &Construct<IT_Dyn_Vehicle_G>);
    }
    void TearDown() override
    {
        classes.DeleteAll();
        AnimAgentFixture::TearDown();
    }
};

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
