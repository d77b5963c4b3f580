/*
 * Runs the subcommands of the vehicle tool: RunVehicleTool picks a handler by the first word, and
 * the handler reads its input files, calls the vehicle code and appends or assigns its text to
 * out. Handlers return 0 on success and 2 on failure, with the line to print in err. The parameter
 * text is the common input: ReadAndParse loads it, as it does scenes, target paths and pilot
 * scripts, through the type's own Parse. A drive also installs a triangle cache in the global data
 * for its duration and may load a generated world.
 */
#include "tools/vehicles/VehicleTool.h"

#include "engine/io/Pack_Z.h"
#include "engine/io/UnPack_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "game/vehicles/EngineSoundCurves.h"
#include "game/vehicles/VehicleDriveLine.h"
#include "game/vehicles/VehicleGrip.h"
#include "tools/vehicles/PilotRun.h"
#include "tools/vehicles/PilotScript.h"
#include "tools/vehicles/VehicleDrive.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <memory>

// One text serves both uses: --help puts it in out with code 0, and a wrong argument count or an
// unknown subcommand puts it in err with code 2. The formats it describes are read by the parsers,
// so a change to a scene or parameter keyword has to be repeated here.
const char* const kVehicleToolUsage =
    "usage: vehicletool params TEXT [--packed OUT]\n"
    "       vehicletool params --unpack FILE\n"
    "       vehicletool drive SCENE [OUT.csv]\n"
    "       vehicletool gearbox TEXT SPEED\n"
    "       vehicletool torque TEXT RPM...\n"
    "       vehicletool coeffs TEXT SPEED BRAKE HANDBRAKE TARMAC\n"
    "       vehicletool pilot SKELETON.txt SCRIPT\n"
    "       vehicletool engine-sound TEXT [X...]\n"
    "params: turns a parameter text (\"VehiclePP INDEX VALUE\" lines, entry i on index i + 1;\n"
    "  \"VehiclePP 0 MESH\", \"EndOfVehiclePP\", \"wheel N X Y Z\" mounts) into the 677-float block\n"
    "  and prints its non-zero entries and packed size; --packed writes the packed block to OUT;\n"
    "  --unpack prints a packed block's non-zero entries.\n"
    "drive: runs the vehicles of SCENE and writes a CSV row per vehicle and step (to stdout\n"
    "  without OUT). Scene lines (\"//\" starts a comment):\n"
    "  frame SECONDS COUNT | floor HEIGHT HALF | block X Y Z position X Y Z | water LEVEL\n"
    "  vehicle NAME TEXT X Y Z HEADING [player]   TEXT beside SCENE; HEADING in degrees about up;\n"
    "                                             TEXT catalogue:MESH takes the vehicle MESH of the\n"
    "                                             data root's PARAM/VehiclesParam.tsc (in SCENE's\n"
    "                                             folder or the nearest one above it)\n"
    "  genworld WORLD.txt                         a world text as worldtool reads it\n"
    "  dirt WEIGHT                                dirt weight of every wheel's ground\n"
    "  wall X Z WIDTH HEIGHT                      a wall 1 thick on the ground, WIDTH along x\n"
    "  ramp X Z WIDTH LENGTH DEGREES              a ramp rising toward +z from (X, 0, Z), then a drop\n"
    "  road X0 Z0 X1 Z1                           a straight road (breadcrumbs on it are on-road)\n"
    "  category NAME N                            the vehicle's category (1 bike, 3 quad, 6 hydro)\n"
    "  at T NAME [accel A] [brake B] [steer S] [handbrake 0|1] [boost 0|1] [lean L]\n"
    "  at T NAME respawn\n"
    "  follow NAME FILE                          NAME (not the player's) steers along the recorded\n"
    "                                            target path FILE: CSV rows time,px,py,pz,qx,qy,qz,qw,\n"
    "                                            vx,vy,vz (a NaN row is refused, the last one kept)\n"
    "  The vehicle's body box is entries 3-5 (half extents) and 6-8 (centre), its mass entry 1.\n"
    "gearbox: per gear (R reverse, N neutral, then 1 up) at SPEED metres per second: the total ratio,\n"
    "  the gear factor, the engine speed (rpm) and the wheel torque; the wheels are the text's 'wheel'\n"
    "  lines up to the count of entry 44.\n"
    "torque: the engine's torque at each RPM.\n"
    "engine-sound: the six engine sound layers' curves over the normalised engine speed, 100 points\n"
    "  each (a \"layer N pitch\" and a \"layer N volume\" line; the game parameter table is not read,\n"
    "  so layer 1 is silent below its centre), then the mapped engine speed of each X.\n"
    "coeffs: the grip inputs of a step at SPEED (m/s) with BRAKE and HANDBRAKE (0 to 1) and the\n"
    "  wheels' mean TARMAC share: s, q, u, w, beta, the braking share and the front and rear grip.\n"
    "pilot: a pilot figure of the skeleton text over a script of vehicle states: its IK chains, then\n"
    "  per frame the forced reaction, the three reaction tracks (reaction/weight, * on top) and each\n"
    "  limb's distance to its marker. Script lines: kind N | category N | step SECONDS | length SECONDS\n"
    "  | topspeed KMH | marker IK_RIGHTFOOT|IK_LEFTFOOT|IK_RIGHTHAND|IK_LEFTHAND X Y Z\n"
    "  | state SECONDS [speed S] [steer X] [lean L] [height H] [vspeed V] [shock S] [air] [pedals]\n"
    "    [reverse] [contact 0|1] [wreck]\n";

namespace {

// 677 floats of 4 bytes make 2708 bytes, the one size --unpack accepts.
constexpr size_t kBlockBytes = VehicleParamText::kEntryCount * sizeof(float);

// Binary mode keeps packed blocks byte for byte; it also leaves carriage returns in text files,
// which the parsers have to drop themselves. An empty file is a success with an empty string.
bool ReadToolFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// Reads the text file at path and parses it with Parsed::Parse; false with the line to print.
template <class Parsed>
bool ReadAndParse(const std::string& path, Parsed& parsed, std::string& err)
{
    std::string source;
    if (!ReadToolFile(path, source)) {
        err = ">? vehicletool: cannot read " + path + "\n";
        return false;
    }
    std::string error;
    if (!Parsed::Parse(source, parsed, error)) {
        err = error + " (" + path + ")\n";
        return false;
    }
    return true;
}

constexpr std::string_view kCataloguePrefix = "catalogue:";

// "catalogue:MESH": the vehicle's lines of the data root's parameter script, PARAM/VehiclesParam.tsc
// in the scene's folder or the nearest folder above it that has one.
bool ReadCatalogueVehicle(const std::string& folder, const std::string& mesh, VehicleParamText& out, std::string& err)
{
    // The path is made absolute so that the climb can reach the root; a relative folder would run
    // out of parents at the working directory. An empty folder means the working directory itself.
    std::filesystem::path at = std::filesystem::absolute(folder.empty() ? "." : folder);
    std::string source;
    for (;; at = at.parent_path()) {
        if (ReadToolFile((at / "PARAM" / "VehiclesParam.tsc").string(), source))
            break;
        // The root is its own parent, which ends the climb. The test comes after the read, so the
        // root folder is tried too.
        if (at == at.parent_path()) {
            err = ">? vehicletool: no PARAM/VehiclesParam.tsc above " + folder + "\n";
            return false;
        }
    }
    std::string text;
    std::string error;
    if (!ExtractCatalogueVehicle(source, mesh, text)) {
        err = ">? vehicletool: no vehicle " + mesh + " in PARAM/VehiclesParam.tsc\n";
        return false;
    }
    // A line number in this message counts from the vehicle's own "VehiclePP 0" line, not from the
    // top of the catalogue, so the mesh name is added to find the place.
    if (!VehicleParamText::Parse(text, out, error)) {
        err = error + " (PARAM/VehiclesParam.tsc, " + mesh + ")\n";
        return false;
    }
    return true;
}

// Both numberings are printed, since the text's index is one above the block's entry: a 2.5 in
// block[9] gives "entry 9 (index 10) 2.5". Nine significant digits are enough to read the same
// float back. Zero entries, negative zero included, are left out.
void AppendEntries(const float* block, std::string& out)
{
    char line[96];
    for (int32_t i = 0; i < VehicleParamText::kEntryCount; ++i)
        if (block[i] != 0.0f) {
            std::snprintf(line, sizeof(line), "entry %d (index %d) %.9g\n", i, i + 1, static_cast<double>(block[i]));
            out += line;
        }
}

/// The block as little-endian bytes, whatever the host.
std::vector<uint8_t> BlockBytes(const std::vector<float>& block)
{
    // block may hold at most 677 floats, as the byte buffer has a fixed size. Shifting the bit
    // pattern makes the order independent of the host: 1.0f is 0x3F800000 and becomes the bytes 00
    // 00 80 3F.
    std::vector<uint8_t> bytes(kBlockBytes);
    for (size_t i = 0; i < block.size(); ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &block[i], sizeof(bits));
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + static_cast<size_t>(b)] = static_cast<uint8_t>(bits >> (8 * b));
    }
    return bytes;
}

// Handles two separate forms. --unpack is tested first and returns by itself, because its three
// words fit none of the counts accepted further down, where TEXT comes alone or with --packed and
// OUT.
int Params(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (args.size() == 3 && args[1] == "--unpack") {
        std::string packed;
        if (!ReadToolFile(args[2], packed)) {
            err = ">? vehicletool: cannot read " + args[2] + "\n";
            return 2;
        }
        // The unpacker gets kSpareBytes of room beyond the block. An Ok status is therefore not
        // enough: the unpacked size must also be exactly 2708, since the loop below reads that
        // many bytes as entries.
        std::vector<uint8_t> bytes(kBlockBytes + UnPack_Z::kSpareBytes);
        UnPack_Z unpack;
        if (unpack.Unpack(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), bytes.data(), bytes.size()) !=
                LzStatus::Ok ||
            unpack.UnpackedSize() != kBlockBytes) {
            err = ">? vehicletool: " + args[2] + " is not a packed block of 677 floats\n";
            return 2;
        }
        float block[VehicleParamText::kEntryCount];
        for (size_t i = 0; i < VehicleParamText::kEntryCount; ++i) {
            // The inverse of BlockBytes. The bytes are promoted to int before they are shifted, so
            // the top one is cast to unsigned first; otherwise a set sign bit would be shifted
            // into the sign of an int.
            const uint32_t bits = bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 |
                                  static_cast<uint32_t>(bytes[i * 4 + 3]) << 24;
            std::memcpy(&block[i], &bits, sizeof(bits));
        }
        AppendEntries(block, out);
        return 0;
    }
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--packed")) {
        err = kVehicleToolUsage;
        return 2;
    }
    VehicleParamText text;
    if (!ReadAndParse(args[1], text, err))
        return 2;
    const std::vector<uint8_t> bytes = BlockBytes(text.block);
    // Packing is done even without --packed, because the packed size is part of the printed
    // summary.
    Pack_Z pack;
    pack.Pack(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!text.mesh.empty())
        out += "mesh " + text.mesh + "\n";
    AppendEntries(text.block.data(), out);
    out += "packed " + std::to_string(pack.PackedSize()) + " bytes of " + std::to_string(kBlockBytes) + "\n";
    if (args.size() == 4) {
        std::ofstream file(args[3], std::ios::binary);
        file.write(reinterpret_cast<const char*>(pack.Output()), pack.PackedSize());
        // A file that could not be opened ends here as well: the failed open already marks the
        // stream, and the write then does nothing. out holds the listing by then, although the
        // result is 2.
        if (!file) {
            err = ">? vehicletool: cannot write " + args[3] + "\n";
            return 2;
        }
    }
    return 0;
}

/// The process-wide triangle cache and node pool, which the game makes at start-up, while a drive
/// holds a generated world.
class DriveWorldSlots {
public:
    // The old pointer is saved before the body replaces it, and the cache is fully built by the
    // time the global slot points to it.
    DriveWorldSlots() : previous(gData.colTriangleCache) { gData.colTriangleCache = &cache; }
    // The body of a destructor runs before the members go, so the slot is put back while the cache
    // still exists and does not point to a dead object.
    ~DriveWorldSlots() { gData.colTriangleCache = previous; }
    // A copy would hold the same previous pointer and restore the slot a second time, while the
    // slot still pointed into the first object.
    DriveWorldSlots(const DriveWorldSlots&) = delete;
    DriveWorldSlots& operator=(const DriveWorldSlots&) = delete;

private:
    // Members are built in this order and destroyed in reverse, so the pool outlives the cache.
    WorldToolNodePool nodePool;
    ColTriangleCache_Z cache;
    ColTriangleCache_Z* previous;
};

// Loads everything before the run starts: the scene, one parameter text per vehicle, the world if
// there is one, then the target paths. The first input that fails ends the command, so neither a
// partial run nor an output file comes from a bad scene.
int Drive(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (args.size() != 2 && args.size() != 3) {
        err = kVehicleToolUsage;
        return 2;
    }
    VehicleDriveScript script;
    if (!ReadAndParse(args[1], script, err))
        return 2;
    // The folder keeps its slash so that names can simply be appended: "scenes/jump.txt" gives
    // "scenes/", and a bare "jump.txt" gives an empty string and so names relative to the working
    // directory.
    const size_t slash = args[1].rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : args[1].substr(0, slash + 1);
    // texts[i] has to stay the text of vehicles[i], as RunVehicleDrive pairs them by index. Two
    // vehicles naming the same text each get their own parsed copy.
    std::vector<VehicleParamText> texts(script.vehicles.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = script.vehicles[i].text;
        // rfind with position 0 tests only the start of the string. "catalogue:MESH" loses its
        // ten-character prefix and is looked up by mesh name; anything else is a file beside the
        // scene.
        if (text.rfind(kCataloguePrefix, 0) == 0 ? !ReadCatalogueVehicle(folder, text.substr(kCataloguePrefix.size()), texts[i], err)
                                                 : !ReadAndParse(folder + text, texts[i], err))
            return 2;
    }
    // Declared before terrain, so it is destroyed after it: the cache stays in the global slot
    // while the world is loaded, driven and torn down.
    DriveWorldSlots slots;
    std::unique_ptr<GenWorldTerrain_Z> terrain;
    std::vector<std::vector<uint8_t>> images;
    if (!script.genworld.empty()) {
        WorldText world;
        const std::string path = folder + script.genworld;
        // The first vehicle's position is the focus handed to the world loader; a scene without
        // vehicles uses a default Vec3f.
        const Vec3f focus = script.vehicles.empty() ? Vec3f() : script.vehicles[0].position;
        std::string error;
        if (!ReadWorldText(path, world, error) || !LoadWorldOfText(path, world, focus, images, terrain, error)) {
            err = ">? vehicletool: " + error + "\n";
            return 2;
        }
    }
    // Paths run parallel to script.follows, not to the vehicles: paths[0] belongs to the first
    // follow line, whichever vehicle it names.
    std::vector<VehicleTargetPath> paths(script.follows.size());
    for (size_t i = 0; i < paths.size(); ++i)
        if (!ReadAndParse(folder + script.follows[i].file, paths[i], err))
            return 2;
    // terrain is null when the scene has no genworld line. The trace is complete in memory before
    // the output file is opened, so an earlier failure leaves an existing file as it was.
    const std::string trace = RunVehicleDrive(script, texts, terrain.get(), paths);
    if (args.size() == 2) {
        out = trace;
        return 0;
    }
    std::ofstream file(args[2], std::ios::binary);
    file << trace;
    if (!file) {
        err = ">? vehicletool: cannot write " + args[2] + "\n";
        return 2;
    }
    return 0;
}

/// The words from first on as numbers; false with the line to print on a word that is not one.
bool ReadNumbers(const std::vector<std::string>& args, size_t first, std::vector<float>& out, std::string& err)
{
    // With first at or past the end there is nothing to read and the result is true, which is how
    // EngineSound allows its X values to be left out. Numbers are appended, so out should start
    // empty.
    for (size_t i = first; i < args.size(); ++i) {
        float value = 0.0f;
        if (!ReadToolFloat(args[i], value)) {
            err = ">? vehicletool: \"" + args[i] + "\" is not a number\n";
            return false;
        }
        out.push_back(value);
    }
    return true;
}

// The attribute lets the compiler check arguments against the format: 2 is the position of the
// format and 3 that of the first variadic argument, counted from 1. It sits on a declaration of
// its own because GCC does not take it after the declarator of a definition.
void AppendLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AppendLine(std::string& out, const char* format, ...)
{
    // One call adds at most 255 characters, as vsnprintf cuts the rest and keeps room for the
    // terminator. Longer lines have to be built from several calls, as EngineSound does point by
    // point.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
}

/// The wheels the text mounts, up to the count of entry 44.
uint32_t MountedWheels(const VehicleParamText& text)
{
    // Adding 0.5 and taking the floor rounds to the nearest count, so 3.6 looks at slots 0 to 3.
    // The count limits the slots, not the mounts found: with entry 44 at 4 and wheels 0, 1, 2 and
    // 5 mounted, the answer is 3, because slot 5 is not looked at.
    const float wanted = std::floor(text.block[44] + 0.5f);
    uint32_t count = 0;
    for (int32_t w = 0; w < VehicleParamText::kWheelSlots && static_cast<float>(w) < wanted; ++w)
        if (text.wheelMounted[w] != 0)
            ++count;
    return count;
}

// err must be empty on entry. The three tests stop at the first failure, and an err that is still
// empty afterwards means that the argument count was wrong, so the usage is shown. Torque, Coeffs
// and EngineSound use the same scheme.
int Gearbox(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    std::vector<float> speed;
    VehicleParamText text;
    if (args.size() != 3 || !ReadNumbers(args, 2, speed, err) || !ReadAndParse(args[1], text, err)) {
        if (err.empty())
            err = kVehicleToolUsage;
        return 2;
    }
    const float* p = text.block.data();
    const float radius = MeanDrivenRadius(p, MountedWheels(text));
    AppendLine(out, "gears %d, mean driven radius %.4g\n", ForwardGearCount(p), static_cast<double>(radius));
    // Runs from reverse (-1) through neutral (0) to the last forward gear, so a text with five
    // forward gears gives seven lines.
    for (int32_t gear = -1; gear <= ForwardGearCount(p); ++gear) {
        const float ratio = TotalGearRatio(p, gear);
        // Speed over the wheel's circumference gives turns per second, 60 makes that turns per
        // minute, and the ratio carries it to the engine. At 10 m/s with a radius of 0.5 and a
        // ratio of 4 that is about 764 rpm. A radius of 0 gives 0 instead of a division by zero.
        const float rpm = radius > 0.0f ? speed[0] * 60.0f / (radius * 6.2831855f) * ratio : 0.0f;
        const std::string name = gear < 0 ? "R" : (gear == 0 ? "N" : std::to_string(gear));
        AppendLine(out, "%s ratio %.4g factor %.4g rpm %.1f torque %.4g\n", name.c_str(), static_cast<double>(ratio),
                   static_cast<double>(GearFactor(p, gear)), static_cast<double>(rpm),
                   static_cast<double>(WheelTorqueAtSpeed(p, gear, speed[0], radius)));
    }
    return 0;
}

// Takes one RPM or more and prints them in the order given. The numbers are read before the text,
// so a word that is not a number is reported even if the file is missing too.
int Torque(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    std::vector<float> rpms;
    VehicleParamText text;
    if (args.size() < 3 || !ReadNumbers(args, 2, rpms, err) || !ReadAndParse(args[1], text, err)) {
        if (err.empty())
            err = kVehicleToolUsage;
        return 2;
    }
    for (float rpm : rpms)
        AppendLine(out, "rpm %.1f torque %.6g\n", static_cast<double>(rpm),
                   static_cast<double>(EngineTorqueAt(text.block.data(), rpm)));
    return 0;
}

int Coeffs(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    std::vector<float> v;
    VehicleParamText text;
    // Six words leave exactly four numbers, which is what makes v[0] to v[3] valid below: speed,
    // brake, handbrake and tarmac share, in that order.
    if (args.size() != 6 || !ReadNumbers(args, 2, v, err) || !ReadAndParse(args[1], text, err)) {
        if (err.empty())
            err = kVehicleToolUsage;
        return 2;
    }
    const GripInputs g = ComputeGripInputs(text.block.data(), v[0], v[1], v[2], v[3]);
    AppendLine(out, "s %.6g\nq %.6g\nu %.6g\nw %.6g\nbeta %.6g\nbraking %.6g\nfront %.6g\nrear %.6g\n",
               static_cast<double>(g.s), static_cast<double>(g.q), static_cast<double>(g.u), static_cast<double>(g.w),
               static_cast<double>(g.beta), static_cast<double>(g.brakeShare), static_cast<double>(g.frontGrip),
               static_cast<double>(g.rearGrip));
    return 0;
}

int EngineSound(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    std::vector<float> xs;
    VehicleParamText text;
    // Two words are enough here: without X values the curves are printed and the last loop does
    // nothing.
    if (args.size() < 2 || !ReadNumbers(args, 2, xs, err) || !ReadAndParse(args[1], text, err)) {
        if (err.empty())
            err = kVehicleToolUsage;
        return 2;
    }
    // The six layers are fixed in the array and in the loop bound, and the two have to change
    // together. Each layer gives two lines, pitch before volume.
    EngineSoundCurve curves[6];
    BuildEngineSoundCurves(text.block.data(), 0.0f, curves);
    for (int32_t layer = 0; layer < 6; ++layer) {
        for (const bool pitch : {true, false}) {
            AppendLine(out, "layer %d %s", layer, pitch ? "pitch" : "volume");
            for (int32_t p = 0; p < EngineSoundCurve::kPoints; ++p)
                AppendLine(out, " %.4f", static_cast<double>(pitch ? curves[layer].pitch[p] : curves[layer].volume[p]));
            out += "\n";
        }
    }
    for (float x : xs)
        AppendLine(out, "x %.4f mapped %.4f\n", static_cast<double>(x),
                   static_cast<double>(MapEngineSoundSpeed(text.block.data(), x)));
    return 0;
}

} // namespace

namespace {

// The skeleton is passed on as raw text and read by RunPilotScript, so an error from that call is
// labelled with the skeleton's path, while a bad script is already reported by ReadAndParse under
// its own.
int Pilot(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (args.size() != 3) {
        err = kVehicleToolUsage;
        return 2;
    }
    std::string skeleton;
    if (!ReadToolFile(args[1], skeleton)) {
        err = ">? vehicletool: cannot read " + args[1] + "\n";
        return 2;
    }
    PilotScript script;
    if (!ReadAndParse(args[2], script, err))
        return 2;
    std::string error;
    if (!RunPilotScript(skeleton, script, out, error)) {
        err = error + " (" + args[1] + ")\n";
        return 2;
    }
    return 0;
}

} // namespace

// The subcommand stays in args as word 0, so handlers count their own arguments from 1 and their
// expected sizes include it. No arguments at all and an unknown word both fall through to the
// usage with code 2. err should come in empty, as some handlers test it to choose their message.
int RunVehicleTool(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out = kVehicleToolUsage;
        return 0;
    }
    if (!args.empty() && args[0] == "params")
        return Params(args, out, err);
    if (!args.empty() && args[0] == "drive")
        return Drive(args, out, err);
    if (!args.empty() && args[0] == "gearbox")
        return Gearbox(args, out, err);
    if (!args.empty() && args[0] == "torque")
        return Torque(args, out, err);
    if (!args.empty() && args[0] == "coeffs")
        return Coeffs(args, out, err);
    if (!args.empty() && args[0] == "pilot")
        return Pilot(args, out, err);
    if (!args.empty() && args[0] == "engine-sound")
        return EngineSound(args, out, err);
    err = kVehicleToolUsage;
    return 2;
}
