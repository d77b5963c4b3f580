/*
 * Feeds catalogue script lines to the console and checks the vehicle records they build. A vehicle
 * is first added under its mesh name; later lines find it by that name and add node names,
 * colours, ratings, price or a block of packed parameters. The second half goes on from those
 * records to unlocking, owning, race rewards and usage. Message boxes and livery calls are caught
 * by plain functions that write into globals, which the career fixture empties before each test.
 */
#include "game/commands/VehicleCatalogueCommands.h"

#include "engine/io/UnPack_Z.h"
#include "engine/kernel/Log_Z.h"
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
        // The buffer is larger than the parameters need because the unpacker is given spare room;
        // the surplus is cut off again before the block is returned.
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
    // This reference points into a vector, so it holds only while no further vehicle is added. The
    // lines run below add none.
    const VehicleInfo& info = Catalogue().entries[0];
    struct Case {
        const char* name;
        int64_t mapped;
        int64_t field;
        int64_t expected;
    };
    // Each row compares an accessor with the field it should read, and that field with the value
    // expected from the script line. Rows without an accessor name the field twice and so test
    // only the value. Lower-case buggy is accepted as class 0, and a node name that merely
    // contains NAME_NULL gives key 0 just as the exact word does.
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
    // This compares addresses, not text: the name must be the record's own picture name and not a
    // copy.
    EXPECT_EQ(info.Name(), info.pictureName);
    EXPECT_EQ(info.offlineLivery, 0) << "the choice bytes start at 0";

    EXPECT_TRUE(console.Run("AddVehicleParams MESH_ID_NOWHERE A B C D E F")) << "an absent vehicle is left alone";
    // A line with too few words is refused and adds no record, so the count below stays at 1.
    EXPECT_FALSE(console.Run("AddVehicleInfo MESH_ID_SHORT BUGGY"));
    EXPECT_EQ(Catalogue().Count(), 1);
}

TEST_F(VehicleCatalogueTest, ParameterLinesBuildOnePackedBlockPerVehicle)
{
    ASSERT_TRUE(console.Run("AddVehicleInfo MESH_ID_A BUGGY OFF 1 VEH_A 0 0 BUGGY"));
    ASSERT_TRUE(console.Run("AddVehicleInfo MESH_ID_B TRUCK ALL 1 VEH_B 0 0 TRUCK"));
    // Parameter 0 opens the block of the named vehicle, 1 to 677 set values and the end line packs
    // them. Numbers are one above the index, so 350 fills element 349 and 677 the last one, 676.
    // The first two lines come while no vehicle is open; they succeed without any effect.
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
    // The end line closes the vehicle, so a later stray parameter cannot reach it.
    EXPECT_EQ(Catalogue().CurrentParamVehicle(), -1);
    EXPECT_FALSE(console.Run("VehiclePP 3"));
}

TEST_F(VehicleCatalogueTest, ReloadingQueuesTheParameterScript)
{
    EXPECT_TRUE(console.Run("ReloadVehicleParameters"));
    // The command takes no arguments, so an extra word is refused.
    EXPECT_FALSE(console.Run("ReloadVehicleParameters now"));
}


// Global because the hook is a plain function and has no access to the fixture.
std::vector<std::string> gBoxes;

int RecordBox(uint32_t, const char*, const char* text)
{
    gBoxes.emplace_back(text);
    // Returns at once, so no test waits for somebody to close a box.
    return 0;
}

std::vector<NameKey_Z> gAlwaysLiveries;

void RecordAlwaysLiveries(NameKey_Z meshKey)
{
    gAlwaysLiveries.push_back(meshKey);
}

// Adds the recording of message boxes and livery calls to the catalogue fixture, for tests that go
// beyond filling a record.
class CareerCatalogueTest : public VehicleCatalogueTest {
protected:
    CareerCatalogueTest()
    {
        gBoxes.clear();
        gAlwaysLiveries.clear();
        Catalogue().alwaysLiveries = &RecordAlwaysLiveries;
    }
    ~CareerCatalogueTest() override { SetMessageBoxHook(previousBox); }
    // The initialiser installs the recorder and keeps the hook it replaced, which the destructor
    // puts back. Member initialisers run before the constructor body, so the recorder is in place
    // by the time the lists are cleared.
    MessageBoxHook previousBox = SetMessageBoxHook(&RecordBox);
    // Dereferences without a check, so the index must name a vehicle already added.
    VehicleInfo& Vehicle(int32_t index) { return *Catalogue().At(index); }
};

TEST_F(CareerCatalogueTest, CatalogueLinesFillTheRecordOfTheVehicleTheyName)
{
    struct Case {
        const char* line;
        int32_t vehicleClass;
        int32_t roadKind;
        const char* box;
    };
    // NONE and a word that is not recognised both give class 2, but only the latter raises a box.
    // The word unknown gives -1 without one. For the road, OFF is 0 and ROAD is 1, while NONE and
    // ALL both end as 2.
    const Case cases[] = {
        {"AddVehicleInfo MESH_A NONE OFF 1 VEH_A 15000 1 BUGGY", 2, 0, nullptr},
        {"AddVehicleInfo MESH_B unknown ROAD 1 VEH_B 15001 1 TRUCK", -1, 1, nullptr},
        {"AddVehicleInfo MESH_C HOVERCRAFT NONE 1 VEH_C 15002 1 SUV", 2, 2, "Type Inconnu HOVERCRAFT\r\n"},
        {"AddVehicleInfo MESH_D truck ALL 1 VEH_D_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456 15003 1 NOPE", 5, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each line, so a box is counted only against the line that raised it.
        gBoxes.clear();
        ASSERT_TRUE(console.Run(c.line));
        // Looked up afresh after each line, since adding a vehicle may move the records.
        const VehicleInfo& info = Vehicle(Catalogue().Count() - 1);
        EXPECT_EQ(info.vehicleClass, c.vehicleClass);
        EXPECT_EQ(info.roadKind, c.roadKind);
        EXPECT_EQ(gBoxes, c.box != nullptr ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
    // The six characters of VEH_D_ and the letters A to Y make 31.
    EXPECT_STREQ(Vehicle(3).pictureName, "VEH_D_ABCDEFGHIJKLMNOPQRSTUVWXY") << "a 40-character name keeps 31";
    // NOPE is not a known sub-kind, yet the vehicle is still added.
    EXPECT_EQ(Vehicle(3).subKind, VehicleInfo::kSubKindUnset);
    EXPECT_EQ(Catalogue().CountKnownVehicles(), 3) << "UNKNOWN is not a known vehicle";

    for (const char* line : {"AddVehicleColor MESH_A R255G128B0", "AddVehicleGPS MESH_A x4x4", "AddVehicleGPS MESH_A BOAT",
                             "AddVehicleInterfaceParams MESH_A 0.1 0.2 0.3 0.4 0.5 0.6 0.7",
                             "AddVehicleUnlock MESH_A 2500 SAMPLE_RACE", "AddVehicleUnlock MESH_B 10 none"})
        ASSERT_TRUE(console.Run(line)) << line;
    const VehicleInfo& a = Vehicle(0);
    EXPECT_EQ(a.colourCount, 1);
    EXPECT_FLOAT_EQ(a.colours[0][0], 1.0f);
    // Colour parts are divided by 255, so 128 becomes about 0.50196.
    EXPECT_NEAR(a.colours[0][1], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(a.colours[0][2], 0.0f);
    // The x4x4 line set 3, and BOAT, coming after it, left it alone.
    EXPECT_EQ(a.gpsProfile, 3) << "another word keeps the profile";
    // The last three ratings are not stored in the order written: the seventh word, 0.7, goes to
    // slot 4, and the fifth and sixth move up by one.
    const float ratings[VehicleInfo::kRatingCount] = {0.1f, 0.2f, 0.3f, 0.4f, 0.7f, 0.5f, 0.6f};
    for (int32_t i = 0; i < VehicleInfo::kRatingCount; ++i)
        EXPECT_FLOAT_EQ(a.ratings[i], ratings[i]) << "rating " << i;
    EXPECT_EQ(a.price, 2500);
    EXPECT_EQ(a.rewardRaceKey, NameKeyOf("SAMPLE_RACE"));
    EXPECT_EQ(Vehicle(1).price, 10);
    EXPECT_EQ(Vehicle(1).rewardRaceKey, 0u) << "NONE names no race";

    // Ten colours with red from 0 to 9 fill the list. The blue one then overwrites index 9, while
    // index 8 keeps its red of 8.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(console.Run(("AddVehicleColor MESH_B R" + std::to_string(i) + "G0B0").c_str()));
    ASSERT_TRUE(console.Run("AddVehicleColor MESH_B R0G0B255"));
    EXPECT_EQ(Vehicle(1).colourCount, 10);
    EXPECT_FLOAT_EQ(Vehicle(1).colours[9][2], 1.0f) << "an eleventh colour replaces the tenth";
    EXPECT_NEAR(Vehicle(1).colours[8][0], 8.0f / 255.0f, 1e-6f);

    // A full copy, so the later comparison is against old values and not the live records.
    const std::vector<VehicleInfo> before = Catalogue().entries;
    for (const char* line : {"AddVehicleColor MESH_NOWHERE R1G2B3", "AddVehicleGPS MESH_NOWHERE TRUCK",
                             "AddVehicleInterfaceParams MESH_NOWHERE 1 1 1 1 1 1 1", "AddVehicleUnlock MESH_NOWHERE 5 R"}) {
        EXPECT_TRUE(console.Run(line)) << line;
        for (size_t i = 0; i < before.size(); ++i) {
            const VehicleInfo& now = Catalogue().entries[i];
            EXPECT_EQ(now.colourCount, before[i].colourCount) << line << ": a line naming no vehicle changes nothing";
            EXPECT_EQ(now.gpsProfile, before[i].gpsProfile) << line;
            EXPECT_EQ(now.ratings[0], before[i].ratings[0]) << line;
            EXPECT_EQ(now.price, before[i].price) << line;
            EXPECT_EQ(now.rewardRaceKey, before[i].rewardRaceKey) << line;
        }
    }
}

TEST_F(CareerCatalogueTest, UnlockingOwningAndTheRaceThatGivesAVehicleAway)
{
    for (const char* line : {"AddVehicleInfo MESH_FREE BUGGY OFF 1 VEH_A 0 0 BUGGY", "AddVehicleUnlock MESH_FREE 0 NONE",
                             "AddVehicleInfo MESH_DEAR BUGGY OFF 1 VEH_B 0 0 BUGGY", "AddVehicleUnlock MESH_DEAR 1 NONE",
                             "AddVehicleInfo MESH_R1 TRUCK ALL 1 VEH_C 0 0 TRUCK", "AddVehicleUnlock MESH_R1 900 RALLY",
                             "AddVehicleInfo MESH_R2 TRUCK ALL 1 VEH_D 0 0 TRUCK", "AddVehicleUnlock MESH_R2 900 RALLY"})
        ASSERT_TRUE(console.Run(line)) << line;
    // Both vehicles are unlocked in the same way and differ only in price, 0 against 1, so the
    // price alone decides which becomes owned and has its liveries handed out.
    Catalogue().SetUnlocked(0, true);
    Catalogue().SetUnlocked(1, true);
    EXPECT_EQ(Vehicle(0).owned, 1) << "a free vehicle is owned once it can be seen";
    EXPECT_EQ(Vehicle(1).owned, 0) << "price 1 is not free";
    EXPECT_EQ(gAlwaysLiveries, std::vector<NameKey_Z>{NameKeyOf("MESH_FREE")}) << "with its ALWAYS liveries";

    Catalogue().SetUnlocked(0, false);
    EXPECT_EQ(Vehicle(0).owned, 0) << "locking clears owned";
    Catalogue().SetOwned(1, true);
    Catalogue().SetOwned(1, false);
    EXPECT_EQ(Vehicle(1).unlocked, 1) << "clearing owned keeps unlocked";

    EXPECT_EQ(Catalogue().UnlockRewardVehicle(NameKeyOf("OTHER")), -1);
    // The first two vehicles carry reward key 0 from NONE, so key 0 must match nothing or they
    // would be given away.
    EXPECT_EQ(Catalogue().UnlockRewardVehicle(0), -1);
    EXPECT_EQ(Catalogue().UnlockRewardVehicle(NameKeyOf("RALLY")), 2) << "one vehicle per end of the race";
    EXPECT_EQ(Vehicle(3).owned, 0);
    // Vehicle 2 is already owned, so the same race now gives the next one. A third call finds none
    // left and returns -1.
    EXPECT_EQ(Catalogue().UnlockRewardVehicle(NameKeyOf("RALLY")), 3);
    EXPECT_EQ(Vehicle(3).unlocked, 1);
    EXPECT_EQ(Vehicle(3).owned, 1);
    EXPECT_EQ(Catalogue().UnlockRewardVehicle(NameKeyOf("RALLY")), -1);
    // Owned are 2 and 3. Unlocked are those and 1, because vehicle 0 was locked again above.
    EXPECT_EQ(Catalogue().CountOwnedKnownVehicles(), 2);
    EXPECT_EQ(Catalogue().CountUnlockedKnownVehicles(), 3);
    // Passing true locks, and locking also takes away ownership.
    Catalogue().UnlockAllVehicles(true);
    EXPECT_EQ(Catalogue().CountOwnedVehicles(), 0) << "locking every vehicle";
    Catalogue().OwnAllVehicles();
    // Owning a vehicle unlocks it too, so all four count again.
    EXPECT_EQ(Catalogue().CountUnlockedKnownVehicles(), 4);
    EXPECT_EQ(Catalogue().FindDefaultVehicle(), -1) << "the default mesh is not in the catalogue";
}

TEST_F(CareerCatalogueTest, TheFavouriteVehicleIsTheFirstOfTheGreatestPositiveUsages)
{
    for (const char* mesh : {"MESH_A", "MESH_B", "MESH_C"})
        ASSERT_TRUE(console.Run((std::string("AddVehicleInfo ") + mesh + " BUGGY OFF 1 VEH 0 0 BUGGY").c_str()));
    struct Case {
        float usages[3];
        int32_t favourite;
    };
    // A usage of 0 or below never wins, so the second row has no favourite. Of the two vehicles at
    // 5, the lower index is chosen.
    const Case cases[] = {
        {{-1.0f, -1.0f, -1.0f}, -1}, {{-1.0f, 0.0f, 0.0f}, -1}, {{2.0f, 5.0f, 5.0f}, 1}, {{0.0f, -1.0f, 0.5f}, 2}};
    for (const Case& c : cases) {
        for (int32_t i = 0; i < 3; ++i)
            Vehicle(i).SetUsage(c.usages[i]);
        EXPECT_EQ(Catalogue().FavouriteVehicle(), c.favourite);
    }
    // A negative usage means none yet. Adding 3 therefore gives 3 and not 2, and the next 2 makes
    // it 5.
    Vehicle(0).SetUsage(-1.0f);
    Vehicle(0).AddUsage(3.0f);
    Vehicle(0).AddUsage(2.0f);
    EXPECT_FLOAT_EQ(Vehicle(0).GetUsage(), 5.0f) << "no usage yet starts at the amount";
}

} // namespace
