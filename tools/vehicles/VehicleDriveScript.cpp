/*
 * Turns the text of a drive scene into a VehicleDriveScript in one pass, then checks the names its
 * lines use. Parse picks a branch by a line's first word, and the helpers report a refusal by
 * filling a message string. Lines with other keywords are gathered for SandboxScene::Parse, which
 * runs near the end and replaces the scene, so walls found earlier are carried across that call.
 * The work happens on a local script that reaches the caller only on success.
 */
#include "tools/vehicles/VehicleDriveScript.h"

#include "tools/vehicles/VehicleParamText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The word count decides the player flag: seven words give an ordinary vehicle, eight need
// "player" as the last. v is filled only after the whole line has been accepted.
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

// "at 2.5 car respawn" has exactly four words and skips the control reader; otherwise the words
// from index 3 on go to ReadControlWords, which gets the same Control. The vehicle name is not
// checked here, because its vehicle line may come later in the scene.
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

/// Reads count floats from word 1 on; false unless the line has exactly that many.
bool DriveFloats(const std::vector<std::string>& w, float* out, size_t count)
{
    if (w.size() != count + 1)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ReadToolFloat(w[i + 1], out[i]))
            return false;
    return true;
}

/// The crash scenes' lines: "wall", "ramp", "road", "category"; false when key is none of them.
bool DriveCrashLine(const std::string& key, const std::vector<std::string>& w, VehicleDriveScript& script,
                    std::string& what)
{
    // A true result only means the keyword was recognised; a bad line also returns true and is
    // told apart by a filled what. "wall 2 10 6 3" becomes a block sized (6, 3, 1) centred at (2,
    // 1.5, 10): half the height puts its foot at 0.
    float f[5] = {};
    if (key == "wall") {
        if (!DriveFloats(w, f, 4) || f[2] <= 0.0f || f[3] <= 0.0f)
            what = "wall needs X Z and a WIDTH and HEIGHT above 0";
        else
            script.scene.blocks.push_back({Vec3f(f[2], f[3], 1.0f), Vec3f(f[0], f[3] * 0.5f, f[1])});
    } else if (key == "ramp") {
        if (!DriveFloats(w, f, 5) || f[2] <= 0.0f || f[3] <= 0.0f || f[4] <= 0.0f || f[4] >= 80.0f)
            what = "ramp needs X Z, a WIDTH and LENGTH above 0 and DEGREES between 0 and 80";
        else
            script.ramps.push_back({f[0], f[1], f[2], f[3], f[4]});
    } else if (key == "road") {
        if (!DriveFloats(w, f, 4) || (f[0] == f[2] && f[1] == f[3]))
            what = "road needs two different points X0 Z0 X1 Z1";
        else
            script.roads.push_back({f[0], f[1], f[2], f[3]});
    } else if (key == "category") {
        // The number is read as a float, so the floor test is what refuses 2.5, and the cast after
        // it loses nothing.
        float n = 0.0f;
        if (w.size() != 3 || !ReadToolFloat(w[2], n) || n < 0.0f || n > 7.0f || n != std::floor(n))
            what = "category needs NAME and a category 0 to 7";
        else
            script.categories.emplace_back(w[1], static_cast<int32_t>(n));
    } else {
        return false;
    }
    return true;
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
            // The weight is read straight into the local script; a refused value does not get out,
            // because Parse returns before the final move. A second dirt line replaces the first,
            // while slope lines add up in a list.
            if (words.size() != 2 || !ReadToolFloat(words[1], script.dirtWeight) || script.dirtWeight < 0.0f)
                what = "dirt needs a weight from 0";
        } else if (!DriveCrashLine(key, words, script, what)) {
            // Blank and comment-only lines have an empty key and come here too; the line goes over
            // with its comment still on it.
            sandboxText += line;
        }
        sandboxText += '\n';
        if (!what.empty()) {
            error = ">? line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    // Names are checked after the last line has been read, so an at line may stand above the
    // vehicle it names. These messages carry no line number, as the lists do not keep one.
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
    for (const auto& named : script.categories)
        if (std::none_of(script.vehicles.begin(), script.vehicles.end(),
                         [&](const Vehicle& v) { return v.name == named.first; })) {
            error = ">? category: no vehicle \"" + named.first + "\"";
            return false;
        }
    // The sandbox's reader starts a fresh scene: the walls go over to it.
    const std::vector<SandboxScene::Block> walls = script.scene.blocks;
    std::string sandboxError;
    if (!SandboxScene::Parse(sandboxText, script.scene, sandboxError)) {
        error = ">? " + sandboxError;
        return false;
    }
    // The walls end up after the sandbox's own blocks, whatever order the scene had them in.
    script.scene.blocks.insert(script.scene.blocks.end(), walls.begin(), walls.end());
    // Two at lines with the same time keep their order in the scene: lines at 3, 1 (first) and 1
    // (second) become 1 (first), 1 (second), 3.
    std::stable_sort(script.controls.begin(), script.controls.end(),
                     [](const Control& a, const Control& b) { return a.time < b.time; });
    out = std::move(script);
    return true;
}
