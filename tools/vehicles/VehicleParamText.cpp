/*
 * Reads the line-based parameter format and supplies the word and number readers that the drive
 * scene parser and the command line tool share. VehicleParamText::Parse splits lines with
 * SplitToolLine and lets ParamLine fill a local text, moved out on success.
 * ExtractCatalogueVehicle cuts one vehicle out of a larger script so that the result can go to
 * Parse.
 */
#include "tools/vehicles/VehicleParamText.h"

#include <charconv>
#include <cmath>
#include <sstream>

// The cut is made at the first "//" even inside a word: "a//b c" gives just "a". Splitting on
// whitespace also drops the carriage return of a Windows line end.
std::vector<std::string> SplitToolLine(const std::string& line)
{
    const size_t comment = line.find("//");
    std::istringstream split(comment == std::string::npos ? line : line.substr(0, comment));
    std::vector<std::string> words;
    for (std::string w; split >> w;)
        words.push_back(w);
    return words;
}

// from_chars may stop early, so its end pointer is compared with the word's end: "1.5x" fails. It
// also accepts "inf" and "nan", which the finite test refuses. out keeps its value on failure.
bool ReadToolFloat(const std::string& word, float& out)
{
    float value = 0.0f;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

namespace {

bool ReadParamIndex(const std::string& word, int32_t& out)
{
    int32_t value = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size())
        return false;
    out = value;
    return true;
}

/// One line into text; what names the refused word otherwise.
bool ParamLine(const std::vector<std::string>& words, VehicleParamText& text, std::string& what)
{
    // words must not be empty. Index 0 is handled before a number is read, as its third word is a
    // name. "VehiclePP 11 0.5" stores 0.5 in block[10], and a repeated index overwrites the
    // earlier value.
    if (words[0] == "VehiclePP") {
        int32_t index = 0;
        float value = 0.0f;
        if (words.size() != 3 || !ReadParamIndex(words[1], index)) {
            what = "VehiclePP needs an index and a value";
        } else if (index == 0) {
            text.mesh = words[2];
        } else if (index < 1 || index > VehicleParamText::kEntryCount) {
            what = "index \"" + words[1] + "\" is outside 1 to 677";
        } else if (!ReadToolFloat(words[2], value)) {
            what = "value \"" + words[2] + "\" is not a number";
        } else {
            text.block[static_cast<size_t>(index - 1)] = value;
        }
    } else if (words[0] == "wheel") {
        int32_t n = -1;
        float v[4] = {};
        if ((words.size() != 5 && words.size() != 6) || !ReadParamIndex(words[1], n) || n < 0 ||
            n >= VehicleParamText::kWheelSlots || !ReadToolFloat(words[2], v[0]) || !ReadToolFloat(words[3], v[1]) ||
            !ReadToolFloat(words[4], v[2]) || (words.size() == 6 && (!ReadToolFloat(words[5], v[3]) || v[3] < 0.0f))) {
            what = "wheel needs a wheel 0 to 5, three numbers and a radius from 0";
        } else {
            text.wheelMounts[n] = Vec3f(v[0], v[1], v[2]);
            text.mountRadius[n] = v[3];
            // The flag tells a wheel mounted at the origin from a slot that had no line.
            text.wheelMounted[n] = 1;
        }
    } else {
        what = "\"" + words[0] + "\" line not understood";
    }
    return what.empty();
}

} // namespace

bool VehicleParamText::Parse(std::string_view source, VehicleParamText& out, std::string& error)
{
    VehicleParamText text;
    std::istringstream lines{std::string(source)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = SplitToolLine(line);
        if (words.empty())
            continue;
        // Only a lone EndOfVehiclePP ends the text; with more words on the line ParamLine refuses
        // it. A text without it is read to its end.
        if (words[0] == "EndOfVehiclePP" && words.size() == 1)
            break;
        std::string what;
        if (!ParamLine(words, text, what)) {
            error = ">? line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    out = std::move(text);
    return true;
}

bool ExtractCatalogueVehicle(std::string_view script, std::string_view mesh, std::string& out)
{
    std::string text;
    bool inside = false;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        const std::string line(script.substr(start, end - start));
        start = end + 1;
        const std::vector<std::string> words = SplitToolLine(line);
        if (!inside) {
            inside = words.size() == 3 && words[0] == "VehiclePP" && words[1] == "0" && words[2] == mesh;
            if (inside)
                text += line + "\n";
            continue;
        }
        // Dropping the three characters "// " turns "// wheel 2 1 0 1 0.3" into a line ParamLine
        // reads. The raw line is tested, as SplitToolLine gives no words for it.
        if (line.rfind("// wheel ", 0) == 0)
            text += line.substr(3) + "\n";
        else
            text += line + "\n";
        // The closing line is already in text here. A script that ends before one gives false and
        // leaves out alone.
        if (!words.empty() && words[0] == "EndOfVehiclePP") {
            out = std::move(text);
            return true;
        }
    }
    return false;
}
