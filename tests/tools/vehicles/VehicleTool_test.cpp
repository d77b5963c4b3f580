/*
 * Tests the vehicle tool from its text parsers up to whole simulated drives. Most drive tests
 * write or name a scene, run the drive command in-process, pick one vehicle's rows out of the
 * comma-separated trace and read cells by column name. A row's index is its step, so index times
 * frame length gives the time. The tool answers 0 on success and 2 on refusal. The helper folders
 * put the parameter files in place before a scene is run, because scenes name those files relative
 * to the folder.
 */
#include "tools/vehicles/VehicleTool.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/vehicles/VehicleDriveScript.h"
#include "tools/vehicles/VehicleParamText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps trace order, so rows[i] is step i of that vehicle. The name is matched with a comma on
// both sides, which keeps "car" from matching "car2" but needs the vehicle column to be neither
// first nor last.
std::vector<std::string> DriveRows(const std::string& trace, const std::string& vehicle)
{
    std::vector<std::string> rows;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("," + vehicle + ",") != std::string::npos)
            rows.push_back(line);
    return rows;
}

// Empty cells between commas are kept, so positions still line up with the header. An empty cell
// after a final comma is lost, as getline finds nothing more to read.
std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

/// The cell of the column named in the header.
float Column(const std::string& trace, const std::string& row, const std::string& name)
{
    // The header is split again on each call, so no column order is fixed in the tests and a new
    // column in the trace does not disturb them.
    const std::vector<std::string> header = Cells(trace.substr(0, trace.find('\n')));
    const std::vector<std::string> cells = Cells(row);
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
        if (header[i] == name)
            return std::stof(cells[i]);
    // The failure is recorded here because a returned 0 alone would satisfy the many checks that
    // expect 0.
    ADD_FAILURE() << "no column " << name;
    return 0.0f;
}

} // namespace

TEST(VehicleParamText, EntriesLandOneBelowTheirIndex)
{
    VehicleParamText text;
    std::string error;
    ASSERT_TRUE(VehicleParamText::Parse("VehiclePP 0 buggy\nVehiclePP 1 2.5 // version\nVehiclePP 677 -1\n"
                                        "wheel 5 1 2 3\nEndOfVehiclePP\nVehiclePP 2 9\n",
                                        text, error))
        << error;
    // Index 0 carries the mesh name instead of a number, so the numbers start at index 1 and land
    // in block[0]. The last index, 677, lands in block[676].
    EXPECT_EQ(text.mesh, "buggy");
    EXPECT_FLOAT_EQ(text.block[0], 2.5f);
    EXPECT_FLOAT_EQ(text.block[676], -1.0f);
    // Index 2 is set to 9 after EndOfVehiclePP, so a 0 here shows that parsing stopped at that
    // line.
    EXPECT_FLOAT_EQ(text.block[1], 0.0f);
    EXPECT_EQ(text.wheelMounted[5], 1);
    EXPECT_FLOAT_EQ(text.wheelMounts[5].z, 3.0f);
}

TEST(VehicleParamText, BadLinesAreRefusedNamedAndLeaveTheBlock)
{
    // In order: an index past 677, a negative index, a value and an index that are not numbers, a
    // missing value, a wheel past 5 and an unknown key.
    const char* const bad[] = {"VehiclePP 678 1\n", "VehiclePP -2 1\n", "VehiclePP 3 fast\n", "VehiclePP x 1\n",
                               "VehiclePP 3\n",     "wheel 6 0 0 0\n",  "Vehicle 3 1\n"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        VehicleParamText text;
        // The good first line would put 1 into this same slot, since index 3 is block[2]. Finding
        // 4 afterwards shows that a failed parse hands over nothing, not even the lines before the
        // bad one.
        text.block[2] = 4.0f;
        std::string error;
        EXPECT_FALSE(VehicleParamText::Parse(std::string("VehiclePP 3 1\n") + line, text, error));
        EXPECT_EQ(error.rfind(">? line 2: ", 0), 0u) << error;
        EXPECT_FLOAT_EQ(text.block[2], 4.0f);
    }
}

TEST(VehicleDriveScript, ReadsVehiclesAndTimedControlsBesideTheSandboxLines)
{
    VehicleDriveScript script;
    std::string error;
    ASSERT_TRUE(VehicleDriveScript::Parse("frame 0.02 10\nfloor 0 50\nvehicle a car.txt 0 1 0 90 player\n"
                                          "at 1 a accel 0.5 boost 1\nat 0.5 a respawn\n",
                                          script, error))
        << error;
    ASSERT_EQ(script.vehicles.size(), 1u);
    EXPECT_TRUE(script.vehicles[0].player);
    ASSERT_EQ(script.controls.size(), 2u);
    // The respawn at 0.5 s stands after the 1 s line in the text but comes first here, so the
    // controls are ordered by time.
    EXPECT_TRUE(script.controls[0].respawn);
    EXPECT_FLOAT_EQ(script.controls[1].accel, 0.5f);
    EXPECT_EQ(script.scene.floors.size(), 1u);

    // An undeclared vehicle, a boost of 2, a control without its value, a vehicle with too few
    // numbers and a floor with one number. Vehicle a is declared in the lines put before these, so
    // the second and third fail for their own fault.
    const char* const bad[] = {"at 1 nobody accel 1\n", "at 1 a boost 2\n", "at 1 a accel\n", "vehicle b x 0 0\n",
                               "floor 0\n"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        VehicleDriveScript kept;
        // Stands in for earlier content; it must survive because a refused script may not change
        // the caller's object.
        kept.dirtWeight = 3.0f;
        EXPECT_FALSE(VehicleDriveScript::Parse(std::string("frame 0.02 1\nvehicle a car.txt 0 1 0 0\n") + line, kept,
                                               error));
        EXPECT_EQ(error.rfind(">?", 0), 0u);
        EXPECT_FLOAT_EQ(kept.dirtWeight, 3.0f);
    }
}

TEST(VehicleTool, ParamsPackAndUnpackTheBlock)
{
    TempFolder folder;
    std::string out;
    std::string err;
    const std::string packed = folder / "car.pp";
    ASSERT_EQ(RunVehicleTool({"params", TestDataPath("vehicles/car.txt"), "--packed", packed}, out, err), 0) << err;
    // Printed entries count from 0 and indices from 1, hence entry 1 beside index 2.
    EXPECT_NE(out.find("entry 1 (index 2) 1200\n"), std::string::npos) << out;
    EXPECT_NE(out.find("packed "), std::string::npos);
    std::string unpacked;
    ASSERT_EQ(RunVehicleTool({"params", "--unpack", packed}, unpacked, err), 0) << err;
    // Cuts out the lines from the first "entry " up to "packed ", which must equal the whole print
    // of the unpacked file. This shows that the round trip through the packed file keeps the
    // values as printed.
    EXPECT_EQ(out.substr(out.find("entry "), out.find("packed ") - out.find("entry ")), unpacked);
    // A parameter text is not a packed block, so unpacking it must be refused.
    EXPECT_EQ(RunVehicleTool({"params", "--unpack", TestDataPath("vehicles/car.txt")}, out, err), 2);
    EXPECT_EQ(err.rfind(">? vehicletool: ", 0), 0u);
}

TEST(VehicleTool, DriveTracesThePlayerAndTheOtherVehicle)
{
    std::string trace;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"drive", TestDataPath("vehicles/drive.txt")}, trace, err), 0) << err;
    const std::vector<std::string> player = DriveRows(trace, "player");
    const std::vector<std::string> other = DriveRows(trace, "other");
    // At 0.02 s a step, 150 rows are 3 s, and the respawn at 2.5 s falls near row 125.
    ASSERT_EQ(player.size(), 150u);
    ASSERT_EQ(other.size(), 150u);
    // The player probes every step, the other on its first step and then every 0.25 s.
    EXPECT_FLOAT_EQ(Column(trace, player[10], "probe"), 1.0f);
    EXPECT_FLOAT_EQ(Column(trace, other[0], "probe"), 1.0f);
    EXPECT_FLOAT_EQ(Column(trace, other[1], "probe"), 0.0f);
    EXPECT_NEAR(Column(trace, other[0], "groundy"), 0.0f, 1e-4f);
    // Dropped on the floor, the body settles on its wheels; once the throttle is off the hold brake
    // holds it.
    EXPECT_NEAR(Column(trace, player[40], "py"), 0.7f, 0.1f);
    EXPECT_FLOAT_EQ(Column(trace, player[40], "holdbrake"), 0.0f);
    EXPECT_FLOAT_EQ(Column(trace, player[100], "holdbrake"), 1.0f);
    // Boosting heats the player's gauge; braking later gives the brake pedal.
    EXPECT_GT(Column(trace, player[70], "gauge"), 0.0f);
    EXPECT_FLOAT_EQ(Column(trace, player[70], "boost"), 1.0f);
    EXPECT_FLOAT_EQ(Column(trace, player[100], "brake"), 1.0f);
    EXPECT_FLOAT_EQ(Column(trace, other[70], "throttle"), 0.5f);
    EXPECT_FLOAT_EQ(Column(trace, other[70], "gauge"), 0.0f);
    // The respawn at 2.5 s puts the other back at its start, and the reset makes it probe at once.
    int respawned = -1;
    // Rows 120 to 129 span about 2.4 to 2.6 s. The first row with the body above 1 is taken as the
    // respawn, since a settled body rides near 0.7. If none is found the value stays -1 and the
    // assertion stops the test before it is used as an index.
    for (int i = 120; i < 130 && respawned < 0; ++i)
        if (Column(trace, other[i], "py") > 1.0f)
            respawned = i;
    ASSERT_GE(respawned, 124);
    EXPECT_FLOAT_EQ(Column(trace, other[respawned], "probe"), 1.0f);
    // The row after the reset must not probe, which shows that the 0.25 s wait has started afresh.
    EXPECT_FLOAT_EQ(Column(trace, other[respawned + 1], "probe"), 0.0f);
    EXPECT_FLOAT_EQ(Column(trace, player[149], "placed"), 1.0f);
}

TEST(VehicleTool, FromRestTheCarShiftsUpStopsGoesToNeutralThenReverses)
{
    std::string trace;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"drive", TestDataPath("vehicles/launch.txt")}, trace, err), 0) << err;
    const std::vector<std::string> rows = DriveRows(trace, "car");
    ASSERT_EQ(rows.size(), 750u);
    // Holds a gear just when it differs from the one before, so 750 rows shrink to the order of
    // the changes. A gear may appear twice, as 1 does on the way up and on the way down.
    std::vector<int> gears;
    bool declutched = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        const int gear = static_cast<int>(Column(trace, row, "gear"));
        if (gears.empty() || gears.back() != gear) {
            gears.push_back(gear);
            // Out of neutral into gear 1 the clutch is already engaging: no declutch, no shift.
            if (gear == 1 && gears.size() == 2) {
                EXPECT_GT(Column(trace, row, "gearclutch"), 0.0f) << i;
            }
        }
        // A target of 2 with the clutch at 0 is the middle of the upshift. It has to be caught
        // during the loop, because the gear list shows the result of a shift and not how it came
        // about.
        if (Column(trace, row, "targetgear") == 2.0f && Column(trace, row, "gearclutch") == 0.0f)
            declutched = true;
        const float rpm = Column(trace, row, "rpm");
        EXPECT_GE(rpm, 800.0f) << i;
        EXPECT_LE(rpm, 6500.0f) << i;
        // An undriven front wheel that grips turns at the ground speed along its heading.
        if (Column(trace, row, "speed") > 1.0f && Column(trace, row, "slip0") < 1.0f) {
            EXPECT_NEAR(Column(trace, row, "spin0"), Column(trace, row, "forwardspeed"), 0.1f) << i;
        }
    }
    EXPECT_TRUE(declutched) << "the upshift declutches and shifts";
    // Neutral, then 1 at once; up to 2; braking down to 1; stopped: neutral, then reverse.
    const std::vector<int> expected = {0, 1, 2, 1, 0, -1};
    EXPECT_EQ(gears, expected);
    EXPECT_LT(Column(trace, rows.back(), "forwardspeed"), -1.0f) << "the held brake pedal backs it away";
    EXPECT_GT(Column(trace, rows[400], "speed"), 20.0f);
}

TEST(VehicleTool, InNeutralTheFullBrakesHoldTheCarOnATenDegreeSlope)
{
    std::string trace;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"drive", TestDataPath("vehicles/slope.txt")}, trace, err), 0) << err;
    const std::vector<std::string> rows = DriveRows(trace, "car");
    ASSERT_EQ(rows.size(), 250u);
    // The first 100 rows are left for the car to settle. After that any gear but neutral fails, so
    // engine braking cannot be what holds the car.
    for (size_t i = 100; i < rows.size(); ++i)
        EXPECT_EQ(Column(trace, rows[i], "gear"), 0.0f);
    // Compares two rows 149 steps apart, so even a slow creep adds up, and 0.05 is the most it may
    // reach.
    EXPECT_NEAR(Column(trace, rows[249], "pz"), Column(trace, rows[100], "pz"), 0.05f);
    // A compressed spring shows that the wheel carries load, so the car is held by its brakes and
    // not hanging clear of the slope.
    EXPECT_GT(Column(trace, rows[249], "compression0"), 0.0f);
}

TEST(VehicleTool, GearboxTorqueAndCoefficientsOfAText)
{
    std::string out;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"gearbox", TestDataPath("vehicles/car.txt"), "10"}, out, err), 0) << err;
    EXPECT_EQ(out.rfind("gears 6, mean driven radius 0.35\n", 0), 0u) << out;
    // At speed 10 a wheel of radius 0.35 turns at 28.57 rad/s. Times the ratio 12.25 that is 350
    // rad/s, and 350 * 60 / (2 * pi) gives 3342.3 rpm.
    EXPECT_NE(out.find("\n1 ratio 12.25 factor 1 rpm 3342.3 torque "), std::string::npos) << out;
    EXPECT_NE(out.find("\nR ratio -11.2 "), std::string::npos);
    // The assignment inside the call empties out and passes the same string on, so the exact
    // comparison below does not meet the gearbox text.
    ASSERT_EQ(RunVehicleTool({"torque", TestDataPath("vehicles/car.txt"), "0", "3250", "9000"}, out = "", err), 0);
    EXPECT_EQ(out, "rpm 0.0 torque 1500\nrpm 3250.0 torque 2850\nrpm 9000.0 torque 300\n");
    ASSERT_EQ(RunVehicleTool({"coeffs", TestDataPath("vehicles/car.txt"), "10", "0.5", "0", "0"}, out = "", err), 0);
    EXPECT_EQ(out.rfind("s 0.5\nq 0.5\nu 1\nw 1\nbeta 1\nbraking 0.5\nfront 1\nrear 1\n", 0), 0u) << out;
    // A missing speed, an engine speed that is not a number and a file that does not exist. The
    // error text is cleared for each, so an old message cannot satisfy the check.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"gearbox", TestDataPath("vehicles/car.txt")}, {"torque", TestDataPath("vehicles/car.txt"), "fast"},
             {"coeffs", "no-such.txt", "1", "0", "0", "0"}}) {
        err.clear();
        EXPECT_EQ(RunVehicleTool(bad, out, err), 2) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(VehicleTool, EngineSoundPrintsTheSixLayerCurvesAndTheMappedEngineSpeeds)
{
    TempFolder folder;
    // Reference speeds 1000 to 7000, bands up to 0.9, total volume 0.9, response shape a = 1.
    std::string text;
    // Indices 636 to 642 take the seven reference speeds, 1000 apart.
    for (int i = 0; i < 7; ++i)
        text += "VehiclePP " + std::to_string(636 + i) + " " + std::to_string(1000 * (i + 1)) + "\n";
    text += "VehiclePP 644 0.9\nVehiclePP 647 1\nVehiclePP 649 0.9\n";
    const std::string path = folder.Write("engine.txt", text);
    std::string out;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"engine-sound", path, "0.5", "1"}, out, err), 0) << err;
    std::istringstream lines(out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // Six layers with a pitch and a volume row each make 12, and the two engine speeds given as
    // arguments add one row each.
    ASSERT_EQ(rows.size(), 14u) << out;
    for (int layer = 0; layer < 6; ++layer) {
        for (int kind = 0; kind < 2; ++kind) {
            std::istringstream words(rows[static_cast<size_t>(layer * 2 + kind)]);
            std::string word;
            int number = -1;
            // The first word is the label "layer" and is overwritten by the third, so word ends up
            // holding the kind. The numbers left in the stream are then counted as curve points.
            words >> word >> number >> word;
            EXPECT_EQ(number, layer);
            EXPECT_EQ(word, kind == 0 ? "pitch" : "volume");
            int values = 0;
            for (float v = 0.0f; words >> v;)
                ++values;
            EXPECT_EQ(values, 100) << rows[static_cast<size_t>(layer * 2 + kind)];
        }
    }
    EXPECT_EQ(rows[1].rfind("layer 0 volume 0.9000 ", 0), 0u) << "the idle layer alone at point 0";
    EXPECT_EQ(rows[0].rfind("layer 0 pitch 1.0000 1.0667 ", 0), 0u) << rows[0];
    // Both mapped values agree with 2x / (1 + x): 0.5 gives 1 / 1.5 = 0.6667, and 1 stays 1.
    EXPECT_EQ(rows[12], "x 0.5000 mapped 0.6667");
    EXPECT_EQ(rows[13], "x 1.0000 mapped 1.0000");
    // The three cases have 1, 3 and 2 words, so the size printed on failure tells them apart where
    // the first word would not.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"engine-sound"}, {"engine-sound", path, "fast"}, {"engine-sound", "no.txt"}}) {
        err.clear();
        EXPECT_EQ(RunVehicleTool(bad, out, err), 2) << bad.size();
        EXPECT_FALSE(err.empty());
    }
}

TEST(VehicleTool, ACarOverTheSampleGeneratedWorldKeepsItsWheelsOnTheGround)
{
    TempFolder folder;
    const std::string source = TestDataDir() + "/../../data/GENWORLD/";
    // Takes what the world tool prints, to keep it out of the test's own output. A tmpfile is
    // removed when it is closed, and that happens after the last image is made.
    std::FILE* sink = std::tmpfile();
    for (const char* image : {"Base", "Humidity", "Forest", "Occlusion", "Mask",
                              "WeatherWind", "WeatherFog", "WeatherRain", "WeatherClouds"}) {
        const std::string description = folder / (std::string(image) + ".noise.txt");
        folder.Write(std::string(image) + ".noise.txt", TempFolder::Read(source + image + ".noise.txt"));
        // Turns each noise description into its image inside the temporary folder, beside the
        // world text copied there below. This has to come before the drive, which loads the
        // generated world.
        ASSERT_EQ(WorldTool(sink, sink).Run({"image", description, folder / (std::string(image) + ".noise")}), 0);
    }
    std::fclose(sink);
    folder.Write("SampleGenWorld.txt", TempFolder::Read(source + "SampleGenWorld.txt"));
    folder.Write("car.txt", TempFolder::Read(TestDataPath("vehicles/car.txt")));
    // 600 steps of 0.02 s are 12 s. The car starts at the origin, 1 up and with a heading of -50,
    // and gets half a second to drop before full throttle.
    folder.Write("scene.txt", "frame 0.02 600\ngenworld SampleGenWorld.txt\nvehicle car car.txt 0 1 0 -50 player\n"
                              "at 0.5 car accel 1\n");
    std::string trace;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"drive", folder / "scene.txt"}, trace, err), 0) << err;
    const std::vector<std::string> rows = DriveRows(trace, "car");
    float lowest = 1e9f;
    float highest = -1e9f;
    // Counts the rows in which wheels 0 and 3 both touch. From row 100 on there are 500 rows and
    // more than 450 must count, which leaves room for short hops.
    int touching = 0;
    for (size_t i = 100; i < rows.size(); ++i) {
        const float ground = Column(trace, rows[i], "groundy");
        lowest = std::min(lowest, ground);
        highest = std::max(highest, ground);
        // Every wheel marks its contact with the generated terrain, and the body rides above it.
        touching += Column(trace, rows[i], "contact0") == 1.0f && Column(trace, rows[i], "contact3") == 1.0f;
        // Measured against the ground under the car and not against 0, since the terrain rises and
        // falls along the way.
        EXPECT_NEAR(Column(trace, rows[i], "py") - ground, 0.7f, 0.3f) << i;
    }
    EXPECT_GT(highest - lowest, 0.3f) << "the road climbs and descends";
    EXPECT_GT(touching, 450);
    EXPECT_GT(Column(trace, rows.back(), "speed"), 15.0f);
}

TEST(VehicleTool, TheSampleCatalogueVehiclesDriveFromTheDataRootsParameterScript)
{
    // A scene in a folder under the data root takes its vehicles by mesh name from the root's
    // PARAM/VehiclesParam.tsc, wheel mounts included: the buggy on four wheels, the truck on six.
    TempFolder folder;
    std::filesystem::create_directories(folder / "PARAM");
    std::filesystem::create_directories(folder / "scenes");
    folder.Write("PARAM/VehiclesParam.tsc", TempFolder::Read(TestDataDir() + "/../../data/PARAM/VehiclesParam.tsc"));
    // The scene sits one folder below PARAM, so the drive has to find the parameter script from
    // the scene's parent folder.
    folder.Write("scenes/scene.txt", "frame 0.02 100\nfloor 0 200\n"
                                     "vehicle buggy catalogue:MESH_ID_BUGGY_OFF_2 0 1 0 0 player\n"
                                     "vehicle truck catalogue:MESH_ID_TRUCK_ALL_1 10 1.5 0 0\n");
    std::string trace;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"drive", folder / "scenes/scene.txt"}, trace, err), 0) << err;
    for (const char* name : {"buggy", "truck"}) {
        const std::vector<std::string> rows = DriveRows(trace, name);
        // An assertion, because back() on an empty list is undefined.
        ASSERT_FALSE(rows.empty()) << name;
        EXPECT_GT(Column(trace, rows.back(), "compression0"), 0.0f) << name << " rests on its wheels";
        EXPECT_GT(Column(trace, rows.back(), "py"), 0.2f) << name;
    }
    // Wheels count from 0, so compression5 belongs to the sixth.
    EXPECT_GT(Column(trace, DriveRows(trace, "truck").back(), "compression5"), 0.0f) << "the sixth wheel too";

    std::string text;
    const std::string script = TempFolder::Read(folder / "PARAM/VehiclesParam.tsc");
    // The extracted text is in the form VehicleParamText reads, so a catalogue vehicle goes
    // through the same parser as a car file.
    ASSERT_TRUE(ExtractCatalogueVehicle(script, "MESH_ID_TRUCK_ALL_1", text));
    VehicleParamText parsed;
    std::string error;
    ASSERT_TRUE(VehicleParamText::Parse(text, parsed, error)) << error;
    // block[44] is index 45, which holds 6 for this six-wheeled truck.
    EXPECT_FLOAT_EQ(parsed.block[44], 6.0f);
    EXPECT_EQ(parsed.wheelMounted[5], 1);
    EXPECT_FALSE(ExtractCatalogueVehicle(script, "MESH_ID_NONE", text));
    folder.Write("scenes/bad.txt", "frame 0.02 1\nvehicle x catalogue:MESH_ID_NONE 0 1 0 0\n");
    EXPECT_EQ(RunVehicleTool({"drive", folder / "scenes/bad.txt"}, trace, err), 2);
    EXPECT_NE(err.find("no vehicle MESH_ID_NONE"), std::string::npos) << err;
}

namespace {

/// A folder of drive scenes: Run writes one and answers the trace of "vehicletool drive" on it.
class DriveFolder {
public:
    // Each call overwrites the same scene.txt. A failed run is recorded but still returns its
    // trace, so callers check the row count before they index into it.
    std::string Run(const std::string& scene)
    {
        folder.Write("scene.txt", scene);
        std::string trace;
        std::string err;
        EXPECT_EQ(RunVehicleTool({"drive", folder / "scene.txt"}, trace, err), 0) << err;
        return trace;
    }
    // Public, so that tests and the derived folders can put further files beside the scene. As a
    // base member it exists before a derived constructor's body writes into it.
    TempFolder folder;
};

/// A folder under a copy of the data root's parameter script, for scenes of catalogue vehicles.
class CatalogueDrive : public DriveFolder {
public:
    // The scene is written straight into this folder, so PARAM lies beside it here and not one
    // level up. The script is copied in the constructor, which puts it in place before any Run.
    CatalogueDrive()
    {
        std::filesystem::create_directories(folder / "PARAM");
        folder.Write("PARAM/VehiclesParam.tsc", TempFolder::Read(TestDataDir() + "/../../data/PARAM/VehiclesParam.tsc"));
    }
};

} // namespace

TEST(VehicleTool, TheBuggyOnConstantSteeringSettlesOnACircleOfSteadyRadius)
{
    CatalogueDrive drive;
    const std::string trace = drive.Run("frame 0.04 1000\nfloor 0 400\n"
                                        "vehicle car catalogue:MESH_ID_BUGGY_OFF_2 0 0.7 0 0 player\n"
                                        "at 0 car accel 0.3 steer 0.5\n");
    const std::vector<std::string> rows = DriveRows(trace, "car");
    ASSERT_EQ(rows.size(), 1000u);
    // The last 12 seconds: the circle through three of their points holds all of them.
    const auto at = [&](size_t i) { return std::pair(Column(trace, rows[i], "px"), Column(trace, rows[i], "pz")); };
    // At 0.04 s a step, row 700 is at 28 s and the run ends at 40 s. The three points are spread
    // over that last stretch.
    const auto [ax, az] = at(700);
    const auto [bx, bz] = at(850);
    const auto [cx, cz] = at(999);
    // Twice the cross product of the triangle's sides, so it nears 0 when the points lie in a
    // line. It divides both centre coordinates, which is why it is asserted first.
    const float d = 2.0f * (ax * (bz - cz) + bx * (cz - az) + cx * (az - bz));
    ASSERT_GT(std::fabs(d), 1e-3f) << "the three points are not in a line";
    // The circumcentre: the one point equally far from all three positions, worked out from their
    // squared distances to the origin.
    const float ux = ((ax * ax + az * az) * (bz - cz) + (bx * bx + bz * bz) * (cz - az) + (cx * cx + cz * cz) * (az - bz)) / d;
    const float uz = ((ax * ax + az * az) * (cx - bx) + (bx * bx + bz * bz) * (ax - cx) + (cx * cx + cz * cz) * (bx - ax)) / d;
    const float radius = std::hypot(ax - ux, az - uz);
    EXPECT_GT(radius, 20.0f);
    for (size_t i = 700; i < rows.size(); i += 10) {
        const auto [x, z] = at(i);
        // Allows 4 percent of the radius, so 1 for a circle of radius 25. A spiral or a drifting
        // circle would leave that band at points between the three used for the fit.
        EXPECT_NEAR(std::hypot(x - ux, z - uz), radius, 0.04f * radius) << "row " << i;
    }
    EXPECT_LT(Column(trace, rows.back(), "yawrate"), -0.2f) << "positive steering turns toward -x";
}

TEST(VehicleTool, TheBuggyLeavesARampFliesAndLandsWithItsAirControl)
{
    // The sample generated world is nearly level (its heights within about 0.3): a ramp gives
    // the crest.
    CatalogueDrive drive;
    const std::string trace = drive.Run("frame 0.02 560\nfloor 0 400\nslope 12 15\n"
                                        "vehicle car catalogue:MESH_ID_BUGGY_OFF_2 0 0.8 -80 0 player\n"
                                        "at 0 car accel 1\n");
    const std::vector<std::string> rows = DriveRows(trace, "car");
    float longest = 0.0f;
    size_t landed = 0;
    // Skips the first 2 s, in which the car drops onto its wheels. This also leaves index 0 free
    // to mean "not landed yet".
    for (size_t i = 100; i < rows.size(); ++i) {
        const float air = Column(trace, rows[i], "aircontrol");
        // While the car is airborne the value keeps growing and the first branch takes it. The
        // first 0 after a flight of more than 0.5 is the landing: 0.88, 0.90, 0 sets landed at the
        // 0. Shorter hops are passed over, and later landings do not replace the first.
        if (air > longest)
            longest = air;
        else if (longest > 0.5f && air == 0.0f && landed == 0)
            landed = i;
    }
    EXPECT_GT(longest, 0.8f) << "seconds in the air";
    ASSERT_GT(landed, 0u) << "and back on its wheels";
    EXPECT_GT(Column(trace, rows[landed], "pz"), 25.0f) << "beyond the ramp's top at z 15";
    EXPECT_GT(Column(trace, rows.back(), "compression0"), 0.0f);
}

TEST(VehicleTool, AFollowedVehicleSteersAlongItsTargetPathAndIgnoresANaNRow)
{
    CatalogueDrive drive;
    // The target runs straight along z at speed 8 and x = 3, unturned, with a row every 0.1 s up
    // to 20 s. The drive lasts 400 * 0.04 = 16 s, so it ends before the path does.
    std::string path = "time,px,py,pz,qx,qy,qz,qw,vx,vy,vz\n";
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        path += std::to_string(t) + ",3,0.7," + std::to_string(8.0f * t) + ",0,0,0,1,0,0,8\n";
        // Repeats the time 6 with NaN in a position and a speed. Such a row is to be ignored,
        // unlike a NaN time, which is refused further down.
        if (i == 60)
            path += "6,nan,0.7,48,0,0,0,1,0,0,nan\n";
    }
    drive.folder.Write("path.csv", path);
    const std::string trace = drive.Run("frame 0.04 400\nfloor 0 400\n"
                                        "vehicle car catalogue:MESH_ID_BUGGY_OFF_2 0 0.7 0 0\nfollow car path.csv\n");
    const std::vector<std::string> rows = DriveRows(trace, "car");
    ASSERT_EQ(rows.size(), 400u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A comparison with NaN is false, so these limits would also fail if the bad row had
        // reached the controls.
        EXPECT_GE(Column(trace, rows[i], "throttle"), 0.0f);
        EXPECT_LE(Column(trace, rows[i], "throttle"), 1.0f);
        EXPECT_LE(Column(trace, rows[i], "brake"), 1.0f);
        // The car starts at x = 0, 3 away from the path, and has the first 8 s to reach it.
        if (i >= 200) {
            EXPECT_NEAR(Column(trace, rows[i], "px"), 3.0f, 0.5f) << "within its lane, row " << i;
        }
    }
    EXPECT_NEAR(Column(trace, rows.back(), "speed"), 8.0f, 1.5f);

    // A short header alone, a row of 10 values instead of 11, times that run backwards, a NaN time
    // and a cell that is not a number.
    for (const char* bad : {"time,px\n", "0,1,2,3,4,5,6,7,8,9\n", "1,0,0,0,0,0,0,1,0,0,0\n0.5,0,0,0,0,0,0,1,0,0,0\n",
                            "nan,0,0,0,0,0,0,1,0,0,0\n", "0,0,0,0,0,0,0,1,0,0,x\n"}) {
        drive.folder.Write("path.csv", bad);
        drive.folder.Write("scene.txt", "frame 0.04 4\nvehicle car catalogue:MESH_ID_BUGGY_OFF_2 0 0.7 0 0\n"
                                        "follow car path.csv\n");
        std::string out;
        std::string err;
        EXPECT_EQ(RunVehicleTool({"drive", drive.folder / "scene.txt"}, out, err), 2) << bad;
        // The message starts with a line number although the fault may lie in the path file and
        // not in the scene.
        EXPECT_EQ(err.rfind(">? line ", 0), 0u) << err;
    }
}

namespace {

/// The test car with the damage entries of a crash: collision damage from 5 m/s at a factor of
/// 0.02 (k = 1), wrecked by new damage above 0.5 once a zone is full.
class CrashDrive : public DriveFolder {
public:
    CrashDrive()
    {
        std::string text = TempFolder::Read(TestDataPath("vehicles/car.txt"));
        // The entries must go in front of the end marker, because parsing stops there. If the text
        // had no marker, insert would throw instead of quietly leaving them out.
        text.insert(text.rfind("EndOfVehiclePP"), "VehiclePP 582 40\nVehiclePP 584 0.5\nVehiclePP 585 100\nVehiclePP 586 5\n"
                                                  "VehiclePP 587 0.02\nVehiclePP 588 5\nVehiclePP 589 0.02\nVehiclePP 590 5\n"
                                                  "VehiclePP 591 0.02\nVehiclePP 592 1e6\nVehiclePP 599 30\n");
        folder.Write("car.txt", text);
    }
};

} // namespace

TEST(VehicleTool, AHeadOnCrashIntoAWallFillsTheFrontZonesAndWrecksTheCar)
{
    CrashDrive drive;
    // The wall stands at z = 25, straight ahead of a car that starts at z = 0 with heading 0. The
    // run of 250 steps gives it 5 s to speed up and hit.
    const std::string trace = drive.Run("frame 0.02 250\nfloor 0 400\nwall 0 25 12 3\n"
                                        "vehicle car car.txt 0 0.7 0 0\nat 0 car accel 1\n");
    const std::vector<std::string> rows = DriveRows(trace, "car");
    ASSERT_EQ(rows.size(), 250u);
    const std::string& last = rows.back();
    EXPECT_EQ(Column(trace, last, "wreck"), 1.0f);
    EXPECT_GT(Column(trace, last, "wrecktimer"), 0.0f);
    EXPECT_EQ(Column(trace, last, "damage1"), 1.0f) << "straight ahead";
    EXPECT_GT(Column(trace, last, "damage0"), 0.0f);
    EXPECT_GT(Column(trace, last, "damage2"), 0.0f);
    // Zones away from the front must stay at exactly 0, so one hit is not spread over the whole
    // body.
    for (const char* behind : {"damage4", "damage5", "damage6", "damage9"})
        EXPECT_EQ(Column(trace, last, behind), 0.0f) << behind;
    EXPECT_LT(Column(trace, last, "pz"), 25.0f) << "stopped by the wall";
    EXPECT_GE(Column(trace, last, "breadcrumbs"), 1.0f) << "laid while it drove";
    // Row 20 is 0.4 s in, after the first drop onto the wheels and well before the wall.
    EXPECT_EQ(Column(trace, rows[20], "damage1"), 0.0f) << "driving on its wheels does no harm";
}

TEST(VehicleTool, ADropOfMoreThan100HitsTheUnderbodyAndLessDoesNot)
{
    // One height on each side of the limit of 100, with the rest of the scene the same, so the
    // height alone decides the result.
    for (const float height : {95.0f, 105.0f}) {
        SCOPED_TRACE(height);
        CrashDrive drive;
        char scene[256];
        // The block is centred at half its height, so it stands on the floor with its top at the
        // full height. The car starts 0.7 above that and drives off the edge: for 95 the centre is
        // at 47.5 and the car at 95.7.
        std::snprintf(scene, sizeof(scene),
                      "frame 0.02 400\nfloor 0 400\nblock 20 %g 20 position 0 %g 0\n"
                      "vehicle car car.txt 0 %g 0 0\nat 0 car accel 1\n",
                      static_cast<double>(height), static_cast<double>(height * 0.5f), static_cast<double>(height + 0.7f));
        const std::string trace = drive.Run(scene);
        const std::vector<std::string> rows = DriveRows(trace, "car");
        float longest = 0.0f;
        for (const std::string& row : rows)
            longest = std::max(longest, Column(trace, row, "airtime"));
        // A free fall of 95 takes about 4.4 s at 9.81 m/s², so more than 4 shows one unbroken fall
        // and not a slide down the side.
        EXPECT_GT(longest, 4.0f) << "the fall";
        EXPECT_LT(Column(trace, rows.back(), "py"), 5.0f) << "down on the floor";
        EXPECT_EQ(Column(trace, rows.back(), "damage9"), height > 100.0f ? 1.0f : 0.0f);
    }
}

TEST(VehicleTool, PilotPrintsChainsTracksAndReachOverTheScript)
{
    const std::string skeleton = TestDataDir() + "/../../data/GAMEOBJ/IT_PILOT_SKEL.DPC.skel";
    std::string out;
    std::string err;
    ASSERT_EQ(RunVehicleTool({"pilot", skeleton, TestDataPath("vehicles/pilot.txt")}, out, err), 0) << err;
    std::istringstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Four lines describe the limb chains and 80 lines follow, one for each step, so step n is
    // lines[4 + n].
    ASSERT_EQ(lines.size(), 4u + 80u);
    EXPECT_EQ(lines[0].rfind("chain IK_RIGHTFOOT effector 32 middle 31 upper 64 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[2].find(" elbow [0.1, 3] shoulder [-10, 0]"), std::string::npos) << lines[2];
    // Standing: settling (8) first, looking round (9) only after 5 s.
    EXPECT_NE(lines[4].find(" forced 8 "), std::string::npos) << lines[4];
    // These 50 steps cover the first 5 s, in which looking round may not start.
    for (size_t i = 4; i < 4 + 50; ++i)
        EXPECT_EQ(lines[i].find(" forced 9 "), std::string::npos) << lines[i];
    // By the end of the stand every limb is on its marker.
    const std::string stood = lines[4 + 59];
    // Skips the 4 characters of " ik ", which leaves the limb distances to be read until something
    // is not a number.
    const std::string reach = stood.substr(stood.find(" ik ") + 4);
    std::istringstream distances(reach);
    for (float d; distances >> d;)
        EXPECT_LT(d, 0.03f) << stood;
    // The jump picks one of 14 to 16; the landing plays 45.
    const std::string jumped = lines[4 + 71];   // airborne past 0.1 s
    EXPECT_TRUE(jumped.find(" forced 14 ") != std::string::npos || jumped.find(" forced 15 ") != std::string::npos ||
                jumped.find(" forced 16 ") != std::string::npos)
        << jumped;
    EXPECT_NE(lines[4 + 75].find(" forced 45 "), std::string::npos) << lines[4 + 75];
    EXPECT_NE(lines.back().find(" ejected"), std::string::npos) << lines.back();

    // A car's parameter text in place of the skeleton has to be refused with code 2.
    EXPECT_EQ(RunVehicleTool({"pilot", TestDataPath("vehicles/car.txt"), TestDataPath("vehicles/pilot.txt")}, out, err), 2);
    EXPECT_EQ(err.rfind(">?", 0), 0u) << err;
}
