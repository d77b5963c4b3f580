#include "tools/vehicles/VehicleDriveScript.h"

#include "tools/vehicles/VehicleParamText.h"

#include <algorithm>
#include <sstream>

namespace {

bool DriveVehicleLine(const std::vector<std::string>& w, VehicleDriveScript::Vehicle& v, std::string& what)
{
    float f[4] = {};
    if ((w.size() != 7 && w.size() != 8) || !ReadToolFloat(w[3], f[0]) || !ReadToolFloat(w[4], f[1]) ||
        !ReadToolFloat(w[5], f[2]) || !ReadToolFloat(w[6], f[3]) || (w.size() == 8 && w[7] != "player")) {
        what = "vehicle needs NAME TEXT X Y Z HEADING [player]";
        return false;
    }
    v.name = w[1];
    v.text = w[2];
    v.position = Vec3f(f[0], f[1], f[2]);
    v.heading = f[3];
    v.player = w.size() == 8;
    return true;
}

bool DriveControlLine(const std::vector<std::string>& w, VehicleDriveScript::Control& c, std::string& what)
{
    if (w.size() < 4 || !ReadToolFloat(w[1], c.time) || c.time < 0.0f) {
        what = "at needs a time from 0 and a vehicle";
        return false;
    }
    c.vehicle = w[2];
    if (w.size() == 4 && w[3] == "respawn") {
        c.respawn = true;
        return true;
    }
    return ReadControlWords(w, 3, c, what);
}

} // namespace

bool VehicleDriveScript::Parse(std::string_view text, VehicleDriveScript& out, std::string& error)
{
    VehicleDriveScript script;
    // The sandbox reads every other line; ours become empty there so its line numbers hold.
    std::string sandboxText;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = SplitToolLine(line);
        const std::string key = words.empty() ? "" : words[0];
        std::string what;
        if (key == "vehicle") {
            Vehicle v;
            if (DriveVehicleLine(words, v, what))
                script.vehicles.push_back(v);
        } else if (key == "at") {
            Control c;
            if (DriveControlLine(words, c, what))
                script.controls.push_back(c);
        } else if (key == "follow") {
            if (words.size() == 3)
                script.follows.push_back({words[1], words[2]});
            else
                what = "follow needs NAME FILE";
        } else if (key == "genworld") {
            if (words.size() == 2)
                script.genworld = words[1];
            else
                what = "genworld needs a world text";
        } else if (key == "slope") {
            Slope slope;
            if (words.size() != 3 || !ReadToolFloat(words[1], slope.degrees) || !ReadToolFloat(words[2], slope.half) ||
                slope.degrees <= -90.0f || slope.degrees >= 90.0f || slope.half <= 0.0f)
                what = "slope needs DEGREES between -90 and 90 and a HALF size above 0";
            else
                script.slopes.push_back(slope);
        } else if (key == "dirt") {
            if (words.size() != 2 || !ReadToolFloat(words[1], script.dirtWeight) || script.dirtWeight < 0.0f)
                what = "dirt needs a weight from 0";
        } else {
            sandboxText += line;
        }
        sandboxText += '\n';
        if (!what.empty()) {
            error = ">? line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    for (const Control& c : script.controls)
        if (std::none_of(script.vehicles.begin(), script.vehicles.end(),
                         [&](const Vehicle& v) { return v.name == c.vehicle; })) {
            error = ">? at: no vehicle \"" + c.vehicle + "\"";
            return false;
        }
    for (const Follow& f : script.follows) {
        const auto v = std::find_if(script.vehicles.begin(), script.vehicles.end(),
                                    [&](const Vehicle& v) { return v.name == f.vehicle; });
        if (v == script.vehicles.end() || v->player) {
            error = ">? follow: no vehicle \"" + f.vehicle + "\" that is not the player's";
            return false;
        }
    }
    std::string sandboxError;
    if (!SandboxScene::Parse(sandboxText, script.scene, sandboxError)) {
        error = ">? " + sandboxError;
        return false;
    }
    std::stable_sort(script.controls.begin(), script.controls.end(),
                     [](const Control& a, const Control& b) { return a.time < b.time; });
    out = std::move(script);
    return true;
}
