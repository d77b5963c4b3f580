#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

/// A number word of an effects script: classic-locale text that reads whole as a finite float.
bool FxKeywordNumber(const std::string& word, float& value);

/// "line N: what", the form of every error of an effects script.
std::string FxLineError(int32_t number, const std::string& what);

/// Walks the keyword lines of an effects script: "//" starts a comment, blank lines are skipped, and the
/// first word of a line must name an entry of keywords (any table whose entries have a `name`). The rest
/// of the line goes to readRest(number, keyword, entry, words), which reads what it needs and sets error
/// when it returns false. False with error at the first bad line.
template <class Keyword, size_t N, class ReadRest>
bool FxReadKeywordLines(const std::string& text, const Keyword (&keywords)[N], ReadRest&& readRest,
                        std::string& error)
{
    std::istringstream in(text);
    std::string raw;
    int32_t number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (const size_t comment = raw.find("//"); comment != std::string::npos)
            raw.erase(comment);
        std::istringstream words(raw);
        std::string name;
        if (!(words >> name))
            continue;
        const Keyword* keyword = nullptr;
        for (const Keyword& k : keywords)
            if (name == k.name)
                keyword = &k;
        if (keyword == nullptr) {
            error = FxLineError(number, "unknown item " + name);
            return false;
        }
        if (!readRest(number, name, *keyword, words))
            return false;
    }
    return true;
}
