#include "tools/worldtool/TerrainText.h"

#include "tools/worldtool/WorldToolArgs.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> SplitTerrainWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// A relative path that stays inside the text's folder.
const char* TerrainFileProblem(const std::string& name)
{
    if (name.size() > TerrainText::kMaxFileName)
        return "file name longer than 255 characters";
    if (name[0] == '/')
        return "absolute file name";
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\')
            return "control character or backslash in file name";
    }
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part == "..")
            return "file name leaves the text's folder";
    }
    return nullptr;
}

bool ReadTerrainSeed(const std::string& word, int32_t& seed)
{
    // The unsigned form of a negative seed is accepted too.
    int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < INT32_MIN || value > int64_t{UINT32_MAX})
        return false;
    seed = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

} // namespace

bool TerrainText::Parse(const std::string& text, TerrainText& out, std::string& error)
{
    TerrainText parsed;
    bool haveSeed = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> words = SplitTerrainWords(line);
        if (words.empty())
            continue;
        if (words[0] == "seed") {
            if (words.size() != 2 || !ReadTerrainSeed(words[1], parsed.seed))
                return fail("seed needs one whole number");
            if (haveSeed)
                return fail("second seed");
            haveSeed = true;
        } else if (words[0] == "slot") {
            int32_t slot = -1;
            if (words.size() != 3 || !WorldToolArgs::ReadInt(words[1], slot) || slot < 0 || slot >= kSlotCount)
                return fail("slot needs a number 0 to 30 and a file name");
            if (const char* problem = TerrainFileProblem(words[2]))
                return fail(problem);
            if (!parsed.images[size_t(slot)].empty())
                return fail("second image for slot " + words[1]);
            parsed.images[size_t(slot)] = words[2];
        } else {
            return fail("unknown keyword " + words[0].substr(0, 32));
        }
    }
    if (!haveSeed) {
        error = "no seed line";
        return false;
    }
    out = parsed;
    return true;
}

std::string TerrainText::Write() const
{
    std::string text = "seed " + std::to_string(seed) + "\n";
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!images[size_t(slot)].empty())
            text += "slot " + std::to_string(slot) + " " + images[size_t(slot)] + "\n";
    }
    return text;
}
