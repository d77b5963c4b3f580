#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A vehicle's parameter text, one keyword line each ("//" starts a comment):
///
///     VehiclePP 0 MESHNAME        the vehicle's mesh name
///     VehiclePP INDEX VALUE       entry INDEX − 1 of the block (INDEX 1 to 677)
///     EndOfVehiclePP              ends the vehicle (nothing after it is read)
///     wheel N X Y Z [RADIUS]      the physics mount of wheel N (0 to 5) in the body frame, with
///                                 its probe radius (0 when left out), as the body object's
///                                 "DYN_FL" ... spheres give it
///
/// Entries 3 to 5 (lines 4 to 6) are the body box's half extents and 6 to 8 (lines 7 to 9) its
/// centre, 10 and 11 (lines 11, 12) the centre of mass.
struct VehicleParamText {
    static constexpr int32_t kEntryCount = 677;
    static constexpr int32_t kWheelSlots = 6;

    std::string mesh;
    std::vector<float> block = std::vector<float>(kEntryCount, 0.0f);
    Vec3f wheelMounts[kWheelSlots];
    float mountRadius[kWheelSlots] = {};
    uint8_t wheelMounted[kWheelSlots] = {};

    /// False with error (">? line N: ..." naming the word) on a line that is not understood, a
    /// value that is not a number or an index outside 1 to 677; out is then left as it was.
    static bool Parse(std::string_view text, VehicleParamText& out, std::string& error);
};

/// The words of a line, its comment cut off.
std::vector<std::string> SplitToolLine(const std::string& line);
/// The whole word as a float ("C" rules); false for anything else.
bool ReadToolFloat(const std::string& word, float& out);

/// The parameter text of one vehicle of a catalogue parameter script ("PARAM\VehiclesParam.tsc"):
/// the lines from "VehiclePP 0 MESH" to the next "EndOfVehiclePP", the "// wheel N X Y Z R"
/// comments that repeat its physics wheel spheres made "wheel" lines. False when the script
/// has no such vehicle.
bool ExtractCatalogueVehicle(std::string_view script, std::string_view mesh, std::string& out);
