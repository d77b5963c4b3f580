#include "platform/device/ShaderIncludeScanner.h"

#include "engine/kernel/AsciiText.h"

namespace {

bool IsIncludeWord(std::string_view word)
{
    constexpr std::string_view kInclude = "include";
    if (word.size() < kInclude.size())
        return false;
    for (size_t i = 0; i < kInclude.size(); ++i) {
        if (FoldAscii(word[i]) != kInclude[i])
            return false;
    }
    return true;
}

} // namespace

void ShaderIncludeScanner::ScanLine(std::string_view line, std::vector<std::string>& names)
{
    const size_t hash = line.find('#');
    if (hash == std::string_view::npos || !IsIncludeWord(line.substr(hash + 1)))
        return;
    size_t i = hash + 8;
    while (i < line.size()) {
        const char open = line[i];
        if (open != '"' && open != '<') {
            ++i;
            continue;
        }
        const char close = open == '"' ? '"' : '>';
        const size_t start = i + 1;
        size_t end = line.find(close, start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            names.emplace_back(line.substr(start, end - start));
        i = end + 1;
    }
}

void ShaderIncludeScanner::ScanText(std::string_view text, std::vector<std::string>& names)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ScanLine(line, names);
        start = end + 1;
    }
}
