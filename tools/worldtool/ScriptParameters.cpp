#include "tools/worldtool/ScriptParameters.h"

#include "engine/scene/ParameterCommands.h"
#include "tools/worldtool/WorldToolArgs.h"

#include <bit>

#include <sstream>
#include <vector>

namespace {

bool EqualsAscii(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

// A value as the game's "PutParameter" stores it: a word that starts with a letter (or any byte
// from "A" up) is a colour or a name key, kept as its bits; anything else must be a number.
bool ReadValue(const std::string& word, float& out)
{
    if (static_cast<signed char>(word[0]) < 'A')
        return WorldToolArgs::ReadFloat(word, out);
    out = std::bit_cast<float>(ParameterValueBits(word.c_str(), 0.0f));
    return true;
}

} // namespace

float ScriptParameters::Get(int32_t index) const
{
    const auto found = values.find(index);
    return found != values.end() ? found->second : 0.0f;
}

bool ScriptParameters::ReadScript(const std::string& text, std::string& error)
{
    std::map<int32_t, float> read = values;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word && word.rfind("//", 0) != 0;)
            w.push_back(word);
        if (w.empty())
            continue;
        int32_t index = 0;
        float value = 0.0f;
        if (w.size() != 3 || !EqualsAscii(w[0], "PutParameter") || !WorldToolArgs::ReadInt(w[1], index) ||
            !ReadValue(w[2], value)) {
            error = "line " + std::to_string(number) + ": not a PutParameter line with an index and a value";
            return false;
        }
        if (Put(index, 0))
            read[index] = value;
    }
    values = std::move(read);
    return true;
}
