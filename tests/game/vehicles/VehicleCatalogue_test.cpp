/*
 * Checks the lookups over the vehicle catalogue: names become keys and keys become entry indexes,
 * categories lead to default models, and an index leads to an entry's attributes or its display
 * text. A failed lookup answers -1, false or a fallback text, and the tests pin down which. The
 * fixture's six entries are addressed by position throughout, so their order is part of every
 * expectation. The remaining tests need no catalogue: they cover colour names, the filter for
 * library names and the sample parameter scripts.
 */
#include "game/vehicles/VehicleCatalogue.h"

#include "engine/kernel/Console_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/text/TextTable.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "game/vehicles/WheelSurface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

/// A catalogue of the six category defaults with two vehicles between the bike and the muscle car.
class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest()
    {
        // This order fixes the indexes used below: buggy 0, bike 1, quad 2, SUV 3, muscle car 4,
        // truck 5.
        for (const char* mesh : {"MESH_ID_BUGGY_OFF_2", "MESH_ID_BIKE_OFF_5", "MESH_ID_QUAD_OFF_1",
                                 "MESH_ID_SUV_ALL_1", "MESH_ID_MUSCLE_ROAD_6", "MESH_ID_TRUCK_ALL_1"}) {
            // Skipping eight characters drops "MESH_ID_", so "MESH_ID_BIKE_OFF_5" gives the
            // picture name "VEH_BIKE_OFF_5".
            const std::string picture = std::string("VEH_") + (mesh + 8);
            catalogue.AddVehicle(mesh, "BUGGY", "OFF", 1, picture.c_str(), 0, 0, "TRUCK");
        }
        // AddVehicle got the same kind arguments for each entry, so entry 4 is given values of its
        // own for the attribute lookups to find.
        catalogue.entries[4].roadKind = 1;
        catalogue.entries[4].subKind = 6;
    }
    VehiclesDataMgr_G catalogue;
};

TEST_F(CatalogueTest, ANameWithThePrefixAndTheBareAgentNameGiveOneKey)
{
    // The key ignores letter case and a leading "VEH_", so both spellings reach the same entry.
    EXPECT_EQ(MakeVehicleNameKey("VEH_Buggy_Off_2"), MakeVehicleNameKey("buggy_off_2"));
    EXPECT_EQ(MakeVehicleNameKey("buggy_off_2"), NameKeyOf("BUGGY_OFF_2"));
    EXPECT_EQ(GetVehicleIndexFromAgentName(catalogue, MakeVehicleNameKey("truck_all_1")), 5);
    EXPECT_EQ(GetVehicleIndexFromAgentName(catalogue, MakeVehicleNameKey("VEH_TRUCK_ALL_1")), 5);
    EXPECT_EQ(GetVehicleIndexFromAgentName(catalogue, MakeVehicleNameKey("blimp")), -1);
    EXPECT_EQ(GetVehicleIndexFromAgentName(VehiclesDataMgr_G{}, MakeVehicleNameKey("truck_all_1")), -1);
    // A name longer than the buffer is cut to it, never written past it.
    const std::string longName(1000, 'a');
    EXPECT_EQ(MakeVehicleNameKey(longName.c_str()), NameKeyOf(std::string(kVehicleNameKeyBytes - 1, 'A').c_str()));
}

TEST_F(CatalogueTest, CategoriesFindTheirDefaultModels)
{
    // Indexed by category. The categories do not follow the entry order: category 2 is the muscle
    // car at entry 4, category 3 the quad at entry 2. Categories 6 to 8 have no default.
    const int32_t expected[] = {0, 1, 4, 2, 3, 5, -1, -1, -1};
    for (int32_t category = 0; category < 9; ++category)
        EXPECT_EQ(GetDefaultVehicleOfCategory(catalogue, category), expected[category]) << category;
    EXPECT_EQ(GetDefaultVehicleOfCategory(catalogue, 10), -1);
    EXPECT_EQ(GetDefaultVehicleOfCategory(catalogue, -1), -1);
    InitRandomSeed(7);
    for (int i = 0; i < 20; ++i) {
        // Category 9 draws at random between the bike's and the muscle car's default entries, both
        // included, which is 1 to 4 here.
        const int32_t picked = GetDefaultVehicleOfCategory(catalogue, 9);
        EXPECT_GE(picked, 1);
        EXPECT_LE(picked, 4);
    }
    // Renaming the bike's mesh removes the default of category 1. Category 9 needs that entry as
    // one end of its range, so it fails as well.
    catalogue.entries[1].meshKey = NameKeyOf("MESH_ID_BIKE_OFF_4");
    EXPECT_EQ(GetDefaultVehicleOfCategory(catalogue, 1), -1) << "a default missing from the catalogue";
    EXPECT_EQ(GetDefaultVehicleOfCategory(catalogue, 9), -1);
}

TEST_F(CatalogueTest, LookUpsCheckTheIndexInsteadOfWrappingIt)
{
    EXPECT_EQ(GetVehicleCategory(catalogue, 0), 0);
    EXPECT_EQ(GetVehicleKindValue(catalogue, 4), 1);
    EXPECT_EQ(GetVehiclePilotAnimKind(catalogue, 4), 6);
    // 256 would read entry 0 if taken modulo 256.
    for (int32_t index : {6, 256, -1}) {
        EXPECT_EQ(GetVehicleCategory(catalogue, index), -1) << index;
        EXPECT_EQ(GetVehicleKindValue(catalogue, index), -1) << index;
        EXPECT_EQ(GetVehiclePilotAnimKind(catalogue, index), -1) << index;
    }
    // The buffer starts with a known text to prove that a failed copy leaves it alone.
    char name[32] = "untouched";
    EXPECT_FALSE(CopyVehicleName(catalogue, 6, name, sizeof(name)));
    EXPECT_STREQ(name, "untouched");
    EXPECT_TRUE(CopyVehicleName(catalogue, 0, name, sizeof(name)));
    EXPECT_STREQ(name, "VEH_BUGGY_OFF_2");
    // The prefix is removed in place and the result tells whether there was one, so the second
    // call returns false.
    EXPECT_TRUE(StripVehiclePrefix(name));
    EXPECT_STREQ(name, "BUGGY_OFF_2");
    EXPECT_FALSE(StripVehiclePrefix(name));
}

TEST_F(CatalogueTest, DisplayNamesComeFromTheTextTable)
{
    TextTable texts;
    texts.SetBankMarker(1);
    // A vehicle's text number is the base plus its catalogue index. Only entry 1 gets a text:
    // entry 0 then shows an empty name, while index 6, outside the catalogue, shows the fallback.
    ASSERT_TRUE(texts.StoreText(kVehicleTextBase + 1, "Dirt Bike"));
    std::string out;
    GetVehicleDisplayName(catalogue, &texts, 1, out);
    EXPECT_EQ(out, "Dirt Bike");
    GetVehicleDisplayName(catalogue, &texts, 0, out);
    EXPECT_EQ(out, "");
    GetVehicleDisplayName(catalogue, &texts, 6, out);
    EXPECT_EQ(out, "Unknown vehicle");
    EXPECT_EQ(FindVehicleByDisplayName(catalogue, &texts, "dirt BIKE"), 1);
    EXPECT_EQ(FindVehicleByDisplayName(catalogue, nullptr, "Dirt Bike"), -1);
}

TEST(VehicleColours, TenColoursHaveNamesAndOthersAreUnknown)
{
    std::string name;
    EXPECT_TRUE(GetVehicleColorName(0, name));
    EXPECT_EQ(name, "VEHICLECOLOR_1");
    EXPECT_TRUE(GetVehicleColorName(9, name));
    EXPECT_EQ(name, "VEHICLECOLOR_10");
    // Indexes count from 0 but names from 1, so 9 is the last valid index. Unlike CopyVehicleName,
    // a failure here overwrites the output.
    for (int32_t index : {10, -1}) {
        EXPECT_FALSE(GetVehicleColorName(index, name));
        EXPECT_EQ(name, "Unknown vehicle color");
    }
}

TEST(VehicleLibraryNames, OnlyNamesThatCannotChangeAConsoleLineOrAPathAreTaken)
{
    std::string out;
    EXPECT_TRUE(MakeLibraryName("veh_buggy_off_2.dpc", out));
    EXPECT_EQ(out, "VEH_BUGGY_OFF_2");
    // The longest name taken is 63 characters, so 64 is the first length refused.
    const std::string tooLong(64, 'A');
    // Refused are quotes, blanks, separators and line breaks, which could split a console line,
    // and dots in pairs, slashes and colons, which could alter a path. ".DPC" fails because
    // nothing is left once the extension is dropped.
    for (const char* bad : {"", "A B", "A\"B", "A'B", "A;eXit", "A\nB", "A\rB", "..", "A..B", "A\\B", "A/B", "C:B",
                            ">B", tooLong.c_str(), ".DPC"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(MakeLibraryName(bad, out));
        // The accepted name above left text in the output, so a refusal has to clear it.
        EXPECT_TRUE(out.empty());
    }
    EXPECT_TRUE(MakeLibraryName(std::string(63, 'A').c_str(), out));
}

} // namespace

// The sample data root's parameter scripts run through the console, whose numbers are digits with
// one point: a value such as "1e+09" reads as 1 there. Every surface kind gives the wheels grip, or
// a vehicle on that ground cannot drive.
TEST(SampleParameterScripts, EveryValueReadsWholeOnTheConsoleAndEverySurfaceGrips)
{
    // Filled across all three scripts, so a later file overrides an earlier one at the same index.
    // An index no script sets reads as 0 and fails the grip check.
    std::map<int, float> entries;
    // The one word that is not a number: the name key that opens the players' creature block.
    const std::string nameKeyLine = "PutParameter 3200 CAR_BODY";
    for (const char* name : {"VehiclesParam.tsc", "CategoryVehicleParam.tsc", "PP001.TSC"}) {
        std::ifstream file(std::string(RIDGE_SAMPLE_DATA) + "/PARAM/" + name);
        ASSERT_TRUE(file) << name;
        for (std::string line; std::getline(file, line);) {
            std::istringstream words(line);
            std::string command, index, value;
            // Skips lines with fewer than three words, other commands, VehiclePP lines for index 0
            // and the name key line. VehiclePP values are only checked for being numbers; just the
            // PutParameter ones are stored.
            if (!(words >> command >> index >> value) || (command != "VehiclePP" && command != "PutParameter") ||
                (command == "VehiclePP" && index == "0") || line == nameKeyLine)
                continue;
            const Console_Z::Number number = Console_Z::ParseNumber(value.c_str());
            EXPECT_TRUE(number.isNumber) << name << ": " << line;
            if (command == "PutParameter")
                entries[std::stoi(index)] = number.value;
        }
    }
    // Each grip term has its own base index, and the surface kind is the offset from it.
    for (int kind = 0; kind < kSurfaceKinds; ++kind)
        for (const int term : {0, 1, 8, 9})   // static and sliding grip, dry and wet
            EXPECT_GT(entries[kSurfacePropertyBase[term] + kind], 0.0f) << "surface kind " << kind << " term " << term;
}
