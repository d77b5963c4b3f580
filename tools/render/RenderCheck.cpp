/*
 * Turns one command line of words into text answers about the daylight and sky models. The words
 * are checked in full before anything is computed, so a wrong line leaves out as it was. Answers
 * and faults are appended to two separate strings, and printing them is left to the caller. The
 * count of numbers alone decides whether an eye position was given.
 */
#include "tools/render/RenderCheck.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/render/DaylightState.h"
#include "engine/render/ScatteringParams.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace {

// Numbers are read with the "C" rules whatever the user's locale.
bool ParseNumber(const std::string& word, float& value)
{
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    float v = 0.0f;
    in >> v;
    // The whole word must be used up: "12" reaches the end of the stream, "12x" stops at the x and
    // an empty word fails at once, so the last two are refused.
    if (in.fail() || !in.eof())
        return false;
    value = v;
    return true;
}

// "daylight seconds weather [eye x y z]": the daylight state at a time of day and the sky
// constants of the default atmosphere seen from the eye (the origin when not given).
void PrintDaylight(const float* n, bool hasEye, std::string& out)
{
    const float seconds = n[0];
    const float weather = n[1];
    const Vec3f eye = hasEye ? Vec3f(n[2], n[3], n[4]) : Vec3f(0.0f, 0.0f, 0.0f);
    DaylightState d;
    UpdateDaylight(d, seconds, weather);
    const float phase = SunPhase(seconds);
    const Vec3f v = SunVector(phase);
    const SunState& s = d.sun;
    AppendFormatLine(out, "phase %.7g", phase);
    AppendFormatLine(out, "sun vector %.6f %.6f %.6f", v.x, v.y, v.z);
    AppendFormatLine(out, "day %d", s.dayFlag);
    AppendFormatLine(out, "elevation term %.6g", d.elevationTerm);
    AppendFormatLine(out, "level %.6g", d.level);
    AppendFormatLine(out, "sun light intensity %.6g", d.sunLightIntensity);
    AppendFormatLine(out, "zenith %.6g", s.zenith);
    AppendFormatLine(out, "azimuth %.6g", s.azimuth);
    AppendFormatLine(out, "sun colour %.6g %.6g %.6g %.6g", s.colour.x, s.colour.y, s.colour.z, s.colour.w);
    AppendFormatLine(out, "sun intensity %.6g", s.intensity);
    AppendFormatLine(out, "second colour %.6g %.6g %.6g %.6g", s.secondColour.x, s.secondColour.y, s.secondColour.z,
                     s.secondColour.w);
    AppendFormatLine(out, "light direction %.6f %.6f %.6f", d.lightDirection.x, d.lightDirection.y, d.lightDirection.z);
    ScatteringParams sky;
    // The eye affects the sky lines alone; the daylight state above depends on the time and the
    // weather.
    sky.BuildSkyConstants(eye);
    for (int i = 0; i < ScatteringParams::kSkyGroups; ++i) {
        const Float4& c = sky.skyConstants[i];
        AppendFormatLine(out, "sky %d %.7g %.7g %.7g %.7g", i + 1, c.x, c.y, c.z, c.w);
    }
}

int Fail(std::string& error, const std::string& what, bool withUsage)
{
    error += ">? rendercheck: " + what + "\n";
    if (withUsage)
        error += RenderCheckUsage();
    // Returning the code lets a caller report a fault and leave in one statement.
    return kRenderCheckBadLine;
}

} // namespace

const char* RenderCheckUsage()
{
    return "usage: rendercheck daylight <seconds> <weather> [<eye x> <eye y> <eye z>]\n"
           "       rendercheck --help | -h\n";
}

int RunRenderCheck(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out += RenderCheckUsage();
        return kRenderCheckOk;
    }
    if (words.empty())
        return Fail(error, "no command", true);
    if (words[0] != "daylight")
        return Fail(error, "unknown command " + words[0], true);
    // The command word is not counted: "daylight 43200 0" gives 2, and an eye makes it 5. With 3
    // or 4 the eye would be incomplete.
    const size_t count = words.size() - 1;
    if (count != 2 && count != 5)
        return Fail(error, "daylight takes 2 or 5 numbers, got " + std::to_string(count), false);
    float numbers[5] = {};
    for (size_t i = 0; i < count; ++i)
        if (!ParseNumber(words[i + 1], numbers[i]))
            return Fail(error, "not a number: " + words[i + 1], false);
    PrintDaylight(numbers, count == 5, out);
    return kRenderCheckOk;
}
