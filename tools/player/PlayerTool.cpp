#include "tools/player/PlayerTool.h"

#include "tools/player/CreatureRun.h"
#include "tools/player/CreatureScene.h"

#include <fstream>
#include <iterator>

const char* const kPlayerToolUsage =
    "usage: playertool creature SCENE [OUT.csv]\n"
    "creature: runs the creatures of SCENE in a small game and writes a CSV row per creature and\n"
    "  frame (to stdout without OUT): position, facing, velocity and its estimate, action state and\n"
    "  time, proximity level and flags, contact volume and the control record's pressed and released\n"
    "  slots as bits. Scene lines (\"//\" starts a comment):\n"
    "  frame SECONDS COUNT | floor HEIGHT HALF | ledge X Y Z SX SY SZ\n"
    "  platform X Y Z SX SY SZ VX VY VZ           a box moving at that velocity\n"
    "  volume NAME X Y Z SIDE                     a trigger volume (a cube; volumes may nest)\n"
    "  creature NAME X Y Z\n"
    "  at T NAME action SLOT down|up VALUE        control slot 0 to 19 from time T on\n"
    "  at T NAME direction X Y Z                  direction A from time T on\n"
    "  at T NAME place X Y Z HEADING              a teleport at time T, HEADING degrees about up\n"
    "  Until the creature states come, a walking stand-in moves each creature along direction A,\n"
    "  faces it there and switches to action N + 1 when slot N is pressed.\n";

int RunPlayerTool(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out = kPlayerToolUsage;
        return 0;
    }
    if (args.size() < 2 || args.size() > 3 || args[0] != "creature") {
        err = kPlayerToolUsage;
        return 2;
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in.is_open()) {
        err = ">? playertool: cannot read " + args[1] + "\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CreatureScene scene;
    std::string error;
    if (!CreatureScene::Parse(text, scene, error)) {
        err = error + " (" + args[1] + ")\n";
        return 1;
    }
    const std::string csv = RunCreatureScene(scene);
    if (csv.rfind(">?", 0) == 0) {
        err = csv;
        return 1;
    }
    if (args.size() == 2) {
        out = csv;
        return 0;
    }
    std::ofstream file(args[2], std::ios::binary);
    if (!file.is_open() || !(file << csv)) {
        err = ">? playertool: cannot write " + args[2] + "\n";
        return 1;
    }
    return 0;
}
