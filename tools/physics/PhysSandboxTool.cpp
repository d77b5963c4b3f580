// The physsandbox tool: "physsandbox SCENE [OUT.csv]" runs a scene text in a physics world and
// writes its CSV trace (to stdout without OUT). A bad scene gets one ">?" line naming the line
// on stderr and exit code 2; "--help" prints the usage and the scene's lines.

#include "tools/physics/PhysSandbox.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Neighbouring literals join into one string, so each line needs its own \n. The same text answers
// "--help" on stdout and a wrong argument count on stderr.
const char* const kSandboxUsage =
    "usage: physsandbox SCENE [OUT.csv]\n"
    "Runs the rigid bodies of SCENE and writes the CSV trace: one setup line per body (mass,\n"
    "volume, inertia diagonal, radius), then one row per body after every world update.\n"
    "Scene lines (\"//\" starts a comment):\n"
    "  frame SECONDS COUNT\n"
    "  floor HEIGHT HALF                 static floor of two triangles over the square +-HALF\n"
    "  block X Y Z position X Y Z        static collision box of those edge lengths\n"
    "  vortex X Y Z RADIUS STRENGTH      vortex field, placed again before every update\n"
    "  water LEVEL                       water level of every body (they float)\n"
    "  body NAME sphere RADIUS | box X Y Z | compound PART...  [density D | mass M]\n"
    "       [position X Y Z] [rotation X Y Z W] [velocity X Y Z] [angular X Y Z] [mode 0..7]\n"
    "       [drag on|off] [awake]\n"
    "       a compound's parts: \"box X Y Z at X Y Z\" or \"sphere RADIUS at X Y Z\", placed\n"
    "       about the body's centre of mass\n"
    "A body placed at rest sleeps at its first solve; \"awake\" keeps it awake for 2 s.\n";

} // namespace

int main(int argc, char** argv)
{
    // Empty when no argument is given, so the help test below can run before the count is checked.
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::fputs(kSandboxUsage, stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::fputs(kSandboxUsage, stderr);
        return 2;
    }
    // Binary mode hands the bytes over unchanged; a carriage return at a line's end does not
    // matter, as Parse splits words at white space.
    std::ifstream in(first, std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, ">? physsandbox: cannot read %s\n", first.c_str());
        return 2;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SandboxScene scene;
    std::string error;
    if (!SandboxScene::Parse(text, scene, error)) {
        std::fprintf(stderr, ">? physsandbox: %s: %s\n", first.c_str(), error.c_str());
        return 2;
    }
    // The whole trace is built in memory before the output file is opened, so a scene that fails
    // to parse leaves an existing OUT file as it was.
    const std::string trace = RunSandbox(scene);
    if (argc == 2) {
        std::fputs(trace.c_str(), stdout);
        return 0;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << trace;
    // A failed open already puts the stream in the failed state and turns the write into nothing,
    // so this one test covers opening too.
    if (!out) {
        std::fprintf(stderr, ">? physsandbox: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
