/*
 * Samples value noise at points given on the command line, after building it from seven set-up
 * words, the last of which names a random table file or the built-in identity table.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/ValueNoise.h"

#include <memory>

int WorldTool::ValueNoiseSample(const std::vector<std::string>& args)
{
    // vnoise octaves wavelength seed low high gain table x z [x z ...]
    if (args.size() < 10 || (args.size() - 8) % 2 != 0)
        return Usage();
    int32_t octaves = 0;
    // In order: wavelength, seed, low, high and gain, as Setup takes them below. After a bad word
    // the rest are not read, so the array is used only when ok holds.
    float setup[5];
    bool ok = WorldToolArgs::ReadInt(args[1], octaves);
    for (int i = 0; i < 5; ++i)
        ok = ok && WorldToolArgs::ReadFloat(args[2 + i], setup[i]);
    if (!ok)
        return Fail("bad set-up arguments");
    std::vector<uint8_t> table;
    if (args[7] == "identity") {
        for (int i = 0; i < 256; ++i)
            table.push_back(static_cast<uint8_t>(i));
    } else if (!worldtoolfiles::ReadWhole(args[7], table)) {
        return Fail("cannot read " + args[7]);
    }
    // Setup receives a bare pointer without a length, so the size has to be checked here.
    if (table.size() != 256)
        return Fail(args[7] + ": a random table has 256 bytes, not " + std::to_string(table.size()));
    // All coordinates are parsed before the first sample, so a bad one leaves no partial output.
    std::vector<float> points;
    for (size_t i = 8; i < args.size(); ++i) {
        float v = 0.0f;
        if (!WorldToolArgs::ReadFloat(args[i], v))
            return Fail("bad point coordinate " + args[i]);
        points.push_back(v);
    }
    auto noise = std::make_unique<ValueNoise>();
    if (!noise->Setup(table.data(), octaves, setup[0], setup[1], setup[2], setup[3], setup[4]))
        return Fail("value noise refused its set-up");
    for (size_t i = 0; i < points.size(); i += 2)
        std::fprintf(out, "%.9g\n", double(noise->Sample(points[i], points[i + 1])));
    return 0;
}
