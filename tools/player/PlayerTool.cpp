/*
 * Picks a mode from the first argument, runs it and answers an exit code, leaving the text for
 * stdout or stderr in the caller's strings. The launch, controls and duration modes compute a
 * short answer from their arguments alone. The creature and camera modes read a scene file, run it
 * into CSV text, and then either hand that text back or write it to the file given as third
 * argument. The code is 0 on success, 2 for wrong arguments and 1 when reading, parsing, running
 * or writing fails.
 */
#include "tools/player/PlayerTool.h"

#include "tools/player/CameraRun.h"
#include "tools/player/CreatureRun.h"
#include "tools/player/CreatureScene.h"

#include "engine/kernel/AppendFormat.h"
#include "game/agents/ControlRecord.h"
#include "game/player/BallisticLaunch.h"
#include "game/player/CameraMove_G.h"
#include "game/player/DurationText.h"

#include <cmath>
#include <cstdlib>

#include <fstream>
#include <iterator>

// The same text answers a help request on stdout and follows argument errors on stderr.
const char* const kPlayerToolUsage =
    "usage: playertool creature SCENE [OUT.csv] | camera SCENE [OUT.csv] | controls A15 A16 A17 A18 HINV VINV\n"
    "       | duration TEXT | launch TX TY TZ OX OY OZ U\n"
    "controls: the camera stick read from the values of actions 15 to 18 and the horizontal and\n"
    "  vertical inversion options: \"moved M x X y Y\".\n"
    "camera: runs a camera over the boxes and objects of SCENE and writes a CSV row per frame (to\n"
    "  stdout without OUT): mode, desired and smoothed eye and target, view angle, near plane,\n"
    "  shake timer, blend weight, and the game camera's view, speed blur and collision probe passes.\n"
    "  The vehicle carries player 0, whose mover the camera follows in mode 12 (command 12) and\n"
    "  whose focus (focusA NAME) it follows in mode 11. Scene lines (\"//\" starts a comment):\n"
    "  frame SECONDS COUNT | box X Y Z SX SY SZ | object NAME X Y Z VX VY VZ\n"
    "  wall X Y Z SX SY SZ                        a box that the game camera's probe keeps out of\n"
    "  vehicle NAME TRACE                         follows the first vehicle of a \"vehicletool drive\"\n"
    "                                             CSV (its path from the scene's folder)\n"
    "  at T command CODE [FIELD VALUE...]         camera command CODE at time T; fields make a set-up:\n"
    "                                             focusA NAME, focusB NAME, size N, point X Y Z,\n"
    "                                             angle RADIANS, eye FACTOR, target FACTOR, snap 0|1,\n"
    "                                             shake AMPLITUDE\n"
    "  param ENTRY VALUE                          entry 0 to 676 of the vehicle's parameter block\n"
    "                                             (its camera rows: 406 + 33 x (view - 1) on)\n"
    "duration: the seconds of a duration text (\"1h2m3s\" is 3723).\n"
    "launch: the velocity that throws an object from the origin O to the target T at the horizontal\n"
    "  speed U under gravity and drag, or \"none\" when the target is out of reach or straight above.\n"
    "creature: runs the creatures of SCENE in a small game and writes a CSV row per creature and\n"
    "  frame (to stdout without OUT): position, facing, velocity and its estimate, action state and\n"
    "  time, proximity level and flags, contact volume and the control record's pressed and released\n"
    "  slots as bits. Scene lines (\"//\" starts a comment):\n"
    "  frame SECONDS COUNT | floor HEIGHT HALF [GROUNDCLASS] | ledge X Y Z SX SY SZ\n"
    "  platform X Y Z SX SY SZ VX VY VZ           a box moving at that velocity\n"
    "  volume NAME X Y Z SIDE                     a trigger volume (a cube; volumes may nest)\n"
    "  creature NAME X Y Z\n"
    "  agent NAME MODEL X Y Z                     a creature agent with the body MODEL; its parameter\n"
    "                                             row is found by that name among the PutParameter lines\n"
    "  PutParameter INDEX VALUE                   a parameter script line, run before the first frame\n"
    "  at T NAME message KEY VALUE                message KEY to the creature agent at time T\n"
    "  at T NAME action SLOT down|up VALUE        control slot 0 to 19 from time T on\n"
    "  at T NAME direction X Y Z                  direction A from time T on\n"
    "  at T NAME place X Y Z HEADING              a teleport at time T, HEADING degrees about up\n"
    "  Until the creature states come, a walking stand-in moves each creature along direction A,\n"
    "  faces it there and switches to action N + 1 when slot N is pressed; a creature agent also\n"
    "  runs its footstep effects (on the ground while on a box, running while direction A is set).\n"
    "  The row column is a creature agent's parameter row (-1 for a plain creature); the events\n"
    "  column lists its footstep effects started and stopped, the sound symbols it played and the\n"
    "  messages it handled in the frame.\n";

namespace {

// Accepts a finite number that takes up the whole word, with no range limit beyond that. The value
// is written even when the word is refused, so it counts only when the answer is true.
bool LaunchNumber(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

int RunLaunch(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    // In argument order: three numbers of the target, three of the origin, then the horizontal
    // speed.
    float f[7];
    // The argument count is tested inside the loop, ahead of the access to args[i + 1]. A wrong
    // count therefore fails in the first pass, before a missing argument could be read.
    for (size_t i = 0; i < 7; ++i)
        if (args.size() != 8 || !LaunchNumber(args[i + 1], f[i])) {
            err = std::string(">? playertool launch: ") + (args.size() != 8 ? "seven numbers wanted" : "not a number: " + args[i + 1]) +
                  "\n" + kPlayerToolUsage;
            return 2;
        }
    Vec3f v;
    // A speed of zero or less is answered here without asking the solver. Having no solution is a
    // valid result, so "none" goes to stdout with exit code 0.
    if (!(f[6] > 0.0f) || !ComputeBallisticLaunchVelocity({f[0], f[1], f[2]}, {f[3], f[4], f[5]}, f[6], v)) {
        out = "none\n";
        return 0;
    }
    AppendFormat(out, "%.4f %.4f %.4f\n", static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
    return 0;
}

int RunControls(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    float f[6];
    // Works as in RunLaunch: a wrong count is caught in the first pass, before a word is read.
    for (size_t i = 0; i < 6; ++i)
        if (args.size() != 7 || !LaunchNumber(args[i + 1], f[i])) {
            err = std::string(">? playertool controls: ") +
                  (args.size() != 7 ? "six numbers wanted" : "not a number: " + args[i + 1]) + "\n" + kPlayerToolUsage;
            return 2;
        }
    ControlRecord record;
    // The first four numbers go to slots 15 to 18 in order; the last two are the inversion options
    // and stay out of the record.
    for (int32_t i = 0; i < 4; ++i)
        record.slots[15 + i].value = f[i];
    CameraControls controls;
    // The options are converted differently: a nonzero horizontal value becomes 1, while the
    // vertical one is cut to an integer. Thus 0.5 turns the horizontal option on but leaves the
    // vertical one at 0, and a vertical 2 is passed on as 2.
    ReadCameraStick(record, f[4] != 0.0f ? 1 : 0, static_cast<int32_t>(f[5]), controls);
    AppendFormat(out, "moved %d x %.4f y %.4f\n", controls.moved, static_cast<double>(controls.x),
                 static_cast<double>(controls.y));
    return 0;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // The slash is kept so that a file name can be appended directly: "runs/a.txt" gives "runs/".
    // A bare file name gives an empty folder, which leaves the appended path relative to the
    // working directory.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    // Binary mode hands over the bytes unchanged on every platform. False means that the file
    // could not be opened; an empty file is a success with empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// The camera scene of args[1] (with its drive trace) run into CSV text; false with err.
bool RunCamera(const std::vector<std::string>& args, std::string& csv, std::string& err)
{
    // This buffer holds the scene first and is then reused for the trace, which works because the
    // scene has been parsed by then.
    std::string text;
    if (!ReadTextFile(args[1], text)) {
        err = ">? playertool: cannot read " + args[1] + "\n";
        return false;
    }
    CameraScene scene;
    std::string error;
    if (!CameraScene::Parse(text, scene, error)) {
        err = error + " (" + args[1] + ")\n";
        return false;
    }
    if (!scene.tracePath.empty()) {
        // A path with a leading slash is taken as it is; another one is resolved against the scene
        // file's folder, so a scene and its trace can be moved together.
        const std::string path = scene.tracePath[0] == '/' ? scene.tracePath : FolderOf(args[1]) + scene.tracePath;
        if (!ReadTextFile(path, text) || !CameraScene::ParseTrace(text, scene, error)) {
            // An empty error means that the file could not be read, since parsing is what fills
            // it. The message then names the path instead of a line.
            err = (error.empty() ? ">? playertool: cannot read " + path : error + " (" + path + ")") + "\n";
            return false;
        }
    }
    csv = RunCameraScene(scene);
    // The run reports failure through the same string as its CSV, marked by a leading ">?".
    // Searching backwards from position 0 tests that prefix alone and does not scan the text.
    if (csv.rfind(">?", 0) == 0) {
        err = csv;
        return false;
    }
    return true;
}

} // namespace

int RunPlayerTool(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out = kPlayerToolUsage;
        return 0;
    }
    // A duration with a missing or surplus argument does not match here and falls through to the
    // usage error below.
    if (!args.empty() && args[0] == "duration" && args.size() == 2) {
        AppendFormat(out, "%.0f\n", static_cast<double>(ParseDurationText(args[1])));
        return 0;
    }
    if (!args.empty() && args[0] == "launch")
        return RunLaunch(args, out, err);
    if (!args.empty() && args[0] == "controls")
        return RunControls(args, out, err);
    // Past this check args[1] exists, and args[2] exists exactly when the size is 3. An empty
    // argument list ends here too.
    if (args.size() < 2 || args.size() > 3 || (args[0] != "creature" && args[0] != "camera")) {
        err = kPlayerToolUsage;
        return 2;
    }
    std::string csv;
    if (args[0] == "camera" && !RunCamera(args, csv, err))
        return 1;
    if (args[0] == "creature") {
        std::string text;
        if (!ReadTextFile(args[1], text)) {
            err = ">? playertool: cannot read " + args[1] + "\n";
            return 1;
        }
        CreatureScene scene;
        std::string error;
        if (!CreatureScene::Parse(text, scene, error)) {
            err = error + " (" + args[1] + ")\n";
            return 1;
        }
        csv = RunCreatureScene(scene);
        // A failed run comes back as text here as well, and has to be caught before it is written
        // out as CSV.
        if (csv.rfind(">?", 0) == 0) {
            err = csv;
            return 1;
        }
    }
    if (args.size() == 2) {
        out = csv;
        return 0;
    }
    // The output file is opened, and so emptied, only after the scene has run. A scene that fails
    // leaves an earlier result file as it was.
    std::ofstream file(args[2], std::ios::binary);
    if (!file.is_open() || !(file << csv)) {
        err = ">? playertool: cannot write " + args[2] + "\n";
        return 1;
    }
    return 0;
}
