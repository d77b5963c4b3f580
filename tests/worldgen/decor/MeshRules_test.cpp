/*
 * Parses rule texts and checks the rules that come out. Load takes an AutoMesh text and a RoadMesh
 * text, either of which may be null, and a library lookup that supplies mesh sizes. Rules from the
 * first text go to list 0 or 1 by radius, or to list 2 with a middle option; those from the second
 * go to list 5, and bridge parts found in the library fill list 4. A rule is referred to by list *
 * 4096 + index, so the order within a list matters.
 */
#include "worldgen/decor/MeshRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// The radii of the meshes the rule texts below name; other names are in no library.
MeshLibraryEntry TestLibrary(const char* name, NameKey_Z)
{
    // NEARLY and TEN lie on either side of the radius 10 that separates lists 0 and 1.
    static const std::map<std::string, float> radii = {
        {"SMALL", 2.0f}, {"NEARLY", 9.99f}, {"TEN", 10.0f}, {"HUGE", 1000.0f}, {"MID", 40.0f},
        {"Pont01Debut", 30.0f}, {"Pont01Pied", 12.0f}};
    MeshLibraryEntry entry;
    const auto found = radii.find(name);
    if (found != radii.end()) {
        entry.found = true;
        entry.radius = entry.extent = found->second;
        entry.viewDistance = 500.0f;
        // This is 1 << 11, the bit that ends up in libraryFlag.
        entry.flags = 0x800;
    }
    return entry;
}

// The text loaded as AutoMesh.txt (and nothing as RoadMesh.txt).
MeshRuleSet LoadAuto(const std::string& text)
{
    MeshRuleSet rules;
    rules.Load(&text, nullptr, &TestLibrary);
    return rules;
}

} // namespace

TEST(MeshRules, ReadsEachLineAsTheRuleFileFormatSays)
{
    struct Case {
        const char* line;
        int list;               // -1: in no list
        float MeshRule::*field;
        float value;
    };
    // Keywords ignore case, and percentages are stored as shares: Probability50 gives 0.5.
    // Frequency2 is raised to 5, and a number missing after Probability leaves the default 0.1.
    // VeryRare writes the same field as Probability, so the later word wins. A semicolon ends the
    // useful part of a line: after Phase1;5 the phase is 1 and Frequency30 goes unread, leaving
    // 100. Fifteen options are read, so Phase7 counts after fourteen unknown words but not after
    // fifteen. OnTerraMiddle0 takes the mesh's size of 40 as its maximum. A tab before AddMesh
    // makes the line no rule.
    const Case cases[] = {
        {"addmesh: SMALL", 0, &MeshRule::probability, 0.1f},
        {"ADDMESH: SMALL frequency2", 0, &MeshRule::frequency, 5.0f},
        {"AddMesh: SMALL Frequency250", 0, &MeshRule::frequency, 250.0f},
        {"AddMesh: SMALL Probability", 0, &MeshRule::probability, 0.1f},
        {"AddMesh: SMALL Probability50x", 0, &MeshRule::probability, 0.5f},
        {"AddMesh: SMALL VeryRare Probability50", 0, &MeshRule::probability, 0.5f},
        {"AddMesh: SMALL Probability50 VeryRare", 0, &MeshRule::probability, 0.01f},
        {"AddMesh: SMALL MaxDistToRoad-200", 0, &MeshRule::maxDistToRoad, -200.0f},
        {"AddMesh: SMALL GroundMaxPente+150", 0, &MeshRule::groundMaxPente, 1.5f},
        {"AddMesh: SMALL HUMIDITYMIN33", 0, &MeshRule::humidityMin, 0.33f},
        {"AddMesh: MID OnTerraMiddle0", 2, &MeshRule::middleMax, 40.0f},
        {"AddMesh: MID OnTerraMiddleMax30 OnTerraMiddleMin10", 2, &MeshRule::middleMin, 10.0f},
        {"AddMesh: MID OnTerraMiddleMax30 OnTerraMiddleMin10", 2, &MeshRule::middleMax, 30.0f},
        {"AddMesh: MID OnTerraMiddleMin10", 2, &MeshRule::middleMax, 0.0f},
        {"AddMesh: TEN", 1, &MeshRule::radius, 10.0f},
        {"AddMesh: NEARLY", 0, &MeshRule::radius, 9.99f},
        {"AddMesh: HUGE", -1, nullptr, 0.0f},
        {"AddMesh: NOWHERE", -1, nullptr, 0.0f},
        {"AddMesh: SMALL Phase1;5 Frequency30", 0, &MeshRule::frequency, 100.0f},
        {"AddMesh: SMALL Phase15", 0, &MeshRule::phase, 15.0f},
        {"AddMesh: SMALL Phase1;5", 0, &MeshRule::phase, 1.0f},
        {"AddMesh: SMALL a b c d e f g h i j k l m n Phase7", 0, &MeshRule::phase, 7.0f},
        {"AddMesh: SMALL a b c d e f g h i j k l m n o Phase7", 0, &MeshRule::phase, 0.0f},
        {"\tAddMesh: SMALL Phase7", -1, nullptr, 0.0f},
        {"Mesh: SMALL", -1, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const MeshRuleSet rules = LoadAuto(c.line);
        // Rows with list -1 have a null field, so they must leave the loop before it is used.
        if (c.list < 0) {
            for (int l : {0, 1, 2})
                EXPECT_EQ(rules.Count(l), 0);
            continue;
        }
        const MeshRule* rule = nullptr;
        // Ends on the list's last rule, or leaves null for an empty list, which the assertion
        // catches before the rule is read.
        for (int32_t i = 0; i < rules.Count(c.list); ++i)
            rule = &rules.Rule(c.list, i);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rules.Count(0) + rules.Count(1) + rules.Count(2), 1) << "one rule in one list";
        EXPECT_FLOAT_EQ(rule->*c.field, c.value);
    }
}

TEST(MeshRules, FlagsSetTheirOwnByteAndOnATVParkAlsoSetsOnTerra)
{
    // Three of the flag words differ in case from their usual spelling and Bogus is unknown;
    // OnTerra is not written but is set along with OnATVPark.
    const MeshRuleSet rules = LoadAuto("AddMesh: SMALL nohub ONATVPARK TakeStoneColor LinePosition goatpath Bogus");
    ASSERT_EQ(rules.Count(0), 1);
    const MeshRule& rule = rules.Rule(0, 0);
    int set = 0;
    for (uint8_t f : rule.flags)
        set += f;
    EXPECT_EQ(set, 4);
    EXPECT_TRUE(rule.Has(kNoHub) && rule.Has(kOnATVPark) && rule.Has(kOnTerra) && rule.Has(kTakeStoneColor));
    EXPECT_TRUE(rule.Has(kLinePosition) && rule.Has(kGoatPath));
    EXPECT_EQ(rule.libraryFlag, 1) << "bit 11 of the library object's flags";
    EXPECT_FLOAT_EQ(rule.viewDistance, 500.0f);
}

TEST(MeshRules, IndicesAndSeedsRunPerListAndIdsNameTheirRules)
{
    // List 0 gets SMALL, SMALL, NEARLY and SMALL as 0 to 3, and list 1 gets TEN, whose carriage
    // return is not part of the name. The blank line uses up no index.
    const std::string text = "AddMesh: SMALL\nAddMesh: TEN\r\n\r\nAddMesh: SMALL\nAddMesh: NEARLY\nAddMesh: SMALL ; x\n";
    // Dropping the MID line leaves no gap: SMALL becomes index 1 of list 5, after NOWHERE, which
    // is kept with radius -1 though the library lacks it.
    const std::string roads = "AddMesh: NOWHERE SideDist5\nAddMesh: MID OnTerraMiddle5\nAddMesh: SMALL\n";
    MeshRuleSet rules;
    rules.Load(&text, &roads, &TestLibrary);
    ASSERT_EQ(rules.Count(0), 4);
    EXPECT_EQ(rules.Count(1), 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(rules.Rule(0, i).index, i);
    EXPECT_FLOAT_EQ(rules.Rule(0, 3).seed, 0.07793193f);
    // Road rules are kept whatever their radius; one with a middle option is dropped.
    ASSERT_EQ(rules.Count(5), 2);
    EXPECT_FLOAT_EQ(rules.Rule(5, 0).radius, -1.0f);
    EXPECT_FLOAT_EQ(rules.Rule(5, 0).sideDist, 5.0f);
    // The bridge parts the library holds, in their fixed order, with the object's extent.
    ASSERT_EQ(rules.Count(4), 2);
    EXPECT_STREQ(rules.Rule(4, 0).name, "Pont01Debut");
    EXPECT_STREQ(rules.Rule(4, 1).name, "Pont01Pied");
    EXPECT_FLOAT_EQ(rules.Rule(4, 1).radius, 12.0f);

    EXPECT_EQ(rules.NameKeyOfId(1 * 4096 + 0), NameKeyOf("TEN"));
    EXPECT_EQ(rules.NameKeyOfId(5 * 4096 + 1), NameKeyOf("SMALL"));
    // List 3 is empty here, 0x6000 and 0xFFFF carry list numbers 6 and 15, and the last two ids
    // lie one past the end of lists 4 and 0.
    for (uint16_t id : {uint16_t(3 * 4096), uint16_t(0x6000), uint16_t(0xFFFF), uint16_t(4 * 4096 + 2),
                        uint16_t(0 * 4096 + 4)})
        EXPECT_EQ(rules.NameKeyOfId(id), NameKeyOf(" ")) << id;

    rules.Free();
    for (int list = 0; list < MeshRuleSet::kListCount; ++list)
        EXPECT_EQ(rules.Count(list), 0);
}

TEST(MeshRules, LongLinesContinueAsTheNextAndLongNamesAreCut)
{
    // A line of 600 bytes: its first 512 make one line, the rest the next one.
    std::string text = "AddMesh: SMALL " + std::string(497, 'x');
    ASSERT_EQ(text.size(), 512u);
    text += "AddMesh: TEN\n";
    MeshRuleSet rules;
    rules.Load(&text, nullptr, &TestLibrary);
    EXPECT_EQ(rules.Count(0), 1);
    EXPECT_EQ(rules.Count(1), 1) << "the rest of the long line is read as a line of its own";

    const std::string name(80, 'N');
    const std::string road = "AddMesh: " + name + "\n";
    rules.Load(nullptr, &road, &TestLibrary);
    ASSERT_EQ(rules.Count(5), 1);
    // The field keeps 63 characters and the terminating zero, while the key is made from all 80.
    EXPECT_EQ(std::strlen(rules.Rule(5, 0).name), 63u);
    EXPECT_EQ(rules.Rule(5, 0).nameKey, NameKeyOf(name.c_str())) << "the key names the library's mesh";
}

TEST(MeshRules, AMissingRuleFileLeavesItsListsEmpty)
{
    LoadMeshRules();   // no data root holds AutoMesh here
    for (int list = 0; list < MeshRuleSet::kListCount; ++list)
        EXPECT_EQ(GlobalMeshRules().Count(list), 0);
    // Id 0 would be the first rule of list 0; with none loaded it gives the key of a blank.
    EXPECT_EQ(GetMeshNameKey(0), NameKeyOf(" "));
    FreeMeshRules();
}
