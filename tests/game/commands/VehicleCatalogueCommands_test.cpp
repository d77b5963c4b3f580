#include "game/commands/VehicleCatalogueCommands.h"

#include "engine/io/UnPack_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/support/ModuleFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class VehicleCatalogueTest : public ModuleFixture {
protected:
    VehicleCatalogueTest() { RegisterVehicleCatalogueCommands(*console); }
    VehiclesDataMgr_G& Catalogue() { return module->vehicles; }

    /// The vehicle's block, unpacked; empty when it has none or it does not unpack.
    std::vector<float> Block(int32_t index)
    {
        const VehicleInfo& info = Catalogue().entries[static_cast<size_t>(index)];
        std::vector<float> block(MVehicle_G::kParamCount + UnPack_Z::kSpareBytes);
        UnPack_Z unpack;
        if (info.packedParams.empty() ||
            unpack.Unpack(info.packedParams.data(), info.packedParams.size(), reinterpret_cast<uint8_t*>(block.data()),
                          block.size() * sizeof(float)) != LzStatus::Ok)
            return {};
        block.resize(MVehicle_G::kParamCount);
        return block;
    }
};

TEST_F(VehicleCatalogueTest, TheVehicleCodesNamesReadTheRecordTheCommandsFill)
{
    ASSERT_TRUE(console.Run("AddVehicleInfo MESH_ID_BUGGY_OFF_2 buggy OFF 12 VEH_BUGGY_OFF_2 321 4 BUGGY_ROAD"));
    ASSERT_TRUE(console.Run("AddVehicleParams MESH_ID_BUGGY_OFF_2 PHYS BODY PILOT EXTRA_A NAME_NULL xNAME_NULLx"));
    ASSERT_EQ(Catalogue().Count(), 1);
    const VehicleInfo& info = Catalogue().entries[0];
    struct Case {
        const char* name;
        int64_t mapped;
        int64_t field;
        int64_t expected;
    };
    const Case cases[] = {
        {"modelKey", info.ModelKey(), info.meshKey, NameKeyOf("MESH_ID_BUGGY_OFF_2")},
        {"category", info.Category(), info.vehicleClass, 0},
        {"kindValue", info.KindValue(), info.roadKind, 0},
        {"pilotAnimKind", info.PilotAnimKind(), info.subKind, 1},
        {"physics node", info.PhysicsNodeKey(), info.paramKeys[0], NameKeyOf("PHYS")},
        {"body node", info.BodyNodeKey(), info.paramKeys[1], NameKeyOf("BODY")},
        {"pilot node", info.PilotNodeKey(), info.paramKeys[2], NameKeyOf("PILOT")},
        {"extra A", info.paramKeys[3], info.paramKeys[3], NameKeyOf("EXTRA_A")},
        {"extra B (NAME_NULL)", info.paramKeys[4], info.paramKeys[4], 0},
        {"extra C (holds NAME_NULL)", info.paramKeys[5], info.paramKeys[5], 0},
        {"number A", info.infoNumberA, info.infoNumberA, 12},
        {"label", info.labelTextId, info.labelTextId, 321},
        {"tier", info.tier, info.tier, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mapped, c.field);
        EXPECT_EQ(c.field, c.expected);
    }
    EXPECT_STREQ(info.Name(), "VEH_BUGGY_OFF_2");
    EXPECT_EQ(info.Name(), info.pictureName);
    EXPECT_EQ(info.offlineLivery, 0) << "the choice bytes start at 0";

    EXPECT_TRUE(console.Run("AddVehicleParams MESH_ID_NOWHERE A B C D E F")) << "an absent vehicle is left alone";
    EXPECT_FALSE(console.Run("AddVehicleInfo MESH_ID_SHORT BUGGY"));
    EXPECT_EQ(Catalogue().Count(), 1);
}

TEST_F(VehicleCatalogueTest, ParameterLinesBuildOnePackedBlockPerVehicle)
{
    ASSERT_TRUE(console.Run("AddVehicleInfo MESH_ID_A BUGGY OFF 1 VEH_A 0 0 BUGGY"));
    ASSERT_TRUE(console.Run("AddVehicleInfo MESH_ID_B TRUCK ALL 1 VEH_B 0 0 TRUCK"));
    for (const char* line : {"VehiclePP 5 9", "EndOfVehiclePP", "VehiclePP 0 MESH_ID_A", "VehiclePP 350 2.5",
                             "VehiclePP 677 -1", "VehiclePP 678 4", "VehiclePP 700 4", "VehiclePP -3 4",
                             "EndOfVehiclePP", "VehiclePP 0 MESH_ID_B", "VehiclePP 1 7", "EndOfVehiclePP"})
        ASSERT_TRUE(console.Run(line)) << line;
    const std::vector<float> a = Block(0);
    const std::vector<float> b = Block(1);
    ASSERT_EQ(a.size(), 677u);
    ASSERT_EQ(b.size(), 677u);
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(a[i], i == 349 ? 2.5f : (i == 676 ? -1.0f : 0.0f)) << "678, 700 and -3 change nothing";
        EXPECT_FLOAT_EQ(b[i], i == 0 ? 7.0f : 0.0f) << "each vehicle starts from a fresh block";
    }
    EXPECT_EQ(Catalogue().CurrentParamVehicle(), -1);
    EXPECT_FALSE(console.Run("VehiclePP 3"));
}

TEST_F(VehicleCatalogueTest, ReloadingQueuesTheParameterScript)
{
    EXPECT_TRUE(console.Run("ReloadVehicleParameters"));
    EXPECT_FALSE(console.Run("ReloadVehicleParameters now"));
}

} // namespace
