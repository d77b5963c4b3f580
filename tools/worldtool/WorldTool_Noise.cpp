/*
 * Samples a noise image, at one point, over a grid written as a grey picture, or in search of the
 * highest sample in a rectangle. Each command splits its words, binds the image file to a fractal
 * machine through the shared Bind step, and then puts its questions to that machine. The file's
 * bytes and the machine travel together in one struct, because the machine goes on reading the
 * bytes after binding.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/GreyPicture.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/NoiseImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A picture of a tool's size, not a world's.
constexpr double kMaxPicturePixels = 16777216.0;

// The image file and the machine bound to it; the machine reads the bytes in place.
struct BoundImage {
    // Must not be resized or replaced once the machine is bound. Standing before the machine, the
    // bytes are also destroyed after it.
    std::vector<uint8_t> bytes;
    std::unique_ptr<FractalMachine> machine = std::make_unique<FractalMachine>();
};

// Checks the options before touching the file, and fills error whenever it returns false. Without
// options the format is 6, the table scale is 1 and the world scale comes from the image header.
bool Bind(const std::string& path, const WorldToolArgs& args, BoundImage& image, std::string& error)
{
    const std::string unknown = args.UnknownOptions({"format", "scale", "table-scale"});
    if (!unknown.empty()) {
        error = "unknown option " + unknown;
        return false;
    }
    int32_t format = 6;
    float tableScale = 1.0f;
    const std::string* formatWord = args.Option("format");
    const std::string* tableWord = args.Option("table-scale");
    // A missing option skips its read and keeps the default. The range test runs on the full
    // integer, so the later cast to eight bits cannot turn a wrong format into a valid one.
    if ((formatWord && !WorldToolArgs::ReadInt(*formatWord, format)) ||
        (tableWord && !WorldToolArgs::ReadFloat(*tableWord, tableScale)) || format < 1 || format > 6) {
        error = "bad --format or --table-scale";
        return false;
    }
    if (!worldtoolfiles::ReadWhole(path, image.bytes)) {
        error = "cannot read " + path;
        return false;
    }
    NoiseImage header;
    if (!NoiseImage::Read(image.bytes.data(), image.bytes.size(), path.c_str(), header)) {
        error = path + " is not a noise image";
        return false;
    }
    // The header has to be read first, since its scale stands unless --scale replaces it.
    float scale = header.WorldScale();
    const std::string* scaleWord = args.Option("scale");
    if (scaleWord && !WorldToolArgs::ReadFloat(*scaleWord, scale)) {
        error = "bad --scale";
        return false;
    }
    if (!header.Bind(*image.machine, scale, tableScale, static_cast<uint8_t>(format))) {
        error = path + " does not hold the samples of format " + std::to_string(format);
        return false;
    }
    return true;
}

// Does no bounds check: words must hold first + count entries and out must have room for count
// floats. Numbers ahead of a bad one are already written.
bool ReadFloats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i) {
        if (!WorldToolArgs::ReadFloat(words[first + i], out[i]))
            return false;
    }
    return true;
}

} // namespace

int WorldTool::Noise(const std::vector<std::string>& args)
{
    const WorldToolArgs split = WorldToolArgs::Split(args, 1);
    const std::vector<std::string>& words = split.positional;
    // Three words are image, x and z for one point; seven are image, x0, z0, x1, z1, step and
    // picture file.
    if (words.size() != 3 && words.size() != 7)
        return Usage();
    BoundImage image;
    std::string error;
    if (!Bind(words[0], split, image, error))
        return Fail(error);
    FractalMachine& machine = *image.machine;
    if (words.size() == 3) {
        float point[2];
        if (!ReadFloats(words, 1, 2, point))
            return Fail("bad point");
        Vec3f normal;
        const float value = machine.EvaluateWithNormal(point[0], point[1], normal);
        std::fprintf(out, "value %.9g normal %.9g %.9g %.9g\n", double(value), double(normal.x), double(normal.y),
                     double(normal.z));
        return 0;
    }
    float box[5];
    if (!ReadFloats(words, 1, 5, box) || box[2] < box[0] || box[3] < box[1] || !(box[4] > 0.0f))
        return Fail("bad rectangle or step: x0 <= x1, z0 <= z1 and step > 0 needed");
    // Both ends of the range count: from 0 to 10 with step 4 gives floor(2.5) + 1 = 3 columns, at
    // 0, 4 and 8.
    const double columns = std::floor((double(box[2]) - box[0]) / box[4]) + 1.0;
    const double rows = std::floor((double(box[3]) - box[1]) / box[4]) + 1.0;
    // Compared as doubles before any cast, so a huge rectangle cannot overflow, and the counts
    // that pass fit an int32_t.
    if (columns * rows > kMaxPicturePixels)
        return Fail("picture larger than 16,777,216 pixels");
    std::vector<float> values;
    // Starting from the opposite infinities lets the first ordinary sample set both bounds.
    float low = INFINITY;
    float high = -INFINITY;
    for (int32_t r = 0; r < int32_t(rows); ++r) {
        for (int32_t c = 0; c < int32_t(columns); ++c) {
            // Each position is computed from its index rather than by adding the step repeatedly,
            // so rounding errors do not pile up across the picture. Values are stored row by row,
            // starting at z0.
            const float v = machine.Evaluate(float(box[0] + double(c) * box[4]), float(box[1] + double(r) * box[4]));
            values.push_back(v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    const GreyPicture picture = GreyPicture::FromValues(values, int32_t(columns), int32_t(rows), low, high);
    if (!worldtoolfiles::WriteWhole(words[6], picture.Pgm()))
        return Fail(CannotWriteText(words[6]));
    std::fprintf(out, "picture %d x %d: min %.9g max %.9g\n", int32_t(columns), int32_t(rows), double(low),
                 double(high));
    return 0;
}

int WorldTool::Highest(const std::vector<std::string>& args)
{
    const WorldToolArgs split = WorldToolArgs::Split(args, 1);
    const std::vector<std::string>& words = split.positional;
    if (words.size() != 5)
        return Usage();
    float box[4];
    // Read ahead of the image, so a bad number is reported without opening the file.
    if (!ReadFloats(words, 1, 4, box))
        return Fail("bad rectangle");
    BoundImage image;
    std::string error;
    if (!Bind(words[0], split, image, error))
        return Fail(error);
    Vec3f at;
    const float best = image.machine->FindHighestSample(box[0], box[1], box[2], box[3], at);
    std::fprintf(out, "highest %.9g at %.9g %.9g %.9g\n", double(best), double(at.x), double(at.y), double(at.z));
    return 0;
}
