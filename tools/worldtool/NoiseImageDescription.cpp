/*
 * Reads a short text that describes a noise image and computes its sample values. Parse takes one
 * keyword per line into the layout and the parameters, allowing a single generator, and checks the
 * size at the end. Values then evaluates that generator for each sample, row by row, relying on
 * the limits Parse has enforced.
 */
#include "tools/worldtool/NoiseImageDescription.h"

#include "engine/maths/CRandom.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// The whole word must be consumed, so "12x" fails; from_chars ignores the locale and takes no
// leading "+". Infinities and NaN are refused as well.
bool ReadFloat(const std::string& word, float& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool ReadInt(const std::string& word, int32_t& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    // Text from "#" on is dropped; without one, find returns npos and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Reads the words from first on as floats into out; false on a count or number mismatch.
bool ReadFloats(const std::vector<std::string>& words, size_t first, float* out, size_t count)
{
    // The count must match exactly, so surplus words fail too, and words[first + i] stays in
    // range.
    if (words.size() != first + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ReadFloat(words[first + i], out[i]))
            return false;
    }
    return true;
}

} // namespace

// Fills the members while reading, so a failed parse leaves them partly changed. The generator is
// not reset either, so a second Parse on the same object meets the first one's generator.
bool NoiseImageDescription::Parse(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    int number = 0;
    bool sized = false;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        const std::string& key = words[0];
        bool ok = true;
        // What this line names; it goes to generator after the checks below, which is how a second
        // generator is noticed.
        Generator named = Generator::None;
        if (key == "size") {
            ok = words.size() == 3 && ReadInt(words[1], layout.width) && ReadInt(words[2], layout.height);
            sized = ok;
        } else if (key == "format") {
            int32_t format = 0;
            ok = words.size() == 2 && ReadInt(words[1], format) && format >= 1 && format <= 6;
            layout.format = static_cast<uint8_t>(format);
        } else if (key == "rowfactor") {
            ok = ReadFloats(words, 1, &layout.rowFactor, 1) && layout.rowFactor > 0.0f;
        } else if (key == "divisor") {
            ok = ReadFloats(words, 1, &layout.heightDivisor, 1) && layout.heightDivisor != 0.0f;
        } else if (key == "constant") {
            named = Generator::Constant;
            ok = ReadFloats(words, 1, parameters, 1);
        } else if (key == "ramp") {
            // An unknown axis is provisionally called RampX here, but ok turns false on the next
            // line and the parse stops.
            named = words.size() > 1 && words[1] == "z" ? Generator::RampZ : Generator::RampX;
            ok = words.size() > 1 && (words[1] == "x" || words[1] == "z") && ReadFloats(words, 2, parameters, 2);
        } else if (key == "bumps") {
            named = Generator::Bumps;
            ok = ReadFloats(words, 1, parameters, 3) && parameters[0] > 0.0f;
        } else if (key == "random") {
            named = Generator::Random;
            // The bound and the whole-number test make the seed fit the cast to uint32_t in
            // Values. It is read as a float, so large seeds are rounded: 16777217 becomes
            // 16777216.
            ok = ReadFloats(words, 1, parameters, 3) && parameters[0] >= 0.0f && parameters[0] < 4294967296.0f &&
                 std::floor(parameters[0]) == parameters[0];
        } else {
            error = "line " + std::to_string(number) + ": unknown keyword " + key;
            return false;
        }
        // The generators share the parameters array, so two of them could not coexist. A malformed
        // second generator is reported as a bad line instead.
        if (ok && named != Generator::None && generator != Generator::None) {
            error = "line " + std::to_string(number) + ": a second generator";
            return false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": bad " + key + " line";
            return false;
        }
        if (named != Generator::None)
            generator = named;
    }
    if (!sized || generator == Generator::None) {
        error = !sized ? "no size line" : "no generator line";
        return false;
    }
    // The product is taken in 64 bits because two large int32_t sides would overflow. The lower
    // limit also rejects negative sizes and keeps w - 1 and h - 1 above zero for the ramps.
    if (layout.width < 5 || layout.height < 5 || int64_t{layout.width} * layout.height > kMaxSamples) {
        error = "size must be at least 5 x 5 and at most 16,777,216 samples";
        return false;
    }
    return true;
}

std::vector<float> NoiseImageDescription::Values() const
{
    const int32_t w = layout.width;
    const int32_t h = layout.height;
    std::vector<float> values;
    values.reserve(size_t(w) * size_t(h));
    CRandom random;
    random.Seed(static_cast<uint32_t>(parameters[0]));
    const double twoPi = 6.283185307179586;
    for (int32_t z = 0; z < h; ++z) {
        for (int32_t x = 0; x < w; ++x) {
            double v = 0.0;
            switch (generator) {
            case Generator::Constant:
                v = parameters[0];
                break;
            case Generator::RampX:
            case Generator::RampZ: {
                // Dividing by the last index makes the ramp reach its end value on the last
                // sample: width 5 gives t = 0, 0.25, 0.5, 0.75, 1.
                const double t = generator == Generator::RampX ? double(x) / (w - 1) : double(z) / (h - 1);
                v = parameters[0] + (parameters[1] - parameters[0]) * t;
                break;
            }
            case Generator::Bumps: {
                // Each factor runs from 0 to 2, so the product over 4 lies in 0..1. With period 8,
                // x = z = 0 gives parameters[1], x = z = 4 gives parameters[2], and x = 4 with z =
                // 0 gives parameters[1] again.
                const double bx = 1.0 - std::cos(twoPi * x / parameters[0]);
                const double bz = 1.0 - std::cos(twoPi * z / parameters[0]);
                v = parameters[1] + (parameters[2] - parameters[1]) * bx * bz / 4.0;
                break;
            }
            case Generator::Random:
                // Takes one draw per sample, so the picture depends on the seed and on the
                // row-by-row order of the loops.
                v = parameters[1] + (parameters[2] - parameters[1]) * random.Next() / double(CRandom::kMax);
                break;
            case Generator::None:
                break;
            }
            values.push_back(static_cast<float>(v));
        }
    }
    return values;
}
